// The renderer and the retro-TV filter, seen in pictures drawn off screen:
// shapes, draw order, presence by scale, text, the letterbox, and each layer
// of the filter. Skipped when this machine has no GL context to offer.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "engine/camera/CameraSource.h"
#include "engine/render/Image.h"
#include "engine/render/LivePicture.h"
#include "engine/render/Offscreen.h"
#include "engine/render/Renderer.h"
#include "engine/render/RestingPresenter.h"
#include "engine/render/Screenshot.h"
#include "tests/render/RenderTestSupport.h"

namespace {

#define REQUIRE_GL()                                                  \
    do {                                                              \
        std::string glError;                                          \
        if (!eng::offscreenContext(glError)) GTEST_SKIP() << glError; \
    } while (0)

struct Rgb {
    int r, g, b;
};

Rgb at(const eng::ImageRgba& img, int x, int yFromBottom) {
    const int y = img.height - 1 - yFromBottom;
    const uint8_t* p = &img.pixels[(static_cast<size_t>(y) * img.width + x) * 4];
    return {p[0], p[1], p[2]};
}

// A scene seen through a filter that adds nothing of its own (no curvature,
// vignette, glow, grain or reflection, black background), so pixels are the
// scene's; each test turns on the layer it looks at.
struct CleanScene : rendertest::Scene {
    explicit CleanScene(std::string layout, eng::IVec2 screen = {514, 1143})
        : Scene(std::move(layout), screen) {
        eng::TvFilter& clean = engine->camera().filter;
        clean.curvature = clean.vignette = clean.glow = clean.noise = clean.presetFringe = 0;
        clean.reflectionOn = false;
        clean.background = {0, 0, 0, 1};
    }
};

class RendererTest : public ::testing::Test {
  protected:
    // Draws the scene's current frame into an output of `out` pixels (default: the screen size).
    eng::ImageRgba shoot(rendertest::Scene& s, eng::IVec2 out = {0, 0}) {
        if (out.x == 0) out = s.platform.screenSize();
        std::string error;
        eng::Renderer* r = eng::offscreenRenderer(*s.engine, out, error);
        EXPECT_NE(r, nullptr) << error;
        eng::ImageRgba img;
        if (!r) return img;
        r->draw(*s.engine, 0);
        EXPECT_TRUE(r->readOutput(img));
        return img;
    }
};

// A 360 x 800 screen shows the 720 x 1600 layout at half a pixel per unit.
const eng::IVec2 kScreen{360, 800};
const char* kWhite =
    R"({"elements": [{"name": "w", "size": [720, 1600], "body": {"shape": "rect", "color": "FFFFFF"}}]})";

TEST_F(RendererTest, ShapesDrawOrderAndPresenceByScale) {
    REQUIRE_GL();
    CleanScene s(R"({"elements": [
        {"name": "disc", "size": [200, 200], "order": 1, "body": {"shape": "disc", "color": "E55E5E"}},
        {"name": "square", "size": [100, 100], "order": 2, "body": {"shape": "rect", "color": "6CBDCF"}},
        {"name": "gone", "size": [700, 700], "order": 5, "scale": [0, 0], "body": {"shape": "rect", "color": "8FE250"}},
        {"name": "first", "position": [0, 500], "size": [100, 100], "order": 3, "body": {"shape": "rect", "color": "FFFFFF"}},
        {"name": "second", "position": [0, 500], "size": [100, 100], "order": 3, "body": {"shape": "rect", "color": "000000"}},
        {"name": "under", "position": [0, -500], "size": [100, 100], "order": 9, "body": {"shape": "rect", "color": "FFFFFF"}},
        {"name": "over", "position": [0, -500], "size": [100, 100], "order": 4, "body": {"shape": "rect", "color": "9986C1"}}
    ]})",
                 kScreen);
    const auto img = shoot(s);
    ASSERT_EQ(img.width, kScreen.x);
    // World (x, y) to pixels: x / 2 + 180, y / 2 + 400.
    auto world = [&](float x, float y) {
        return at(img, static_cast<int>(x / 2 + 180), static_cast<int>(y / 2 + 400));
    };
    struct Case {
        const char* what;
        float x, y;
        Rgb expected;
    };
    const Case cases[] = {
        {"higher draw order on top", 0, 0, {0x6C, 0xBD, 0xCF}},
        {"disc outside the square", 70, 0, {0xE5, 0x5E, 0x5E}},
        {"outside the disc's round edge", 88, 88, {0, 0, 0}},
        {"equal order: later in the tree on top", 0, 500, {0, 0, 0}},
        {"order beats tree order", 0, -500, {255, 255, 255}},
        {"scale 0 draws nothing", -300, 300, {0, 0, 0}},
    };
    for (auto& c : cases) {
        const Rgb p = world(c.x, c.y);
        // Filled shapes carry a gentle top light: allow a few percent.
        EXPECT_NEAR(p.r, c.expected.r, 14) << c.what;
        EXPECT_NEAR(p.g, c.expected.g, 14) << c.what;
        EXPECT_NEAR(p.b, c.expected.b, 14) << c.what;
    }
}

TEST_F(RendererTest, TextIsDrawnInItsColourAndHiddenWhenInvisible) {
    REQUIRE_GL();
    for (bool visible : {true, false}) {
        CleanScene s(std::string(R"({"elements": [
            {"name": "bg", "size": [720, 1600], "body": {"shape": "rect", "color": "FFFFFF"}},
            {"name": "label", "size": [400, 400], "order": 1,
             "text": {"text": "8", "fontSize": 300, "bold": true, "color": "E55E5E", "visible": )") +
                         (visible ? "true" : "false") + "}}]}",
                     kScreen);
        const auto img = shoot(s);
        int red = 0;
        for (int y = 300; y < 500; ++y)
            for (int x = 80; x < 280; ++x) {
                const Rgb p = at(img, x, y);
                if (p.r > 200 && p.g < 130 && p.b < 130) ++red;
            }
        if (visible)
            EXPECT_GT(red, 1500) << "the digit's strokes";
        else
            EXPECT_EQ(red, 0);
    }
}

TEST_F(RendererTest, ScanLinesDarkenAlternateRows) {
    REQUIRE_GL();
    CleanScene s(kWhite, kScreen);
    const auto plain = shoot(s);
    s.engine->camera().filter.scanLinesOn = true;
    s.engine->camera().filter.scanLineCount = static_cast<float>(kScreen.y) / 2;  // one line every other row
    const auto lined = shoot(s);
    for (int y = 300; y < 500; ++y) {
        EXPECT_EQ(at(plain, 180, y).g, 255) << "row " << y;
        const int here = at(lined, 180, y).g, next = at(lined, 180, y + 1).g;
        EXPECT_GT(std::abs(here - next), 50) << "rows " << y << " and " << y + 1;
    }
    // Fewer lines: dark bands several rows wide (drawn lighter), still covering the picture.
    s.engine->camera().filter.scanLineCount = 50;
    const auto few = shoot(s);
    int dark = 0;
    for (int y = 0; y < kScreen.y; ++y) dark += at(few, 180, y).g < 235;
    EXPECT_GT(dark, kScreen.y / 5);
    EXPECT_LT(dark, kScreen.y * 4 / 5);
}

TEST_F(RendererTest, ColourFringeSeparatesTheChannelsAtAWhiteEdge) {
    REQUIRE_GL();
    CleanScene s(R"({"elements": [
        {"name": "left", "position": [-180, 0], "size": [360, 1600], "body": {"shape": "rect", "color": "FFFFFF"}}]})",
                 kScreen);
    auto split = [&](const eng::ImageRgba& img) {
        int worst = 0;
        for (int x = 160; x < 200; ++x) {
            const Rgb p = at(img, x, 400);
            worst = std::max(worst, std::abs(p.r - p.b));
        }
        return worst;
    };
    EXPECT_LT(split(shoot(s)), 8) << "no fringe: grey edge";
    s.engine->camera().filter.fringeOn = true;
    s.engine->camera().filter.fringeStrength = 1.0f;
    EXPECT_GT(split(shoot(s)), 100) << "red pulled one way, blue the other";
    // Switched off, the strength no longer matters.
    s.engine->camera().filter.fringeOn = false;
    EXPECT_LT(split(shoot(s)), 8);
}

TEST_F(RendererTest, StaticChangesFromFrameToFrame) {
    REQUIRE_GL();
    CleanScene s(kWhite, kScreen);
    auto differing = [](const eng::ImageRgba& a, const eng::ImageRgba& b) {
        size_t n = 0;
        for (size_t i = 0; i < a.pixels.size(); i += 4) n += std::abs(a.pixels[i] - b.pixels[i]) > 20;
        return static_cast<double>(n) / static_cast<double>(a.pixels.size() / 4);
    };
    const auto still1 = shoot(s);
    s.frames(1);
    const auto still2 = shoot(s);
    EXPECT_EQ(differing(still1, still2), 0.0) << "without static (and no grain) a still screen stays still";

    s.engine->camera().filter.staticOn = true;
    const auto noisy1 = shoot(s);
    s.frames(1);
    const auto noisy2 = shoot(s);
    EXPECT_GT(differing(noisy1, noisy2), 0.3);
    EXPECT_GT(differing(still2, noisy2), 0.3) << "static covers the picture";
}

TEST_F(RendererTest, LetterboxBarsBesideThePictureInALandscapeWindow) {
    REQUIRE_GL();
    CleanScene s(kWhite, kScreen);
    const eng::IVec2 window{800, 400};
    const auto img = shoot(s, window);
    const eng::PixelRect r = eng::letterboxRect(window, 720.0f / 1600.0f);
    EXPECT_EQ(r.h, 400);
    EXPECT_EQ(r.w, 180);
    EXPECT_EQ(r.x, 310);
    const eng::Color bezel = s.engine->camera().filter.bezel;
    for (int x : {0, 100, 300}) {
        const Rgb p = at(img, x, 200);
        EXPECT_NEAR(p.r, bezel.r * 255, 2) << "bar at x " << x;
        const Rgb q = at(img, window.x - 1 - x, 200);
        EXPECT_NEAR(q.g, bezel.g * 255, 2) << "bar at x " << window.x - 1 - x;
    }
    EXPECT_EQ(at(img, 400, 200).g, 255) << "the picture in the middle";

    // A press in the window lands where the picture shows it.
    std::string error;
    eng::Renderer* rr = eng::offscreenRenderer(*s.engine, window, error);
    ASSERT_NE(rr, nullptr) << error;
    const eng::Vec2 centre = rr->outputToScreen(*s.engine, {400, 200});
    EXPECT_NEAR(centre.x, 180, 0.01);
    EXPECT_NEAR(centre.y, 400, 0.01);
    const eng::Vec2 corner = rr->outputToScreen(*s.engine, {310, 0});
    EXPECT_NEAR(corner.x, 0, 0.01);
    EXPECT_NEAR(corner.y, 0, 0.01);
}

TEST_F(RendererTest, TheTubeReflectsItsPictureAndThePresetLooksLikeATube) {
    REQUIRE_GL();
    CleanScene s(
        R"({"elements": [{"name": "k", "size": [720, 1600], "body": {"shape": "rect", "color": "000000"}}]})",
        kScreen);
    const auto dark = shoot(s);
    s.engine->camera().filter.reflectionOn = true;
    s.engine->camera().filter.reflectionPicture = "room";
    s.engine->camera().filter.reflectionStrength = 0.5f;
    const auto reflected = shoot(s);
    int lit = 0;
    for (int y = 0; y < kScreen.y; y += 4)
        for (int x = 0; x < kScreen.x; x += 4) lit += at(reflected, x, y).g > at(dark, x, y).g + 8;
    EXPECT_GT(lit, 500) << "the room shows on black glass";

    // The preset: curved corners go to the bezel, the vignette darkens towards the edges.
    CleanScene w(
        R"({"elements": [{"name": "g", "size": [720, 1600], "body": {"shape": "rect", "color": "808080"}}]})",
        kScreen);
    eng::TvFilter preset;
    preset.reflectionOn = false;
    preset.noise = 0;
    w.engine->camera().filter = preset;
    const auto tube = shoot(w);
    EXPECT_LT(at(tube, 0, 0).g, 20) << "rounded corner";
    EXPECT_GT(at(tube, 180, 400).g, 120) << "the middle keeps its brightness";
    EXPECT_LT(at(tube, 20, 400).g, at(tube, 180, 400).g) << "vignette";
}

// An element's body, picture and text turn about its centre by its world
// rotation about z (its own and its ancestors', summed), counter-clockwise
// for positive degrees; positions do not move and particles do not turn.
TEST_F(RendererTest, BodiesAndTextTurnByTheirWorldRotation) {
    REQUIRE_GL();
    // A tall white bar (60 x 400) with a red cap at its top; a parent turned
    // by `parent` holds it, turned by `own` itself.
    auto scene = [](float parent, float own) {
        const std::string layout = R"({"elements": [{"name": "holder", "children": [
            {"name": "bar", "size": [60, 400], "body": {"shape": "rect", "color": "FFFFFF"}, "children": [
                {"name": "cap", "position": [0, 150], "size": [60, 100], "order": 1,
                 "body": {"shape": "rect", "color": "E55E5E"}}]}]}]})";
        auto s = std::make_unique<CleanScene>(layout, kScreen);
        s->engine->find("holder")->localRotation = {0, 0, parent};
        s->engine->find("bar")->localRotation = {7, -3, own};  // x and y turns do not show in 2D
        return s;
    };
    struct Case {
        const char* what;
        float parent, own;
        // World points expected white, expected black, expected red.
        eng::Vec2 white, black, red;
    };
    const Case cases[] = {
        {"unturned: upright", 0, 0, {0, -150}, {150, 0}, {0, 160}},
        {"a quarter turn lies along x", 0, 90, {150, 0}, {0, -150}, {0, 160}},
        {"parent and own turns add up", 45, 45, {-150, 0}, {0, -150}, {0, 160}},
        {"whole turns on top change nothing", 400, 50, {150, 0}, {0, -150}, {0, 160}},
        {"negative turns", -30, -60, {-150, 0}, {0, -150}, {0, 160}},
        {"a half turn is upright again", 90, 90, {0, -150}, {150, 0}, {0, 160}},
    };
    for (const auto& c : cases) {
        auto s = scene(c.parent, c.own);
        const auto img = shoot(*s);
        auto world = [&](eng::Vec2 w) {
            return at(img, static_cast<int>(w.x / 2 + 180), static_cast<int>(w.y / 2 + 400));
        };
        EXPECT_GT(world(c.white).g, 200) << c.what << ": the bar";
        EXPECT_LT(world(c.black).g, 40) << c.what << ": beside the bar";
        // The cap is a child: its position does not move with the turns above
        // it; its own body turns with the summed rotation.
        const Rgb r = world(c.red);
        EXPECT_GT(r.r, 180) << c.what << ": the cap stays where it is placed";
        EXPECT_LT(r.g, 140) << c.what << ": the cap stays where it is placed";
    }

    // Text turns with its element, counter-clockwise for positive degrees: the
    // ink of an "L" leans to its lower left; where it leans after a turn tells
    // the direction.
    CleanScene t(R"({"elements": [{"name": "label", "size": [500, 500],
        "text": {"text": "L", "fontSize": 300, "bold": true, "color": "FFFFFF"}}]})",
                 kScreen);
    struct Lean {
        int x, y, w, h;  // sign of the ink's centroid from its box's centre; box size
    };
    auto lean = [&](const eng::ImageRgba& img) {
        int minX = 1 << 20, maxX = -1, minY = 1 << 20, maxY = -1;
        double sx = 0, sy = 0, n = 0;
        for (int y = 200; y < 600; ++y)
            for (int x = 0; x < kScreen.x; ++x)
                if (at(img, x, y).g > 150) {
                    minX = std::min(minX, x), maxX = std::max(maxX, x);
                    minY = std::min(minY, y), maxY = std::max(maxY, y);
                    sx += x, sy += y, n += 1;
                }
        if (n == 0) return Lean{0, 0, 0, 0};
        const double dx = sx / n - (minX + maxX) / 2.0, dy = sy / n - (minY + maxY) / 2.0;
        return Lean{dx > 2 ? 1 : dx < -2 ? -1 : 0, dy > 2 ? 1 : dy < -2 ? -1 : 0, maxX - minX, maxY - minY};
    };
    struct TextCase {
        float degrees;
        int x, y;
    };
    const TextCase turns[] = {{0, -1, -1}, {90, 1, -1}, {-90, -1, 1}, {180, 1, 1}, {450, 1, -1}};
    for (const auto& c : turns) {
        t.engine->find("label")->localRotation.z = c.degrees;
        const Lean l = lean(shoot(t));
        ASSERT_GT(l.w, 20) << c.degrees << " degrees: the letter is drawn";
        EXPECT_EQ(l.x, c.x) << c.degrees << " degrees";
        EXPECT_EQ(l.y, c.y) << c.degrees << " degrees";
    }
}

// A camera at the platform seam: hands out its frame once per new frame, as
// a real one does, and counts how often it is asked.
class StillCamera : public eng::CameraSource {
  public:
    int width = 0, height = 0;
    std::vector<uint8_t> frame;
    bool fresh = false;
    int polls = 0;
    std::vector<eng::CameraDevice> devices() override { return {{"Still", true}}; }
    bool open(const std::string&) override { return true; }
    void close() override {}
    bool latestFrame(std::vector<uint8_t>& rgba, int& w, int& h) override {
        ++polls;
        if (!fresh) return false;
        fresh = false;
        rgba = frame;
        w = width;
        h = height;
        return true;
    }
    // A 4 x 2 picture: the left half red, the right half green (swapped: the other way round).
    void deliver(bool swapped = false) {
        width = 4;
        height = 2;
        frame.clear();
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x) {
                const bool red = (x < 2) != swapped;
                const uint8_t px[4] = {static_cast<uint8_t>(red ? 255 : 0),
                                       static_cast<uint8_t>(red ? 0 : 255), 0, 255};
                frame.insert(frame.end(), px, px + 4);
            }
        fresh = true;
    }
};

// A body whose picture names a live camera shows the camera's latest frame,
// mirrored as a reflection and cropped to cover the body; before the first
// frame it shows nothing; a name without a camera is an ordinary picture name.
TEST_F(RendererTest, BodiesShowALiveCameraPicture) {
    REQUIRE_GL();
    StillCamera camera;
    const std::string name = eng::livePictureName("Still");
    CleanScene s(R"({"elements": [
        {"name": "glass", "size": [400, 400], "body": {"shape": "rect", "color": "FFFFFF", "picture": "camera:Still"}},
        {"name": "twin", "position": [0, 500], "size": [200, 200], "body": {"shape": "rect", "color": "FFFFFF", "picture": "camera:Still"}}]})",
                 kScreen);
    eng::setLivePicture(*s.engine, name, &camera);
    auto world = [](const eng::ImageRgba& img, float x, float y) {
        return at(img, static_cast<int>(x / 2 + 180), static_cast<int>(y / 2 + 400));
    };
    std::string error;
    eng::Renderer* r = eng::offscreenRenderer(*s.engine, kScreen, error);
    ASSERT_NE(r, nullptr) << error;
    EXPECT_TRUE(r->animating(*s.engine)) << "a live picture changes by itself";

    const auto before = shoot(s);
    EXPECT_LT(world(before, 0, 0).g, 20) << "no frame yet: nothing shown, not a white square";

    camera.deliver();
    s.engine->camera().filter.reflectionOn = true;
    s.engine->camera().filter.reflectionCamera = &camera;  // the glass reflects the same camera
    camera.polls = 0;
    const auto shown = shoot(s);
    EXPECT_EQ(camera.polls, 1) << "one poll a frame, shared by the bodies and the tube";
    const Rgb left = world(shown, -150, 0), right = world(shown, 150, 0);
    EXPECT_GT(left.g, 150) << "mirrored: the camera's right half on the left";
    EXPECT_LT(left.r, 100);
    EXPECT_GT(right.r, 150) << "mirrored: the camera's left half on the right";
    EXPECT_LT(right.g, 100);
    EXPECT_GT(world(shown, -70, 500).g, 150) << "a second body shows the same frame";
    EXPECT_GT(world(shown, 70, 500).r, 150);

    // No new frame: the last one stays.
    const auto still = shoot(s);
    EXPECT_GT(world(still, -150, 0).g, 150);

    // Forgotten, the name is an ordinary (missing) picture: the plain body.
    eng::setLivePicture(*s.engine, name, nullptr);
    s.engine->camera().filter.reflectionCamera = nullptr;
    const auto plain = shoot(s);
    EXPECT_GT(world(plain, -150, 0).r, 230);
    EXPECT_GT(world(plain, -150, 0).g, 230);
    EXPECT_EQ(eng::livePicture(*s.engine, name), nullptr);
}

// Through the presenter, a new camera frame is drawn in part: the body again,
// the rest of the picture kept.
TEST_F(RendererTest, ANewCameraFrameRedrawsOnlyTheBodyShowingIt) {
    REQUIRE_GL();
    StillCamera camera;
    const std::string name = eng::livePictureName("Still");
    CleanScene s(R"({"elements": [
        {"name": "glass", "position": [0, 300], "size": [200, 200], "body": {"shape": "rect", "color": "FFFFFF", "picture": "camera:Still"}},
        {"name": "tile", "position": [0, -400], "size": [200, 200], "body": {"color": "6CBDCF"}}]})",
                 kScreen);
    eng::setLivePicture(*s.engine, name, &camera);
    std::string error;
    eng::Renderer* r = eng::offscreenRenderer(*s.engine, kScreen, error);
    ASSERT_NE(r, nullptr) << error;
    eng::RestingPresenter presenter(*r, nullptr);
    s.engine->setPresenter(&presenter);
    camera.deliver();
    s.frames(3);
    eng::ImageRgba first, second;
    ASSERT_TRUE(r->readOutput(first));
    // World (x, y) to pixels: x / 2 + 180, y / 2 + 400.
    EXPECT_GT(at(first, 180 - 25, 550).g, 150) << "mirrored: green on the left";
    const uint64_t partial = presenter.partialFrames();
    camera.deliver(true);
    s.frames(1);
    EXPECT_EQ(presenter.partialFrames(), partial + 1);
    EXPECT_GT(r->lastDamageArea(), 0);
    EXPECT_LT(r->lastDamageArea(), kScreen.x * kScreen.y / 4);
    ASSERT_TRUE(r->readOutput(second));
    EXPECT_GT(at(second, 180 - 25, 550).r, 150) << "the new frame is shown";
    EXPECT_LT(at(second, 180 - 25, 550).g, 100);
    const Rgb tile = at(second, 180, 200);
    EXPECT_NEAR(tile.b, 0xCF, 14) << "the tile stays";
    s.engine->setPresenter(nullptr);
    eng::setLivePicture(*s.engine, name, nullptr);
}

TEST_F(RendererTest, ScrollViewsShowTheirContentOnlyInsideTheirRectangle) {
    REQUIRE_GL();
    CleanScene s(R"({"elements": [
        {"name": "view", "size": [400, 400], "scroll": {"contentHeight": 1200}, "children": [
            {"name": "content", "size": [600, 1200], "body": {"shape": "rect", "color": "8FE250"}}]}]})",
                 kScreen);
    const auto img = shoot(s);
    auto world = [&](float x, float y) {
        return at(img, static_cast<int>(x / 2 + 180), static_cast<int>(y / 2 + 400));
    };
    EXPECT_GT(world(0, 0).g, 200) << "inside the view";
    EXPECT_GT(world(190, 190).g, 200) << "inside, near the corner";
    EXPECT_LT(world(250, 0).g, 10) << "right of the view";
    EXPECT_LT(world(0, 450).g, 10) << "above the view";
}

TEST_F(RendererTest, APictureSetInATextIsDrawnInTheTextsPlaceForIt) {
    REQUIRE_GL();
    rendertest::Scene s(R"({"elements": [
        {"name": "bg", "size": [720, 1600], "body": {"shape": "rect", "color": "FFFFFF"}},
        {"name": "line", "size": [700, 200], "order": 1,
         "text": {"text": "HHH HHH", "fontSize": 80, "bold": true, "color": "000000"}},
        {"name": "pic", "position": [0, -600], "size": [60, 60], "order": 2,
         "body": {"shape": "rect", "color": "E55E5E"}}]})",
                        kScreen);
    eng::Element& line = *s.engine->find("line");
    eng::Element& pic = *s.engine->find("pic");
    // Red pixels in a square of world units around a point.
    auto redNear = [&](const eng::ImageRgba& img, float wx, float wy, float half) {
        int red = 0;
        for (int y = static_cast<int>((wy - half) / 2 + 400); y <= static_cast<int>((wy + half) / 2 + 400);
             ++y)
            for (int x = static_cast<int>((wx - half) / 2 + 180);
                 x <= static_cast<int>((wx + half) / 2 + 180); ++x) {
                const Rgb p = at(img, x, y);
                if (p.r > 200 && p.g < 130 && p.b < 130) ++red;
            }
        return red;
    };
    pic.inlineHost = &line;
    {
        // No place kept in the text: the picture stands where it is laid out.
        const auto img = shoot(s);
        EXPECT_GT(redNear(img, 0, -600, 25), 500);
        EXPECT_EQ(redNear(img, 0, 25, 60), 0);
    }
    line.text->inlineAt = 3;  // the space between the words
    line.text->inlineWidth = 140;
    {
        const auto img = shoot(s);
        EXPECT_EQ(redNear(img, 0, -600, 40), 0) << "no longer at its own place";
        EXPECT_GT(redNear(img, 0, 25, 45), 500) << "between the words, level with the letters";
        // The words moved apart to make the room: no letter stroke inside it.
        int ink = 0;
        for (int y = 400 - 10; y <= 400 + 40; ++y)
            for (int x = 180 - 30; x <= 180 + 30; ++x) {
                const Rgb p = at(img, x, y);
                if (p.r < 60 && p.g < 60 && p.b < 60) ++ink;
            }
        EXPECT_EQ(ink, 0);
    }
}

TEST_F(RendererTest, SignatureChangesWithWhatIsShownOnly) {
    REQUIRE_GL();
    CleanScene s(R"({"elements": [{"name": "t", "size": [100, 100], "body": {"color": "6CBDCF"},
        "text": {"text": "3", "color": "FFFFFF"}}]})",
                 kScreen);
    std::string error;
    eng::Renderer* r = eng::offscreenRenderer(*s.engine, kScreen, error);
    ASSERT_NE(r, nullptr) << error;
    const uint64_t still = r->sceneSignature(*s.engine);
    s.frames(3);
    EXPECT_EQ(r->sceneSignature(*s.engine), still) << "nothing moved";
    EXPECT_FALSE(r->animating(*s.engine));
    eng::Element& t = *s.engine->find("t");
    struct Change {
        const char* what;
        std::function<void()> apply, undo;
    };
    const Change changes[] = {
        {"label", [&] { t.text->text = "4"; }, [&] { t.text->text = "3"; }},
        {"colour", [&] { t.body->color.r = 0.5f; },
         [&] {
             t.body->color = {0x6C / 255.0f, 0xBD / 255.0f, 0xCF / 255.0f, 1};
         }},
        {"scale", [&] { t.localScale.x = 0.5f; }, [&] { t.localScale.x = 1; }},
        {"turn", [&] { t.localRotation.z = 30; }, [&] { t.localRotation.z = 0; }},
        {"camera shake", [&] { s.engine->camera().offset.x = 3; }, [&] { s.engine->camera().offset.x = 0; }},
        {"filter layer", [&] { s.engine->camera().filter.scanLinesOn = true; },
         [&] { s.engine->camera().filter.scanLinesOn = false; }},
    };
    for (auto& c : changes) {
        c.apply();
        EXPECT_NE(r->sceneSignature(*s.engine), still) << c.what;
        c.undo();
        EXPECT_EQ(r->sceneSignature(*s.engine), still) << c.what << " undone";
    }
    s.engine->camera().filter.staticOn = true;
    EXPECT_TRUE(r->animating(*s.engine)) << "static moves by itself";
}

// A tile moves on the screen when its holder moves, scales, switches off or
// takes it from another holder: the signature of what is shown follows each.
TEST_F(RendererTest, SignatureFollowsWhatHoldersDoToTheirTiles) {
    REQUIRE_GL();
    CleanScene s(R"({"elements": [
        {"name": "left", "position": [-100, 0], "children": [
            {"name": "t", "size": [80, 80], "body": {"color": "6CBDCF"}}]},
        {"name": "right", "position": [100, 0], "children": [
            {"name": "u", "size": [80, 80], "body": {"color": "6CBDCF"}}]}]})",
                 kScreen);
    std::string error;
    eng::Renderer* r = eng::offscreenRenderer(*s.engine, kScreen, error);
    ASSERT_NE(r, nullptr) << error;
    eng::Element& left = *s.engine->find("left");
    eng::Element& right = *s.engine->find("right");
    const uint64_t still = r->sceneSignature(*s.engine);
    struct Change {
        const char* what;
        std::function<void()> apply, undo;
    };
    const Change changes[] = {
        {"holder moved", [&] { left.localPosition.y = 40; }, [&] { left.localPosition.y = 0; }},
        {"holder scaled",
         [&] {
             left.localScale = {2, 2, 1};
         },
         [&] {
             left.localScale = {1, 1, 1};
         }},
        {"holder switched off", [&] { left.setActive(false); }, [&] { left.setActive(true); }},
        {"tile handed to the other holder", [&] { right.addChild(left.detach(s.engine->find("t"))); },
         [&] { left.addChild(right.detach(s.engine->find("t"))); }},
        // The same elements in the same order, one level up: only the nesting tells.
        {"tile taken out of its holder onto the screen",
         [&] { s.engine->screenRoot().addChild(right.detach(s.engine->find("u"))); },
         [&] { right.addChild(s.engine->screenRoot().detach(s.engine->find("u"))); }},
    };
    for (auto& c : changes) {
        c.apply();
        EXPECT_NE(r->sceneSignature(*s.engine), still) << c.what;
        c.undo();
        EXPECT_EQ(r->sceneSignature(*s.engine), still) << c.what << " undone";
    }
}

// A renderer that starts without waiting for the GPU (the browser's) asks
// for its programs' results at the first frame: that frame is the picture
// of one that waited, every program (shapes, glyphs, the television) in it.
TEST_F(RendererTest, ARendererThatWaitsLaterDrawsTheSameFirstFrame) {
    REQUIRE_GL();
    rendertest::Scene s(R"({"elements": [
        {"name": "t", "size": [160, 160], "body": {"color": "6CBDCF"}, "text": {"text": "37", "color": "FFFFFF"}},
        {"name": "c", "position": [0, 300], "size": [120, 120], "body": {"shape": "circle", "color": "F2B134"}}]})",
                        kScreen);
    const eng::ImageRgba waited = shoot(s);
    ASSERT_GT(waited.width, 0);

    unsigned tex = 0, fbo = 0;
    eng::gl::GenTextures(1, &tex);
    eng::gl::BindTexture(GL_TEXTURE_2D, tex);
    eng::gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kScreen.x, kScreen.y, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                        nullptr);
    eng::gl::GenFramebuffers(1, &fbo);
    eng::gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
    eng::gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    eng::ImageRgba later;
    {
        eng::Renderer late(
            eng::offscreenLookup(), [&](std::string_view path) { return s.platform.readResource(path); },
            true);
        EXPECT_TRUE(late.ok()) << late.error();
        late.setOutput(fbo, kScreen);
        late.draw(*s.engine, 0);
        EXPECT_TRUE(late.ok()) << late.error();
        ASSERT_TRUE(late.readOutput(later));
    }
    eng::gl::DeleteFramebuffers(1, &fbo);
    eng::gl::DeleteTextures(1, &tex);
    ASSERT_EQ(later.width, waited.width);
    ASSERT_EQ(later.height, waited.height);
    size_t differ = 0, lit = 0;
    for (size_t i = 0; i + 3 < waited.pixels.size(); i += 4) {
        for (int k = 0; k < 3; ++k)
            if (std::abs(int(waited.pixels[i + k]) - int(later.pixels[i + k])) > 2) {
                ++differ;
                break;
            }
        if (later.pixels[i] + later.pixels[i + 1] + later.pixels[i + 2] > 150) ++lit;
    }
    EXPECT_EQ(differ, 0u);
    EXPECT_GT(lit, 1000u) << "the tile, its label and the circle are drawn";
}

// What changes by itself decides how often a still picture is drawn.
TEST_F(RendererTest, MotionTellsStillFromAmbientFromMoving) {
    REQUIRE_GL();
    struct Case {
        const char* what;
        const char* layout;
        bool staticOn;
        eng::Renderer::Motion motion;
    };
    const Case cases[] = {
        {"a tile", R"({"elements": [{"name": "t", "size": [100, 100], "body": {"color": "6CBDCF"}}]})", false,
         eng::Renderer::Motion::Still},
        {"a looping sparkle", R"({"elements": [{"name": "s", "size": [80, 80],
            "particles": {"loop": true, "count": 6, "lifetime": 0.9, "playOnStart": true}}]})",
         false, eng::Renderer::Motion::Ambient},
        {"a burst",
         R"({"elements": [{"name": "b", "particles": {"count": 20, "lifetime": 0.6, "playOnStart": true}}]})",
         false, eng::Renderer::Motion::Moving},
        {"static", R"({"elements": [{"name": "t", "size": [100, 100], "body": {"color": "6CBDCF"}}]})", true,
         eng::Renderer::Motion::Moving},
    };
    for (const Case& c : cases) {
        rendertest::Scene s(c.layout, kScreen);
        s.engine->camera().filter.staticOn = c.staticOn;
        std::string error;
        eng::Renderer* r = eng::offscreenRenderer(*s.engine, kScreen, error);
        ASSERT_NE(r, nullptr) << error;
        r->draw(*s.engine, 0);
        EXPECT_EQ(r->motion(*s.engine), c.motion) << c.what;
        const uint64_t sig = r->sceneSignature(*s.engine);
        r->draw(*s.engine, 0.2f);
        EXPECT_EQ(r->sceneSignature(*s.engine), sig)
            << c.what << ": particles coming and going change no signature";
    }
}

// The cheap frame of a still scene redraws only around the sparkles, and what
// it shows is what a whole frame would show (the grain of the last one kept).
TEST_F(RendererTest, AnAmbientFrameLooksLikeAWholeFrameAndTouchesOnlyTheSparkles) {
    REQUIRE_GL();
    eng::TvFilter look;  // the preset: curve, glow, grain, fringe, vignette
    look.reflectionPicture = "room";
    rendertest::Scene s(R"({"elements": [
        {"name": "t", "position": [-150, 300], "size": [200, 200], "body": {"color": "6CBDCF"},
         "text": {"text": "7", "fontSize": 80, "color": "FFFFFF"}},
        {"name": "c", "position": [150, -300], "size": [160, 160], "body": {"shape": "disc", "color": "E55E5E"},
         "children": [{"name": "s", "size": [120, 120],
            "particles": {"loop": true, "count": 8, "lifetime": 0.9, "size": 4, "playOnStart": true}}]}]})",
                        kScreen);
    s.engine->camera().filter = look;
    std::string error;
    eng::Renderer* r = eng::offscreenRenderer(*s.engine, kScreen, error);
    ASSERT_NE(r, nullptr) << error;
    r->draw(*s.engine, 0);
    eng::ImageRgba before, ambient, whole;
    ASSERT_TRUE(r->readOutput(before));
    s.frames(3);  // the clock moves on: a whole frame would have new grain
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(r->drawAmbient(*s.engine, 0.1f));
    ASSERT_TRUE(r->readOutput(ambient));
    int changed = 0, changedFarAway = 0;
    for (int y = 0; y < kScreen.y; ++y)
        for (int x = 0; x < kScreen.x; ++x) {
            const size_t i = (static_cast<size_t>(y) * kScreen.x + x) * 4;
            bool differs = false;
            for (int k = 0; k < 3; ++k) differs = differs || ambient.pixels[i + k] != before.pixels[i + k];
            if (!differs) continue;
            ++changed;
            // The sparkle sits at world (150, -300): picture (255, 550) from the top, half a pixel per unit.
            if (std::abs(x - 255) > 70 || std::abs(y - 550) > 70) ++changedFarAway;
        }
    EXPECT_GT(changed, 10) << "the sparkles moved";
    EXPECT_EQ(changedFarAway, 0) << "nothing redrawn away from the sparkles: the grain stays as it was";

    // At one clock, cheap frames end where a whole frame with the same particles is.
    r->draw(*s.engine, 0);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(r->drawAmbient(*s.engine, 0.1f));
    ASSERT_TRUE(r->readOutput(ambient));
    r->draw(*s.engine, 0);
    ASSERT_TRUE(r->readOutput(whole));
    ASSERT_EQ(ambient.pixels.size(), whole.pixels.size());
    int worst = 0;
    for (size_t i = 0; i < whole.pixels.size(); ++i)
        worst = std::max(worst, std::abs(ambient.pixels[i] - whole.pixels[i]));
    EXPECT_LE(worst, 1) << "the cheap frame shows what a whole frame would";
}

// The window front ends' presenter: a still screen with sparkles is drawn
// whole twice, then cheap frames ten times a second; after a second it rests
// and the sparkles keep their picture; a change is drawn at once.
TEST_F(RendererTest, RestingPresenterDrawsAStillScreensSparklesAtALowRate) {
    REQUIRE_GL();
    rendertest::Scene s(R"({"elements": [
        {"name": "t", "size": [200, 200], "body": {"color": "6CBDCF"}},
        {"name": "s", "position": [0, -400], "size": [120, 120],
         "particles": {"loop": true, "count": 8, "lifetime": 0.9, "playOnStart": true}}]})",
                        kScreen);
    std::string error;
    eng::Renderer* r = eng::offscreenRenderer(*s.engine, kScreen, error);
    ASSERT_NE(r, nullptr) << error;
    int shown = 0;
    eng::RestingPresenter presenter(*r, [&] { ++shown; });
    s.engine->setPresenter(&presenter);
    s.frames(eng::RestingPresenter::kRestAfter);  // a second
    EXPECT_LE(presenter.fullFrames() + presenter.partialFrames(), 3u);
    const double rate = static_cast<double>(presenter.ambientFrames());
    EXPECT_GE(rate, eng::RestingPresenter::kAmbientRate * 0.7);
    EXPECT_LE(rate, eng::RestingPresenter::kAmbientRate * 1.1);
    EXPECT_EQ(static_cast<uint64_t>(shown),
              presenter.fullFrames() + presenter.partialFrames() + presenter.ambientFrames());
    s.frames(2);
    EXPECT_TRUE(presenter.resting());
    const int restingFrom = shown;
    s.frames(90);
    EXPECT_EQ(shown, restingFrom) << "resting: nothing drawn for three seconds";

    const uint64_t drawn = presenter.fullFrames() + presenter.partialFrames();
    s.engine->find("t")->localPosition.x = 40;
    s.frames(1);
    EXPECT_EQ(presenter.fullFrames() + presenter.partialFrames(), drawn + 1) << "a change is drawn at once";
    EXPECT_EQ(shown, restingFrom + 1);
    EXPECT_FALSE(presenter.resting());
    s.engine->setPresenter(nullptr);
}

TEST_F(RendererTest, ScreenshotWritesAPngOfTheScreenSize) {
    REQUIRE_GL();
    CleanScene s(kWhite, kScreen);
    const std::string path = ::testing::TempDir() + "vulmek_shot_test.png";
    std::string error;
    ASSERT_TRUE(eng::saveScreenshot(*s.engine, path, error)) << error;
    eng::ImageRgba img;
    ASSERT_TRUE(eng::readPng(path, img, error)) << error;
    EXPECT_EQ(img.width, kScreen.x);
    EXPECT_EQ(img.height, kScreen.y);
    EXPECT_FALSE(eng::saveScreenshot(*s.engine, "/nonexistent-folder/x.png", error));
    EXPECT_NE(error.find("/nonexistent-folder/x.png"), std::string::npos) << error;
    std::remove(path.c_str());
}

}  // namespace
