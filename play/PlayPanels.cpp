// The play controller's in-level panels: its start-up on the play screen with
// the translated labels, the help panel that slides in while the board slides
// out, and the confirmation panel asked before a reload or a return to the
// set's level list.
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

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
        case 0:
            return en;
        case 1:
            return fr;
        case 2:
            return de;
        case 3:
            return es;
        default:
            return nullptr;
    }
}

const char* helpLabel(int32_t language) {
    return pick(language, "HeLP", "AIDe", "HILFe", "AYUDA");
}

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
    if (panelSlide) panelSlideBaseY_ = panelSlide->localPosition.y;
    transitionOn = false;
    boardPlate_ = eng.findWithTag("boardplate", true);
    winCue_ = eng.findWithTag("wincue", true);
    setUpHelpPictures();
}

namespace {

// Where a help text leaves a word out for the picture of the element it
// explains ("Merge a basic tile with  to perform an operation"): the text
// around the gap, and how far into it the gap's space lies.
struct HelpGap {
    std::string_view around;
    size_t space;
};
constexpr HelpGap kHelpGaps[] = {{" with to ", 5}, {" avec pour ", 5}, {" con realizar ", 4}};

// A picture set in a help text is drawn about a line high (beside the text, 1.8 times larger).
constexpr float kInlinePictureScale = 0.75f;
constexpr float kPictureWidth = 46;  // a picture: its cell, in its own units
constexpr float kInlineMargin = 12;  // room on both sides of a picture in a text, text units

}  // namespace

// Each help entry shows the element it explains, drawn as on the board: in
// colour-blind mode with its letter; beside the entry's text, or in the text's
// gap where the text leaves one for it.
void PlayController::setUpHelpPictures() {
    eng::Engine& eng = engine();
    const bool colorBlind = eng.store().getInt("colorBlind", 0) == 1;
    for (eng::Element* g : eng.findAllWithTag("helpglyph", true)) g->setActive(colorBlind);
    for (int k = 1; k <= 15; ++k) {
        eng::Element* picture = eng.find("helpPicture" + std::to_string(k), true);
        eng::Element* text = firstTextChild(eng.findWithTag("panel" + std::to_string(k), true));
        if (!picture || !text) continue;
        eng::Text& t = *text->text;
        t.inlineAt = -1;
        picture->inlineHost = nullptr;
        for (const HelpGap& gap : kHelpGaps)
            if (const size_t at = t.text.find(gap.around); at != std::string::npos) {
                t.inlineAt = static_cast<int>(at + gap.space);
                t.inlineWidth = kPictureWidth * kInlinePictureScale + kInlineMargin;
                picture->localScale = {kInlinePictureScale, kInlinePictureScale, 1};
                picture->inlineHost = text;
                // Between lines of text a board cell would hide the lines above and below:
                // only its outline stays, so that a white tile still shows on the white card.
                for (auto& part : picture->children())
                    if (part->body && part->name.ends_with("Cell")) {
                        part->body->shape = eng::Shape::RoundedOutline;
                        part->body->outlineWidth = 2;
                    }
                break;
            }
    }
}

// The win panel's cue beats gently, about once a second, while the panel shows.
void PlayController::pulseWinCue() {
    if (!winCue_ || !WinPanel || !WinPanel->activeInHierarchy()) return;
    const float beat =
        0.5f + 0.5f * std::sin(static_cast<float>(engine().time()) * 2.0f * 3.14159265f * 1.1f);
    const float s = 1.0f + 0.12f * beat;
    winCue_->localScale = {s, s, 1};
}

// The help's entries are the scroll view's content: while the panel is open
// they follow its offset (a drag, the glide after it, the wheel). Closed, the
// panel's slide puts them back in place.
void PlayController::followHelpScroll() {
    if (!helpOn || !helpPanel || !helpPanel->scroll || !panelSlide) return;
    panelSlide->localPosition.y = panelSlideBaseY_ + helpPanel->scroll->offset;
}

// ------------------------------------------------------------------ help panel

void PlayController::exclamation() {
    const bool clue = hintFlags(engine()).clueOn;
    const bool tuto = tutorialShown(engine());
    if (hard() && clue) return;  // the 7 x 9 controller ignores the button in hint mode
    auto scrolling = [&](bool on) {
        if (helpPanel && helpPanel->scroll) helpPanel->scroll->enabled = on;
    };
    // Every element of the board, present or not: tiles, then cells, then circles.
    auto slideBoard = [&](eng::Vec3 by) {
        if (levelText) startTask(MoveCaseToPos(levelText, levelText->localPosition + by));
        // The dark plate under the board goes with it.
        if (boardPlate_) startTask(MoveCaseToPos(boardPlate_, boardPlate_->localPosition + by));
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
    if (panelSlide)
        startTask(MoveCaseToPos(panelSlide, part2 ? mooveHelpPanelSlide2nd : mooveHelpPanelSlide));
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
    const eng::Vec3 shift0 = helpShift(object);
    // A tile moved meanwhile (a swipe, an undo) is carried along from where its own
    // step put it: what it moved since the last frame is added to the slide's base.
    eng::Vec3 base = start, placed = start;
    double t = 0;
    while (true) {
        if (object->localPosition != placed) base = base + (object->localPosition - placed);
        const eng::Vec3 along = (end - start) * std::min(1.f, static_cast<float>(1.5 * t));
        object->localPosition = base + along;
        placed = object->localPosition;
        helpShift_[object] = shift0 + along;
        if (t >= 1) break;
        co_await eng::nextFrame();
        t += engine().deltaTime();
    }
    // Back in place: the board's own positions hold again.
    if (!helpOn) helpShift_.erase(object);
}

eng::Task PlayController::Pause() {
    co_await eng::wait(2.0);
    transitionOn = false;
}

// ------------------------------------------------------------------ confirmation panel

void PlayController::reloadbuttonfonction() {
    reloadbutton = true;
}

void PlayController::backbuttonfonction() {
    backbutton = true;
}

void PlayController::reloadpanelfonction() {
    if (hintFlags(engine()).clueOn || helpOn || tutorialShown(engine()) || reloadOn) return;
    if (!reloadpanel) return;
    reloadpanel->setActive(true);
    reloadOn = true;
    const int32_t language = currentLanguage(engine());
    const char* question = reloadbutton ? reloadQuestion(language)
                           : backbutton ? backQuestion(language)
                                        : nullptr;
    setText(reloadpaneltext, question);
    startTask(ScaleUpAnimationPanel(reloadpanel, 0.2f));
}

void PlayController::yesreloadpanel() {
    if (reloadbutton) {
        reloadRequest(engine()) = true;  // the rebuilt board is shown at once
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
