// Reader, validator and writer of the level-data files (see LevelFormat.h).
//
// The reader walks the JSON tree by hand instead of using nlohmann's typed getters,
// so that every wrong type becomes a message naming the file, level and field rather
// than an exception, and one faulty record never hides the faults of the others.
#include "board/LevelFormat.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/JsonNesting.h"

namespace vulmek::levels {

using nlohmann::json;

namespace {

// ---------------------------------------------------------------- catalogues

struct CatalogueInfo {
    std::string_view name;
    std::string_view screen;
    // Columns times rows gives the length that validateLevel demands of each board array, 36 for 6
    // x 6 and 63 for 7 x 9. Columns alone also sets the line breaks in the writer and the row and
    // column named in messages.
    int columns;
    int rows;
    std::vector<int> tutorials;  // level numbers that open a tutorial
};

// Indexed by set number - 1.
const CatalogueInfo kCatalogues[4] = {
    {"LevelBuild", "EasyGrid", 6, 6, {1, 11, 36, 46, 56, 66}},
    {"LevelBuildHard", "NotEasyGrid", 7, 9, {1, 21, 41, 76}},
    {"LevelBuild2nd", "EasyGrid2nd", 6, 6, {1, 16, 46, 76}},
    {"LevelBuildHard2nd", "NotEasyGrid2nd", 7, 9, {1, 26, 51, 76, 100}},
};

// Linear search by exact name. The result points into the static table, so callers may keep it. An
// unknown catalogue gives nullptr, which the public getters turn into 0 or an empty view.
const CatalogueInfo* info(std::string_view catalogue) {
    for (const auto& c : kCatalogues)
        if (c.name == catalogue) return &c;
    return nullptr;
}

// Levels beyond Level1..Level100 and the index each one carries.
struct ExtraLevel {
    std::string_view name;
    // Not derived from the name and not unique: "Level101old" carries 1, and several entries carry
    // 0.
    int index;
};
// regularNumber returns 0 for these names, either because the number is above 100 or because "old"
// follows the digits. That is why expectedIndex looks here after trying the regular levels.
const ExtraLevel kExtras2nd[] = {{"Level101", 101},  {"Level102", 102},  {"Level103", 103},
                                 {"Level104", 0},    {"Level92old", 92}, {"Level101old", 1},
                                 {"Level102old", 0}, {"Level103old", 0}, {"Level104old", 0}};
const ExtraLevel kExtrasHard2nd[] = {{"Level90old", 90}, {"Level91old", 91}};

// An unknown catalogue gets the same empty list as one without extra levels, so callers that must
// tell them apart ask isCatalogue first.
std::vector<ExtraLevel> extras(std::string_view catalogue) {
    if (catalogue == "LevelBuild2nd") return {std::begin(kExtras2nd), std::end(kExtras2nd)};
    if (catalogue == "LevelBuildHard2nd") return {std::begin(kExtrasHard2nd), std::end(kExtrasHard2nd)};
    return {};
}

// "Level37" -> 37 for the regular levels 1..100; 0 for anything else.
int regularNumber(std::string_view name) {
    constexpr std::string_view prefix = "Level";
    // substr cuts a shorter name to what it has, so the comparison just fails. Once it succeeds,
    // the name holds at least the prefix and the next substr cannot throw.
    if (name.substr(0, prefix.size()) != prefix) return 0;
    std::string_view digits = name.substr(prefix.size());
    // A leading zero is refused so that "Level07" is no second spelling of Level7. The limit of
    // three digits also keeps the sum below far from overflow.
    if (digits.empty() || digits.size() > 3 || digits[0] == '0') return 0;
    int n = 0;
    for (char ch : digits) {
        if (ch < '0' || ch > '9') return 0;
        n = n * 10 + (ch - '0');
    }
    // "Level100" gives 100, while "Level101" gives 0 and is left to the table of extra levels.
    return (n >= 1 && n <= 100) ? n : 0;
}

// "a green basic tile", "an orange circle", for messages.
std::string withArticle(int code) {
    std::string_view name = cell::name(code);
    bool vowel = !name.empty() && std::string_view("aeiou").find(name[0]) != std::string_view::npos;
    return (vowel ? "an " : "a ") + std::string(name);
}

// Known means that the vocabulary has a name for the code. Whether a given catalogue may use it is
// a separate question, answered by isCellCodeUsed.
bool isKnownCode(int code) {
    return !cell::name(code).empty();
}

// ------------------------------------------------------------------ messages

std::string positionText(int i, int columns) {
    std::string s = "position " + std::to_string(i);
    // Columns is 0 when the catalogue is unknown, and the test then prevents a division by zero.
    // With 6 columns, position 26 becomes row 4, column 2, both counted from 0.
    if (columns > 0)
        s += " (row " + std::to_string(i / columns) + ", column " + std::to_string(i % columns) + ")";
    return s;
}

std::string jsonTypeName(const json& j) {
    // The decimal test must come first, because is_number is also true for decimals and would hide
    // the reason an integer field was refused.
    if (j.is_number_float()) return "a decimal number";
    if (j.is_number()) return "a number";
    if (j.is_string()) return "a string";
    if (j.is_boolean()) return "a boolean";
    if (j.is_null()) return "null";
    if (j.is_array()) return "an array";
    return "an object";
}

// Short, one-line picture of a JSON value for messages.
std::string shortDump(const json& j) {
    return eng::jsonPreview(j);
}

// Appends faults for one file or one level to the caller's shared list. The failed flag covers
// just the faults sent through this reporter, so a function can tell its own result from faults
// already in the list. The file name is a view and must outlive the reporter.
struct Reporter {
    std::string_view file;
    std::string level;
    std::vector<LevelError>& errors;
    bool failed = false;

    void operator()(std::string_view field, std::string message) {
        // Line and column 0 mean that no place in the text is known; LevelError::str then leaves
        // them out. The tree built by the parser carries no positions, so faults found in it are
        // located by level and field instead.
        errors.push_back({std::string(file), level, std::string(field), std::move(message), 0, 0});
        failed = true;
    }
};

// --------------------------------------------------------------- JSON reading

// Printing or walking a value recurses; a file of a million '[' would exhaust the
// stack. Level files nest four deep, so anything past this is refused before parsing.
constexpr int kMaxDepth = 32;

// Keys given twice in one object: nlohmann keeps the last one silently, so a level
// edited by hand could lose a field without a word. Run on text that parsed, so the
// scan can trust the JSON grammar. Each duplicate: its byte offset and a message.
std::vector<std::pair<std::size_t, std::string>> duplicateKeys(std::string_view text) {
    // One open object or array. Keys are kept per scope, so the same key in two neighbouring
    // records is no duplicate.
    struct Scope {
        bool object = false;
        std::set<std::string> keys;
        std::string key;  // the key whose value is being read (objects)
        int index = -1;   // the element being read (arrays)
    };
    std::vector<Scope> scopes;
    std::vector<std::pair<std::size_t, std::string>> found;
    // Joins the open scopes from the outside in, for example "levels", then element 3, then key
    // "tutotext" into "levels[3].tutotext".
    auto path = [&]() {
        std::string p;
        for (const Scope& s : scopes) {
            if (s.object && !s.key.empty()) p += (p.empty() ? "" : ".") + s.key;
            if (!s.object && s.index >= 0) p += "[" + std::to_string(s.index) + "]";
        }
        return p;
    };
    // Advances the element counter when the innermost scope is an array. Values in objects are
    // identified by their key, and the root value has no scope at all.
    auto beginValue = [&]() {
        if (!scopes.empty() && !scopes.back().object) ++scopes.back().index;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '"') {
            const std::size_t start = i;
            // Runs to the closing quote and leaves i on it. A backslash skips the character after
            // it, so an escaped quote does not end the string, and braces or colons inside strings
            // are never taken for structure.
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
            std::size_t next = i + 1;
            while (next < text.size() && std::strchr(" \t\r\n", text[next])) ++next;
            // Within an object, a string is a key exactly when a colon follows it, with or without
            // blanks between; otherwise it is a value.
            if (!scopes.empty() && scopes.back().object && next < text.size() && text[next] == ':') {
                std::string key;
                try {
                    key = json::parse(text.substr(start, i + 1 - start)).get<std::string>();
                } catch (const json::exception&) {
                    key = std::string(text.substr(start + 1, i - start - 1));
                }
                Scope& s = scopes.back();
                // Cleared before path() runs so that the message names the enclosing object.
                // Otherwise the previous key of this object would be appended to the path.
                s.key.clear();
                if (!s.keys.insert(key).second) {
                    const std::string where = path();
                    found.emplace_back(start, "duplicate key \"" + key + "\"" +
                                                  (where.empty() ? std::string() : " in " + where) +
                                                  "; only its last value would be read");
                }
                s.key = key;
                // Moves to the colon, and the loop's own increment then steps past it to the
                // value.
                i = next;
            } else {
                beginValue();
            }
        } else if (ch == '{' || ch == '[') {
            // Must run before the push, because the new object or array counts as an element of
            // the scope around it, not of itself.
            beginValue();
            scopes.push_back(Scope{ch == '{', {}, {}, -1});
        } else if (ch == '}' || ch == ']') {
            if (!scopes.empty()) scopes.pop_back();
        } else if (ch != ',' && ch != ':' && !std::strchr(" \t\r\n", ch)) {
            // A number, true, false or null: one value, however many characters.
            beginValue();
            while (i + 1 < text.size() && !std::strchr(",]} \t\r\n", text[i + 1])) ++i;
        }
    }
    return found;
}

// Line and column (1-based) of the character at which nlohmann stopped, from its
// byte count. This matches the "line L, column C" of nlohmann's own message, with
// two differences that make the place easier to find in an editor: a newline that
// stops the parse belongs to the line it ends (nlohmann says "next line, column 0"),
// and the end of the input is the column after the last character.
void lineColumn(std::string_view text, std::size_t byte, int& line, int& column) {
    // nlohmann's byte count includes the stopping character (the end of the input
    // counts as one), so that character is at offset byte - 1.
    const std::size_t at = byte == 0 ? 0 : std::min(byte - 1, text.size());
    // For the text "{\n  x" stopped at byte 5, the offset is 4 and four characters come before it.
    // They hold one newline, so the line is 2; that line starts at offset 2, so the column is 4 -
    // 2 + 1 = 3.
    const std::string_view before = text.substr(0, at);
    line = 1 + static_cast<int>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t lastNewline = before.rfind('\n');
    const std::size_t lineStart = lastNewline == std::string_view::npos ? 0 : lastNewline + 1;
    // Columns count bytes, so an accented letter stored as two bytes earlier on the line moves the
    // result by two.
    column = static_cast<int>(at - lineStart) + 1;
}

// nlohmann's what() starts with "[json.exception.parse_error.101] parse error at line
// 3, column 5: "; the location is given separately, so keep only the explanation.
std::string parseMessage(const char* what) {
    std::string s = what;
    // The tag in brackets spells parse_error with an underscore, so this search skips it and finds
    // the sentence that holds the location.
    std::size_t at = s.find("parse error");
    if (at != std::string::npos) {
        std::size_t colon = s.find(": ", at);
        if (colon != std::string::npos) return s.substr(colon + 2);
    }
    // Fallback for a message without that sentence: drop just the bracketed tag, or return the
    // text unchanged when there is none.
    std::size_t bracket = s.find("] ");
    return bracket == std::string::npos ? s : s.substr(bracket + 2);
}

// Returns no value when there is no usable tree. Duplicate keys are reported but the tree is still
// returned, so a caller that needs a faultless file must look at the error list as well as at the
// result.
std::optional<json> parseJson(std::string_view text, std::string_view fileName,
                              std::vector<LevelError>& errors) {
    if (const auto deep = eng::jsonNestsTooDeep(text, kMaxDepth)) {
        errors.push_back({std::string(fileName), "", deep->field,
                          "JSON nests deeper than " + std::to_string(kMaxDepth) + " levels", deep->line,
                          deep->column});
        return std::nullopt;
    }
    try {
        json root = json::parse(text.begin(), text.end());
        for (const auto& [offset, message] : duplicateKeys(text)) {
            LevelError err{std::string(fileName), "", "", message, 0, 0};
            // lineColumn expects a count that includes the character itself, as the parser reports
            // it, while duplicateKeys gives a zero-based offset; hence the added 1.
            lineColumn(text, offset + 1, err.line, err.column);
            errors.push_back(std::move(err));
        }
        return root;
    } catch (const json::parse_error& e) {
        LevelError err{std::string(fileName), "", "", "JSON syntax error: " + parseMessage(e.what()), 0, 0};
        lineColumn(text, e.byte, err.line, err.column);
        errors.push_back(std::move(err));
    } catch (const std::exception& e) {
        errors.push_back({std::string(fileName), "", "", std::string("cannot read JSON: ") + e.what(), 0, 0});
    }
    return std::nullopt;
}

// Accepts whole numbers within the range of int: 2147483647 passes and 2147483648 does not. A
// number written as 3.0 is stored as a decimal and is refused too, as is every other type.
std::optional<int> asInt32(const json& j) {
    // is_number_integer is also true for unsigned values. They are excluded here and read as
    // uint64_t below, because a very large one would not fit into int64_t.
    if (j.is_number_integer() && !j.is_number_unsigned()) {
        auto v = j.get<std::int64_t>();
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
            return static_cast<int>(v);
    } else if (j.is_number_unsigned()) {
        auto v = j.get<std::uint64_t>();
        if (v <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(v);
    }
    return std::nullopt;
}

// This order is the language index used by languageSlot, LocalText::get and the writer. Changing
// it in one place alone would store or write texts under the wrong language.
constexpr std::string_view kLanguages[4] = {"en", "fr", "de", "es"};

// Writable counterpart of LocalText::get, used while a text is being filled. The one caller loops
// over 0..3 and can therefore dereference the result without a check.
std::string* languageSlot(LocalText& t, int i) {
    switch (i) {
        case 0:
            return &t.en;
        case 1:
            return &t.fr;
        case 2:
            return &t.de;
        case 3:
            return &t.es;
        default:
            return nullptr;
    }
}

// All four languages or nothing: one missing, mistyped or unknown language discards the whole
// text. The loops go on after a fault, so one run reports every language at fault.
std::optional<LocalText> readLocalText(const json& j, std::string_view field, Reporter& report) {
    if (!j.is_object()) {
        report(field, "expected an object with the languages en, fr, de, es, found " + jsonTypeName(j));
        return std::nullopt;
    }
    LocalText text;
    bool ok = true;
    for (int i = 0; i < 4; ++i) {
        auto it = j.find(std::string(kLanguages[i]));
        if (it == j.end()) {
            report(field, "missing language \"" + std::string(kLanguages[i]) + "\"");
            ok = false;
        } else if (!it->is_string()) {
            report(field, "language \"" + std::string(kLanguages[i]) + "\": expected a string, found " +
                              jsonTypeName(*it));
            ok = false;
        } else {
            *languageSlot(text, i) = it->get<std::string>();
        }
    }
    // The first loop looks up expected names only, so a misspelt or extra language needs this
    // second pass over the keys that are really there.
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (std::find(std::begin(kLanguages), std::end(kLanguages), it.key()) == std::end(kLanguages)) {
            report(field, "unknown language \"" + it.key() + "\" (languages are en, fr, de, es)");
            ok = false;
        }
    }
    if (!ok) return std::nullopt;
    return text;
}

// Reads the entries without checking their number, which validateLevel does once the board size is
// known. However many entries are faulty, the array yields a single message: the first fault in
// full and a count of the others.
bool readIntArray(const json& j, std::string_view field, int columns, std::vector<int>& out,
                  Reporter& report) {
    if (!j.is_array()) {
        report(field, "expected an array of integers, found " + jsonTypeName(j));
        return false;
    }
    out.clear();
    out.reserve(j.size());
    int bad = 0;
    std::string first;
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (auto v = asInt32(j[i])) {
            out.push_back(*v);
        } else {
            if (bad++ == 0)
                first = positionText(static_cast<int>(i), columns) + " is " + shortDump(j[i]) +
                        ", expected a 32-bit integer";
            out.push_back(0);
        }
    }
    if (bad > 0) {
        // With three faulty entries, the text describes the first and adds "(and 2 more such
        // entries)".
        if (bad > 1) first += " (and " + std::to_string(bad - 1) + " more such entries)";
        report(field, first);
        return false;
    }
    return true;
}

// Must list every key that readRecord reads. A new field that is read but not added here would be
// reported as unknown and its level refused.
constexpr std::string_view kRecordFields[] = {
    "name",        "index",           "tuto",       "titre",    "LevelChosen",
    "ValueChosen", "ColorTextChosen", "ClueChosen", "tutotext", "tutotext1"};

// Reads one record's fields with their types; reports and returns false on any fault.
bool readRecord(const json& j, int columns, LevelRecord& rec, Reporter& report) {
    bool ok = true;
    // Reports an absent field itself and returns nullptr, so each block below only deals with a
    // field that is present and may have the wrong type.
    auto require = [&](std::string_view key) -> const json* {
        auto it = j.find(std::string(key));
        if (it == j.end()) {
            report(key, "missing");
            ok = false;
            return nullptr;
        }
        return &*it;
    };

    if (const json* v = require("name")) {
        if (!v->is_string()) {
            report("name", "expected a string, found " + jsonTypeName(*v));
            ok = false;
        } else if (v->get<std::string>().empty()) {
            report("name", "must not be empty");
            ok = false;
        } else {
            // Stored even when other fields fail, so that parseLevelFile can still notice a second
            // record of the same name.
            rec.name = v->get<std::string>();
        }
    }
    if (const json* v = require("index")) {
        if (auto n = asInt32(*v)) {
            rec.index = *n;
        } else {
            report("index", "expected a 32-bit integer, found " + shortDump(*v));
            ok = false;
        }
    }
    if (const json* v = require("tuto")) {
        if (v->is_boolean()) {
            rec.tuto = v->get<bool>();
        } else {
            report("tuto", "expected true or false, found " + shortDump(*v));
            ok = false;
        }
    }
    if (const json* v = require("titre")) {
        if (v->is_string()) {
            rec.titre = v->get<std::string>();
        } else {
            report("titre", "expected a string, found " + jsonTypeName(*v));
            ok = false;
        }
    }
    const std::pair<std::string_view, std::vector<int>*> arrays[] = {
        {"LevelChosen", &rec.LevelChosen},
        {"ValueChosen", &rec.ValueChosen},
        {"ColorTextChosen", &rec.ColorTextChosen},
        {"ClueChosen", &rec.ClueChosen}};
    // The array is read before ok is consulted. With the operands swapped, the first fault would
    // stop the later arrays from being read and their faults would stay unreported.
    for (const auto& [key, target] : arrays)
        if (const json* v = require(key)) ok = readIntArray(*v, key, columns, *target, report) && ok;

    for (std::string_view key : {std::string_view("tutotext"), std::string_view("tutotext1")}) {
        auto it = j.find(std::string(key));
        // Absence is no fault at this stage; validateLevel decides from the level's tutorial flag
        // and name whether the text is required or forbidden.
        if (it == j.end()) continue;
        auto text = readLocalText(*it, key, report);
        if (!text) {
            ok = false;
            continue;
        }
        (key == "tutotext" ? rec.tutotext : rec.tutotext1) = std::move(*text);
    }

    for (auto it = j.begin(); it != j.end(); ++it) {
        if (std::find(std::begin(kRecordFields), std::end(kRecordFields), it.key()) ==
            std::end(kRecordFields)) {
            report(it.key(), "unknown field");
            ok = false;
        }
    }
    return ok;
}

// ------------------------------------------------------------------- writing

void writeString(std::string& out, std::string_view s) {
    // The JSON library does the quoting and escaping. Accented letters are written as they are,
    // and bytes that are not valid UTF-8 become the replacement character instead of raising an
    // exception.
    out += json(std::string(s)).dump(-1, ' ', false, json::error_handler_t::replace);
}

// Writes the key and its array with one board row on each line. No comma or newline follows the
// closing bracket; the caller adds the separator, since only it knows whether another field comes
// next.
void writeArray(std::string& out, std::string_view key, const std::vector<int>& values, int columns) {
    out += "      ";
    writeString(out, key);
    out += ": [";
    // Besides writing a compact pair of brackets, the early return keeps perLine above zero.
    // Without a board width perLine is the number of values, and it is used as a divisor in the
    // loop.
    if (values.empty()) {
        out += "]";
        return;
    }
    // The widest entry, minus sign included, sets the column width: for 5, 103 and -1 it is 3, so
    // 5 is written with two blanks before it. No number is longer than this, so the subtraction in
    // the loop cannot wrap.
    std::size_t width = 1;
    for (int v : values) width = std::max(width, std::to_string(v).size());
    // An unknown catalogue has no board width: keep the array on one line.
    std::size_t perLine = columns > 0 ? static_cast<std::size_t>(columns) : values.size();
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i % perLine == 0)
            out += "\n        ";
        else
            out += " ";
        std::string number = std::to_string(values[i]);
        out.append(width - number.size(), ' ');
        out += number;
        if (i + 1 < values.size()) out += ",";
    }
    out += "\n      ]";
}

void writeLocalText(std::string& out, std::string_view key, const LocalText& text) {
    out += "      ";
    writeString(out, key);
    out += ": {\n";
    for (int i = 0; i < 4; ++i) {
        out += "        ";
        writeString(out, kLanguages[i]);
        out += ": ";
        writeString(out, *text.get(i));
        // JSON allows no comma after the last member, so the fourth language ends with a bare
        // newline.
        out += i < 3 ? ",\n" : "\n";
    }
    out += "      }";
}

}  // namespace

// -------------------------------------------------------------- public parts

const std::string* LocalText::get(int languageIndex) const noexcept {
    // Returns a pointer into this object, valid as long as the object lives. An index outside 0..3
    // gives nullptr, which is distinct from a language whose text is empty.
    switch (languageIndex) {
        case 0:
            return &en;
        case 1:
            return &fr;
        case 2:
            return &de;
        case 3:
            return &es;
        default:
            return nullptr;
    }
}

// The pointer refers to an element of levels and is invalid once that vector changes or the file
// object is replaced. nullptr means the level is absent, which includes levels dropped for their
// faults.
const LevelRecord* LevelFile::find(std::string_view name) const {
    for (const auto& level : levels)
        if (level.name == name) return &level;
    return nullptr;
}

// Parts that are empty or zero are left out. A full example is: file.json:3:5: level "Level4":
// field "index": message.
std::string LevelError::str() const {
    std::string s = file;
    if (line > 0) s += ":" + std::to_string(line) + ":" + std::to_string(column);
    s += ":";
    if (!level.empty()) s += " level \"" + level + "\":";
    if (!field.empty()) s += " field \"" + field + "\":";
    s += " " + message;
    return s;
}

bool isCatalogue(std::string_view catalogue) {
    return info(catalogue) != nullptr;
}

// The set number is the place in the table plus 1, so reordering the table would renumber the
// sets. 0 stands for an unknown name.
int setNumber(std::string_view catalogue) {
    for (int i = 0; i < 4; ++i)
        if (kCatalogues[i].name == catalogue) return i + 1;
    return 0;
}

std::string_view catalogueName(int set) {
    return set >= 1 && set <= 4 ? kCatalogues[set - 1].name : std::string_view();
}

std::string_view playScreenName(std::string_view catalogue) {
    const CatalogueInfo* c = info(catalogue);
    return c ? c->screen : std::string_view();
}

// The 0 for an unknown catalogue is relied on: positionText then omits row and column, and
// writeArray puts all values on one line.
int boardColumns(std::string_view catalogue) {
    const CatalogueInfo* c = info(catalogue);
    return c ? c->columns : 0;
}

int boardRows(std::string_view catalogue) {
    const CatalogueInfo* c = info(catalogue);
    return c ? c->rows : 0;
}

int boardCells(std::string_view catalogue) {
    return boardColumns(catalogue) * boardRows(catalogue);
}

std::vector<std::string> levelNames(std::string_view catalogue) {
    std::vector<std::string> names;
    // Without this test an unknown catalogue would be given the hundred regular names.
    if (!isCatalogue(catalogue)) return names;
    for (int n = 1; n <= 100; ++n) names.push_back("Level" + std::to_string(n));
    for (const auto& e : extras(catalogue)) names.emplace_back(e.name);
    return names;
}

// An optional rather than a plain number, because 0 is a real index of some extra levels and could
// not also mean "no such level".
std::optional<int> expectedIndex(std::string_view catalogue, std::string_view name) {
    if (!isCatalogue(catalogue)) return std::nullopt;
    if (int n = regularNumber(name)) return n;
    for (const auto& e : extras(catalogue))
        if (e.name == name) return e.index;
    return std::nullopt;
}

// Extra levels never count as tutorials, since regularNumber gives 0 for them, even where the name
// contains a tutorial's number.
bool isTutorialLevel(std::string_view catalogue, std::string_view name) {
    const CatalogueInfo* c = info(catalogue);
    int n = regularNumber(name);
    return c && n && std::find(c->tutorials.begin(), c->tutorials.end(), n) != c->tutorials.end();
}

// LevelCatalogue::fill keeps the short length for these two levels, so code that reads ClueChosen
// must not assume one entry per board cell.
bool allowsShortClueList(std::string_view catalogue, std::string_view name) {
    return catalogue == "LevelBuildHard" && (name == "Level3" || name == "Level26");
}

bool isCellCodeUsed(std::string_view catalogue, int code) {
    // The ranges compare code numbers and so depend on the order of the cell codes. A new code
    // placed inside a range is at once accepted for every set whose range spans it.
    switch (setNumber(catalogue)) {
        // Each set adds to the one before: set 1 has the basic and white operation
        // tiles and the coloured circles; set 2 the equal-calcul tile and the white
        // circle; set 3 the black and multiplication tiles and teleportation; set 4
        // the calcul circle and the universal tile.
        case 1:
            return (code >= cell::Empty && code <= cell::WhiteTile) ||
                   (code >= cell::BlueCircle && code <= cell::OrangeCircle);
        case 2:
            return (code >= cell::Empty && code <= cell::EqualCalcul) || cell::isNumberCircle(code);
        case 3:
            return (code >= cell::Empty && code <= cell::OrangeCircle) || code == cell::Teleportation;
        case 4:
            return (code >= cell::Empty && code <= cell::CalculCircle) || code == cell::Teleportation ||
                   code == cell::Universal;
        default:
            return false;
    }
}

// Checks the rules that tie fields to each other and to the catalogue, after readRecord has
// checked their types. It goes on after most faults to list them together, and returns true only
// if this call added none; older entries in the list do not matter.
bool validateLevel(const LevelRecord& rec, std::string_view catalogue, std::string_view fileName,
                   std::vector<LevelError>& errors) {
    Reporter report{fileName, rec.name, errors};
    const CatalogueInfo* cat = info(catalogue);
    if (!cat) {
        report("", "unknown catalogue \"" + std::string(catalogue) + "\"");
        return false;
    }
    const int columns = cat->columns;
    const int cells = boardCells(catalogue);
    const bool small = columns == 6;
    const std::string catName(catalogue);

    // Scalar fields: the catalogue has a fixed list of filling operations, each with
    // its own index, title and tutorial.
    std::optional<int> index = expectedIndex(catalogue, rec.name);
    // A name without an expected index gets this one message, and the comparisons of index and
    // tutorial flag are skipped because there is nothing to compare with.
    if (!index) {
        report("name", "no level of that name in " + catName + " (its levels are Level1 ... Level100" +
                           (extras(catalogue).empty() ? "" : " and a few extra and \"old\" ones") + ")");
    } else if (rec.index != *index) {
        report("index", "expected " + std::to_string(*index) + ", found " + std::to_string(rec.index));
    }
    // Compared with the record's own index, not the expected one. Level5 with index 6 and title
    // "6" therefore gets one message, about the index, and not a second about the title.
    if (rec.titre != std::to_string(rec.index))
        report("titre", "expected \"" + std::to_string(rec.index) + "\" (the index in decimal), found \"" +
                            rec.titre + "\"");
    const bool tutorial = isTutorialLevel(catalogue, rec.name);
    if (index && rec.tuto != tutorial)
        report("tuto", std::string(tutorial ? "this level opens a tutorial: expected true"
                                            : "this level opens no tutorial: expected false"));
    // These checks follow the flag in the file rather than the expected one, so a wrong flag is
    // reported once and the texts are judged for consistency with it.
    if (rec.tuto && !rec.tutotext) report("tutotext", "missing on a tutorial level");
    if (!rec.tuto && rec.tutotext) report("tutotext", "set on a level without tutorial");
    const bool secondPage = rec.tuto && rec.name == "Level1";
    if (secondPage && !rec.tutotext1) report("tutotext1", "missing: the first level has a second page");
    if (!secondPage && rec.tutotext1)
        report("tutotext1", "only the first level of a set has a second tutorial page");

    // Array lengths.
    auto checkLength = [&](std::string_view field, const std::vector<int>& a, bool shortOk) {
        if (static_cast<int>(a.size()) == cells) return true;
        if (shortOk && static_cast<int>(a.size()) == kShortClueListLength) return true;
        report(field, "expected " + std::to_string(cells) + " entries, found " + std::to_string(a.size()));
        return false;
    };
    // Only the length of LevelChosen decides whether the loop below can run, as it is indexed
    // directly there. The other arrays may be short and are read through a helper.
    const bool codesOk = checkLength("LevelChosen", rec.LevelChosen, false);
    checkLength("ValueChosen", rec.ValueChosen, false);
    checkLength("ColorTextChosen", rec.ColorTextChosen, false);
    checkLength("ClueChosen", rec.ClueChosen, allowsShortClueList(catalogue, rec.name));
    // Without the right cell codes every per-position rule would report noise.
    if (!codesOk) return !report.failed;

    // Reads 0 past the end of a short array. 0 means no text colour and no hint rank, so a length
    // fault already reported does not draw further messages on those two for each position.
    auto at = [](const std::vector<int>& a, int i) { return i < static_cast<int>(a.size()) ? a[i] : 0; };
    // A sorted map, so faulty pairs are reported in ascending order of their number.
    std::map<int, std::vector<int>> pairs;  // teleport pair number -> positions
    // 0 means that no rank has been seen yet, which is possible because real ranks are above 0.
    int lowestRank = 0;
    for (int i = 0; i < cells; ++i) {
        const int code = rec.LevelChosen[i];
        const int v = at(rec.ValueChosen, i);
        const int colour = at(rec.ColorTextChosen, i);
        const int rank = at(rec.ClueChosen, i);
        const std::string where = positionText(i, columns);

        if (!isKnownCode(code)) {
            report("LevelChosen", where + ": unknown cell code " + std::to_string(code));
            // The rules for values, colours and ranks depend on what the code stands for, so none
            // of them is applied to this position.
            continue;
        }
        // Tested before the general check, which would refuse the code on these boards as well, to
        // give the more precise message.
        if (code == cell::Universal && small) {
            report("LevelChosen", where + ": cell code 21 (universal tile) is unknown to the 6 x 6 board");
            continue;
        }
        if (!isCellCodeUsed(catalogue, code)) {
            report("LevelChosen", where + ": cell code " + std::to_string(code) + " (" +
                                      std::string(cell::name(code)) + ") is not used by " + catName);
            continue;
        }

        // Values: 101..104 are the symbols and never a number.
        const bool needsNumber = cell::isBasicTile(code) || code == cell::EqualCalcul ||
                                 code == cell::Multiplication || cell::isNumberCircle(code) ||
                                 code == cell::CalculCircle || code == cell::Teleportation;
        if (needsNumber && value::isSymbol(v))
            report("ValueChosen", where + ": value " + std::to_string(v) + " is reserved for a symbol, but " +
                                      withArticle(code) + " needs a number");
        if (code == cell::WhiteTile && v == value::WhiteColourTile && small)
            report("ValueChosen", where +
                                      ": value 106 (white colour tile) is only known to the 7 x 9 "
                                      "board; here it would show \"+106\"");
        // A value on an empty position is ignored by the builders and does occur in the
        // shipped data (LevelBuild2nd Level1, position 26), so it is not a fault.
        if (code == cell::Teleportation) pairs[v].push_back(i);

        // Text colours: 0 none, 1..5 a play colour; read on white operation tiles and,
        // on the 6 x 6 board, on equal-calcul tiles.
        if (colour < 0 || colour > 5) {
            report("ColorTextChosen", where + ": unknown text-colour code " + std::to_string(colour) +
                                          " (0 none, 1 blue, 2 green, 3 red, 4 purple, 5 orange)");
        } else if (colour != 0 && code != cell::WhiteTile && !(small && code == cell::EqualCalcul)) {
            report("ColorTextChosen", where + ": text colour " + std::to_string(colour) +
                                          " has no effect on " + withArticle(code) +
                                          (code == cell::EqualCalcul ? " on the 7 x 9 board" : ""));
        }

        // Hint ranks belong to circles to erase.
        if (rank < 0) {
            report("ClueChosen", where + ": negative hint rank " + std::to_string(rank));
        } else if (rank > 0) {
            if (!cell::isNumberCircle(code))
                report("ClueChosen", where + ": hint rank " + std::to_string(rank) + " on " +
                                         withArticle(code) + "; ranks go to circles (codes 10-15)");
            // A rank on a wrong tile still counts here, so a misplaced rank 1 does not cause a
            // second message about where ranks start. Only the lowest rank is examined: 2 and 3
            // are reported, while gaps or repeats after a 1 pass.
            lowestRank = lowestRank == 0 ? rank : std::min(lowestRank, rank);
        }
    }
    if (lowestRank > 1)
        report("ClueChosen", "hint ranks start at " + std::to_string(lowestRank) + "; they must start at 1");

    // Runs after the loop because a pair is known only when the whole board has been seen. Pair 3
    // on positions 4, 9 and 20 is reported as carried by 3 tiles, with the positions listed.
    for (const auto& [number, positions] : pairs) {
        if (positions.size() == 2) continue;
        std::string list;
        for (int p : positions) list += (list.empty() ? "" : ", ") + std::to_string(p);
        report("ValueChosen", "teleport pair " + std::to_string(number) + " is carried by " +
                                  std::to_string(positions.size()) + " tile" +
                                  (positions.size() == 1 ? "" : "s") + " (positions " + list +
                                  "); a pair needs exactly two");
    }
    return !report.failed;
}

// Keeps the levels that pass every check and reports the others, so the result can be partial
// while errors is not empty. When the text does not parse, both the catalogue name and the level
// list come back empty.
LevelFile parseLevelFile(std::string_view text, std::string_view fileName, std::vector<LevelError>& errors) {
    LevelFile result;
    std::optional<json> root = parseJson(text, fileName, errors);
    if (!root) return result;
    Reporter fileReport{fileName, "", errors};
    if (!root->is_object()) {
        fileReport("",
                   "expected a JSON object with \"catalogue\" and \"levels\", found " + jsonTypeName(*root));
        return result;
    }
    for (auto it = root->begin(); it != root->end(); ++it)
        if (it.key() != "catalogue" && it.key() != "levels") fileReport(it.key(), "unknown field");

    // When this stays false, the records are still read, so their type faults are reported, but
    // none is kept.
    bool catalogueOk = false;
    auto cat = root->find("catalogue");
    if (cat == root->end()) {
        fileReport("catalogue", "missing");
    } else if (!cat->is_string()) {
        fileReport("catalogue", "expected a string, found " + jsonTypeName(*cat));
    } else {
        // Stored even if unknown, so that the caller can name it; readLevelFile compares it with
        // the catalogue it asked for.
        result.catalogue = cat->get<std::string>();
        catalogueOk = isCatalogue(result.catalogue);
        if (!catalogueOk)
            fileReport("catalogue", "unknown catalogue \"" + result.catalogue +
                                        "\" (expected LevelBuild, LevelBuildHard, LevelBuild2nd or "
                                        "LevelBuildHard2nd)");
    }

    auto levels = root->find("levels");
    if (levels == root->end()) {
        fileReport("levels", "missing");
        return result;
    }
    if (!levels->is_array()) {
        fileReport("levels", "expected an array of levels, found " + jsonTypeName(*levels));
        return result;
    }

    const int columns = boardColumns(result.catalogue);
    std::map<std::string, std::size_t> seen;  // name -> position in "levels"
    for (std::size_t i = 0; i < levels->size(); ++i) {
        const json& j = (*levels)[i];
        // Messages use the position in the array until a usable name is found, so that a record
        // without a name can still be located.
        std::string label = "levels[" + std::to_string(i) + "]";
        if (j.is_object()) {
            auto n = j.find("name");
            if (n != j.end() && n->is_string() && !n->get<std::string>().empty())
                label = n->get<std::string>();
        }
        Reporter report{fileName, label, errors};
        if (!j.is_object()) {
            report("", "expected an object, found " + jsonTypeName(j));
            continue;
        }
        LevelRecord rec;
        bool ok = readRecord(j, columns, rec, report);
        if (!rec.name.empty()) {
            // emplace leaves an existing entry alone, so a third record of the same name also
            // refers to the first. The name is taken even if the first record was faulty, so a
            // later one never replaces it.
            auto [it, inserted] = seen.emplace(rec.name, i);
            if (!inserted) {
                report("name", "duplicate level name (first at levels[" + std::to_string(it->second) + "])");
                ok = false;
            }
        }
        // The level rules run only on a record whose fields were all read and whose name is new.
        // On a record with unread fields they would report defaults as faults.
        if (ok && catalogueOk) ok = validateLevel(rec, result.catalogue, fileName, errors);
        // A record of an unknown catalogue cannot be checked, so it is not handed out.
        if (ok && catalogueOk) result.levels.push_back(std::move(rec));
    }
    return result;
}

// Lays the text out by hand so that each board array shows one board row per line, in a form that
// parseLevelFile reads back. Nothing is validated here: a faulty record is written as it stands.
std::string writeLevelFile(const LevelFile& file) {
    const int columns = boardColumns(file.catalogue);
    std::string out = "{\n  \"catalogue\": ";
    writeString(out, file.catalogue);
    out += ",\n  \"levels\": [";
    for (std::size_t n = 0; n < file.levels.size(); ++n) {
        const LevelRecord& rec = file.levels[n];
        out += n == 0 ? "\n" : ",\n";
        out += "    {\n      \"name\": ";
        writeString(out, rec.name);
        out += ",\n      \"index\": " + std::to_string(rec.index);
        out += ",\n      \"tuto\": ";
        out += rec.tuto ? "true" : "false";
        out += ",\n      \"titre\": ";
        writeString(out, rec.titre);
        out += ",\n";
        writeArray(out, "LevelChosen", rec.LevelChosen, columns);
        out += ",\n";
        writeArray(out, "ValueChosen", rec.ValueChosen, columns);
        out += ",\n";
        writeArray(out, "ColorTextChosen", rec.ColorTextChosen, columns);
        out += ",\n";
        writeArray(out, "ClueChosen", rec.ClueChosen, columns);
        // An absent text is left out entirely. Writing null would make the reader refuse the
        // level, since it expects an object wherever the key is present.
        if (rec.tutotext) {
            out += ",\n";
            writeLocalText(out, "tutotext", *rec.tutotext);
        }
        if (rec.tutotext1) {
            out += ",\n";
            writeLocalText(out, "tutotext1", *rec.tutotext1);
        }
        out += "\n    }";
    }
    // With no levels the bracket closes on the line where it was opened, giving "levels": [].
    out += file.levels.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

// Reads tutorial texts nested by catalogue and then by level name. Each faulty catalogue or level
// is reported and skipped, and the remaining entries are still returned.
std::vector<TutorialEntry> parseTutorialFile(std::string_view text, std::string_view fileName,
                                             std::vector<LevelError>& errors) {
    std::vector<TutorialEntry> result;
    std::optional<json> root = parseJson(text, fileName, errors);
    if (!root) return result;
    Reporter fileReport{fileName, "", errors};
    if (!root->is_object()) {
        fileReport("", "expected a JSON object keyed by catalogue, found " + jsonTypeName(*root));
        return result;
    }
    for (auto cat = root->begin(); cat != root->end(); ++cat) {
        const std::string& catalogue = cat.key();
        if (!isCatalogue(catalogue)) {
            fileReport(catalogue, "unknown catalogue");
            continue;
        }
        if (!cat->is_object()) {
            fileReport(catalogue, "expected an object keyed by level name, found " + jsonTypeName(*cat));
            continue;
        }
        // The JSON library keeps object keys sorted as text, so entries come in that order and not
        // in file order: Level1, Level100, Level26.
        for (auto lv = cat->begin(); lv != cat->end(); ++lv) {
            Reporter report{fileName, catalogue + "/" + lv.key(), errors};
            if (!lv->is_object()) {
                report("", "expected an object with \"tutotext\", found " + jsonTypeName(*lv));
                continue;
            }
            TutorialEntry entry{catalogue, lv.key(), std::nullopt, std::nullopt};
            if (!isTutorialLevel(catalogue, entry.name))
                report("", "this level opens no tutorial in " + catalogue);
            for (auto f = lv->begin(); f != lv->end(); ++f) {
                if (f.key() == "tutotext")
                    entry.tutotext = readLocalText(*f, "tutotext", report);
                else if (f.key() == "tutotext1")
                    entry.tutotext1 = readLocalText(*f, "tutotext1", report);
                else
                    report(f.key(), "unknown field");
            }
            // Looks for the key instead of the text that was read. A tutotext that is present but
            // malformed has been reported already and is not called missing as well.
            if (!lv->contains("tutotext")) report("tutotext", "missing");
            if (entry.tutotext1 && entry.name != "Level1")
                report("tutotext1", "only the first level of a set has a second tutorial page");
            if (entry.name == "Level1" && !lv->contains("tutotext1"))
                report("tutotext1", "missing: the first level has a second page");
            // Any fault reported for the level drops the whole entry, including a text given for a
            // level that opens no tutorial.
            if (!report.failed) result.push_back(std::move(entry));
        }
    }
    return result;
}

}  // namespace vulmek::levels
