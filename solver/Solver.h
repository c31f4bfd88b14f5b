// Searches over boards at rest: A* with the Heuristic's admissible bound for a
// shortest solution, breadth-first search with duplicate detection (also counting
// the distinct shortest solutions), the count of distinct shortest solutions for A*
// results, and a capped exploration of the reachable boards for the dead-end ratio.
//
// Finiteness. Numbers are unbounded in the game (a tile walking to and fro counts
// without end), so the searches bound the length instead: a board is not followed when
// its depth plus the lower bound exceeds maxLength. Every board at depth <= maxLength
// is reached by finitely many move sequences, so the space searched is finite, and no
// solution of maxLength moves or fewer is lost (the bound is admissible). When a search
// ends without a solution and without having pruned by length, the level is proven
// unsolvable; when it did prune, it only proves there is no solution within maxLength.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Heuristic.h"
#include "MoveRules.h"

namespace vulmek::solver {

struct SolveOptions {
    std::size_t maxStates = 4'000'000;  // boards stored before giving up
    int maxLength = 250;
    bool followRanks = false;  // erase circles only in non-decreasing hint rank order
    bool countSolutions = true;
    std::size_t countCap = 1000;            // distinct shortest solutions counted up to this
    std::size_t countStateCap = 3'000'000;  // boards the count may store
};

enum class SolveOutcome { Solved, Unsolvable, NoSolutionWithinLength, StateCapReached };

struct SolveReport {
    SolveOutcome outcome = SolveOutcome::StateCapReached;
    std::vector<Move> moves;           // a shortest solution
    std::vector<bool> teleports;       // per move: the move ended in a teleport
    std::vector<int> eraseOrder;       // circle indices in the order the solution erases them
    std::size_t solutionCount = 0;     // distinct shortest solutions (when counted; at least 1 when solved)
    bool solutionCountCapped = false;  // the count reached countCap or stopped at countStateCap
    std::size_t expanded = 0;          // boards expanded by the search
    std::size_t stored = 0;            // distinct boards stored
    double branching = 0;              // mean number of board-changing moves per expanded board
    bool solved() const { return outcome == SolveOutcome::Solved; }
};

struct DeadEndReport {
    std::size_t explored = 0;  // distinct reachable boards looked at
    std::size_t alive = 0;     // a win is still reachable
    std::size_t dead = 0;      // proven: no win remains
    std::size_t unknown = 0;   // not decided within the caps
    bool capped = false;       // the exploration stopped at its cap
    double ratio() const { return explored ? double(dead) / double(explored) : 0.0; }
};

// One move of a solution by tile: the tile's index in the level's movers and the direction.
struct TileMove {
    int tile = 0;
    Direction direction = Direction::Left;
    bool operator==(const TileMove&) const = default;
};

class Solver;

// The boards that lie on shortest solutions of a given length, found by a depth-first
// walk over the boards whose depth plus lower bound stays within the length. Each board
// is explored once, at the smallest depth the walk reaches it: a board on a shortest
// solution is always at its shortest distance from the start (otherwise a shorter
// solution would exist), so a board met again deeper than before is on no shortest
// solution and is skipped. Per board the walk keeps the number of ways to finish from
// it, which gives the exact number of distinct shortest solutions and tells which
// boards lie on one (onShortest), so that callers can walk them without a dead branch.
class ShortestSolutions {
  public:
    // `length` must be the proven shortest length. The walk stops after stateCap boards
    // (complete() is then false and count() a lower bound); a known shortest solution
    // in `first` is followed first, so even a stopped walk counts it.
    // With a countCap the walk also stops once that many solutions are found (capped()).
    ShortestSolutions(Solver& solver, int length, std::size_t stateCap,
                      const std::vector<Move>* first = nullptr, std::uint64_t countCap = 0);

    std::uint64_t count() const { return count_; }  // saturates at 2^62
    bool complete() const { return complete_; }     // every board walked: count() is exact
    bool capped() const { return capped_; }         // stopped at countCap
    std::size_t boards() const;

    // After a complete walk: whether s, reached after `depth` moves, lies on a shortest
    // solution (a won board only at the full length).
    bool onShortest(const BoardState& s, int depth) const;

  private:
    std::uint64_t walk(const BoardState& s, int depth);

    Solver& solver_;
    const Level& level_;
    int length_;
    std::size_t stateCap_;
    std::vector<std::uint8_t> firstCodes_;
    bool onFirst_ = true;
    struct Store;
    std::shared_ptr<Store> store_;
    std::uint64_t count_ = 0;
    bool complete_ = true, capped_ = false;
    // Solutions found so far: the sum of the finished branches of every board on the
    // walk's stack (each of them a different set of solutions).
    std::uint64_t found_ = 0, countCap_ = 0;
};

class Solver {
  public:
    explicit Solver(const Level& level);

    // Shortest solution by A*.
    SolveReport solve(const SolveOptions& options = {});
    // Shortest solution by A* from a board reached in play.
    SolveReport solveFrom(const BoardState& start, const SolveOptions& options = {});
    // Shortest solution by breadth-first search, counting shortest solutions on the way.
    SolveReport breadthFirst(const SolveOptions& options = {});
    SolveReport breadthFirstFrom(const BoardState& start, const SolveOptions& options = {});
    // Distinct shortest solutions of the given optimal length, up to the caps (countCap,
    // countStateCap); `first`, a known shortest solution, makes a stopped count at least 1.
    std::size_t countShortest(int length, const SolveOptions& options, bool& capped,
                              const std::vector<Move>* first = nullptr);
    // Explores up to stateCap reachable boards breadth-first and classifies them.
    // With a horizon, a board at depth d counts as dead when no win is within
    // horizon - d more moves (and the exploration stops at the horizon).
    DeadEndReport deadEnds(std::size_t stateCap, std::size_t probeBudget = 200'000, int horizon = 250);

    const MoveRules& rules() const { return rules_; }
    Heuristic& heuristic() { return heuristic_; }

  private:
    bool rankAllows(const BoardState& s, std::uint64_t erased) const;
    void fillSolution(SolveReport& report, const BoardState& start,
                      const std::vector<std::uint8_t>& codes) const;
    SolveOutcome probe(const BoardState& start, std::size_t cap, std::size_t& used, int maxLength = 250);

    const Level& level_;
    MoveRules rules_;
    Heuristic heuristic_;
};

}  // namespace vulmek::solver
