// The panels of a play screen: the translated labels, the help panel that
// slides in while the board slides out, the confirmation panel asked before a
// reload or a return to the set's level list, and the win panel.
#include "play/PlayPanels.h"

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

void PlayPanels::configure(eng::Fields& fields) {
    fields.read("mooveCase", mooveCase_);
    given_.mooveHelpPanel = fields.read("mooveHelpPanel", mooveHelpPanel_);
    given_.HelpPanelStart = fields.read("HelpPanelStart", HelpPanelStart_);
    given_.mooveHelpPanelSlide = fields.read("mooveHelpPanelSlide", mooveHelpPanelSlide_);
    given_.mooveHelpPanelSlide2nd = fields.read("mooveHelpPanelSlide2nd", mooveHelpPanelSlide2nd_);
    fields.read("colorWin1", colorWin1_);
    fields.read("colorWin2", colorWin2_);
}

void PlayPanels::awake() {
    // The controller, on the same element, woke first.
    controller_ = PlayController::current(engine());
    engine().setInstance(kInstanceName, this);
    modes().reset(engine());
    if (hard()) {
        // The 7 x 9 board's own offsets are zero except mooveCase; its layouts give them.
        if (!given_.mooveHelpPanel) mooveHelpPanel_ = {0, 0, 0};
        if (!given_.HelpPanelStart) HelpPanelStart_ = {0, 0, 0};
        if (!given_.mooveHelpPanelSlide) mooveHelpPanelSlide_ = {0, 0, 0};
        if (!given_.mooveHelpPanelSlide2nd) mooveHelpPanelSlide2nd_ = {0, 0, 0};
    }
    handler("exclamation", [this] { exclamation(); });
    handler("reloadbuttonfonction", [this] { reloadbuttonfonction(); });
    handler("backbuttonfonction", [this] { backbuttonfonction(); });
    handler("reloadpanelfonction", [this] { reloadpanelfonction(); });
    handler("yesreloadpanel", [this] { yesreloadpanel(); });
    handler("noreloadpanel", [this] { noreloadpanel(); });
}

bool PlayPanels::hard() const {
    return controller_ && controller_->boardSize() == BoardSize::Large7x9;
}

void PlayPanels::findLabels() {
    eng::Engine& eng = engine();
    helpButton_ = eng.findWithTag("helpbutton", true);
    textHelp_ = firstTextChild(helpButton_);
    helpPanel_ = eng.findWithTag("helppanel", true);
    panelSlide_ = eng.findWithTag("panelslide", true);
    levelText_ = eng.findWithTag("leveltext", true);
    reloadpanel_ = eng.findWithTag("reloadpanel", true);
    reloadpaneltext_ = firstTextChild(reloadpanel_);
    reloadtranslate_ = eng.findWithTag("reloadbutton", true);
    helptranslate_ = byTagOrName(eng, "helptranslate");
    helptranslate1_ = byTagOrName(eng, "helptranslate1");
    yestranslate_ = byTagOrName(eng, "yestranslate");
    yestranslate1_ = byTagOrName(eng, "yestranslate1");
    notranslate_ = byTagOrName(eng, "notranslate");
    notranslate1_ = byTagOrName(eng, "notranslate1");
    boardPlate_ = eng.findWithTag("boardplate", true);
    WinPanel_ = eng.findWithTag("winpanel", true);
    winCue_ = eng.findWithTag("wincue", true);
    winScore_ = eng.findWithTag("winscore", true);
    myendText_ = eng.findWithTag("wintext", true);
    myendText1_ = eng.findWithTag("wintext1", true);
    myendText2_ = eng.findWithTag("wintext2", true);
}

void PlayPanels::translateLabels() {
    const int32_t language = currentLanguage(engine());
    setText(reloadtranslate_, pick(language, "ReLOAD", "ReCHARGeR", "NeU LADeN", "ReCARGAR"));
    setText(helptranslate_, helpLabel(language));
    setText(helptranslate1_, helpLabel(language));
    setText(yestranslate_, pick(language, "YeS", "OUI", "JAWOHL", "SI"));
    setText(yestranslate1_, pick(language, "YeS", "OUI", "JAWOHL", "SI"));
    setText(notranslate_, pick(language, "NO", "NON", "NeIN", "NO"));
    setText(notranslate1_, pick(language, "NO", "NON", "NeIN", "NO"));
    if (language >= 1 && language <= 3)
        if (eng::Text* t = textPart(reloadtranslate_)) t->setFontSize(12);
    if (language == 2)
        for (eng::Element* e : {yestranslate_, yestranslate1_})
            if (eng::Text* t = textPart(e)) {
                t->fontSize = 11;
                t->bestFitMax = 11;
            }
}

void PlayPanels::start() {
    if (!controller_) controller_ = PlayController::current(engine());
    transitionOn_ = false;
    winShown_ = false;
    findLabels();
    translateLabels();
    // The confirmation panel, hidden at scale 0; the help panel does not scroll.
    if (reloadpanel_) {
        reloadpanel_->localScale = {0, 0, 0};
        reloadpanel_->setActive(false);
    }
    if (helpPanel_ && helpPanel_->scroll) helpPanel_->scroll->enabled = false;
    if (panelSlide_) panelSlideBaseY_ = panelSlide_->localPosition.y;
    // The win panel, hidden with its particles stopped.
    if (WinPanel_) {
        if (WinPanel_->particles) WinPanel_->particles->stop();
        for (auto& c : WinPanel_->children())
            if (c->particles) c->particles->stop();
        WinPanel_->setActive(false);
    }
    setUpHelpPictures();
}

void PlayPanels::update() {
    followHelpScroll();
    pulseWinCue();
    // The reload or back button's choice waits for its ask in the same press only.
    modes().endOfFrame();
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
void PlayPanels::setUpHelpPictures() {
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
void PlayPanels::pulseWinCue() {
    if (!winCue_ || !WinPanel_ || !WinPanel_->activeInHierarchy()) return;
    const float beat =
        0.5f + 0.5f * std::sin(static_cast<float>(engine().time()) * 2.0f * 3.14159265f * 1.1f);
    const float s = 1.0f + 0.12f * beat;
    winCue_->localScale = {s, s, 1};
}

// The help's entries are the scroll view's content: while the panel is open
// they follow its offset (a drag, the glide after it, the wheel). Closed, the
// panel's slide puts them back in place.
void PlayPanels::followHelpScroll() {
    if (!modes().helpOpen() || !helpPanel_ || !helpPanel_->scroll || !panelSlide_) return;
    panelSlide_->localPosition.y = panelSlideBaseY_ + helpPanel_->scroll->offset;
}

// ------------------------------------------------------------------ help panel

void PlayPanels::exclamation() {
    const bool clue = hintFlags(engine()).clueOn;
    const bool tuto = tutorialShown(engine());
    if (hard() && clue) return;  // the 7 x 9 controller ignores the button in hint mode
    auto scrolling = [&](bool on) {
        if (helpPanel_ && helpPanel_->scroll) helpPanel_->scroll->enabled = on;
    };
    const std::string& screen = engine().screenName();
    const bool part2 = screen == "EasyGrid2nd" || screen == "NotEasyGrid2nd";

    // The help does not open over the confirmation panel: its question waits for an answer.
    const bool asking = modes().confirmOpen();
    if (!modes().helpOpen()) {
        // A press held off by the slide of the last one changes nothing, on both boards
        // (the help's scrolling too: switched off in an open panel, it would stay off).
        if (hard()) {
            if (tuto || asking || transitionOn_) return;
            scrolling(true);
        } else {
            if (tuto || clue || asking || transitionOn_) return;
            playSound(engine(), "click");
            scrolling(true);
        }
        transitionOn_ = true;
        setText(textHelp_, "OK");
        if (helpPanel_) startTask(MoveCaseToPos(helpPanel_, mooveHelpPanel_));
        slideBoard(eng::Vec3{0, 0, 0} - mooveCase_);
        modes().helpOpened();
        startTask(Pause());
        return;
    }

    if (hard()) {
        if (transitionOn_) return;
        scrolling(false);
    } else {
        if (tuto || transitionOn_) return;
        playSound(engine(), "click");
        scrolling(false);
    }
    transitionOn_ = true;
    startTask(Pause());
    if (panelSlide_)
        startTask(MoveCaseToPos(panelSlide_, part2 ? mooveHelpPanelSlide2nd_ : mooveHelpPanelSlide_));
    // The panel opens at the top of its help again.
    if (helpPanel_ && helpPanel_->scroll) {
        helpPanel_->scroll->offset = 0;
        helpPanel_->scroll->velocity = 0;
    }
    setText(textHelp_, helpLabel(currentLanguage(engine())));
    if (helpPanel_) startTask(MoveCaseToPos(helpPanel_, HelpPanelStart_));
    slideBoard(mooveCase_);
    modes().helpClosed();
}

// Every element of the board, present or not: tiles, then cells, then circles.
void PlayPanels::slideBoard(eng::Vec3 by) {
    if (levelText_) startTask(MoveCaseToPos(levelText_, levelText_->localPosition + by));
    // The dark plate under the board goes with it.
    if (boardPlate_) startTask(MoveCaseToPos(boardPlate_, boardPlate_->localPosition + by));
    if (!controller_) return;
    for (const auto* list : {&controller_->tiles(), &controller_->cells(), &controller_->circles()})
        for (eng::Element* e : *list) startTask(MoveCaseToPos(e, e->localPosition + by));
}

eng::Task PlayPanels::MoveCaseToPos(eng::Element* object, eng::Vec3 end) {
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
    if (!modes().helpOpen()) helpShift_.erase(object);
}

eng::Task PlayPanels::Pause() {
    co_await eng::wait(2.0);
    transitionOn_ = false;
}

// ------------------------------------------------------------------ confirmation panel

void PlayPanels::reloadbuttonfonction() {
    modes().pressed(LevelModes::Confirm::Reload);
}

void PlayPanels::backbuttonfonction() {
    modes().pressed(LevelModes::Confirm::Back);
}

void PlayPanels::reloadpanelfonction() {
    // Refused while hints, the help, the tutorial or the panel itself are up; the
    // button's choice is dropped with the press, so it cannot turn a later question.
    const bool refused =
        hintFlags(engine()).clueOn || modes().helpOpen() || tutorialShown(engine()) || !reloadpanel_;
    if (!modes().openConfirm(refused)) return;
    reloadpanel_->setActive(true);
    const int32_t language = currentLanguage(engine());
    const char* question = reloadbutton() ? reloadQuestion(language)
                           : backbutton() ? backQuestion(language)
                                          : nullptr;
    setText(reloadpaneltext_, question);
    startTask(ScaleAnimationPanel(reloadpanel_, {1, 1, 0}, 0.2f));
}

void PlayPanels::yesreloadpanel() {
    if (reloadbutton()) {
        reloadRequest(engine()) = true;  // the rebuilt board is shown at once
        engine().loadScreen(engine().screenNumber());
        playSound(engine(), "click");
    } else if (backbutton()) {
        if (const int list = listScreenOf(engine().screenName()); list >= 0) engine().loadScreen(list);
    }
}

void PlayPanels::noreloadpanel() {
    if (reloadpanel_) startTask(ScaleAnimationPanel(reloadpanel_, {0, 0, 0}, 0.2f));
    modes().closeConfirm();
}

// The confirmation panel grows to full size or shrinks away in `time`; shrunk, it
// is hidden unless it was opened again meanwhile.
eng::Task PlayPanels::ScaleAnimationPanel(eng::Element* panel, eng::Vec3 to, float time) {
    const eng::Vec3 from = panel->localScale;
    float i = 0;
    while (true) {
        i += engine().deltaTime() / time;
        panel->localScale = eng::lerp(from, to, std::min(1.f, i));
        if (i >= 1) break;
        co_await eng::nextFrame();
    }
    if (to.x == 0 && !modes().confirmOpen()) panel->setActive(false);
}

// ------------------------------------------------------------------ win panel

void PlayPanels::showWin(const char* success, eng::Color textColour) {
    if (success)
        for (eng::Element* l : {myendText_, myendText1_, myendText2_})
            if (l) setLabel(*l, success);
    startTask(Partyend(0.5f, textColour));
}

void PlayPanels::showWinScore(const std::string& text) {
    if (winScore_ && !text.empty()) setLabel(*winScore_, text);
}

eng::Task PlayPanels::Partyend(float time, eng::Color textColour) {
    co_await eng::wait(0.4);
    if (WinPanel_) {
        WinPanel_->setActive(true);
        if (WinPanel_->particles) WinPanel_->particles->play();
        for (auto& c : WinPanel_->children())
            if (c->particles) c->particles->play();
    }
    float i = 0;
    const float rate = 0.8f / time;
    while (true) {
        i += engine().deltaTime() * rate;
        const float k = eng::clamp01(i);
        if (myendText_) setLabelColour(*myendText_, eng::lerp(labelColour(*myendText_), textColour, k));
        if (myendText1_) setLabelColour(*myendText1_, eng::lerp(labelColour(*myendText1_), colorWin1_, k));
        if (myendText2_) setLabelColour(*myendText2_, eng::lerp(labelColour(*myendText2_), colorWin2_, k));
        co_await eng::nextFrame();
        if (i >= 0.5f) break;
    }
    winShown_ = true;
}

}  // namespace vulmek
