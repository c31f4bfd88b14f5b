// Whole-catalogue checks of verify: progression, tutorial flags, duplicate boards.
#include "VerifyChecks.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "Progression.h"

namespace vulmek::tools {

namespace lv = vulmek::levels;
using solver::ElementKind;

namespace {

// The name must yield a progression number of at most 100 and must not contain "old" anywhere. A
// name that yields no number is not regular.
bool isRegular(const std::string& name) {
    const auto n = progressionNumber(name);
    return n && *n <= 100 && name.find("old") == std::string::npos;
}

// Looks for the exact names Level1 to Level100. Extra records do not matter, but a single missing
// name makes the result false.
bool fullCatalogue(const lv::LevelFile& file) {
    std::set<std::string> present;
    for (const lv::LevelRecord& r : file.levels) present.insert(r.name);
    for (int n = 1; n <= 100; ++n)
        if (!present.count("Level" + std::to_string(n))) return false;
    return true;
}

// Works in two passes: the loop over the records judges each level alone and notes which regular
// levels hold which kind, then the second loop uses those notes to count comebacks.
void checkProgression(const lv::LevelFile& file, std::vector<CatalogueFinding>& out) {
    const std::string& cat = file.catalogue;
    const std::vector<ElementKind> setKinds = kindsOfSet(cat);
    std::map<ElementKind, std::vector<int>> regularLevelsWith;
    for (const lv::LevelRecord& r : file.levels) {
        // A name without a number counts as level 0, so a kind whose first appearance is at level
        // 1 or later is reported there as too early.
        const int number = progressionNumber(r.name).value_or(0);
        const std::vector<ElementKind> kinds = kindsOnBoard(cat, r);
        for (ElementKind k : kinds) {
            const auto first = firstAppearance(cat, k);
            if (!first) {
                out.push_back({r.name, "progression",
                               "holds a " + kindName(k) + " element, which " + cat + " never uses"});
                continue;
            }
            if (*first > number)
                out.push_back({r.name, "progression",
                               "holds a " + kindName(k) + " element, which " + cat + " brings in at level " +
                                   std::to_string(*first)});
            // A level holding the kind too early is noted as well; the count below leaves it out
            // because it takes only numbers above the arrival level.
            if (isRegular(r.name)) regularLevelsWith[k].push_back(number);
        }
        // Only regular levels must hold the kinds arriving at their number, so a record with "old"
        // in its name is not asked to.
        if (isRegular(r.name))
            for (ElementKind k : kindsIntroducedAt(cat, number))
                if (std::find(kinds.begin(), kinds.end(), k) == kinds.end())
                    out.push_back(
                        {r.name, "progression",
                         "is where " + kindName(k) + " first appears in " + cat + ", but holds none"});
    }
    // On a partial file the missing levels would look like missing comebacks, so the count is made
    // only when all hundred are there.
    if (!fullCatalogue(file)) return;
    for (ElementKind k : setKinds) {
        // The dereference needs firstAppearance to have a value for each kind that kindsOfSet
        // lists; keep the two in step.
        const int first = *firstAppearance(cat, k);
        const auto& with = regularLevelsWith[k];
        // With an arrival at level 20 and the kind on levels 20, 25 and 31, later is 2, which is
        // below kComebacks (3) and gives a finding. A kind arriving at level 100 is exempt, having
        // no regular level after it.
        const auto later = std::count_if(with.begin(), with.end(), [&](int n) { return n > first; });
        if (first < 100 && later < kComebacks)
            out.push_back({"", "progression",
                           kindName(k) + " comes back in " + std::to_string(later) + " level" +
                               (later == 1 ? "" : "s") + " after its arrival at level " +
                               std::to_string(first) + "; at least " + std::to_string(kComebacks) +
                               " wanted"});
    }
}

// Each flag or text is compared with what the level's name calls for, in both directions, so a
// missing one and a surplus one are both reported.
void checkTutorials(const lv::LevelFile& file, std::vector<CatalogueFinding>& out) {
    for (const lv::LevelRecord& r : file.levels) {
        const bool tutorial = lv::isTutorialLevel(file.catalogue, r.name);
        if (r.tuto != tutorial)
            out.push_back({r.name, "tutorial",
                           tutorial ? "opens a tutorial in " + file.catalogue + ", but tuto is false"
                                    : "opens no tutorial, but tuto is true"});
        if (tutorial != r.tutotext.has_value())
            out.push_back({r.name, "tutorial",
                           tutorial ? "is a tutorial level without tutotext"
                                    : "has a tutotext but is no tutorial level"});
        const bool secondPage = tutorial && r.name == "Level1";
        if (secondPage != r.tutotext1.has_value())
            out.push_back({r.name, "tutorial",
                           secondPage ? "is the first level of the set without its second page (tutotext1)"
                                      : "has a tutotext1, which only the first level of a set has"});
        // The order must match the language indexes that get() takes, since lang indexes both.
        static const char* const kLanguages[] = {"English", "French", "German", "Spanish"};
        // Pointers to the record's own fields let the message tell the two texts apart by address.
        // Texts are checked wherever they are present, even on a level that should have none.
        for (const auto* text : {&r.tutotext, &r.tutotext1}) {
            if (!text->has_value()) continue;
            for (int lang = 0; lang < 4; ++lang) {
                const std::string* s = (*text)->get(lang);
                // A lone "-" counts as no text, just like an empty string.
                if (!s || s->empty() || *s == "-")
                    out.push_back({r.name, "tutorial",
                                   std::string(text == &r.tutotext ? "tutotext" : "tutotext1") + " has no " +
                                       kLanguages[lang] + " text"});
            }
        }
    }
}

// One element of a board: its place and what the builder makes of it.
using Element = std::tuple<int, int, int, int, int>;  // row, column, code, value, text colour

// Cells are stored row by row: with 6 columns, index 8 is row 1, column 2.
std::vector<Element> elementsOf(std::string_view catalogue, const lv::LevelRecord& r) {
    const int columns = lv::boardColumns(catalogue);
    const bool small = columns == 6;
    std::vector<Element> out;
    for (std::size_t i = 0; i < r.LevelChosen.size(); ++i) {
        const int code = r.LevelChosen[i];
        // The codes the builder shows something for; anything else is an empty cell.
        const bool shown = (code >= 1 && code <= 16) || code == lv::cell::Teleportation ||
                           (code == lv::cell::Universal && !small);
        if (!shown) continue;
        // A value or colour list shorter than the board reads as 0 for the cells it does not
        // reach.
        const int v = i < r.ValueChosen.size() ? r.ValueChosen[i] : 0;
        int text = i < r.ColorTextChosen.size() ? r.ColorTextChosen[i] : 0;
        // The text colour counts only for these codes and only from 1 to 5. Anything else becomes
        // 0, so boards differing only in an ignored colour get the same key.
        const bool textRead = code == lv::cell::WhiteTile || (code == lv::cell::EqualCalcul && small);
        if (!textRead || text < 1 || text > 5) text = 0;
        out.emplace_back(static_cast<int>(i) / columns, static_cast<int>(i) % columns, code, v, text);
    }
    return out;
}

}  // namespace

// Writes each image of the board as text and keeps the smallest. Boards that are images of one
// another produce the same set of texts, hence the same smallest one.
std::string boardShapeKey(std::string_view catalogue, const lv::LevelRecord& r) {
    const std::vector<Element> elements = elementsOf(catalogue, r);
    if (elements.empty()) return "";
    const bool square = lv::boardColumns(catalogue) == lv::boardRows(catalogue);
    std::string best;
    // The images of a board under the mirrors (and on a square board the diagonal
    // mirrors): (row, column) -> (a*row + b*column, c*row + d*column).
    static const std::array<std::array<int, 4>, 8> maps = {{
        {1, 0, 0, 1},
        {1, 0, 0, -1},
        {-1, 0, 0, 1},
        {-1, 0, 0, -1},
        {0, 1, 1, 0},
        {0, 1, -1, 0},
        {0, -1, 1, 0},
        {0, -1, -1, 0},
    }};
    // The order of the table matters: the first four maps keep rows as rows, while the last four
    // swap rows and columns and so are used only on a square board.
    for (std::size_t m = 0; m < (square ? 8u : 4u); ++m) {
        const auto& [a, b, c, d] = maps[m];
        std::vector<Element> image;
        int minRow = 1 << 20, minColumn = 1 << 20;
        for (const auto& [row, column, code, v, text] : elements) {
            const int nr = a * row + b * column, nc = c * row + d * column;
            image.emplace_back(nr, nc, code, v, text);
            minRow = std::min(minRow, nr);
            minColumn = std::min(minColumn, nc);
        }
        // Mirroring makes coordinates negative: columns 1 and 3 become -1 and -3, and subtracting
        // the minimum -3 gives 2 and 0. This shift also makes translated boards equal.
        for (auto& e : image) std::get<0>(e) -= minRow, std::get<1>(e) -= minColumn;
        // A mirror changes the order in which elements come up; without sorting, equal images
        // would give different texts.
        std::sort(image.begin(), image.end());
        std::ostringstream key;
        for (const auto& [row, column, code, v, text] : image)
            key << row << ',' << column << ':' << code << '/' << v << '/' << text << ';';
        // The comparison is by characters, not numbers; any fixed order would do, as long as all
        // boards use the same one.
        if (best.empty() || key.str() < best) best = key.str();
    }
    return best;
}

// An unknown catalogue name gives an empty list, the same result as a file with no findings.
std::vector<CatalogueFinding> checkCatalogue(const lv::LevelFile& file) {
    std::vector<CatalogueFinding> out;
    if (!lv::isCatalogue(file.catalogue)) return out;
    checkProgression(file, out);
    checkTutorials(file, out);
    // The two levels whose hint list is short keep it short: filling them makes a list
    // of 56 ranks only when the record stores 56.
    for (const lv::LevelRecord& r : file.levels)
        if (lv::allowsShortClueList(file.catalogue, r.name) &&
            r.ClueChosen.size() != static_cast<std::size_t>(lv::kShortClueListLength))
            out.push_back({r.name, "record",
                           "stores " + std::to_string(r.ClueChosen.size()) +
                               " hint ranks; this level keeps a list of " +
                               std::to_string(lv::kShortClueListLength) + " (positions 56...62 carry none)"});
    std::map<std::string, std::string> firstWithKey;
    for (const lv::LevelRecord& r : file.levels) {
        const std::string key = boardShapeKey(file.catalogue, r);
        // Empty boards share the key "", so they are reported here and kept out of the map, or
        // they would be called duplicates of each other.
        if (key.empty()) {
            out.push_back({r.name, "duplicate", "has an empty board (won before the first move)"});
            continue;
        }
        // emplace leaves an existing entry alone, so a third copy is also reported against the
        // first level that had the board.
        auto [it, fresh] = firstWithKey.emplace(key, r.name);
        if (!fresh)
            out.push_back(
                {r.name, "duplicate",
                 "holds the same board as " + it->second + " (up to a translation or a mirror image)"});
    }
    return out;
}

}  // namespace vulmek::tools
