// Replaying one move list through the model and the real game side by side.
#pragma once

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "GameSession.h"
#include "Level.h"
#include "board/LevelFormat.h"

namespace vulmek::differential {

struct Disagreement {
    int step = 0;  // 0 = the board as laid out, k = after the k-th move
    std::vector<std::string> differences;
    std::string str() const;
};

solver::Level modelLevel(const std::string& catalogue, const levels::LevelRecord& record);

// Plays the level in the game, compares the board as laid out and after every move
// (each move is left 1 s to settle, 2 s when the model says it teleports or shows
// the message). Stops at
// the first disagreement or once the level is won. A move the model refuses must
// leave the game's board as it was, and the game shows its move-impossible message
// exactly after the moves the model refuses with it.
std::optional<Disagreement> replay(GameSession& game, const std::string& catalogue,
                                   const levels::LevelRecord& record, const std::vector<solver::Move>& moves,
                                   std::string& error);

// Up to `length` random swipes of tiles that can be picked: mostly moves the model
// accepts, about one in five a swipe it refuses; stops once the level is won.
std::vector<solver::Move> randomMoves(const solver::Level& level, std::mt19937_64& random, int length);

std::string moveList(const std::vector<solver::Move>& moves);

}  // namespace vulmek::differential
