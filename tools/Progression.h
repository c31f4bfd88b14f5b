// The order in which each level set brings in its element kinds, and the kinds a
// level's arrays hold.
//
// Every set opens with basic tiles and coloured circles; each special kind arrives
// at one level of the set (the tutorial levels introduce the kinds that arrive in
// the middle of a set) and a set never uses a kind it has no arrival for, which is
// also how a set keeps to its cell codes (no colour tile in LevelBuild, no white
// colour tile in LevelBuildHard...). The schedule reader and `verify` share these
// tables.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "LevelAnalysis.h"
#include "LevelFormat.h"
#include "LevelGenerator.h"

namespace vulmek::tools {

using solver::ElementKind;

// The lower-case name of a kind ("calcul", "equalcalcul"...), as the schedule and
// the generator's options spell it.
using solver::kindName;

// Where a level stands in its set's progression: Level7 -> 7, Level92old -> 92,
// Level101 -> 101, Level101old -> 101 (an old variant stands where its level does).
// nullopt for a name that is not a level name.
std::optional<int> progressionNumber(std::string_view levelName);

// The level at which `kind` first appears in `catalogue`, or nullopt when the set
// never uses it.
std::optional<int> firstAppearance(std::string_view catalogue, ElementKind kind);

// The kinds whose first appearance is exactly `level`, in kind order.
std::vector<ElementKind> kindsIntroducedAt(std::string_view catalogue, int level);

// The kinds a level at progression number `level` may hold, in kind order.
std::vector<ElementKind> kindsAllowedAt(std::string_view catalogue, int level);

// Every special kind the set uses at some level, in kind order.
std::vector<ElementKind> kindsOfSet(std::string_view catalogue);

// The special kinds standing on a level's board, each once, in kind order, read from
// its arrays the way the board builder of its catalogue reads them (code 7 with a
// text colour is a colour-calcul tile on the 6 x 6 board only; 106 is a white colour
// tile on the 7 x 9 board only; code 21 is nothing on the 6 x 6 board).
std::vector<ElementKind> kindsOnBoard(std::string_view catalogue, const levels::LevelRecord& record);

// The kind of the element at one position, or nullopt for an empty cell, a basic
// tile, a coloured circle and a code its builder ignores.
std::optional<ElementKind> kindAtCell(std::string_view catalogue, const levels::LevelRecord& record,
                                      std::size_t cell);

}  // namespace vulmek::tools
