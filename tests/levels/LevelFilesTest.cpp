// The shipped level files: each one reads and validates without a fault, is in the
// writer's layout, holds the sample boards exactly, and every tutorial level has its
// texts in its own record, exactly once.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <utility>

#include "LevelTestSupport.h"

namespace vulmek::levels {
namespace {

using test::messages;
using test::readLevelData;

// Shared reader for the tests below. A parse error is recorded with EXPECT, so the calling test
// fails but still receives the file and goes on with the records that read well. The parser is
// given the same name with its ".json", which it puts at the front of its messages.
LevelFile readCatalogue(std::string_view catalogue) {
    std::string name = std::string(catalogue) + ".json";
    std::vector<LevelError> errors;
    LevelFile file = parseLevelFile(readLevelData(name), name, errors);
    // PrintToString lists the messages, so a failure names the faulty levels and fields instead of
    // only saying that the list was not empty.
    EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(messages(errors));
    return file;
}

// The parameter is the bare catalogue name; the tests add ".json" to get the file name, and
// compare the bare form with the name stored inside the file.
class ShippedCatalogue : public ::testing::TestWithParam<std::string_view> {};

// The catalogue named inside the file must match the file's own name, so a file saved under the
// name of another catalogue fails here even when its records are well formed.
TEST_P(ShippedCatalogue, ReadsWithoutFaultAndNamesItsCatalogue) {
    const std::string name = std::string(GetParam()) + ".json";
    const std::string text = readLevelData(name);
    std::vector<LevelError> errors;
    LevelFile file = parseLevelFile(text, name, errors);
    EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(messages(errors));
    EXPECT_EQ(file.catalogue, GetParam());
    // The error check says nothing about how many records came out, so an empty list is ruled out
    // separately.
    EXPECT_FALSE(file.levels.empty());
}

// Round trip: the text is parsed, written again and compared with what was read. Since
// readLevelData opens the file in binary mode, line endings count as well as spaces, field order
// and the end of the file.
TEST_P(ShippedCatalogue, IsInTheWritersLayout) {
    // Hand edits must keep one board row per line; the writer is the reference layout.
    const std::string name = std::string(GetParam()) + ".json";
    const std::string text = readLevelData(name);
    std::vector<LevelError> errors;
    LevelFile file = parseLevelFile(text, name, errors);
    // ASSERT, because the parser leaves faulty records out: going on would compare a shortened
    // file with the full text and report a layout difference that is not the real trouble.
    ASSERT_TRUE(errors.empty());
    EXPECT_EQ(writeLevelFile(file), text);
}

// The catalogue name becomes the suffix of the test name. GoogleTest wants such suffixes to be
// unique and made of letters, digits and underscores, which rules out using the file name with its
// dot.
INSTANTIATE_TEST_SUITE_P(LevelData, ShippedCatalogue, ::testing::ValuesIn(kCatalogueNames),
                         [](const auto& p) { return std::string(p.param); });

// ------------------------------------------------------------ sample boards

struct Sample {
    std::string_view catalogue;
    std::string_view name;
    int index;
    // Also decides which texts are expected: a sample with tuto set must have tutotext in its
    // record, and one without must not.
    bool tuto;
    std::string_view titre;
    // One length per array, since they can differ: Level3 of LevelBuildHard has 63 codes, values
    // and colours but 56 hint ranks.
    std::array<std::size_t, 4> lengths;         // LevelChosen, ValueChosen, ColorTextChosen, ClueChosen
    // Must hold lengths[0] entries. A position is row times columns plus column, counted from 0,
    // so on a board six wide the 11 in the third row and fifth column is at 2 * 6 + 4 = 16.
    std::vector<int> codes;                     // row by row
    // A position left out stands for an expected zero, so a stray non-zero entry in the level file
    // fails the comparison just as a wrong value does.
    std::map<int, int> values, colours, clues;  // the non-zero entries
};

// The sample boards as designed: cell codes row by row, then position -> value of
// every non-zero value, text colour and hint rank.
// clang-format off
const std::vector<Sample> kSamples = {
    {"LevelBuild", "Level1", 1, true, "1", {36, 36, 36, 36},
     {
          0,  0,  0,  0,  0,  0,
          0,  0,  0,  0,  0,  0,
          0,  1,  0,  0, 11,  0,
          0,  0,  0,  0,  0,  0,
          0,  0,  0,  0,  0,  0,
          0,  0,  0,  0,  0,  0,
     },
     {{16, 2}},
     {},
     {{16, 1}}},
    {"LevelBuild", "Level2", 2, false, "2", {36, 36, 36, 36},
     {
          0,  0,  0,  0,  0,  0,
          0,  2,  0,  0,  2,  0,
          0,  0,  0,  0,  0,  0,
          0,  0, 12,  0,  0,  0,
          0,  0,  0,  0,  0,  0,
          0,  0,  0, 12,  0,  0,
     },
     {{20, 2}, {33, 6}},
     {},
     {{20, 1}, {33, 2}}},
    {"LevelBuild", "Level11", 11, true, "11", {36, 36, 36, 36},
     {
          0,  0,  0,  0,  0,  0,
          0,  0,  0,  0,  0,  0,
          0,  1,  0,  0, 11,  0,
          0,  0,  0,  6,  0,  0,
          0,  0,  0,  0,  0,  0,
          0,  0,  0,  0,  0,  0,
     },
     {{16, 1}, {21, -2}},
     {},
     {{16, 1}}},
    {"LevelBuildHard", "Level1", 1, true, "1", {63, 63, 63, 63},
     {
          0,  0,  0,  0,  0,  0,  0,
          0,  0,  0,  0,  0,  0,  0,
          0,  0,  3, 15,  2,  0,  0,
          0,  0,  4, 12, 14,  0,  0,
          0,  0, 11,  5,  1,  0,  0,
          0,  0,  0,  0, 13,  0,  0,
          0,  0,  0,  0,  0,  0,  0,
          0,  0,  0,  0,  0,  0,  0,
          0,  0,  0,  0,  0,  0,  0,
     },
     {{17, 3}, {24, 1}, {25, 3}, {30, 1}, {39, 4}},
     {},
     {{17, 1}, {24, 3}, {25, 4}, {30, 2}, {39, 5}}},
    {"LevelBuildHard", "Level3", 3, false, "3", {63, 63, 63, 56},
     {
          0,  0,  0,  0,  0,  0,  0,
          0,  5,  1,  0,  0,  0,  0,
          3,  0, 15,  3,  0,  0,  0,
          0, 15, 13, 11,  3,  0,  0,
          0, 11,  1, 15, 13,  5,  0,
          0,  0, 13,  0,  5,  0,  0,
          0,  0,  0,  0,  0,  0,  0,
          0,  0,  0,  0,  0,  0,  0,
          0,  0,  0,  0,  0,  0,  0,
     },
     {{16, 4}, {22, 4}, {23, 3}, {24, 2}, {29, 2}, {31, 4}, {32, 5}, {37, 3}},
     {},
     {{16, 2}, {22, 5}, {23, 1}, {24, 3}, {29, 4}, {31, 6}, {32, 7}, {37, 8}}},
    {"LevelBuild2nd", "Level1", 1, true, "1", {36, 36, 36, 36},
     {
          2,  0,  5,  6,  0,  1,
          3,  4,  6,  0,  6, 13,
          0,  6,  0,  6,  0,  0,
          0,  0, 11,  0,  6,  6,
          0, 12,  0,  0, 14,  0,
          0,  6, 15,  0,  0,  0,
     },
     {{3, -4}, {8, -3}, {10, -2}, {11, 3}, {13, 101}, {15, -2}, {20, 3}, {22, -1}, {23, 102}, {25, 1}, {26, -3}, {28, -3}, {31, -2}, {32, 5}},
     {},
     {{11, 1}, {20, 3}, {25, 2}, {28, 5}, {32, 4}}},
    {"LevelBuild2nd", "Level16", 16, true, "16", {36, 36, 36, 36},
     {
          3,  0,  0,  0,  0,  0,
          0,  0, 20,  0,  0,  0,
          0,  0,  0,  0,  0,  0,
          0,  0,  0,  0,  0,  0,
          0,  0,  0, 20,  0,  0,
          0,  0,  0,  0,  0, 13,
     },
     {{8, 1}, {27, 1}, {35, 4}},
     {},
     {{35, 1}}},
    {"LevelBuildHard2nd", "Level1", 1, true, "1", {63, 63, 63, 63},
     {
          0,  0,  0,  0,  0,  0,  0,
          0,  0,  0,  4,  0,  0,  0,
          0,  0,  4,  4,  4,  0,  0,
          0,  0,  6,  6,  6,  0,  0,
          0,  6, 14,  6, 14,  6,  0,
          0,  0,  6, 14,  6,  0,  0,
          0,  0,  0, 14,  0,  0,  0,
          0,  0,  0,  0,  0,  0,  0,
          0,  0,  0,  0,  0,  0,  0,
     },
     {{23, 102}, {24, 102}, {25, 102}, {29, 101}, {30, 1}, {31, 102}, {32, 1}, {33, 101}, {37, 101}, {38, 2}, {39, 101}, {45, 15}},
     {},
     {{30, 2}, {32, 1}, {38, 4}, {45, 3}}},
    {"LevelBuildHard2nd", "Level26", 26, true, "26", {63, 63, 63, 63},
     {
          0,  0,  0,  0,  0,  0,  0,
          0,  0,  0,  5,  0,  0,  0,
          0,  0,  0,  0,  0,  0,  0,
          0,  0,  0,  0,  0,  0,  0,
          0,  0,  4,  6, 15,  0,  0,
          0,  0,  0,  0,  0,  0,  0,
          0,  0,  0,  0,  0,  0,  0,
          0,  0,  0,  0,  0,  0,  0,
          0,  0,  0,  0,  0,  0,  0,
     },
     {{31, 106}},
     {},
     {{32, 1}}},
    {"LevelBuildHard2nd", "Level51", 51, true, "51", {63, 63, 63, 63},
     {
          0,  0,  4,  0, 16,  0,  0,
          0,  0,  0,  0,  0,  0,  0,
          0,  0,  0,  0,  0,  0,  0,
          0,  0,  0,  0,  0,  0,  0,
          0,  0,  0,  4, 14,  0,  0,
          0,  0,  0,  0,  0,  0,  0,
          0,  0,  0,  0,  0,  0,  0,
          0,  0,  0,  0,  0,  0,  0,
          0,  0,  0,  0,  0,  0,  0,
     },
     {{4, -1}, {32, 1}},
     {},
     {{32, 1}}},
    {"LevelBuildHard2nd", "Level76", 76, true, "76", {63, 63, 63, 63},
     {
          0,  0,  0,  1,  0,  0,  0,
          0,  0,  0,  0,  0,  0,  0,
          0,  0,  0,  0,  0,  0,  0,
          0,  0,  0,  0,  0,  0,  0,
          0,  0,  0, 21,  0,  0,  0,
          0,  0,  0,  0,  0,  0,  0,
          0,  0,  0,  0,  0,  0,  0,
          0,  0,  0,  0,  0,  0,  0,
          0,  0,  0, 12,  0,  0,  0,
     },
     {{59, 6}},
     {},
     {{59, 1}}},
};
// clang-format on

std::vector<int> dense(const std::map<int, int>& entries, std::size_t length) {
    // Starting from zeros turns the short notation into a full array: {{16, 2}} with length 36
    // gives 36 entries that are zero except for the 2 at index 16.
    std::vector<int> a(length, 0);
    // at() checks the range, so a mistyped position in the sample table throws and fails the test
    // instead of writing outside the array. A negative position becomes a huge size_t and is
    // caught the same way.
    for (auto [position, v] : entries) a.at(static_cast<std::size_t>(position)) = v;
    return a;
}

class SampleLevel : public ::testing::TestWithParam<Sample> {};

// Compares one record with its sample, field by field. The checks use EXPECT where the test can go
// on, so one run shows each field that differs.
TEST_P(SampleLevel, HoldsExactlyTheDesignedBoard) {
    const Sample& s = GetParam();
    // Kept in a variable for the whole test, because find returns a pointer into the levels of
    // this file.
    LevelFile file = readCatalogue(s.catalogue);
    const LevelRecord* rec = file.find(s.name);
    // Must stop the test here, as the checks below read through the pointer.
    ASSERT_NE(rec, nullptr) << s.name << " missing from " << s.catalogue;
    EXPECT_EQ(rec->index, s.index);
    EXPECT_EQ(rec->tuto, s.tuto);
    EXPECT_EQ(rec->titre, s.titre);
    EXPECT_EQ(rec->tutotext.has_value(), s.tuto);
    // A second page belongs to the first level of a set alone: Level11 opens a tutorial too, but
    // is expected to have tutotext without tutotext1.
    EXPECT_EQ(rec->tutotext1.has_value(), s.tuto && s.name == "Level1");
    // Checks the sample table, not the level file. A row forgotten while typing a 6 x 6 board
    // leaves 30 codes against a length of 36 and is reported as a mistake in the table.
    ASSERT_EQ(s.codes.size(), s.lengths[0]) << "sample table itself is malformed";
    EXPECT_EQ(rec->LevelChosen, s.codes);
    // Vector equality includes the size, so this line and the next two pin the array lengths as
    // well as the entries.
    EXPECT_EQ(rec->ValueChosen, dense(s.values, s.lengths[1]));
    EXPECT_EQ(rec->ColorTextChosen, dense(s.colours, s.lengths[2]));
    EXPECT_EQ(rec->ClueChosen, dense(s.clues, s.lengths[3]));
}

// The catalogue has to be part of the test name, as in LevelBuild_Level1, because a level name
// such as Level1 occurs in several catalogues and the names must be unique.
INSTANTIATE_TEST_SUITE_P(LevelData, SampleLevel, ::testing::ValuesIn(kSamples), [](const auto& p) {
    return std::string(p.param.catalogue) + "_" + std::string(p.param.name);
});

// Compares the names both ways, so a level without a board and a board without a level both fail.
TEST(SampleLevels, CatalogueFilesHoldEveryLevel) {
    // Every filling operation of a set has its board in the file: no level is left
    // to build an empty board that is won at once.
    for (std::string_view catalogue : kCatalogueNames) {
        // Sets, so the order of the records in the file does not matter. They would also hide a
        // repeated name, but the parser reports that as an error, which readCatalogue turns into a
        // failure.
        std::set<std::string> expected, found;
        for (const auto& name : levelNames(catalogue)) expected.insert(name);
        // Looping over a member of the returned file keeps the whole temporary file alive until
        // the loop ends.
        for (const auto& rec : readCatalogue(catalogue).levels) found.insert(rec.name);
        EXPECT_EQ(found, expected) << catalogue;
    }
}

TEST(SampleLevels, DistinctiveEntries) {
    // The entries that make each sample what it is, stated on their own so that a
    // failure reads as the rule it breaks.
    LevelFile easy = readCatalogue("LevelBuild");
    LevelFile hard = readCatalogue("LevelBuildHard");
    LevelFile easy2 = readCatalogue("LevelBuild2nd");
    LevelFile hard2 = readCatalogue("LevelBuildHard2nd");
    const LevelRecord* e11 = easy.find("Level11");
    const LevelRecord* h3 = hard.find("Level3");
    const LevelRecord* e2_1 = easy2.find("Level1");
    const LevelRecord* e2_16 = easy2.find("Level16");
    const LevelRecord* h2_26 = hard2.find("Level26");
    const LevelRecord* h2_51 = hard2.find("Level51");
    const LevelRecord* h2_76 = hard2.find("Level76");
    // One check for the seven pointers, ahead of the first use. It stops the test but does not say
    // which level is absent; SampleLevel names it, since these levels are among its samples.
    ASSERT_TRUE(e11 && h3 && e2_1 && e2_16 && h2_26 && h2_51 && h2_76);

    // First calcul tile: white tile at 21 subtracting 2.
    EXPECT_EQ(e11->LevelChosen[21], cell::WhiteTile);
    // The sign carries the operation: -2 at row 3, column 3 subtracts, where a positive value
    // would add.
    EXPECT_EQ(e11->ValueChosen[21], -2);
    // Short hint list: 56 entries, the other arrays full.
    EXPECT_EQ(h3->ClueChosen.size(), 56u);
    // 63 is the full 7 x 9 board and 56 is eight rows of seven, so the hint list stops before the
    // last row.
    EXPECT_EQ(h3->LevelChosen.size(), 63u);
    // Position 37 is row 5, column 2 and lies inside the short list, so the highest rank of this
    // board is not lost with the absent row.
    EXPECT_EQ(h3->ClueChosen[37], 8);
    // Equal and different tiles among calcul tiles.
    EXPECT_EQ(e2_1->ValueChosen[13], value::Equal);
    // The sample table holds 101 at 13 and 102 at 23, so the two tests together tie the named
    // constants to these numbers.
    EXPECT_EQ(e2_1->ValueChosen[23], value::Different);
    // Value -3 on the empty position 26 is kept as designed (the builder ignores it).
    EXPECT_EQ(e2_1->LevelChosen[26], cell::Empty);
    // The validator accepts this too, since a value on an empty position is not checked; removing
    // it as useless would break the exact comparison with the sample.
    EXPECT_EQ(e2_1->ValueChosen[26], -3);
    // One teleport pair, number 1, at 8 and 27.
    EXPECT_EQ(e2_16->LevelChosen[8], cell::Teleportation);
    // Positions 8 and 27 are row 1, column 2 and row 4, column 3. Both tiles carry the same
    // number, as the validator wants exactly two tiles for each pair number.
    EXPECT_EQ(e2_16->LevelChosen[27], cell::Teleportation);
    EXPECT_EQ(e2_16->ValueChosen[8], 1);
    EXPECT_EQ(e2_16->ValueChosen[27], 1);
    // White colour tile.
    EXPECT_EQ(h2_26->LevelChosen[31], cell::WhiteTile);
    // Stored as 106 in the sample. The validator accepts this value on the 7 x 9 board and refuses
    // it on the 6 x 6 one.
    EXPECT_EQ(h2_26->ValueChosen[31], value::WhiteColourTile);
    // Calcul circle of -1 in the top row.
    EXPECT_EQ(h2_51->LevelChosen[4], cell::CalculCircle);
    EXPECT_EQ(h2_51->ValueChosen[4], -1);
    // Universal tile, green circle 6 at the bottom.
    EXPECT_EQ(h2_76->LevelChosen[31], cell::Universal);
    // Position 59 is 8 * 7 + 3, the middle of the last row.
    EXPECT_EQ(h2_76->LevelChosen[59], cell::GreenCircle);
    EXPECT_EQ(h2_76->ValueChosen[59], 6);
    EXPECT_EQ(h2_76->ClueChosen[59], 1);
}

// ------------------------------------------------------------ tutorial texts

// Where the texts of each tutorial level live: (catalogue, level) -> texts.
std::map<std::pair<std::string, std::string>, std::vector<TutorialEntry>> allTutorialTexts() {
    // The value is a list, so a second set of texts for the same level is kept and can be counted,
    // where a single value would be overwritten unnoticed.
    std::map<std::pair<std::string, std::string>, std::vector<TutorialEntry>> found;
    // Records are chosen by the presence of tutotext and not by the tuto flag, so the result shows
    // where texts really are, whatever the flag says.
    for (std::string_view catalogue : kCatalogueNames)
        for (const auto& rec : readCatalogue(catalogue).levels)
            if (rec.tutotext)
                found[{std::string(catalogue), rec.name}].push_back(
                    {std::string(catalogue), rec.name, rec.tutotext, rec.tutotext1});
    return found;
}

// parseTutorialFile can read texts from a file of their own. Such a file beside the catalogues
// would be a second place for the same texts, free to drift from the records.
TEST(TutorialTexts, TheRecordsAreTheOnlySource) {
    // Every tutorial level has its board, so its texts live in its record alone.
    EXPECT_FALSE(
        std::filesystem::exists(std::filesystem::path(VULMEK_SOURCE_DIR) / "leveldata" / "tutorials.json"));
}

// The expected set comes from the level tables through isTutorialLevel, the found one from the
// files, and they are compared in both directions.
TEST(TutorialTexts, EveryTutorialLevelHasItsTextsExactlyOnce) {
    auto found = allTutorialTexts();
    std::set<std::pair<std::string, std::string>> expected;
    for (std::string_view catalogue : kCatalogueNames)
        for (const auto& name : levelNames(catalogue))
            if (isTutorialLevel(catalogue, name)) expected.insert({std::string(catalogue), name});
    // Fixed by hand: a tutorial level dropped from the tables and the files alike would be absent
    // from both sides and slip through the loops below.
    EXPECT_EQ(expected.size(), 19u);  // 6 + 4 + 4 + 5 tutorial levels in the four tables
    for (const auto& key : expected) {
        auto it = found.find(key);
        // ASSERT, since the next check reads through the iterator.
        ASSERT_NE(it, found.end()) << key.first << " " << key.second << " has no tutorial text";
        EXPECT_EQ(it->second.size(), 1u) << key.first << " " << key.second << " has its texts twice";
    }
    // The other direction: a text on a level that opens no tutorial.
    for (const auto& [key, entries] : found)
        EXPECT_TRUE(expected.count(key)) << key.first << " " << key.second << " is no tutorial level";
}

TEST(TutorialTexts, NoLanguageIsLeftEmpty) {
    for (const auto& [key, entries] : allTutorialTexts())
        for (const auto& entry : entries)
            for (const auto* text : {&entry.tutotext, &entry.tutotext1}) {
                // An absent second page is normal on later tutorial levels; the tests above decide
                // where a page must exist, this one looks at the content of those that do.
                if (!text->has_value()) continue;
                // The numbers 0 to 3 are English, French, German and Spanish, the same order as in
                // kExactTexts.
                for (int lang = 0; lang < 4; ++lang)
                    EXPECT_FALSE((*text)->get(lang)->empty())
                        << key.first << " " << key.second << " " << lang;
            }
}

TEST(TutorialTexts, FirstLevelsShareTheTwoOpeningPages) {
    // Kept in a variable because first and entry below refer into it.
    auto found = allTutorialTexts();
    const auto& first = found.at({"LevelBuild", "Level1"}).at(0);
    // Two empty optionals compare equal, so without this check the loop would pass if none of the
    // four first levels had a second page.
    ASSERT_TRUE(first.tutotext1.has_value());
    // LevelBuild is compared with itself as well, which is harmless and keeps the loop plain.
    for (std::string_view catalogue : kCatalogueNames) {
        const auto& entry = found.at({std::string(catalogue), "Level1"}).at(0);
        EXPECT_EQ(entry.tutotext, first.tutotext) << catalogue;
        EXPECT_EQ(entry.tutotext1, first.tutotext1) << catalogue;
    }
}

struct ExactText {
    // field is "tutotext" or "tutotext1" and picks the page to compare.
    std::string_view catalogue, level, field;
    int language;
    std::string_view text;
};

// Texts with the game's own oddities (capitals, spelling, spacing, typographic
// apostrophe, missing accents) that a well-meaning edit would "fix".
const ExactText kExactTexts[] = {
    {"LevelBuild", "Level1", "tutotext", 0,
     "Oh hi! Swipe a square tile on an empty grid tile to increase the number."},
    {"LevelBuild", "Level1", "tutotext1", 2,
     "Zu gewinnen, Quadrate und Kreise mit der richtigen Anzahl und Farbe zusammenfuhren, um alle "
     "Kreise zu loschen."},
    {"LevelBuild", "Level11", "tutotext", 0,
     "Merge Basic tile with Calcul tile to modificates numbers and destroy all the circles!"},
    {"LevelBuild", "Level11", "tutotext", 2,
     "Fuhren Sie die grundlegende Fliese mit Calcul-Fliesen zusammen, um Zahlen zu verändern und "
     "alle Kreise zu zerstoren!"},
    {"LevelBuild", "Level46", "tutotext", 2,
     "Fuhren Sie eine grundlegende Fliese mit der verschiedenen Fliese zusammen, um das "
     "Inkrementieren zu aktivieren.Sie konnen es nur verwenden, wenn die Inkrementierung "
     "deaktiviert ist!"},
    {"LevelBuild", "Level66", "tutotext", 3,
     "el azulejo mas flexible permite la incrementacion. Puede usarlo solo si la decrecentacion se "
     "habilita en el azulejo basico"},
    {"LevelBuildHard", "Level41", "tutotext", 1,
     "fusionner une tuile de base de n'importe quelle couleur avec le cercle blanc pour le detruire "
     "et reussir le niveau"},
    {"LevelBuildHard", "Level76", "tutotext", 3,
     "Fusiona un azulejo basico del mismo color de este azulejo para realizar una "
     "operacion(¡son reutilizables!)"},
    {"LevelBuild2nd", "Level16", "tutotext", 3,
     "Use un azulejo de teletransportacion para teletransportar un azulejo basico."},
    {"LevelBuild2nd", "Level46", "tutotext", 1,
     "Fusionnez unz tuile de base avec une tuile de multiplication pour realiser une operation sur "
     "toute les tuiles de base de la meme couleur!"},
    {"LevelBuild2nd", "Level46", "tutotext", 2,
     "eine Multiplikations-Fliese, um eine Operation auf allen einfachen Fliesen mit derselben "
     "Farbe zu realisieren!"},
    {"LevelBuildHard2nd", "Level26", "tutotext", 2,
     "Fuhren Sie eine grundlegende Fliese mit einem weißen Farbfliesen zusammen, um ihn in eine "
     "Farbziegel derselben Farbe zu drehen!"},
    {"LevelBuildHard2nd", "Level76", "tutotext", 0,
     "Merge a basic tile with this universal tile to be able to destroy circles with any color. "
     "It’s powerful, but  it can’t be use with certain tiles!"},
    {"LevelBuildHard2nd", "Level100", "tutotext", 1,
     "Merci d'avoir joue a Vulmek, j'espere que vous l'appreciez! "},
    {"LevelBuildHard2nd", "Level100", "tutotext", 2,
     "Danke, dass Sie in Vulmek gespielt haben, ich hoffe, Sie haben es genossen! "},
    {"LevelBuildHard2nd", "Level100", "tutotext", 3,
     "¡Gracias a jugar a Vulmek, espero que lo hayas disfrutado!"},
};

// The comparison is exact, so even the double space in "but  it" and the space at the end of the
// French Level100 text have to stay.
TEST(TutorialTexts, KeepTheGamesOwnWording) {
    auto found = allTutorialTexts();
    for (const auto& t : kExactTexts) {
        auto it = found.find({std::string(t.catalogue), std::string(t.level)});
        ASSERT_NE(it, found.end()) << t.catalogue << " " << t.level;
        // Anything other than "tutotext" is taken as the second page, so a new row must spell its
        // field exactly.
        const auto& text = t.field == "tutotext" ? it->second.at(0).tutotext : it->second.at(0).tutotext1;
        // Checked before the text is read: a row naming a page that its level does not have stops
        // here with the level and field in the message.
        ASSERT_TRUE(text.has_value()) << t.catalogue << " " << t.level << " " << t.field;
        EXPECT_EQ(*text->get(t.language), t.text) << t.catalogue << " " << t.level << " " << t.field;
    }
}

}  // namespace
}  // namespace vulmek::levels
