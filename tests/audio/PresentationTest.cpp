// The screen-start effects on the retro-TV filter (static off, the colour
// fringe fade on play screens, the scan-line sweep), the spinning decoration,
// the screen-width readout and the camera reflection, through a real engine.
#include <gtest/gtest.h>

#include <cmath>

#include "AvHarness.h"
#include "engine/render/TvFilter.h"
#include "shell/presentation/CameraReflex.h"
#include "shell/presentation/Rotate.h"
#include "shell/presentation/ScreenFilter.h"
#include "shell/presentation/ScreenResolution.h"

using avtest::Harness;
using vulmek::filterState;

namespace {

// Stands in for the screen set-up that runs the start effects on every screen.
class StartEffects : public eng::Behaviour {
public:
    void start() override { vulmek::screenStartEffects(*this); }
};

struct FilterHarness : Harness {
    FilterHarness() {
        registry.add<StartEffects>("StartEffects");
        filterState() = {};
        eng::tvFilter() = {};
        for (const char* s : {"Accueil", "Options", "EasyGrid", "NotEasyGrid", "EasyGrid2nd", "NotEasyGrid2nd"})
            layouts[s] = R"([{ "name": "Scene", "behaviours": ["StartEffects"] }])";
    }
};

}  // namespace

TEST(ScreenEffects, FirstStepHappensInTheStartingFrame) {
    FilterHarness h;
    h.boot();
    h.go("EasyGrid");
    const float step = h.engine->deltaTime() * 1.5f;  // t after one step: dt × 1.5 / time
    EXPECT_TRUE(filterState().fringeOn);
    EXPECT_NEAR(filterState().fringeStrength, 0.4f - 0.4f * step / 2.0f, 1e-5);  // about 0.4, not the preset 0.3
    EXPECT_TRUE(filterState().scanLinesOn);
    EXPECT_EQ(filterState().scanLineCount, static_cast<int>(50.0f + 550.0f * step));  // from 50, not the preset 100
}

// On every play screen the fringe fades from 0.4 to 0 over about 1.33 s and stays on.
class PlayScreens : public testing::TestWithParam<const char*> {};

TEST_P(PlayScreens, FringeFadesOutAndStaysOn) {
    FilterHarness h;
    h.boot();
    h.go(GetParam());
    float last = filterState().fringeStrength;
    double reachedZeroAt = -1;
    const double startedAt = h.engine->time();
    for (int i = 0; i < 80; ++i) {
        h.frames(1);
        EXPECT_LE(filterState().fringeStrength, last);
        last = filterState().fringeStrength;
        if (reachedZeroAt < 0 && last == 0.0f) reachedZeroAt = h.engine->time();
    }
    EXPECT_TRUE(filterState().fringeOn);
    EXPECT_EQ(filterState().fringeStrength, 0.0f);
    EXPECT_NEAR(reachedZeroAt - startedAt, 2.0 / 1.5, 0.1);
}

INSTANTIATE_TEST_SUITE_P(All, PlayScreens, testing::Values("EasyGrid", "NotEasyGrid", "EasyGrid2nd", "NotEasyGrid2nd"));

TEST(ScreenEffects, ScanLinesSweepUpThenSwitchOff) {
    FilterHarness h;
    h.boot();
    h.go("Options");
    const double startedAt = h.engine->time();
    int last = filterState().scanLineCount;
    double offAt = -1;
    for (int i = 0; i < 40 && offAt < 0; ++i) {
        h.frames(1);
        EXPECT_GE(filterState().scanLineCount, last);
        last = filterState().scanLineCount;
        if (!filterState().scanLinesOn) offAt = h.engine->time();
    }
    ASSERT_GT(offAt, 0) << "the scan-line layer never went off";
    EXPECT_EQ(filterState().scanLineCount, 600);
    EXPECT_NEAR(offAt - startedAt, 1.0 / 1.5, 0.1);
}

TEST(ScreenEffects, TheRendererSeesEveryChange) {
    FilterHarness h;
    h.boot();
    h.go("NotEasyGrid");
    for (int i = 0; i < 50; ++i) {
        const auto& tv = eng::tvFilter();
        const auto& game = filterState();
        ASSERT_EQ(tv.staticOn, game.staticOn) << "frame " << i;
        ASSERT_EQ(tv.scanLinesOn, game.scanLinesOn) << "frame " << i;
        ASSERT_EQ(tv.scanLineCount, static_cast<float>(game.scanLineCount)) << "frame " << i;
        ASSERT_EQ(tv.fringeOn, game.fringeOn) << "frame " << i;
        ASSERT_EQ(tv.fringeStrength, game.fringeStrength) << "frame " << i;
        h.frames(1);
    }
    vulmek::staticOn();
    EXPECT_TRUE(eng::tvFilter().staticOn);
}

TEST(ScreenEffects, OtherScreensLeaveTheFringeAlone) {
    FilterHarness h;
    h.boot();
    h.go("Options");
    h.frames(30);
    EXPECT_FALSE(filterState().fringeOn);
    EXPECT_FLOAT_EQ(filterState().fringeStrength, 0.3f);
}

TEST(ScreenEffects, StaticFlashesBetweenScreens) {
    FilterHarness h;
    h.boot();
    h.go("Accueil");
    vulmek::staticOn();  // a navigation handler, just before it asks for the next screen
    h.engine->loadScreen("Options");
    h.engine->frame();
    EXPECT_TRUE(filterState().staticOn);  // still showing while the load is pending
    h.engine->frame();
    EXPECT_FALSE(filterState().staticOn);  // the new screen turned it off as it started
}

TEST(ScreenEffects, SweepsDieWithTheirScreen) {
    FilterHarness h;
    h.boot();
    h.go("EasyGrid");
    h.layouts["Mode"] = "[]";  // a screen without the start effects
    h.go("Mode");
    const auto before = filterState();
    h.frames(60);
    EXPECT_EQ(filterState().scanLineCount, before.scanLineCount);
    EXPECT_EQ(filterState().fringeStrength, before.fringeStrength);
    EXPECT_TRUE(filterState().scanLinesOn);  // the sweep that would switch it off is gone
}

TEST(ScreenEffects, PlayScreenNames) {
    for (const char* s : {"EasyGrid", "NotEasyGrid", "EasyGrid2nd", "NotEasyGrid2nd"}) EXPECT_TRUE(vulmek::isPlayScreen(s));
    for (const char* s : {"Accueil", "Options", "Mode", "LevelEasy", "easygrid", ""}) EXPECT_FALSE(vulmek::isPlayScreen(s));
}

TEST(Rotate, TurnsByRotationTimesFrameTime) {
    Harness h;
    h.layouts["Accueil"] = R"([
        { "name": "Spinner", "behaviours": ["Rotate"] },
        { "name": "Fast", "behaviours": [{ "class": "Rotate", "fields": { "rotation": [90, 0, -45] } }] } ])";
    h.boot();
    h.go("Accueil");
    auto* spin = h.engine->find("Spinner")->get<vulmek::Rotate>();
    auto* fast = h.engine->find("Fast")->get<vulmek::Rotate>();
    ASSERT_TRUE(spin && fast);
    const auto a0 = spin->angles, f0 = fast->angles;
    h.frames(30);  // one second
    EXPECT_NEAR(spin->angles.x - a0.x, 10.0f, 1e-3);
    EXPECT_NEAR(std::fmod(spin->angles.y - a0.y + 360.0f, 360.0f), 345.0f, 1e-3);
    EXPECT_NEAR(spin->angles.z - a0.z, 7.5f, 1e-3);
    EXPECT_NEAR(fast->angles.x - f0.x, 90.0f, 1e-3);
    EXPECT_NEAR(std::fmod(fast->angles.z - f0.z + 360.0f, 360.0f), 315.0f, 1e-3);
    h.frames(300);  // ten more seconds: angles stay within one turn
    EXPECT_GE(fast->angles.x, 0.0f);
    EXPECT_LT(fast->angles.x, 360.0f);
}

TEST(ScreenResolutionReadout, WritesTheWidthIntoTheFirstCase) {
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

TEST(ScreenResolutionReadout, NothingToWriteToIsFine) {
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

class Reflection : public testing::TestWithParam<CameraCase> {};

TEST_P(Reflection, PicksFrontCameraElseFirst) {
    const auto& c = GetParam();
    Harness h;
    avtest::FakeCamera camera;
    camera.list = c.devices;
    h.platform.cameraSource = &camera;
    filterState() = {};
    h.layouts["Accueil"] = R"([{ "name": "MainCamera", "behaviours": ["CameraReflexNew"] }])";
    h.boot();
    h.go("Accueil");
    if (c.expected.empty()) {
        EXPECT_TRUE(camera.opened.empty());
        EXPECT_EQ(filterState().reflectionCamera, nullptr);
        EXPECT_TRUE(h.platform.logLines.empty());
        return;
    }
    ASSERT_EQ(camera.opened.size(), 1u);
    EXPECT_EQ(camera.opened[0], c.expected);
    EXPECT_EQ(filterState().reflectionCamera, &camera);
    EXPECT_EQ(filterState().reflectionDevice, c.expected);
    EXPECT_EQ(eng::tvFilter().reflectionCamera, &camera);
    EXPECT_TRUE(eng::tvFilter().reflectionOn);
    ASSERT_EQ(h.platform.logLines.size(), 1u);
    EXPECT_EQ(h.platform.logLines[0], "Using " + c.expected + " as webcam");
}

INSTANTIATE_TEST_SUITE_P(
    Devices, Reflection,
    testing::Values(CameraCase{"none", {}, ""}, CameraCase{"rearOnly", {{"Rear", false}}, "Rear"},
                    CameraCase{"frontSecond", {{"Rear", false}, {"Front", true}}, "Front"},
                    CameraCase{"twoFront", {{"Wide", false}, {"Selfie", true}, {"Selfie2", true}}, "Selfie"},
                    CameraCase{"noFrontFlags", {{"USB Cam", false}, {"Other", false}}, "USB Cam"}),
    [](const testing::TestParamInfo<CameraCase>& i) { return std::string(i.param.label); });

TEST(Reflection, NoCameraServiceAtAll) {
    Harness h;
    filterState() = {};
    h.layouts["Accueil"] = R"([{ "name": "Tube", "behaviours": ["CameraReflex", "CameraReflexNew"] }])";
    h.boot();
    h.go("Accueil");
    EXPECT_EQ(filterState().reflectionCamera, nullptr);
    EXPECT_EQ(h.engine->find("Tube")->get<vulmek::CameraReflex>()->picture, nullptr);
}

TEST(Reflection, CameraThatWillNotOpenSetsNothing) {
    Harness h;
    avtest::FakeCamera camera;
    camera.list = {{"Broken", true}};
    camera.openWorks = false;
    h.platform.cameraSource = &camera;
    filterState() = {};
    h.layouts["Accueil"] = R"([{ "name": "MainCamera", "behaviours": ["CameraReflexNew"] }])";
    h.boot();
    h.go("Accueil");
    EXPECT_EQ(filterState().reflectionCamera, nullptr);
}

TEST(Reflection, SeparateTubeDisplayGetsThePicture) {
    Harness h;
    avtest::FakeCamera camera;
    camera.list = {{"Rear", false}};
    h.platform.cameraSource = &camera;
    filterState() = {};
    h.layouts["Accueil"] = R"([{ "name": "Tube", "behaviours": ["CameraReflex"] }])";
    h.boot();
    h.go("Accueil");
    auto* reflex = h.engine->find("Tube")->get<vulmek::CameraReflex>();
    EXPECT_EQ(reflex->picture, &camera);
    EXPECT_EQ(reflex->webcam, "Rear");
    EXPECT_EQ(filterState().reflectionCamera, nullptr);  // the filter's own reflection is not touched
    EXPECT_EQ(h.platform.logLines, std::vector<std::string>{"Using Rear as webcam"});
}

TEST(Reflection, NextScreenKeepsTheRunningCamera) {
    Harness h;
    avtest::FakeCamera camera;
    camera.list = {{"Front", true}};
    h.platform.cameraSource = &camera;
    filterState() = {};
    h.layouts["Accueil"] = R"([{ "name": "MainCamera", "behaviours": ["CameraReflexNew"] }])";
    h.layouts["Options"] = h.layouts["Accueil"];
    h.boot();
    h.go("Accueil");
    h.go("Options");
    EXPECT_EQ(camera.opened.size(), 1u);  // not reopened: that would blank the picture
    EXPECT_EQ(h.platform.logLines.size(), 2u);  // each screen still says which camera it uses
    EXPECT_EQ(filterState().reflectionCamera, &camera);
}
