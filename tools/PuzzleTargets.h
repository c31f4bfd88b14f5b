// The schedule's puzzle targets, measured on a whole set: whether its levels are
// puzzles or walks by the simulated player (solver/PlayerModel.h), the straight walks
// and the packing of the boards (solver/LevelShape.h), and how long one idea runs.
//
// Targets (samples never count):
// - levels 34-100 the careful player (no slips) always wins (>= 99 % of attempts),
//   tutorials and the three levels after each apart: at most 30 %; of the finales and
//   spikes: at most 25 %;
// - circle-erasing tiles of levels 34-100 that walk straight: at most 10 %;
// - designed boards: at least 1.5 occupied neighbours per element on average, at most
//   25 % of their elements isolated;
// - no run of more than 6 neighbouring levels needing the same kinds where the
//   progression allows another kind;
// - every tutorial and the three levels after it small and clear: L of 10 or fewer, and
//   the careful player wins at least 90 % of its attempts;
// - the score ranks levels as the player does beyond L: the partial rank correlation
//   of the score with the slipping player's moves to a first win, L held fixed, at
//   least 0.5.
#pragma once

#include <string>
#include <vector>

#include "LevelGenerator.h"

namespace vulmek::tools {

struct PuzzleLevel {
    std::string name;
    int number = 0;                                      // 1..100
    bool sample = false, opening = false, peak = false;  // opening: a tutorial or one of the three after it
    int length = 0;
    double score = 0;
    double careful = 0, slipping = 0, effort = 0;  // win shares, slipping moves to a first win
    bool upperEstimate = false;
    int straight = 0, erasing = 0;
    double neighbours = 0, isolated = 0;
    std::vector<solver::ElementKind> needs;    // kinds necessary on the board
    std::vector<solver::ElementKind> allowed;  // kinds the progression allows there
};

struct Share {
    int part = 0, whole = 0;
    double value() const { return whole ? double(part) / whole : 0.0; }
};

struct PuzzleFigures {
    double carefulMean = 0, slippingMean = 0;  // over the regular levels
    Share alwaysWon, alwaysWonPeaks, straight, openingsClear;
    double partial = 0;  // partial rank correlation of score and effort, L held fixed
    double neighbours = 0, isolated = 0;
    int longestRun = 0;
    std::string runFrom, runTo;
    int upperEstimates = 0;
    bool alwaysWonMet() const { return alwaysWon.value() <= 0.30 + 1e-9; }
    bool peaksMet() const { return alwaysWonPeaks.value() <= 0.25 + 1e-9; }
    bool straightMet() const { return straight.value() <= 0.10 + 1e-9; }
    bool packingMet() const { return neighbours >= 1.5 - 1e-9 && isolated <= 0.25 + 1e-9; }
    bool runMet() const { return longestRun <= 6; }
    bool openingsMet() const { return openingsClear.part == openingsClear.whole; }
    bool partialMet() const { return partial >= 0.5 - 1e-9; }
};

// Levels in play order.
PuzzleFigures puzzleFigures(const std::vector<PuzzleLevel>& levels);

// Spearman's partial correlation of x and y with z held fixed (ranks with ties
// averaged); 0 when a variable does not vary.
double partialRankCorrelation(const std::vector<double>& x, const std::vector<double>& y,
                              const std::vector<double>& z);

}  // namespace vulmek::tools
