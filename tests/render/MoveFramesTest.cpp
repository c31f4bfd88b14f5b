// Frames of a move drawn only where the picture changed (Renderer::drawChanged,
// through the window front ends' presenter), in the real game played headless:
// what such a frame shows is what a whole frame would show, through a slide, a
// merge and an undo; what changes the television all over but not the scene
// under it (a camera shake, a filter setting, the output's size, static) keeps
// the scene and shows the same picture; what cannot be bounded (the screen's
// size, the camera moved or shaken past the scene's margin) is drawn whole.
// Skipped when this machine has no GL context to offer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "app/sim/Sim.h"
#include "engine/Element.h"
#include "engine/Parts.h"
#include "engine/render/Image.h"
#include "engine/render/Offscreen.h"
#include "engine/render/Renderer.h"
#include "engine/render/RestingPresenter.h"

namespace {

struct Diff {
    int worst = 0;
    long over = 0;  // pixels with a channel more than the tolerance away
};

Diff compare(const eng::ImageRgba& a, const eng::ImageRgba& b, int tolerance) {
    Diff d;
    if (a.pixels.size() != b.pixels.size()) return {255, -1};
    for (size_t i = 0; i < a.pixels.size(); i += 4) {
        int px = 0;
        for (int k = 0; k < 3; ++k) px = std::max(px, std::abs(a.pixels[i + k] - b.pixels[i + k]));
        d.worst = std::max(d.worst, px);
        if (px > tolerance) ++d.over;
    }
    return d;
}

class MoveFrames : public ::testing::Test {
  public:
    void SetUp() override { start("", "play 1 2"); }
    // The game on a level (of `levels`, else the shipped ones), settled, drawn by the presenter.
    void start(const std::string& levels, const std::string& play) {
        std::string error;
        if (!eng::offscreenContext(error)) GTEST_SKIP() << error;
        vulmek::SimOptions o;
        o.dataRoot = VULMEK_SOURCE_DIR;
        o.levelsDir = levels;
        o.echoLog = false;
        o.size = {540, 1200};
        sim_ = std::make_unique<vulmek::Sim>(o, out_);
        sim_->start();
        run(play);
        run("wait 2");
        eng::Engine& engine = sim_->engine();
        // The grain changes with the clock in every whole frame and is kept as
        // it was in a frame drawn in part: without it the two compare pixel
        // for pixel. Every other layer of the preset look stays on.
        engine.camera().filter.noise = 0;
        renderer_ = eng::offscreenRenderer(engine, engine.platform().screenSize(), error);
        ASSERT_NE(renderer_, nullptr) << error;
        presenter_ = std::make_unique<eng::RestingPresenter>(*renderer_, nullptr);
        engine.setPresenter(presenter_.get());
        frames(3);
    }
    void TearDown() override {
        if (sim_) sim_->engine().setPresenter(nullptr);
    }

    void run(const std::string& line) {
        std::string error;
        int code = 0;
        ASSERT_TRUE(sim_->runLine(line, error, code)) << line << ": " << error;
    }
    // Frames of the game as a window front end runs them: the presenter alone
    // moves the particles on (the runner's own frames move them for its
    // screenshots, after the presenter drew).
    void frames(int n) {
        for (int i = 0; i < n; ++i) sim_->engine().frame();
    }
    uint64_t partial() const { return presenter_->partialFrames(); }
    uint64_t whole() const { return presenter_->fullFrames() - presenter_->keptFrames(); }
    uint64_t kept() const { return presenter_->keptFrames(); }

    // The output as the last frame left it, against a whole frame drawn now.
    Diff againstWhole(int tolerance) {
        eng::ImageRgba part, full;
        EXPECT_TRUE(renderer_->readOutput(part));
        renderer_->draw(sim_->engine(), 0);
        EXPECT_TRUE(renderer_->readOutput(full));
        return compare(part, full, tolerance);
    }

    std::ostringstream out_;
    std::unique_ptr<vulmek::Sim> sim_;
    eng::Renderer* renderer_ = nullptr;
    std::unique_ptr<eng::RestingPresenter> presenter_;
};

TEST_F(MoveFrames, AFrameDrawnInPartEqualsAWholeFrameThroughASlideAMergeAndAnUndo) {
    const int w = sim_->engine().platform().screenSize().x, h = sim_->engine().platform().screenSize().y;
    // The first moves of the level's shortest solution (the second merges two tiles), then an undo.
    const char* moves[] = {"swipe 7 right", "swipe 8 down", "swipe 14 down", "key z"};
    for (const char* move : moves) {
        SCOPED_TRACE(move);
        const uint64_t before = partial();
        run(move);
        int compared = 0;
        for (int f = 0; f < 30; ++f) {
            const uint64_t p = partial();
            frames(1);
            // Every other frame drawn in part: a whole frame drawn to compare
            // lets the next one redraw the whole television.
            if (partial() == p + 1 && f % 2 == 1) {
                EXPECT_LT(renderer_->lastDamageArea(), static_cast<int64_t>(w) * h / 2)
                    << "frame " << f << ": a slide redraws a part of the picture";
                const Diff d = againstWhole(2);
                EXPECT_EQ(d.over, 0) << "frame " << f << ": " << d.over << " pixels differ, by up to "
                                     << d.worst;
                ++compared;
            }
        }
        EXPECT_GT(partial(), before + 3) << "the move is drawn in part";
        EXPECT_GT(compared, 0);
    }
    // Once it has all settled, the kept picture is the whole frame.
    frames(40);
    const Diff d = againstWhole(2);
    EXPECT_EQ(d.over, 0) << d.over << " pixels differ, by up to " << d.worst;
}

// What changes the television all over but not the scene under it keeps the
// scene: the television is drawn over all of the picture, from the scene as it
// was (shifted with the camera), and shows what a whole frame would.
TEST_F(MoveFrames, ATelevisionChangedAllOverKeepsTheScene) {
    eng::Engine& engine = sim_->engine();
    const eng::IVec2 out = renderer_->outputSize();
    struct Case {
        const char* what;
        std::function<void()> apply;
    };
    const Case cases[] = {
        {"camera shake",
         [&] {
             engine.camera().offset = {3, -2};
         }},
        {"camera shake back",
         [&] {
             engine.camera().offset = {0, 0};
         }},
        {"filter layer", [&] { engine.camera().filter.scanLinesOn = !engine.camera().filter.scanLinesOn; }},
        {"output size",
         [&] {
             std::string error;
             EXPECT_EQ(eng::offscreenRenderer(engine, {out.x - 20, out.y}, error), renderer_) << error;
         }},
        {"static", [&] { engine.camera().filter.staticOn = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frames(40);  // settled
        const uint64_t w = whole(), k = kept(), p = partial();
        c.apply();
        frames(1);
        EXPECT_EQ(kept(), k + 1);
        EXPECT_EQ(whole(), w);
        EXPECT_EQ(partial(), p);
        EXPECT_EQ(renderer_->lastFrame(), eng::Renderer::Frame::SceneKept);
        const eng::IVec2 screen = engine.platform().screenSize();
        EXPECT_LT(renderer_->lastDamageArea(), static_cast<int64_t>(screen.x) * screen.y / 10)
            << "the scene is redrawn only where the sparkles are";
        Diff d = againstWhole(2);
        EXPECT_EQ(d.over, 0) << d.over << " pixels differ, by up to " << d.worst;
        // And a slide after it is drawn in part again, correctly.
        engine.camera().filter.staticOn = false;
        run("swipe 7 right");
        frames(4);
        EXPECT_GT(partial(), p);
        d = againstWhole(2);
        EXPECT_EQ(d.over, 0) << d.over << " pixels differ, by up to " << d.worst;
        run("key z");
    }
}

// A tile sliding while the camera shakes: the scene is redrawn where the tile
// was and is, the rest shown shifted, and every frame shows what a whole frame would.
TEST_F(MoveFrames, ASlideDuringAShakeEqualsWholeFrames) {
    eng::Engine& engine = sim_->engine();
    run("swipe 7 right");
    int compared = 0;
    for (int f = 0; f < 12; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        // The play screen's jitter (up to 7 units), a part of a pixel included.
        const float t = static_cast<float>(f) / 30.0f;
        engine.camera().offset = {7.0f * std::sin(t * 157.0f), 7.0f * std::cos(t * 119.0f)};
        const uint64_t k = kept();
        frames(1);
        ASSERT_EQ(kept(), k + 1) << "the scene is kept through the shake";
        if (f % 2 == 1) {
            // A whole frame drawn to compare leaves the scene drawn at this
            // camera: the next frame's shift starts from it.
            const Diff d = againstWhole(2);
            EXPECT_EQ(d.over, 0) << d.over << " pixels differ, by up to " << d.worst;
            ++compared;
        }
    }
    EXPECT_GT(compared, 0);
    engine.camera().offset = {0, 0};
}

// The shake the game itself starts when a circle is erased.
TEST(MoveFramesOfTheGame, TheShakeOfAnErasedCircleKeepsTheSceneAndEqualsWholeFrames) {
    std::string error;
    if (!eng::offscreenContext(error)) GTEST_SKIP() << error;
    struct Game : MoveFrames {
        void TestBody() override {}
    } g;
    g.start(std::string(VULMEK_SOURCE_DIR) + "/tests/play/levels/rules6", "play 3 7");
    eng::Engine& engine = g.sim_->engine();
    const uint64_t k = g.kept();
    g.run("swipe 0 right");
    int shaken = 0, compared = 0;
    for (int f = 0; f < 20; ++f) {
        const eng::Vec2 was = engine.camera().offset;
        g.frames(1);
        if (engine.camera().offset.x == 0 && engine.camera().offset.y == 0) continue;
        ++shaken;
        if (f % 3 == 2 && (engine.camera().offset.x != was.x || engine.camera().offset.y != was.y)) {
            const Diff d = g.againstWhole(2);
            EXPECT_EQ(d.over, 0) << "frame " << f << ": " << d.over << " pixels differ, by up to " << d.worst;
            ++compared;
        }
    }
    EXPECT_GT(shaken, 3) << "the camera shakes";
    EXPECT_GT(compared, 0);
    EXPECT_GE(g.kept(), k + 3) << "the shake's frames keep the scene";
    g.TearDown();
}

// What cannot be bounded is drawn whole, and shows the change.
TEST_F(MoveFrames, WhatCannotBeBoundedIsDrawnWhole) {
    eng::Engine& engine = sim_->engine();
    const eng::IVec2 screen = engine.platform().screenSize();
    struct Case {
        const char* what;
        std::function<void()> apply, undo;
    };
    const Case cases[] = {
        {"camera shaken past the margin", [&] { engine.camera().offset.x = 120; },
         [&] { engine.camera().offset.x = 0; }},
        {"camera moved", [&] { engine.camera().position.x += 0.37f; },
         [&] { engine.camera().position.x -= 0.37f; }},
        {"screen size", [&] { sim_->platform().setResolution(screen.x - 30, screen.y, false); },
         [&] { sim_->platform().setResolution(screen.x, screen.y, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frames(40);  // settled
        const uint64_t w = whole(), k = kept(), p = partial();
        c.apply();
        frames(1);
        EXPECT_EQ(whole(), w + 1);
        EXPECT_EQ(kept(), k);
        EXPECT_EQ(partial(), p);
        EXPECT_EQ(renderer_->lastFrame(), eng::Renderer::Frame::Whole);
        EXPECT_EQ(renderer_->lastDamageRects(), 0u);
        // And a slide after it is drawn in part again, correctly.
        run("swipe 7 right");
        frames(4);
        EXPECT_GT(partial(), p);
        const Diff d = againstWhole(2);
        EXPECT_EQ(d.over, 0) << d.over << " pixels differ, by up to " << d.worst;
        run("key z");
        frames(40);
        c.undo();
    }
}

// The runner's own frames move particles for its screenshots only when nothing
// draws; with a presenter set (the frame benchmarks) they age once a frame, as
// in a window.
TEST_F(MoveFrames, ThroughTheRunnerParticlesAgeOnceAFrame) {
    eng::Engine& engine = sim_->engine();
    eng::ParticleEffect* effect = nullptr;
    engine.screenRoot().visit(
        [&](eng::Element& e) {
            if (e.particles && effect == nullptr) effect = &*e.particles;
        },
        false);
    ASSERT_NE(effect, nullptr) << "the play screen has particle effects";
    run("swipe 7 right");  // the presenter draws every frame of the slide
    effect->stop();
    effect->particles.assign(1, eng::Particle{});
    effect->particles[0].life = effect->particles[0].maxLife = 10;
    run("frames 1");
    ASSERT_EQ(effect->particles.size(), 1u);
    EXPECT_NEAR(effect->particles[0].life, 10 - engine.deltaTime(), 1e-4);
}

}  // namespace
