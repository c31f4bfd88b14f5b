// A level as the player plays it, in the model: the board as laid out and the board
// after each accepted move, oldest first. Undo is then nothing but the board before
// the newest move; the line is a value, and every operation gives a new one.
#pragma once

#include <vector>

#include "BoardState.h"
#include "Level.h"
#include "MoveRules.h"

namespace vulmek::solver {

class PlayLine {
  public:
    explicit PlayLine(const Level& level) : level_(&level), boards_{level.initialState()} {}

    const Level& level() const { return *level_; }
    const BoardState& board() const { return boards_.back(); }
    const BoardState& start() const { return boards_.front(); }
    // Accepted moves not taken back.
    std::size_t moves() const { return boards_.size() - 1; }
    // The level is won: no circle that has to be erased is left.
    bool won() const { return board().won(*level_); }

    // The line after one swipe: one board longer when the move is accepted, the same
    // line when it is refused. `result`, when given, receives the move's outcome.
    PlayLine swiped(int cell, Direction d, MoveResult* result = nullptr) const;
    // The line with its newest move taken back: the board before it. At the start
    // there is nothing to take back and the line stays as it is.
    PlayLine undone() const;

  private:
    const Level* level_;
    std::vector<BoardState> boards_;
};

}  // namespace vulmek::solver
