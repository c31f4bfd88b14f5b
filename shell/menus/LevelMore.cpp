// The level-unlock bonus: counts, messages and the spending arithmetic.
#include "shell/menus/LevelMore.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Fields.h"
#include "shell/Preload.h"
#include "shell/menus/LevelSelection.h"
#include "shell/menus/MenuSupport.h"
#include "shell/menus/MenuTexts.h"

namespace vulmek {

// Runs the bonus that skips a level, for one level set per instance. start() loads the bonuses
// left ("levelMore" plus the set) and the unlock progress ("Score" plus the set), and finds the
// button and panel by tag. levelMore() opens the panel with a message that fits these two numbers.
// yeslevelMore() spends a bonus, saves and reloads the screen, while nolevelMore() only shrinks
// the panel.
LevelMore::LevelMore() {
    handler("levelMore", [this] { levelMore(); });
    handler("yeslevelMore", [this] { yeslevelMore(); });
    handler("nolevelMore", [this] { nolevelMore(); });
}

void LevelMore::configure(eng::Fields& fields) {
    fields.read("set", set);
}

void LevelMore::setLabel(eng::Element* e, const std::string& text) {
    if (eng::Text* t = labelOf(e)) t->text = text;
}

void LevelMore::start() {
    eng::Engine& eng = engine();
    // A set outside 1 to 4 is replaced by the one belonging to the screen's name. If that is 0
    // too, the panel stays null and set stays 0, which makes the three handlers return early.
    if (set < 1 || set > 4) set = levelSetOfScreen(eng.screenName());
    if (set == 0) return;
    const std::string n = std::to_string(set);
    levelmorescore = eng.store().getInt("levelMore" + n);
    referencelevelunlock = eng.store().getInt("Score" + n);

    levelmorebutton = eng.findWithTag("levelmore", true);
    levelmorebuttontext = levelmorebutton;  // its label is its own text or its first child's
    levelmorepanel = eng.findWithTag("levelmorepanel", true);
    levelmorepaneltext = eng.findWithTag("levelmorepaneltext", true);
    levelmoreyes = eng.findWithTag("morebutton1", true);
    levelmoreno = eng.findWithTag("morebutton2", true);
    levelmoreok = eng.findWithTag("morebutton3", true);
    yestranslate = eng.findWithTag("yestranslate", true);
    notranslate = eng.findWithTag("notranslate", true);

    if (levelmorebutton) {
        // Only x and y go to 0, so the button is invisible until the animation grows it; z keeps
        // its layout value.
        levelmorebutton->localScale = {0, 0, levelmorebutton->localScale.z};
        setLabel(levelmorebuttontext, std::to_string(levelmorescore));
        startTask(ScaleUpAnimation(eng, levelmorebutton, 0.4f, buttonWait()));
    }
    if (levelmorepanel) {
        levelmorepanel->localScale = {0, 0, levelmorepanel->localScale.z};
        levelmorepanel->setActive(false);
    }
}

void LevelMore::levelMore() {
    if (!levelmorepanel) return;
    // Opening and closing share panelTask_. A shrink still running would compete with the new
    // growth for the panel's scale, so it is stopped first.
    stopTask(panelTask_);
    levelmorepanel->setActive(true);
    panelTask_ = startTask(ScaleUpAnimation(engine(), levelmorepanel, 0.4f));

    const Preload* preload = engine().instance<Preload>();
    const int32_t language = preload ? preload->languageInt : 0;
    // With a language outside 0 to 3 the labels keep the text they have; lang is then 0 only to
    // stay a valid index.
    const bool known = language >= 0 && language <= 3;
    const auto lang = static_cast<size_t>(known ? language : 0);
    auto show = [](eng::Element* e, bool on) {
        if (e) e->setActive(on);
    };
    // The order of the tests matters when both limits are reached: with no bonus left and progress
    // at 100, the "all used" message wins. With 3 bonuses and progress 40 the offer appears; with
    // 3 bonuses and progress 100, the "no level left" message does.
    if (levelmorescore == 0) {
        show(levelmoreyes, false);
        show(levelmoreno, false);
        show(levelmoreok, true);
        if (known) setLabel(levelmorepaneltext, kBonusAllUsed[lang]);
    } else if (levelmorescore > 0 && referencelevelunlock < 100) {
        show(levelmoreyes, true);
        show(levelmoreno, true);
        show(levelmoreok, false);
        if (known) {
            setLabel(yestranslate, kBonusYes[lang]);
            setLabel(notranslate, kBonusNo[lang]);
            if (language == 2)
                if (eng::Text* t = labelOf(yestranslate)) {
                    // Both sizes are lowered, so neither the plain size nor best fit goes above
                    // 11.
                    t->fontSize = 11;
                    t->bestFitMax = 11;
                }
            const std::string before =
                (set == 2 && language == 1) ? kBonusOfferBeforeFrenchSet2 : kBonusOfferBefore[lang];
            setLabel(levelmorepaneltext, before + std::to_string(levelmorescore) + kBonusOfferAfter[lang]);
        }
    } else if (referencelevelunlock >= 100) {
        show(levelmoreyes, false);
        show(levelmoreno, false);
        show(levelmoreok, true);
        if (known) setLabel(levelmorepaneltext, kBonusNoLevelLeft[lang]);
    }
}

void LevelMore::yeslevelMore() {
    if (levelmorescore <= 0 || set == 0) return;
    // Every level of the set is already open: nothing to skip, keep the bonus.
    if (referencelevelunlock >= 100) return;
    eng::Engine& eng = engine();
    const std::string n = std::to_string(set);
    --levelmorescore;
    // With progress 12, p is 11: item 11 of the set's array is set to 1 and progress becomes 13.
    // Progress 0 counts as 1, giving p = 0 and progress 2. The check above limits progress to 99,
    // so p is at most 98, the last of the 99 items written on a first run.
    const int32_t p = std::max(referencelevelunlock - 1, 0);
    eng.store().setInt("levelMoreArray" + n + std::to_string(p), 1);
    referencelevelunlock = p + 2;
    eng.store().setInt("levelMore" + n, levelmorescore);
    eng.store().setInt("Score" + n, referencelevelunlock);
    setLabel(levelmorebuttontext, std::to_string(levelmorescore));
    menuClick(eng);
    // Loading the current screen again makes a new start() read the saved numbers, so the store
    // writes must come before it.
    eng.loadScreen(eng.screenNumber());
}

void LevelMore::nolevelMore() {
    if (!levelmorepanel) return;
    stopTask(panelTask_);
    panelTask_ = startTask(ScaleDownAnimation(engine(), levelmorepanel, panelShrink()));
}

}  // namespace vulmek
