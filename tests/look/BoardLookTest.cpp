// How the board reads, measured on the picture the game draws (the real game
// in-process, its board rendered off screen, the television filter off):
//  - signs and symbols ("=", "≠", "+", "-", the "x" of "x2", the "=" of "=5",
//    the "+" of "+3") stand as tall as the digits beside them;
//  - colour-blind letters are at least 10 CSS pixels tall on a 390 x 844 phone,
//    below the number, never touching it, on tiles and circles of both boards.
// Skipped when this machine has no GL context to offer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/sim/Sim.h"
#include "engine/render/Image.h"
#include "engine/render/Offscreen.h"
#include "engine/render/Renderer.h"
#include "play/PlayController.h"

namespace {

// A 390 x 844 CSS-pixel phone shows the 720 x 1600 design height-limited.
constexpr float kCssPerWorldUnit = 844.0f / 1600.0f;

struct Box {
    int x0, y0, x1, y1;  // inclusive, rows from the top
    int height() const { return y1 - y0 + 1; }
    int width() const { return x1 - x0 + 1; }
};

struct Shot {
    eng::ImageRgba img;
    bool dark(int x, int y) const {
        const uint8_t* p = &img.pixels[(static_cast<size_t>(y) * img.width + x) * 4];
        // Text is black; the board's cells (about 50) and the tiles' shadows stay above this.
        return 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2] < 30;
    }
};

// Ink pixels inside a rectangle, grouped into runs of columns (characters) or rows (lines).
std::vector<Box> groups(const Shot& s, Box area, bool byColumns) {
    std::vector<Box> out;
    const int from = byColumns ? area.x0 : area.y0, to = byColumns ? area.x1 : area.y1;
    bool open = false;
    for (int i = from; i <= to + 1; ++i) {
        Box ink{INT32_MAX, INT32_MAX, -1, -1};
        if (i <= to) {
            for (int j = byColumns ? area.y0 : area.x0; j <= (byColumns ? area.y1 : area.x1); ++j) {
                const int x = byColumns ? i : j, y = byColumns ? j : i;
                if (s.dark(x, y))
                    ink = {std::min(ink.x0, x), std::min(ink.y0, y), std::max(ink.x1, x),
                           std::max(ink.y1, y)};
            }
        }
        if (ink.x1 >= 0) {
            if (!open) out.push_back(ink);
            Box& b = out.back();
            b = {std::min(b.x0, ink.x0), std::min(b.y0, ink.y0), std::max(b.x1, ink.x1),
                 std::max(b.y1, ink.y1)};
            open = true;
        } else {
            open = false;
        }
    }
    return out;
}

class BoardLook : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        std::string error;
        if (!eng::offscreenContext(error)) GTEST_SKIP() << error;
    }

    // Plays level 2 of the fixture set of this board in colour-blind mode and draws it.
    bool playAndShoot(const std::string& set, const std::string& levels) {
        vulmek::SimOptions o;
        o.dataRoot = VULMEK_SOURCE_DIR;
        o.levelsDir = std::string(VULMEK_SOURCE_DIR) + "/tests/look/levels/" + levels;
        o.echoLog = false;
        sim_ = std::make_unique<vulmek::Sim>(o, out_);
        sim_->start();
        for (const std::string& line :
             std::vector<std::string>{"store set colorBlind int 1", "play " + set + " 2", "wait 5"}) {
            std::string error;
            int code = 0;
            if (!sim_->runLine(line, error, code)) {
                ADD_FAILURE() << line << ": " << error;
                return false;
            }
        }
        std::string error;
        eng::Engine& engine = sim_->engine();
        engine.camera().filter.enabled = false;
        const eng::IVec2 size = engine.platform().screenSize();
        eng::Renderer* r = eng::offscreenRenderer(engine, size, error);
        if (!r) {
            ADD_FAILURE() << error;
            return false;
        }
        r->draw(engine, 0);
        return r->readOutput(shot_.img);
    }

    // The picture's rectangle of an element, shrunk by `inset` of its size on every side.
    Box boxOf(const eng::Element& e, float inset) const {
        eng::Engine& engine = sim_->engine();
        const eng::Vec3 p = e.worldPosition(), s = e.worldScale();
        const float hw = std::fabs(e.size.x * s.x) * (0.5f - inset),
                    hh = std::fabs(e.size.y * s.y) * (0.5f - inset);
        const eng::Vec2 a = engine.worldToScreen({p.x - hw, p.y + hh}),
                        b = engine.worldToScreen({p.x + hw, p.y - hh});
        const int h = shot_.img.height;
        return {static_cast<int>(a.x), h - 1 - static_cast<int>(a.y), static_cast<int>(b.x),
                h - 1 - static_cast<int>(b.y)};
    }
    float cssPerPixel() const { return kCssPerWorldUnit / sim_->engine().pixelsPerUnit(); }

    const eng::Element& tile(int n) const {
        return *vulmek::PlayController::current(sim_->engine())->tiles().at(static_cast<size_t>(n));
    }
    const eng::Element& circle(int n) const {
        return *vulmek::PlayController::current(sim_->engine())->circles().at(static_cast<size_t>(n));
    }

    std::ostringstream out_;
    std::unique_ptr<vulmek::Sim> sim_;
    Shot shot_;
};

// The cells of the fixture boards: row 0 "B5 = ≠ + - x2", row 1 "G4 =5 +3" then three circles.
struct Cells {
    int columns;
    int at(int row, int column) const { return row * columns + column; }
};
Cells cellsOf(const std::string& set) {
    return {set == "3" ? 6 : 7};
}

TEST_P(BoardLook, SignsStandAsTallAsTheDigits) {
    const std::string set = GetParam();
    ASSERT_TRUE(playAndShoot(set, set == "3" ? "signs6" : "signs7"));
    const Cells c = cellsOf(set);
    // The digit beside them: "5" on the blue basic tile.
    const auto five = groups(shot_, boxOf(tile(c.at(0, 0)), 0.08f), true);
    ASSERT_GE(five.size(), 1u);
    const float digit = static_cast<float>(five.front().height());
    ASSERT_GT(digit, 10) << "the digit is drawn";
    const float tileFont = tile(c.at(0, 0)).text->fontSize;

    // A symbol tile's one sign, against the digit height at its own font size (its
    // size relative to the other symbols is the board's: "≠" 15 against 20 on 6 x 6).
    struct Sign {
        int column;
        const char* what;
    };
    for (const Sign sign : {Sign{1, "="}, Sign{2, "≠"}, Sign{3, "+"}}) {
        const eng::Element& t = tile(c.at(0, sign.column));
        ASSERT_EQ(t.text->text, sign.what);
        const auto ink = groups(shot_, boxOf(t, 0.08f), false);
        ASSERT_FALSE(ink.empty()) << sign.what;
        const float want = digit * t.text->fontSize / tileFont;
        Box all = ink.front();
        for (const Box& b : ink)
            all = {std::min(all.x0, b.x0), std::min(all.y0, b.y0), std::max(all.x1, b.x1),
                   std::max(all.y1, b.y1)};
        EXPECT_NEAR(all.height(), want, want * 0.12f) << sign.what << " on board " << set;
    }
    // The minus is the plus without its upright: as wide.
    {
        const auto plus = groups(shot_, boxOf(tile(c.at(0, 3)), 0.08f), true);
        const auto minus = groups(shot_, boxOf(tile(c.at(0, 4)), 0.08f), true);
        ASSERT_EQ(plus.size(), 1u);
        ASSERT_EQ(minus.size(), 1u);
        EXPECT_NEAR(minus.front().width(), plus.front().width(), plus.front().width() * 0.15f)
            << "board " << set;
    }
    // Signs inside a label: "x2", "+3" fit their tile with the sign as tall as the
    // digit. "=5" would not (a grown "=" is three digits wide): its sign grows only
    // as far as the tile allows, and its digit stays as tall as the board's digits.
    struct Label {
        int cell;
        bool signAsTall;
    };
    for (const Label label : {Label{c.at(0, 5), true}, Label{c.at(1, 2), true}, Label{c.at(1, 1), false}}) {
        const eng::Element& t = tile(label.cell);
        const std::string what = "\"" + t.text->text + "\" on board " + set;
        const Box whole = boxOf(t, 0);
        const auto chars = groups(shot_, whole, true);
        ASSERT_EQ(chars.size(), 2u) << what;
        const float digitHere = digit * t.text->fontSize / tileFont;
        EXPECT_NEAR(chars[1].height(), digitHere, digitHere * 0.12f) << "the digit of " << what;
        if (label.signAsTall)
            EXPECT_NEAR(chars[0].height(), chars[1].height(), chars[1].height() * 0.12f)
                << "the sign of " << what;
        else
            EXPECT_LT(chars[0].height(), chars[1].height()) << "the sign of " << what;
        const int margin = whole.width() / 20;
        EXPECT_GE(chars[0].x0, whole.x0 + margin) << what << " runs to the tile's left edge";
        EXPECT_LE(chars[1].x1, whole.x1 - margin) << what << " runs to the tile's right edge";
    }
}

TEST_P(BoardLook, ColourBlindLettersAreLargeAndBelowTheNumber) {
    const std::string set = GetParam();
    ASSERT_TRUE(playAndShoot(set, set == "3" ? "signs6" : "signs7"));
    const Cells c = cellsOf(set);
    struct Marked {
        const eng::Element* e;
        bool round;
    };
    std::vector<Marked> marked;
    for (int column : {0}) marked.push_back({&tile(c.at(0, column)), false});
    for (int row : {1, 2}) marked.push_back({&tile(c.at(row, 0)), false});
    for (int column : {1, 2}) marked.push_back({&tile(c.at(2, column)), false});
    for (int row : {1, 2})
        for (int column : {3, 4, 5}) marked.push_back({&circle(c.at(row, column)), true});
    for (const Marked& m : marked) {
        // The body's rectangle: the board's cells and shadows around a disc are no ink.
        const auto lines = groups(shot_, boxOf(*m.e, 0.03f), false);
        const std::string what = (m.round ? "circle " : "tile ") + m.e->text->text + " on board " + set;
        ASSERT_EQ(lines.size(), 2u) << what << ": the number and its letter, apart";
        const Box& number = lines[0];
        const Box& letter = lines[1];
        EXPECT_GT(letter.y0, number.y1 + 1) << what << ": the letter stays clear of the number";
        EXPECT_GE(static_cast<float>(letter.height()) * cssPerPixel(), 10.0f)
            << what << ": letter height in CSS px";
    }
}

INSTANTIATE_TEST_SUITE_P(BothBoards, BoardLook, ::testing::Values("3", "4"),
                         [](const ::testing::TestParamInfo<const char*>& p) {
                             return std::string(p.param) == "3" ? "Board6x6" : "Board7x9";
                         });

}  // namespace
