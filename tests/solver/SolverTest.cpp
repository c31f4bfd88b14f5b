// Shortest solutions of the sample levels, agreement of A* and breadth-first search,
// the lower bound along solutions, hint-rank order, unsolvable boards and dead ends.
#include <gtest/gtest.h>

#include <limits>

#include "BoardFixture.h"
#include "SampleLevels.h"
#include "Solver.h"

namespace vulmek::solver {
namespace {

using testing::BoardFixture;
using testing::sampleLevel;

// Replays a solution through the swipe function: every swipe must move and the last
// one must win.
void expectWinningReplay(const Level& level, const SolveReport& r) {
    const MoveRules rules(level);
    BoardState s = level.initialState();
    for (const Move& m : r.moves) {
        const MoveResult step = rules.swipe(s, m.cell, m.direction);
        ASSERT_TRUE(step.moved());
        s = step.next;
    }
    EXPECT_TRUE(s.won(level));
}

struct Sample {
    const char* catalogue;
    const char* name;
    int length;
    bool heavy;  // the distinct shortest solutions are not counted (seconds more)
};

// Lengths measured by the prototype; all agree with this model.
const Sample kSamples[] = {
    {"LevelBuild", "Level1", 3, false},         {"LevelBuild", "Level2", 10, false},
    {"LevelBuild", "Level11", 5, false},        {"LevelBuild2nd", "Level16", 6, false},
    {"LevelBuildHard2nd", "Level26", 5, false}, {"LevelBuildHard2nd", "Level51", 3, false},
    {"LevelBuildHard2nd", "Level76", 8, false}, {"LevelBuildHard", "Level1", 17, false},
    {"LevelBuildHard", "Level3", 35, true},     {"LevelBuildHard2nd", "Level1", 44, true},
    {"LevelBuild2nd", "Level1", 43, true},
};

class SampleLevels : public ::testing::TestWithParam<Sample> {};

TEST_P(SampleLevels, ShortestSolutionHasTheKnownLength) {
    const Sample& p = GetParam();
    const auto level = sampleLevel(p.catalogue, p.name);
    if (!level) GTEST_SKIP() << "level file not available";
    ASSERT_TRUE(level->valid());
    Solver solver(*level);
    SolveOptions options;
    options.maxStates = 20'000'000;
    options.countSolutions = !p.heavy;
    const SolveReport r = solver.solve(options);
    ASSERT_TRUE(r.solved());
    EXPECT_EQ(static_cast<int>(r.moves.size()), p.length);
    expectWinningReplay(*level, r);
    if (!p.heavy) {
        EXPECT_GE(r.solutionCount, 1u);
    }
    // The bound never exceeds the moves that remain along an optimal solution.
    const MoveRules rules(*level);
    BoardState s = level->initialState();
    for (std::size_t k = 0; k < r.moves.size(); ++k) {
        EXPECT_LE(solver.heuristic().estimate(s), static_cast<int>(r.moves.size() - k)) << "after " << k;
        s = rules.swipe(s, r.moves[k].cell, r.moves[k].direction).next;
    }
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleLevels, ::testing::ValuesIn(kSamples),
                         [](const ::testing::TestParamInfo<Sample>& sample) {
                             return std::string(sample.param.catalogue) + "_" + sample.param.name;
                         });

// Small boards on which breadth-first search is cheap: both searches must agree on
// the length, and the count of A* must equal the one of breadth-first search.
const std::vector<std::vector<testing::Placement>> kSmallBoards = {
    {{13, 1, 0}, {16, 11, 2}},
    {{13, 1, 0}, {21, 6, -2}, {16, 11, 1}},
    {{7, 2, 0}, {10, 2, 0}, {20, 12, 2}, {33, 12, 6}},
    {{0, 3, 0}, {8, 20, 1}, {27, 20, 1}, {35, 13, 4}},
    {{13, 1, 0}, {14, 6, 101}, {22, 11, 0}},
    {{13, 1, 2}, {15, 6, 104}, {25, 11, 0}},
    {{13, 1, 1}, {14, 9, 3}, {26, 11, 4}},
    {{13, 8, 1}, {15, 1, 0}, {28, 11, 4}},
};

TEST(SolverSearches, AStarAgreesWithBreadthFirst) {
    for (std::size_t i = 0; i < kSmallBoards.size(); ++i) {
        const Level level = BoardFixture(BoardSize::Small6x6, kSmallBoards[i]).level();
        Solver solver(level);
        SolveOptions options;
        options.maxLength = 16;
        const SolveReport bfs = solver.breadthFirst(options);
        const SolveReport astar = solver.solve(options);
        ASSERT_TRUE(bfs.solved()) << "board " << i;
        ASSERT_TRUE(astar.solved()) << "board " << i;
        EXPECT_EQ(bfs.moves.size(), astar.moves.size()) << "board " << i;
        EXPECT_EQ(bfs.solutionCount, astar.solutionCount) << "board " << i;
        EXPECT_LE(solver.heuristic().estimate(level.initialState()), static_cast<int>(bfs.moves.size()));
        expectWinningReplay(level, astar);
    }
}

TEST(SolverSearches, CountsDistinctShortestSolutions) {
    // A tile two cells left of its circle "2": only right, right, right.
    const Level straight = BoardFixture(BoardSize::Small6x6, {{13, 1, 0}, {16, 11, 2}}).level();
    EXPECT_EQ(Solver(straight).breadthFirst().solutionCount, 1u);
    // One row down and across: the circle "2" three moves away by three different paths.
    const Level corner = BoardFixture(BoardSize::Small6x6, {{13, 1, 0}, {21, 11, 2}}).level();
    const SolveReport r = Solver(corner).breadthFirst();
    ASSERT_TRUE(r.solved());
    EXPECT_EQ(r.moves.size(), 3u);
    EXPECT_EQ(r.solutionCount, 3u);
}

TEST(SolverSearches, UnsolvableBoards) {
    // No red tile for the red circle: proven at once.
    const Level noColour = BoardFixture(BoardSize::Small6x6, {{13, 1, 0}, {16, 13, 2}}).level();
    EXPECT_EQ(Solver(noColour).solve().outcome, SolveOutcome::Unsolvable);
    // A tile that only counts up can never show -1.
    const Level negative = BoardFixture(BoardSize::Small6x6, {{13, 1, 0}, {16, 11, -1}}).level();
    EXPECT_EQ(Solver(negative).solve().outcome, SolveOutcome::Unsolvable);
    // A tile above its circle's number comes down only through the calcul tiles left,
    // once each: "5" with one "-2" never shows 1; "5" through "-2" and "-3" shows 0.
    const struct {
        std::vector<testing::Placement> board;
        SolveOutcome outcome;
    } overshoot[] = {
        {{{13, 1, 5}, {20, 6, -2}, {16, 11, 1}}, SolveOutcome::Unsolvable},
        {{{13, 1, 5}, {14, 6, -2}, {15, 6, -3}, {16, 11, 0}}, SolveOutcome::Solved},
    };
    for (const auto& o : overshoot) {
        const Level level = BoardFixture(BoardSize::Small6x6, o.board).level();
        EXPECT_EQ(Solver(level).solve().outcome, o.outcome) << o.board.size() << " elements";
    }
    // Needs a number the length cap does not allow.
    const Level far = BoardFixture(BoardSize::Small6x6, {{13, 1, 0}, {16, 11, 30}}).level();
    SolveOptions options;
    options.maxLength = 12;
    EXPECT_EQ(Solver(far).solve(options).outcome, SolveOutcome::NoSolutionWithinLength);
    EXPECT_TRUE(Solver(far).solve().solved());
}

TEST(SolverSearches, FollowsHintRanks) {
    // The blue circle next to the tile is ranked second: erasing it first is shorter but
    // a player following the hints erases the far one first.
    const Level level =
        BoardFixture(BoardSize::Small6x6, {{13, 1, 0}, {14, 11, 0, 0, 2}, {20, 1, 0}, {32, 11, 1, 0, 1}})
            .level();
    Solver solver(level);
    const SolveReport free = solver.solve();
    SolveOptions ranked;
    ranked.followRanks = true;
    const SolveReport order = solver.solve(ranked);
    ASSERT_TRUE(free.solved());
    ASSERT_TRUE(order.solved());
    ASSERT_EQ(order.eraseOrder.size(), 2u);
    EXPECT_EQ(level.circles()[order.eraseOrder[0]].rank, 1);
    EXPECT_GE(order.moves.size(), free.moves.size());
    for (std::size_t k = 1; k < order.eraseOrder.size(); ++k)
        EXPECT_LE(level.circles()[order.eraseOrder[k - 1]].rank, level.circles()[order.eraseOrder[k]].rank);
}

// Numbers at the ends of the 32-bit range are legal level values (the game holds them
// there): the lower bound must not overflow on them, nor size its tables by their spread.
TEST(SolverSearches, NumbersAtThe32BitLimits) {
    constexpr int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    const struct {
        const char* what;
        std::vector<std::pair<int, int>> cells;  // position -> (code, value) packed below
        std::vector<int> values;
        bool solvable;
    } cases[] = {
        // A blue tile at the top next to a blue circle at the top: one move erases it.
        {"top", {{0, 1}, {1, 11}}, {hi - 1, hi}, true},
        // A tile at the bottom and circles at both ends, plus a calcul circle of the largest amount.
        {"both ends", {{0, 1}, {1, 11}, {7, 11}, {14, 16}}, {lo, lo + 1, hi, lo}, false},
        {"far apart", {{0, 1}, {5, 11}}, {lo, hi}, false},
    };
    for (const auto& c : cases) {
        std::vector<int> codes(36, 0), values(36, 0), colours(36, 0), clues(36, 0);
        for (std::size_t i = 0; i < c.cells.size(); ++i) {
            codes[c.cells[i].first] = c.cells[i].second;
            values[c.cells[i].first] = c.values[i];
        }
        const Level level(BoardSize::Small6x6, codes, values, colours, clues);
        ASSERT_TRUE(level.valid()) << c.what;
        Solver solver(level);
        SolveOptions options;
        options.maxStates = 20'000;
        options.maxLength = 20;
        const SolveReport r = solver.solve(options);
        EXPECT_EQ(r.solved(), c.solvable) << c.what;
        if (r.solved()) expectWinningReplay(level, r);
    }
}

TEST(SolverSearches, MoreCirclesThanTilesIsUnsolvable) {
    // Each erase uses up its tile.
    const Level level = BoardFixture(BoardSize::Small6x6, {{13, 1, 0}, {14, 11, 0}, {20, 11, 1}}).level();
    EXPECT_EQ(Solver(level).solve().outcome, SolveOutcome::Unsolvable);
}

TEST(SolverSearches, DeadEndsOfAnOvershootingTile) {
    // A tile counting up past the circle's number can never win again.
    const Level level = BoardFixture(BoardSize::Small6x6, {{13, 1, 0}, {16, 11, 2}}).level();
    Solver solver(level);
    const DeadEndReport d = solver.deadEnds(500);
    EXPECT_GT(d.explored, 10u);
    EXPECT_GT(d.dead, 0u);
    EXPECT_GT(d.alive, 0u);
    EXPECT_EQ(d.alive + d.dead + d.unknown, d.explored);
    EXPECT_GT(d.ratio(), 0.0);
    EXPECT_LT(d.ratio(), 1.0);
}

}  // namespace
}  // namespace vulmek::solver
