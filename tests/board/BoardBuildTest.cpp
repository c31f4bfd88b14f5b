// Building boards from level records, through the real game running headless:
// every sample level on both builders, the decoding of every cell code, the
// reload path, the appearance, tutorials, broken level files and missing levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/sim/Sim.h"
#include "board/ElementState.h"
#include "board/GridMaker.h"
#include "board/LevelCatalogue.h"
#include "board/LevelFormat.h"
#include "board/Settings.h"
#include "shell/Preload.h"

namespace {

using nlohmann::ordered_json;

// One headless game per object: the constructor fills the options, builds the simulation and
// starts it, after which a test drives it with text commands and looks at the result through the
// dump, the board builder or the log. A new object means a new game, so tests that must not
// inherit a chosen level or a language create their own.
struct GameRun {
    // Declared ahead of the simulation because members are built in declaration order and
    // destroyed in reverse: the simulation receives this stream in its constructor, so the stream
    // has to exist before it and outlive it.
    std::ostringstream out;
    vulmek::Sim sim;
    explicit GameRun(std::string levelsDir = {}, std::string lang = "en")
        : sim(
              [&] {
                  vulmek::SimOptions o;
                  o.dataRoot = VULMEK_SOURCE_DIR;
                  // An empty name is passed on as empty, which selects the shipped level files.
                  // Otherwise the name is taken relative to the source tree, so
                  // "tests/board/levels/field" works whatever directory the test program is
                  // started from.
                  o.levelsDir =
                      levelsDir.empty() ? std::string() : std::string(VULMEK_SOURCE_DIR) + "/" + levelsDir;
                  o.language = lang;
                  o.echoLog = false;
                  return o;
              }(),
              out) {
        sim.start();
    }
    // Runs one command line and fails with the command and its error text. The ASSERT leaves just
    // this helper, since a fatal failure returns from the function it stands in; the calling test
    // carries on with its next statement.
    void run(const std::string& line) {
        std::string error;
        int code = 0;
        ASSERT_TRUE(sim.runLine(line, error, code)) << line << ": " << error;
    }
    // Gives the builder of the screen that is loaded now, so a play screen must be up before the
    // call. The tests ask again after loading a screen instead of keeping an earlier reference.
    // EXPECT is used because ASSERT needs a function that returns void.
    vulmek::BoardBuilder& builder() {
        auto* b = vulmek::currentBoardBuilder(sim.engine());
        EXPECT_NE(b, nullptr);
        return *b;
    }
    // Looks for a part of a line in all log lines gathered so far, so the answer covers the
    // start-up as well as the last command. The const_cast is there so that a const method can
    // reach the platform object.
    bool logged(const std::string& part) const {
        for (auto& l : const_cast<vulmek::Sim&>(sim).platform().logLines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

// What the dump must report for one tile. Both colours are strings of eight hex digits: body is
// the tile's own colour, text the colour of its label. A black tile is therefore K with W, a white
// one W with K, and a teleportation tile K on K.
struct Tile {
    int pos;
    std::string label, body, text, kind;
};
// The same for a circle. A modification circle has an empty label in the dump, as in {4, "", W,
// true}; its number is shown by a child element, which the font and marker test checks separately.
struct Circle {
    int pos;
    std::string label, body;
    bool modification = false;
};
// One level with its complete expected board. The tiles and circles are compared with the dump
// index by index, so both lists must stand in the dump's order, which is ascending position; an
// entry out of order fails even if its values are right.
struct Sample {
    const char* name;
    // Sets 1 and 3 are played on the 6 x 6 board with 36 cells, sets 2 and 4 on the 7 x 9 board
    // with 63. Positions count from 0, so the highest possible one is 35 or 62.
    int set;
    const char* level;
    const char* levelsDir;  // "" = the shipped level files
    bool tuto;
    std::vector<Tile> tiles;
    std::vector<Circle> circles;
};

// Red, green, blue and alpha in two hex digits each, in upper case. The comparison is on the text
// and not on a colour value, so "6cbdcfff" would not match B.
const std::string B = "6CBDCFFF", G = "8FE250FF", R = "E55E5EFF", P = "9986C1FF", O = "FAD15BFF",
                  W = "FFFFFFFF", K = "000000FF";

// Shorthand for the commonest tile: black label, kind "basic", number 0 unless given. For example
// basic(13, B) stands for {13, "0", B, K, "basic"}.
Tile basic(int pos, const std::string& body, const std::string& label = "0") {
    return {pos, label, body, K, "basic"};
}

// The table is a static inside the function, so it is built at the first call. By then a running
// test has the colour strings above initialised, and later calls hand out the same table.
const std::vector<Sample>& samples() {
    static const std::vector<Sample> s = {
        {"part 1 easy, level 1", 1, "1", "", true, {basic(13, B)}, {{16, "2", B}}},
        {"part 1 easy, level 2",
         1,
         "2",
         "",
         false,
         {basic(7, G), basic(10, G)},
         {{20, "2", G}, {33, "6", G}}},
        {"part 1 easy, level 11",
         1,
         "11",
         "",
         true,
         {basic(13, B), {21, "-2", W, K, "calcul"}},
         {{16, "1", B}}},
        {"part 1 hard, level 1",
         2,
         "1",
         "",
         true,
         {basic(16, R), basic(18, G), basic(23, P), basic(31, O), basic(32, B)},
         {{17, "3", O}, {24, "1", G}, {25, "3", P}, {30, "1", B}, {39, "4", R}}},
        {"part 1 hard, level 3",
         2,
         "3",
         "",
         false,
         {basic(8, O), basic(9, B), basic(14, R), basic(17, R), basic(25, R), basic(30, B), basic(33, O),
          basic(39, O)},
         {{16, "4", O},
          {22, "4", O},
          {23, "3", R},
          {24, "2", B},
          {29, "2", B},
          {31, "4", O},
          {32, "5", R},
          {37, "3", R}}},
        {"part 2 easy, level 1",
         3,
         "1",
         "",
         true,
         {basic(0, G),
          basic(2, O),
          {3, "-4", W, K, "calcul"},
          basic(5, B),
          basic(6, R),
          basic(7, P),
          {8, "-3", W, K, "calcul"},
          {10, "-2", W, K, "calcul"},
          {13, "=", W, K, "equal"},
          {15, "-2", W, K, "calcul"},
          {22, "-1", W, K, "calcul"},
          {23, "≠", W, K, "different"},
          {31, "-2", W, K, "calcul"}},
         {{11, "3", R}, {20, "3", B}, {25, "1", G}, {28, "-3", P}, {32, "5", O}}},
        {"part 2 easy, level 16",
         3,
         "16",
         "",
         true,
         {basic(0, R), {8, "", K, K, "teleportation"}, {27, "", K, K, "teleportation"}},
         {{35, "4", R}}},
        {"part 2 hard, level 1",
         4,
         "1",
         "",
         true,
         {basic(10, P),
          basic(16, P),
          basic(17, P),
          basic(18, P),
          {23, "≠", W, K, "different"},
          {24, "≠", W, K, "different"},
          {25, "≠", W, K, "different"},
          {29, "=", W, K, "equal"},
          {31, "≠", W, K, "different"},
          {33, "=", W, K, "equal"},
          {37, "=", W, K, "equal"},
          {39, "=", W, K, "equal"}},
         {{30, "1", P}, {32, "1", P}, {38, "2", P}, {45, "15", P}}},
        {"part 2 hard, level 26",
         4,
         "26",
         "",
         true,
         {basic(10, O), basic(30, P), {31, "", W, K, "whiteColour"}},
         {{32, "0", O}}},
        {"part 2 hard, level 51",
         4,
         "51",
         "",
         true,
         {basic(2, P), basic(31, P)},
         {{4, "", W, true}, {32, "1", P}}},
        {"part 2 hard, level 76",
         4,
         "76",
         "",
         true,
         {basic(3, B), {31, "#", W, W, "universal"}},
         {{59, "6", G}}},
        // Every label format of the 6 x 6 builder (tests/board/levels/decode).
        {"6 x 6 decoding",
         3,
         "2",
         "tests/board/levels/decode",
         false,
         {{0, "0", W, K, "calcul"},
          {1, "+0", K, W, "black"},
          {2, "≠", W, R, "colourCalcul"},
          {3, "", B, K, "colour"},
          {4, "=5", W, K, "equalCalcul"},
          {5, "=-2", W, G, "colourCalcul"},
          {6, "x2", W, K, "multiplication"},
          {7, "x-3", W, K, "multiplication"},
          {8, "+3", W, K, "calcul"},
          {9, "+", K, W, "black"},
          {10, "-4", K, W, "black"},
          {11, "-", W, K, "minus"},
          {12, "+", W, K, "plus"},
          {14, "-1", G, K, "basic"},
          {15, "≠", K, W, "black"},
          {20, "", K, K, "teleportation"},
          {21, "", K, K, "teleportation"}},
         {{13, "7", W}}},
        // And of the 7 x 9 builder.
        {"7 x 9 decoding",
         4,
         "2",
         "tests/board/levels/decode",
         false,
         {{0, "", W, K, "whiteColour"},
          {1, "=", W, K, "equal"},
          {2, "+0", K, W, "black"},
          {5, "#", W, W, "universal"},
          {6, "=4", W, K, "equalCalcul"},
          {7, "-5", W, O, "colourCalcul"},
          {9, "2", R, K, "basic"},
          {10, "", K, K, "teleportation"},
          {11, "", K, K, "teleportation"}},
         {{3, "", W, true}, {4, "", W, true}, {8, "3", W}}},
    };
    return s;
}

// Plays each sample in a game of its own, so no board or catalogue state passes from one sample to
// the next, and the sample's level directory can be chosen at construction. The dump is then
// compared in full, followed by the elements that the level leaves unused.
TEST(BoardBuild, EverySampleLevelBuildsExactly) {
    for (const Sample& s : samples()) {
        SCOPED_TRACE(s.name);
        GameRun r(s.levelsDir);
        // The command is expected to come back with the board finished: the dump taken straight
        // afterwards must say that generation has ended and that no element is still appearing. No
        // waiting is needed here.
        r.run("play " + std::to_string(s.set) + " " + s.level);
        const ordered_json d = r.sim.dump();
        // The dump is const, and reading a missing key of a const JSON object is not allowed.
        // Stopping here turns a board that was not built into a readable failure that prints the
        // whole dump.
        ASSERT_TRUE(d.contains("tiles")) << d.dump();
        EXPECT_EQ(d["titre"], s.level);
        EXPECT_EQ(d["flags"]["tutoOn"], s.tuto);
        EXPECT_EQ(d["flags"]["generationend"], true);
        EXPECT_EQ(d["flags"]["appearing"], 0);

        // The sizes must agree before the loop runs, because the loop uses the expected list's
        // indices on the dump. It also catches a surplus tile, which a loop over the expected
        // tiles alone would never look at.
        ASSERT_EQ(d["tiles"].size(), s.tiles.size()) << d["tiles"].dump();
        for (size_t i = 0; i < s.tiles.size(); ++i) {
            const Tile& t = s.tiles[i];
            const ordered_json& got = d["tiles"][i];
            SCOPED_TRACE("tile at " + std::to_string(t.pos));
            EXPECT_EQ(got["pos"], t.pos);
            // Position and layout slot are the same number on a board that nobody has moved a tile
            // on yet, so both are held against the one expected value.
            EXPECT_EQ(got["layout"], t.pos);
            EXPECT_EQ(got["present"], true);
            EXPECT_EQ(got["label"], t.label);
            EXPECT_EQ(got["body"], t.body);
            EXPECT_EQ(got["text"], t.text);
            EXPECT_EQ(got["kind"], t.kind);
            EXPECT_EQ(got["onIncreasing"], true);
            EXPECT_EQ(got["onEqual"], false);
            EXPECT_EQ(got["isInvincible"], false);
        }
        ASSERT_EQ(d["circles"].size(), s.circles.size()) << d["circles"].dump();
        for (size_t i = 0; i < s.circles.size(); ++i) {
            const Circle& c = s.circles[i];
            const ordered_json& got = d["circles"][i];
            SCOPED_TRACE("circle at " + std::to_string(c.pos));
            EXPECT_EQ(got["pos"], c.pos);
            EXPECT_EQ(got["present"], true);
            EXPECT_EQ(got["label"], c.label);
            EXPECT_EQ(got["body"], c.body);
            EXPECT_EQ(got["modification"], c.modification);
        }

        // Everything the level does not use is at scale (0, 0, 0).
        auto& b = r.builder();
        // The copy keeps the full set of elements that the level uses. The list it is named after
        // is emptied while the elements appear, so by now it could no longer tell used from
        // unused.
        std::vector<eng::Element*> used = b.activeElementsCopy;
        for (auto* list : {&b.AllCaseList, &b.AllCircleList})
            for (eng::Element* e : *list) {
                if (std::find(used.begin(), used.end(), e) == used.end()) {
                    EXPECT_EQ(e->localScale, (eng::Vec3{0, 0, 0})) << e->name;
                }
            }
        // Each list holds an element for every cell of the board, whether the level uses it or
        // not: 7 x 9 gives 63 and 6 x 6 gives 36. Other tests rely on that when they index these
        // lists by position.
        EXPECT_EQ(b.AllCaseList.size(), b.hard() ? 63u : 36u);
        EXPECT_EQ(b.AllGrilleList.size(), b.AllCaseList.size());
    }
}

// The details that the dump does not show: font sizes, bold, draw order, markers,
// pictures, operands and the cells of teleportation tiles.
TEST(BoardBuild, DecodingSetsFontsMarkersOperandsAndCells) {
    {
        SCOPED_TRACE("6 x 6");
        GameRun r("tests/board/levels/decode");
        r.run("play 3 2");
        auto& b = r.builder();
        // The index in the list is the board position, so tile(14) is the tile that the sample
        // table lists at position 14. The second block defines the same helpers again because they
        // are bound to that block's builder.
        auto tile = [&](int n) -> eng::Element& { return *b.AllCaseList[static_cast<size_t>(n)]; };
        auto state = [&](int n) { return tile(n).get<vulmek::TileState>(); };
        // A null state would crash the checks that follow, so the first tile stands for all: if it
        // carries no state, the block stops with a clear message.
        ASSERT_NE(state(0), nullptr) << "the tiles carry no tile state";
        EXPECT_TRUE(state(0)->nothing);
        EXPECT_EQ(tile(2).text->fontSize, 15.f);  // "≠" of a white tile
        EXPECT_TRUE(tile(2).text->bold);
        EXPECT_EQ(tile(2).drawOrder, 2);
        EXPECT_TRUE(state(2)->isFontColor);
        EXPECT_TRUE(state(2)->isDifferent);
        EXPECT_FALSE(state(2)->nothing);
        EXPECT_TRUE(state(3)->isColor);
        // The operand is the number inside the label without its sign of operation: "=5" at
        // position 4 gives 5 and "x2" at position 6 gives 2. What is done with the number is told
        // by the flags, such as isMultiple.
        EXPECT_EQ(state(4)->numToAdd, 5);
        EXPECT_TRUE(state(5)->isFontColor);
        EXPECT_EQ(state(6)->numToAdd, 2);
        EXPECT_TRUE(state(6)->isMultiple);
        EXPECT_EQ(tile(9).text->fontSize, 17.f);  // "+" of a black tile
        EXPECT_FALSE(tile(9).text->bestFit);
        EXPECT_TRUE(state(9)->isIncreasing);
        EXPECT_EQ(tile(11).text->fontSize, 20.f);  // "-" of a white tile
        EXPECT_TRUE(state(11)->isDecreasing);
        EXPECT_EQ(tile(12).text->fontSize, 20.f);
        // Tile 14 is an ordinary numbered tile, so its font size serves as the laid-out size.
        // Comparing with it avoids a fixed number that would have to follow each change of the
        // screen layout.
        const float laidOut = tile(14).text->fontSize;
        EXPECT_EQ(tile(15).text->fontSize, laidOut) << "the black tile's \"≠\" keeps its size";
        EXPECT_TRUE(state(15)->isDifferent);
        // Teleportation tiles: raised, marker with the pair number, cell marked.
        for (int n : {20, 21}) {
            EXPECT_TRUE(state(n)->isTeleportation);
            // Both tiles of the pair carry the same number, 3, and their markers show it as text.
            // The dump has an empty label for these tiles, so the pairing can be checked only
            // here.
            EXPECT_EQ(state(n)->numToAdd, 3);
            EXPECT_EQ(tile(n).drawOrder, 2);
            eng::Element* m = tile(n).child("circleTeleportation");
            ASSERT_NE(m, nullptr);
            EXPECT_TRUE(m->activeSelf());
            EXPECT_EQ(m->text->text, "3");
            auto* cell = b.AllGrilleList[static_cast<size_t>(n)]->get<vulmek::CellState>();
            ASSERT_NE(cell, nullptr);
            EXPECT_TRUE(cell->isTeleportation);
        }
        // Cell 14 lies under an ordinary tile. Without this check, a builder that marked all cells
        // as teleportation cells would pass the loop above.
        EXPECT_FALSE(b.AllGrilleList[14]->get<vulmek::CellState>()->isTeleportation);
        // Every other shown tile hides its marker; the circle its modification label.
        EXPECT_FALSE(tile(0).child("circleTeleportation")->activeSelf());
        EXPECT_FALSE(tile(14).child("circleTeleportation")->activeSelf());
        EXPECT_FALSE(b.AllCircleList[13]->child("minusPlusCircle")->activeSelf());
        // Empty positions of the 6 x 6 board have their contact areas off.
        EXPECT_FALSE(tile(30).contact->enabled);
        EXPECT_FALSE(b.AllCircleList[30]->contact->enabled);
        EXPECT_TRUE(tile(0).contact->enabled);
    }
    {
        SCOPED_TRACE("7 x 9");
        GameRun r("tests/board/levels/decode");
        r.run("play 4 2");
        auto& b = r.builder();
        auto tile = [&](int n) -> eng::Element& { return *b.AllCaseList[static_cast<size_t>(n)]; };
        auto state = [&](int n) { return tile(n).get<vulmek::TileState>(); };
        ASSERT_NE(state(0), nullptr) << "the tiles carry no tile state";
        EXPECT_TRUE(state(0)->isWhite);
        EXPECT_TRUE(state(0)->nothing);
        EXPECT_EQ(tile(1).text->fontSize, 17.f);
        // Position 5 holds the "#" tile, reported as "universal" in the dump. Its state flag and
        // its picture are set together, while tile 0, a white tile with an empty label, must have
        // the flag for white and no picture.
        EXPECT_TRUE(state(5)->isLerp);
        EXPECT_EQ(tile(5).body->picture, "lerp");
        EXPECT_EQ(tile(0).body->picture, "") << "only the universal tile shows the picture";
        EXPECT_TRUE(tile(7).text->bold);
        EXPECT_EQ(tile(7).drawOrder, 2);
        // Here the minus sign belongs to the operand: the label "-5" gives -5, not 5 with a flag
        // for subtraction. The lone "-" of the 6 x 6 board is the case that sets isDecreasing.
        EXPECT_EQ(state(7)->numToAdd, -5);
        auto circle = [&](int n) -> eng::Element& { return *b.AllCircleList[static_cast<size_t>(n)]; };
        auto* c3 = circle(3).get<vulmek::CircleState>();
        ASSERT_NE(c3, nullptr);
        EXPECT_TRUE(c3->isModification);
        // The number is kept twice, as the value 2 and as the text "+2" of the child label. Circle
        // 4 shows the zero case, whose label is "0" without a plus sign.
        EXPECT_EQ(c3->numToAdd, 2);
        EXPECT_EQ(circle(3).child("minusPlusCircle")->text->text, "+2");
        EXPECT_EQ(circle(3).child("minusPlusCircle")->text->color.hex8(), W);
        EXPECT_TRUE(circle(3).child("minusPlusCircle")->activeSelf());
        // The two children exclude each other: a modification circle shows its number and hides
        // its outline, and the ordinary circle 8 does the opposite. Both directions are checked so
        // that neither child can simply stay on.
        EXPECT_FALSE(circle(3).child("contourCercle")->activeSelf());
        EXPECT_EQ(circle(4).child("minusPlusCircle")->text->text, "0");
        EXPECT_EQ(circle(8).get<vulmek::CircleState>()->numToAdd, 3) << "ordinary circles keep their number";
        EXPECT_FALSE(circle(8).child("minusPlusCircle")->activeSelf());
        EXPECT_TRUE(circle(8).child("contourCercle")->activeSelf());
        EXPECT_EQ(tile(10).child("circleTeleportation")->text->text, "4");
        EXPECT_FALSE(tile(9).child("circleTeleportation")->activeSelf());
        EXPECT_TRUE(tile(30).contact->enabled) << "the 7 x 9 board leaves empty positions' contacts on";
    }
}

TEST(BoardBuild, ElementsAppearOneByOneThenTheTutorialOpens) {
    GameRun r;
    r.run("play 2 3");  // 16 elements, no tutorial
    EXPECT_FALSE(r.builder().builtFromReload());
    // Once more, watching the appearance from the first frame.
    r.sim.engine().loadScreen("NotEasyGrid");
    r.sim.frames(2);  // the load, then the screen's start
    auto& b = r.builder();
    const size_t n = b.activeElementsCopy.size();
    ASSERT_EQ(n, 16u);
    EXPECT_FALSE(b.generationend);
    EXPECT_EQ(b.activeElements.size(), n - 1) << "the first element is picked in the first frame";
    int frames = 0;
    // Counts the frames until the last element has been picked. The limit of 200 frames ends the
    // loop if the list never empties, and the timing check below then fails instead of the test
    // hanging.
    while (!b.activeElements.empty() && frames < 200) {
        r.sim.frames(1);
        ++frames;
    }
    // With 16 elements, 15 are left after the first frame, one every 0.1 s, which makes 1.5 s or
    // 45 frames at 30 frames a second. The tolerance of 0.05 s admits 44 to 46 frames and nothing
    // further away.
    EXPECT_NEAR(frames / 30.0, (n - 1) * 0.1, 0.05);
    EXPECT_FALSE(b.generationend) << "the list empties 0.1 s before the end";
    r.sim.waitSeconds(0.2);
    EXPECT_TRUE(b.generationend);
    // The end of generation is not the end of all movement, so the scales are read after another
    // half second. They settle at depth 0 here, unlike a reloaded board, whose elements stand at
    // (1, 1, 1).
    r.sim.waitSeconds(0.5);
    for (eng::Element* e : b.activeElementsCopy) EXPECT_EQ(e->localScale, (eng::Vec3{1, 1, 0})) << e->name;

    // A tutorial level of the 6 x 6 board opens its panel once everything has appeared.
    r.run("play 1 11");
    auto& t = r.builder();
    ASSERT_NE(t.tutoPanel, nullptr);
    EXPECT_TRUE(t.tutoPanel->activeSelf());
    EXPECT_EQ(t.tutoPanel->localScale.x, 1.f);
    EXPECT_EQ(t.tutoText->text->text,
              "Merge Basic tile with Calcul tile to modificates numbers and destroy all the circles!");
    EXPECT_TRUE(t.schema[3]->activeSelf());
    // Picture 2 belongs to the level-one tutorial. Checking that it is off shows that the builder
    // chose the picture by level and did not merely switch pictures on.
    EXPECT_FALSE(t.schema[2]->activeSelf());
    EXPECT_EQ(t.tutoText->localPosition, (eng::Vec3{0, -50, 0}));
    // One page: OK closes it in the same frame.
    r.run("call Oktuto");
    EXPECT_FALSE(t.tutoPanel->activeSelf());
    EXPECT_FALSE(t.tutoOn);
}

// The four sets share the same two pages. The first OK press exchanges the text and turns picture
// 2 into picture 1; the second clears tutoOn at once, while the panel itself stays active until
// its shrinking is over.
TEST(BoardBuild, LevelOneTutorialHasTwoPages) {
    for (int set : {1, 2, 3, 4}) {
        SCOPED_TRACE("set " + std::to_string(set));
        GameRun r;
        r.run("play " + std::to_string(set) + " 1");
        auto& b = r.builder();
        ASSERT_TRUE(b.tutoOn);
        EXPECT_TRUE(b.tutoPanel->activeSelf());
        EXPECT_TRUE(b.schema[2]->activeSelf());
        EXPECT_EQ(b.tutoText->text->text,
                  "Oh hi! Swipe a square tile on an empty grid tile to increase the number.");
        r.run("call Oktuto");
        EXPECT_EQ(
            b.tutoText->text->text,
            "To win, merge squares and circles with correct number and color to erase all the circles.");
        EXPECT_FALSE(b.schema[2]->activeSelf());
        EXPECT_TRUE(b.schema[1]->activeSelf());
        EXPECT_TRUE(b.tutoOn);
        r.run("call Oktuto");
        EXPECT_FALSE(b.tutoOn);
        EXPECT_TRUE(b.tutoPanel->activeSelf()) << "the second page shrinks away";
        // Half a second is longer than the 0.4 s that the panel takes to shrink. Reading the panel
        // any earlier would still find it active although the tutorial is already off.
        r.sim.waitSeconds(0.5);
        EXPECT_FALSE(b.tutoPanel->activeSelf());
    }
}

TEST(BoardBuild, TutorialTextIsTheLanguageOfTheMomentOfFilling) {
    GameRun r({}, "de");
    r.run("play 4 51");
    auto& b = r.builder();
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // "begins with". Any other text gives npos, even if the words occur further on. The same form
    // is used for the other text checks.
    EXPECT_EQ(
        b.tutoText->text->text.rfind("Fuhren Sie eine grundlegende Fliese mit der Modifikationsziegel", 0),
        0u)
        << b.tutoText->text->text;
    EXPECT_EQ(vulmek::currentLanguage(r.sim.engine()), 2);
    // Help panels and the hint button follow the language too.
    EXPECT_EQ(b.clueTranslate->text->text, "INDIZeS");
    ASSERT_NE(b.panels[15], nullptr);
    EXPECT_EQ(b.panels[15]->child("panel15Text")->text->text.rfind("Universalfliese \n \n", 0), 0u);
    EXPECT_EQ(b.tutoText->localPosition, (eng::Vec3{0, -53, 0}));
    EXPECT_TRUE(b.schema[16]->activeSelf());
    // In this tutorial the first press changes the picture from 16 to 17 and leaves the tutorial
    // open, so tutoOn has to be still true afterwards.
    r.run("call Oktuto");
    EXPECT_FALSE(b.schema[16]->activeSelf());
    EXPECT_TRUE(b.schema[17]->activeSelf());
    EXPECT_TRUE(b.tutoOn);
}

TEST(BoardBuild, AReloadShowsTheBoardAtOnceAndReopensTheTutorial) {
    for (int set : {1, 4}) {
        SCOPED_TRACE("set " + std::to_string(set));
        GameRun r;
        r.run("play " + std::to_string(set) + " 1");
        // Two presses go through both pages and close the tutorial. It is therefore known to be
        // closed before the reload, and finding it open later can only come from the reload
        // itself.
        r.run("call Oktuto");
        r.run("call Oktuto");
        // The request is a flag reached by reference. It must be set before the screen is loaded,
        // because the new builder reads it when it starts and then clears it; set later, it would
        // affect the following load instead.
        vulmek::reloadRequest(r.sim.engine()) = true;
        const int screen = r.sim.engine().screenNumber();
        r.sim.engine().loadScreen(screen);
        // The board is examined after the same two frames as in the appearance test, where
        // generation was still going on. Finding it finished this early proves that the one-by-one
        // appearance was skipped.
        r.sim.frames(2);
        auto& b = r.builder();
        EXPECT_TRUE(b.builtFromReload());
        EXPECT_TRUE(b.generationend);
        EXPECT_TRUE(b.activeElements.empty());
        EXPECT_FALSE(vulmek::reloadRequest(r.sim.engine())) << "the request is used up";
        ASSERT_FALSE(b.activeElementsCopy.empty());
        for (eng::Element* e : b.activeElementsCopy)
            EXPECT_EQ(e->localScale, (eng::Vec3{1, 1, 1})) << e->name;
        EXPECT_TRUE(b.tutoOn);
        EXPECT_TRUE(b.tutoPanel->activeSelf());
        // The page counter starts again at 0, so the reopened tutorial is on its first page. After
        // one OK press on a tutorial with more than one page it would be 1.
        EXPECT_EQ(b.int1, 0);
        // The next load is an ordinary one again.
        r.sim.engine().loadScreen(screen);
        r.sim.frames(2);
        // With the request used up, the same two frames now leave the board unfinished. A flag
        // that was not cleared would make this board complete at once as well.
        EXPECT_FALSE(r.builder().generationend);
    }
}

// Every filling operation fills the record with its number, title and tutorial; a
// name that is no operation of the catalogue changes nothing.
TEST(BoardBuild, EveryFillingOperationSetsItsNumberTitleAndTutorial) {
    // The number is listed separately because it cannot be read off the operation's name:
    // "Level104" of set 3 gives 0 and "Level101old" gives 1, whereas "Level92old" gives 92. The
    // title is always this number written out, so "Level104" is titled "0".
    struct Case {
        int set;
        const char* operation;
        int index;
        bool tuto;
        const char* textStart;  // English tutotext, "" = none
        size_t clueLength;
    };
    const std::vector<Case> cases = {
        {1, "Level2", 2, false, "", 36},
        {1, "Level50", 50, false, "", 36},
        {1, "Level36", 36, true, "Use equal tile to stop any number modification", 36},
        {1, "Level46", 46, true, "Merge a Basic tile with the Different tile", 36},
        {1, "Level66", 66, true, "The Plus tile enable the incrementation.", 36},
        {1, "Level100", 100, false, "", 36},
        {2, "Level3", 3, false, "", 56},
        {2, "Level26", 26, false, "", 56},
        {2, "Level27", 27, false, "", 63},
        {2, "Level21", 21, true, "Merge a basic tile with a color tile to change his color", 63},
        {2, "Level76", 76, true, "Merge a basic tile of the same color of this tile", 63},
        {3, "Level46", 46, true, "Merge a multiplication tile to realize an operation", 36},
        {3, "Level76", 76, true, "You can move the black tile", 36},
        {3, "Level101", 101, false, "", 36},
        {3, "Level102", 102, false, "", 36},
        {3, "Level103", 103, false, "", 36},
        {3, "Level104", 0, false, "", 36},
        {3, "Level92old", 92, false, "", 36},
        {3, "Level101old", 1, false, "", 36},
        {3, "Level102old", 0, false, "", 36},
        {3, "Level103old", 0, false, "", 36},
        {3, "Level104old", 0, false, "", 36},
        {4, "Level90old", 90, false, "", 63},
        {4, "Level91old", 91, false, "", 63},
        {4, "Level100", 100, true, "Thank you to played to Vulmek, i hope you enjoyed it!", 63},
    };
    GameRun r;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.set) + " " + c.operation);
        // Level 1 of each set is a tutorial level and leaves tuto true and a text in the record.
        // An operation expected to give false and an empty text must therefore reset them itself;
        // the order of the cases does not matter.
        r.run("play " + std::to_string(c.set) + " 1");  // a tutorial level first
        auto* cat = vulmek::LevelCatalogue::ofSet(r.sim.engine(), c.set);
        ASSERT_NE(cat, nullptr);
        ASSERT_TRUE(r.sim.engine().sendMessage(cat->element(), c.operation));
        EXPECT_EQ(cat->chosenName, c.operation);
        EXPECT_EQ(cat->index, c.index);
        EXPECT_EQ(cat->titre, std::to_string(c.index));
        EXPECT_EQ(cat->tuto, c.tuto);
        // The empty case needs its own comparison, because every string begins with the empty
        // string: a prefix check against "" would accept any leftover text.
        if (*c.textStart)
            EXPECT_EQ(cat->tutotext.rfind(c.textStart, 0), 0u) << cat->tutotext;
        else
            EXPECT_EQ(cat->tutotext, "");
        // The board's lists have one entry per cell, and the hint list alone may be shorter. In
        // set 2, levels 3 and 26 have 56 hint entries against 63 cells, which is why its length
        // comes from the case.
        const size_t cells = c.set == 1 || c.set == 3 ? 36 : 63;
        EXPECT_EQ(cat->LevelChosen.size(), cells);
        EXPECT_EQ(cat->ValueChosen.size(), cells);
        EXPECT_EQ(cat->ColorTextChosen.size(), cells);
        EXPECT_EQ(cat->ClueChosen.size(), c.clueLength);
        // The level is played on the set's screen with its own title.
        r.sim.engine().loadScreen(std::string(vulmek::levels::playScreenName(cat->catalogue())));
        r.sim.frames(2);
        EXPECT_EQ(r.builder().myText5, std::to_string(c.index));
        EXPECT_EQ(r.builder().indexthislevel, c.index);
        EXPECT_EQ(r.builder().tutoOn, c.tuto);
    }
    // A name that is no operation of the catalogue at all is refused by the message.
    r.run("play 1 2");
    auto* cat = r.sim.engine().instance<vulmek::LevelBuild>();
    ASSERT_NE(cat, nullptr);
    // Which names exist depends on the catalogue: "Level101" is accepted by set 3 but unknown to
    // set 1. The refusal must also leave the record alone, so it still holds "Level2" from the
    // command above.
    EXPECT_FALSE(r.sim.engine().sendMessage(cat->element(), "Level101"));
    EXPECT_FALSE(r.sim.engine().sendMessage(cat->element(), "Level0"));
    EXPECT_EQ(cat->chosenName, "Level2");
    EXPECT_EQ(cat->index, 2);
    // Every level of the shipped files has its board.
    EXPECT_FALSE(r.logged("LevelBuild: Level50 is not in leveldata/LevelBuild.json; its board is empty"));
}

// tuto is true exactly on the tutorial levels of each catalogue, and every other
// level empties the tutorial text.
TEST(BoardBuild, TutorialLevelsAreExactlyTheListedOnes) {
    // The listed levels are the ones whose texts and pictures are checked in the tutorial test
    // further down. A tutorial added to or taken from a catalogue has to be changed in both
    // tables.
    const std::map<int, std::vector<int>> tutorials = {
        {1, {1, 11, 36, 46, 56, 66}}, {2, {1, 21, 41, 76}}, {3, {1, 16, 46, 76}}, {4, {1, 26, 51, 76, 100}}};
    GameRun r;
    for (const auto& [set, listed] : tutorials) {
        r.run("play " + std::to_string(set) + " 1");
        auto* cat = vulmek::LevelCatalogue::ofSet(r.sim.engine(), set);
        ASSERT_NE(cat, nullptr);
        for (int n = 1; n <= 100; ++n) {
            SCOPED_TRACE("set " + std::to_string(set) + " level " + std::to_string(n));
            // All 100 operations go to the same record in rising order and no screen is loaded in
            // between. A flag or text left over from a tutorial level would thus show up on the
            // level after it, for example on level 2 after level 1.
            ASSERT_TRUE(r.sim.engine().sendMessage(cat->element(), "Level" + std::to_string(n)));
            const bool tuto = std::find(listed.begin(), listed.end(), n) != listed.end();
            EXPECT_EQ(cat->tuto, tuto);
            EXPECT_EQ(cat->tutotext.empty(), !tuto);
            EXPECT_EQ(cat->index, n);
        }
    }
}

// The texts are those of the language of the moment of filling; a language index
// outside 0..3 keeps the previous texts.
TEST(BoardBuild, TutorialTextsFollowTheLanguageAtFilling) {
    struct Case {
        int language;
        const char* operation;
        const char* text;   // expected tutotext start
        const char* text1;  // expected tutotext1 start
    };
    // The rows build on each other and must stay in this order. Row four leaves the Spanish second
    // page; French level 16 replaces the first text only; languages 7 and -1 then change neither,
    // not even for level 1; level 2 empties the first text and still keeps the second.
    const std::vector<Case> cases = {
        {0, "Level1", "Oh hi!", "To win, merge"},
        {1, "Level1", "Oh salut!", "Fusionnez les carres"},
        {2, "Level1", "Oh hallo!", "Zu gewinnen,"},
        {3, "Level1", "¡Oh hola!", "Para ganar,"},
        {1, "Level16", "Utilisez une tuile de teleportation", "Para ganar,"},  // second page stays
        {7, "Level46", "Utilisez une tuile de teleportation", "Para ganar,"},  // unknown language
        {-1, "Level1", "Utilisez une tuile de teleportation", "Para ganar,"},
        {2, "Level2", "", "Para ganar,"},  // no tutorial: the text is emptied
        {2, "Level76", "Sie konnen die schwarze Fliese bewegen", "Para ganar,"},
    };
    GameRun r;
    r.run("play 3 2");
    auto* cat = r.sim.engine().instance<vulmek::LevelBuild2nd>();
    ASSERT_NE(cat, nullptr);
    auto* preload = r.sim.engine().instance<vulmek::Preload>();
    ASSERT_NE(preload, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.language) + " " + c.operation);
        // The index is written straight into the preload object, so the next filling sees it
        // without a restart. It also allows values such as 7 and -1 that stand for no language.
        preload->languageInt = c.language;
        ASSERT_TRUE(r.sim.engine().sendMessage(cat->element(), c.operation));
        if (*c.text)
            EXPECT_EQ(cat->tutotext.rfind(c.text, 0), 0u) << cat->tutotext;
        else
            EXPECT_EQ(cat->tutotext, "");
        EXPECT_EQ(cat->tutotext1.rfind(c.text1, 0), 0u) << cat->tutotext1;
    }
    // Changing the language afterwards leaves the filled record as it is.
    preload->languageInt = 2;
    ASSERT_TRUE(r.sim.engine().sendMessage(cat->element(), "Level16"));
    preload->languageInt = 1;
    EXPECT_EQ(cat->tutotext,
              "Verwenden Sie eine Teleportations-Fliese, um eine grundlegende Fliese zu teleportieren");
    // The language is French by now, yet the board has to show the German text. The builder
    // therefore copies what the record holds and does not look the text up again when the screen
    // starts.
    r.sim.engine().loadScreen("EasyGrid2nd");
    r.sim.frames(2);
    EXPECT_EQ(r.builder().tutoText->text->text, cat->tutotext);
}

// Two rules of the record are checked: the hint list keeps its own length and is not filled up to
// the board's 63 cells, and a filling replaces only what it sets. Level 11 has one page, so the
// second page of level 1 remains, while the first text is rewritten or emptied each time.
TEST(BoardBuild, FillingFollowsTheRecordRules) {
    GameRun r;
    r.run("play 2 3");
    auto* hard = r.sim.engine().instance<vulmek::LevelBuildHard>();
    ASSERT_NE(hard, nullptr);
    EXPECT_EQ(hard->ClueChosen.size(), 56u) << "level 3 keeps its short hint list";
    EXPECT_EQ(hard->LevelChosen.size(), 63u);
    r.run("play 1 1");
    auto* easy = r.sim.engine().instance<vulmek::LevelBuild>();
    ASSERT_NE(easy, nullptr);
    EXPECT_FALSE(easy->tutotext1.empty());
    r.run("call Level11");
    EXPECT_EQ(easy->tutotext1,
              "To win, merge squares and circles with correct number and color to erase all the circles.")
        << "level 11 leaves the second page as level 1 set it";
    r.run("call Level2");
    EXPECT_EQ(easy->tutotext, "") << "a level without tutorial empties the text";
    EXPECT_FALSE(easy->tuto);
}

// The screen is loaded without a play command, so no catalogue record is chosen. The builder must
// end with an empty board that counts as generated, and must write a log line naming the screen,
// instead of waiting for elements that never come.
TEST(BoardBuild, ThePlayScreenWithoutASelectedLevelIsEmpty) {
    GameRun r;
    r.sim.engine().loadScreen("NotEasyGrid2nd");
    r.sim.frames(3);
    auto& b = r.builder();
    EXPECT_TRUE(b.activeElementsCopy.empty());
    EXPECT_TRUE(b.generationend);
    EXPECT_TRUE(r.logged("GridMakerHard: no level is selected on \"NotEasyGrid2nd\""));
}

TEST(BoardBuild, BrokenLevelFilesAreReportedWithFileLevelAndField) {
    struct Case {
        const char* dir;
        int set;
        const char* level;
        // Each entry is looked up on its own, so the file position and the words "JSON syntax
        // error" need not stand in the same log line. The order of the messages is not checked
        // either.
        std::vector<std::string> lines;
        size_t tiles;  // tiles of the level once selected (0 = not playable)
    };
    // In the "field" directory a single bad level is dropped and the rest is kept: level 2 has 62
    // entries instead of 63 and gives no tiles, while level 3 of the same file is still played
    // with its 8 tiles. In the "syntax" directory one file cannot be parsed and another is absent,
    // and both leave their set without levels.
    const std::vector<Case> cases = {
        {"tests/board/levels/syntax", 1, "1", {"leveldata/LevelBuild.json:4:", "JSON syntax error"}, 0},
        {"tests/board/levels/field",
         2,
         "2",
         {"leveldata/LevelBuildHard.json: level \"Level2\": field \"LevelChosen\": expected 63 entries, "
          "found 62",
          "1 level(s) kept"},
         0},
        {"tests/board/levels/field", 2, "3", {"field \"LevelChosen\""}, 8},
        {"tests/board/levels/syntax",
         3,
         "1",
         {"LevelBuild2nd: the level file leveldata/LevelBuild2nd.json is missing; the catalogue holds no "
          "level"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dir) + " set " + std::to_string(c.set) + " level " + c.level);
        GameRun r(c.dir);
        // The command itself has to succeed even for a level that cannot be played, as the helper
        // asserts it. The trouble shows in the log and in an empty board, not as a command error.
        r.run("play " + std::to_string(c.set) + " " + c.level);
        for (auto& l : c.lines) EXPECT_TRUE(r.logged(l)) << l;
        const ordered_json d = r.sim.dump();
        EXPECT_EQ(d["tiles"].size(), c.tiles);
    }
}

// The broken files are told at start-up, on the home screen, before any level is chosen.
TEST(BoardBuild, BrokenLevelFilesAreReportedAtStartUp) {
    // No play command is given, so the messages can come only from the start-up. Both kinds of
    // damage in this directory must be reported, the unreadable file and the missing one.
    GameRun r("tests/board/levels/syntax");
    r.sim.frames(3);
    EXPECT_EQ(r.sim.dump()["screen"], "Accueil");
    EXPECT_TRUE(r.logged("leveldata/LevelBuild.json:4:"));
    EXPECT_TRUE(r.logged("LevelBuild2nd: the level file leveldata/LevelBuild2nd.json is missing"));
}

// A missing level file is written to stderr once by each game that reads it: a
// second game in the process (a test, a tool) says it again, its own reads do not.
TEST(BoardBuild, EachGameSaysAMissingLevelFileOnceOnStderr) {
    const std::string line =
        "vulmek: LevelBuild2nd: the level file leveldata/LevelBuild2nd.json is missing; the catalogue holds "
        "no level\n";
    // Counts whole lines, since the searched text includes the "vulmek: " prefix and the final
    // line break. Each search starts one character after the last hit, which finds repeats and
    // ends at npos.
    auto count = [&](const std::string& said) {
        size_t n = 0;
        for (size_t at = said.find(line); at != std::string::npos; at = said.find(line, at + 1)) ++n;
        return n;
    };
    testing::internal::CaptureStderr();
    {
        // The game lives in an inner block so that it is destroyed before the captured text is
        // fetched, and anything it writes on the way out is counted too. Playing the set twice
        // gives a repeated message the chance to appear.
        GameRun a("tests/board/levels/syntax");
        a.run("play 3 1");
        a.run("play 3 1");
    }
    const std::string first = testing::internal::GetCapturedStderr();
    // GoogleTest can capture stderr only once at a time, so the first capture is fetched and
    // closed before the second begins. Separate captures are what allows the lines to be counted
    // for each game.
    testing::internal::CaptureStderr();
    {
        GameRun b("tests/board/levels/syntax");
        b.run("play 3 1");
    }
    const std::string second = testing::internal::GetCapturedStderr();
    EXPECT_EQ(count(first), 1u) << first;
    EXPECT_EQ(count(second), 1u) << "the second game stays silent because the first said it:\n" << second;
}

// Every tutorial level of the four catalogues: where its text goes, which picture
// comes with the first page, and what each OK press does.
TEST(BoardBuild, EveryTutorialLevelShowsItsPictureAndClosesAsListed) {
    // The three ways in which the first OK press can act: close the panel in the same frame, go on
    // to the second text with its picture, or keep the text and exchange only the picture. After
    // the latter two, a second press closes the tutorial.
    enum class Ok { Once, SecondPage, SwapPictures };
    struct Case {
        int set;
        int level;
        eng::Vec3 textAt;
        std::vector<size_t> first;  // pictures shown with the first page
        Ok ok;
        std::vector<size_t> second;  // after the first OK press (two-page tutorials)
        float fontSize;              // of the tutorial text, 0 = as laid out
    };
    // The text position goes by screen, with two exceptions: level 76 of set 3 uses -48 instead of
    // -65, and level 100 of set 4 stays at the laid-out origin, where it also shows no picture.
    const eng::Vec3 easy{0, -50, 0}, easy1{0, -65, 0}, easy2{0, -48, 0}, hard{0, -63, 0}, hard1{0, -53, 0},
        laid{0, 0, 0};
    const std::vector<Case> cases = {
        {1, 1, easy, {2}, Ok::SecondPage, {1}, 0},
        {1, 11, easy, {3}, Ok::Once, {}, 0},
        {1, 36, easy, {4}, Ok::Once, {}, 0},
        {1, 46, easy, {6}, Ok::Once, {}, 7},
        {1, 56, easy, {5}, Ok::Once, {}, 0},
        {1, 66, easy, {7}, Ok::Once, {}, 0},
        {3, 1, easy1, {2}, Ok::SecondPage, {1}, 0},
        {3, 16, easy1, {14}, Ok::Once, {}, 0},
        {3, 46, easy1, {19}, Ok::SwapPictures, {20}, 0},
        {3, 76, easy2, {12}, Ok::SwapPictures, {13}, 0},
        {2, 1, hard, {2}, Ok::SecondPage, {1}, 0},
        {2, 21, hard, {8}, Ok::Once, {}, 0},
        {2, 41, hard, {10}, Ok::Once, {}, 0},
        {2, 76, hard, {11}, Ok::Once, {}, 0},
        {4, 1, hard1, {2}, Ok::SecondPage, {1}, 0},
        {4, 26, hard1, {15}, Ok::Once, {}, 0},
        {4, 51, hard1, {16}, Ok::SwapPictures, {17}, 0},
        {4, 76, hard1, {18}, Ok::SwapPictures, {21}, 0},
        {4, 100, laid, {}, Ok::Once, {}, 0},
    };
    // Collects the numbers of the active pictures in rising order, so comparing the lists also
    // detects a picture that should be off. Numbering starts at 1, and slots without a picture on
    // this screen are null and are passed over.
    auto shown = [](vulmek::BoardBuilder& b) {
        std::vector<size_t> out;
        for (size_t k = 1; k < b.schema.size(); ++k)
            if (b.schema[k] && b.schema[k]->activeSelf()) out.push_back(k);
        return out;
    };
    GameRun r;
    for (const Case& c : cases) {
        SCOPED_TRACE("set " + std::to_string(c.set) + " level " + std::to_string(c.level));
        r.run("play " + std::to_string(c.set) + " " + std::to_string(c.level));
        auto& b = r.builder();
        ASSERT_NE(b.tutoPanel, nullptr);
        ASSERT_NE(b.tutoText, nullptr);
        EXPECT_TRUE(b.tutoOn);
        EXPECT_TRUE(b.tutoPanel->activeSelf());
        EXPECT_FALSE(b.tutoText->text->text.empty());
        EXPECT_EQ(b.tutoText->localPosition, c.textAt);
        EXPECT_EQ(shown(b), c.first);
        // Only level 46 of set 1 has a size of its own, 7, and automatic fitting must be off with
        // it. For a case with 0 nothing is checked.
        if (c.fontSize > 0) {
            EXPECT_EQ(b.tutoText->text->fontSize, c.fontSize);
            EXPECT_FALSE(b.tutoText->text->bestFit);
        }
        // Kept before the press, because for a picture exchange the text afterwards must be the
        // same as this one. The builder's text element is changed in place and could not tell.
        const std::string firstPage = b.tutoText->text->text;
        r.run("call Oktuto");
        if (c.ok == Ok::Once) {
            EXPECT_FALSE(b.tutoOn);
            EXPECT_FALSE(b.tutoPanel->activeSelf()) << "a one-page tutorial closes at once";
            continue;
        }
        EXPECT_TRUE(b.tutoOn);
        EXPECT_EQ(b.int1, 1);
        EXPECT_TRUE(b.tutoPanel->activeSelf());
        EXPECT_EQ(shown(b), c.second);
        if (c.ok == Ok::SecondPage)
            EXPECT_EQ(b.tutoText->text->text, b.tutotext1);
        else
            EXPECT_EQ(b.tutoText->text->text, firstPage) << "only the pictures change";
        r.run("call Oktuto");
        EXPECT_FALSE(b.tutoOn);
        EXPECT_TRUE(b.tutoPanel->activeSelf()) << "the last page shrinks away over 0.4 s";
        // At 0.3 s the shrinking is still going on and the panel must be active; at 0.5 s it is
        // over. The two readings enclose the 0.4 s, so a panel that closes too early fails as well
        // as one that never closes.
        r.sim.waitSeconds(0.3);
        EXPECT_TRUE(b.tutoPanel->activeSelf());
        r.sim.waitSeconds(0.2);
        EXPECT_FALSE(b.tutoPanel->activeSelf());
    }
}

// The hint button and the help panels of each play screen, in the four languages;
// panels the screen does not fill stay as laid out.
TEST(BoardBuild, HintButtonAndHelpPanelsAreWrittenPerScreenAndLanguage) {
    struct Lang {
        const char* code;
        const char* hint;
        std::vector<const char*> titles;  // panel1 ... panel15, the words before " \n \n"
    };
    const std::vector<Lang> langs = {
        {"en",
         "HINTS",
         {"Basic tile", "Circle tile", "Calcul tile", "Color Calcul tile", "equal tile and Different",
          "Plus tile and Minus tile", "Color tile", "White circle tile", "equal calcul tile",
          "Teleportation tiles", "Black tile", "Multiplication tile", "White Color tile",
          "Calcul circle tile", "Universal tile"}},
        {"fr",
         "INDICeS",
         {"Tuile de base", "Cercle", "Tuile de calcul", "Tuile de calcul de couleur",
          "Tuile egale et tuile differente", "Tuile Plus et Tuile Moins", "Tuile de couleur", "Cercle blanc",
          "Tuile calcul egal", "Tuiles de teleportation", "Tuile noire", "Tuile de multiplication",
          "Tuile de couleur blanche", "Cercle de calcul", "Tuile universelle"}},
        {"de",
         "INDIZeS",
         {"Grundlegende Fliese", "Kreisfliese", "Kalkul Fliese", "Farbe Kalkul Fliese",
          "Gleiche Fliese und verschiedene Fliesen", "Plus Fliesen- und Minusfliesen", "Farbfliese",
          "Weiße Kreisfliese", "Gleiche Calcul-Fliese", "Teleportation Fliesen", "Schwarze Fliese",
          "Multiplikationsfliese", "Weiße Farbfliese", "Kalkul Kreisfliese", "Universalfliese"}},
        {"es",
         "PISTAS",
         {"Baldosa basica", "Circulo de baldosas", "Baldosa de calculo", "Color de calculo de color",
          "Baldosas iguales y baldosas diferentes", "Plus azulejos y menos de azulejos", "Baldosa",
          "Azulejo blanco circulo", "Baldosa igual de calculo", "Azulejos de teletransportacion",
          "Azulejo negro", "Baldosas de multiplicar", "Azulejo de color blanco",
          "Calculo de circulo de baldosas", "Azulejo universal"}},
    };
    // The number of help panels on each set's screen. They are always the first ones of the list:
    // set 1 has panels 1 to 6, so its titles end with the plus and minus tiles, and set 4 has all
    // 15.
    const std::vector<std::pair<int, size_t>> screens = {{1, 6}, {3, 12}, {2, 9}, {4, 15}};
    for (const Lang& l : langs) {
        GameRun r({}, l.code);
        for (auto [set, count] : screens) {
            SCOPED_TRACE(std::string(l.code) + " set " + std::to_string(set));
            // Level 2 is no tutorial level in any of the sets, so the button and the panels are
            // read on a board without an open tutorial.
            r.run("play " + std::to_string(set) + " 2");
            auto& b = r.builder();
            ASSERT_NE(b.clueTranslate, nullptr);
            EXPECT_EQ(b.clueTranslate->text->text, l.hint);
            for (size_t k = 1; k <= 15; ++k) {
                SCOPED_TRACE("panel" + std::to_string(k));
                eng::Element* panel = b.panels[k];
                // The panel table can be indexed up to 15 on each screen, with null in the places
                // the screen lacks. Code that walks over the panels has to test for that.
                if (k > count) {
                    EXPECT_EQ(panel, nullptr) << "the screen has no such panel";
                    continue;
                }
                ASSERT_NE(panel, nullptr);
                const std::string text = panel->child("panel" + std::to_string(k) + "Text")->text->text;
                // The separator after the title is part of the comparison, so a title cannot match
                // a longer one that begins alike. Spanish panel 7 must be "Baldosa" and nothing
                // more; "Baldosa basica" in its place would fail.
                EXPECT_EQ(text.rfind(std::string(l.titles[k - 1]) + " \n \n", 0), 0u) << text;
            }
        }
    }
}

}  // namespace
