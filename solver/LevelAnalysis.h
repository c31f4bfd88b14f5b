// What a level asks of a player, measured on its boards by the solver: the shortest
// length L (proven), T = the share of board-changing first moves from which a win
// remains, the share of dead ends among the reachable boards, the gap between the
// heuristic's bound and L, whether the tiles depend on each other (orders of the
// shortest plan's per-tile move blocks that fail), the number of strategies (shortest
// solutions told apart by what each tile meets, not by how independent moves are
// interleaved), for each kind of special tile whether it is needed and used, idle tiles, the
// elements that could go without changing anything, and a difficulty score.
//
// A win "remains" from a board when a solution reaches it within the horizon, L +
// max(6, L / 2) moves from the start; T and the dead-end share both use it, so that
// boards whose numbers run away for ever count as lost instead of being searched
// without end.
//
// Necessity of a kind: every element of that kind is removed (both tiles of a
// teleport pair; white circles are turned into circles of one play colour instead,
// since removing a circle only makes a level easier); the kind is necessary when the
// level then has no solution of L moves or fewer. Removable element: without it the
// level is still solvable in exactly L moves. An element is used by the shortest
// solution when it is used up, erased, moved, merged into or, for the specials that
// stay (teleports, colour-calcul tiles), entered.
//
// The difficulty score (0..100) is documented, with its calibration on the hand-made
// sample levels, in docs/levels.md, section "Difficulty score".
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "Level.h"
#include "LevelGenerator.h"
#include "LevelShape.h"
#include "PlayerModel.h"
#include "SolverTypes.h"

namespace vulmek::solver {

struct AnalysisOptions {
    std::size_t maxStates = 2'000'000;  // per solve
    std::size_t deadCap = 20'000;       // boards explored for the dead-end share
    bool necessity = true;              // solve without each special
    bool minimality = true;             // solve without each element
    bool strategies = true;             // enumerate shortest solutions into strategies
    std::size_t strategyCap = 200;
    std::size_t orderCap = 720;  // tile orders (and interleavings) replayed
    bool player = true;          // play the level with the simulated player (PlayerModel.h)
    PlayerParams playerParams;
};

struct KindUse {
    ElementKind kind;
    int count = 0;  // elements of that kind on the board (a teleport pair counts 2)
    bool necessary = false;
    bool usedByShortest = false;  // every element of that kind is used by the shortest solution
    int used = 0;                 // elements of that kind the shortest solution uses
    bool decided = true;          // false when a solve without the kind hit the state cap
};

struct LevelAnalysis {
    bool solved = false, proven = false;  // proven: the length is proven shortest
    int length = 0;                       // L
    int firstMoves = 0, winningFirstMoves = 0;
    double t = 0;  // T = winningFirstMoves / firstMoves
    double deadEndShare = 0;
    bool deadCapped = false;
    int lowerBound = 0;  // heuristic bound at the start (gap = length - bound)
    int tileOrders = 0, failingTileOrders = 0;
    bool interacts = false;
    int strategies = 0;
    bool strategiesCapped = false;
    std::vector<KindUse> kinds;  // special kinds present
    std::vector<int> idleTiles;  // movers that never move in the shortest solution (their cells)
    std::vector<int> removable;  // cells whose element can go without changing L or solvability
                                 // (a teleport pair: its first cell)
    double score = 0;            // difficulty 0..100 (difficultyScore)
    PlayerReport player;         // the simulated player's runs (when options.player)
    bool played = false;
    BoardPacking packing;    // how packed the board is
    StraightWalks straight;  // tiles of the shortest solution that walk straight onto their circle
    std::vector<Move> solution;
    std::vector<int> eraseOrder;

    // Details beside the measures above.
    int undecidedFirstMoves = 0;                      // first moves whose outcome the caps left open
    int interleavings = 0, failingInterleavings = 0;  // other interleavings of the plan's moves
    bool interleavingsCapped = false;   // too many to walk: failingInterleavings is a lower bound
    std::size_t shortestSolutions = 0;  // distinct shortest solutions (a lower bound when strategiesCapped)
    std::size_t deadExplored = 0;       // boards looked at for the dead-end share
    std::size_t expanded = 0;           // boards the main solve expanded
    double seconds = 0;                 // wall time of the whole analysis
};

LevelAnalysis analyse(const Level& level, const AnalysisOptions& options = {});
double difficultyScore(const LevelAnalysis& a);  // documented in one place, calibrated on the samples
// The player model's part of the score: doublings of the slipping player's moves to a
// first win over those of a walk (kWalkEffort * L), between 0 and kMostDoublings
// (kLooseDoublings where its bound is loose). The score's effort is multiplied by
// 1 + kThinkingWeight * thinking.
double thinking(const LevelAnalysis& a);
inline constexpr double kWalkEffort = 1.5, kThinkingWeight = 0.6, kMostDoublings = 5, kLooseDoublings = 1;

// The name of a kind as in elementKindNames() ("calcul", "whitecircle", ...).
std::string kindName(ElementKind kind);

}  // namespace vulmek::solver
