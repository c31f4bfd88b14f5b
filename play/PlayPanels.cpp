// The play controller's in-level panels: its start-up on the play screen with
// the translated labels, the help panel that slides in while the board slides
// out, and the confirmation panel asked before a reload or a return to the
// set's level list.
#include <algorithm>
#include <string_view>

#include <nlohmann/json.hpp>

#include "board/GridMaker.h"
#include "board/Settings.h"
#include "board/Sound.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "play/Cancel.h"
#include "play/PlayCommon.h"
#include "play/PlayController.h"

namespace vulmek {

namespace {

const char* pick(int32_t language, const char* en, const char* fr, const char* de, const char* es) {
    switch (language) {
        case 0: return en;
        case 1: return fr;
        case 2: return de;
        case 3: return es;
        default: return nullptr;
    }
}

const char* helpLabel(int32_t language) { return pick(language, "HeLP", "AIDe", "HILFe", "AYUDA"); }

const char* reloadQuestion(int32_t language) {
    return pick(language, "Do you want to reload the level?", "Voulez-vous recharger le niveau?",
                "Mochten Sie das Niveau neu laden?", "\xC2\xBFQuieres volver a cargar el nivel?");
}

const char* backQuestion(int32_t language) {
    return pick(language, "Do you want to go back to the level selection menu?",
                "Voulez-vous revenir au menu de selection de niveau?",
                "Mochten Sie zum MenU Level Selection zuruckkehren?",
                "\xC2\xBFQuieres volver al menu de seleccion de nivel?");
}

// The text part of a label element: its own, else its first child's.
eng::Text* textPart(eng::Element* e) {
    if (!e) return nullptr;
    if (e->text) return &*e->text;
    for (auto& c : e->children())
        if (c->text) return &*c->text;
    return nullptr;
}

void setText(eng::Element* e, const char* text) {
    if (eng::Text* t = textPart(e); t && text) t->text = text;
}

// The first child of an element that carries a text (a panel's question label).
eng::Element* firstTextChild(eng::Element* e) {
    if (!e) return nullptr;
    for (auto& c : e->children())
        if (c->text) return c.get();
    return nullptr;
}

// An object the layout names by tag, else by element name.
eng::Element* byTagOrName(eng::Engine& eng, std::string_view key) {
    if (eng::Element* e = eng.findWithTag(key, true)) return e;
    return eng.find(key, true);
}

int listScreenOf(std::string_view screen) {
    if (screen == "EasyGrid") return 5;
    if (screen == "EasyGrid2nd") return 10;
    if (screen == "NotEasyGrid") return 7;
    if (screen == "NotEasyGrid2nd") return 11;
    return -1;
}

bool tutorialShown(eng::Engine& engine) {
    const BoardBuilder* b = currentBoardBuilder(engine);
    return b && b->tutoOn;
}

}  // namespace

void PlayController::configurePanels(eng::Fields* fields) {
    if (!panelsConfigured_ && hard()) {
        // The 7 x 9 controller's built-in offsets are zero except mooveCase; its layouts give them.
        mooveHelpPanel = HelpPanelStart = mooveHelpPanelSlide = mooveHelpPanelSlide2nd = {0, 0, 0};
    }
    panelsConfigured_ = true;
    if (!fields) return;
    fields->read("mooveCase", mooveCase);
    fields->read("mooveHelpPanel", mooveHelpPanel);
    fields->read("HelpPanelStart", HelpPanelStart);
    fields->read("mooveHelpPanelSlide", mooveHelpPanelSlide);
    fields->read("mooveHelpPanelSlide2nd", mooveHelpPanelSlide2nd);
}

void PlayController::registerPanelHandlers() {
    if (!panelsConfigured_) configurePanels(nullptr);
    handler("exclamation", [this] { exclamation(); });
    handler("reloadbuttonfonction", [this] { reloadbuttonfonction(); });
    handler("backbuttonfonction", [this] { backbuttonfonction(); });
    handler("reloadpanelfonction", [this] { reloadpanelfonction(); });
    handler("yesreloadpanel", [this] { yesreloadpanel(); });
    handler("noreloadpanel", [this] { noreloadpanel(); });
}

void PlayController::startPanels() {
    eng::Engine& eng = engine();
    helpOn = false;
    helpButton = eng.findWithTag("helpbutton", true);
    textHelp = firstTextChild(helpButton);
    helpPanel = eng.findWithTag("helppanel", true);
    panelSlide = eng.findWithTag("panelslide", true);
    levelText = eng.findWithTag("leveltext", true);
    reloadpanel = eng.findWithTag("reloadpanel", true);
    reloadpaneltext = firstTextChild(reloadpanel);
    reloadtranslate = eng.findWithTag("reloadbutton", true);
    helptranslate = byTagOrName(eng, "helptranslate");
    helptranslate1 = byTagOrName(eng, "helptranslate1");
    yestranslate = byTagOrName(eng, "yestranslate");
    yestranslate1 = byTagOrName(eng, "yestranslate1");
    notranslate = byTagOrName(eng, "notranslate");
    notranslate1 = byTagOrName(eng, "notranslate1");
    cancelObject = eng.findWithTag("cancel", true);
    if (cancelObject && !cancel) cancel = cancelObject->get<Cancel>();

    // The translated labels.
    const int32_t language = currentLanguage(eng);
    setText(reloadtranslate, pick(language, "ReLOAD", "ReCHARGeR", "NeU LADeN", "ReCARGAR"));
    setText(helptranslate, helpLabel(language));
    setText(helptranslate1, helpLabel(language));
    setText(yestranslate, pick(language, "YeS", "OUI", "JAWOHL", "SI"));
    setText(yestranslate1, pick(language, "YeS", "OUI", "JAWOHL", "SI"));
    setText(notranslate, pick(language, "NO", "NON", "NeIN", "NO"));
    setText(notranslate1, pick(language, "NO", "NON", "NeIN", "NO"));
    if (language >= 1 && language <= 3)
        if (eng::Text* t = textPart(reloadtranslate)) t->setFontSize(12);
    if (language == 2)
        for (eng::Element* e : {yestranslate, yestranslate1})
            if (eng::Text* t = textPart(e)) {
                t->fontSize = 11;
                t->bestFitMax = 11;
            }

    // The confirmation panel, hidden at scale 0; the help panel does not scroll.
    if (reloadpanel) {
        reloadpanel->localScale = {0, 0, 0};
        reloadpanel->setActive(false);
    }
    reloadbutton = backbutton = false;
    reloadOn = false;
    if (helpPanel && helpPanel->scroll) helpPanel->scroll->enabled = false;
    transitionOn = false;
}

// ------------------------------------------------------------------ help panel

void PlayController::exclamation() {
    const bool clue = hintFlags().clueOn;
    const bool tuto = tutorialShown(engine());
    if (hard() && clue) return;  // the 7 x 9 controller ignores the button in hint mode
    auto scrolling = [&](bool on) {
        if (helpPanel && helpPanel->scroll) helpPanel->scroll->enabled = on;
    };
    // Every element of the board, present or not: tiles, then cells, then circles.
    auto slideBoard = [&](eng::Vec3 by) {
        if (levelText) startTask(MoveCaseToPos(levelText, levelText->localPosition + by));
        for (const auto* list : {&AllCaseList, &AllGrilleList, &AllCircleList})
            for (eng::Element* e : *list) startTask(MoveCaseToPos(e, e->localPosition + by));
    };
    const bool part2 = sceneName == "EasyGrid2nd" || sceneName == "NotEasyGrid2nd";

    if (!helpOn) {
        if (hard()) {
            if (tuto || backbutton || reloadbutton) return;
            scrolling(true);
            if (transitionOn) return;
        } else {
            if (tuto || clue || backbutton || reloadbutton || transitionOn) return;
            playSound(engine(), "click");
            scrolling(true);
        }
        transitionOn = true;
        setText(textHelp, "OK");
        if (helpPanel) startTask(MoveCaseToPos(helpPanel, mooveHelpPanel));
        slideBoard(eng::Vec3{0, 0, 0} - mooveCase);
        helpOn = true;
        startTask(Pause());
        return;
    }

    if (hard()) {
        scrolling(false);
        if (transitionOn) return;
    } else {
        if (tuto || transitionOn) return;
        playSound(engine(), "click");
        scrolling(false);
    }
    transitionOn = true;
    startTask(Pause());
    if (panelSlide) startTask(MoveCaseToPos(panelSlide, part2 ? mooveHelpPanelSlide2nd : mooveHelpPanelSlide));
    // The panel opens at the top of its help again.
    if (helpPanel && helpPanel->scroll) {
        helpPanel->scroll->offset = 0;
        helpPanel->scroll->velocity = 0;
    }
    setText(textHelp, helpLabel(currentLanguage(engine())));
    if (helpPanel) startTask(MoveCaseToPos(helpPanel, HelpPanelStart));
    slideBoard(mooveCase);
    helpOn = false;
}

eng::Task PlayController::MoveCaseToPos(eng::Element* object, eng::Vec3 end) {
    const eng::Vec3 start = object->localPosition;
    double t = 0;
    while (true) {
        object->localPosition = start + (end - start) * std::min(1.f, static_cast<float>(1.5 * t));
        if (t >= 1) break;
        co_await eng::nextFrame();
        t += engine().deltaTime();
    }
}

eng::Task PlayController::Pause() {
    co_await eng::wait(2.0);
    transitionOn = false;
}

// ------------------------------------------------------------------ confirmation panel

void PlayController::reloadbuttonfonction() { reloadbutton = true; }

void PlayController::backbuttonfonction() { backbutton = true; }

void PlayController::reloadpanelfonction() {
    if (hintFlags().clueOn || helpOn || tutorialShown(engine()) || reloadOn) return;
    if (!reloadpanel) return;
    reloadpanel->setActive(true);
    reloadOn = true;
    const int32_t language = currentLanguage(engine());
    const char* question = reloadbutton ? reloadQuestion(language) : backbutton ? backQuestion(language) : nullptr;
    setText(reloadpaneltext, question);
    startTask(ScaleUpAnimationPanel(reloadpanel, 0.2f));
}

void PlayController::yesreloadpanel() {
    if (reloadbutton) {
        reloadRequest() = true;  // the rebuilt board is shown at once
        engine().loadScreen(engine().screenNumber());
        playSound(engine(), "click");
    } else if (backbutton) {
        if (const int list = listScreenOf(sceneName); list >= 0) engine().loadScreen(list);
    }
}

void PlayController::noreloadpanel() {
    if (reloadpanel) startTask(ScaleDownAnimationPanel(reloadpanel, 0.2f));
    reloadbutton = backbutton = false;
    reloadOn = false;
}

eng::Task PlayController::ScaleUpAnimationPanel(eng::Element* panel, float time) {
    const eng::Vec3 from = panel->localScale;
    float i = 0;
    while (true) {
        i += engine().deltaTime() / time;
        panel->localScale = eng::lerp(from, eng::Vec3{1, 1, 0}, std::min(1.f, i));
        if (i >= 1) break;
        co_await eng::nextFrame();
    }
}

eng::Task PlayController::ScaleDownAnimationPanel(eng::Element* panel, float time) {
    const eng::Vec3 from = panel->localScale;
    float i = 0;
    while (true) {
        i += engine().deltaTime() / time;
        panel->localScale = eng::lerp(from, eng::Vec3{0, 0, 0}, std::min(1.f, i));
        if (i >= 1) break;
        co_await eng::nextFrame();
    }
    // Hidden unless it was opened again meanwhile.
    if (!reloadOn) panel->setActive(false);
}

}  // namespace vulmek
