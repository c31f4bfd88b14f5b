// The level analysis on tiny boards whose measures are known by hand, and on the
// hand-made sample levels (every special of theirs is necessary and used; the score's
// calibration points).
#include <gtest/gtest.h>

#include <algorithm>

#include "BoardFixture.h"
#include "LevelAnalysis.h"
#include "SampleLevels.h"
#include "Solver.h"

namespace vulmek::solver {
namespace {

using testing::BoardFixture;
using testing::sampleLevel;

// 6 x 6 cells: row * 6 + column. Codes: 1 blue and 2 green tiles, 11 blue and 12 green
// circles, 10 white circle, 6 calcul tile (value = amount).
constexpr int kBlue = 1, kGreen = 2, kBlueCircle = 11, kGreenCircle = 12, kWhiteCircle = 10, kCalcul = 6;

Level board(std::vector<testing::Placement> placements) {
    return BoardFixture(BoardSize::Small6x6, std::move(placements)).level();
}

const KindUse* kind(const LevelAnalysis& a, ElementKind k) {
    for (const KindUse& u : a.kinds)
        if (u.kind == k) return &u;
    return nullptr;
}

TEST(LevelAnalysis, OneWinningFirstMoveOfTwo) {
    // A blue 0 in the corner: right erases the blue 0 circle; down makes it 1, and with
    // nothing to lower it the number never comes back to 0.
    const LevelAnalysis a = analyse(board({{0, kBlue, 0}, {1, kBlueCircle, 0}}));
    ASSERT_TRUE(a.solved);
    EXPECT_TRUE(a.proven);
    EXPECT_EQ(a.length, 1);
    EXPECT_EQ(a.firstMoves, 2);
    EXPECT_EQ(a.winningFirstMoves, 1);
    EXPECT_DOUBLE_EQ(a.t, 0.5);
    EXPECT_EQ(a.undecidedFirstMoves, 0);
    // Reachable: the start, the won board and the dead board after the move down.
    EXPECT_EQ(a.deadExplored, 3u);
    EXPECT_NEAR(a.deadEndShare, 1.0 / 3.0, 1e-9);
    EXPECT_FALSE(a.deadCapped);
    EXPECT_EQ(a.lowerBound, 1);
    EXPECT_EQ(a.strategies, 1);
    EXPECT_TRUE(a.idleTiles.empty());
    EXPECT_TRUE(a.removable.empty());  // without the tile or the circle the length changes
}

TEST(LevelAnalysis, DecorationIsNeitherNecessaryNorUsedAndCanGo) {
    // The same level with a calcul tile far from the tile's way.
    const LevelAnalysis a = analyse(board({{0, kBlue, 0}, {1, kBlueCircle, 0}, {33, kCalcul, 2}}));
    ASSERT_TRUE(a.solved);
    EXPECT_EQ(a.length, 1);
    const KindUse* calcul = kind(a, ElementKind::Calcul);
    ASSERT_NE(calcul, nullptr);
    EXPECT_EQ(calcul->count, 1);
    EXPECT_FALSE(calcul->necessary);
    EXPECT_TRUE(calcul->decided);
    EXPECT_FALSE(calcul->usedByShortest);
    EXPECT_EQ(calcul->used, 0);
    EXPECT_EQ(a.removable, std::vector<int>{33});
}

TEST(LevelAnalysis, SpecialThatBreaksParityIsNecessaryAndUsed) {
    // Blue 0 at cell 0, calcul +2 at cell 1, blue circle 2 at cell 2. Plain moves change
    // the number and the cell's parity together, so a plain walk enters cell 2 with an
    // odd number; the calcul tile (+2 in one move) is the only way: right, right.
    const LevelAnalysis a = analyse(board({{0, kBlue, 0}, {1, kCalcul, 2}, {2, kBlueCircle, 2}}));
    ASSERT_TRUE(a.solved);
    EXPECT_EQ(a.length, 2);
    const KindUse* calcul = kind(a, ElementKind::Calcul);
    ASSERT_NE(calcul, nullptr);
    EXPECT_TRUE(calcul->necessary);
    EXPECT_TRUE(calcul->decided);
    EXPECT_TRUE(calcul->usedByShortest);
    EXPECT_EQ(calcul->used, 1);
    EXPECT_TRUE(a.removable.empty());
}

TEST(LevelAnalysis, TileThatNeverMovesIsIdleAndRemovable) {
    const LevelAnalysis a = analyse(board({{0, kBlue, 0}, {1, kBlueCircle, 0}, {20, kGreen, 0}}));
    ASSERT_TRUE(a.solved);
    EXPECT_EQ(a.idleTiles, std::vector<int>{20});
    EXPECT_EQ(a.removable, std::vector<int>{20});
    EXPECT_EQ(a.tileOrders, 1);  // only the blue tile moves in the plan
    EXPECT_FALSE(a.interacts);
}

TEST(LevelAnalysis, TilesThatMustGoInOneOrderFailInTheOther) {
    // The green tile stands in the blue tile's only way (blue 0 at 0 must enter the blue
    // circle 1 at cell 2 from cell 1 after one move); it can only go down, to its circle.
    const LevelAnalysis a =
        analyse(board({{0, kBlue, 0}, {1, kGreen, 0}, {2, kBlueCircle, 1}, {13, kGreenCircle, 1}}));
    ASSERT_TRUE(a.solved);
    EXPECT_EQ(a.length, 4);
    EXPECT_EQ(a.tileOrders, 2);
    EXPECT_EQ(a.failingTileOrders, 1);
    EXPECT_TRUE(a.interacts);
    // Interleavings of (green, green) and (blue, blue) other than the plan's: five; the
    // ones where blue moves before green has left fail.
    EXPECT_EQ(a.interleavings, 5);
    EXPECT_GE(a.failingInterleavings, 1);
    EXPECT_LT(a.failingInterleavings, 5);
    EXPECT_EQ(a.strategies, 1);
}

TEST(LevelAnalysis, IndependentTilesInterleaveIntoOneStrategy) {
    // Two tiles two moves from their circles, far apart: six shortest move sequences,
    // every tile order wins, one strategy.
    const Level level = board({{0, kBlue, 0}, {2, kBlueCircle, 1}, {30, kGreen, 0}, {32, kGreenCircle, 1}});
    const LevelAnalysis a = analyse(level);
    ASSERT_TRUE(a.solved);
    EXPECT_EQ(a.length, 4);
    EXPECT_EQ(a.failingTileOrders, 0);
    EXPECT_EQ(a.tileOrders, 2);
    EXPECT_FALSE(a.interacts);
    EXPECT_EQ(a.failingInterleavings, 0);
    EXPECT_EQ(a.strategies, 1);
    EXPECT_FALSE(a.strategiesCapped);
    EXPECT_EQ(a.shortestSolutions, 6u);
    Solver solver(level);
    SolveOptions options;
    bool capped = true;
    EXPECT_EQ(solver.countShortest(4, options, capped), 6u);
    EXPECT_FALSE(capped);
}

TEST(LevelAnalysis, RoutesThroughDifferentSpecialsAreDifferentStrategies) {
    // Blue 0 at (2,2), blue circle 2 above it at (1,2), calcul +1 on both sides. Three
    // moves either way: left onto +1 then up and right, or right onto +1 then up and
    // left (or back and up), or down and up twice with no special: three strategies.
    const LevelAnalysis a =
        analyse(board({{14, kBlue, 0}, {8, kBlueCircle, 2}, {13, kCalcul, 1}, {15, kCalcul, 1}}));
    ASSERT_TRUE(a.solved);
    EXPECT_EQ(a.length, 3);
    EXPECT_EQ(a.strategies, 3);
    EXPECT_FALSE(a.strategiesCapped);
    const KindUse* calcul = kind(a, ElementKind::Calcul);
    ASSERT_NE(calcul, nullptr);
    EXPECT_FALSE(calcul->necessary);  // the plain route is as short
    EXPECT_EQ(calcul->count, 2);
}

TEST(LevelAnalysis, WhiteCircleIsNecessaryOnlyWhenTilesOfTwoColoursUseIt) {
    // One white circle erased by the blue tile: a blue circle would do as well.
    const LevelAnalysis one = analyse(board({{0, kBlue, 0}, {1, kWhiteCircle, 0}}));
    ASSERT_TRUE(one.solved);
    const KindUse* white = kind(one, ElementKind::WhiteCircle);
    ASSERT_NE(white, nullptr);
    EXPECT_FALSE(white->necessary);
    EXPECT_TRUE(white->usedByShortest);
    // Two white circles, one for a blue and one for a green tile: no single colour
    // serves both.
    const LevelAnalysis two =
        analyse(board({{0, kBlue, 0}, {1, kWhiteCircle, 0}, {30, kGreen, 0}, {31, kWhiteCircle, 0}}));
    ASSERT_TRUE(two.solved);
    white = kind(two, ElementKind::WhiteCircle);
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white->count, 2);
    EXPECT_TRUE(white->necessary);
}

TEST(LevelAnalysis, TeleportPairIsOneElement) {
    // Blue 0 at cell 0 next to a teleport whose partner stands beside the circle.
    const LevelAnalysis a = analyse(board({{0, kBlue, 0}, {1, 20, 1}, {28, 20, 1}, {29, kBlueCircle, 0}}));
    ASSERT_TRUE(a.solved);
    const KindUse* teleport = kind(a, ElementKind::Teleport);
    ASSERT_NE(teleport, nullptr);
    EXPECT_EQ(teleport->count, 2);
    EXPECT_TRUE(teleport->necessary);
    EXPECT_TRUE(teleport->usedByShortest);
    EXPECT_EQ(teleport->used, 2);
}

TEST(LevelAnalysis, LevelWonAsLaidOut) {
    // No circle: won before any move, one (empty) strategy, nothing to score.
    const LevelAnalysis a = analyse(board({{0, kBlue, 0}}));
    ASSERT_TRUE(a.solved);
    EXPECT_EQ(a.length, 0);
    EXPECT_EQ(a.strategies, 1);
    EXPECT_EQ(a.score, 0.0);
    EXPECT_EQ(a.idleTiles, std::vector<int>{0});
}

TEST(LevelAnalysis, UnsolvableLevel) {
    const LevelAnalysis a = analyse(board({{0, kBlue, 0}, {1, kGreenCircle, 0}}));
    EXPECT_FALSE(a.solved);
    EXPECT_FALSE(a.proven);
    EXPECT_EQ(a.score, 0.0);
}

// The hand-made samples use every special they show, and the score's calibration
// points hold: the first level of the game near 5, the long puzzles above 80, and
// LevelBuildHard Level1 (17 moves the one-move-ahead player almost never finds) with
// them. The calcul circle tutorial LevelBuildHard2nd Level26 reads harder than it is:
// the player's bound is loose on calcul circles, so its thinking counts one doubling.
struct SampleScore {
    const char* catalogue;
    const char* name;
    double low, high;
};

TEST(LevelAnalysisSamples, SpecialsNecessaryAndUsedAndScoresInTheirBands) {
    const SampleScore samples[] = {
        {"LevelBuild", "Level1", 2, 8},          {"LevelBuild", "Level11", 5, 25},
        {"LevelBuild2nd", "Level16", 3, 20},     {"LevelBuildHard2nd", "Level26", 5, 40},
        {"LevelBuildHard2nd", "Level51", 3, 20}, {"LevelBuildHard2nd", "Level76", 10, 40},
        {"LevelBuildHard", "Level1", 85, 100},   {"LevelBuildHard", "Level3", 80, 100},
    };
    for (const SampleScore& s : samples) {
        const auto level = sampleLevel(s.catalogue, s.name);
        if (!level) GTEST_SKIP() << "level file not available";
        const LevelAnalysis a = analyse(*level);
        ASSERT_TRUE(a.solved) << s.catalogue << ' ' << s.name;
        EXPECT_EQ(a.undecidedFirstMoves, 0) << s.catalogue << ' ' << s.name;
        for (const KindUse& k : a.kinds) {
            EXPECT_TRUE(k.necessary) << s.catalogue << ' ' << s.name << ' ' << kindName(k.kind);
            EXPECT_TRUE(k.usedByShortest) << s.catalogue << ' ' << s.name << ' ' << kindName(k.kind);
        }
        EXPECT_TRUE(a.idleTiles.empty()) << s.catalogue << ' ' << s.name;
        EXPECT_TRUE(a.removable.empty()) << s.catalogue << ' ' << s.name;
        EXPECT_GE(a.score, s.low) << s.catalogue << ' ' << s.name;
        EXPECT_LE(a.score, s.high) << s.catalogue << ' ' << s.name;
    }
}

// The player model's part of the score: nothing for a walk, several doublings for a
// level the one-move-ahead player seldom wins, at most one where its bound is loose.
TEST(LevelAnalysisSamples, ThinkingCountsWhereThePlayerStruggles) {
    const auto walk = sampleLevel("LevelBuildHard", "Level2");
    const auto puzzle = sampleLevel("LevelBuildHard", "Level1");
    const auto loose = sampleLevel("LevelBuildHard2nd", "Level26");
    if (!walk || !puzzle || !loose) GTEST_SKIP() << "level file not available";
    const LevelAnalysis w = analyse(*walk), p = analyse(*puzzle), l = analyse(*loose);
    EXPECT_EQ(thinking(w), 0.0);
    EXPECT_GE(thinking(p), 3.0);
    EXPECT_TRUE(l.player.upperEstimate);
    EXPECT_GT(thinking(l), 0.0);
    EXPECT_LE(thinking(l), kLooseDoublings);
    // Without the player the score is the one of the other measures alone.
    LevelAnalysis unplayed = p;
    unplayed.played = false;
    EXPECT_EQ(thinking(unplayed), 0.0);
    EXPECT_GT(p.score, difficultyScore(unplayed) + 10);
}

}  // namespace
}  // namespace vulmek::solver
