// The board's vocabulary: numbering, edges, steps, palette and glyphs.
#include <gtest/gtest.h>

#include "board/BoardModel.h"
#include "board/ElementState.h"
#include "engine/Behaviour.h"

using namespace vulmek;

// Each cell is checked both ways: it must be in the list of an edge it lies on and absent from the
// others. A corner is thus in two lists, as cell 35 of the 6x6 board is in the bottom and the
// right one.
TEST(BoardModel, EdgeListsHoldEveryEdgeCellAndCornersRefuseTwoDirections) {
    for (BoardSize size : {BoardSize::Small6x6, BoardSize::Large7x9}) {
        const auto g = geometry(size);
        const auto e = edgeLists(size);
        for (int cell = 0; cell < g.cells(); ++cell) {
            // Tells whether the current cell is in the given list; the cell is captured by
            // reference from the loop.
            auto in = [&](const std::vector<int>& l) {
                return std::find(l.begin(), l.end(), cell) != l.end();
            };
            EXPECT_EQ(in(e.interditHaut), g.rowOf(cell) == 0) << cell;
            EXPECT_EQ(in(e.interditBas), g.rowOf(cell) == g.rows - 1) << cell;
            EXPECT_EQ(in(e.interditGauche), g.columnOf(cell) == 0) << cell;
            EXPECT_EQ(in(e.interditDroite), g.columnOf(cell) == g.columns - 1) << cell;
        }
    }
    // Fixed lists guard against geometry and edgeLists sharing the same mistake. Cells are
    // numbered row by row from 0, so the bottom row starts at 5 * 6 = 30 here and at 8 * 7 = 56 on
    // the large board.
    const auto small = edgeLists(BoardSize::Small6x6);
    EXPECT_EQ(small.interditBas, (std::vector<int>{30, 31, 32, 33, 34, 35}));
    EXPECT_EQ(small.interditDroite, (std::vector<int>{5, 11, 17, 23, 29, 35}));
    const auto large = edgeLists(BoardSize::Large7x9);
    EXPECT_EQ(large.interditBas, (std::vector<int>{56, 57, 58, 59, 60, 61, 62}));
    EXPECT_EQ(large.interditGauche, (std::vector<int>{0, 7, 14, 21, 28, 35, 42, 49, 56}));
    EXPECT_EQ(large.interditDroite, (std::vector<int>{6, 13, 20, 27, 34, 41, 48, 55, 62}));
}

TEST(BoardModel, StepsAndScreens) {
    // A vertical step is one full row, so its size is the column count: 8 + 6 = 14 on the small
    // board and 8 + 7 = 15 on the large one. A horizontal step is 1.
    EXPECT_EQ(8 + step(BoardSize::Small6x6, Direction::Down), 14);
    EXPECT_EQ(8 + step(BoardSize::Large7x9, Direction::Down), 15);
    EXPECT_EQ(step(BoardSize::Large7x9, Direction::Up), -7);
    EXPECT_EQ(step(BoardSize::Small6x6, Direction::Left), -1);
    BoardSize s;
    // ASSERT stops the test when the name is not recognised, as comparing s would then mean
    // nothing.
    ASSERT_TRUE(boardSizeOfScreen("NotEasyGrid2nd", s));
    EXPECT_EQ(s, BoardSize::Large7x9);
    ASSERT_TRUE(boardSizeOfScreen("EasyGrid2nd", s));
    EXPECT_EQ(s, BoardSize::Small6x6);
    // The start of a known screen name is not enough to give a size.
    EXPECT_FALSE(boardSizeOfScreen("Easy", s));
    Displacements d;
    EXPECT_EQ(d.mooveLeft, (eng::Vec3{-46, 0, 0}));
}

// Checks each colour as hex text, as float channels and parsed back from the text. The forms
// belong together by n / 255: 6C is 108, and 108 / 255 = 0.423529.
TEST(BoardModel, PaletteHasTheExactValuesAndHexStrings) {
    struct Case {
        eng::Color c;
        const char* hex;
        float r, g, b;
    };
    for (Case c : {Case{palette::colorBlue, "6CBDCFFF", 0.423529f, 0.741176f, 0.811765f},
                   Case{palette::colorGreen, "8FE250FF", 0.560784f, 0.886275f, 0.313726f},
                   Case{palette::colorRed, "E55E5EFF", 0.898039f, 0.368627f, 0.368627f},
                   Case{palette::colorPurple, "9986C1FF", 0.6f, 0.525490f, 0.756863f},
                   Case{palette::colorOrange, "FAD15BFF", 0.980392f, 0.819608f, 0.356863f},
                   Case{palette::colorBlanc, "FFFFFFFF", 1, 1, 1}}) {
        EXPECT_EQ(c.c.hex8(), c.hex);
        // The expected channels are written with six decimals, so they are compared within 1e-6.
        EXPECT_NEAR(c.c.r, c.r, 1e-6);
        EXPECT_NEAR(c.c.g, c.g, 1e-6);
        EXPECT_NEAR(c.c.b, c.b, 1e-6);
        eng::Color parsed;
        ASSERT_TRUE(eng::Color::fromHex(c.hex, parsed));
        // Exact equality, unlike the channel checks above: parsing must give the very same floats
        // as the palette constant.
        EXPECT_EQ(parsed, c.c) << "layout colours compare exactly with the palette";
    }
    // yellowColor is held as hex text, not as a colour, and must name the same colour as
    // colorOrange.
    EXPECT_EQ(palette::yellowColor, palette::colorOrange.hex8());
}

TEST(BoardModel, ColourBlindGlyphs) {
    using namespace palette;
    // Black stands in for "no second colour" in the plain tile cases, though it is also a real
    // colour with the glyph D.
    const eng::Color none = colorBlack;
    EXPECT_EQ(tileGlyph(colorBlue, none, false, false, false), "B");
    EXPECT_EQ(tileGlyph(colorOrange, none, false, false, false), "O");
    EXPECT_EQ(tileGlyph(colorPurple, none, false, false, false), "P");
    EXPECT_EQ(tileGlyph(colorBlack, colorBlanc, false, false, false), "D");
    EXPECT_EQ(tileGlyph(colorBlack, colorBlanc, true, false, false), "") << "teleportation tiles show none";
    // With the fourth argument set, the letter after "C-" comes from the second colour, not from
    // the tile's own white. Black counts as a colour there and gives D.
    EXPECT_EQ(tileGlyph(colorBlanc, colorRed, false, true, false), "C-R");
    EXPECT_EQ(tileGlyph(colorBlanc, colorBlack, false, true, false), "C-D");
    EXPECT_EQ(tileGlyph(colorBlanc, colorRed, false, true, true), "") << "the universal tile shows none";
    EXPECT_EQ(tileGlyph(colorBlanc, colorBlack, false, false, false), "") << "a calcul tile shows none";
    // White has a letter on a circle, while a white tile without flags has none. The second
    // argument suppresses the letter.
    EXPECT_EQ(circleGlyph(colorBlanc, false), "W");
    EXPECT_EQ(circleGlyph(colorBlanc, true), "");
    EXPECT_EQ(circleGlyph(colorGreen, false), "G");
    EXPECT_EQ(circleGlyph(colorBlack, false), "D");
    // The glyph must stand out from what it is drawn on: white on black, black on red.
    EXPECT_EQ(glyphColour(colorBlack), colorBlanc);
    EXPECT_EQ(glyphColour(colorRed), colorBlack);
}

namespace {
// Joins the two bases so that an element can carry a numberPosition as one of its behaviours.
struct Cell : eng::Behaviour, CellState {};
}  // namespace

TEST(BoardModel, ArrayToListOrdersByPositionAndSurvivesAFaultyLayout) {
    // Builds one tagged cell per position, in the order given. The returned pointers are borrowed:
    // keep owns the elements and must outlive every list made from them.
    auto make = [](std::vector<int> positions, std::vector<std::unique_ptr<eng::Element>>& keep) {
        std::vector<eng::Element*> arr;
        for (int p : positions) {
            auto e = std::make_unique<eng::Element>("cell" + std::to_string(p));
            e->tag = "grille";
            static_cast<Cell*>(e->addBehaviour(std::make_unique<Cell>()))->numberPosition = p;
            arr.push_back(e.get());
            keep.push_back(std::move(e));
        }
        return arr;
    };
    std::vector<std::unique_ptr<eng::Element>> keep;
    // Deliberately out of order, so a plain copy of the array would fail the check that entry k
    // has position k.
    auto arr = make({3, 0, 2, 1}, keep);
    std::vector<eng::Element*> list;
    ArrayToList(arr, list);
    ASSERT_EQ(list.size(), 4u);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(numberPositionOf(*list[k]), k);

    // A gap and a duplicate would make the plain scan spin for ever.
    auto faulty = make({0, 2, 2}, keep);
    std::vector<eng::Element*> out;
    ArrayToList(faulty, out);
    // Position 1 is missing and 2 occurs twice, so three elements must yield two entries, and the
    // call must return.
    EXPECT_EQ(out.size(), 2u);
}
