// Scroll views through the engine's input step: a drag moves the content by
// the finger's way, the release lets it glide on and slow down to rest, both
// ends hold, a press on a gliding list only stops it, the wheel moves the list
// under the pointer, and a switched-off view takes none of it.
#include <gtest/gtest.h>

#include "tests/engine/Harness.h"

namespace {

using test::Harness;

constexpr float kView = 800, kContent = 2000, kMax = kContent - kView;

struct ScrollScreen {
    Harness h;
    eng::Element* view = nullptr;
    int taps = 0;

    ScrollScreen() {
        h.make = [this](const eng::ScreenInfo&) {
            auto root = std::make_unique<eng::Element>("root");
            auto v = std::make_unique<eng::Element>("list");
            v->size = {720, kView};
            v->scroll = eng::ScrollView{};
            v->scroll->contentHeight = kContent;
            auto content = std::make_unique<eng::Element>("content");
            auto b = test::probeElement("item");
            b->size = {600, 700};
            b->button = eng::Button{};
            b->button->onClick = {{"tapped", ""}};
            auto* probe = static_cast<test::Probe*>(b->behaviours().front().get());
            probe->onAwake = [this](test::Probe& p) { p.handler("tapped", [this] { ++taps; }); };
            content->addChild(std::move(b));
            v->addChild(std::move(content));
            view = root->addChild(std::move(v));
            return root;
        };
        h.engine->boot(0);
        h.frames(1);
    }
    eng::ScrollView& sv() { return *view->scroll; }
    eng::Vec2 screenAt(float worldY) { return h.engine->worldToScreen({0, worldY}); }
    // A drag of `dy` world units upwards over `steps` frames, then the release.
    void drag(float fromY, float dy, int steps = 6) {
        h.platform.pointerDown(screenAt(fromY));
        h.frames(1);
        for (int i = 1; i <= steps; ++i) {
            h.platform.pointerMove(screenAt(fromY + dy * static_cast<float>(i) / steps));
            h.frames(1);
        }
        h.platform.pointerUp(screenAt(fromY + dy));
        h.frames(1);
    }
    void restUntilStill(int maxFrames = 300) {
        for (int i = 0; i < maxFrames && sv().velocity != 0; ++i) h.frames(1);
    }
};

TEST(ScrollView, ADragMovesTheContentAndTheReleaseGlidesOnToRest) {
    ScrollScreen s;
    s.drag(-200, 300);
    const float released = s.sv().offset;
    EXPECT_GE(released, 300 - 40) << "the finger's way, less the start of a drag";
    EXPECT_GT(s.sv().velocity, 0) << "it glides";
    s.h.frames(5);
    EXPECT_GT(s.sv().offset, released);
    s.restUntilStill();
    EXPECT_EQ(s.sv().velocity, 0);
    const float rest = s.sv().offset;
    s.h.frames(30);
    EXPECT_EQ(s.sv().offset, rest) << "at rest it stays";
    EXPECT_EQ(s.taps, 0) << "a drag is no tap";
}

TEST(ScrollView, BothEndsHold) {
    ScrollScreen s;
    s.drag(-300, -300);
    s.restUntilStill();
    EXPECT_EQ(s.sv().offset, 0) << "nothing above the top";
    for (int i = 0; i < 4; ++i) s.drag(-350, 700, 4);
    s.restUntilStill();
    EXPECT_EQ(s.sv().offset, kMax) << "nothing below the end";
    EXPECT_EQ(s.sv().velocity, 0);
}

TEST(ScrollView, APressOnAGlidingListStopsItAndTapsNothing) {
    ScrollScreen s;
    s.drag(-300, 500, 3);
    s.h.frames(2);
    ASSERT_GT(s.sv().velocity, 150);
    s.h.platform.pointerDown(s.screenAt(0));
    s.h.frames(1);
    const float caught = s.sv().offset;
    s.h.platform.pointerUp(s.screenAt(0));
    s.h.frames(10);
    EXPECT_EQ(s.sv().offset, caught);
    EXPECT_EQ(s.taps, 0);
    // Once still, a tap reaches the button in the list.
    s.h.platform.pointerDown(s.screenAt(0));
    s.h.frames(1);
    s.h.platform.pointerUp(s.screenAt(0));
    s.h.frames(1);
    EXPECT_EQ(s.taps, 1);
}

TEST(ScrollView, TheWheelMovesTheListUnderThePointerWithinItsEnds) {
    ScrollScreen s;
    const float ppu = s.h.engine->pixelsPerUnit();
    s.h.platform.wheel(s.screenAt(0), 150 * ppu);
    s.h.frames(1);
    EXPECT_NEAR(s.sv().offset, 150, 0.01);
    s.h.platform.wheel(s.screenAt(0), -50 * ppu);
    s.h.frames(1);
    EXPECT_NEAR(s.sv().offset, 100, 0.01);
    s.h.platform.wheel(s.screenAt(700), 400 * ppu);  // above the view
    s.h.frames(1);
    EXPECT_NEAR(s.sv().offset, 100, 0.01);
    s.h.platform.wheel(s.screenAt(0), 1e6f);
    s.h.frames(1);
    EXPECT_EQ(s.sv().offset, kMax);
    s.h.platform.wheel(s.screenAt(0), -1e6f);
    s.h.frames(1);
    EXPECT_EQ(s.sv().offset, 0);
}

TEST(ScrollView, ASwitchedOffViewTakesNoDragNorWheel) {
    ScrollScreen s;
    s.sv().enabled = false;
    s.drag(-200, 300);
    s.h.frames(10);
    s.h.platform.wheel(s.screenAt(0), 500);
    s.h.frames(1);
    EXPECT_EQ(s.sv().offset, 0);
    // Switched off while gliding, it stops where it is.
    s.sv().enabled = true;
    s.drag(-200, 300, 3);
    s.sv().enabled = false;
    const float at = s.sv().offset;
    s.h.frames(10);
    EXPECT_EQ(s.sv().offset, at);
}

}  // namespace
