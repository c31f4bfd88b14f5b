// The solver's small value types: the board words it shares with the game
// (board sizes, directions, colours, cell codes, tile kinds: board/Vocabulary.h,
// the one header of the game the solver depends on) and the move encoding used
// in solutions.
#pragma once

#include <cstdint>
#include <string_view>

#include "board/Vocabulary.h"

namespace vulmek::solver {

using vulmek::BoardSize;
using vulmek::cellCount;
using vulmek::Colour;
using vulmek::colourName;
using vulmek::columns;
using vulmek::Direction;
using vulmek::directionName;
using vulmek::isPlayColour;
using vulmek::kDirections;
using vulmek::neighbour;
using vulmek::rows;

// One swipe of a solution: the cell the player presses and the direction.
struct Move {
    std::uint8_t cell = 0;
    Direction direction = Direction::Left;
    bool operator==(const Move&) const = default;
};

}  // namespace vulmek::solver
