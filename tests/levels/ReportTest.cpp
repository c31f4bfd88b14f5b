// The level report on the three hand-made levels of LevelBuild (as a catalogue file of
// their own beside the shipped schedule, so the test stays quick whatever the shipped
// file holds): a page with a row per level set against its schedule, the curve with the tutorials marked, a contact sheet that
// draws every board in the game's palette.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <unistd.h>

#include "LevelTestSupport.h"
#include "ReportCommand.h"

namespace vulmek::tools {
namespace {

namespace fs = std::filesystem;

std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The samples of LevelBuild, as the shipped file holds them.
levels::LevelFile samples() {
    std::vector<levels::LevelError> errors;
    levels::LevelFile f =
        levels::parseLevelFile(levels::test::readLevelData("LevelBuild.json"), "LevelBuild.json", errors);
    levels::LevelFile out{f.catalogue, {}};
    for (const char* n : {"Level1", "Level2", "Level11"})
        if (const auto* r = f.find(n)) out.levels.push_back(*r);
    return out;
}

std::size_t file_levels() { return 3; }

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
        rc_ = reportCommand({(dir_ / "data" / "LevelBuild.json").string(), "--out", (dir_ / "report").string(), "--jobs",
                             "2"},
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
}

TEST_F(Report, TheCurveMarksEveryTutorial) {
    const std::string svg = read(dir_ / "report" / "LevelBuild-curve.svg");
    ASSERT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u);
    for (const char* t : {">tutorial 1<", ">tutorial 11: calcul<", ">tutorial 36: equal<", ">tutorial 46: different<",
                          ">tutorial 56: minus<", ">tutorial 66: plus<"})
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

}  // namespace
}  // namespace vulmek::tools
