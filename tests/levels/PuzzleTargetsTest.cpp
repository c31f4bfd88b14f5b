// The puzzle targets of a set: the partial rank correlation the score is held to, and
// the shares, packing and runs of one idea the report checks.
#include <gtest/gtest.h>

#include "PuzzleTargets.h"

namespace vulmek::tools {
namespace {

using solver::ElementKind;

TEST(PuzzleTargets, PartialRankCorrelationHoldsTheThirdVariableFixed) {
    struct Case {
        const char* what;
        std::vector<double> x, y, z;
        double low, high;
    };
    // z: a length; y grows with z, and beyond it with x or not.
    const std::vector<double> z = {1, 1, 2, 2, 3, 3, 4, 4};
    const Case cases[] = {
        {"y follows x within each z",
         {1, 2, 1, 2, 1, 2, 1, 2},
         {10, 11, 20, 21, 30, 31, 40, 41},
         z,
         0.8,
         1 + 1e-9},
        {"y follows z alone, x only z",
         {1, 1, 2, 2, 3, 3, 4, 4},
         {10, 11, 20, 21, 30, 31, 40, 41},
         z,
         -0.2,
         0.2},
        {"y against x within each z",
         {2, 1, 2, 1, 2, 1, 2, 1},
         {10, 11, 20, 21, 30, 31, 40, 41},
         z,
         -1 - 1e-9,
         -0.8},
        {"x does not vary", {5, 5, 5, 5, 5, 5, 5, 5}, {10, 11, 20, 21, 30, 31, 40, 41}, z, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double r = partialRankCorrelation(c.x, c.y, c.z);
        EXPECT_GE(r, c.low);
        EXPECT_LE(r, c.high);
    }
}

PuzzleLevel level(int n, double careful, std::vector<ElementKind> needs, std::vector<ElementKind> allowed) {
    PuzzleLevel l;
    l.name = "Level" + std::to_string(n);
    l.number = n;
    l.length = 12;
    l.careful = careful;
    l.needs = std::move(needs);
    l.allowed = std::move(allowed);
    l.neighbours = 2;
    l.isolated = 0.1;
    return l;
}

TEST(PuzzleTargets, SharesPackingAndRunsOfOneIdea) {
    const std::vector<ElementKind> one = {ElementKind::Calcul};
    const std::vector<ElementKind> two = {ElementKind::Calcul, ElementKind::Equal};
    std::vector<PuzzleLevel> set;
    // Levels 30-33: nothing but calcul allowed, so needing calcul there is no run.
    for (int n = 30; n <= 33; ++n) set.push_back(level(n, 1.0, one, one));
    // Levels 34-41 may hold equal too: eight levels needing calcul alone.
    for (int n = 34; n <= 41; ++n) set.push_back(level(n, n % 2 ? 0.5 : 1.0, one, two));
    // A tutorial the careful player always wins (not counted among the 34-100 share)
    // and a practice level too long to be clear.
    set.push_back(level(42, 1.0, two, two));
    set.back().opening = true;
    set.back().length = 8;
    set.push_back(level(43, 0.95, two, two));
    set.back().opening = true;
    set.back().length = 14;
    // A finale always won, with two straight walks of three erasing tiles; a sample
    // with a scattered board that counts nowhere but in the means of the player.
    set.push_back(level(44, 1.0, one, two));
    set.back().peak = true;
    set.back().straight = 2;
    set.back().erasing = 3;
    set.push_back(level(45, 0.0, {}, two));
    set.back().sample = true;
    set.back().neighbours = 0;
    set.back().isolated = 1;

    const PuzzleFigures f = puzzleFigures(set);
    EXPECT_EQ(f.longestRun, 8);
    EXPECT_EQ(f.runFrom, "Level34");
    EXPECT_EQ(f.runTo, "Level41");
    EXPECT_FALSE(f.runMet());
    // 34-41 and 44: five of nine always won.
    EXPECT_EQ(f.alwaysWon.part, 5);
    EXPECT_EQ(f.alwaysWon.whole, 9);
    EXPECT_FALSE(f.alwaysWonMet());
    EXPECT_EQ(f.alwaysWonPeaks.part, 1);
    EXPECT_EQ(f.alwaysWonPeaks.whole, 1);
    EXPECT_EQ(f.straight.part, 2);
    EXPECT_EQ(f.straight.whole, 3);
    EXPECT_FALSE(f.straightMet());
    EXPECT_EQ(f.openingsClear.part, 1);
    EXPECT_EQ(f.openingsClear.whole, 2);
    EXPECT_FALSE(f.openingsMet());
    EXPECT_DOUBLE_EQ(f.neighbours, 2.0);
    EXPECT_DOUBLE_EQ(f.isolated, 0.1);
    EXPECT_TRUE(f.packingMet());
}

}  // namespace
}  // namespace vulmek::tools
