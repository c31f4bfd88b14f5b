// The vulmek-levels subcommands on small level files written by the test.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "LevelsTool.h"
#include "board/LevelFormat.h"

namespace vulmek::tools {
namespace {

namespace lv = vulmek::levels;

// Builds a record for a 36-cell, 6 x 6 board, where cell = row * 6 + column. Each pair is a cell
// and what goes there: an element code, its number, or a circle's hint rank. Cells left out stay
// 0, so a tile without an entry in values starts at 0. Cells must lie in 0..35, as they index the
// vectors directly.
lv::LevelRecord record(const std::string& name, int index, std::vector<std::pair<int, int>> codes,
                       std::vector<std::pair<int, int>> values, std::vector<std::pair<int, int>> clues) {
    lv::LevelRecord r;
    r.name = name;
    r.index = index;
    r.titre = std::to_string(index);
    // The four arrays run in parallel: the same index in each describes the same cell, so they
    // need the same length.
    r.LevelChosen.assign(36, 0);
    r.ValueChosen.assign(36, 0);
    r.ColorTextChosen.assign(36, 0);
    r.ClueChosen.assign(36, 0);
    for (auto [c, v] : codes) r.LevelChosen[c] = v;
    for (auto [c, v] : values) r.ValueChosen[c] = v;
    for (auto [c, v] : clues) r.ClueChosen[c] = v;
    return r;
}

// Solvable, but the circle ranked first (cell 0) can only be reached through the cell
// of the circle ranked second (cell 1): cell 6 holds a red colour-calcul tile that blue
// tiles cannot enter.
lv::LevelRecord unfollowableRanks(const std::string& name, int index) {
    // Shortest solution, four moves: the tile at cell 2 goes left with 0 and erases the circle 0
    // at cell 1; the tile at cell 3 then goes left three times, its number rising 0, 1, 2, and
    // enters cell 0 with the 2 its circle asks for. The clues rank cell 0 first, which is the
    // reverse of that order.
    lv::LevelRecord r = record(name, index, {{0, 11}, {1, 11}, {2, 1}, {3, 1}, {6, 6}},
                               {{0, 2}, {1, 0}, {6, 1}}, {{0, 1}, {1, 2}});
    // This colour is what shuts the way into cell 0 from below. With 0 here the element would be a
    // plain calcul tile, which a blue tile can enter.
    r.ColorTextChosen[6] = 3;
    return r;
}

// Runs the tool in-process on string streams, so a test can check the exit code, the normal output
// and the error text separately. A test that writes its level file somewhere else stores that
// place in path_, so that TearDown still deletes it.
class LevelsToolTest : public ::testing::Test {
  protected:
    std::string writeFile(const lv::LevelFile& f) {
        // The running test's name is part of the path, so tests of this fixture don't overwrite
        // each other's file. A second call within one test replaces the first file.
        path_ = ::testing::TempDir() + "/vulmek_levels_tool_test_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json";
        // The stream is a temporary, closed at the end of this statement, so the content is on
        // disk before the tool opens the path.
        std::ofstream(path_) << lv::writeLevelFile(f);
        return path_;
    }
    // Returns the tool's exit code. Both streams are emptied first, so out_ and err_ hold the last
    // run only; a test that compares two runs has to copy the text in between. Each call makes a
    // new LevelsTool, so no state in the object carries over.
    int run(std::vector<std::string> args) {
        out_.str("");
        err_.str("");
        return LevelsTool(out_, err_).run(args);
    }
    // For a test that wrote no file path_ is empty; the removal then fails and its result is
    // ignored.
    void TearDown() override { std::remove(path_.c_str()); }
    std::string path_;
    std::ostringstream out_, err_;
};

// The blue tile starts at cell 13 with 0 and gains 1 per plain move, so it stands on cell 15 with
// 2 and the third swipe takes it into the circle 2 at cell 16.
TEST_F(LevelsToolTest, SolvePrintsSwipesWithWaits) {
    lv::LevelFile f{"LevelBuild", {record("Level2", 2, {{13, 1}, {16, 11}}, {{16, 2}}, {{16, 1}})}};
    const std::string path = writeFile(f);
    ASSERT_EQ(run({"solve", path, "Level2"}), 0) << err_.str();
    const std::string out = out_.str();
    EXPECT_NE(out.find("swipe 13 right\nwait 1\nswipe 14 right\nwait 1\nswipe 15 right\nwait 1\n"),
              std::string::npos)
        << out;
    // The output must work as a script: a line is either a comment starting with #, a swipe or a
    // wait. Finding 0 with rfind from position 0 is a prefix test.
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        EXPECT_TRUE(line.rfind("#", 0) == 0 || line.rfind("swipe ", 0) == 0 || line.rfind("wait ", 0) == 0)
            << line;
    EXPECT_NE(run({"solve", path, "Level9"}), 0);
}

TEST_F(LevelsToolTest, SolveCountsShortestSolutionsOnlyWhenAsked) {
    // One row down and three cells across from the blue circle 4: four moves, and four
    // shortest solutions (the move down at any of the four places).
    lv::LevelFile f{"LevelBuild", {record("Level2", 2, {{13, 1}, {22, 11}}, {{22, 3}}, {{22, 1}})}};
    // The circle's number is 3 for a four-move way because it is compared with the tile's number
    // on entry: three moves have counted by then, and the fourth erases it.
    const std::string path = writeFile(f);
    ASSERT_EQ(run({"solve", path, "Level2"}), 0) << err_.str();
    // Looks for the word itself, so the summary must leave the count out altogether, not print it
    // as zero.
    EXPECT_EQ(out_.str().find("distinct"), std::string::npos) << out_.str();
    ASSERT_EQ(run({"solve", "--count-solutions", path, "Level2"}), 0) << err_.str();
    EXPECT_NE(out_.str().find("# 4 moves, 4 distinct shortest solutions, "), std::string::npos) << out_.str();
}

TEST_F(LevelsToolTest, AnalysePrintsOneLinePerLevelUnderAHeader) {
    lv::LevelFile f{"LevelBuild",
                    {record("Level2", 2, {{13, 1}, {16, 11}}, {{16, 2}}, {{16, 1}}),
                     record("Level3", 3, {{0, 1}, {1, 11}, {20, 2}}, {}, {{1, 1}})}};
    const std::string path = writeFile(f);
    ASSERT_EQ(run({"analyse", path}), 0) << err_.str();
    std::istringstream lines(out_.str());
    std::string header, first, second, extra;
    std::getline(lines, header);
    std::getline(lines, first);
    std::getline(lines, second);
    // A fourth line would mean that something other than the header and the two levels was
    // printed.
    EXPECT_FALSE(std::getline(lines, extra)) << out_.str();
    EXPECT_EQ(header.rfind("# level L proven T=win/first", 0), 0u) << header;
    // Only the move towards the circle keeps the number right for it: T = 1/4.
    EXPECT_EQ(first.rfind("LevelBuild/Level2 3 yes 0.25=1/4 ", 0), 0u) << first;
    // Level3: the green tile at cell 20 never moves; without it nothing changes.
    EXPECT_EQ(second.rfind("LevelBuild/Level3 1 yes ", 0), 0u) << second;
    // Cell 20 has to appear in two neighbouring columns: the green tile is idle, and it is
    // removable too.
    EXPECT_NE(second.find("] 20 20 "), std::string::npos) << second;
    ASSERT_EQ(run({"analyse", path, "Level3"}), 0);
    // Naming a level must restrict the analysis to it, so the other level's name may not show up
    // in this run's output.
    EXPECT_EQ(out_.str().find("Level2"), std::string::npos);
    EXPECT_NE(run({"analyse", path, "Level9"}), 0);
    EXPECT_NE(err_.str().find("no level Level9"), std::string::npos);
    // A malformed option gives exactly 2, the code for wrong usage; for the unknown level above
    // any non-zero code will do.
    EXPECT_EQ(run({"analyse", "--max-states", "many", path}), 2);
}

TEST_F(LevelsToolTest, SolveWaitsLongerAfterATeleport) {
    // The red tile goes right twice and reaches cell 2 with 2, then down into the teleport at cell
    // 8, whose partner is cell 27. The jump leaves the number at 2, so two more moves make it 4
    // and the next one enters the circle 4 at cell 35.
    lv::LevelFile f{"LevelBuild2nd",
                    {record("Level16", 16, {{0, 3}, {8, 20}, {27, 20}, {35, 13}}, {{8, 1}, {27, 1}, {35, 4}},
                            {{35, 1}})}};
    // Level16 of this catalogue is the teleport tutorial, so the record carries the tutorial flag
    // and its four texts.
    f.levels[0].tuto = true;
    f.levels[0].tutotext = lv::LocalText{"a", "b", "c", "d"};
    const std::string path = writeFile(f);
    ASSERT_EQ(run({"solve", path, "Level16"}), 0) << err_.str();
    // The swipe from cell 2 is the one that enters the teleport, so the comment about it must
    // follow that swipe's own wait.
    EXPECT_NE(out_.str().find("swipe 2 down\nwait 1\n# teleport"), std::string::npos) << out_.str();
}

// Colour-calcul tiles arrive at level 13 of LevelBuild2nd: the levels below come after it.
TEST_F(LevelsToolTest, VerifyReportsEachLevelAndFails) {
    // One level per outcome: Level20 is solvable, Level21 gives a blue tile only a red circle
    // (13), and Level22 can be won but not in rank order. The failures come after a good level and
    // before the end, so the totals also show that verify carries on past a failure.
    lv::LevelFile f{
        "LevelBuild2nd",
        {record("Level20", 20, {{13, 1}, {16, 11}}, {{16, 2}}, {{16, 1}}),
         record("Level21", 21, {{13, 1}, {16, 13}}, {{16, 2}}, {{16, 1}}), unfollowableRanks("Level22", 22)}};
    const std::string path = writeFile(f);
    EXPECT_NE(run({"verify", path}), 0);
    const std::string out = out_.str();
    EXPECT_NE(out.find("OK   LevelBuild2nd/Level20"), std::string::npos) << out;
    EXPECT_NE(out.find("FAIL LevelBuild2nd/Level21: unsolvable"), std::string::npos) << out;
    EXPECT_NE(
        out.find(
            "FAIL LevelBuild2nd/Level22: shortest 4, but no solution erases the circles in hint-rank order"),
        std::string::npos)
        << out;
    EXPECT_NE(out.find("3 levels, 2 failed"), std::string::npos) << out;
}

TEST_F(LevelsToolTest, VerifyOnlyWarnsForSampleRanks) {
    // Same unfollowable ranks, under the name of a sample level: the teleport tutorial
    // of LevelBuild2nd, so a teleport pair stands in the bottom row, out of the way.
    lv::LevelRecord r = unfollowableRanks("Level16", 16);
    r.LevelChosen[30] = r.LevelChosen[35] = 20;
    r.ValueChosen[30] = r.ValueChosen[35] = 1;
    r.tuto = true;
    r.tutotext = lv::LocalText{"a", "b", "c", "d"};
    // A warning must leave the exit code at 0, whereas the same ranks in Level22 of the test above
    // count as a failure.
    const std::string path = writeFile(lv::LevelFile{"LevelBuild2nd", {r}});
    EXPECT_EQ(run({"verify", path}), 0) << out_.str();
    EXPECT_NE(out_.str().find("WARN LevelBuild2nd/Level16"), std::string::npos) << out_.str();
}

TEST_F(LevelsToolTest, VerifyChecksTheStoredSolutionsBesideTheFile) {
    // A level folder of its own: the file and, in solutions/, a solution one move short.
    const std::string dir = ::testing::TempDir() + "/vulmek_levels_tool_solutions";
    // An ofstream creates files but no directories, so the folder has to exist first. The command
    // relies on a POSIX shell; -p lets a repeated run find the folder already there.
    std::system(("mkdir -p '" + dir + "/solutions'").c_str());
    // Set by hand because writeFile puts its file straight into the temporary directory, where a
    // solutions folder would be shared.
    path_ = dir + "/LevelBuild.json";
    std::ofstream(path_) << lv::writeLevelFile(
        lv::LevelFile{"LevelBuild", {record("Level2", 2, {{13, 1}, {16, 11}}, {{16, 2}}, {{16, 1}})}});
    // After these two swipes the tile stands on cell 15 with 2, one move before the circle. The
    // stored length agrees with the number of moves, so the replay is what has to reject it,
    // although the level itself is solvable.
    std::ofstream(dir + "/solutions/LevelBuild.json")
        << R"({"catalogue": "LevelBuild", "solutions": {"Level2": {"length": 2, "moves": ["swipe 13 right", "swipe 14 right"]}}})";
    EXPECT_NE(run({"verify", path_}), 0);
    EXPECT_NE(out_.str().find("FAIL LevelBuild stored solutions: Level2: the stored solution does not win"),
              std::string::npos)
        << out_.str();
    // Opening the file again truncates it, so the full three-move solution replaces the short one
    // and the same level file now passes.
    std::ofstream(dir + "/solutions/LevelBuild.json")
        << R"({"catalogue": "LevelBuild", "solutions": {"Level2": {"length": 3, "moves": ["swipe 13 right", "swipe 14 right", "swipe 15 right"]}}})";
    EXPECT_EQ(run({"verify", path_}), 0) << out_.str();
    // TearDown knows only path_, the level file, so the solutions file is removed here.
    std::remove((dir + "/solutions/LevelBuild.json").c_str());
}

TEST_F(LevelsToolTest, VerifyNamesAKindBeforeItsLevel) {
    // The same board as level 4 of LevelBuild, which has no colour-calcul tile at all.
    const std::string path = writeFile(lv::LevelFile{"LevelBuild", {unfollowableRanks("Level4", 4)}});
    // In LevelBuild2nd this board gets as far as the rank check; here the message must name the
    // kind that the catalogue lacks.
    EXPECT_NE(run({"verify", path}), 0);
    EXPECT_NE(
        out_.str().find("FAIL LevelBuild/Level4: progression: holds a colourcalcul element, which LevelBuild "
                        "never uses"),
        std::string::npos)
        << out_.str();
}

TEST_F(LevelsToolTest, ShowAndStats) {
    lv::LevelFile f{"LevelBuild",
                    {record("Level2", 2, {{13, 1}, {16, 11}, {21, 6}}, {{16, 2}, {21, -2}}, {{16, 1}})}};
    const std::string path = writeFile(f);
    ASSERT_EQ(run({"show", path, "Level2"}), 0);
    // This is row 2, cells 12 to 17. Columns are seven characters wide except the last; a tile is
    // a lower-case letter with its number, a circle an upper-case letter with the number in
    // brackets.
    EXPECT_NE(out_.str().find(".      b0     .      .      B(2)   .\n"), std::string::npos) << out_.str();
    EXPECT_NE(out_.str().find("-2"), std::string::npos);
    ASSERT_EQ(run({"stats", "--dead-cap", "300", path}), 0) << err_.str();
    EXPECT_NE(out_.str().find("LevelBuild/Level2"), std::string::npos);
}

TEST_F(LevelsToolTest, GenerateIsReproducibleAndVerifies) {
    const std::vector<std::string> args = {"generate", "--size", "6x6",   "--kinds",     "calcul,equal",
                                           "--min",    "4",      "--max", "8",           "--count",
                                           "3",        "--seed", "7",     "--catalogue", "LevelBuild"};
    ASSERT_EQ(run(args), 0) << err_.str();
    // A copy, since the next run empties out_. With the same seed the two texts must match byte
    // for byte.
    const std::string first = out_.str();
    ASSERT_EQ(run(args), 0);
    EXPECT_EQ(out_.str(), first);
    std::vector<lv::LevelError> errors;
    const lv::LevelFile file = lv::parseLevelFile(first, "generated.json", errors);
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0].str());
    ASSERT_EQ(file.levels.size(), 3u);
    // Generated levels carry the numbers 1, 2, 3; placed where LevelBuild has calcul and
    // equal tiles (after level 36, away from a tutorial) they pass verify as they are.
    lv::LevelFile placed = file;
    for (std::size_t i = 0; i < placed.levels.size(); ++i) {
        // Index, name and title all carry the number and have to change together: i = 0 gives 37,
        // "Level37" and "37". The tutorial flag and texts are cleared because the new places are
        // not tutorials.
        lv::LevelRecord& r = placed.levels[i];
        r.index = 37 + static_cast<int>(i);
        r.name = "Level" + std::to_string(r.index);
        r.titre = std::to_string(r.index);
        r.tuto = false;
        r.tutotext.reset();
        r.tutotext1.reset();
    }
    path_ = ::testing::TempDir() + "/vulmek_generated.json";
    std::ofstream(path_) << lv::writeLevelFile(placed);
    EXPECT_EQ(run({"verify", path_}), 0) << out_.str();
    EXPECT_NE(run({"generate", "--size", "5x5"}), 0);
}

TEST_F(LevelsToolTest, GenerateRefusesACountPastTheLastLevelAtOnce) {
    // One past the limit for each catalogue: 101 against 100 here, 105 against 104 below. The next
    // test generates 104 levels, the highest count the second one accepts.
    EXPECT_EQ(run({"generate", "--size", "6x6", "--count", "101", "--catalogue", "LevelBuild"}), 2);
    EXPECT_NE(err_.str().find("LevelBuild has no Level101: --count is at most 100"), std::string::npos)
        << err_.str();
    EXPECT_TRUE(out_.str().empty());
    EXPECT_EQ(run({"generate", "--size", "6x6", "--count", "105", "--catalogue", "LevelBuild2nd"}), 2);
    EXPECT_NE(err_.str().find("at most 104"), std::string::npos) << err_.str();
}

TEST_F(LevelsToolTest, GenerateGivesTheExtraLevelsTheirIndex) {
    // Level104 of LevelBuild2nd carries index 0 (and title "0").
    ASSERT_EQ(run({"generate", "--size", "6x6", "--min", "2", "--max", "5", "--count", "104", "--seed", "3",
                   "--catalogue", "LevelBuild2nd"}),
              0)
        << err_.str();
    std::vector<lv::LevelError> errors;
    const lv::LevelFile file = lv::parseLevelFile(out_.str(), "generated.json", errors);
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0].str());
    ASSERT_EQ(file.levels.size(), 104u);
    // Positions count from 0, so entry 102 is Level103 and still has its own number as index; only
    // the entry after it shows the exception.
    EXPECT_EQ(file.levels[102].index, 103);
    EXPECT_EQ(file.levels[103].name, "Level104");
    EXPECT_EQ(file.levels[103].index, 0);
}

TEST_F(LevelsToolTest, GenerateWritesOnlyLevelsTheCatalogueTakes) {
    // LevelBuild has no equal-calcul tiles: the levels that would hold one are dropped.
    ASSERT_EQ(run({"generate", "--size", "6x6", "--kinds", "equalcalcul,calcul", "--count", "4", "--seed",
                   "11", "--catalogue", "LevelBuild"}),
              0)
        << err_.str();
    std::vector<lv::LevelError> errors;
    const lv::LevelFile file = lv::parseLevelFile(out_.str(), "generated.json", errors);
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0].str());
    // Dropped levels must not count towards --count, so the file still holds all four.
    EXPECT_EQ(file.levels.size(), 4u);
}

TEST_F(LevelsToolTest, GenerateKeepsTheAskedTileAndCircleCounts) {
    ASSERT_EQ(run({"generate", "--size", "6x6", "--kinds", "calcul,equal", "--tiles", "4", "--min-tiles", "4",
                   "--min-circles", "4", "--min", "4", "--max", "12", "--count", "3", "--seed", "3"}),
              0)
        << err_.str();
    std::vector<lv::LevelError> errors;
    const lv::LevelFile file = lv::parseLevelFile(out_.str(), "generated.json", errors);
    ASSERT_EQ(file.levels.size(), 3u);
    for (const lv::LevelRecord& r : file.levels) {
        int tiles = 0, circles = 0;
        for (std::size_t i = 0; i < r.LevelChosen.size(); ++i) {
            const int code = r.LevelChosen[i];
            // Each condition adds 0 or 1. Codes 1 to 5 count as tiles unless the cell's value is
            // 105, and codes 10 to 15 as circles; a calcul tile, code 6, adds to neither.
            tiles += code >= 1 && code <= 5 && r.ValueChosen[i] != 105;
            circles += code >= 10 && code <= 15;
        }
        // Exact, because --tiles and --min-tiles are both 4; for circles only a minimum was asked.
        EXPECT_EQ(tiles, 4) << r.name;
        EXPECT_GE(circles, 4) << r.name;
    }
}

// Every bad number or combination is named before anything runs, with exit code 2:
// no uncaught exception, no wrap-round to SIZE_MAX, no write off the board, no hang.
TEST_F(LevelsToolTest, BadNumericOptionsAreNamedUpFront) {
    // A valid, solvable level (right twice), so that exit code 2 can come only from the options.
    lv::LevelFile f;
    f.catalogue = "LevelBuild";
    f.levels.push_back(record("Level1", 1, {{0, 1}, {2, 11}}, {{2, 1}}, {{2, 1}}));
    const std::string path = writeFile(f);
    // Messages are fragments, so a row may leave out the upper limit. The number has to fill the
    // whole argument: a leading space or plus sign, trailing letters and a decimal point are all
    // refused. The --min-tiles 5 row passes no --tiles and is therefore measured against the
    // default of 3.
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"solve", "--max-states", "abc", path, "Level1"},
         "--max-states: \"abc\" is not a whole number from 1 to "},
        {{"solve", "--max-states", "-1", path, "Level1"}, "--max-states: \"-1\" is not a whole number"},
        {{"verify", "--max-states", "0", path}, "--max-states: \"0\" is not a whole number from 1"},
        {{"verify", "--max-states", "12x", path}, "--max-states: \"12x\""},
        {{"verify", "--max-states", "99999999999999999999999", path},
         "--max-states: \"99999999999999999999999\""},
        {{"stats", "--dead-cap", " 5", path}, "--dead-cap: \" 5\""},
        {{"generate", "--count", "99999999999"},
         "--count: \"99999999999\" is not a whole number from 1 to 100000"},
        {{"generate", "--count", "-1"}, "--count: \"-1\""},
        {{"generate", "--tiles", "40"}, "--tiles: \"40\" is not a whole number from 1 to 16"},
        {{"generate", "--tiles", "0"}, "--tiles: \"0\""},
        {{"generate", "--min", "10", "--max", "2"}, "--min 10 is more than --max 2"},
        {{"generate", "--min", "+4"}, "--min: \"+4\""},
        {{"generate", "--max", "4.5"}, "--max: \"4.5\""},
        {{"generate", "--min-tiles", "5"}, "--min-tiles 5 is more than --tiles 3"},
        {{"generate", "--min-circles", "4", "--tiles", "3"}, "--min-circles 4 is more than --tiles 3"},
        {{"generate", "--seed", "-3"}, "--seed: \"-3\""},
    };
    // The empty output shows that no work was started before the options were refused.
    for (const auto& c : cases) {
        std::string line;
        for (const std::string& a : c.args) line += a + ' ';
        EXPECT_EQ(run(c.args), 2) << line;
        EXPECT_NE(err_.str().find(c.message), std::string::npos) << line << "\n" << err_.str();
        EXPECT_EQ(out_.str(), "") << line;
    }
}

// The largest tile count the options allow still fits the smaller board.
TEST_F(LevelsToolTest, GenerateWithTheMostTilesStaysOnTheBoard) {
    // 16 is the upper limit that --tiles reports above. Giving it as --min-tiles too keeps the
    // generator from settling for fewer.
    const int code = run({"generate", "--size", "6x6", "--tiles", "16", "--min-tiles", "16", "--count", "1",
                          "--min", "1", "--max", "3"});
    ASSERT_EQ(code, 0) << err_.str();
    std::vector<lv::LevelError> errors;
    const lv::LevelFile file = lv::parseLevelFile(out_.str(), "generated.json", errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(file.levels.size(), 1u);
}

TEST_F(LevelsToolTest, VerifyNamesADirectoryOrAMissingFile) {
    const std::string dir = ::testing::TempDir();
    // An unreadable path gives 1, unlike the 2 for bad options. It is reported twice: the reason
    // on the error stream, and a FAIL line in the normal output.
    EXPECT_EQ(run({"verify", dir}), 1);
    EXPECT_NE(err_.str().find(dir + ": is a directory"), std::string::npos) << err_.str();
    // The directory has to be recognised before parsing; otherwise the user would be told about
    // broken JSON.
    EXPECT_EQ(err_.str().find("JSON syntax error"), std::string::npos) << err_.str();
    EXPECT_NE(out_.str().find("FAIL " + dir), std::string::npos) << out_.str();
    EXPECT_EQ(run({"show", dir + "/no-such-levels.json", "Level1"}), 1);
    EXPECT_NE(err_.str().find("no-such-levels.json: does not exist"), std::string::npos) << err_.str();
}

}  // namespace
}  // namespace vulmek::tools
