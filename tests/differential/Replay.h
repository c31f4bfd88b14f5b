// Replaying one move list through the model and the real game side by side.
#pragma once

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "BoardState.h"
#include "GameSession.h"
#include "Level.h"
#include "LevelEnd.h"
#include "board/LevelFormat.h"

namespace vulmek::differential {

// One step of a played line: a swipe, or a press of the undo button.
struct Step {
    bool undo = false;
    solver::Move move;
};
std::vector<Step> asSteps(const std::vector<solver::Move>& moves);

// What the replays played, for the sweep's summary.
struct ReplayCounts {
    long moves = 0;        // swipes
    long undos = 0;        // undo presses
    long backToStart = 0;  // undo presses that took the level back to its start
    long wins = 0;         // levels won, with their level end checked
    void add(const ReplayCounts& o) {
        moves += o.moves;
        undos += o.undos;
        backToStart += o.backToStart;
        wins += o.wins;
    }
};

struct Disagreement {
    int step = 0;  // 0 = the board as laid out, k = after the k-th step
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

// The same with undo presses among the swipes. After an undo the game's board must
// be the model's board before the move taken back (PlayLine::undone), and the
// game's undo history one record per move not taken back. When the level is won,
// the level end must be the model's (solver/LevelEnd.h): the win panel, the saved
// progress, points and marks, and the level the tap after it opens. `saved`, when
// given, is written to the store before the level starts; otherwise the store's
// values are used.
std::optional<Disagreement> replay(GameSession& game, const std::string& catalogue,
                                   const levels::LevelRecord& record, const std::vector<Step>& steps,
                                   std::string& error, ReplayCounts* counts = nullptr,
                                   const solver::SavedProgress* saved = nullptr);

// Up to `length` random swipes of tiles that can be picked: mostly moves the model
// accepts, about one in five a swipe it refuses; stops once the level is won.
std::vector<solver::Move> randomMoves(const solver::Level& level, std::mt19937_64& random, int length);
// The same from a given board.
std::vector<solver::Move> randomMovesFrom(const solver::Level& level, solver::BoardState board,
                                          std::mt19937_64& random, int length);

// Up to `length` random steps: the swipes of randomMoves, and about one in four an
// undo press (now and then a run of them back to the start, and now and then one with
// nothing to take back); stops once the level is won.
std::vector<Step> randomSteps(const solver::Level& level, std::mt19937_64& random, int length);

std::string moveList(const std::vector<solver::Move>& moves);
std::string stepList(const std::vector<Step>& steps);

}  // namespace vulmek::differential
