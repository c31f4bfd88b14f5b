// The writer's layout (one board row per line) and round trip, and the catalogue
// helpers the game and the tools share.
#include <gtest/gtest.h>

#include <sstream>

#include "LevelTestSupport.h"

namespace vulmek::levels {
namespace {

using test::blankLevel;
using test::fileOf;
using test::messages;
using test::readLevelData;

// Writes the file and parses the text straight back. A function that returns a value cannot use
// ASSERT_*, so parse errors are recorded as failures and the caller still compares what came back.
LevelFile roundTrip(const LevelFile& file) {
    std::vector<LevelError> errors;
    LevelFile back = parseLevelFile(writeLevelFile(file), "rt.json", errors);
    EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(messages(errors));
    return back;
}

// A file with everything the writer has to get right: negative and wide numbers,
// quotes, backslashes, non-ASCII letters, both tutorial pages, a short hint list.
LevelFile awkwardFile() {
    LevelRecord one = blankLevel("LevelBuildHard", "Level1");
    // The four texts sit at indices 0 to 3 of LocalText::get. The trailing blank in the last one
    // must survive too.
    one.tutotext = LocalText{"say \"hi\" \\ now", "déjà vu", "weiß ä", "¡hola! "};
    // A raw tab or newline is not allowed inside a JSON string, so these must be escaped on
    // writing. The empty fourth text must come back empty.
    one.tutotext1 = LocalText{"It’s  two spaces", "tab\there", "new\nline", ""};
    one.LevelChosen[17] = cell::OrangeCircle;
    // The lowest 32-bit int, written as a subtraction because 2147483648 on its own does not fit
    // an int. Together with the highest value in cell 16 it covers both ends of the range.
    one.ValueChosen[17] = -2147483647 - 1;
    one.ClueChosen[17] = 1;
    one.LevelChosen[16] = cell::RedTile;
    one.ValueChosen[16] = 2147483647;
    LevelRecord three = blankLevel("LevelBuildHard", "Level3");
    // Shortens the hints alone; the other arrays of this level keep the full 63 cells of the 7 by
    // 9 board.
    three.ClueChosen.resize(kShortClueListLength);
    three.LevelChosen[40] = cell::WhiteTile;
    three.ValueChosen[40] = value::Minus;
    three.ColorTextChosen[40] = 4;
    return fileOf("LevelBuildHard", {one, three});
}

TEST(Writer, RoundTripsEveryField) {
    LevelFile file = awkwardFile();
    EXPECT_EQ(roundTrip(file), file);
}

TEST(Writer, RoundTripsEveryShippedFile) {
    for (std::string_view catalogue : kCatalogueNames) {
        std::string name = std::string(catalogue) + ".json";
        std::vector<LevelError> errors;
        LevelFile file = parseLevelFile(readLevelData(name), name, errors);
        // Fatal, because comparing a round trip of a file that did not parse cleanly would prove
        // nothing.
        ASSERT_TRUE(errors.empty()) << name;
        EXPECT_EQ(roundTrip(file), file) << name;
    }
}

TEST(Writer, EmptyCatalogueRoundTrips) {
    LevelFile empty = fileOf("LevelBuild2nd", {});
    // Pins the exact text: two-space indent, the empty array closed on its own line and a final
    // newline.
    EXPECT_EQ(writeLevelFile(empty), "{\n  \"catalogue\": \"LevelBuild2nd\",\n  \"levels\": []\n}\n");
    EXPECT_EQ(roundTrip(empty), empty);
}

// The lines of one array as written: everything between `"key": [` and `]`.
std::vector<std::string> arrayLines(const std::string& text, const std::string& key,
                                    std::size_t occurrence = 0) {
    // The occurrence counts from 0, so 1 means the second array with that key in the text. A
    // missing key gives an empty list, which the callers catch by checking the number of lines.
    std::size_t at = 0;
    for (std::size_t i = 0; i <= occurrence; ++i) {
        at = text.find("\"" + key + "\": [", at);
        if (at == std::string::npos) return {};
        // Moves off the opening quote of this match so that the next search finds a later one. The
        // position stays on the key's line, which the first getline below then drops.
        at += key.size();
    }
    std::istringstream in(text.substr(at));
    std::string line;
    std::getline(in, line);  // the line with the key
    // Reading stops at the first line holding a bracket and does not keep it, so the last row
    // counts only if the writer puts the closing bracket on a line of its own.
    std::vector<std::string> lines;
    while (std::getline(in, line) && line.find(']') == std::string::npos) lines.push_back(line);
    return lines;
}

// Commas become blanks, which stream extraction skips, so a trailing comma adds no entry: "0,  2,"
// gives 0 and 2.
std::vector<int> numbersOn(const std::string& line) {
    std::vector<int> out;
    std::string s = line;
    for (char& ch : s)
        if (ch == ',') ch = ' ';
    std::istringstream in(s);
    int v;
    while (in >> v) out.push_back(v);
    return out;
}

// Board size expected for one catalogue, unsigned like the container sizes it is compared with.
struct LayoutCase {
    std::string_view catalogue;
    std::size_t columns, rows;
};

class WriterLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(WriterLayout, WritesOneBoardRowPerLine) {
    const LayoutCase& c = GetParam();
    LevelRecord rec = blankLevel(c.catalogue, "Level2");
    for (std::size_t i = 0; i < rec.LevelChosen.size(); ++i)
        rec.ClueChosen[i] = static_cast<int>(i);  // position = value: rows are easy to see
    const std::string text = writeLevelFile(fileOf(c.catalogue, {rec}));
    for (const char* key : {"LevelChosen", "ValueChosen", "ColorTextChosen", "ClueChosen"}) {
        auto lines = arrayLines(text, key);
        // Fatal, so that later code may index the rows up to c.rows.
        ASSERT_EQ(lines.size(), c.rows) << key;
        for (const auto& line : lines) EXPECT_EQ(numbersOn(line).size(), c.columns) << key << ": " << line;
    }
    // Counting entries alone would miss rows in the wrong order. Since every hint equals its
    // position, row r must start with r times the column count: on a board 7 wide, row 2 starts
    // with 14.
    auto clue = arrayLines(text, "ClueChosen");
    for (std::size_t r = 0; r < c.rows; ++r)
        EXPECT_EQ(numbersOn(clue[r]).front(), static_cast<int>(r * c.columns)) << "row " << r;
}

INSTANTIATE_TEST_SUITE_P(Writer, WriterLayout,
                         ::testing::Values(LayoutCase{"LevelBuild", 6, 6}, LayoutCase{"LevelBuild2nd", 6, 6},
                                           LayoutCase{"LevelBuildHard", 7, 9},
                                           LayoutCase{"LevelBuildHard2nd", 7, 9}),
                         [](const auto& p) { return std::string(p.param.catalogue); });

// The row width must follow the catalogue's board and not the length of the list, which here stops
// one row short of the 9 on the board.
TEST(Writer, ShortHintListKeepsTheBoardWidth) {
    const std::string text = writeLevelFile(awkwardFile());
    auto lines = arrayLines(text, "ClueChosen", 1);  // Level3's
    ASSERT_EQ(lines.size(), 8u);                     // 56 entries = 8 rows of 7
    for (const auto& line : lines) EXPECT_EQ(numbersOn(line).size(), 7u) << line;
}

// Numbers are padded to the widest one in their own array. The code 12 makes that array two
// characters wide, while -12 makes the values three wide, even in row 5 where there are just
// zeros. Cells 7 and 10 fall in row 1, columns 1 and 4, of the 6-wide board, and the last row ends
// without a comma.
TEST(Writer, AlignsNumbersSoColumnsLineUp) {
    LevelRecord rec = blankLevel("LevelBuild", "Level2");
    rec.LevelChosen[7] = cell::GreenTile;
    rec.LevelChosen[10] = cell::GreenCircle;
    rec.ValueChosen[10] = -12;
    const std::string text = writeLevelFile(fileOf("LevelBuild", {rec}));
    auto codes = arrayLines(text, "LevelChosen");
    auto values = arrayLines(text, "ValueChosen");
    ASSERT_EQ(codes.size(), 6u);
    ASSERT_EQ(values.size(), 6u);
    EXPECT_EQ(codes[1], "         0,  2,  0,  0, 12,  0,");
    EXPECT_EQ(values[1], "          0,   0,   0,   0, -12,   0,");
    EXPECT_EQ(values[5], "          0,   0,   0,   0,   0,   0");
}

TEST(Writer, WritesTutorialTextsOnlyWhereSet) {
    const std::string text = writeLevelFile(
        fileOf("LevelBuild", {blankLevel("LevelBuild", "Level1"), blankLevel("LevelBuild", "Level2"),
                              blankLevel("LevelBuild", "Level11")}));
    // Counts matches in the whole text. The closing quote in the needles keeps "tutotext" from
    // also matching "tutotext1".
    auto count = [&](const std::string& needle) {
        std::size_t n = 0;
        for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
        return n;
    };
    // Level1 and Level11 have a first page, one of them has a second page as well, and Level2 must
    // write neither key.
    EXPECT_EQ(count("\"tutotext\": {"), 2u);
    EXPECT_EQ(count("\"tutotext1\": {"), 1u);
    EXPECT_EQ(count("\"en\": \"en text\""), 2u);
}

// ------------------------------------------------------------ catalogue helpers

TEST(Catalogues, SetNumbersBoardsAndScreens) {
    struct Row {
        std::string_view name, screen;
        int set, columns, rows, cells;
        std::size_t levels;
    };
    const Row rows[] = {
        {"LevelBuild", "EasyGrid", 1, 6, 6, 36, 100},
        {"LevelBuildHard", "NotEasyGrid", 2, 7, 9, 63, 100},
        {"LevelBuild2nd", "EasyGrid2nd", 3, 6, 6, 36, 109},
        {"LevelBuildHard2nd", "NotEasyGrid2nd", 4, 7, 9, 63, 102},
    };
    for (const auto& r : rows) {
        EXPECT_TRUE(isCatalogue(r.name));
        EXPECT_EQ(setNumber(r.name), r.set) << r.name;
        EXPECT_EQ(catalogueName(r.set), r.name);
        // Set numbers start at 1 and the array at 0, so set 3 is found at index 2.
        EXPECT_EQ(kCatalogueNames[static_cast<std::size_t>(r.set - 1)], r.name);
        EXPECT_EQ(playScreenName(r.name), r.screen);
        EXPECT_EQ(boardColumns(r.name), r.columns) << r.name;
        EXPECT_EQ(boardRows(r.name), r.rows) << r.name;
        EXPECT_EQ(boardCells(r.name), r.cells) << r.name;
        EXPECT_EQ(levelNames(r.name).size(), r.levels) << r.name;
    }
    // Near misses: names must match exactly, including case and trailing blanks. An unknown name
    // yields 0 or an empty list instead of an error.
    for (std::string_view bad : {"", "levelbuild", "LevelBuild3rd", "LevelBuildHard "}) {
        EXPECT_FALSE(isCatalogue(bad));
        EXPECT_EQ(setNumber(bad), 0);
        EXPECT_EQ(boardColumns(bad), 0);
        EXPECT_EQ(boardCells(bad), 0);
        EXPECT_TRUE(levelNames(bad).empty());
    }
    // The nearest numbers outside the valid range 1 to 4.
    EXPECT_EQ(catalogueName(0), "");
    EXPECT_EQ(catalogueName(5), "");
}

TEST(Catalogues, ExtraAndOldLevelsCarryTheirOwnIndex) {
    struct Row {
        std::string_view catalogue, name;
        // Empty means the catalogue has no such level. That differs from 0, which is a real index
        // held by several levels.
        std::optional<int> index;
    };
    // The index cannot be read off the name: Level92old gives 92, but Level101old gives 1 and
    // Level104 gives 0. The same name can also be valid in one catalogue and unknown in another,
    // as Level90old is.
    const Row rows[] = {
        {"LevelBuild", "Level1", 1},
        {"LevelBuild", "Level100", 100},
        {"LevelBuild", "Level101", std::nullopt},
        {"LevelBuild", "Level0", std::nullopt},
        {"LevelBuild", "level1", std::nullopt},
        {"LevelBuild", "Level1old", std::nullopt},
        {"LevelBuild2nd", "Level101", 101},
        {"LevelBuild2nd", "Level103", 103},
        {"LevelBuild2nd", "Level104", 0},
        {"LevelBuild2nd", "Level92old", 92},
        {"LevelBuild2nd", "Level101old", 1},
        {"LevelBuild2nd", "Level102old", 0},
        {"LevelBuild2nd", "Level104old", 0},
        {"LevelBuild2nd", "Level105", std::nullopt},
        {"LevelBuildHard2nd", "Level90old", 90},
        {"LevelBuildHard2nd", "Level91old", 91},
        {"LevelBuildHard2nd", "Level92old", std::nullopt},
        {"LevelBuildHard", "Level90old", std::nullopt},
    };
    for (const auto& r : rows)
        EXPECT_EQ(expectedIndex(r.catalogue, r.name), r.index) << r.catalogue << " " << r.name;
}

TEST(Catalogues, TutorialLevels) {
    const std::pair<std::string_view, std::vector<int>> tables[] = {
        {"LevelBuild", {1, 11, 36, 46, 56, 66}},
        {"LevelBuildHard", {1, 21, 41, 76}},
        {"LevelBuild2nd", {1, 16, 46, 76}},
        {"LevelBuildHard2nd", {1, 26, 51, 76, 100}},
    };
    for (const auto& [catalogue, levels] : tables) {
        // Collected in the order of levelNames, so the comparison checks that order too. The
        // number is what follows the five letters of "Level"; stoi ignores a suffix, so an old
        // variant wrongly accepted would show up as an extra entry.
        std::vector<int> found;
        for (const auto& name : levelNames(catalogue))
            if (isTutorialLevel(catalogue, name)) found.push_back(std::stoi(name.substr(5)));
        EXPECT_EQ(found, levels) << catalogue;
    }
    // The old variants never open a tutorial, even Level101old whose index is 1.
    EXPECT_FALSE(isTutorialLevel("LevelBuild2nd", "Level101old"));
}

TEST(Catalogues, CellCodesPerSet) {
    auto used = [](std::string_view catalogue) {
        std::vector<int> codes;
        // The scan runs from below zero to well past the highest code, 21, so a code wrongly
        // accepted in a gap such as 17 to 19 is caught as well.
        for (int code = -1; code <= 30; ++code)
            if (isCellCodeUsed(catalogue, code)) codes.push_back(code);
        return codes;
    };
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(used("LevelBuild"), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 11, 12, 13, 14, 15}));
    EXPECT_EQ(used("LevelBuildHard"), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(used("LevelBuild2nd"),
              (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 20}));
    EXPECT_EQ(used("LevelBuildHard2nd"),
              (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 20, 21}));
    EXPECT_TRUE(used("Nope").empty());
}

TEST(LocalTextTest, GetPicksTheLanguageOrNothing) {
    LocalText t{"hi", "salut", "hallo", "hola"};
    // Fatal, because the next lines dereference the returned pointers.
    ASSERT_NE(t.get(0), nullptr);
    EXPECT_EQ(*t.get(0), "hi");
    EXPECT_EQ(*t.get(1), "salut");
    EXPECT_EQ(*t.get(2), "hallo");
    EXPECT_EQ(*t.get(3), "hola");
    // Outside 0..3 the caller keeps its previous text.
    EXPECT_EQ(t.get(-1), nullptr);
    EXPECT_EQ(t.get(4), nullptr);
}

TEST(LevelErrorText, NamesOnlyThePartsItHas) {
    // The initialiser order is file, level, field, message, line, column. Empty names and a zero
    // position are left out of the text.
    EXPECT_EQ((LevelError{"a.json", "Level3", "ClueChosen", "bad", 0, 0}).str(),
              R"(a.json: level "Level3": field "ClueChosen": bad)");
    EXPECT_EQ((LevelError{"a.json", "Level3", "", "bad", 0, 0}).str(), R"(a.json: level "Level3": bad)");
    EXPECT_EQ((LevelError{"a.json", "", "catalogue", "bad", 0, 0}).str(),
              R"(a.json: field "catalogue": bad)");
    // With a position set, line and column follow the file name directly, joined by colons.
    EXPECT_EQ((LevelError{"a.json", "", "", "JSON syntax error: x", 4, 17}).str(),
              "a.json:4:17: JSON syntax error: x");
}

}  // namespace
}  // namespace vulmek::levels
