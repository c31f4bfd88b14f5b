// The simulated player and the two board looks beside it (packing, straight walks), on
// tiny boards whose answers are known by hand and on the hand-made samples, which ask
// for a plan the one-move-ahead player does not make.
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "LevelAnalysis.h"
#include "LevelShape.h"
#include "PlayerModel.h"
#include "SampleLevels.h"

namespace vulmek::solver {
namespace {

using testing::BoardFixture;
using testing::sampleLevel;

// 6 x 6 cells: row * 6 + column. Codes: 1 blue and 2 green tiles, 11 blue and 12 green
// circles, 6 calcul tile (value = amount).
constexpr int kBlue = 1, kGreen = 2, kBlueCircle = 11, kGreenCircle = 12, kCalcul = 6;

Level board(std::vector<testing::Placement> placements) {
    return BoardFixture(BoardSize::Small6x6, std::move(placements)).level();
}

TEST(PlayerModel, SameSeedSameRunAndSlipsCostMoves) {
    // Two tiles, each one straight walk from its circle; a slip sends a tile the wrong
    // way, which its number cannot undo.
    const Level level = board({{0, kBlue, 0}, {3, kBlueCircle, 2}, {30, kGreen, 0}, {33, kGreenCircle, 2}});
    PlayerParams params;
    params.attempts = 200;
    const PlayerReport a = playLevel(level, 6, params);
    const PlayerReport b = playLevel(level, 6, params);
    EXPECT_EQ(a.careful.wins, b.careful.wins);
    EXPECT_EQ(a.slipping.wins, b.slipping.wins);
    EXPECT_DOUBLE_EQ(a.slipping.movesToWin, b.slipping.movesToWin);
    ASSERT_EQ(a.slipping.stuck.size(), b.slipping.stuck.size());
    for (std::size_t i = 0; i < a.slipping.stuck.size(); ++i) {
        EXPECT_EQ(a.slipping.stuck[i].board, b.slipping.stuck[i].board);
        EXPECT_EQ(a.slipping.stuck[i].restarts, b.slipping.stuck[i].restarts);
    }
    // Without slips every attempt is the two walks: won in exactly L moves.
    EXPECT_EQ(a.careful.attempts, 200);
    EXPECT_EQ(a.careful.wins, 200);
    EXPECT_DOUBLE_EQ(a.careful.movesToWin, 6.0);
    EXPECT_FALSE(a.careful.winless);
    // With slips some attempts end on a board proven lost, and a first win costs more.
    EXPECT_LT(a.slipping.wins, 200);
    EXPECT_GT(a.slipping.wins, 0);
    EXPECT_GT(a.slipping.deadRestarts, 0);
    EXPECT_GT(a.slipping.movesToWin, 6.0);
    ASSERT_FALSE(a.slipping.stuck.empty());
    EXPECT_GE(a.slipping.stuck[0].restarts, a.slipping.stuck.back().restarts);
    EXPECT_FALSE(a.upperEstimate);
}

TEST(PlayerModel, AnUnwinnableLevelIsNeverWon) {
    // The blue 0 can only count up, away from the circle's -1.
    const PlayerRun r = playAttempts(board({{0, kBlue, 0}, {1, kBlueCircle, -1}}), 0, PlayerParams{}, 0.1);
    EXPECT_EQ(r.wins, 0);
    EXPECT_TRUE(r.winless);
}

TEST(PlayerModel, HandMadePuzzlesDefeatTheOneMoveAheadPlayer) {
    // LevelBuildHard Level1 (17 moves, every order of the tiles but one fails) and
    // Level2 (one tile, one circle) of the same set.
    const auto puzzle = sampleLevel("LevelBuildHard", "Level1");
    const auto walk = sampleLevel("LevelBuildHard", "Level2");
    ASSERT_TRUE(puzzle && walk);
    const PlayerReport p = playLevel(*puzzle, 17);
    const PlayerReport w = playLevel(*walk, 9);
    EXPECT_LT(p.careful.winShare, 0.1);
    EXPECT_GT(w.careful.winShare, 0.99);
    EXPECT_GT(p.slipping.movesToWin, 10 * w.slipping.movesToWin);
    EXPECT_FALSE(p.careful.stuck.empty());
}

TEST(LevelShape, StraightWalksAreTheUnbentUnaidedRoutes) {
    struct Case {
        const char* what;
        std::vector<testing::Placement> board;
        int erasing, straight;
    };
    const std::vector<Case> cases = {
        {"a straight walk onto a circle numbered its distance minus one",
         {{0, kBlue, 0}, {3, kBlueCircle, 2}},
         1,
         1},
        {"a walk with a bend", {{0, kBlue, 0}, {7, kBlueCircle, 1}}, 1, 0},
        {"a straight walk over a calcul tile that sets the number",
         {{0, kBlue, 0}, {1, kCalcul, 5}, {3, kBlueCircle, 6}},
         1,
         0},
        {"one walk of two",
         {{0, kBlue, 0}, {3, kBlueCircle, 2}, {30, kGreen, 0}, {20, kGreenCircle, 3}},
         2,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LevelAnalysis a = analyse(board(c.board));
        ASSERT_TRUE(a.solved);
        EXPECT_EQ(a.straight.erasingTiles, c.erasing);
        EXPECT_EQ(a.straight.straight, c.straight);
    }
}

TEST(LevelShape, PackingCountsOccupiedNeighbours) {
    // A row of three (1, 2, 1 neighbours) and one element alone in the far corner.
    const BoardPacking p =
        boardPacking(board({{0, kBlue, 0}, {1, kCalcul, 1}, {2, kBlueCircle, 3}, {35, kGreen, 0}}));
    EXPECT_EQ(p.elements, 4);
    EXPECT_DOUBLE_EQ(p.neighboursPerElement, 1.0);
    EXPECT_DOUBLE_EQ(p.isolatedShare, 0.25);
    const BoardPacking empty = boardPacking(board({}));
    EXPECT_EQ(empty.elements, 0);
    EXPECT_DOUBLE_EQ(empty.isolatedShare, 0.0);
}

}  // namespace
}  // namespace vulmek::solver
