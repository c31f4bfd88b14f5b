// The screen-start effects on the retro-TV filter (static off, the colour
// fringe fade on play screens, the scan-line sweep), the spinning decoration,
// the screen-width readout and the camera reflection, through a real engine.
#include <gtest/gtest.h>

#include <cmath>

#include "AvHarness.h"
#include "engine/render/Image.h"
#include "engine/render/LivePicture.h"
#include "engine/render/Offscreen.h"
#include "engine/render/Renderer.h"
#include "engine/render/TvFilter.h"
#include "shell/presentation/CameraReflex.h"
#include "shell/presentation/Rotate.h"
#include "shell/presentation/ScreenFilter.h"
#include "shell/presentation/ScreenResolution.h"

using avtest::Harness;
using vulmek::filterState;
using vulmek::setFringeStrength;
using vulmek::setScanLines;

namespace {

// Stands in for the screen set-up that runs the start effects on every screen.
class StartEffects : public eng::Behaviour {
  public:
    void start() override { vulmek::screenStartEffects(*this); }
};

struct FilterHarness : Harness {
    FilterHarness() {
        registry.add<StartEffects>("StartEffects");
        for (const char* s :
             {"Accueil", "Options", "EasyGrid", "NotEasyGrid", "EasyGrid2nd", "NotEasyGrid2nd"})
            layouts[s] = R"([{ "name": "Scene", "behaviours": ["StartEffects"] }])";
    }
};

}  // namespace

// The sweeps follow their rule as written: every frame t grows by frame time
// × 1.5 / time, then the value is the blend from start to end by t clamped to
// 1. At 1/30 s frames the first values shown are therefore 0.39 and 77 lines,
// in the very frame the screen starts (not the preset's 0.3 and 100).
TEST(PresentationScreenEffects, FirstStepHappensInTheStartingFrame) {
    FilterHarness h;
    h.boot();
    h.go("EasyGrid");
    ASSERT_FLOAT_EQ(h.engine->deltaTime(), 1.0f / 30);
    EXPECT_TRUE(filterState(*h.engine).fringeOn);
    EXPECT_NEAR(filterState(*h.engine).fringeStrength, 0.39f, 1e-6);  // 0.4 - 0.4 × (1/30 × 1.5 / 2)
    EXPECT_TRUE(filterState(*h.engine).scanLinesOn);
    EXPECT_EQ(filterState(*h.engine).scanLineCount, 77);  // 50 + 550 × (1/30 × 1.5 / 1) = 77.5, truncated
}

// Frame by frame against the rule, and how each sweep ends: on the first
// frame that finds t at 1 or more. The fringe then stops writing (the layer
// stays on); the scan lines switch off in that frame, after one frame at 600.
struct SweepCase {
    const char* label;
    const char* screen;
    bool fringe;  // the fringe fade, else the scan-line sweep
    float start, end, time;
};

class PresentationSweeps : public testing::TestWithParam<SweepCase> {};

TEST_P(PresentationSweeps, FollowTheRuleAndEndOnTheFrameThatFindsTheEnd) {
    const auto& c = GetParam();
    FilterHarness h;
    h.boot();
    h.go(c.screen);
    auto value = [&] {
        return c.fringe ? filterState(*h.engine).fringeStrength
                        : static_cast<float>(filterState(*h.engine).scanLineCount);
    };
    auto expected = [&](float t) {
        const float v = eng::lerp(c.start, c.end, std::min(t, 1.0f));
        return c.fringe ? v : static_cast<float>(static_cast<int>(v));
    };
    float t = h.engine->deltaTime() * 1.5f / c.time;  // the first step, taken as the screen started
    int steps = 1;
    ASSERT_EQ(value(), expected(t));
    while (t < 1) {
        h.frames(1);
        t += h.engine->deltaTime() * 1.5f / c.time;
        ++steps;
        ASSERT_EQ(value(), expected(t)) << "step " << steps;
        ASSERT_TRUE(c.fringe ? filterState(*h.engine).fringeOn : filterState(*h.engine).scanLinesOn)
            << "step " << steps;
    }
    EXPECT_EQ(value(), c.end);
    // About time / 1.5 seconds of 1/30 s frames.
    EXPECT_NEAR(steps, c.time / 1.5f * 30, 1.01f);
    if (c.fringe) {
        setFringeStrength(*h.engine, 0.25f);  // the task must not write again
        h.frames(3);
        EXPECT_FLOAT_EQ(filterState(*h.engine).fringeStrength, 0.25f);
        EXPECT_TRUE(filterState(*h.engine).fringeOn);
    } else {
        h.frames(1);  // the frame that finds t at 1: off
        EXPECT_FALSE(filterState(*h.engine).scanLinesOn);
        EXPECT_EQ(filterState(*h.engine).scanLineCount, 600);
        setScanLines(*h.engine, true);
        h.frames(3);  // ended: it switches nothing off again
        EXPECT_TRUE(filterState(*h.engine).scanLinesOn);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Both, PresentationSweeps,
    testing::Values(SweepCase{"fringeOnEasyGrid", "EasyGrid", true, 0.4f, 0.0f, 2.0f},
                    SweepCase{"fringeOnNotEasyGrid2nd", "NotEasyGrid2nd", true, 0.4f, 0.0f, 2.0f},
                    SweepCase{"scanLinesOnOptions", "Options", false, 50.0f, 600.0f, 1.0f},
                    SweepCase{"scanLinesOnAPlayScreen", "NotEasyGrid", false, 50.0f, 600.0f, 1.0f}),
    [](const testing::TestParamInfo<SweepCase>& i) { return std::string(i.param.label); });

// On every play screen the fringe fades from 0.4 to 0 over about 1.33 s and stays on.
class PresentationPlayScreens : public testing::TestWithParam<const char*> {};

TEST_P(PresentationPlayScreens, FringeFadesOutAndStaysOn) {
    FilterHarness h;
    h.boot();
    h.go(GetParam());
    float last = filterState(*h.engine).fringeStrength;
    double reachedZeroAt = -1;
    const double startedAt = h.engine->time();
    for (int i = 0; i < 80; ++i) {
        h.frames(1);
        EXPECT_LE(filterState(*h.engine).fringeStrength, last);
        last = filterState(*h.engine).fringeStrength;
        if (reachedZeroAt < 0 && last == 0.0f) reachedZeroAt = h.engine->time();
    }
    EXPECT_TRUE(filterState(*h.engine).fringeOn);
    EXPECT_EQ(filterState(*h.engine).fringeStrength, 0.0f);
    EXPECT_NEAR(reachedZeroAt - startedAt, 2.0 / 1.5, 0.1);
}

INSTANTIATE_TEST_SUITE_P(All, PresentationPlayScreens,
                         testing::Values("EasyGrid", "NotEasyGrid", "EasyGrid2nd", "NotEasyGrid2nd"));

TEST(PresentationScreenEffects, ScanLinesSweepUpThenSwitchOff) {
    FilterHarness h;
    h.boot();
    h.go("Options");
    const double startedAt = h.engine->time();
    int last = filterState(*h.engine).scanLineCount;
    double offAt = -1;
    for (int i = 0; i < 40 && offAt < 0; ++i) {
        h.frames(1);
        EXPECT_GE(filterState(*h.engine).scanLineCount, last);
        last = filterState(*h.engine).scanLineCount;
        if (!filterState(*h.engine).scanLinesOn) offAt = h.engine->time();
    }
    ASSERT_GT(offAt, 0) << "the scan-line layer never went off";
    EXPECT_EQ(filterState(*h.engine).scanLineCount, 600);
    EXPECT_NEAR(offAt - startedAt, 1.0 / 1.5, 0.1);
}

TEST(PresentationScreenEffects, TheRendererSeesEveryChange) {
    FilterHarness h;
    h.boot();
    h.go("NotEasyGrid");
    for (int i = 0; i < 50; ++i) {
        const auto& tv = h.engine->camera().filter;
        const auto& game = filterState(*h.engine);
        ASSERT_EQ(tv.staticOn, game.staticOn) << "frame " << i;
        ASSERT_EQ(tv.scanLinesOn, game.scanLinesOn) << "frame " << i;
        ASSERT_EQ(tv.scanLineCount, static_cast<float>(game.scanLineCount)) << "frame " << i;
        ASSERT_EQ(tv.fringeOn, game.fringeOn) << "frame " << i;
        ASSERT_EQ(tv.fringeStrength, game.fringeStrength) << "frame " << i;
        h.frames(1);
    }
    vulmek::staticOn(*h.engine);
    EXPECT_TRUE(h.engine->camera().filter.staticOn);
}

TEST(PresentationScreenEffects, OtherScreensLeaveTheFringeAlone) {
    FilterHarness h;
    h.boot();
    h.go("Options");
    h.frames(30);
    EXPECT_FALSE(filterState(*h.engine).fringeOn);
    EXPECT_FLOAT_EQ(filterState(*h.engine).fringeStrength, 0.3f);
}

TEST(PresentationScreenEffects, StaticFlashesBetweenScreens) {
    FilterHarness h;
    h.boot();
    h.go("Accueil");
    vulmek::staticOn(*h.engine);  // a navigation handler, just before it asks for the next screen
    h.engine->loadScreen("Options");
    h.engine->frame();
    EXPECT_TRUE(filterState(*h.engine).staticOn);  // still showing while the load is pending
    h.engine->frame();
    EXPECT_FALSE(filterState(*h.engine).staticOn);  // the new screen turned it off as it started
}

// The move to the next level after a win switches the static on the filter
// itself; a sweep's step in the same frame must not switch it off again.
TEST(PresentationScreenEffects, SweepStepsLeaveOtherLayersAlone) {
    FilterHarness h;
    h.boot();
    h.go("EasyGrid");
    h.engine->camera().filter.staticOn = true;
    h.engine->camera().filter.reflectionStrength = 0.5f;
    h.frames(2);  // both sweeps step
    EXPECT_TRUE(h.engine->camera().filter.staticOn);
    EXPECT_FLOAT_EQ(h.engine->camera().filter.reflectionStrength, 0.5f);
    EXPECT_EQ(h.engine->camera().filter.scanLineCount,
              static_cast<float>(filterState(*h.engine).scanLineCount));
    EXPECT_EQ(h.engine->camera().filter.fringeStrength, filterState(*h.engine).fringeStrength);
    h.go("Options");  // the next screen turns it off as it starts
    EXPECT_FALSE(h.engine->camera().filter.staticOn);
}

TEST(PresentationScreenEffects, SweepsDieWithTheirScreen) {
    FilterHarness h;
    h.boot();
    h.go("EasyGrid");
    h.layouts["Mode"] = "[]";  // a screen without the start effects
    h.go("Mode");
    const auto before = filterState(*h.engine);
    h.frames(60);
    EXPECT_EQ(filterState(*h.engine).scanLineCount, before.scanLineCount);
    EXPECT_EQ(filterState(*h.engine).fringeStrength, before.fringeStrength);
    EXPECT_TRUE(filterState(*h.engine).scanLinesOn);  // the sweep that would switch it off is gone
}

TEST(PresentationScreenEffects, PlayScreenNames) {
    for (const char* s : {"EasyGrid", "NotEasyGrid", "EasyGrid2nd", "NotEasyGrid2nd"})
        EXPECT_TRUE(vulmek::isPlayScreen(s));
    for (const char* s : {"Accueil", "Options", "Mode", "LevelEasy", "easygrid", ""})
        EXPECT_FALSE(vulmek::isPlayScreen(s));
}

TEST(PresentationRotate, TurnsItsElementByRotationTimesFrameTime) {
    Harness h;
    h.layouts["Accueil"] = R"([
        { "name": "Spinner", "behaviours": ["Rotate"] },
        { "name": "Fast", "behaviours": [{ "class": "Rotate", "fields": { "rotation": [90, 0, -45] } }] } ])";
    h.boot();
    h.go("Accueil");
    eng::Element* spin = h.engine->find("Spinner");
    eng::Element* fast = h.engine->find("Fast");
    ASSERT_TRUE(spin && fast && spin->get<vulmek::Rotate>() && fast->get<vulmek::Rotate>());
    const eng::Vec3 a0 = spin->localRotation, f0 = fast->localRotation;
    h.frames(30);  // one second
    auto turned = [](float now, float before) { return std::fmod(now - before + 720.0f, 360.0f); };
    EXPECT_NEAR(turned(spin->localRotation.x, a0.x), 10.0f, 1e-3);  // the default (10, -15, 7.5)
    EXPECT_NEAR(turned(spin->localRotation.y, a0.y), 345.0f, 1e-3);
    EXPECT_NEAR(turned(spin->localRotation.z, a0.z), 7.5f, 1e-3);
    EXPECT_NEAR(turned(fast->localRotation.x, f0.x), 90.0f, 1e-3);
    EXPECT_NEAR(turned(fast->localRotation.y, f0.y), 0.0f, 1e-3);
    EXPECT_NEAR(turned(fast->localRotation.z, f0.z), 315.0f, 1e-3);
    h.frames(300);  // ten more seconds: angles stay within one turn
    for (float a : {fast->localRotation.x, fast->localRotation.z, spin->localRotation.y}) {
        EXPECT_GE(a, 0.0f);
        EXPECT_LT(a, 360.0f);
    }
}

TEST(PresentationRotate, BadRotationFieldsKeepTheDefault) {
    Harness h;
    h.layouts["Accueil"] = R"([
        { "name": "a", "behaviours": [{ "class": "Rotate", "fields": { "rotation": [1, 2] } }] },
        { "name": "b", "behaviours": [{ "class": "Rotate", "fields": { "rotation": [1, "x", 3] } }] } ])";
    h.boot();
    h.go("Accueil");
    for (const char* name : {"a", "b"}) {
        const eng::Vec3 r = h.engine->find(name)->get<vulmek::Rotate>()->rotation;
        EXPECT_EQ(r.x, 10.0f) << name;
        EXPECT_EQ(r.y, -15.0f) << name;
        EXPECT_EQ(r.z, 7.5f) << name;
    }
}

// The spin is seen: a bar turning a quarter a second lies flat after one second.
TEST(PresentationRotate, TheTurnShowsOnScreen) {
    std::string glError;
    if (!eng::offscreenContext(glError)) GTEST_SKIP() << glError;
    Harness h;
    h.platform.resources.setRoot(VULMEK_SOURCE_DIR);  // the renderer's font
    h.platform.setResolution(360, 800, true);
    h.layouts["Accueil"] = R"([
        { "name": "bar", "size": [60, 400], "body": { "shape": "rect", "color": "FFFFFF" },
          "behaviours": [{ "class": "Rotate", "fields": { "rotation": [0, 0, 90] } }] } ])";
    h.boot();
    h.go("Accueil");
    eng::TvFilter clean;
    clean.enabled = false;  // the scene as drawn
    clean.background = {0, 0, 0, 1};
    h.engine->camera().filter = clean;
    auto shot = [&] {
        std::string error;
        eng::Renderer* r = eng::offscreenRenderer(*h.engine, {360, 800}, error);
        eng::ImageRgba img;
        if (!r) {
            ADD_FAILURE() << error;
            return img;
        }
        r->draw(*h.engine, 0);
        EXPECT_TRUE(r->readOutput(img));
        return img;
    };
    // World (x, y) to pixels of the 360 x 800 picture; rows from the top.
    auto green = [](const eng::ImageRgba& img, float x, float y) {
        const int px = static_cast<int>(x * img.width / 720.0f + img.width / 2.0f);
        const int py = img.height - 1 - static_cast<int>(y * img.height / 1600.0f + img.height / 2.0f);
        return img.pixels[(static_cast<size_t>(py) * img.width + px) * 4 + 1];
    };
    const auto upright = shot();
    h.frames(30);
    const auto lying = shot();
    ASSERT_FALSE(upright.pixels.empty());
    ASSERT_FALSE(lying.pixels.empty());
    const float turned = std::fmod(h.engine->find("bar")->localRotation.z, 360.0f);
    ASSERT_NEAR(turned, 90.0f, 6.0f);  // one second, give or take the frame it started in
    EXPECT_GT(green(upright, 0, 150), 200);
    EXPECT_LT(green(upright, 150, 0), 40);
    EXPECT_GT(green(lying, 150, 0), 200);
    EXPECT_LT(green(lying, 0, 150), 40);
}

TEST(PresentationScreenResolution, WritesTheWidthIntoTheFirstCase) {
    Harness h;
    h.platform.setResolution(771, 1714, true);
    h.layouts["Accueil"] = R"([
        { "name": "readout", "behaviours": ["ScreenResolution"] },
        { "name": "first", "tag": "case", "text": { "text": "" } },
        { "name": "second", "tag": "case", "text": { "text": "untouched" } } ])";
    h.boot();
    h.go("Accueil");
    EXPECT_EQ(h.engine->find("first")->text->text, "w: 771");
    EXPECT_EQ(h.engine->find("second")->text->text, "untouched");
    EXPECT_FLOAT_EQ(h.engine->find("readout")->get<vulmek::ScreenResolution>()->w, 771.0f);
}

TEST(PresentationScreenResolution, NothingToWriteToIsFine) {
    Harness h;
    h.layouts["Accueil"] = R"([{ "name": "readout", "behaviours": ["ScreenResolution"] }])";
    h.boot();
    h.go("Accueil");
    EXPECT_FLOAT_EQ(h.engine->find("readout")->get<vulmek::ScreenResolution>()->w, 1080.0f);
}

// Which camera the reflection takes, for a table of device lists.
struct CameraCase {
    const char* label;
    std::vector<eng::CameraDevice> devices;
    std::string expected;  // "" = none
};

class PresentationReflection : public testing::TestWithParam<CameraCase> {};

TEST_P(PresentationReflection, PicksFrontCameraElseFirst) {
    const auto& c = GetParam();
    Harness h;
    avtest::FakeCamera camera;
    camera.list = c.devices;
    h.platform.cameraSource = &camera;
    h.layouts["Accueil"] = R"([{ "name": "MainCamera", "behaviours": ["CameraReflexNew"] }])";
    h.boot();
    h.go("Accueil");
    if (c.expected.empty()) {
        EXPECT_TRUE(camera.opened.empty());
        EXPECT_EQ(filterState(*h.engine).reflectionCamera, nullptr);
        EXPECT_TRUE(h.platform.logLines.empty());
        return;
    }
    ASSERT_EQ(camera.opened.size(), 1u);
    EXPECT_EQ(camera.opened[0], c.expected);
    EXPECT_EQ(filterState(*h.engine).reflectionCamera, &camera);
    EXPECT_EQ(filterState(*h.engine).reflectionDevice, c.expected);
    EXPECT_EQ(h.engine->camera().filter.reflectionCamera, &camera);
    EXPECT_TRUE(h.engine->camera().filter.reflectionOn);
    ASSERT_EQ(h.platform.logLines.size(), 1u);
    EXPECT_EQ(h.platform.logLines[0], "Using " + c.expected + " as webcam");
}

INSTANTIATE_TEST_SUITE_P(
    Devices, PresentationReflection,
    testing::Values(CameraCase{"none", {}, ""}, CameraCase{"rearOnly", {{"Rear", false}}, "Rear"},
                    CameraCase{"frontSecond", {{"Rear", false}, {"Front", true}}, "Front"},
                    CameraCase{"twoFront", {{"Wide", false}, {"Selfie", true}, {"Selfie2", true}}, "Selfie"},
                    CameraCase{"noFrontFlags", {{"USB Cam", false}, {"Other", false}}, "USB Cam"}),
    [](const testing::TestParamInfo<CameraCase>& i) { return std::string(i.param.label); });

TEST(PresentationReflection, NoCameraServiceAtAll) {
    Harness h;
    h.layouts["Accueil"] = R"([{ "name": "Tube", "behaviours": ["CameraReflex", "CameraReflexNew"] }])";
    h.boot();
    h.go("Accueil");
    EXPECT_EQ(filterState(*h.engine).reflectionCamera, nullptr);
    EXPECT_EQ(h.engine->find("Tube")->get<vulmek::CameraReflex>()->picture, nullptr);
    EXPECT_FALSE(h.engine->find("Tube")->body.has_value()) << "no camera: the display is left as it is";
}

TEST(PresentationReflection, CameraThatWillNotOpenSetsNothing) {
    Harness h;
    avtest::FakeCamera camera;
    camera.list = {{"Broken", true}};
    camera.openWorks = false;
    h.platform.cameraSource = &camera;
    h.layouts["Accueil"] = R"([{ "name": "MainCamera", "behaviours": ["CameraReflexNew"] }])";
    h.boot();
    h.go("Accueil");
    EXPECT_EQ(filterState(*h.engine).reflectionCamera, nullptr);
}

TEST(PresentationReflection, SeparateTubeDisplayGetsThePicture) {
    Harness h;
    avtest::FakeCamera camera;
    camera.list = {{"Rear", false}};
    h.platform.cameraSource = &camera;
    h.layouts["Accueil"] = R"([{ "name": "Tube", "behaviours": ["CameraReflex"] }])";
    h.boot();
    h.go("Accueil");
    auto* reflex = h.engine->find("Tube")->get<vulmek::CameraReflex>();
    EXPECT_EQ(reflex->picture, &camera);
    EXPECT_EQ(reflex->webcam, "Rear");
    // The display's glass shows the live picture of that camera.
    const eng::Element* tube = h.engine->find("Tube");
    ASSERT_TRUE(tube->body.has_value());
    EXPECT_EQ(tube->body->picture, eng::livePictureName("Rear"));
    EXPECT_EQ(eng::livePicture(*h.engine, tube->body->picture), &camera);
    h.go("Options");  // the display goes with its screen, and its picture's name with it
    EXPECT_EQ(eng::livePicture(*h.engine, eng::livePictureName("Rear")), nullptr);
    EXPECT_EQ(filterState(*h.engine).reflectionCamera,
              nullptr);  // the filter's own reflection is not touched
    EXPECT_EQ(h.platform.logLines, std::vector<std::string>{"Using Rear as webcam"});
}

TEST(PresentationReflection, NextScreenKeepsTheRunningCamera) {
    Harness h;
    avtest::FakeCamera camera;
    camera.list = {{"Front", true}};
    h.platform.cameraSource = &camera;
    h.layouts["Accueil"] = R"([{ "name": "MainCamera", "behaviours": ["CameraReflexNew"] }])";
    h.layouts["Options"] = h.layouts["Accueil"];
    h.boot();
    h.go("Accueil");
    h.go("Options");
    EXPECT_EQ(camera.opened.size(), 1u);        // not reopened: that would blank the picture
    EXPECT_EQ(h.platform.logLines.size(), 2u);  // each screen still says which camera it uses
    EXPECT_EQ(filterState(*h.engine).reflectionCamera, &camera);
}
