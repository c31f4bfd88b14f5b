// Small level fixtures for the solver tests: a board of one size on which a test puts
// a few codes, values and text colours, then builds the solver's Level from it.
#pragma once

#include <vector>

#include "Level.h"

namespace vulmek::solver::testing {

struct Placement {
    int cell;
    int code;
    int value = 0;
    int textColour = 0;
    int clue = 0;
};

struct BoardFixture {
    BoardSize size;
    std::vector<int> codes, values, textColours, clues;

    explicit BoardFixture(BoardSize s, std::vector<Placement> placements = {})
        : size(s),
          codes(cellCount(s), 0),
          values(cellCount(s), 0),
          textColours(cellCount(s), 0),
          clues(cellCount(s), 0) {
        for (const Placement& p : placements) put(p);
    }
    BoardFixture& put(const Placement& p) {
        codes[p.cell] = p.code;
        values[p.cell] = p.value;
        textColours[p.cell] = p.textColour;
        clues[p.cell] = p.clue;
        return *this;
    }
    Level level() const { return Level(size, codes, values, textColours, clues); }
};

}  // namespace vulmek::solver::testing
