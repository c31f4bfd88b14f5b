// The runner's way to a level button: findLevelButton scrolls the level grid
// so that the button is wholly in view, where a tap reaches it. Buttons far
// down the grid lie under the screen's touch guards until scrolled to.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "app/sim/Sim.h"
#include "shell/menus/MenuRegistration.h"

namespace {

struct Runner {
    std::ostringstream out;
    vulmek::Sim sim;
    explicit Runner(const char* language) : sim(options(language), out) { sim.start(); }
    static vulmek::SimOptions options(const char* language) {
        vulmek::SimOptions o;
        o.dataRoot = VULMEK_SOURCE_DIR;
        o.language = language;
        o.echoLog = false;
        return o;
    }
    void line(const std::string& l) {
        std::string error;
        int code = 0;
        ASSERT_TRUE(sim.runLine(l, error, code)) << l << ": " << error;
    }
};

TEST(FindLevelButton, EveryOpenLevelCanBeTappedFromTheTopOfTheGrid) {
    Runner r("en");
    r.line("store set Score1 int 100");
    for (int n : {1, 5, 42, 47, 60, 99, 100}) {
        r.line("screen 5");
        r.line("wait 0.5");
        eng::Element* b = vulmek::findLevelButton(r.sim.engine(), n);
        ASSERT_NE(b, nullptr) << "level " << n;
        // wholly inside the scroll view (centre -10, height 1060)
        const float y = b->worldPosition().y, half = std::fabs(b->size.y) * 0.5f;
        EXPECT_LE(y + half, 520.0f) << "level " << n;
        EXPECT_GE(y - half, -540.0f) << "level " << n;
        r.sim.tapWorld({b->worldPosition().x, y});
        r.sim.frames(1);
        EXPECT_EQ(r.sim.engine().screenNumber(), 6) << "level " << n;
    }
}

TEST(FindLevelButton, ScrollsBackUpAndKnowsOnlyTheSetsLevels) {
    Runner r("en");
    r.line("store set Score2 int 100");
    r.line("screen 7");
    r.line("wait 0.5");
    ASSERT_NE(vulmek::findLevelButton(r.sim.engine(), 100), nullptr);
    eng::Element* first = vulmek::findLevelButton(r.sim.engine(), 1);
    ASSERT_NE(first, nullptr);
    EXPECT_LE(first->worldPosition().y + std::fabs(first->size.y) * 0.5f, 520.0f);
    EXPECT_EQ(vulmek::findLevelButton(r.sim.engine(), 0), nullptr);
    EXPECT_EQ(vulmek::findLevelButton(r.sim.engine(), 101), nullptr);
    r.line("screen 3");
    EXPECT_EQ(vulmek::findLevelButton(r.sim.engine(), 1), nullptr);
}

}  // namespace
