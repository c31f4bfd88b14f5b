// The game's look held still while the renderer's passes change: whole
// frames of real screens (the game played headless, every layer of the
// television in turn) against pictures of them kept in tests/render/look,
// within a small tolerance. A frame that draws less must look the same.
// Skipped when this machine has no GL context to offer.
//
// VULMEK_WRITE_LOOK=DIR writes the pictures into DIR instead (a deliberate
// change of the look: look at them before they replace the kept ones).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "app/sim/Sim.h"
#include "engine/render/Image.h"
#include "engine/render/Offscreen.h"
#include "engine/render/Renderer.h"

namespace {

struct LookCase {
    const char* name;
    const char* script;  // runner lines, one per ';'
    std::function<void(eng::TvFilter&)> layers;
};

// The grain is off (it changes with the clock and hides nothing but itself);
// every other layer of the preset look is as the game leaves it.
const LookCase kCases[] = {
    {"play-settled", "play 2 20;wait 2", [](eng::TvFilter&) {}},
    {"play-start", "play 2 20;wait 0.25", [](eng::TvFilter&) {}},
    {"play-static", "play 2 20;wait 2", [](eng::TvFilter& f) { f.staticOn = true; }},
    {"play-reflection", "play 2 20;wait 2",
     [](eng::TvFilter& f) {
         f.reflectionOn = true;
         f.reflectionPicture = "room";
     }},
    {"play-fringe-scan", "play 2 20;wait 2",
     [](eng::TvFilter& f) {
         f.fringeOn = true;
         f.fringeStrength = 0.4f;
         f.scanLinesOn = true;
         f.scanLineCount = 240;
     }},
    {"home", "wait 0.3", [](eng::TvFilter&) {}},
    {"play-television-off", "play 2 20;wait 2", [](eng::TvFilter& f) { f.enabled = false; }},
};

void PrintTo(const LookCase& c, std::ostream* os) {
    *os << c.name;
}

class Look : public ::testing::TestWithParam<LookCase> {};

TEST_P(Look, AWholeFrameLooksAsItDid) {
    const LookCase& c = GetParam();
    std::string error;
    if (!eng::offscreenContext(error)) GTEST_SKIP() << error;
    std::ostringstream log;
    vulmek::SimOptions o;
    o.dataRoot = VULMEK_SOURCE_DIR;
    // A level of the sets as first designed: a new design of the shipped sets
    // must not change the picture these frames are held to.
    o.levelsDir = std::string(VULMEK_SOURCE_DIR) + "/tests/play/levels/first-design";
    o.echoLog = false;
    o.size = {270, 600};
    vulmek::Sim sim(o, log);
    sim.start();
    std::stringstream lines(c.script);
    for (std::string line; std::getline(lines, line, ';');) {
        int code = 0;
        ASSERT_TRUE(sim.runLine(line, error, code)) << line << ": " << error;
    }
    eng::Engine& engine = sim.engine();
    engine.camera().filter.noise = 0;
    c.layers(engine.camera().filter);
    eng::Renderer* r = eng::offscreenRenderer(engine, engine.platform().screenSize(), error);
    ASSERT_NE(r, nullptr) << error;
    r->draw(engine, 0);
    eng::ImageRgba now;
    ASSERT_TRUE(r->readOutput(now));
    const std::string file = std::string(c.name) + ".png";
    if (const char* dir = std::getenv("VULMEK_WRITE_LOOK")) {
        ASSERT_TRUE(eng::writePng(std::string(dir) + "/" + file, now, error)) << error;
        return;
    }
    eng::ImageRgba kept;
    ASSERT_TRUE(eng::readPng(std::string(VULMEK_SOURCE_DIR) + "/tests/render/look/" + file, kept, error))
        << error;
    ASSERT_EQ(kept.width, now.width);
    ASSERT_EQ(kept.height, now.height);
    // A channel may move by a few steps (a blur taken another way, rounding),
    // and a few pixels of a glyph by more (the glyph atlas is laid out in the
    // order texts were first drawn, which depends on what ran before in this
    // process); a shape, a layer or a colour gone wrong moves many pixels by more.
    constexpr int kStep = 6;
    long over = 0;
    int worst = 0;
    for (size_t i = 0; i < now.pixels.size(); i += 4)
        for (int k = 0; k < 3; ++k) {
            const int d = std::abs(now.pixels[i + k] - kept.pixels[i + k]);
            worst = std::max(worst, d);
            if (d > kStep) {
                ++over;
                break;
            }
        }
    const long pixels = static_cast<long>(now.width) * now.height;
    EXPECT_LE(over, pixels / 1000) << c.name << ": " << over << " of " << pixels
                                   << " pixels differ by more than " << kStep << " (worst " << worst << ")";
}

INSTANTIATE_TEST_SUITE_P(Screens, Look, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LookCase>& i) {
                             std::string n = i.param.name;
                             std::replace(n.begin(), n.end(), '-', '_');
                             return n;
                         });

}  // namespace
