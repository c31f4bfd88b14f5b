// Two looks at a board that say whether it is a puzzle or a walk, beside the level
// analysis:
//
// - Packing: per element (tile, special or circle), the occupied cells among its four
//   neighbours. A packed board blocks straight routes, so the order of moves matters;
//   a scattered one lets every tile walk alone. The isolated share is the share of
//   elements with no occupied neighbour.
// - Straight walks: a tile of the shortest solution that erases a circle after moves in
//   one direction only, having met no special, no teleport and no other tile on the
//   way. Such a tile shows its route at a glance: nothing to work out.
#pragma once

#include <vector>

#include "Level.h"
#include "SolverTypes.h"

namespace vulmek::solver {

struct BoardPacking {
    int elements = 0;
    double neighboursPerElement = 0;  // mean occupied neighbours (of 4) per element
    double isolatedShare = 0;         // share of elements with no occupied neighbour
};

BoardPacking boardPacking(const Level& level);

struct StraightWalks {
    int erasingTiles = 0;  // tiles of the solution that erase at least one circle
    int straight = 0;      // of those, the ones whose way to their first circle is a straight walk
};

// Replays `solution` (a winning one, usually a shortest) in the rules model.
StraightWalks straightWalks(const Level& level, const std::vector<Move>& solution);

}  // namespace vulmek::solver
