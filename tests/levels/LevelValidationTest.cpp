// The validator on broken level files: each kind of fault gives one clear message
// naming the file, the level and the field, a faulty record never hides the others,
// and no input makes the reader throw.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <regex>

#include "LevelTestSupport.h"

namespace vulmek::levels {
namespace {

using nlohmann::json;
using test::blankLevel;
using test::fileOf;
using test::messages;
using test::readLevelData;

// ---------------------------------------------------- faults inside one record

struct RecordCase {
    // Ends up as the last part of the test's name, so within this table it must be unique and hold
    // only letters, digits and underscores; the test library rejects other names. The view points
    // at a string literal, which lives as long as the program.
    std::string_view label;
    // Decides the board the record is checked against (36 positions on the 6 x 6 board, 63 on the
    // 7 x 9 one), which tile codes are accepted, and the file name the expected messages begin
    // with.
    std::string_view catalogue;
    // The name matters beyond the label: index, title, tutorial duty and the short hint list are
    // judged by it. Moving a case to another level can therefore add or remove messages.
    std::string_view level;
    // Changes a valid blank record in place before it is written out. A case should upset a single
    // rule, or set up neighbouring fields so that the other rules still hold.
    std::function<void(LevelRecord&)> breakIt;
    // Compared as whole strings, so a change of wording in the validator shows up here. Whether
    // the list is empty also decides if the test expects the record to be handed out or withheld.
    std::vector<std::string> expected;  // every message, in order; empty = valid
};

// Sets code and value together, because the code decides how the value is judged. Positions run
// row by row: 14 is row 2, column 2 with six columns, and 62 is row 8, column 6 with seven. A
// position outside the array throws from at() instead of writing past the end.
void put(LevelRecord& r, int position, int code, int v = 0) {
    r.LevelChosen.at(static_cast<std::size_t>(position)) = code;
    r.ValueChosen.at(static_cast<std::size_t>(position)) = v;
}

// Each row starts from its own fresh blank record, so rows can be added, moved or removed freely.
// Rows with an empty message list matter as much as the others: they mark where a rule must stay
// silent, often right beside a row that breaks it.
const std::vector<RecordCase> kRecordCases =
    {
        // Array lengths.
        {"ShortCodeArray",
         "LevelBuildHard",
         "Level3",
         [](LevelRecord& r) { r.LevelChosen.pop_back(); },
         {R"(LevelBuildHard.json: level "Level3": field "LevelChosen": expected 63 entries, found 62)"}},
        {"LongValueArray",
         "LevelBuild",
         "Level2",
         [](LevelRecord& r) { r.ValueChosen.push_back(0); },
         {R"(LevelBuild.json: level "Level2": field "ValueChosen": expected 36 entries, found 37)"}},
        {"EmptyColourArray",
         "LevelBuild2nd",
         "Level5",
         [](LevelRecord& r) { r.ColorTextChosen.clear(); },
         {R"(LevelBuild2nd.json: level "Level5": field "ColorTextChosen": expected 36 entries, found 0)"}},
        {"SixByOneArraysOnTheBigBoard",
         "LevelBuildHard2nd",
         "Level7",
         [](LevelRecord& r) { r.ClueChosen.resize(36); },
         {R"(LevelBuildHard2nd.json: level "Level7": field "ClueChosen": expected 63 entries, found 36)"}},
        {"ShortHintListAllowedOnLevel3",
         "LevelBuildHard",
         "Level3",
         [](LevelRecord& r) { r.ClueChosen.resize(56); },
         {}},
        {"ShortHintListAllowedOnLevel26",
         "LevelBuildHard",
         "Level26",
         [](LevelRecord& r) { r.ClueChosen.resize(56); },
         {}},
        {"ShortHintListRefusedElsewhere",
         "LevelBuildHard",
         "Level4",
         [](LevelRecord& r) { r.ClueChosen.resize(56); },
         {R"(LevelBuildHard.json: level "Level4": field "ClueChosen": expected 63 entries, found 56)"}},
        {"ShortHintListRefusedInOtherCatalogues",
         "LevelBuildHard2nd",
         "Level3",
         [](LevelRecord& r) { r.ClueChosen.resize(56); },
         {R"(LevelBuildHard2nd.json: level "Level3": field "ClueChosen": expected 63 entries, found 56)"}},
        {"ShortOnlyForTheHintList",
         "LevelBuildHard",
         "Level3",
         [](LevelRecord& r) { r.ValueChosen.resize(56); },
         {R"(LevelBuildHard.json: level "Level3": field "ValueChosen": expected 63 entries, found 56)"}},

        // Cell codes.
        {"UnknownCode",
         "LevelBuild",
         "Level2",
         [](LevelRecord& r) { put(r, 14, 17); },
         {R"(LevelBuild.json: level "Level2": field "LevelChosen": position 14 (row 2, column 2): unknown cell code 17)"}},
        {"NegativeCode",
         "LevelBuildHard",
         "Level2",
         [](LevelRecord& r) { put(r, 62, -1); },
         {R"(LevelBuildHard.json: level "Level2": field "LevelChosen": position 62 (row 8, column 6): unknown cell code -1)"}},
        {"UniversalTileOnSmallBoard",
         "LevelBuild2nd",
         "Level2",
         [](LevelRecord& r) { put(r, 5, 21); },
         {R"(LevelBuild2nd.json: level "Level2": field "LevelChosen": position 5 (row 0, column 5): cell code 21 (universal tile) is unknown to the 6 x 6 board)"}},
        {"MultiplicationInPartOne",
         "LevelBuild",
         "Level2",
         [](LevelRecord& r) { put(r, 0, 9, 2); },
         {R"(LevelBuild.json: level "Level2": field "LevelChosen": position 0 (row 0, column 0): cell code 9 (multiplication tile) is not used by LevelBuild)"}},
        {"EqualCalculInPartOneEasy",
         "LevelBuild",
         "Level2",
         [](LevelRecord& r) { put(r, 7, 7, 3); },
         {R"(LevelBuild.json: level "Level2": field "LevelChosen": position 7 (row 1, column 1): cell code 7 (equal-calcul tile) is not used by LevelBuild)"}},
        {"WhiteCircleInPartOneEasy",
         "LevelBuild",
         "Level2",
         [](LevelRecord& r) { put(r, 7, 10, 3); },
         {R"(LevelBuild.json: level "Level2": field "LevelChosen": position 7 (row 1, column 1): cell code 10 (white circle) is not used by LevelBuild)"}},
        {"TeleportInPartOneHard",
         "LevelBuildHard",
         "Level9",
         [](LevelRecord& r) {
             // Both tiles carry pair number 1, so the rule of two tiles to a pair is met and the
             // catalogue rule alone speaks, once for each position.
             put(r, 1, 20, 1);
             put(r, 2, 20, 1);
         },
         {R"(LevelBuildHard.json: level "Level9": field "LevelChosen": position 1 (row 0, column 1): cell code 20 (teleportation tile) is not used by LevelBuildHard)",
          R"(LevelBuildHard.json: level "Level9": field "LevelChosen": position 2 (row 0, column 2): cell code 20 (teleportation tile) is not used by LevelBuildHard)"}},
        {"CalculCircleInPartTwoEasy",
         "LevelBuild2nd",
         "Level9",
         [](LevelRecord& r) { put(r, 35, 16, -1); },
         {R"(LevelBuild2nd.json: level "Level9": field "LevelChosen": position 35 (row 5, column 5): cell code 16 (calcul circle) is not used by LevelBuild2nd)"}},
        {"EveryPartTwoHardCodeIsFine",
         "LevelBuildHard2nd",
         "Level9",
         [](LevelRecord& r) {
             // Counts positions as the codes are laid out: the 17 codes of the loop fill positions
             // 0 to 16, and the two teleport tiles follow at 17 and 18.
             int p = 0;
             // Value 1 is a plain number, which suits all these codes. Code 20 stays out of the
             // list because a single tile of it would be reported as a lonely teleport pair.
             for (int code : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 21})
                 put(r, p++, code, 1);
             // Two tiles with the same number make one complete pair; one of them alone would give
             // a message and spoil the case.
             put(r, p++, 20, 4);
             put(r, p++, 20, 4);
         },
         {}},

        // Values.
        {"SymbolOnBasicTile",
         "LevelBuild",
         "Level2",
         [](LevelRecord& r) { put(r, 8, 2, 103); },
         {R"(LevelBuild.json: level "Level2": field "ValueChosen": position 8 (row 1, column 2): value 103 is reserved for a symbol, but a green basic tile needs a number)"}},
        {"SymbolOnCircle",
         "LevelBuildHard",
         "Level2",
         [](LevelRecord& r) { put(r, 10, 11, 101); },
         {R"(LevelBuildHard.json: level "Level2": field "ValueChosen": position 10 (row 1, column 3): value 101 is reserved for a symbol, but a blue circle needs a number)"}},
        {"SymbolOnEqualCalcul",
         "LevelBuildHard",
         "Level12",
         [](LevelRecord& r) { put(r, 3, 7, 104); },
         {R"(LevelBuildHard.json: level "Level12": field "ValueChosen": position 3 (row 0, column 3): value 104 is reserved for a symbol, but an equal-calcul tile needs a number)"}},
        {"SymbolOnMultiplication",
         "LevelBuild2nd",
         "Level50",
         [](LevelRecord& r) { put(r, 3, 9, 102); },
         {R"(LevelBuild2nd.json: level "Level50": field "ValueChosen": position 3 (row 0, column 3): value 102 is reserved for a symbol, but a multiplication tile needs a number)"}},
        {"SymbolOnCalculCircle",
         "LevelBuildHard2nd",
         "Level52",
         [](LevelRecord& r) { put(r, 3, 16, 101); },
         {R"(LevelBuildHard2nd.json: level "Level52": field "ValueChosen": position 3 (row 0, column 3): value 101 is reserved for a symbol, but a calcul circle needs a number)"}},
        {"SymbolsOnOperationAndBlackTiles",
         "LevelBuild2nd",
         "Level80",
         [](LevelRecord& r) {
             // Codes 6 and 8 may carry the reserved symbol values that the cases above refuse on
             // tiles needing a number.
             put(r, 0, 6, 101);
             put(r, 1, 6, 102);
             put(r, 2, 6, 103);
             put(r, 3, 6, 104);
             put(r, 4, 8, 101);
             put(r, 5, 8, 104);
             // The same two codes also take ordinary numbers, zero and negative ones included, so
             // the symbol values are an addition and not a requirement.
             put(r, 6, 8, 0);
             put(r, 7, 6, -7);
         },
         {}},
        {"ColourTileValueIsFine", "LevelBuildHard", "Level22", [](LevelRecord& r) { put(r, 0, 4, 105); }, {}},
        {"WhiteColourTileOnSmallBoard",
         "LevelBuild2nd",
         "Level30",
         [](LevelRecord& r) { put(r, 9, 6, 106); },
         {R"(LevelBuild2nd.json: level "Level30": field "ValueChosen": position 9 (row 1, column 3): value 106 (white colour tile) is only known to the 7 x 9 board; here it would show "+106")"}},
        {"WhiteColourTileOnBigBoard",
         "LevelBuildHard2nd",
         "Level30",
         [](LevelRecord& r) { put(r, 9, 6, 106); },
         {}},
        {"ValueOnEmptyPositionIsIgnored",
         "LevelBuild",
         "Level2",
         [](LevelRecord& r) { r.ValueChosen[26] = -3; },
         {}},

        // Teleport pairs.
        {"LonelyTeleport",
         "LevelBuild2nd",
         "Level20",
         [](LevelRecord& r) { put(r, 8, 20, 3); },
         {R"(LevelBuild2nd.json: level "Level20": field "ValueChosen": teleport pair 3 is carried by 1 tile (positions 8); a pair needs exactly two)"}},
        {"TeleportTrio",
         "LevelBuildHard2nd",
         "Level20",
         [](LevelRecord& r) {
             // The three tiles stand far apart, the last on the final position of the 63. The
             // fault belongs to the pair, so a single message lists the positions in ascending
             // order instead of one message for each tile.
             put(r, 1, 20, 1);
             put(r, 30, 20, 1);
             put(r, 62, 20, 1);
         },
         {R"(LevelBuildHard2nd.json: level "Level20": field "ValueChosen": teleport pair 1 is carried by 3 tiles (positions 1, 30, 62); a pair needs exactly two)"}},
        {"TwoPairsMismatched",
         "LevelBuild2nd",
         "Level21",
         [](LevelRecord& r) {
             // Four teleport tiles are an even number, yet pair 1 has three and pair 2 has one.
             // This shows that tiles are counted for each pair number and not in total; each bad
             // pair gets its own message, pair 1 first.
             put(r, 0, 20, 1);
             put(r, 5, 20, 2);
             put(r, 30, 20, 1);
             put(r, 35, 20, 1);
         },
         {R"(LevelBuild2nd.json: level "Level21": field "ValueChosen": teleport pair 1 is carried by 3 tiles (positions 0, 30, 35); a pair needs exactly two)",
          R"(LevelBuild2nd.json: level "Level21": field "ValueChosen": teleport pair 2 is carried by 1 tile (positions 5); a pair needs exactly two)"}},
        {"TwoGoodPairs",
         "LevelBuild2nd",
         "Level21",
         [](LevelRecord& r) {
             // Same positions as the mismatched case; only the tile at 35 changes its number from
             // 1 to 2, which makes both pairs complete.
             put(r, 0, 20, 1);
             put(r, 5, 20, 2);
             put(r, 30, 20, 1);
             put(r, 35, 20, 2);
         },
         {}},
        {"SymbolAsPairNumber",
         "LevelBuild2nd",
         "Level22",
         [](LevelRecord& r) {
             // Two tiles share 101, so the pair count is right and what is refused is the value
             // itself. It is reported for each tile, unlike a wrong pair count.
             put(r, 0, 20, 101);
             put(r, 1, 20, 101);
         },
         {R"(LevelBuild2nd.json: level "Level22": field "ValueChosen": position 0 (row 0, column 0): value 101 is reserved for a symbol, but a teleportation tile needs a number)", R"(LevelBuild2nd.json: level "Level22": field "ValueChosen": position 1 (row 0, column 1): value 101 is reserved for a symbol, but a teleportation tile needs a number)"}},

        // Text colours.
        {"ColourCalculTileIsFine",
         "LevelBuildHard",
         "Level80",
         [](LevelRecord& r) {
             // Code 6 may have a text colour both with a symbol value (102) and with a plain
             // number (-2). Colour 5 is the highest known code, so this also covers the upper end
             // of the range.
             put(r, 0, 6, 102);
             r.ColorTextChosen[0] = 3;
             put(r, 1, 6, -2);
             r.ColorTextChosen[1] = 5;
         },
         {}},
        {"UnknownTextColour",
         "LevelBuildHard",
         "Level80",
         [](LevelRecord& r) {
             // Colour 6 is one past the highest known code. It sits on a tile that may be
             // coloured, so the message is about the colour code and not about the tile.
             put(r, 0, 6, 2);
             r.ColorTextChosen[0] = 6;
         },
         {R"(LevelBuildHard.json: level "Level80": field "ColorTextChosen": position 0 (row 0, column 0): unknown text-colour code 6 (0 none, 1 blue, 2 green, 3 red, 4 purple, 5 orange))"}},
        {"TextColourOnBasicTile",
         "LevelBuild",
         "Level2",
         [](LevelRecord& r) {
             // Colour 3 is a known code, but a blue basic tile has no use for it. The value stays
             // 0, the default of put(), which is a valid number for this tile.
             put(r, 13, 1);
             r.ColorTextChosen[13] = 3;
         },
         {R"(LevelBuild.json: level "Level2": field "ColorTextChosen": position 13 (row 2, column 1): text colour 3 has no effect on a blue basic tile)"}},
        {"TextColourOnEqualCalculSmallBoard",
         "LevelBuild2nd",
         "Level40",
         [](LevelRecord& r) {
             // Position, tile, value and colour are the same as in the next case; the board alone
             // decides whether the colour is accepted.
             put(r, 13, 7, 4);
             r.ColorTextChosen[13] = 2;
         },
         {}},
        {"TextColourOnEqualCalculBigBoard",
         "LevelBuildHard",
         "Level40",
         [](LevelRecord& r) {
             // With seven columns position 13 is row 1, column 6 (7 + 6), while on the small board
             // it is row 2, column 1 (2 * 6 + 1). The message must work out the place from the
             // right board.
             put(r, 13, 7, 4);
             r.ColorTextChosen[13] = 2;
         },
         {R"(LevelBuildHard.json: level "Level40": field "ColorTextChosen": position 13 (row 1, column 6): text colour 2 has no effect on an equal-calcul tile on the 7 x 9 board)"}},

        // Hint ranks.
        {"HintOnATile",
         "LevelBuild",
         "Level2",
         [](LevelRecord& r) {
             // Rank 1 goes to a real circle at position 16, so the ranks do start at 1 and the one
             // fault left is rank 2 on the basic tile.
             put(r, 13, 1);
             put(r, 16, 11, 2);
             r.ClueChosen[16] = 1;
             r.ClueChosen[13] = 2;
         },
         {R"(LevelBuild.json: level "Level2": field "ClueChosen": position 13 (row 2, column 1): hint rank 2 on a blue basic tile; ranks go to circles (codes 10-15))"}},
        {"HintOnCalculCircle",
         "LevelBuildHard2nd",
         "Level60",
         [](LevelRecord& r) {
             // Code 16 is named a circle too, but lies just outside the range 10 to 15 that may
             // hold a hint rank.
             put(r, 4, 16, -1);
             r.ClueChosen[4] = 1;
         },
         {R"(LevelBuildHard2nd.json: level "Level60": field "ClueChosen": position 4 (row 0, column 4): hint rank 1 on a calcul circle; ranks go to circles (codes 10-15))"}},
        {"NegativeHint",
         "LevelBuild",
         "Level2",
         [](LevelRecord& r) {
             // The rank is on a circle, so its place is right and only its sign is wrong. The rule
             // that ranks start at 1 must not add a second message for the same entry.
             put(r, 16, 11, 2);
             r.ClueChosen[16] = -1;
         },
         {R"(LevelBuild.json: level "Level2": field "ClueChosen": position 16 (row 2, column 4): negative hint rank -1)"}},
        {"HintsStartAtTwo",
         "LevelBuild",
         "Level2",
         [](LevelRecord& r) {
             // Ranks 2 and 3 both sit on circles, so each entry is fine by itself. The fault
             // belongs to the list as a whole, which is why the message gives the lowest rank and
             // no position.
             put(r, 16, 11, 2);
             put(r, 17, 12, 2);
             r.ClueChosen[16] = 2;
             r.ClueChosen[17] = 3;
         },
         {R"(LevelBuild.json: level "Level2": field "ClueChosen": hint ranks start at 2; they must start at 1)"}},
        {"SharedHintRanksAreFine",
         "LevelBuild",
         "Level2",
         [](LevelRecord& r) {
             // Two circles may share a rank: 1 and 1 start at 1, and that is enough to pass.
             put(r, 16, 11, 2);
             put(r, 17, 12, 2);
             r.ClueChosen[16] = 1;
             r.ClueChosen[17] = 1;
         },
         {}},

        // Scalars and tutorial texts.
        {"WrongIndex",
         "LevelBuild",
         "Level7",
         [](LevelRecord& r) {
             // The title changes along with the index because it is compared with the index held
             // in the record, not with the number in the level's name. Leaving it at "7" would add
             // a title message.
             r.index = 8;
             r.titre = "8";
         },
         {R"(LevelBuild.json: level "Level7": field "index": expected 7, found 8)"}},
        {"TitleNotTheIndex",
         "LevelBuild",
         "Level7",
         [](LevelRecord& r) { r.titre = "Seven"; },
         {R"(LevelBuild.json: level "Level7": field "titre": expected "7" (the index in decimal), found "Seven")"}},
        {"ExtraLevelIndex",
         "LevelBuild2nd",
         "Level104",
         [](LevelRecord& r) {
             // An extra level is expected to have index 0 whatever number its name holds. The
             // title again follows the wrong index, so a single message remains.
             r.index = 104;
             r.titre = "104";
         },
         {R"(LevelBuild2nd.json: level "Level104": field "index": expected 0, found 104)"}},
        {"OldVariantIsFine", "LevelBuildHard2nd", "Level91old", [](LevelRecord&) {}, {}},
        {"UnknownName",
         "LevelBuild",
         "Level101",
         [](LevelRecord&) {},
         {R"(LevelBuild.json: level "Level101": field "name": no level of that name in LevelBuild (its levels are Level1 ... Level100))"}},
        {"LeadingZeroName",
         "LevelBuildHard2nd",
         "Level07",
         [](LevelRecord&) {},
         {R"(LevelBuildHard2nd.json: level "Level07": field "name": no level of that name in LevelBuildHard2nd (its levels are Level1 ... Level100 and a few extra and "old" ones))"}},
        {"TutorialLevelWithoutTuto",
         "LevelBuild",
         "Level11",
         [](LevelRecord& r) { r.tuto = false; },
         {R"(LevelBuild.json: level "Level11": field "tuto": this level opens a tutorial: expected true)",
          R"(LevelBuild.json: level "Level11": field "tutotext": set on a level without tutorial)"}},
        {"TutoOnOrdinaryLevel",
         "LevelBuildHard",
         "Level22",
         [](LevelRecord& r) {
             // Flag and text are set together, in all four languages, so they agree with each
             // other and the one thing wrong is that this level opens no tutorial.
             r.tuto = true;
             r.tutotext = LocalText{"a", "b", "c", "d"};
         },
         {R"(LevelBuildHard.json: level "Level22": field "tuto": this level opens no tutorial: expected false)"}},
        {"TutorialWithoutText",
         "LevelBuildHard2nd",
         "Level100",
         [](LevelRecord& r) { r.tutotext.reset(); },
         {R"(LevelBuildHard2nd.json: level "Level100": field "tutotext": missing on a tutorial level)"}},
        {"FirstLevelWithoutSecondPage",
         "LevelBuild2nd",
         "Level1",
         [](LevelRecord& r) { r.tutotext1.reset(); },
         {R"(LevelBuild2nd.json: level "Level1": field "tutotext1": missing: the first level has a second page)"}},
        {"SecondPageOnLaterLevel",
         "LevelBuild2nd",
         "Level16",
         [](LevelRecord& r) {
             // The second page is complete in all four languages, so it is refused for being there
             // at all and not for a missing text.
             r.tutotext1 = LocalText{"a", "b", "c", "d"};
         },
         {R"(LevelBuild2nd.json: level "Level16": field "tutotext1": only the first level of a set has a second tutorial page)"}},
};

class BrokenRecord : public ::testing::TestWithParam<RecordCase> {};

// Sends the broken record through the writer and the reader, then gives the same record straight
// to validateLevel. Both ways must give the same messages in the same order, so a rule known to
// only one of them fails here.
TEST_P(BrokenRecord, ReportsEveryFaultWithFileLevelAndField) {
    const RecordCase& c = GetParam();
    // A copy that passes every check before breakIt runs, so each message can be traced back to
    // the change made by the case.
    LevelRecord rec = blankLevel(c.catalogue, c.level);
    c.breakIt(rec);
    // Used as a label in the messages: the reader gets its text from memory and no file of this
    // name is opened.
    const std::string fileName = std::string(c.catalogue) + ".json";

    std::vector<LevelError> errors;
    // Relies on the writer putting out a faulty record as it stands. If it refused the record, or
    // padded a short array, the fault would be gone before the reader saw it.
    LevelFile file = parseLevelFile(writeLevelFile(fileOf(c.catalogue, {rec})), fileName, errors);
    EXPECT_EQ(messages(errors), c.expected);
    // A faulty record is not handed to the game; a good one is, unchanged.
    if (c.expected.empty()) {
        // Stops the test here when no record came back; the next line would otherwise read past
        // the end of an empty list.
        ASSERT_EQ(file.levels.size(), 1u);
        // The comparison is with the record after breakIt, so a change that is allowed must
        // survive writing and reading and not be reset to the blank state.
        EXPECT_EQ(file.levels[0], rec);
    } else {
        EXPECT_TRUE(file.levels.empty());
    }

    // validateLevel on the record itself agrees with the reader.
    std::vector<LevelError> direct;
    // True means no fault. The return value is checked as well as the list, so the two cannot
    // drift apart.
    EXPECT_EQ(validateLevel(rec, c.catalogue, fileName, direct), c.expected.empty());
    EXPECT_EQ(messages(direct), c.expected);
}

// Turns each table row into a test of its own, named by its label. The label is copied into a
// std::string because that is the type the name function has to return.
INSTANTIATE_TEST_SUITE_P(Validator, BrokenRecord, ::testing::ValuesIn(kRecordCases),
                         [](const auto& p) { return std::string(p.param.label); });

// Checks the members that str() joins into one line, so that callers can rely on file, level and
// field without taking the text apart.
TEST(Validator, ErrorFieldsAreSeparate) {
    LevelRecord rec = blankLevel("LevelBuildHard", "Level3");
    rec.LevelChosen.pop_back();
    std::vector<LevelError> errors;
    validateLevel(rec, "LevelBuildHard", "hard.json", errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, "hard.json");
    EXPECT_EQ(errors[0].level, "Level3");
    EXPECT_EQ(errors[0].field, "LevelChosen");
    EXPECT_EQ(errors[0].message, "expected 63 entries, found 62");
    // validateLevel is given a record and no text, so there is no line to report and 0 stands for
    // that. Lines of syntax errors count from 1.
    EXPECT_EQ(errors[0].line, 0);
}

TEST(Validator, WrongCodeArrayLengthSkipsThePositionRules) {
    // Positions cannot be trusted when the codes are shifted: report the length only.
    LevelRecord rec = blankLevel("LevelBuild", "Level2");
    // One entry short and filled with the unknown code 17. If the position rules still ran, the
    // unknown codes would give messages of their own beside the one about the length.
    rec.LevelChosen.assign(35, 17);
    std::vector<LevelError> errors;
    EXPECT_FALSE(validateLevel(rec, "LevelBuild", "f.json", errors));
    EXPECT_EQ(messages(errors),
              std::vector<std::string>{
                  R"(f.json: level "Level2": field "LevelChosen": expected 36 entries, found 35)"});
}

// ------------------------------------------------------ faults in the JSON shape

struct ShapeCase {
    std::string_view label;
    // Works on the JSON tree because a LevelRecord cannot express these faults: its index cannot
    // be a string, and none of its arrays can be missing or misspelled.
    std::function<void(json&)> breakIt;  // applied to a file holding LevelBuild Level1 and Level2
    std::vector<std::string> expected;
    // Listed in file order. A fault inside one record costs that record alone, while a fault in
    // the catalogue or in the list of levels leaves nothing to hand out.
    std::vector<std::string> kept;  // names of the records still handed out
};

// Returns a reference into the tree, so changes made through it reach the file. The index must
// exist, since the library fills a gap with nulls instead of failing, and the reference must not
// be kept while entries are appended to the array.
json& level(json& file, std::size_t i) {
    return file["levels"][i];
}

// Level1 has a tutorial with two pages and Level2 has none, so faults in the texts are made in
// index 0 and faults in plain fields in index 1. The untouched record then shows that a fault does
// not spread to its neighbour.
const std::vector<ShapeCase> kShapeCases = {
    {"MissingLanguage",
     [](json& f) { level(f, 0)["tutotext"].erase("de"); },
     {R"(s.json: level "Level1": field "tutotext": missing language "de")"},
     {"Level2"}},
    {"MissingLanguageOnSecondPage",
     [](json& f) { level(f, 0)["tutotext1"].erase("es"); },
     {R"(s.json: level "Level1": field "tutotext1": missing language "es")"},
     {"Level2"}},
    {"UnknownLanguage",
     [](json& f) { level(f, 0)["tutotext"]["it"] = "ciao"; },
     {R"(s.json: level "Level1": field "tutotext": unknown language "it" (languages are en, fr, de, es))"},
     {"Level2"}},
    {"TextNotAString",
     [](json& f) { level(f, 0)["tutotext"]["en"] = 5; },
     {R"(s.json: level "Level1": field "tutotext": language "en": expected a string, found a number)"},
     {"Level2"}},
    {"TextIsAPlainString",
     [](json& f) { level(f, 0)["tutotext"] = "Oh hi!"; },
     {R"(s.json: level "Level1": field "tutotext": expected an object with the languages en, fr, de, es, found a string)"},
     {"Level2"}},
    {"IndexAsString",
     [](json& f) { level(f, 1)["index"] = "2"; },
     {R"(s.json: level "Level2": field "index": expected a 32-bit integer, found "2")"},
     {"Level1"}},
    {"IndexAsDecimal",
     [](json& f) { level(f, 1)["index"] = 2.5; },
     {R"(s.json: level "Level2": field "index": expected a 32-bit integer, found 2.5)"},
     {"Level1"}},
    {"IndexTooBig",
     [](json& f) { level(f, 1)["index"] = 1LL << 40; },
     {R"(s.json: level "Level2": field "index": expected a 32-bit integer, found 1099511627776)"},
     {"Level1"}},
    {"TutoAsNumber",
     [](json& f) { level(f, 1)["tuto"] = 0; },
     {R"(s.json: level "Level2": field "tuto": expected true or false, found 0)"},
     {"Level1"}},
    {"TitleAsNumber",
     [](json& f) { level(f, 1)["titre"] = 2; },
     {R"(s.json: level "Level2": field "titre": expected a string, found a number)"},
     {"Level1"}},
    {"ArrayAsString",
     [](json& f) { level(f, 1)["ValueChosen"] = "0,0,0"; },
     {R"(s.json: level "Level2": field "ValueChosen": expected an array of integers, found a string)"},
     {"Level1"}},
    {"EntryNotAnInteger",
     [](json& f) {
         // Two bad entries in one array give one message: the first is described with its place
         // (15 is 2 * 6 + 3, so row 2, column 3) and the other is only counted as "1 more". A long
         // damaged array therefore cannot flood the list.
         level(f, 1)["LevelChosen"][15] = "x";
         level(f, 1)["LevelChosen"][20] = 1.5;
     },
     {R"(s.json: level "Level2": field "LevelChosen": position 15 (row 2, column 3) is "x", expected a 32-bit integer (and 1 more such entries))"},
     {"Level1"}},
    {"EntryOutOfRange",
     [](json& f) { level(f, 1)["ClueChosen"][0] = 3000000000LL; },
     {R"(s.json: level "Level2": field "ClueChosen": position 0 (row 0, column 0) is 3000000000, expected a 32-bit integer)"},
     {"Level1"}},
    {"MisspelledField",
     [](json& f) {
         // Copies the array to the misspelled key before erasing the right one, so the data is
         // still there under a wrong name. The reader must report both sides, first the missing
         // field and then the unknown one.
         auto& l = level(f, 1);
         l["ValueChoosen"] = l["ValueChosen"];
         l.erase("ValueChosen");
     },
     {R"(s.json: level "Level2": field "ValueChosen": missing)",
      R"(s.json: level "Level2": field "ValueChoosen": unknown field)"},
     {"Level1"}},
    {"MissingTitle",
     [](json& f) { level(f, 1).erase("titre"); },
     {R"(s.json: level "Level2": field "titre": missing)"},
     {"Level1"}},
    {"MissingNameNamesThePosition",
     [](json& f) { level(f, 1).erase("name"); },
     {R"(s.json: level "levels[1]": field "name": missing)"},
     {"Level1"}},
    {"NameNotAString",
     [](json& f) { level(f, 1)["name"] = 2; },
     {R"(s.json: level "levels[1]": field "name": expected a string, found a number)"},
     {"Level1"}},
    {"LevelNotAnObject",
     [](json& f) {
         // Appended as a third entry, so both good records stay in place. It has no name to show,
         // hence the message falls back to its position, levels[2].
         f["levels"].push_back(json::array({1, 2}));
     },
     {R"(s.json: level "levels[2]": expected an object, found an array)"},
     {"Level1", "Level2"}},
    {"DuplicateName",
     [](json& f) { f["levels"].push_back(f["levels"][1]); },
     {R"(s.json: level "Level2": field "name": duplicate level name (first at levels[1]))"},
     {"Level1", "Level2"}},
    {"UnknownCatalogue",
     [](json& f) { f["catalogue"] = "LevelBuild3rd"; },
     {R"(s.json: field "catalogue": unknown catalogue "LevelBuild3rd" (expected LevelBuild, LevelBuildHard, LevelBuild2nd or LevelBuildHard2nd))"},
     {}},
    {"CatalogueNotAString",
     [](json& f) { f["catalogue"] = 1; },
     {R"(s.json: field "catalogue": expected a string, found a number)"},
     {}},
    {"MissingCatalogue",
     [](json& f) { f.erase("catalogue"); },
     {R"(s.json: field "catalogue": missing)"},
     {}},
    {"LevelsNotAnArray",
     [](json& f) { f["levels"] = json::object(); },
     {R"(s.json: field "levels": expected an array of levels, found an object)"},
     {}},
    {"MissingLevels", [](json& f) { f.erase("levels"); }, {R"(s.json: field "levels": missing)"}, {}},
    {"UnknownTopLevelField",
     [](json& f) { f["version"] = 2; },
     {R"(s.json: field "version": unknown field)"},
     {"Level1", "Level2"}},
    {"RootNotAnObject",
     [](json& f) { f = json::array(); },
     {R"(s.json: expected a JSON object with "catalogue" and "levels", found an array)"},
     {}},
};

class BrokenShape : public ::testing::TestWithParam<ShapeCase> {};

// Takes a well-formed file, damages it as a tree, turns it back into text and reads that. Messages
// and surviving records are checked together, since either could be right without the other.
TEST_P(BrokenShape, ReportsTheFaultAndKeepsTheGoodLevels) {
    const ShapeCase& c = GetParam();
    // Starting from the writer's own output means the fixture follows the format: a field added to
    // it appears here without any change to the table.
    json file = json::parse(writeLevelFile(
        fileOf("LevelBuild", {blankLevel("LevelBuild", "Level1"), blankLevel("LevelBuild", "Level2")})));
    c.breakIt(file);
    std::vector<LevelError> errors;
    // The library's default JSON object keeps its keys sorted, so in this text a record's arrays
    // and index come before its name. The reader must still name the level in the messages about
    // them.
    LevelFile parsed = parseLevelFile(file.dump(2), "s.json", errors);
    EXPECT_EQ(messages(errors), c.expected);
    std::vector<std::string> kept;
    for (const auto& rec : parsed.levels) kept.push_back(rec.name);
    // Compares names and order, so a duplicate that replaced the first record or was kept beside
    // it would show.
    EXPECT_EQ(kept, c.kept);
}

INSTANTIATE_TEST_SUITE_P(Validator, BrokenShape, ::testing::ValuesIn(kShapeCases),
                         [](const auto& p) { return std::string(p.param.label); });

// The good record stands between two faulty ones, which shows that the reader goes on after the
// first fault and still reaches both the good record and the second fault.
TEST(Validator, FaultsOfSeveralLevelsAreAllReported) {
    LevelRecord a = blankLevel("LevelBuild", "Level2");
    a.LevelChosen[3] = 99;
    LevelRecord b = blankLevel("LevelBuild", "Level3");
    LevelRecord c = blankLevel("LevelBuild", "Level4");
    c.ClueChosen.pop_back();
    std::vector<LevelError> errors;
    LevelFile file = parseLevelFile(writeLevelFile(fileOf("LevelBuild", {a, b, c})), "m.json", errors);
    // Must hold before the entries are read by index in the next two lines; the messages come in
    // the order of the records.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].level, "Level2");
    EXPECT_EQ(errors[1].level, "Level4");
    ASSERT_EQ(file.levels.size(), 1u);
    EXPECT_EQ(file.levels[0], b);
    // Compares addresses: find() gives a pointer into the list held by the file and not a copy, so
    // the pointer is good only as long as that list is left unchanged.
    EXPECT_EQ(file.find("Level3"), &file.levels[0]);
    // A record that was withheld cannot be found by name either; the answer is null, which callers
    // have to check.
    EXPECT_EQ(file.find("Level2"), nullptr);
}

// ------------------------------------------------------------ JSON syntax

struct SyntaxCase {
    std::string_view label;
    std::string_view text;
    // Both count from 1, and a column counts bytes. An error at the end of the text points one
    // past the last byte, which is why an empty file gives 1:1.
    int line, column;
    // nlohmann says "line 2, column 0" when a newline stops it; we name the line the
    // newline ends, which is where an editor shows the fault.
    bool sameAsLibrary = true;
};

// The column is where the parser gives up, not where the mistake began. In TrailingComma the comma
// is at column 16, but the fault shows at the bracket at 18. In InvalidUtf8InString the opening
// quote is at 15, five letters follow, and the bad byte itself is at 21.
const SyntaxCase kSyntaxCases[] = {
    {"TrailingComma", "{\n  \"catalogue\": \"LevelBuild\",\n  \"levels\": [ 1, ]\n}", 3, 18},
    {"MissingColon", "{\n  \"catalogue\" \"LevelBuild\"\n}", 2, 26},  // end of the token
    {"UnclosedObject", "{\n  \"catalogue\": \"LevelBuild\",\n  \"levels\": []\n", 4, 1},
    {"UnterminatedString", "{ \"catalogue\": \"LevelBuild\n}", 1, 27, false},
    {"EmptyFile", "", 1, 1},
    {"BareWord", "levels", 1, 1},
    {"NumberWithTwoSigns", "{\"levels\": [--1]}", 1, 14},
    {"InvalidUtf8InString", "{\"catalogue\": \"Level\xff\"}", 1, 21},
};

class SyntaxError : public ::testing::TestWithParam<SyntaxCase> {};

// A syntax error ends the reading, so there must be exactly one error and no levels, even where a
// part of the text before the fault was well formed.
TEST_P(SyntaxError, GivesFileLineAndColumn) {
    const SyntaxCase& c = GetParam();
    std::vector<LevelError> errors;
    LevelFile file = parseLevelFile(c.text, "broken.json", errors);
    EXPECT_TRUE(file.levels.empty());
    ASSERT_EQ(errors.size(), 1u);
    const LevelError& e = errors[0];
    EXPECT_EQ(e.file, "broken.json");
    EXPECT_EQ(e.line, c.line);
    EXPECT_EQ(e.column, c.column);
    // Checks only the start of the line; the explanation after it is not pinned to a wording, and
    // the last check merely asks that there is one.
    const std::string prefix =
        "broken.json:" + std::to_string(c.line) + ":" + std::to_string(c.column) + ": JSON syntax error: ";
    EXPECT_EQ(e.str().substr(0, prefix.size()), prefix) << e.str();
    EXPECT_GT(e.str().size(), prefix.size()) << "the explanation is missing";
}

TEST_P(SyntaxError, AgreesWithTheJsonLibrarysOwnCount) {
    // Our line:column comes from the byte offset; the library counts the same way in
    // its own message, which is the one a developer would see in other tools.
    const SyntaxCase& c = GetParam();
    // The same text goes straight to the library, which must throw for each row. A row that parses
    // would prove nothing, so it fails the test explicitly.
    try {
        json parsed = json::parse(c.text);
        (void)parsed;
        FAIL() << "the fixture parses";
    } catch (const json::parse_error& e) {
        std::smatch m;
        std::string what = e.what();
        // The library gives line and column only inside its message, so they are picked out of the
        // text. If the wording ever changes, this stops with the whole message instead of
        // comparing empty matches.
        ASSERT_TRUE(std::regex_search(what, m, std::regex(R"(line (\d+), column (\d+))"))) << what;
        if (c.sameAsLibrary) {
            EXPECT_EQ(std::stoi(m[1]), c.line);
            EXPECT_EQ(std::stoi(m[2]), c.column);
        } else {
            EXPECT_EQ(std::stoi(m[1]), c.line + 1);
            EXPECT_EQ(std::stoi(m[2]), 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Validator, SyntaxError, ::testing::ValuesIn(kSyntaxCases),
                         [](const auto& p) { return std::string(p.param.label); });

TEST(Validator, NeverThrowsOnACutOffFile) {
    // Every prefix of a real file: a half-written file must give errors, not a crash.
    const std::string text = readLevelData("LevelBuild2nd.json");
    // With an empty text the loop below would not run once and the test would pass without
    // checking anything.
    ASSERT_FALSE(text.empty());
    // A prefix that cuts only the white space after the closing brace is the whole file.
    const std::size_t whole = text.find_last_not_of(" \t\r\n") + 1;
    // Tries every seventh length from 0, the empty text included, which samples cuts inside keys,
    // numbers and strings without reading the file once for each byte. It stops short of the full
    // length, because the whole file has no fault.
    for (std::size_t n = 0; n < whole; n += 7) {
        std::vector<LevelError> errors;
        LevelFile file;
        ASSERT_NO_THROW(file = parseLevelFile(std::string_view(text).substr(0, n), "cut.json", errors)) << n;
        // The last character that is not white space closes the outermost object, so any shorter
        // text is unfinished JSON and must give at least one error.
        EXPECT_FALSE(errors.empty()) << "prefix of " << n << " bytes read as a whole file";
    }
}

// A key given twice keeps only its last value in the JSON reader: named, with the place.
TEST(Validator, ADuplicateKeyIsNamed) {
    // Level2 is valid by itself, so the key inserted below is the only thing that can be reported.
    LevelRecord rec = blankLevel("LevelBuild", "Level2");
    std::string text = writeLevelFile(fileOf("LevelBuild", {rec}));
    const std::size_t at = text.find("\"index\"");
    ASSERT_NE(at, std::string::npos);
    // The false value 9 goes in front of the real one. As the last value counts, the record still
    // reads with its right index, and the single error must come from the duplicate check.
    text.insert(at, "\"index\": 9, ");
    const std::size_t second = at + std::string("\"index\": 9, ").size();  // the one named
    std::vector<LevelError> errors;
    parseLevelFile(text, "twice.json", errors);
    ASSERT_EQ(errors.size(), 1u) << messages(errors)[0];
    // The line is one more than the number of newlines before the second key. The column is the
    // distance from the last newline before it: with a newline at offset 100 and the key at 107,
    // the column is 7.
    const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(second), '\n');
    EXPECT_EQ(errors[0].str(),
              "twice.json:" + std::to_string(line) + ":" + std::to_string(second - text.rfind('\n', second)) +
                  ": duplicate key \"index\" in levels[0]; only its last value would be read");
    // Same key in different objects, and a key escaped differently but equal, read right.
    errors.clear();
    parseLevelFile(
        R"({"catalogue": "LevelBuild", "levels": [{"name": "Level1"}, {"name": "Level2", "n\u0061me": 1}]})",
        "esc.json", errors);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].str().find("duplicate key \"name\" in levels[1]"), std::string::npos)
        << errors[0].str();
    // The first record has a name, so other faults in it would be reported under Level1. The text
    // levels[0] would appear only if its key were wrongly taken for a duplicate.
    for (const std::string& m : messages(errors)) EXPECT_EQ(m.find("levels[0]"), std::string::npos) << m;
}

// Refused before parsing, with the line, the column and the field where it goes too deep.
TEST(Validator, DeepNestingIsRefusedNotRecursed) {
    // The limit is 32 open brackets of either kind, and the place named is the 33rd. In the last
    // case the root, the list and the record already use three, so of the 30 brackets from column
    // 68 the last one, at 68 + 29 = 97, is one too many. It is the smallest input that must be
    // refused.
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {std::string(200000, '['),
         "deep.json:1:33: field \"[0][0][0][0][0][0][0][0]...[0][0][0][0][0][0][0][0]\": JSON nests deeper "
         "than 32 "
         "levels"},
        {"{\"catalogue\": \"LevelBuild\",\n \"levels\": [{\"name\": \"Level1\",\n  \"tiles\": " +
             std::string(100000, '[') + std::string(100000, ']') + "}]}",
         "deep.json:3:41: field \"levels[0].tiles[0][0][0]...[0][0][0][0][0][0][0][0]\": JSON nests deeper "
         "than 32 "
         "levels"},
        {"{\"catalogue\": \"LevelBuild\", \"levels\": [{\"name\": \"Level1\", \"tiles\": " +
             std::string(30, '[') + std::string(30, ']') + "}]}",
         "deep.json:1:97: field \"levels[0].tiles[0][0][0]...[0][0][0][0][0][0][0][0]\": JSON nests deeper "
         "than 32 "
         "levels"},
    };
    for (const auto& c : cases) {
        std::vector<LevelError> errors;
        LevelFile file;
        // A reader that called itself for each bracket could exhaust the stack on the longer
        // inputs. That is no exception and would end the whole test program instead of failing
        // this line.
        ASSERT_NO_THROW(file = parseLevelFile(c.text, "deep.json", errors));
        // The records here also lack most of their fields, yet nothing is said about that: the
        // depth check comes first and ends the reading.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].str(), c.message);
    }
}

// ------------------------------------------------------------ tutorial file

struct TutorialCase {
    std::string_view label;
    std::string_view text;
    // Not used by the Syntax row, whose explanation comes from the JSON library; that row is
    // checked by its line and column instead.
    std::vector<std::string> expected;
    // Number of entries handed out, at most one here because no text holds more than one level.
    std::size_t kept;
};

// This file is keyed by catalogue and then by level, without a list, so a fault is named by both,
// as in "LevelBuild/Level37". An entry with any fault is dropped whole, even if its first page is
// good.
const TutorialCase kTutorialCases[] = {
    {"Good",
     R"({"LevelBuild": {"Level36": {"tutotext": {"en": "a", "fr": "b", "de": "c", "es": "d"}}}})",
     {},
     1},
    {"UnknownCatalogue", R"({"LevelBuild5": {}})", {R"(t.json: field "LevelBuild5": unknown catalogue)"}, 0},
    {"NotATutorialLevel",
     R"({"LevelBuild": {"Level37": {"tutotext": {"en": "a", "fr": "b", "de": "c", "es": "d"}}}})",
     {R"(t.json: level "LevelBuild/Level37": this level opens no tutorial in LevelBuild)"},
     0},
    {"MissingLanguage",
     R"({"LevelBuildHard": {"Level21": {"tutotext": {"en": "a", "fr": "b", "de": "c"}}}})",
     {R"(t.json: level "LevelBuildHard/Level21": field "tutotext": missing language "es")"},
     0},
    {"MissingText",
     R"({"LevelBuildHard": {"Level21": {}}})",
     {R"(t.json: level "LevelBuildHard/Level21": field "tutotext": missing)"},
     0},
    {"SecondPageOnLaterLevel",
     R"({"LevelBuild2nd": {"Level46": {"tutotext": {"en": "a", "fr": "b", "de": "c", "es": "d"},
                                       "tutotext1": {"en": "a", "fr": "b", "de": "c", "es": "d"}}}})",
     {R"(t.json: level "LevelBuild2nd/Level46": field "tutotext1": only the first level of a set has a second tutorial page)"},
     0},
    {"UnknownField",
     R"({"LevelBuild2nd": {"Level46": {"tutotext": {"en": "a", "fr": "b", "de": "c", "es": "d"}, "text": 1}}})",
     {R"(t.json: level "LevelBuild2nd/Level46": field "text": unknown field)"},
     0},
    {"Syntax", "{\"LevelBuild\": ", {}, 0},  // stops at the end, column 16
};

class BrokenTutorialFile : public ::testing::TestWithParam<TutorialCase> {};

TEST_P(BrokenTutorialFile, ReportsTheFault) {
    const TutorialCase& c = GetParam();
    std::vector<LevelError> errors;
    auto entries = parseTutorialFile(c.text, "t.json", errors);
    // Chosen by the label, so renaming that row would send it to the other branch, where its empty
    // list of messages would not match the error it gives.
    if (c.label == "Syntax") {
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].line, 1);
        // The text is 15 characters long, and the parser runs out of input one past the last of
        // them.
        EXPECT_EQ(errors[0].column, 16);
    } else {
        EXPECT_EQ(messages(errors), c.expected);
    }
    // Checked for the syntax row too: a file that cannot be parsed must give no entries.
    EXPECT_EQ(entries.size(), c.kept);
}

INSTANTIATE_TEST_SUITE_P(Validator, BrokenTutorialFile, ::testing::ValuesIn(kTutorialCases),
                         [](const auto& p) { return std::string(p.param.label); });

}  // namespace
}  // namespace vulmek::levels
