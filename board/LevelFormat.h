// Level-data files: the record of one level, the file of one catalogue, and the
// pure reader, validator and writer of those files.
//
// A level-data file holds the records of one catalogue (LevelBuild, LevelBuildHard,
// LevelBuild2nd, LevelBuildHard2nd). This code knows nothing about the engine or the
// file system: callers pass the file text and the file name (used in messages only).
// The JSON shape is read and written by tools outside the game too, so it is fixed:
//
//   { "catalogue": "LevelBuild",
//     "levels": [ { "name": "Level1", "index": 1, "tuto": true, "titre": "1",
//                   "LevelChosen": [...], "ValueChosen": [...],
//                   "ColorTextChosen": [...], "ClueChosen": [...],
//                   "tutotext": {"en": "...", "fr": "...", "de": "...", "es": "..."},
//                   "tutotext1": {...} } ] }
//
// tutotext and tutotext1 are present only on the levels that set them.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/Vocabulary.h"

namespace vulmek::levels {

// One text in the game's four languages.
struct LocalText {
    std::string en, fr, de, es;

    // Language index as held by the settings: 0 English, 1 French, 2 German, 3 Spanish.
    // nullptr outside 0..3: filling a level then keeps the previous text.
    const std::string* get(int languageIndex) const noexcept;

    bool operator==(const LocalText&) const = default;
};

// The stored contents of one level, as one filling operation (Level1, Level92old...)
// copies them into its catalogue's selected-level record.
struct LevelRecord {
    std::string name;  // name of the filling operation: "Level1", "Level92old"...
    int index = 0;
    bool tuto = false;
    std::string titre;
    std::vector<int> LevelChosen, ValueChosen, ColorTextChosen, ClueChosen;
    std::optional<LocalText> tutotext, tutotext1;

    bool operator==(const LevelRecord&) const = default;
};

// The records of one catalogue. A catalogue may hold only some of its levels.
struct LevelFile {
    std::string catalogue;
    std::vector<LevelRecord> levels;

    // The record whose name is `name`, or nullptr.
    const LevelRecord* find(std::string_view name) const;

    bool operator==(const LevelFile&) const = default;
};

// One fault found while reading a level-data file. `level` and `field` are empty
// when the fault is not inside one level or one field; line and column (both from
// 1) of the character where reading stopped are set for JSON syntax errors only.
struct LevelError {
    std::string file;
    std::string level;
    std::string field;
    std::string message;
    int line = 0;
    int column = 0;

    // e.g. `LevelBuildHard.json: level "Level3": field "LevelChosen": expected 63
    // entries, found 62`, or `LevelBuild.json:4:17: JSON syntax error: ...`.
    std::string str() const;
};

// Reads and validates a level-data file. Never throws on bad input: every fault is
// appended to `errors` with the file, level and field it concerns. The result holds
// the records that passed every check, in file order (a faulty record is left out,
// the others are kept, so the caller decides whether to go on). For a file whose
// catalogue is unknown, or that is not JSON, the result holds no record.
LevelFile parseLevelFile(std::string_view text, std::string_view fileName, std::vector<LevelError>& errors);

// Checks one record against the rules of a catalogue and appends its faults to
// `errors` (file names the file in messages). Does not check name uniqueness, which
// needs the whole file. Returns true when the record has no fault.
bool validateLevel(const LevelRecord& level, std::string_view catalogue, std::string_view fileName,
                   std::vector<LevelError>& errors);

// Writes a file in the shape above, each array one board row per line (6 numbers for
// the 6 x 6 catalogues, 7 for the 7 x 9 ones), numbers right-aligned so a level reads
// like its board. parseLevelFile(writeLevelFile(f)) == f for every valid f.
std::string writeLevelFile(const LevelFile& file);

// --- Tutorial texts of levels whose board is not in a level file yet -------------
//
// Shape: { "LevelBuild": { "Level36": { "tutotext": {...} }, ... }, ... }.
struct TutorialEntry {
    std::string catalogue;
    std::string name;
    std::optional<LocalText> tutotext, tutotext1;

    bool operator==(const TutorialEntry&) const = default;
};

// Reads a tutorial-text file. Never throws; reports unknown catalogues, levels that do
// not open a tutorial, missing languages and wrong types. Returns the good entries.
std::vector<TutorialEntry> parseTutorialFile(std::string_view text, std::string_view fileName,
                                             std::vector<LevelError>& errors);

// --- Catalogues ------------------------------------------------------------------

// The four catalogue names in the order of their set numbers 1..4 (part 1 easy,
// part 1 hard, part 2 easy, part 2 hard).
inline constexpr std::array<std::string_view, 4> kCatalogueNames = {"LevelBuild", "LevelBuildHard",
                                                                    "LevelBuild2nd", "LevelBuildHard2nd"};

bool isCatalogue(std::string_view catalogue);
int setNumber(std::string_view catalogue);                    // 1..4, 0 for an unknown name
std::string_view catalogueName(int setNumber);                // "" outside 1..4
std::string_view playScreenName(std::string_view catalogue);  // "EasyGrid"... or ""
int boardColumns(std::string_view catalogue);                 // 6 or 7, 0 for an unknown name
int boardRows(std::string_view catalogue);                    // 6 or 9, 0 for an unknown name
int boardCells(std::string_view catalogue);                   // 36 or 63, 0 for an unknown name

// Every filling operation of a catalogue: Level1..Level100, then the extra levels
// and the "old" variants. Empty for an unknown catalogue.
std::vector<std::string> levelNames(std::string_view catalogue);

// The index a level must carry (Level104 of LevelBuild2nd has 0, Level101old 1...),
// or nullopt when the catalogue has no such level.
std::optional<int> expectedIndex(std::string_view catalogue, std::string_view name);

// True for the levels that open a tutorial panel.
bool isTutorialLevel(std::string_view catalogue, std::string_view name);

// The length ClueChosen may have besides the board size: 56 for the two levels of
// LevelBuildHard stored with a short hint list (positions 56..62 carry no rank).
bool allowsShortClueList(std::string_view catalogue, std::string_view name);
inline constexpr int kShortClueListLength = 56;

// True when the level data of this catalogue may use the cell code.
bool isCellCodeUsed(std::string_view catalogue, int code);

// The cell codes of LevelChosen and the special values of ValueChosen are the
// game's (board/Vocabulary.h): levels::cell::BlueTile, levels::value::Equal.
namespace cell = vulmek::cell;
namespace value = vulmek::value;

}  // namespace vulmek::levels
