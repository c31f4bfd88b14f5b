// Names and board geometry helpers for the solver's small types.
#include "SolverTypes.h"

namespace vulmek::solver {

std::string_view directionName(Direction d) {
    switch (d) {
        case Direction::Left: return "left";
        case Direction::Right: return "right";
        case Direction::Up: return "up";
        case Direction::Down: return "down";
    }
    return "?";
}

// Cells are numbered row by row, so the column check is what stops a sideways step from wrapping:
// at width 4, cell 7 is row 1, column 3, and Right gives -1 instead of cell 8 in the next row. The
// cell itself is not range checked.
int neighbour(BoardSize size, int cell, Direction d) {
    const int w = columns(size), h = rows(size);
    const int r = cell / w, c = cell % w;
    switch (d) {
        case Direction::Left: return c == 0 ? -1 : cell - 1;
        case Direction::Right: return c == w - 1 ? -1 : cell + 1;
        case Direction::Up: return r == 0 ? -1 : cell - w;
        case Direction::Down: return r == h - 1 ? -1 : cell + w;
    }
    return -1;
}

// Takes a plain int, so any value outside the listed colours falls through to "none".
std::string_view colourName(int c) {
    switch (c) {
        case Blue: return "blue";
        case Green: return "green";
        case Red: return "red";
        case Purple: return "purple";
        case Orange: return "orange";
        case White: return "white";
        case Black: return "black";
        case Lerp: return "universal";
        default: return "none";
    }
}

}  // namespace vulmek::solver
