// Screen set-up and navigation handlers.
#include "shell/menus/SceneLoader.h"

#include <algorithm>

#include "engine/Engine.h"
#include "shell/Preload.h"
#include "shell/menus/MenuSupport.h"
#include "shell/menus/MenuTexts.h"

namespace vulmek {

// Sets up a screen when it opens and moves the player between screens. The constructor ties
// handler names to methods; start then finds the elements, fills the texts in the current language
// and puts the score, toggles and reset panel in their opening state. The back button and Escape's
// key both take their target from this one map, in which 12 leads to 10, then 9, 3 and 1. A new
// screen needs a case here, or going back from it does nothing.
int backDestination(int from) {
    switch (from) {
        case 2:
        case 3:
            return 1;
        case 4:
        case 9:
            return 3;
        case 5:
        case 7:
            return 4;
        case 6:
            return 5;
        case 8:
            return 7;
        case 10:
        case 11:
            return 9;
        case 12:
            return 10;
        case 13:
            return 11;
        default:
            return -1;  // 0, 1, 14, 15, 16: the back key does nothing there
    }
}

// No screen leads back to any of these four, so they are the ends of the back map. On them, going
// back is refused while hints show.
bool isPlayScreenNumber(int screen) {
    return screen == 6 || screen == 8 || screen == 12 || screen == 13;
}

SceneLoader::SceneLoader() {
    struct Nav {
        const char* name;
        int screen;
    };
    // Several names may open the same screen: GoToEasy and GotoDemoLevel both lead to 5. The
    // uneven capitals are part of the names, so tidying them would change what a button has to ask
    // for.
    static const Nav nav[] = {
        {"GoToAccueil", 1},         {"GoToOptions", 2},     {"GoToMode", 3},
        {"GoToDifficulty", 4},      {"GoToEasy", 5},        {"GoToEasyGrid", 6},
        {"GoToNotEasy", 7},         {"GoToNotEasyGrid", 8}, {"GoTo2ndPart", 9},
        {"GoToEasy2nd", 10},        {"GoToNotEasy2nd", 11}, {"GoToEasyGrid2nd", 12},
        {"GoToNotEasyGrid2nd", 13}, {"gotocredits", 14},    {"GoToColorBlindMode", 15},
        {"GotoDemoLevel", 5},       {"BacktoDemo", 1},
    };
    for (const Nav& n : nav) {
        const int screen = n.screen;
        // The number is captured by value, so each handler keeps its own screen after the loop has
        // moved on.
        handler(n.name, [this, screen] { go(screen); });
    }
    // The fake screen is reached quietly: no static, no click.
    handler("GoTofakescene", [this] { engine().loadScreen(16); });
    handler("back", [this] { back(); });
    handler("Reload", [this] { Reload(); });
    handler("Langueen", [this] { setLanguage(0); });
    handler("LangueFr", [this] { setLanguage(1); });
    handler("LangueDe", [this] { setLanguage(2); });
    handler("LangueSp", [this] { setLanguage(3); });
    handler("colorBlindMode", [this] { colorBlindMode(); });
    handler("resetFunction", [this] { resetFunction(); });
    handler("noReset", [this] { noReset(); });
    handler("reset", [this] { reset(); });
}

void SceneLoader::start() {
    eng::Engine& eng = engine();
    eng.setInstance(kInstanceName, this);
    sceneName = eng.screenName();
    sceneindex = eng.screenNumber();
    // Ends the static that go or back switched on before this screen was loaded.
    menuStaticOff(engine());

    colorblindVariable = eng.store().getInt("colorBlind");

    m_Toggle = eng.find("ColorBlindToggle", true);
    m_ToggleEn = eng.find("ToggleEn", true);
    m_ToggleFr = eng.find("ToggleFr", true);
    m_ToggleDe = eng.find("ToggleDe", true);
    m_ToggleEs = eng.find("ToggleEs", true);
    resetpanel = eng.findWithTag("resetpanel", true);
    score = eng.findWithTag("score", true);
    scoreText = eng.findWithTag("scoretext", true);
    backtranslate = eng.findWithTag("backtranslate", true);

    const Preload* preload = engine().instance<Preload>();
    const int32_t language = preload ? preload->languageInt : 0;
    // Without a Preload the language is 0, English. An index outside 0 to 3 would run past the
    // text arrays, so the layout's own texts stay.
    if (language >= 0 && language <= 3) fillTexts(language);

    if (sceneindex == 1 && score) {
        scoreint = eng.store().getInt("PlayerScore");
        if (eng::Text* t = labelOf(score)) t->text = std::to_string(scoreint);
    }
    if (sceneindex == 2) {
        if (m_Toggle && m_Toggle->toggle) {
            if (colorblindVariable == 1) m_Toggle->toggle->isOn = true;
            if (colorblindVariable == 0) m_Toggle->toggle->isOn = false;
            // A saved value other than 0 or 1 leaves the toggle as the layout has it. What it then
            // shows is remembered, so colorBlindMode can put it back.
            toggleShown_ = m_Toggle->toggle->isOn;
        }
        // A scale of zero keeps the panel out of sight even if it is active, and gives the first
        // growth in resetFunction its starting point.
        if (resetpanel) resetpanel->localScale = {0, 0, resetpanel->localScale.z};
    }
    if (sceneindex == 15) showLanguageToggles(language);

    menuScreenStartEffects(*this);
}

void SceneLoader::fillTexts(int32_t language) {
    eng::Engine& eng = engine();
    const auto lang = static_cast<size_t>(language);
    for (const ScreenText& st : screenTexts()) {
        if (std::find(st.screens.begin(), st.screens.end(), sceneindex) == st.screens.end()) continue;
        eng::Element* e = setTaggedText(eng, st.tag, st.text[lang]);
        eng::Text* t = labelOf(e);
        // The tag may be absent from this screen, or its element may have no label; the size
        // changes below need a real text.
        if (!t) continue;
        // Font sizes are the design's own numbers; the layouts draw these
        // labels in design units (shell/menus/make_screens.py, TEXT_SCALE).
        if (language == 2 && std::string_view(st.tag) == "scoretext") t->setFontSize(6);
        // Both the plain size and the best-fit ceiling are set, so "JAWOHL" goes above 11 in
        // neither way of sizing.
        if (language == 2 && std::string_view(st.tag) == "yestranslate") {
            t->fontSize = 11;
            t->bestFitMax = 11;
        }
    }
    if (sceneindex != 0 && sceneindex != 1 && sceneindex != 15) {
        if (eng::Text* t = labelOf(backtranslate)) {
            t->text = kBackTexts[lang];
            // English keeps the size given by the layout; the other three languages use 13.
            if (language != 0) {
                t->fontSize = 13;
                t->bestFitMax = 13;
            }
        }
    }
}

void SceneLoader::showLanguageToggles(int32_t language) {
    // The order must follow the language index: 2 turns on the third toggle, German, and turns the
    // others off. An index outside 0 to 3 turns all four off.
    eng::Element* toggles[] = {m_ToggleEn, m_ToggleFr, m_ToggleDe, m_ToggleEs};
    for (int i = 0; i < 4; ++i)
        if (toggles[i] && toggles[i]->toggle) toggles[i]->toggle->isOn = (i == language);
}

void SceneLoader::go(int screen) {
    menuStaticOn(engine());
    engine().loadScreen(screen);
    menuClick(engine());
}

void SceneLoader::back() {
    const int to = backDestination(sceneindex);
    if (to < 0) return;
    // The hint test applies to play screens only, and it comes before the static and the load so
    // that a refused press has no effect at all.
    if (isPlayScreenNumber(sceneindex) && hintsShowing(engine())) return;
    menuStaticOn(engine());
    engine().loadScreen(to);
    menuClick(engine());
    sceneindexnext = to;
}

void SceneLoader::Reload() {
    if (hintsShowing(engine())) return;
    // Set before the load is requested, so the flag is already in place when the screen comes
    // back.
    if (Preload* p = engine().instance<Preload>()) p->reloadOn = true;
    // The same screen comes back at once: no static flash, only the click.
    engine().loadScreen(sceneindex);
    menuClick(engine());
}

void SceneLoader::setLanguage(int32_t language) {
    Preload* p = engine().instance<Preload>();
    if (!p || p->languageInt == language) return;
    p->languageInt = language;
    // Only the toggles change at once. Texts are filled in start, so the new language appears on
    // the next screen that opens.
    showLanguageToggles(language);
    engine().store().setInt("LangueU", language);
}

void SceneLoader::colorBlindMode() {
    // Writes toggle, field and store together. The direction is taken from colorblindVariable and
    // not from the toggle, which has already flipped itself when the handler runs.
    auto set = [this](bool on) {
        if (m_Toggle && m_Toggle->toggle) m_Toggle->toggle->isOn = on;
        colorblindVariable = on ? 1 : 0;
        engine().store().setInt("colorBlind", colorblindVariable);
    };
    if (colorblindVariable == 1) {
        set(false);
    } else if (colorblindVariable == 0) {
        set(true);
    } else if (m_Toggle && m_Toggle->toggle) {
        // A saved value other than 0 or 1: the mode does not change, so the
        // toggle, which flipped itself under the finger, shows what it showed.
        m_Toggle->toggle->isOn = toggleShown_;
    }
    if (m_Toggle && m_Toggle->toggle) toggleShown_ = m_Toggle->toggle->isOn;
}

void SceneLoader::resetFunction() {
    if (!resetpanel) return;
    stopTask(panelTask_);  // a new press takes over from a shrink still running
    // A finished shrink leaves the panel inactive, so it has to be activated again before it
    // grows. After an interrupted shrink the growth goes on from the scale reached, say from 0.3
    // to 1.
    resetpanel->setActive(true);
    panelTask_ = startTask(ScaleUpAnimation(engine(), resetpanel, 0.4f));
}

void SceneLoader::noReset() {
    if (!resetpanel) return;
    // Without this, a growth still running and the new shrink would both write the panel's scale
    // in the same frames.
    stopTask(panelTask_);
    panelTask_ = startTask(ScaleDownAnimation(engine(), resetpanel, 0.4f));
}

void SceneLoader::reset() {
    // The game is closing: nothing may run after the reset in this frame, or
    // the volume sliders, which save both volumes every frame, would write
    // them back into the emptied store.
    engine().forEachBehaviour([](eng::Behaviour& b) {
        b.enabled = false;
        b.stopAllTasks();
    });
    auto& store = engine().store();
    store.deleteAll();
    store.flush();
    // Written after deleteAll, which would otherwise remove it with the rest.
    store.setInt("PlayerScore", -1);
    // The web page stays after the game has gone: it asks for a tap in the player's language.
    const Preload* preload = engine().instance<Preload>();
    // The language comes from Preload's field in memory, since the saved one has just been
    // deleted.
    const int32_t language = preload ? preload->languageInt : 0;
    if (language >= 0 && language <= 3)
        engine().platform().setFarewell(kFarewell[static_cast<size_t>(language)]);
    engine().platform().quit();
}

// ---------------------------------------------------------------- Escape

void Escape::start() {
    sceneindex = engine().screenNumber();
}

void Escape::update() {
    eng::Engine& eng = engine();
    // The keyboard's Escape is the back key on menus; on a play screen it asks the
    // back button's question instead (the keyboard play of the board answers it).
    const bool escape = eng.keyDown(eng::Key::Escape) && !isPlayScreenNumber(sceneindex);
    if (!eng.backKey() && !escape) return;
    const int to = backDestination(sceneindex);
    if (to < 0) return;
    if (isPlayScreenNumber(sceneindex)) {
        // Leaving a play screen by the key: no static, and not while hints are shown.
        if (hintsShowing(eng)) return;
    } else {
        menuStaticOn(engine());
    }
    eng.loadScreen(to);
    sceneindexnext = to;
}

}  // namespace vulmek
