// Stored shortest solutions of a catalogue's levels, and their replay.
//
// One file per catalogue beside the level files, leveldata/solutions/<Catalogue>.json:
//
//   { "catalogue": "LevelBuild",
//     "solutions": {
//       "Level2": { "length": 10, "moves": ["swipe 7 right", "swipe 7 right", ...] } } }
//
// Each move is the runner line a player's swipe takes in vulmek-sim ("swipe CELL
// left|right|up|down": press on that cell, drag 30 pixels that way), so a solution
// can be replayed through the game's real input path. `length` is the number of
// moves, stated on its own so that a shortened list shows.
//
// Reading never throws: faults are reported with the file, the level and the field.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Level.h"
#include "LevelFormat.h"
#include "SolverTypes.h"

namespace vulmek::tools {

struct StoredSolution {
    int length = 0;
    std::vector<solver::Move> moves;
    bool operator==(const StoredSolution&) const = default;
};

struct SolutionFile {
    std::string catalogue;
    std::map<std::string, StoredSolution> solutions;  // by level name
    bool operator==(const SolutionFile&) const = default;
};

struct SolutionError {
    std::string file, level, field, message;
    std::string str() const;
};

SolutionFile parseSolutions(std::string_view text, std::string_view fileName,
                            std::vector<SolutionError>& errors);

// The file in the shape above, the levels in their catalogue's order, one line each.
std::string writeSolutions(const SolutionFile& file);

// "swipe 20 right" and back.
std::string moveLine(const solver::Move& move);
std::optional<solver::Move> parseMoveLine(std::string_view line, solver::BoardSize size);

// A stored solution played through the rules model.
struct ModelReplay {
    bool won = false;
    int refusedAt = -1;           // index of the first move that does not move a tile
    int wonAfter = -1;            // moves played when the last circle went
    std::vector<bool> teleports;  // per move: it ended in a teleport
    std::string why() const;
};
ModelReplay replayInModel(const solver::Level& level, const std::vector<solver::Move>& moves);

// The model level of a record of `catalogue`.
solver::Level modelLevel(std::string_view catalogue, const levels::LevelRecord& record);

// Compares a catalogue file with its solutions: every level has one, none is left
// over, each wins in the model after exactly its moves, and its length is the number
// of moves. One message per fault, "Level12: ...".
std::vector<std::string> checkSolutions(const levels::LevelFile& file, const SolutionFile& solutions);

// A vulmek-sim script that plays every level of `file` with its stored solution from
// the level selection on, as a player would (tutorial panels closed, each swipe given
// time to finish, a teleport one second more), and checks the win after each: no
// circle left and the win panel shown. Levels without a solution are skipped (the
// check above names them).
std::string replayScript(const levels::LevelFile& file, const SolutionFile& solutions);

}  // namespace vulmek::tools
