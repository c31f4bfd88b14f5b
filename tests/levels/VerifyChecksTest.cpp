// The whole-set checks of verify: progression, tutorial flags, boards alike.
#include <gtest/gtest.h>

#include "LevelTestSupport.h"
#include "VerifyChecks.h"

namespace vulmek::tools {
namespace {

using levels::LevelFile;
using levels::LevelRecord;
using levels::test::blankLevel;
namespace cell = levels::cell;

// Writes one "level: check: message" line per finding. The tests stream it into their
// expectations, so a failure shows the whole list that was reported and not just the finding that
// was looked for.
std::string findingsText(const std::vector<CatalogueFinding>& fs) {
    std::string s;
    for (const auto& f : fs) s += f.level + ": " + f.check + ": " + f.message + "\n";
    return s;
}

// The level must match exactly, so "" picks out the findings about the set as a whole. rfind with
// position 0 can only match at index 0, which makes it a prefix test: a message may go on after
// the given words.
bool hasFinding(const std::vector<CatalogueFinding>& fs, const std::string& level, const std::string& start) {
    for (const auto& f : fs)
        if (f.level == level && f.message.rfind(start, 0) == 0) return true;
    return false;
}

// A level of its own: one tile at `tileCell` and a circle whose number tells the
// levels apart.
LevelRecord simpleLevel(std::string_view catalogue, const std::string& name, int tileCell, int circleCell,
                        int number) {
    LevelRecord r = blankLevel(catalogue, name);
    // The two texts are optional and are filled only where blankLevel created them, so a level
    // without a tutorial page stays without one.
    if (r.tutotext) r.tutotext = levels::LocalText{"a", "b", "c", "d"};
    if (r.tutotext1) r.tutotext1 = levels::LocalText{"a", "b", "c", "d"};
    r.LevelChosen[tileCell] = cell::BlueTile;
    r.LevelChosen[circleCell] = cell::BlueCircle;
    // The two arrays run in parallel: LevelChosen says what stands in a cell, and ValueChosen at
    // the same index holds its number or its value code.
    r.ValueChosen[circleCell] = number;
    return r;
}

// Every regular level of LevelBuild, each different, holding just what the set
// brings in at its level (so the file passes), with every kind back later.
LevelFile fullLevelBuild() {
    LevelFile f{"LevelBuild", {}};
    // Cells 0 and 5 are the same in all 100 levels, so only the circle's number, 1 to 100, keeps
    // them from being reported as the same board. Cell 14 stays free for put.
    for (int n = 1; n <= 100; ++n)
        f.levels.push_back(simpleLevel("LevelBuild", "Level" + std::to_string(n), 0, 5, n));
    // Takes the level's number, counted from 1, and overwrites cell 14. A level can hold only one
    // kind this way, so the five lists below must not share a level: a second put would replace
    // the first and take away a kind the set needs there.
    auto put = [&](int level, int value) {
        LevelRecord& r = f.levels[level - 1];
        r.LevelChosen[14] = cell::WhiteTile;
        r.ValueChosen[14] = value;
    };
    // Each list starts with the level where its kind arrives and goes on with three later levels
    // where it comes back. Moving a first entry earlier, or dropping it, breaks the progression
    // the check expects.
    for (int n : {11, 20, 30, 40}) put(n, 2);  // calcul
    for (int n : {36, 50, 60, 70}) put(n, levels::value::Equal);
    for (int n : {46, 51, 61, 71}) put(n, levels::value::Different);
    for (int n : {56, 62, 72, 82}) put(n, levels::value::Minus);
    for (int n : {66, 77, 88, 99}) put(n, levels::value::Plus);
    return f;
}

TEST(VerifyProgression, AFullSetThatKeepsTheTablePasses) {
    // The baseline for the tests below: as the untouched set gives no finding, what they report
    // comes from the cells they change.
    const auto fs = checkCatalogue(fullLevelBuild());
    EXPECT_TRUE(fs.empty()) << findingsText(fs);
}

TEST(VerifyProgression, KindsEarlyMissingOrForeignAreNamed) {
    LevelFile f = fullLevelBuild();
    // Level20 already has a white tile at cell 14 from the calcul list, so changing the value
    // alone turns it into an equal tile.
    f.levels[19].ValueChosen[14] = levels::value::Equal;      // Level20: equal before 36
    // Only the cell's code is cleared. The Equal value stays behind in ValueChosen, so this also
    // shows that a value in an empty cell does not count as holding the kind.
    f.levels[35].LevelChosen[14] = cell::Empty;               // Level36 without its equal tile
    f.levels[89].ValueChosen[0] = levels::value::ColourTile;  // Level90: a colour tile, never in LevelBuild
    const auto fs = checkCatalogue(f);
    EXPECT_TRUE(hasFinding(fs, "Level20", "holds a equal element, which LevelBuild brings in at level 36"))
        << findingsText(fs);
    EXPECT_TRUE(hasFinding(fs, "Level36", "is where equal first appears in LevelBuild, but holds none"))
        << findingsText(fs);
    EXPECT_TRUE(hasFinding(fs, "Level90", "holds a colour element, which LevelBuild never uses"))
        << findingsText(fs);
}

TEST(VerifyProgression, AKindThatNeverComesBackIsNamedOnlyOnAFullSet) {
    LevelFile f = fullLevelBuild();
    // Clears the three returns of plus and leaves its arrival at 66, hence the "0 levels" in the
    // expected message.
    for (int n : {77, 88, 99}) f.levels[n - 1].LevelChosen[14] = cell::Empty;  // plus only at 66
    auto fs = checkCatalogue(f);
    EXPECT_TRUE(hasFinding(fs, "", "plus comes back in 0 levels after its arrival at level 66"))
        << findingsText(fs);
    // The same levels without the rest of the set: nothing to say about coming back.
    f.levels.erase(f.levels.begin() + 10, f.levels.begin() + 20);
    // The erase took out indexes 10 to 19, which are Level11 to Level20, and left 90 records. Plus
    // still stands only at 66, yet the finding has to disappear because the set is no longer full.
    fs = checkCatalogue(f);
    EXPECT_FALSE(hasFinding(fs, "", "plus comes back")) << findingsText(fs);
}

TEST(VerifyTutorials, FlagsAndTextsExactlyOnTheTutorialLevels) {
    LevelFile f{"LevelBuildHard", {}};
    LevelRecord notFlagged = simpleLevel("LevelBuildHard", "Level21", 0, 5, 1);
    // A colour tile on Level21 makes it a tutorial level in this set; with the flag forced to
    // false below, flag and board disagree.
    notFlagged.LevelChosen[9] = cell::BlueTile, notFlagged.ValueChosen[9] = levels::value::ColourTile;
    notFlagged.tuto = false;
    LevelRecord flagged = simpleLevel("LevelBuildHard", "Level22", 0, 5, 2);
    flagged.tuto = true;
    LevelRecord halfText = simpleLevel("LevelBuildHard", "Level41", 0, 5, 3);
    halfText.LevelChosen[9] = cell::WhiteCircle;
    // Empties one language and keeps the page, so the finding has to name the language. The arrow
    // needs a text to be there, which means blankLevel must create one for Level41.
    halfText.tutotext->de.clear();
    LevelRecord secondPage = simpleLevel("LevelBuildHard", "Level1", 0, 5, 4);
    // Drops the whole second page, unlike the single emptied language above.
    secondPage.tutotext1.reset();
    // The records are copied here, so changes to them must come before this line. Their order does
    // not matter to the test, which looks findings up by level name.
    f.levels = {notFlagged, flagged, halfText, secondPage};
    const auto fs = checkCatalogue(f);
    EXPECT_TRUE(hasFinding(fs, "Level21", "opens a tutorial in LevelBuildHard, but tuto is false"))
        << findingsText(fs);
    EXPECT_TRUE(hasFinding(fs, "Level22", "opens no tutorial, but tuto is true")) << findingsText(fs);
    EXPECT_TRUE(hasFinding(fs, "Level41", "tutotext has no German text")) << findingsText(fs);
    EXPECT_TRUE(hasFinding(fs, "Level1", "is the first level of the set without its second page"))
        << findingsText(fs);
}

TEST(VerifyRecords, TheShortHintListsStayShort) {
    LevelRecord level26 = simpleLevel("LevelBuildHard", "Level26", 0, 5, 1);
    level26.LevelChosen[9] = cell::BlueTile, level26.ValueChosen[9] = levels::value::ColourTile;
    level26.ClueChosen.resize(56);
    // The bare prefix "stores" rules out a complaint about any length, while the expectation
    // further down spells out the full message.
    EXPECT_FALSE(hasFinding(checkCatalogue(LevelFile{"LevelBuildHard", {level26}}), "Level26", "stores"));
    // Appends seven zeros to the 56 entries, one list length the check must refuse for this level.
    level26.ClueChosen.resize(63, 0);
    const auto fs = checkCatalogue(LevelFile{"LevelBuildHard", {level26}});
    EXPECT_TRUE(hasFinding(fs, "Level26", "stores 63 hint ranks; this level keeps a list of 56"))
        << findingsText(fs);
}

TEST(VerifyDuplicates, BoardsAlikeUpToTranslationAndMirrors) {
    // 6 x 6: tile at (1,1), circle 3 at (1,3), calcul +1 at (2,1).
    auto board = [](const std::string& name, std::vector<std::tuple<int, int, int>> elements) {
        LevelRecord r = blankLevel("LevelBuild2nd", name);
        // Each element is {cell, code, value}, and a cell is row * 6 + column with both counted
        // from 0: 7 is (1,1), 9 is (1,3) and 13 is (2,1).
        for (auto [c, code, v] : elements) r.LevelChosen[c] = code, r.ValueChosen[c] = v;
        return r;
    };
    const LevelRecord original =
        board("Level20", {{7, cell::BlueTile, 0}, {9, cell::BlueCircle, 3}, {13, cell::WhiteTile, 1}});
    struct Case {
        const char* what;
        LevelRecord other;
        bool alike;
    };
    // A mirrored board is also shifted in some rows. Up-down sends row r to 5 - r, so cells 7, 9
    // and 13 become 25, 27 and 19; moved up two rows they are the 13, 15 and 7 listed. The
    // diagonal swaps row and column: 9 at (1,3) becomes 19 at (3,1).
    const std::vector<Case> cases = {
        {"moved one row down and one column right",
         board("Level21", {{14, cell::BlueTile, 0}, {16, cell::BlueCircle, 3}, {20, cell::WhiteTile, 1}}),
         true},
        {"left-right mirror",
         board("Level21", {{10, cell::BlueTile, 0}, {8, cell::BlueCircle, 3}, {16, cell::WhiteTile, 1}}),
         true},
        {"up-down mirror",
         board("Level21", {{13, cell::BlueTile, 0}, {15, cell::BlueCircle, 3}, {7, cell::WhiteTile, 1}}),
         true},
        {"diagonal mirror on the square board",
         board("Level21", {{7, cell::BlueTile, 0}, {19, cell::BlueCircle, 3}, {8, cell::WhiteTile, 1}}),
         true},
        {"another number",
         board("Level21", {{7, cell::BlueTile, 0}, {9, cell::BlueCircle, 4}, {13, cell::WhiteTile, 1}}),
         false},
        {"another colour",
         board("Level21", {{7, cell::GreenTile, 0}, {9, cell::BlueCircle, 3}, {13, cell::WhiteTile, 1}}),
         false},
        {"another shape",
         board("Level21", {{7, cell::BlueTile, 0}, {9, cell::BlueCircle, 3}, {14, cell::WhiteTile, 1}}),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto fs = checkCatalogue(LevelFile{"LevelBuild2nd", {original, c.other}});
        // The later level of the pair carries the finding and names the earlier one. Comparing
        // with alike tests both directions, so a pair wrongly reported fails just like a pair
        // missed.
        EXPECT_EQ(hasFinding(fs, "Level21", "holds the same board as Level20"), c.alike) << findingsText(fs);
    }
}

TEST(VerifyDuplicates, TheTallBoardHasNoDiagonalMirror) {
    // On 7 x 9 a transposed board is another board (it may not even fit).
    LevelRecord a = blankLevel("LevelBuildHard2nd", "Level20");
    // With seven columns a cell is row * 7 + column, so 8 is (1,1) and 10 is (1,3). The second
    // board has 22, which is (3,1): the same pair with row and column swapped.
    a.LevelChosen[8] = cell::BlueTile, a.LevelChosen[10] = cell::BlueCircle,
    a.ValueChosen[10] = 2;  // (1,1), (1,3)
    LevelRecord b = blankLevel("LevelBuildHard2nd", "Level21");
    b.LevelChosen[8] = cell::BlueTile, b.LevelChosen[22] = cell::BlueCircle,
    b.ValueChosen[22] = 2;  // (1,1), (3,1)
    EXPECT_NE(boardShapeKey("LevelBuildHard2nd", a), boardShapeKey("LevelBuildHard2nd", b));
    // The same two shapes on the square board are one board.
    LevelRecord c = blankLevel("LevelBuild2nd", "Level20");
    c.LevelChosen[7] = cell::BlueTile, c.LevelChosen[9] = cell::BlueCircle,
    c.ValueChosen[9] = 2;  // (1,1), (1,3)
    LevelRecord d = blankLevel("LevelBuild2nd", "Level21");
    // The same two places in six columns: 19 is 3 * 6 + 1, so (3,1) again.
    d.LevelChosen[7] = cell::BlueTile, d.LevelChosen[19] = cell::BlueCircle,
    d.ValueChosen[19] = 2;  // (1,1), (3,1)
    EXPECT_EQ(boardShapeKey("LevelBuild2nd", c), boardShapeKey("LevelBuild2nd", d));
    // A board with no elements has the empty string as its key.
    EXPECT_EQ(boardShapeKey("LevelBuild2nd", blankLevel("LevelBuild2nd", "Level5")), "");
}

TEST(VerifyChecksOnShippedFiles, EveryCatalogueKeepsItsSetsRules) {
    for (std::string_view catalogue : levels::kCatalogueNames) {
        std::vector<levels::LevelError> errors;
        const LevelFile f =
            levels::parseLevelFile(levels::test::readLevelData(std::string(catalogue) + ".json"),
                                   std::string(catalogue) + ".json", errors);
        const auto fs = checkCatalogue(f);
        // EXPECT rather than ASSERT, so one catalogue with findings does not hide those of the
        // catalogues after it.
        EXPECT_TRUE(fs.empty()) << catalogue << "\n" << findingsText(fs);
    }
}

}  // namespace
}  // namespace vulmek::tools
