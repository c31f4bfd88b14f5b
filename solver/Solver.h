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
#include <vector>

#include "Heuristic.h"
#include "MoveRules.h"

namespace vulmek::solver {

struct SolveOptions {
    std::size_t maxStates = 4'000'000;  // boards stored before giving up
    int maxLength = 250;
    bool followRanks = false;  // erase circles only in non-decreasing hint rank order
    bool countSolutions = true;
    std::size_t countCap = 1000;             // distinct shortest solutions counted up to this
    std::size_t countStateCap = 3'000'000;   // boards the count may visit
};

enum class SolveOutcome { Solved, Unsolvable, NoSolutionWithinLength, StateCapReached };

struct SolveReport {
    SolveOutcome outcome = SolveOutcome::StateCapReached;
    std::vector<Move> moves;         // a shortest solution
    std::vector<bool> teleports;     // per move: the move ended in a teleport
    std::vector<int> eraseOrder;     // circle indices in the order the solution erases them
    std::size_t solutionCount = 0;   // distinct shortest solutions (when counted)
    bool solutionCountCapped = false;
    std::size_t expanded = 0;        // boards expanded by the search
    std::size_t stored = 0;          // distinct boards stored
    double branching = 0;            // mean number of board-changing moves per expanded board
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

class Solver {
public:
    explicit Solver(const Level& level);

    // Shortest solution by A*.
    SolveReport solve(const SolveOptions& options = {});
    // Shortest solution by A* from a board reached in play.
    SolveReport solveFrom(const BoardState& start, const SolveOptions& options = {});
    // Shortest solution by breadth-first search, counting shortest solutions on the way.
    SolveReport breadthFirst(const SolveOptions& options = {});
    // Distinct shortest solutions of the given optimal length, up to the caps.
    std::size_t countShortest(int length, const SolveOptions& options, bool& capped);
    // Explores up to stateCap reachable boards breadth-first and classifies them.
    DeadEndReport deadEnds(std::size_t stateCap, std::size_t probeBudget = 200'000);

    const MoveRules& rules() const { return rules_; }
    Heuristic& heuristic() { return heuristic_; }

private:
    bool rankAllows(const BoardState& s, std::uint64_t erased) const;
    void fillSolution(SolveReport& report, const BoardState& start, const std::vector<std::uint8_t>& codes) const;
    SolveOutcome probe(const BoardState& start, std::size_t cap, std::size_t& used);

    const Level& level_;
    MoveRules rules_;
    Heuristic heuristic_;
};

}  // namespace vulmek::solver
