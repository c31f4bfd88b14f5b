// The progression tables of the four sets and the reading of kinds from a record.
#include "Progression.h"

#include <algorithm>
#include <charconv>

namespace vulmek::tools {

namespace lv = vulmek::levels;

namespace {

// One row of a set's table: from this level on, the set may use this kind.
struct Arrival {
    int level;
    ElementKind kind;
};

using K = ElementKind;

// First appearance of every special kind, per set (basic tiles and coloured circles
// are there from level 1 in every set).
const std::vector<Arrival>& arrivals(std::string_view catalogue) {
    // The tables are static because callers get a reference. An unknown catalogue gets this empty
    // one, so the lookups below find nothing instead of failing.
    static const std::vector<Arrival> none;
    // Each kind must have one row per table, since firstAppearance stops at its first match. The
    // rows are kept in rising level order for the reader; no lookup depends on that order.
    static const std::vector<Arrival> easy1 = {
        {11, K::Calcul}, {36, K::Equal}, {46, K::Different}, {56, K::Minus}, {66, K::Plus},
    };
    static const std::vector<Arrival> hard1 = {
        {6, K::Calcul},       {6, K::Equal},       {8, K::Different},    {8, K::Minus},         {10, K::Plus},
        {11, K::EqualCalcul}, {21, K::ColourTile}, {41, K::WhiteCircle}, {76, K::ColourCalcul},
    };
    static const std::vector<Arrival> easy2 = {
        {1, K::Calcul},        {1, K::Equal},       {1, K::Different},       {2, K::WhiteCircle},
        {4, K::EqualCalcul},   {11, K::ColourTile}, {12, K::Plus},           {12, K::Minus},
        {13, K::ColourCalcul}, {16, K::Teleport},   {46, K::Multiplication}, {76, K::Black},
    };
    static const std::vector<Arrival> hard2 = {
        {1, K::Equal},        {1, K::Different},     {2, K::WhiteCircle},  {2, K::ColourTile},
        {3, K::Calcul},       {3, K::ColourCalcul},  {4, K::Minus},        {6, K::Multiplication},
        {7, K::Teleport},     {9, K::Black},         {10, K::EqualCalcul}, {14, K::Plus},
        {26, K::WhiteColour}, {51, K::CalculCircle}, {76, K::Universal},
    };
    switch (lv::setNumber(catalogue)) {
        case 1:
            return easy1;
        case 2:
            return hard1;
        case 3:
            return easy2;
        case 4:
            return hard2;
        default:
            return none;
    }
}

// std::unique drops only neighbouring duplicates, so the sort has to come first; it also gives the
// kind order the header promises.
std::vector<ElementKind> sorted(std::vector<ElementKind> kinds) {
    std::sort(kinds.begin(), kinds.end());
    kinds.erase(std::unique(kinds.begin(), kinds.end()), kinds.end());
    return kinds;
}

}  // namespace

// Strips the prefix and an optional suffix, then wants nothing but the number: Level92old leaves
// "92old", then "92", and gives 92.
std::optional<int> progressionNumber(std::string_view name) {
    if (name.rfind("Level", 0) != 0) return std::nullopt;
    std::string_view digits = name.substr(5);
    // The suffix goes only when something stands before it. "Levelold" therefore keeps "old" and
    // is refused by the number reading.
    if (digits.size() > 3 && digits.substr(digits.size() - 3) == "old") digits.remove_suffix(3);
    // Refuses a leading zero, so Level0 and Level07 are no level names, and more than three
    // characters, so Level1000 is none either.
    if (digits.empty() || digits.size() > 3 || digits[0] == '0') return std::nullopt;
    int n = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // from_chars stops at the first character it cannot use; without the end check "12a" would
    // pass as 12.
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return n;
}

std::optional<int> firstAppearance(std::string_view catalogue, ElementKind kind) {
    for (const Arrival& a : arrivals(catalogue))
        if (a.kind == kind) return a.level;
    return std::nullopt;
}

std::vector<ElementKind> kindsIntroducedAt(std::string_view catalogue, int level) {
    std::vector<ElementKind> out;
    for (const Arrival& a : arrivals(catalogue))
        if (a.level == level) out.push_back(a.kind);
    return sorted(out);
}

// The sum of all arrivals up to the level: in the first table, level 50 gives Calcul (11), Equal
// (36) and Different (46), but not Minus (56).
std::vector<ElementKind> kindsAllowedAt(std::string_view catalogue, int level) {
    std::vector<ElementKind> out;
    for (const Arrival& a : arrivals(catalogue))
        if (a.level <= level) out.push_back(a.kind);
    return sorted(out);
}

std::vector<ElementKind> kindsOfSet(std::string_view catalogue) {
    std::vector<ElementKind> out;
    for (const Arrival& a : arrivals(catalogue)) out.push_back(a.kind);
    return sorted(out);
}

// LevelChosen decides whether the cell exists. The value and text-colour arrays may be shorter,
// and a missing entry there reads as 0.
std::optional<ElementKind> kindAtCell(std::string_view catalogue, const lv::LevelRecord& r, std::size_t i) {
    namespace cell = lv::cell;
    namespace value = lv::value;
    if (i >= r.LevelChosen.size()) return std::nullopt;
    // The same code can mean different things on the two board sizes, and the column count tells
    // them apart.
    const bool small = lv::boardColumns(catalogue) == 6;
    const int code = r.LevelChosen[i];
    const int v = i < r.ValueChosen.size() ? r.ValueChosen[i] : 0;
    const int text = i < r.ColorTextChosen.size() ? r.ColorTextChosen[i] : 0;
    const bool textColour = text >= 1 && text <= 5;
    switch (code) {
        case cell::BlueTile:
        case cell::GreenTile:
        case cell::RedTile:
        case cell::PurpleTile:
        case cell::OrangeTile:
            // Codes of basic tiles count as a special kind only when the value marks a colour
            // tile.
            if (v == value::ColourTile) return K::ColourTile;
            return std::nullopt;
        case cell::WhiteTile:
            // The text colour is tested before the value, so a white tile with text colour 3 and
            // value Equal is a ColourCalcul, not an Equal.
            if (textColour) return K::ColourCalcul;
            switch (v) {
                case value::Equal:
                    return K::Equal;
                case value::Different:
                    return K::Different;
                case value::Plus:
                    return K::Plus;
                case value::Minus:
                    return K::Minus;
                // On the 6-column board this value has no meaning of its own and the tile counts
                // as a plain Calcul, like other values not listed here.
                case value::WhiteColourTile:
                    if (!small) return K::WhiteColour;
                    return K::Calcul;
                default:
                    return K::Calcul;
            }
        case cell::EqualCalcul:
            // Only the small board lets the text colour turn this code into a ColourCalcul; the
            // large one ignores it.
            return small && textColour ? K::ColourCalcul : K::EqualCalcul;
        case cell::BlackTile:
            return K::Black;
        case cell::Multiplication:
            return K::Multiplication;
        case cell::WhiteCircle:
            return K::WhiteCircle;
        case cell::CalculCircle:
            return K::CalculCircle;
        case cell::Teleportation:
            return K::Teleport;
        case cell::Universal:
            if (small) return std::nullopt;
            return K::Universal;
        default:
            return std::nullopt;
    }
}

// Goes over the cells one by one and lets sorted() merge the repeats, so three Calcul tiles give
// one entry.
std::vector<ElementKind> kindsOnBoard(std::string_view catalogue, const lv::LevelRecord& r) {
    std::vector<ElementKind> out;
    for (std::size_t i = 0; i < r.LevelChosen.size(); ++i)
        if (auto k = kindAtCell(catalogue, r, i)) out.push_back(*k);
    return sorted(out);
}

}  // namespace vulmek::tools
