// Level selection: opening the level buttons up to the saved mark of the set
// (UnlockLevel), growing them in (levelbutton), the scroll view that carries
// them (LevelScroll), and the score panel that shows the scoring rules while
// the player holds the score (ScorePanelScript).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Element.h"
#include "engine/Math.h"

namespace vulmek {

// The set (1 to 4) of a level-selection screen, or 0.
int levelSetOfScreen(std::string_view screenName);

class UnlockLevel : public eng::Behaviour {
  public:
    std::vector<eng::Element*> Level;      // every "levelcase", in any order
    std::vector<eng::Element*> LevelList;  // item i is level i + 1
    int32_t levelunlock = 1;
    int32_t levelMoreInt = 0;
    eng::Color colorUnlock{0.949f, 0.663f, 0.231f, 1};
    eng::Element *caseLevel = nullptr, *myButton = nullptr;
    std::string sceneName;

    void configure(eng::Fields& fields) override;
    void start() override;

    // Orders buttons by their numbers 1, 2, 3, ...; stops at the first missing number.
    static std::vector<eng::Element*> ordered(const std::vector<eng::Element*>& buttons);
};

class levelbutton : public eng::Behaviour {
  public:
    std::vector<eng::Element*> AllLevelButton;
    eng::Vec3 localScale{0, 0, 0};
    void configure(eng::Fields& fields) override;
    void start() override;
};

// A vertical scroll view's content follows the view's offset.
class LevelScroll : public eng::Behaviour {
  public:
    void start() override;
    void update() override;
    // Places the content by the view's current offset.
    void apply();
    // Scrolls so that the element (inside the content) is wholly in view.
    void reveal(eng::Element& inside);

  private:
    float baseY_ = 0;
    bool based_ = false;
};

class ScorePanelScript : public eng::Behaviour {
  public:
    eng::Element* scoreText = nullptr;
    eng::Element* scoreImage = nullptr;
    eng::Color colorDisapear{1, 1, 1, 0};
    bool clickOn = false;

    // Starts before the screen's loader, which writes the home screen's own rules wording last.
    int startPriority() const override { return -1; }
    void configure(eng::Fields& fields) override;
    void start() override;
    void update() override;

    eng::Task messageScore(float seconds);
    eng::Task messageScoreend(float seconds);

  private:
    bool wasPressed_ = false;
    void blend(const eng::Color& toward, float p);
};

}  // namespace vulmek
