// The board after a move as two independent sources tell it: the rules model
// (solver/) and the real game's dump (vulmek-sim). Both are reduced to the same
// plain view (per tile: cell, presence, label, body colour, kind, counter mode and
// universal mark; per circle: presence and number; the circles left to erase), and
// the differences are listed field by field.
#pragma once

#include <array>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "BoardState.h"
#include "Level.h"
#include "MoveRules.h"

namespace vulmek::differential {

struct TileView {
    bool present = false;
    int pos = 0;
    std::string label, body, kind;
    bool onIncreasing = true, onEqual = false, isInvincible = false;
};

struct CircleView {
    bool present = false;
    std::string label;
};

struct BoardView {
    std::map<int, TileView> tiles;      // by layout cell (the game's tile-list index)
    std::map<int, CircleView> circles;  // by cell
    int numberCircle = 0;
};

// How the labels of black tiles are written, which the board at rest does not say:
// a black tile's number is shown with its sign ("+2"), except that an equal-calcul
// tile hands its number over as written ("=4" gives "4"); the sign comes back the
// next time a rule writes that tile's number (a plain move outside equal mode, a
// calcul tile, a multiplication).
struct LabelMarks {
    std::array<bool, solver::Level::kMaxMovers> plainBlack{};  // black tile shown without a sign
    void update(const solver::Level& level, const solver::BoardState& before, const solver::MoveResult& r);
};

// Colour names of the game's palette hex strings: blue, green, red, purple, orange,
// white, black; any other colour is "other" (the universal-merged colour).
std::string colourClassOfHex(const std::string& hex);

BoardView modelView(const solver::Level& level, const solver::BoardState& s, const LabelMarks& marks = {});
BoardView gameView(const nlohmann::ordered_json& dump);

// Field-by-field differences, compared where the model states the field: a tile
// that has left the board is compared by presence only; a special tile by presence
// and cell; a calcul circle by presence only.
std::vector<std::string> differences(const solver::Level& level, const BoardView& model,
                                     const BoardView& game);

}  // namespace vulmek::differential
