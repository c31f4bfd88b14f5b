// Small value types shared by the rules model and the searches: board sizes,
// directions, colours and the move encoding used in solutions.
#pragma once

#include <cstdint>
#include <string_view>

namespace vulmek::solver {

enum class BoardSize : std::uint8_t { Small6x6, Large7x9 };

constexpr int columns(BoardSize size) { return size == BoardSize::Small6x6 ? 6 : 7; }
constexpr int rows(BoardSize size) { return size == BoardSize::Small6x6 ? 6 : 9; }
constexpr int cellCount(BoardSize size) { return columns(size) * rows(size); }

enum class Direction : std::uint8_t { Left = 0, Right = 1, Up = 2, Down = 3 };
inline constexpr Direction kDirections[4] = {Direction::Left, Direction::Right, Direction::Up,
                                             Direction::Down};

std::string_view directionName(Direction d);

// The cell one step away, or -1 when the edge of the board forbids the move.
int neighbour(BoardSize size, int cell, Direction d);

// Body and label colours. The five play colours keep the numbering of the level
// records (tile codes 1..5, circle codes 11..15, text-colour codes 1..5).
enum Colour : std::uint8_t {
    NoColour = 0,
    Blue = 1,
    Green = 2,
    Red = 3,
    Purple = 4,
    Orange = 5,
    White = 6,
    Black = 7,
    Lerp = 8,  // body of a universal-merged tile; equal to no other colour
};

inline constexpr bool isPlayColour(int c) { return c >= Blue && c <= Orange; }
std::string_view colourName(int c);

// One swipe of a solution: the cell the player presses and the direction.
struct Move {
    std::uint8_t cell = 0;
    Direction direction = Direction::Left;
    bool operator==(const Move&) const = default;
};

}  // namespace vulmek::solver
