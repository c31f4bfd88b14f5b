// Level buttons, their scroll view and the score panel.
#include "shell/menus/LevelSelection.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "board/LevelPar.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "shell/Preload.h"
#include "shell/menus/MenuSupport.h"
#include "shell/menus/MenuTexts.h"

namespace vulmek {

namespace {
const eng::Color kWhite{1, 1, 1, 1};
}  // namespace

// The names must match exactly. With 0, UnlockLevel::start() opens nothing and inspectMenus()
// leaves out the level list.
int levelSetOfScreen(std::string_view name) {
    if (name == "Easy") return 1;
    if (name == "NotEasy") return 2;
    if (name == "Easy 1") return 3;
    if (name == "NotEasy 1") return 4;
    return 0;
}

// ---------------------------------------------------------------- UnlockLevel

void UnlockLevel::configure(eng::Fields& fields) {
    fields.read("colorUnlock", colorUnlock);
}

// Searches all the buttons once for each number, and the first button with that number wins.
// Labels 3, 1, 5, 2 give the buttons 1, 2, 3 and leave out 5; labels 1, 2, 2 give two buttons,
// since no 3 follows. The result can therefore be shorter than the input, but item i is always
// level i + 1.
std::vector<eng::Element*> UnlockLevel::ordered(const std::vector<eng::Element*>& buttons) {
    std::vector<eng::Element*> out;
    for (int n = 1; out.size() < buttons.size(); ++n) {
        eng::Element* found = nullptr;
        for (eng::Element* b : buttons) {
            int v = 0;
            if (labelNumber(b, v) && v == n) {
                found = b;
                break;
            }
        }
        if (!found) break;  // a gap in the numbering: the rest cannot be ordered
        out.push_back(found);
    }
    return out;
}

void UnlockLevel::start() {
    eng::Engine& eng = engine();
    sceneName = eng.screenName();
    Level = eng.findAllWithTag("levelcase", true);
    LevelList = ordered(Level);
    const int set = levelSetOfScreen(sceneName);
    if (set == 0) return;
    levelunlock = eng.store().getInt("Score" + std::to_string(set));
    // The saved mark is the highest open level; 0 counts as 1, so the first level is open from the
    // beginning.
    if (levelunlock == 0) levelunlock = 1;
    // Keeps the index inside the list when the mark is past the last button. With 30 buttons and a
    // mark of 31, 30 levels open, while levelunlock stays 31 so that level 30 still counts as
    // below the mark.
    const int open = std::min<int>(levelunlock, static_cast<int>(LevelList.size()));
    for (int i = 0; i < open; ++i) {
        caseLevel = myButton = LevelList[static_cast<size_t>(i)];
        // The key ends in the set and the index from 0, without a separator: level 5 of set 2 is
        // "levelMoreArray24".
        levelMoreInt = eng.store().getInt("levelMoreArray" + std::to_string(set) + std::to_string(i));
        eng::Text* label = labelOf(myButton);
        if (label) label->color = kWhite;
        if (myButton->button) myButton->button->pressable = true;
        // 0 is an ordinary level in white and 1 a skipped one in colorUnlock. With another value
        // the label keeps the white set above and the button's image keeps its own colour.
        const eng::Color* c = levelMoreInt == 0 ? &kWhite : levelMoreInt == 1 ? &colorUnlock : nullptr;
        if (c) {
            if (label) label->color = *c;
            if (myButton->body) myButton->body->color = *c;
        }
        // Won: every level below the mark but those skipped with a bonus, and any
        // level with a saved best (a bonus skip does not undo a win).
        const int level = i + 1;
        // With a mark of 5, levels 1 to 4 count as won unless skipped, and level 5 does not, since
        // it is merely open.
        const LevelMarks marks = levelMarks(bestMoves(eng.store(), set, level), levelPar(eng, set, level),
                                            level < levelunlock && levelMoreInt != 1);
        if (eng::Element* m = myButton->child("Solved")) m->setActive(marks.solved);
        if (eng::Element* m = myButton->child("Par")) m->setActive(marks.par);
    }
}

// ---------------------------------------------------------------- levelbutton

void levelbutton::configure(eng::Fields& fields) {
    float s[3];
    if (fields.readFloats("localScale", s, 3, 3)) localScale = {s[0], s[1], s[2]};
}

void levelbutton::start() {
    AllLevelButton = engine().findAllWithTag("levelcase", true);
    // All the buttons take the start scale, zero unless configured, before the first growing task
    // is started.
    for (eng::Element* b : AllLevelButton) b->localScale = localScale;
    for (eng::Element* b : AllLevelButton) startTask(ScaleUpAnimation(engine(), b, 0.4f));
}

// ---------------------------------------------------------------- LevelScroll

void LevelScroll::start() {
    apply();
}

void LevelScroll::update() {
    apply();
}

void LevelScroll::apply() {
    eng::Element& view = element();
    if (!view.scroll || view.children().empty()) return;
    eng::Element& content = *view.children().front();
    // The resting position is taken once. Adding the offset to the current position instead would
    // move the content further each frame; with a base of 100 and an offset of 40 it stays at 140.
    if (!based_) {
        baseY_ = content.localPosition.y;
        based_ = true;
    }
    content.localPosition.y = baseY_ + view.scroll->offset;
}

void LevelScroll::reveal(eng::Element& inside) {
    eng::Element& view = element();
    if (!view.scroll) return;
    // The world positions read below depend on where the content stands, so it is first placed by
    // the current offset.
    apply();
    const float viewTop = view.worldPosition().y + std::fabs(view.size.y) * 0.5f;
    const float viewBottom = view.worldPosition().y - std::fabs(view.size.y) * 0.5f;
    const float half = std::fabs(inside.size.y * inside.worldScale().y) * 0.5f;
    const float y = inside.worldPosition().y;
    float shift = 0;  // content moves up by this much
    if (y + half > viewTop) shift = viewTop - (y + half) - 8;
    // Y grows upwards. With the view's bottom at -200 and an element at -250 of half height 20,
    // the shift is -200 + 270 + 8 = 78, which leaves the element's lower edge 8 above the border.
    // For an element taller than the view this second test wins, so its lower end is shown.
    if (y - half < viewBottom) shift = viewBottom - (y - half) + 8;
    auto& sv = *view.scroll;
    // Content shorter than the view gives 0 and cannot scroll. At either end of the content the
    // clamp may use up the margin of 8.
    const float maxOffset = std::max(0.0f, sv.contentHeight - std::fabs(view.size.y));
    sv.offset = std::clamp(sv.offset + shift, 0.0f, maxOffset);
    apply();
}

// ---------------------------------------------------------------- ScorePanelScript

void ScorePanelScript::configure(eng::Fields& fields) {
    fields.read("colorDisapear", colorDisapear);
}

void ScorePanelScript::start() {
    scoreText = engine().findWithTag("scoretext", true);
    scoreImage = engine().findWithTag("scoreImage", true);
    const Preload* preload = engine().instance<Preload>();
    const int32_t language = preload ? preload->languageInt : 0;
    // Without a Preload the language is 0; an index outside the four texts leaves the label as it
    // is.
    if (language >= 0 && language <= 3)
        if (eng::Text* t = labelOf(scoreText)) t->text = kScorePanelRules[static_cast<size_t>(language)];
    clickOn = false;
}

void ScorePanelScript::update() {
    // Set before the release starts messageScoreend() below, so a fade-in still running ends its
    // loop and the two fades do not pull the colours in opposite directions.
    if (engine().pointer().up) clickOn = true;
    const bool pressed = element().button && element().button->pressed;
    // Comparing with the last frame starts one task per press and one per release, however long
    // the button is held.
    if (pressed && !wasPressed_) startTask(messageScore(0.7f));
    if (!pressed && wasPressed_) startTask(messageScoreend(0.7f));
    wasPressed_ = pressed;
}

// Starts from the current colour, not from a fixed one, while p is the total progress, so the fade
// runs ahead of linear: steps at p = 0.25 and 0.5 leave 0.75 × 0.5 = 0.375 of the way. The target
// is reached when p gets to 1.
void ScorePanelScript::blend(const eng::Color& toward, float p) {
    const float k = std::min(p, 1.0f);
    if (eng::Text* t = labelOf(scoreText)) t->color = eng::lerp(t->color, toward, k);
    if (scoreImage && scoreImage->body)
        scoreImage->body->color = eng::lerp(scoreImage->body->color, toward, k);
}

eng::Task ScorePanelScript::messageScore(float seconds) {
    eng::Text* t = labelOf(scoreText);
    // Fades in only from the fully hidden colour, so a press while the text is still fading out
    // shows nothing.
    if (!t || !(t->color == colorDisapear)) co_return;
    float p = 0;
    if (!clickOn) {
        while (p < 1 && !clickOn) {
            p += engine().deltaTime() / seconds;
            blend(kWhite, p);
            co_await eng::nextFrame();
        }
        clickOn = true;
    }
    co_await eng::wait(0.05);
}

eng::Task ScorePanelScript::messageScoreend(float seconds) {
    float p = 0;
    while (p < 1) {
        p += engine().deltaTime() / seconds;
        blend(colorDisapear, p);
        co_await eng::nextFrame();
    }
    // Cleared only after the whole fade, because messageScore() skips its fade-in while this is
    // set.
    clickOn = false;
}

}  // namespace vulmek
