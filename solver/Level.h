// The fixed part of a level as the rules model sees it: which movable tiles,
// special tiles and circles it starts with, decoded from the four arrays of a
// level record (cell codes, values, text colours, hint ranks) and a board size.
// Everything that changes during play lives in BoardState.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "SolverTypes.h"

namespace vulmek::solver {

class BoardState;

// A tile the player can swipe at the start: a basic tile or a black tile.
struct MoverInfo {
    int origin = 0;  // cell it is laid out on; also its place in the game's tile list
    bool black = false;
    int colour = NoColour;
    int number = 0;
    int symbol = 0;  // black tile built from 101..104: that value, else 0
};

// The kinds of special tile are the game's tile kinds.
using SpecialKind = TileKind;

// A tile that never moves: it is used up by a merge (consumable) or stays for the
// whole level (colour-calcul tiles and teleportation tiles).
struct SpecialInfo {
    SpecialKind kind = SpecialKind::Calcul;
    int cell = 0;
    int value = 0;               // amount, imposed value, factor or pair number
    int colour = NoColour;       // body colour of a colour tile
    int labelColour = NoColour;  // colour-calcul tile: its label colour, else NoColour
    int partnerCell = -1;        // teleportation tile: the cell of its partner
    bool consumable() const { return labelColour == NoColour && kind != SpecialKind::Teleport; }
};

struct CircleInfo {
    int cell = 0;
    int colour = White;  // White for a white circle and for a calcul circle
    int value = 0;       // number to match (ordinary circle)
    bool calcul = false;
    int amount = 0;  // calcul circle: amount added to the circles of the mover's colour
    int rank = 0;    // hint rank, 0 = none
};

class Level {
  public:
    static constexpr int kMaxMovers = 16;
    static constexpr int kMaxSpecials = 64;
    static constexpr int kMaxCircles = 64;

    // Decodes a record. Faults (unknown codes used, too many elements, teleport pairs
    // that are not pairs, arrays of the wrong length) go to errors(); the level is
    // still built from what could be decoded so that tools can show it.
    Level(BoardSize size, std::span<const int> cellCodes, std::span<const int> values,
          std::span<const int> textColours, std::span<const int> clues);

    BoardSize size() const { return size_; }
    int cells() const { return cellCount(size_); }
    const std::vector<MoverInfo>& movers() const { return movers_; }
    const std::vector<SpecialInfo>& specials() const { return specials_; }
    const std::vector<CircleInfo>& circles() const { return circles_; }
    const std::vector<std::string>& errors() const { return errors_; }
    bool valid() const { return errors_.empty(); }

    int specialAt(int cell) const { return specialAt_[cell]; }  // index or -1
    int circleAt(int cell) const { return circleAt_[cell]; }    // index or -1

    // Circles that must be erased to win (ordinary circles, not calcul circles).
    std::uint64_t goalCircles() const { return goalCircles_; }
    bool hasMultiplication() const { return hasMultiplication_; }
    bool hasCalculCircle() const { return hasCalculCircle_; }

    BoardState initialState() const;

  private:
    void fail(std::string message) { errors_.push_back(std::move(message)); }

    BoardSize size_;
    std::vector<MoverInfo> movers_;
    std::vector<SpecialInfo> specials_;
    std::vector<CircleInfo> circles_;
    std::vector<std::string> errors_;
    std::array<std::int8_t, 63> specialAt_{};
    std::array<std::int8_t, 63> circleAt_{};
    std::uint64_t goalCircles_ = 0;
    bool hasMultiplication_ = false;
    bool hasCalculCircle_ = false;
};

}  // namespace vulmek::solver
