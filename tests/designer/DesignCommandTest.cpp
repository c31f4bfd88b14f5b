// `vulmek-levels design` on a few levels of a set in a scratch folder: the same files for
// any number of threads, samples kept as they are, tutorial texts carried over,
// stored solutions that match the levels, and schedule faults named by file and field.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "LevelDesigner.h"
#include "LevelFormat.h"
#include "LevelsTool.h"
#include "Solutions.h"

namespace vulmek::tools {
namespace {

namespace fs = std::filesystem;
namespace lv = vulmek::levels;

// Binary mode keeps every byte as it is on disk, so comparing two results compares the files
// exactly, line ends included. A file that cannot be opened gives an empty string, not an error.
std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// An output stream does not create folders, so the parent is made first. An existing file is
// replaced, and the temporary stream closes at the end of its statement, so the text is on disk
// before the tool opens the file.
void write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// The set's own schedule, three levels of it designed: an ordinary one, the equal
// tile's tutorial (its texts in its current record) and the level after it.
const std::vector<std::string> kOnly = {"--only", "Level3", "Level36", "Level37"};

// Gives each test an empty scratch folder, the shipped schedule and a cut-down current file. The
// tool uses the path of --out twice: it takes samples and tutorial texts from the file there, then
// writes the result to it, with the solutions in a folder beside it.
class DesignCommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test name keeps the tests of one run apart. The seed can be the same in the next
        // run, so the folder is cleared before use as well as in TearDown.
        dir_ = fs::temp_directory_path() /
               ("vulmek-design-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        const std::string full = read(fs::path(VULMEK_SOURCE_DIR) / "leveldata" / "LevelBuild.json");
        std::vector<lv::LevelError> errors;
        lv::LevelFile file = lv::parseLevelFile(full, "LevelBuild.json", errors);
        // A fatal failure here ends SetUp, and googletest then skips the test body but still calls
        // TearDown.
        ASSERT_TRUE(errors.empty());
        // Holds only what the design has to keep: the samples Level1, Level2 and Level11, and the
        // tutorial Level36 with its texts. Level3 and Level37 are left out, so they can only come
        // from the design.
        lv::LevelFile start{"LevelBuild", {}};
        for (const char* name : {"Level1", "Level2", "Level11", "Level36"})
            start.levels.push_back(*file.find(name));
        schedule_ = read(fs::path(VULMEK_SOURCE_DIR) / "leveldata" / "schedule" / "LevelBuild.json");
        start_ = start;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs design in its own copy of the data folder; returns the exit code.
    int design(const std::string& sub, const std::vector<std::string>& extra, std::string* log = nullptr) {
        // The start file is written afresh on each call, so a run never builds on the result of an
        // earlier one.
        write(dir_ / sub / "LevelBuild.json", lv::writeLevelFile(start_));
        write(dir_ / "schedule.json", schedule_);
        std::vector<std::string> args = {"design",   (dir_ / "schedule.json").string(),
                                         "--out",    (dir_ / sub / "LevelBuild.json").string(),
                                         "--effort", "0.3"};
        args.insert(args.end(), kOnly.begin(), kOnly.end());
        args.insert(args.end(), extra.begin(), extra.end());
        std::ostringstream out, err;
        const int rc = LevelsTool(out, err).run(args);
        if (log) *log = out.str() + err.str();
        return rc;
    }

    fs::path dir_;
    lv::LevelFile start_;
    // Kept as raw text, so the tool does the parsing itself.
    std::string schedule_;
};

// Both runs start from the same levels and schedule, each in its own folder; apart from the output
// path, only --jobs differs.
TEST_F(DesignCommandTest, SameFilesForAnyNumberOfThreads) {
    std::string log;
    ASSERT_EQ(design("one", {"--jobs", "1"}, &log), 0) << log;
    ASSERT_EQ(design("four", {"--jobs", "4"}), 0);
    EXPECT_EQ(read(dir_ / "one" / "LevelBuild.json"), read(dir_ / "four" / "LevelBuild.json"));
    EXPECT_EQ(read(dir_ / "one" / "solutions" / "LevelBuild.json"),
              read(dir_ / "four" / "solutions" / "LevelBuild.json"));
}

TEST_F(DesignCommandTest, SamplesStayTutorialTextsMoveAlongAndSolutionsMatch) {
    std::string log;
    ASSERT_EQ(design("data", {}, &log), 0) << log;
    std::vector<lv::LevelError> errors;
    const lv::LevelFile file =
        lv::parseLevelFile(read(dir_ / "data" / "LevelBuild.json"), "LevelBuild.json", errors);
    ASSERT_TRUE(errors.empty());
    // Four levels at the start plus the new Level3 and Level37 make 6; Level36 is replaced, not
    // added a second time.
    ASSERT_EQ(file.levels.size(), 6u);
    EXPECT_EQ(*file.find("Level1"), *start_.find("Level1"));
    EXPECT_EQ(*file.find("Level11"), *start_.find("Level11"));
    const lv::LevelRecord* tutorial = file.find("Level36");
    ASSERT_NE(tutorial, nullptr);
    EXPECT_TRUE(tutorial->tuto);
    ASSERT_TRUE(tutorial->tutotext);
    // This wording comes from the shipped LevelBuild.json, so a change of the text there needs the
    // same change here.
    EXPECT_EQ(tutorial->tutotext->en,
              "Use equal tile to stop any number modification at each move on an empty grid square!");
    // The texts belong to the tutorial alone and must not spread to the level after it.
    EXPECT_FALSE(file.find("Level37")->tutotext);
    // Every stored solution wins after exactly its moves, with the length the solver
    // finds; every circle has a hint rank.
    std::vector<SolutionError> solutionErrors;
    const SolutionFile solutions =
        parseSolutions(read(dir_ / "data" / "solutions" / "LevelBuild.json"), "solutions", solutionErrors);
    EXPECT_TRUE(solutionErrors.empty());
    // Comparing with an empty list, not just testing for emptiness, makes a failure print the
    // messages.
    EXPECT_EQ(checkSolutions(file, solutions), std::vector<std::string>{});
    for (const lv::LevelRecord& r : file.levels) {
        // Rebuilds the solver's board from the stored record. The size is fixed, so every level in
        // the file has to be a 6 x 6 one.
        solver::DesignBoard b = solver::DesignBoard::empty(solver::BoardSize::Small6x6);
        b.codes = r.LevelChosen, b.values = r.ValueChosen, b.textColours = r.ColorTextChosen,
        b.clues = r.ClueChosen;
        const solver::DesignMeasures m = solver::measureDesign(b);
        ASSERT_TRUE(m.solved) << r.name;
        // Samples need a stored solution too, since the loop covers the whole file. The check
        // comes first because at() throws on a missing name.
        ASSERT_TRUE(solutions.solutions.count(r.name)) << r.name;
        EXPECT_EQ(solutions.solutions.at(r.name).length, m.length) << r.name;
        int ranked = 0;
        // Counts the cells with a rank above 0: clues 0, 2, 0, 1 give 2, which fits a board of two
        // circles. Whether the ranks differ is not looked at here.
        for (int c : r.ClueChosen) ranked += c > 0;
        EXPECT_EQ(ranked, m.circles) << r.name;
    }
}

// What the design takes from the current file (samples, tutorial texts) and where it
// writes are checked before any search: the run stops at once, names what is missing
// and writes nothing.
TEST_F(DesignCommandTest, MissingInputsAreNamedBeforeAnySearch) {
    struct Case {
        const char* what;
        std::vector<std::string> drop;  // levels left out of the current file
        // False leaves no file at the path of --out.
        bool writeCurrent;
        const char* outSub;  // folder of --out under the scratch folder
        // Each text must occur somewhere in the error output, in any order. The case without a
        // current file expects two, so one run has to report both lacks.
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"a sample missing",
         {"Level11"},
         true,
         "data",
         {"the sample levels are kept from this file, and it lacks Level11"}},
        {"a tutorial without texts",
         {"Level36"},
         true,
         "data",
         {"the tutorial texts are kept from this file, and it has none for Level36"}},
        {"no current file",
         {},
         false,
         "data",
         {"lacks Level1, Level2, Level11 (the file does not exist",
          "has none for Level36 (the file does not exist"}},
        {"no folder for --out", {}, false, "missing/deeper", {"does not exist", "neither its folder"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Most cases share this folder, so a current file left by the previous case would hide the
        // lack being tested.
        fs::remove_all(dir_ / "data");
        lv::LevelFile current{"LevelBuild", {}};
        for (const lv::LevelRecord& r : start_.levels)
            if (std::find(c.drop.begin(), c.drop.end(), r.name) == c.drop.end()) current.levels.push_back(r);
        if (c.writeCurrent) write(dir_ / "data" / "LevelBuild.json", lv::writeLevelFile(current));
        write(dir_ / "schedule.json", schedule_);
        const fs::path outPath = dir_ / c.outSub / "LevelBuild.json";
        // The arguments are built here because design() always writes a complete current file
        // first.
        std::vector<std::string> args = {"design", (dir_ / "schedule.json").string(), "--out",
                                         outPath.string()};
        args.insert(args.end(), kOnly.begin(), kOnly.end());
        std::ostringstream out, err;
        EXPECT_EQ(LevelsTool(out, err).run(args), 1);
        for (const std::string& e : c.expected) EXPECT_NE(err.str().find(e), std::string::npos) << err.str();
        EXPECT_NE(err.str().find("nothing designed, nothing written"), std::string::npos) << err.str();
        // No level was searched: the progress lines name none.
        EXPECT_EQ(err.str().find("candidates"), std::string::npos) << err.str();
        EXPECT_FALSE(fs::exists(dir_ / c.outSub / "solutions"));
        // Where the test wrote a current file itself, its presence says nothing about the tool.
        if (!c.writeCurrent) {
            EXPECT_FALSE(fs::exists(outPath));
        }
    }
}

TEST_F(DesignCommandTest, ScheduleFaultsNameTheFileLevelAndField) {
    // One level with two faults, a kind that does not exist and a length whose minimum 9 is above
    // its maximum 3: both must be reported in the same run.
    write(dir_ / "bad.json", R"({ "catalogue": "LevelBuild", "levels": [
      {"name": "Level3", "role": "block", "require": ["calculus"], "length": [9, 3]} ]})");
    std::ostringstream out, err;
    const int rc = LevelsTool(out, err).run(
        {"design", (dir_ / "bad.json").string(), "--out", (dir_ / "x.json").string()});
    EXPECT_EQ(rc, 1);
    EXPECT_NE(err.str().find("bad.json: level \"Level3\": field \"require\""), std::string::npos)
        << err.str();
    EXPECT_NE(err.str().find("bad.json: level \"Level3\": field \"length\""), std::string::npos) << err.str();
    EXPECT_FALSE(fs::exists(dir_ / "x.json"));
}

}  // namespace
}  // namespace vulmek::tools

namespace vulmek::tools {
namespace {

TEST(GenerateRequire, EveryLevelNeedsTheRequiredKind) {
    std::ostringstream out, err;
    // Without --out the levels go to the standard output, which is parsed below as a level file,
    // so nothing else may be printed there.
    ASSERT_EQ(LevelsTool(out, err).run({"generate", "--size", "6x6", "--kinds", "calcul,equal", "--require",
                                        "equal", "--min", "4", "--max", "9", "--count", "3", "--seed", "5",
                                        "--catalogue", "LevelBuild2nd"}),
              0)
        << err.str();
    std::vector<lv::LevelError> errors;
    const lv::LevelFile file = lv::parseLevelFile(out.str(), "generated.json", errors);
    ASSERT_TRUE(errors.empty());
    ASSERT_EQ(file.levels.size(), 3u);
    for (const lv::LevelRecord& r : file.levels) {
        solver::DesignBoard b = solver::DesignBoard::empty(solver::BoardSize::Small6x6);
        b.codes = r.LevelChosen, b.values = r.ValueChosen, b.textColours = r.ColorTextChosen,
        b.clues = r.ClueChosen;
        const solver::DesignMeasures m = solver::measureDesign(b);
        const solver::DesignKindUse* equal = m.kind(solver::ElementKind::Equal);
        // kind() gives null for a kind that is not on the board. Being there is not enough either:
        // a tile can stand on the board and not be needed, hence the separate check of necessary.
        ASSERT_NE(equal, nullptr) << r.name;
        EXPECT_TRUE(equal->necessary) << r.name;
        EXPECT_TRUE(m.idleTiles.empty()) << r.name;
    }
    std::ostringstream out2, err2;
    // An unknown kind on the command line ends with 2, while faults in the schedule or the current
    // file end with 1. Fresh streams keep this message apart from the first run's output.
    EXPECT_EQ(LevelsTool(out2, err2).run({"generate", "--size", "6x6", "--require", "equals"}), 2);
    EXPECT_NE(err2.str().find("--require: unknown kind \"equals\""), std::string::npos) << err2.str();
}

}  // namespace
}  // namespace vulmek::tools
