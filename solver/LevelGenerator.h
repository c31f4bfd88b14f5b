// Candidate levels for one board size: random tiles, special tiles of the allowed
// kinds, and circles placed where a random playout leaves the tiles, so that most
// candidates are solvable. A candidate is kept only when the solver proves it
// solvable with a shortest solution inside the requested length band. The same
// options and seed always give the same levels.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "SolverTypes.h"

namespace vulmek::solver {

enum class ElementKind {
    Calcul,
    Equal,
    Different,
    Plus,
    Minus,
    EqualCalcul,
    ColourTile,
    ColourCalcul,
    WhiteCircle,
    Teleport,
    Black,
    Multiplication,
    WhiteColour,
    CalculCircle,
    Universal,
};

// Parses "calcul", "equal", ... (the lower-case names above, "equalcalcul" etc.).
std::optional<ElementKind> elementKindFromName(const std::string& name);
std::vector<std::string> elementKindNames();

struct GeneratorOptions {
    BoardSize size = BoardSize::Small6x6;
    std::vector<ElementKind> kinds;  // allowed besides basic tiles and coloured circles
    int minLength = 3, maxLength = 12;
    int maxTiles = 3;
    int minTiles = 1;    // basic tiles: uniform in [minTiles, maxTiles]
    int minCircles = 0;  // candidates with fewer circles are dropped
    std::uint64_t seed = 1;
    int maxAttempts = 2000;  // candidates tried per kept level
    std::size_t solverStates = 300'000;
};

struct GeneratedLevel {
    std::vector<int> cellCodes, values, textColours, clues;
    int length = 0;
    std::size_t solutions = 0;
    bool solutionsCapped = false;
};

class LevelGenerator {
  public:
    explicit LevelGenerator(GeneratorOptions options);
    // The next kept level, or nothing when maxAttempts candidates all failed.
    std::optional<GeneratedLevel> next();
    int attempts() const { return attempts_; }

  private:
    std::optional<GeneratedLevel> candidate();
    GeneratorOptions options_;
    std::mt19937_64 random_;
    int attempts_ = 0;
};

}  // namespace vulmek::solver
