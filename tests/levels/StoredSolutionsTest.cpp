// Stored solutions: every level of every catalogue has one that wins in the rules
// model, the files read and write faithfully, and VULMEK_FULL=1 proves every stored
// length shortest with the solver. (The replay in the real game is the
// levels/replay/* tests.)
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "LevelTestSupport.h"
#include "Solutions.h"
#include "Solver.h"

namespace vulmek::tools {
namespace {

using json = nlohmann::json;
using levels::test::readLevelData;

// Only the exact value "1" turns the long run on; unset, empty or "true" leave it off. The null
// test must come first, because building a string from a null pointer is undefined.
bool fullRun() {
    const char* v = std::getenv("VULMEK_FULL");
    return v && std::string(v) == "1";
}

// Reads the level data the solutions are checked against. A parse error marks the test as failed
// but does not stop it, so the caller goes on with whatever could be read.
levels::LevelFile catalogueFile(std::string_view catalogue) {
    std::vector<levels::LevelError> errors;
    auto f = levels::parseLevelFile(readLevelData(std::string(catalogue) + ".json"),
                                    std::string(catalogue) + ".json", errors);
    EXPECT_TRUE(errors.empty());
    return f;
}

// Reports each error as a failure of its own, with its full text, and still returns what was read.
// Tests that expect faults call parseSolutions directly instead.
SolutionFile solutionFile(std::string_view catalogue) {
    std::vector<SolutionError> errors;
    auto f = parseSolutions(readLevelData("solutions/" + std::string(catalogue) + ".json"),
                            std::string(catalogue) + ".json", errors);
    for (const auto& e : errors) ADD_FAILURE() << e.str();
    return f;
}

TEST(StoredSolutions, EveryLevelHasOneThatWinsInTheModel) {
    for (std::string_view catalogue : levels::kCatalogueNames) {
        SCOPED_TRACE(std::string(catalogue));
        const auto levelsFile = catalogueFile(catalogue);
        const auto solutions = solutionFile(catalogue);
        // checkSolutions replays the moves in the model and returns one message for each level
        // with a fault, so several bad levels show up in a single run.
        for (const std::string& m : checkSolutions(levelsFile, solutions)) ADD_FAILURE() << m;
        EXPECT_EQ(solutions.solutions.size(), levelsFile.levels.size());
    }
}

TEST(StoredSolutions, WriterAndReaderAgree) {
    for (std::string_view catalogue : levels::kCatalogueNames) {
        const SolutionFile f = solutionFile(catalogue);
        std::vector<SolutionError> errors;
        // Compares the contents after reading, writing and reading again, not the text, so the
        // layout of the written file is free to differ from the shipped one. The name "x" would
        // only appear in error messages.
        EXPECT_EQ(parseSolutions(writeSolutions(f), "x", errors), f) << catalogue;
        EXPECT_TRUE(errors.empty());
    }
}

// The proof: no stored solution is longer than the shortest the solver finds. Long,
// so only in the full run (./run test --full).
TEST(StoredSolutions, EveryStoredLengthIsProvenShortest) {
    // GTEST_SKIP returns from the test, so a normal run does not even load the files.
    if (!fullRun()) GTEST_SKIP() << "VULMEK_FULL=1 (./run test --full) proves every stored length";
    for (std::string_view catalogue : levels::kCatalogueNames) {
        const auto levelsFile = catalogueFile(catalogue);
        const auto solutions = solutionFile(catalogue);
        for (const levels::LevelRecord& r : levelsFile.levels) {
            auto it = solutions.solutions.find(r.name);
            // A level without a solution must be passed over here, since the iterator is used
            // below.
            if (it == solutions.solutions.end()) continue;  // named by the test above
            solver::SolveOptions options;
            // Only the length of one shortest solution is needed, so the solver is told not to
            // count the others.
            options.countSolutions = false;
            // Bounds the search for each level. Reaching the bound without an answer is not taken
            // as proof: the assertion below then fails, and being fatal it ends the test at that
            // level.
            options.maxStates = 20'000'000;
            const solver::SolveReport report = solver::Solver(modelLevel(catalogue, r)).solve(options);
            ASSERT_TRUE(report.solved()) << catalogue << ' ' << r.name << ": the solver does not decide it";
            // Equality is checked in both directions: a stored length below the solver's would
            // mean that the model and the solver disagree. The cast keeps the comparison between
            // signed numbers.
            EXPECT_EQ(it->second.length, static_cast<int>(report.moves.size()))
                << catalogue << ' ' << r.name << ": stored " << it->second.length << " moves, shortest "
                << report.moves.size();
        }
    }
}

TEST(SolutionFiles, FaultsAreNamedNotThrown) {
    // The brackets are all closed, so the text is well formed and depth is its only fault. The
    // first bracket of "moves" is level 4 at column 76, which puts level 33, the first beyond 32,
    // at column 105. The string must stay a named variable, because the table below keeps only a
    // pointer to its characters.
    const std::string deepMoves =
        R"({"catalogue": "LevelBuild", "solutions": {"Level2": {"length": 1, "moves": )" +
        std::string(100000, '[') + std::string(100000, ']') + "}}}";
    struct Case {
        const char* text;
        const char* message;
    };
    // Each message is the start of the first error expected. "swipe 36 left" tries the first cell
    // past the end: a 6 x 6 board has 36 cells, numbered 0 to 35. The moves in the length and
    // unknown key cases are well formed, so that nothing else is reported before the intended
    // fault.
    const Case cases[] = {
        {"{", "s.json: JSON syntax error"},
        {"[]", "s.json: expected an object with \"catalogue\" and \"solutions\""},
        {R"({"catalogue": "Nope", "solutions": {}})",
         "s.json: field \"catalogue\": not a catalogue name: \"Nope\""},
        {R"({"catalogue": "LevelBuild", "solutions": {}, "x": 1})", "s.json: field \"x\": unknown key"},
        {R"({"catalogue": "LevelBuild", "solutions": []})",
         "s.json: field \"solutions\": expected an object"},
        {R"({"catalogue": "LevelBuild", "solutions": {"Level101": {"length": 1, "moves": ["swipe 1 left"]}}})",
         "s.json: level \"Level101\": no such level in LevelBuild"},
        {R"({"catalogue": "LevelBuild", "solutions": {"Level2": {"length": 2, "moves": ["swipe 1 left"]}}})",
         "s.json: level \"Level2\": field \"length\": says 2 moves, the list holds 1"},
        {R"({"catalogue": "LevelBuild", "solutions": {"Level2": {"length": 1, "moves": ["swipe 36 left"]}}})",
         "s.json: level \"Level2\": field \"moves\": move 1: \"swipe 36 left\" is not \"swipe CELL"},
        {R"({"catalogue": "LevelBuild", "solutions": {"Level2": {"length": 1, "moves": ["move 3 north"]}}})",
         "s.json: level \"Level2\": field \"moves\": move 1: \"move 3 north\""},
        {R"({"catalogue": "LevelBuild", "solutions": {"Level2": {"length": "1", "moves": []}}})",
         "s.json: level \"Level2\": field \"length\": expected a positive whole number, found \"1\""},
        {R"({"catalogue": "LevelBuild", "solutions": {"Level2": {"length": 1, "moves": ["swipe 1 left"], "by": 1}}})",
         "s.json: level \"Level2\": field \"by\": unknown key"},
        // Bounded: nothing nested deeper than the file's four levels is walked or printed.
        {deepMoves.c_str(),
         "s.json: field \"solutions.Level2.moves[0]...[0][0][0][0][0][0][0][0]\": JSON nests deeper than 32 "
         "levels "
         "at line 1, column 105"},
        {R"({"catalogue": "LevelBuild", "solutions": {"Level2": {"length": 1, "moves": [[["swipe 1 left"]]]}}})",
         "s.json: level \"Level2\": field \"moves\": move 1: an array of 1 entry"},
        {R"({"catalogue": "LevelBuild", "solutions": {"Level2": {"length": 555E5555555555555, "moves": []}}})",
         "s.json: JSON value out of range at line 1, column 64: number overflow parsing '555E5555555555555'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<SolutionError> errors;
        // Declared outside the macro because EXPECT_NO_THROW runs its statement in a block of its
        // own, and f is needed afterwards.
        SolutionFile f;
        EXPECT_NO_THROW(f = parseSolutions(c.text, "s.json", errors));
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors[0].str().rfind(c.message, 0), 0u) << errors[0].str();
        // A solution with a fault is not kept in part: no case here leaves an entry behind.
        EXPECT_TRUE(f.solutions.empty());
    }
    // The 7 x 9 board has cells up to 62.
    std::vector<SolutionError> errors;
    // Cell 62 is the last of 7 x 9 = 63 cells. It is accepted because the limit follows the board
    // of the named catalogue, not a fixed 36.
    const auto f = parseSolutions(
        R"({"catalogue": "LevelBuildHard", "solutions": {"Level2": {"length": 1, "moves": ["swipe 62 up"]}}})",
        "s.json", errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(f.solutions.at("Level2").moves, (std::vector{solver::Move{62, solver::Direction::Up}}));
}

// Damages good data in four ways and expects one message for each, in order.
TEST(SolutionFiles, CheckNamesMissingLeftOverAndLosingSolutions) {
    levels::LevelFile levelsFile = catalogueFile("LevelBuild");
    SolutionFile solutions = solutionFile("LevelBuild");
    solutions.solutions.erase("Level11");
    // The length is lowered together with the list, so the two still agree and the missing last
    // move is the only fault. The same is done for Level1 below.
    solutions.solutions["Level2"].moves.pop_back();
    solutions.solutions["Level2"].length -= 1;
    // Level1 is solved in three moves, so this is move 4, played on a board that is already won.
    solutions.solutions["Level1"].moves.push_back(
        {15, solver::Direction::Left});  // the win came one move earlier
    solutions.solutions["Level1"].length += 1;
    // A level number that LevelBuild does not have, with a solution that is well formed in itself.
    solutions.solutions["Level105"] = StoredSolution{1, {{0, solver::Direction::Left}}};
    const auto found = checkSolutions(levelsFile, solutions);
    const std::vector<std::string> expected = {
        "Level1: the stored solution does not win: move 4 moves no tile",
        "Level2: the stored solution does not win: some circles are left after the last move",
        "Level11: no stored solution",
        "Level105: a stored solution for a level the catalogue file does not hold",
    };
    // The order counts as well. Levels come in the order of the catalogue, so Level2 stands before
    // Level11, which sorting by text would reverse; the solution left over comes last.
    EXPECT_EQ(found, expected);
}

TEST(ReplayScripts, PlayFromTheSelectionAndWaitForTeleports) {
    const auto levelsFile = catalogueFile("LevelBuild2nd");
    const auto solutions = solutionFile("LevelBuild2nd");
    const std::string script = replayScript(levelsFile, solutions);
    const auto at = script.find("# LevelBuild2nd Level16");
    ASSERT_NE(at, std::string::npos) << script;
    // The section of a level runs to the next header, or to the end of the script when it is the
    // last one.
    const auto next = script.find("# LevelBuild2nd ", at + 1);
    const std::string level16 = script.substr(at, next == std::string::npos ? std::string::npos : next - at);
    // The first match must begin right after the header line, so nothing may come between the
    // header and the start of play. A missing match gives npos and fails too.
    EXPECT_EQ(level16.find("play 3 16\nexpect catalogue.selected Level16\ncall Oktuto\ncall Oktuto\n"),
              level16.find('\n') + 1);
    // The teleporting move of the teleport tutorial gets its extra second.
    const solver::Level level = modelLevel("LevelBuild2nd", *levelsFile.find("Level16"));
    // The model tells for each move whether it teleports a tile, which gives the number of longer
    // waits to expect without writing it down here.
    const ModelReplay replay = replayInModel(level, solutions.solutions.at("Level16").moves);
    ASSERT_TRUE(replay.won);
    int teleports = 0;
    for (bool t : replay.teleports) teleports += t;
    // Without a teleport the comparison below could hold as 0 against 0 and prove nothing.
    ASSERT_GT(teleports, 0);
    std::size_t doubleWaits = 0;
    // The search goes on one character after each match, so matches may overlap: three waits in a
    // row would count as two pairs. The totals agree only if a teleporting move waits exactly
    // twice and the others once.
    for (std::size_t p = level16.find("wait 1\nwait 1\n"); p != std::string::npos;
         p = level16.find("wait 1\nwait 1\n", p + 1))
        ++doubleWaits;
    EXPECT_EQ(doubleWaits, static_cast<std::size_t>(teleports));
    // The three checks of the win must follow one another without a gap, in this order.
    EXPECT_NE(level16.find("expect numberCircle 0\nexpect levelIsend true\nexpect panels.win true\n"),
              std::string::npos);
}

}  // namespace
}  // namespace vulmek::tools
