// The checks `vulmek-levels verify` makes over a whole catalogue file, beyond what
// the level-format reader checks record by record:
//
// - progression: every special kind appears first exactly at the level its set
//   brings it in (that level holds it, no earlier level does) and comes back after;
//   a set never holds a kind it does not use (which also keeps each set to its cell
//   codes: no colour tile in LevelBuild, no white colour tile in LevelBuildHard);
// - tutorial flags: `tuto` and the tutorial texts exactly on the tutorial levels,
//   in all four languages;
// - the two levels of LevelBuildHard with a short hint list (56 ranks) store it so;
// - no two boards of a set alike: the same elements at the same places up to a
//   translation and the mirror images (on the square board also the diagonal ones).
//
// The checks that need the whole set (a kind coming back after its arrival) are
// made only on a file that holds every regular level of its catalogue.
#pragma once

#include <string>
#include <vector>

#include "LevelFormat.h"

namespace vulmek::tools {

struct CatalogueFinding {
    std::string level;  // empty for a finding about the whole set
    std::string check;  // "progression", "tutorial", "record", "duplicate"
    std::string message;
};

std::vector<CatalogueFinding> checkCatalogue(const levels::LevelFile& file);

// A text equal for two records of one catalogue exactly when their boards hold the
// same elements at the same places up to a translation and the mirror images (and on
// the square board the diagonal ones). Hint ranks do not count; an empty board gives "".
std::string boardShapeKey(std::string_view catalogue, const levels::LevelRecord& record);

// How many later levels must hold a kind after its arrival for it to count as coming
// back (the regular levels 1..100 only).
inline constexpr int kComebacks = 3;

}  // namespace vulmek::tools
