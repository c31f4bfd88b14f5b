// A simulated player of bounded rationality: what a level costs someone who plays it by
// looking one move ahead, not by planning.
//
// On each board the player rates every board-changing swipe by the Heuristic's
// admissible bound on the moves left after it (a won board rates 0), and picks one by
// softmax over those ratings: weight exp(-(bound - best) / temperature). Swipes onto a
// board already seen in this attempt are not considered, nor swipes whose bound proves
// the board lost. With probability `slip` the player instead makes any board-changing
// swipe at random (a slip of the finger or of attention). An attempt ends in a win, or
// in a restart: on a board proven lost, on a board with nothing left to try, or when the
// move budget (budgetFactor * L + budgetExtra) is spent. Attempts are independent.
//
// The bound routes each tile by itself (see Heuristic.h), so this player never thinks
// about how the tiles get in each other's way: a level it always wins without slips is
// one tile route after another, and a level it seldom wins asks for a plan.
//
// Where the bound is loose (multiplication, white colour, universal and black tiles,
// calcul circles) the player is worse guided than a person who has understood the
// special, so its effort on such a level is an upper estimate (PlayerRun::upperEstimate).
//
// Every figure depends only on the level, L and the parameters (the seed included),
// never on the machine's threads.
#pragma once

#include <cstdint>
#include <vector>

#include "BoardState.h"
#include "Level.h"

namespace vulmek::solver {

// The player's parameters, in one place. The defaults are the ones the level analysis,
// the report and the designer use.
struct PlayerParams {
    double temperature = 0.5;   // softmax over the bound: lower is greedier
    double slip = 0.10;         // share of moves made at random
    int attempts = 300;         // attempts per run
    double budgetFactor = 2.0;  // moves per attempt: budgetFactor * L + budgetExtra
    int budgetExtra = 8;
    std::uint64_t seed = 0x5EED;
};

// A board the player restarted from, and how often.
struct StuckBoard {
    BoardState board;
    int restarts = 0;
    int depth = 0;  // moves into the attempt when it was first met
};

struct PlayerRun {
    int attempts = 0, wins = 0;
    double winShare = 0;     // wins / attempts
    double movesToWin = 0;   // expected moves to a first win: moves of every attempt / wins
    bool winless = false;    // no attempt won: movesToWin is then the moves of every attempt (a lower bound)
    double movesPerWin = 0;  // mean length of a won attempt
    int deadRestarts = 0, budgetRestarts = 0, emptyRestarts = 0;  // why the other attempts ended
    std::vector<StuckBoard> stuck;                                // the boards restarted from most, at most 3
};

struct PlayerReport {
    PlayerRun careful;           // without slips
    PlayerRun slipping;          // with the slip share of the parameters
    bool upperEstimate = false;  // the bound is loose on this level (see above)
    double seconds = 0;
};

// Plays the level; `length` is its shortest length L (0: the bound at the start stands in).
PlayerReport playLevel(const Level& level, int length, const PlayerParams& params = {});

// One run of attempts with the given slip share.
PlayerRun playAttempts(const Level& level, int length, const PlayerParams& params, double slip);

}  // namespace vulmek::solver
