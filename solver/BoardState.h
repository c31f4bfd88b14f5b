// A board at rest between two moves: the movable tiles (cell, number, colour,
// counter mode, universal-merged, turned into a colour tile, present), which special
// tiles and circles are used up, and how calcul circles changed the circles' numbers.
// Teleport occupancy and the colour-calcul "a tile stands here" mark are functions of
// the tile cells and are derived, not stored (see MoveRules.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "Level.h"

namespace vulmek::solver {

// One movable tile as the search sees it between two moves (the game's own tile
// flags are board/ElementState.h's TileState, a different thing: an element's part).
struct MoverState {
    static constexpr std::uint8_t kPresent = 1, kOnIncreasing = 2, kOnEqual = 4, kColourTile = 8;

    std::int32_t number = 0;
    std::uint8_t cell = 0;
    std::uint8_t colour = NoColour;  // Lerp once universal-merged
    std::uint8_t flags = 0;

    bool present() const { return flags & kPresent; }
    bool onIncreasing() const { return flags & kOnIncreasing; }
    bool onEqual() const { return flags & kOnEqual; }
    bool colourTile() const { return flags & kColourTile; }
    bool invincible() const { return colour == Lerp; }
    void set(std::uint8_t flag, bool on) { flags = on ? (flags | flag) : (flags & ~flag); }

    bool operator==(const MoverState&) const = default;
};

class BoardState {
  public:
    // Tile i is movers()[i] of the level; its game tile-list index is that mover's origin.
    std::array<MoverState, Level::kMaxMovers> tiles{};
    std::uint8_t tileCount = 0;
    std::uint64_t specialsUsed = 0;             // bit i: specials()[i] has vanished
    std::uint64_t circlesGone = 0;              // bit i: circles()[i] has vanished (erased or calcul used)
    std::array<std::int32_t, 5> circleShift{};  // per play colour, see circleValue
    std::uint8_t circleShiftSet = 0;            // bit per play colour: a calcul circle hit it

    bool specialPresent(int i) const { return !(specialsUsed >> i & 1); }
    bool circlePresent(int i) const { return !(circlesGone >> i & 1); }

    // The number a circle shows now. Every circle of one colour gets the same calcul
    // circle amounts, so one running value per colour is enough.
    int circleValue(const Level& level, int circle) const;

    // The present tile standing on a cell with the highest tile-list index, or -1.
    int tileAt(int cell) const;

    bool won(const Level& level) const { return (circlesGone & level.goalCircles()) == level.goalCircles(); }

    std::size_t hash() const;
    bool operator==(const BoardState&) const = default;

    // Fixed-width byte form used by the searches' state stores (only the parts the
    // level uses, so a small level costs a few dozen bytes per state).
    static int packedSize(const Level& level);
    void pack(const Level& level, std::uint8_t* out) const;
    static BoardState unpack(const Level& level, const std::uint8_t* in);
};

struct BoardStateHash {
    std::size_t operator()(const BoardState& s) const { return s.hash(); }
};

// Hash of a byte string (FNV-1a, then mixed), shared by the state stores.
std::uint64_t hashBytes(const std::uint8_t* data, std::size_t n);

}  // namespace vulmek::solver
