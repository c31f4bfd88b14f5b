// The level report on the three hand-made levels of LevelBuild and one designed level
// (as a catalogue file of their own beside the shipped schedule, so the test stays
// quick whatever the shipped file holds): a page with a row per level set against its
// schedule, the curve with the tutorials marked, a contact sheet that draws every board
// in the game's palette.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "BoardSvg.h"
#include "LevelTestSupport.h"
#include "ReportCommand.h"
#include "Solutions.h"

namespace vulmek::tools {
namespace {

namespace fs = std::filesystem;

std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The samples of LevelBuild and the practice level after the first, as the shipped
// file holds them.
levels::LevelFile samples() {
    std::vector<levels::LevelError> errors;
    levels::LevelFile f =
        levels::parseLevelFile(levels::test::readLevelData("LevelBuild.json"), "LevelBuild.json", errors);
    levels::LevelFile out{f.catalogue, {}};
    for (const char* n : {"Level1", "Level2", "Level3", "Level11"})
        if (const auto* r = f.find(n)) out.levels.push_back(*r);
    return out;
}

std::size_t file_levels() {
    return 4;
}

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
}

class Report : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir_ = fs::temp_directory_path() / ("vulmek-report-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data" / "schedule");
        std::ofstream(dir_ / "data" / "LevelBuild.json") << levels::writeLevelFile(samples());
        std::ofstream(dir_ / "data" / "schedule" / "LevelBuild.json")
            << levels::test::readLevelData("schedule/LevelBuild.json");
        std::ostringstream out, err;
        rc_ = reportCommand({(dir_ / "data" / "LevelBuild.json").string(), "--out",
                             (dir_ / "report").string(), "--jobs", "2"},
                            out, err);
        err_ = err.str();
    }
    static void TearDownTestSuite() { fs::remove_all(dir_); }
    static fs::path dir_;
    static int rc_;
    static std::string err_;
};
fs::path Report::dir_;
int Report::rc_ = -1;
std::string Report::err_;

TEST_F(Report, WritesAPagePerSetAndAnIndex) {
    ASSERT_EQ(rc_, 0) << err_;
    for (const char* f : {"LevelBuild.md", "LevelBuild-curve.svg", "LevelBuild-boards.svg", "README.md"})
        EXPECT_TRUE(fs::exists(dir_ / "report" / f)) << f;
    const std::string index = read(dir_ / "report" / "README.md");
    EXPECT_NE(index.find("[LevelBuild](LevelBuild.md)"), std::string::npos) << index;
    EXPECT_NE(index.find("![LevelBuild](LevelBuild-curve.svg)"), std::string::npos);
}

TEST_F(Report, ThePageHasARowPerLevelWithItsScheduleEntry) {
    const std::string md = read(dir_ / "report" / "LevelBuild.md");
    for (const auto& r : samples().levels) {
        const std::regex row("\\n\\| " + r.name + " \\| [^\\n]*\\|\\n");
        EXPECT_TRUE(std::regex_search(md, row)) << r.name;
    }
    // Level1 is a sample and a tutorial; its shortest solution has 3 moves.
    EXPECT_NE(md.find("| Level1 | sample (tutorial) | - | 3 | "), std::string::npos) << md;
    EXPECT_NE(md.find("![score and T against the level number](LevelBuild-curve.svg)"), std::string::npos);
    EXPECT_NE(md.find("- L (shortest length): min 3,"), std::string::npos) << md;
    EXPECT_NE(md.find("- Spikes (at most 8"), std::string::npos);
    // Level1 (3 moves, one tile) is a walk the careful player always wins in 3 moves.
    EXPECT_NE(md.find(" | 100 / "), std::string::npos) << md;
    EXPECT_TRUE(std::regex_search(md, std::regex("\\n- Straight walks \\([^\\n]*(met|missed)\\)\\n"))) << md;
    EXPECT_TRUE(std::regex_search(
        md,
        std::regex(
            "\\n- Score against the player's moves to a first win[^\\n]*: -?[0-9.]+ \\((met|missed)\\)\\n")))
        << md;
    // Level3, a practice level, is the one level with a T band: the line names it when it
    // misses the band, and says it was the one of its role otherwise.
    const std::regex missed(
        "\\n- T band missed, by role: practice (none of 1|Level3 [0-9.]+ \\[0\\.50-1\\.00\\])\\n");
    EXPECT_TRUE(std::regex_search(md, missed)) << md;
}

TEST_F(Report, TheCurveMarksEveryTutorial) {
    const std::string svg = read(dir_ / "report" / "LevelBuild-curve.svg");
    ASSERT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u);
    for (const char* t : {">tutorial 1<", ">tutorial 11: calcul<", ">tutorial 36: equal<",
                          ">tutorial 46: different<", ">tutorial 56: minus<", ">tutorial 66: plus<"})
        EXPECT_NE(svg.find(t), std::string::npos) << t;
    EXPECT_EQ(count(svg, "<title>Level"), file_levels());
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
}

TEST_F(Report, TheContactSheetDrawsEveryBoardInThePalette) {
    const std::string svg = read(dir_ / "report" / "LevelBuild-boards.svg");
    EXPECT_EQ(count(svg, "<g transform="), file_levels());
    // Level1: a blue tile showing 0 and a blue circle showing 2.
    EXPECT_NE(svg.find("fill=\"#6CBDCF\"/><text"), std::string::npos);
    EXPECT_NE(svg.find(">2</text>"), std::string::npos);
    // Level11's calcul tile reads -2 on a white body.
    EXPECT_NE(svg.find("fill=\"#FFFFFF\"/><text"), std::string::npos);
    EXPECT_NE(svg.find(">-2</text>"), std::string::npos);
}

// A scheduled spike is a peak above both its neighbours: rising within a block steps
// over it, pairing the level before it with the level after it (LevelBuild's Level63 is
// a spike between block levels 62 and 64, so the three make one pair).
TEST(ReportRising, AScheduledSpikeIsSteppedOver) {
    const fs::path dir = fs::temp_directory_path() / ("vulmek-report-spike-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data" / "schedule");
    std::vector<levels::LevelError> errors;
    const levels::LevelFile shipped =
        levels::parseLevelFile(levels::test::readLevelData("LevelBuild.json"), "LevelBuild.json", errors);
    levels::LevelFile three{shipped.catalogue, {}};
    for (const char* n : {"Level62", "Level63", "Level64"})
        if (const auto* r = shipped.find(n)) three.levels.push_back(*r);
    ASSERT_EQ(three.levels.size(), 3u);
    std::ofstream(dir / "data" / "LevelBuild.json") << levels::writeLevelFile(three);
    std::ofstream(dir / "data" / "schedule" / "LevelBuild.json")
        << levels::test::readLevelData("schedule/LevelBuild.json");
    std::ostringstream out, err;
    ASSERT_EQ(reportCommand({(dir / "data" / "LevelBuild.json").string(), "--out", (dir / "report").string()},
                            out, err),
              0)
        << err.str();
    const std::string md = read(dir / "report" / "LevelBuild.md");
    fs::remove_all(dir);
    const std::regex line("\\n- Rising within blocks [^\\n]*: [01]/1 \\(");
    EXPECT_TRUE(std::regex_search(md, line)) << md;
}

}  // namespace
}  // namespace vulmek::tools

namespace vulmek::tools {
namespace {

// The report checked in under docs/levels/ is the report of the checked-in levels:
// its tables list every level of each catalogue with the length of its stored solution.
// The full run (VULMEK_FULL=1) writes the report again and compares every file.
TEST(CheckedInReport, ListsEveryLevelWithItsStoredLength) {
    for (std::string_view catalogue : levels::kCatalogueNames) {
        SCOPED_TRACE(std::string(catalogue));
        const std::string page =
            read(fs::path(VULMEK_SOURCE_DIR) / "docs" / "levels" / (std::string(catalogue) + ".md"));
        ASSERT_FALSE(page.empty()) << "no docs/levels/" << catalogue << ".md: run vulmek-levels report";
        std::map<std::string, std::string> lengths;  // level -> L column as written
        const std::regex row("\\n\\| (Level[0-9a-z]+) \\| [^|]* \\| [^|]* \\| ([0-9]+|unsolved)");
        for (auto it = std::sregex_iterator(page.begin(), page.end(), row); it != std::sregex_iterator();
             ++it)
            lengths[(*it)[1]] = (*it)[2];
        std::vector<levels::LevelError> errors;
        const auto file =
            levels::parseLevelFile(levels::test::readLevelData(std::string(catalogue) + ".json"),
                                   std::string(catalogue) + ".json", errors);
        std::vector<SolutionError> solutionErrors;
        const auto solutions =
            parseSolutions(levels::test::readLevelData("solutions/" + std::string(catalogue) + ".json"),
                           "solutions", solutionErrors);
        EXPECT_EQ(lengths.size(), file.levels.size());
        for (const auto& r : file.levels) {
            const auto s = solutions.solutions.find(r.name);
            ASSERT_NE(s, solutions.solutions.end()) << r.name;
            EXPECT_EQ(lengths[r.name], std::to_string(s->second.length)) << r.name << ": the report is stale";
        }
    }
}

TEST(CheckedInReport, IsWhatTheReportWritesToday) {
    const char* full = std::getenv("VULMEK_FULL");
    if (!full || std::string(full) != "1") GTEST_SKIP() << "VULMEK_FULL=1 writes the whole report again";
    const fs::path dir = fs::temp_directory_path() / ("vulmek-report-full-" + std::to_string(::getpid()));
    std::ostringstream out, err;
    ASSERT_EQ(reportCommand({std::string(VULMEK_SOURCE_DIR) + "/leveldata/schedule", "--out", dir.string()},
                            out, err),
              0)
        << err.str();
    for (const auto& entry : fs::directory_iterator(dir)) {
        const fs::path shipped = fs::path(VULMEK_SOURCE_DIR) / "docs" / "levels" / entry.path().filename();
        EXPECT_EQ(read(entry.path()), read(shipped))
            << entry.path().filename() << " differs from docs/levels/";
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace vulmek::tools

namespace vulmek::tools {
namespace {

// What each cell code shows on a thumbnail, as the board builders show it.
TEST(BoardPictures, EachCodeAsTheBuilderShowsIt) {
    struct Case {
        const char* catalogue;
        int code, value, text;
        CellPicture::Shape shape;
        const char* fill;
        const char* label;
        const char* labelFill;
        const char* badge;
    };
    using S = CellPicture::Shape;
    const Case cases[] = {
        {"LevelBuild", 1, 0, 0, S::Tile, "#6CBDCF", "0", "#000000", ""},      // blue basic tile
        {"LevelBuild", 5, -2, 0, S::Tile, "#FAD15B", "-2", "#000000", ""},    // orange, starting at -2
        {"LevelBuild2nd", 3, 105, 0, S::Tile, "#E55E5E", "", "#000000", ""},  // red colour tile: no label
        {"LevelBuild", 6, -2, 0, S::Tile, "#FFFFFF", "-2", "#000000", ""},    // calcul
        {"LevelBuild", 6, 3, 0, S::Tile, "#FFFFFF", "+3", "#000000", ""},
        {"LevelBuild", 6, 0, 0, S::Tile, "#FFFFFF", "0", "#000000", ""},
        {"LevelBuild", 6, 101, 0, S::Tile, "#FFFFFF", "=", "#000000", ""},        // equal
        {"LevelBuild", 6, 102, 0, S::Tile, "#FFFFFF", "\u2260", "#000000", ""},   // different
        {"LevelBuild", 6, 103, 0, S::Tile, "#FFFFFF", "+", "#000000", ""},        // plus
        {"LevelBuild", 6, 104, 0, S::Tile, "#FFFFFF", "-", "#000000", ""},        // minus
        {"LevelBuild2nd", 6, 2, 4, S::Tile, "#FFFFFF", "+2", "#9986C1", ""},      // purple colour-calcul
        {"LevelBuildHard2nd", 6, 106, 0, S::Tile, "#FFFFFF", "", "#000000", ""},  // white colour tile
        {"LevelBuild2nd", 7, 4, 0, S::Tile, "#FFFFFF", "=4", "#000000", ""},      // equal-calcul
        {"LevelBuild2nd", 7, 4, 2, S::Tile, "#FFFFFF", "=4", "#8FE250", ""},      // colour-calcul on 6 x 6
        {"LevelBuildHard2nd", 7, 4, 2, S::Tile, "#FFFFFF", "=4", "#000000",
         ""},                                                                 // text colour unread on 7 x 9
        {"LevelBuild2nd", 8, 0, 0, S::Tile, "#000000", "+0", "#FFFFFF", ""},  // black tile, always signed
        {"LevelBuild2nd", 8, -3, 0, S::Tile, "#000000", "-3", "#FFFFFF", ""},
        {"LevelBuild2nd", 9, 2, 0, S::Tile, "#FFFFFF", "x2", "#000000", ""},          // multiplication
        {"LevelBuild2nd", 10, 4, 0, S::Circle, "#FFFFFF", "4", "#000000", ""},        // white circle
        {"LevelBuild", 12, 6, 0, S::Circle, "#8FE250", "6", "#000000", ""},           // green circle
        {"LevelBuildHard2nd", 16, -1, 0, S::Circle, "#FFFFFF", "-1", "#000000", ""},  // calcul circle
        {"LevelBuildHard2nd", 16, 2, 0, S::Circle, "#FFFFFF", "+2", "#000000", ""},
        {"LevelBuild2nd", 20, 1, 0, S::Tile, "#000000", "", "#000000", "1"},      // teleport, pair on a badge
        {"LevelBuildHard2nd", 21, 0, 0, S::Tile, "#FFFFFF", "#", "#000000", ""},  // universal
        {"LevelBuild2nd", 21, 0, 0, S::None, "", "", "", ""},                     // nothing on 6 x 6
        {"LevelBuild", 17, 0, 0, S::None, "", "", "", ""},                        // no such code
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.catalogue) + " code " + std::to_string(c.code) + " value " +
                     std::to_string(c.value));
        levels::LevelRecord r = levels::test::blankLevel(c.catalogue, "Level90");
        r.LevelChosen[3] = c.code, r.ValueChosen[3] = c.value, r.ColorTextChosen[3] = c.text;
        const CellPicture p = cellPicture(c.catalogue, r, 3);
        EXPECT_EQ(p.shape, c.shape);
        if (c.shape == S::None) continue;
        EXPECT_EQ(p.fill, c.fill);
        EXPECT_EQ(p.text, c.label);
        if (*c.label) {
            EXPECT_EQ(p.textFill, c.labelFill);
        }
        EXPECT_EQ(p.badge, c.badge);
    }
}

}  // namespace
}  // namespace vulmek::tools
