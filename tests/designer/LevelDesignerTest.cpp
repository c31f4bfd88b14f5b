// The level designer on small boards: what it measures (necessity, idle tiles,
// removable elements), the rules it keeps, deduplication keys, and determinism.
#include <gtest/gtest.h>

#include <initializer_list>
#include <tuple>

#include "LevelAnalysis.h"
#include "LevelDesigner.h"
#include "Solver.h"

namespace vulmek::solver {
namespace {

// cell, code, value[, text colour] on an empty 6 x 6 board.
DesignBoard small(std::initializer_list<std::tuple<int, int, int>> items) {
    DesignBoard b = DesignBoard::empty(BoardSize::Small6x6);
    for (auto [cell, code, value] : items) {
        b.codes[cell] = code;
        b.values[cell] = value;
    }
    return b;
}

// Blue tile at 0 walks right; the -1 calcul tile at 1 is the only way to reach the
// blue 0 circle at 3 (without it the tile arrives with 2 and numbers only grow).
const DesignBoard kNeedsCalcul = small({{0, 1, 0}, {1, 6, -1}, {3, 11, 0}});
// Same walk to a blue 2 circle; the calcul tile far away changes nothing.
const DesignBoard kIdleCalcul = small({{0, 1, 0}, {30, 6, 1}, {3, 11, 2}});
// Two blue tiles, one blue circle: the second tile never has to move.
const DesignBoard kIdleTile = small({{0, 1, 0}, {3, 11, 2}, {20, 1, 0}});

TEST(LevelDesignerMeasures, NecessityIdleTilesAndRemovableElements) {
    struct Case {
        const char* name;
        DesignBoard board;
        int length;
        bool calculNecessary;
        bool idle;
        bool removable;
    };
    const Case cases[] = {
        {"calcul on the route", kNeedsCalcul, 3, true, false, false},
        {"calcul off the route", kIdleCalcul, 3, false, false, true},
        {"second tile idle", kIdleTile, 3, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DesignMeasures m = measureDesign(c.board);
        ASSERT_TRUE(m.solved);
        EXPECT_EQ(m.length, c.length);
        const DesignKindUse* calcul = m.kind(ElementKind::Calcul);
        EXPECT_EQ(calcul && calcul->necessary, c.calculNecessary);
        EXPECT_EQ(!m.idleTiles.empty(), c.idle);
        EXPECT_EQ(!m.removable.empty(), c.removable);
    }
    // The off-route calcul tile is never met by the shortest solution either.
    EXPECT_EQ(measureDesign(kIdleCalcul).unusedSpecials, std::vector<int>{30});
}

TEST(LevelDesignerMeasures, WhiteCirclesAreNeededWhenNoOneColourStandsInForThem) {
    // One white 2 circle, erased by the blue tile: a blue circle would do as well.
    const DesignMeasures one = measureDesign(small({{0, 1, 0}, {3, 10, 2}}));
    ASSERT_NE(one.kind(ElementKind::WhiteCircle), nullptr);
    EXPECT_FALSE(one.kind(ElementKind::WhiteCircle)->necessary);
    // Two white circles, one for the blue tile and one for the red: no single colour
    // serves both.
    const DesignMeasures two = measureDesign(small({{0, 1, 0}, {3, 10, 2}, {24, 3, 0}, {27, 10, 2}}));
    ASSERT_NE(two.kind(ElementKind::WhiteCircle), nullptr);
    EXPECT_TRUE(two.kind(ElementKind::WhiteCircle)->necessary);
}

TEST(LevelDesignerMeasures, FirstMovesAndTileOrders) {
    // Blue tile at 0 must go right three times onto the blue 2 circle; going down first
    // overshoots (one first move of two wins).
    const DesignMeasures alone = measureDesign(small({{0, 1, 0}, {3, 11, 2}}));
    EXPECT_EQ(alone.firstMoves, 2);
    EXPECT_EQ(alone.winningFirstMoves, 1);
    EXPECT_FALSE(alone.interacts);
    EXPECT_EQ(alone.strategies, 1);

    // The green tile at 2 stands on the blue tile's way and must leave first (down
    // onto its circle at 8); blue first is refused, so one of the two orders fails.
    const DesignMeasures blocked = measureDesign(small({{0, 1, 0}, {2, 2, 0}, {8, 12, 0}, {3, 11, 2}}));
    ASSERT_TRUE(blocked.solved);
    EXPECT_EQ(blocked.tileOrders, 2);
    EXPECT_EQ(blocked.failingTileOrders, 1);
    EXPECT_TRUE(blocked.interacts);
}

TEST(LevelDesignerRules, AcceptableRejectsIdleTilesAndUnneededRequiredKinds) {
    DesignBrief brief;
    brief.require = {ElementKind::Calcul};
    brief.allow = {ElementKind::Calcul};
    brief.minTiles = 1, brief.maxTiles = 2, brief.minCircles = 1, brief.maxCircles = 2;
    brief.minLength = 1, brief.maxLength = 10;
    const LevelDesigner designer(brief);
    EXPECT_TRUE(designer.acceptable(kNeedsCalcul, measureDesign(kNeedsCalcul)));
    EXPECT_FALSE(designer.acceptable(kIdleCalcul, measureDesign(kIdleCalcul)));

    DesignBrief plain = brief;
    plain.require.clear();
    const LevelDesigner basic(plain);
    EXPECT_FALSE(basic.acceptable(kIdleTile, measureDesign(kIdleTile)));

    // A decoy is kept only where the schedule allows one.
    DesignBrief decoy = brief;
    decoy.require.clear();
    int cell = -2;
    EXPECT_FALSE(LevelDesigner(decoy).acceptable(kIdleCalcul, measureDesign(kIdleCalcul), &cell));
    decoy.decoy = true;
    EXPECT_FALSE(LevelDesigner(decoy).acceptable(kIdleCalcul, measureDesign(kIdleCalcul), &cell))
        << "a special never met is no decoy";
    // The +1 calcul tile on the way: met, but the walk alone gives the same number.
    const DesignBoard onTheWay = small({{0, 1, 0}, {1, 6, 1}, {3, 11, 2}});
    const DesignMeasures m = measureDesign(onTheWay);
    EXPECT_EQ(m.removable, std::vector<int>{1});
    EXPECT_TRUE(LevelDesigner(decoy).acceptable(onTheWay, m, &cell));
    EXPECT_EQ(cell, 1);
    decoy.decoy = false;
    EXPECT_FALSE(LevelDesigner(decoy).acceptable(onTheWay, m, &cell));

    // The plus tile needs the minus tile before it, but without the minus tile the
    // lower blue tile simply walks down onto its 1 circle: the level gets shorter, so
    // the minus tile is not necessary. A level right after a tutorial must not hold it.
    const DesignBoard shortcut =
        small({{4, 11, 2}, {8, 1, 0}, {19, 1, 0}, {25, 6, 104}, {30, 6, 103}, {31, 11, 1}});
    const DesignMeasures sm = measureDesign(shortcut);
    ASSERT_TRUE(sm.solved);
    ASSERT_NE(sm.kind(ElementKind::Minus), nullptr);
    EXPECT_FALSE(sm.kind(ElementKind::Minus)->necessary);
    DesignBrief plus;
    plus.require = {ElementKind::Plus};
    plus.allow = {ElementKind::Plus, ElementKind::Minus};
    plus.minTiles = 1, plus.maxTiles = 2, plus.minCircles = 1, plus.maxCircles = 2;
    plus.minLength = 3, plus.maxLength = 12;
    EXPECT_TRUE(LevelDesigner(plus).acceptable(shortcut, sm));
    plus.everyKindNecessary = true;
    EXPECT_FALSE(LevelDesigner(plus).acceptable(shortcut, sm));
}

TEST(LevelDesignerKeys, TranslationAndMirrorsGiveOneKey) {
    const DesignBoard a = small({{7, 1, 0}, {8, 6, -1}, {10, 11, 0}});
    const DesignBoard moved = small({{13, 1, 0}, {14, 6, -1}, {16, 11, 0}});   // one row down
    const DesignBoard mirrored = small({{10, 1, 0}, {9, 6, -1}, {7, 11, 0}});  // left-right
    const DesignBoard turned = small({{7, 1, 0}, {13, 6, -1}, {25, 11, 0}});   // diagonal mirror
    const DesignBoard other = small({{7, 1, 0}, {8, 6, -2}, {10, 11, 0}});     // another operand
    EXPECT_EQ(canonicalKey(a), canonicalKey(moved));
    EXPECT_EQ(canonicalKey(a), canonicalKey(mirrored));
    EXPECT_EQ(canonicalKey(a), canonicalKey(turned));
    EXPECT_NE(canonicalKey(a), canonicalKey(other));

    // On the 7 x 9 board only the mirrors of the rectangle count.
    DesignBoard large = DesignBoard::empty(BoardSize::Large7x9);
    large.codes[8] = 1, large.codes[10] = 11, large.values[10] = 1;
    DesignBoard down = DesignBoard::empty(BoardSize::Large7x9);
    down.codes[8] = 1, down.codes[22] = 11, down.values[22] = 1;
    EXPECT_NE(canonicalKey(large), canonicalKey(down));
}

DesignBrief calculSpec(std::uint64_t seed) {
    DesignBrief brief;
    brief.require = {ElementKind::Calcul};
    brief.allow = {ElementKind::Calcul, ElementKind::Equal};
    brief.minTiles = 1, brief.maxTiles = 2, brief.minCircles = 1, brief.maxCircles = 2;
    brief.minLength = 4, brief.maxLength = 9;
    brief.score = 20;
    brief.seed = seed;
    brief.candidates = 600;
    brief.survivors = 4;
    brief.climbSteps = 10;
    return brief;
}

TEST(LevelDesignerSearch, DesignedLevelsKeepTheRulesAndTheirHintRanksCanBeFollowed) {
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        LevelDesigner designer(calculSpec(seed));
        const DesignReport report = designer.design();
        ASSERT_FALSE(report.results.empty());
        for (const DesignResult& r : report.results) {
            const DesignMeasures m = measureDesign(r.board);
            EXPECT_TRUE(designer.acceptable(r.board, m));
            EXPECT_GE(m.length, 4);
            EXPECT_LE(m.length, 9);
            ASSERT_NE(m.kind(ElementKind::Calcul), nullptr);
            EXPECT_TRUE(m.kind(ElementKind::Calcul)->necessary);
            EXPECT_TRUE(m.idleTiles.empty());
            EXPECT_TRUE(m.removable.empty());
            const Level level = r.board.level();
            Solver solver(level);
            SolveOptions ranked;
            ranked.followRanks = true;
            ranked.countSolutions = false;
            const SolveReport s = solver.solve(ranked);
            ASSERT_TRUE(s.solved());
            EXPECT_EQ(static_cast<int>(s.moves.size()), m.length);
        }
        // The results are distinct boards up to translation and mirrors.
        for (std::size_t i = 0; i < report.results.size(); ++i)
            for (std::size_t j = i + 1; j < report.results.size(); ++j)
                EXPECT_NE(canonicalKey(report.results[i].board), canonicalKey(report.results[j].board));
    }
}

// A puzzle brief refuses boards whose erasing tiles mostly walk straight, and its
// distance grows for every puzzle target a board misses.
TEST(LevelDesignerRules, PuzzlesRefuseStraightWalksAndPreferPackedBoardsThePlayerCanLose) {
    // Two tiles, each one straight walk from its circle, far apart.
    const DesignBoard walks = small({{0, 1, 0}, {3, 11, 2}, {30, 2, 0}, {33, 12, 2}});
    const DesignMeasures m = measureDesign(walks);
    ASSERT_TRUE(m.solved);
    EXPECT_EQ(m.straight.erasingTiles, 2);
    EXPECT_EQ(m.straight.straight, 2);
    ASSERT_TRUE(m.played);
    EXPECT_GE(m.carefulWins, kAlwaysWon);
    DesignBrief brief;
    brief.minTiles = 1, brief.maxTiles = 2, brief.minCircles = 1, brief.maxCircles = 2;
    brief.minLength = 1, brief.maxLength = 10;
    EXPECT_TRUE(LevelDesigner(brief).acceptable(walks, m));
    brief.puzzle = true;
    EXPECT_FALSE(LevelDesigner(brief).acceptable(walks, m));

    struct Case {
        const char* what;
        double carefulWins;
        int straight, erasing;
        double isolated, neighbours;
        double penalty;
    };
    const Case cases[] = {
        {"every target met", 0.5, 0, 3, 0.2, 2.0, 0.0},
        {"always won", 1.0, 0, 3, 0.2, 2.0, 1.0},
        {"one walk of two", 0.5, 1, 2, 0.2, 2.0, 0.5},
        {"half the elements alone", 0.5, 0, 3, 0.5, 2.0, 0.5},
        {"one neighbour per element", 0.5, 0, 3, 0.2, 1.0, 0.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DesignMeasures d = m;
        d.carefulWins = c.carefulWins;
        d.straight = {c.erasing, c.straight};
        d.packing.isolatedShare = c.isolated;
        d.packing.neighboursPerElement = c.neighbours;
        EXPECT_NEAR(puzzlePenalty(d), c.penalty, 1e-9);
        brief.puzzle = false;
        const double plain = LevelDesigner(brief).distance(d);
        brief.puzzle = true;
        EXPECT_NEAR(LevelDesigner(brief).distance(d), plain + c.penalty, 1e-9);
    }
}

// Puzzle plans start their tiles side by side: their boards pack more than plain plans.
TEST(LevelDesignerSearch, PuzzlePlansPackTheBoard) {
    double plain = 0, packed = 0;
    for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
        DesignBrief brief = calculSpec(seed);
        brief.minTiles = brief.maxTiles = 2;
        brief.maxCircles = 2;
        const DesignReport a = LevelDesigner(brief).design();
        brief.puzzle = true;
        const DesignReport b = LevelDesigner(brief).design();
        ASSERT_FALSE(a.results.empty());
        ASSERT_FALSE(b.results.empty());
        plain += a.results[0].measures.packing.neighboursPerElement;
        packed += b.results[0].measures.packing.neighboursPerElement;
        for (const DesignResult& r : b.results)
            EXPECT_LE(2 * r.measures.straight.straight, r.measures.straight.erasingTiles);
    }
    EXPECT_GT(packed, plain);
}

TEST(LevelDesignerSearch, SameSpecSameLevels) {
    LevelDesigner a(calculSpec(7)), b(calculSpec(7)), c(calculSpec(8));
    const DesignReport ra = a.design(), rb = b.design(), rc = c.design();
    ASSERT_FALSE(ra.results.empty());
    ASSERT_EQ(ra.results.size(), rb.results.size());
    for (std::size_t i = 0; i < ra.results.size(); ++i) EXPECT_EQ(ra.results[i].board, rb.results[i].board);
    ASSERT_FALSE(rc.results.empty());
    EXPECT_NE(ra.results[0].board, rc.results[0].board);
}

TEST(LevelDesignerSearch, VariantsAreNearTheirLevelButNotEqual) {
    LevelDesigner designer(calculSpec(11));
    const DesignReport base = designer.design();
    ASSERT_FALSE(base.results.empty());
    const DesignResult& level = base.results[0];
    const DesignReport variants = designer.vary(level.board, level.measures.score);
    ASSERT_FALSE(variants.results.empty());
    for (const DesignResult& v : variants.results) {
        EXPECT_NE(canonicalKey(v.board), canonicalKey(level.board));
        EXPECT_TRUE(designer.acceptable(v.board, measureDesign(v.board)));
        int differing = 0;
        for (std::size_t c = 0; c < v.board.codes.size(); ++c)
            differing +=
                v.board.codes[c] != level.board.codes[c] || v.board.values[c] != level.board.values[c];
        EXPECT_LE(differing, 6);
    }
}

// A brief for plain boards (no special) of 1 or 2 tiles.
DesignBrief plainBrief(int minLength, int maxLength, double minT, double maxT) {
    DesignBrief brief;
    brief.minTiles = 1, brief.maxTiles = 2, brief.minCircles = 1, brief.maxCircles = 2;
    brief.minLength = minLength, brief.maxLength = maxLength;
    brief.minT = minT, brief.maxT = maxT;
    return brief;
}

DesignResult measured(const DesignBoard& board) {
    DesignResult r;
    r.board = board;
    r.measures = measureDesign(board);
    return r;
}

TEST(LevelDesignerSearch, FinaleBriefGetsItsTBandOnATinyBoard) {
    // At most a quarter of the first moves may still win: with each tile free to go four
    // ways, the designer has to find boards where a wrong first move loses.
    for (std::uint64_t seed : {5u, 6u}) {
        SCOPED_TRACE(seed);
        DesignBrief brief = plainBrief(5, 9, 0.0, 0.25);
        brief.maxTiles = 2, brief.minTiles = 2, brief.maxCircles = 2, brief.minCircles = 2;
        brief.score = 25;
        brief.seed = seed;
        brief.candidates = 800;
        brief.survivors = 12;
        brief.climbSteps = 20;
        LevelDesigner designer(brief);
        const DesignReport report = designer.design();
        ASSERT_FALSE(report.results.empty());
        const DesignMeasures m = measureDesign(report.results[0].board);
        EXPECT_LE(m.t, 0.25) << m.winningFirstMoves << " of " << m.firstMoves << " first moves win";
        EXPECT_TRUE(designer.acceptable(report.results[0].board, m));
    }
}

TEST(LevelDesignerOrder, BlockDesignsRiseWhereEachLevelsRulesAllow) {
    // Blue tile at 0 to a blue circle further right: 3, 4 and 5 moves, scores rising.
    const DesignResult three = measured(small({{0, 1, 0}, {3, 11, 2}}));
    const DesignResult four = measured(small({{0, 1, 0}, {4, 11, 3}}));
    const DesignResult five = measured(small({{0, 1, 0}, {5, 11, 4}}));
    ASSERT_LT(three.measures.score, four.measures.score);
    ASSERT_LT(four.measures.score, five.measures.score);

    struct Case {
        const char* name;
        std::vector<DesignBrief> briefs;
        std::vector<const DesignResult*> given, expected;
        int swaps;
    };
    const DesignBrief any = plainBrief(1, 10, 0.0, 1.0);
    const Case cases[] = {
        {"every level takes every design",
         {any, any, any},
         {&five, &three, &four},
         {&three, &four, &five},
         2},
        {"already rising", {any, any, any}, {&three, &four, &five}, {&three, &four, &five}, 0},
        // The first level allows 3 moves at most: the 5-move design cannot go there, the
        // other two rise among themselves.
        {"a length band keeps a design out",
         {plainBrief(1, 3, 0.0, 1.0), any, any},
         {&three, &five, &four},
         {&three, &four, &five},
         1},
        {"nothing else fits the first level",
         {plainBrief(5, 5, 0.0, 1.0), any, any},
         {&five, &four, &three},
         {&five, &three, &four},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<LevelDesigner> designers;
        for (const DesignBrief& b : c.briefs) designers.emplace_back(b);
        std::vector<const LevelDesigner*> slots;
        for (const LevelDesigner& d : designers) slots.push_back(&d);
        std::vector<DesignResult> designs;
        for (const DesignResult* r : c.given) designs.push_back(*r);
        EXPECT_EQ(orderByScore(slots, designs), c.swaps);
        for (std::size_t i = 0; i < designs.size(); ++i) {
            EXPECT_EQ(designs[i].board, c.expected[i]->board) << "level " << i;
            // A design that moved is measured against its new level's target.
            if (!(designs[i].board == c.given[i]->board)) {
                EXPECT_DOUBLE_EQ(designs[i].distance, designers[i].distance(designs[i].measures));
            }
        }
    }

    // A swap that would lose a level its T band is not made. The 3-move walk from the
    // second cell of the second row has one winning first move of four (T 0.25), the
    // 4-move walk from the corner one of two (T 0.5); the second level wants T 0.25.
    const DesignResult tight = measured(small({{7, 1, 0}, {10, 11, 2}}));
    ASSERT_DOUBLE_EQ(tight.measures.t, 0.25);
    ASSERT_DOUBLE_EQ(four.measures.t, 0.5);
    ASSERT_GT(four.measures.score, tight.measures.score);
    {
        std::vector<LevelDesigner> designers{LevelDesigner(any), LevelDesigner(plainBrief(1, 10, 0.0, 0.25))};
        std::vector<const LevelDesigner*> slots{&designers[0], &designers[1]};
        std::vector<DesignResult> designs{four, tight};
        EXPECT_EQ(orderByScore(slots, designs), 0);
        EXPECT_EQ(designs[0].board, four.board);
    }

    // An Accept that refuses a board keeps it out of that level too.
    std::vector<LevelDesigner> designers{
        LevelDesigner(any, [&](const DesignBoard& b) { return !(b == four.board); }), LevelDesigner(any)};
    std::vector<const LevelDesigner*> slots{&designers[0], &designers[1]};
    std::vector<DesignResult> designs{five, four};
    EXPECT_EQ(orderByScore(slots, designs), 0);
    EXPECT_EQ(designs[0].board, five.board);
}

// A design of a hand-made block: only its score and its distance to its level's target
// matter to the choice.
DesignResult option(double score, double distance) {
    DesignResult r;
    r.measures.score = score;
    r.distance = distance;
    return r;
}

TEST(LevelDesignerChoice, BlockTakesTheDesignsThatRise) {
    struct Case {
        const char* name;
        std::vector<std::vector<DesignResult>> options;
        double slack;
        std::vector<int> expected;
        int rising;
    };
    const Case cases[] = {
        // Each level's best design alone falls all the way (40, 30, 20); the second
        // choices of the first and last levels make it rise.
        {"second choices rise where the best fall",
         {{option(40, 0.0), option(20, 0.5)}, {option(30, 0.0)}, {option(20, 0.0), option(45, 0.3)}},
         1.0,
         {1, 0, 1},
         2},
        // Both choices rise; the one nearer the targets is taken.
        {"closer to the targets among rising choices",
         {{option(10, 0.4), option(20, 0.0)}, {option(30, 0.0)}},
         1.0,
         {1, 0},
         1},
        // Equal scores rise (the next level is at least as hard).
        {"an equal score counts as rising",
         {{option(30, 0.0), option(20, 0.2)}, {option(30, 0.0)}},
         1.0,
         {0, 0},
         1},
        // Rising comes before closeness, but not at any distance.
        {"rising before closeness", {{option(40, 0.0), option(20, 0.9)}, {option(30, 0.0)}}, 1.0, {1, 0}, 1},
        {"a design too far off its target is not offered",
         {{option(40, 0.0), option(20, 1.5)}, {option(30, 0.0)}},
         1.0,
         {0, 0},
         0},
        {"a larger slack offers it", {{option(40, 0.0), option(20, 1.5)}, {option(30, 0.0)}}, 2.0, {1, 0}, 1},
        // One rising pair can cost another: 10 < 50 > 20 < 30 or 10 < 15 < 20 < 30.
        {"the whole block counts, not the first pair",
         {{option(10, 0.0)}, {option(50, 0.0), option(15, 0.6)}, {option(20, 0.0)}, {option(30, 0.0)}},
         1.0,
         {0, 1, 0, 0},
         3},
        // A level without designs splits the block; each side rises on its own.
        {"a level without designs",
         {{option(40, 0.0), option(10, 0.5)},
          {option(20, 0.0)},
          {},
          {option(35, 0.0), option(5, 0.3)},
          {option(30, 0.0), option(36, 0.2)}},
         1.0,
         {1, 0, -1, 0, 1},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<int> choice = chooseRising(c.options, c.slack);
        EXPECT_EQ(choice, c.expected);
        EXPECT_EQ(risingPairs(c.options, choice), c.rising);
    }
}

TEST(LevelDesignerChoice, ABlockLevelTakesAnotherLevelsDesignWhenThatMakesTheBlockRise) {
    const DesignResult three = measured(small({{0, 1, 0}, {3, 11, 2}}));
    const DesignResult four = measured(small({{0, 1, 0}, {4, 11, 3}}));
    const DesignResult five = measured(small({{0, 1, 0}, {5, 11, 4}}));
    auto briefAt = [](int maxLength, double score) {
        DesignBrief b = plainBrief(1, maxLength, 0.0, 1.0);
        b.score = score;
        return b;
    };
    auto chosenBoards = [](const std::vector<std::optional<DesignResult>>& picked) {
        std::vector<DesignBoard> boards;
        for (const auto& p : picked) boards.push_back(p ? p->board : DesignBoard{});
        return boards;
    };
    {
        // The first level found only the 5-move walk, the second (4 moves at most) the 3-
        // and 4-move ones: on their own designs the block falls, and no swap helps (the
        // second level cannot take the 5 moves). The first level takes the second's spare
        // 3-move walk.
        const LevelDesigner first(briefAt(10, five.measures.score)), second(briefAt(4, four.measures.score));
        const std::vector<std::optional<DesignResult>> picked =
            chooseBlock({&first, &second}, {{five}, {four, three}});
        EXPECT_EQ(chosenBoards(picked), (std::vector<DesignBoard>{three.board, four.board}));
        EXPECT_LE(picked[0]->measures.score, picked[1]->measures.score);
        EXPECT_DOUBLE_EQ(picked[0]->distance, first.distance(three.measures))
            << "a design taken from another level is measured against its new level's target";
    }
    {
        // Both levels aim at the 5-move walk's score; it goes to one level only.
        const LevelDesigner a(briefAt(10, five.measures.score)), b(briefAt(10, five.measures.score));
        const std::vector<std::optional<DesignResult>> picked =
            chooseBlock({&a, &b}, {{five, four}, {three}});
        EXPECT_EQ(chosenBoards(picked), (std::vector<DesignBoard>{four.board, five.board}));
    }
    {
        // A finale (T 0.25 at most) is offered a design within its band before any other,
        // even one of another level and further from its target score. Two steps right
        // from the second cell of the second row: one winning first move of four.
        const DesignResult tight = measured(small({{7, 1, 0}, {9, 11, 1}}));
        ASSERT_DOUBLE_EQ(tight.measures.t, 0.25);
        ASSERT_GT(four.measures.t, 0.25);
        DesignBrief top = plainBrief(1, 10, 0.0, 0.25);
        top.score = four.measures.score;
        const LevelDesigner block(briefAt(10, three.measures.score)), finale(top);
        std::vector<std::vector<DesignResult>> offered;
        const std::vector<std::optional<DesignResult>> picked =
            chooseBlock({&block, &finale}, {{three, tight}, {four}}, 1.0, &offered);
        ASSERT_TRUE(picked[1]);
        EXPECT_EQ(picked[1]->board, tight.board);
        EXPECT_EQ(offered[1].size(), 1u);
    }
}

TEST(LevelDesignerChoice, DistinctChoiceGivesADesignUpWhereThatCostsLeast) {
    // Three levels; design 7 is the best of the first two. Either gives it up: the
    // second keeps it, since the first then still rises to it (10 <= 30).
    const std::vector<std::vector<DesignResult>> options = {
        {option(30, 0.0), option(10, 0.2)}, {option(30, 0.0), option(25, 0.1)}, {option(40, 0.0)}};
    const std::vector<std::vector<int>> ids = {{7, 1}, {7, 2}, {3}};
    EXPECT_EQ(chooseRising(options), (std::vector<int>{0, 0, 0})) << "without ids both take it";
    const std::vector<int> choice = chooseRisingDistinct(options, ids);
    EXPECT_EQ(choice, (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(risingPairs(options, choice), 2);
}

TEST(LevelDesignerRules, AdmittedOnlyOnTheReportsFiguresAndChecks) {
    // The plus level whose minus tile is not necessary (the lower tile walks to its
    // circle without it): the designer's rules for a block level let it pass, the
    // report's checks (every kind on the board necessary) do not.
    const DesignBoard shortcut =
        small({{4, 11, 2}, {8, 1, 0}, {19, 1, 0}, {25, 6, 104}, {30, 6, 103}, {31, 11, 1}});
    DesignBrief plus;
    plus.require = {ElementKind::Plus};
    plus.allow = {ElementKind::Plus, ElementKind::Minus};
    plus.minTiles = 1, plus.maxTiles = 2, plus.minCircles = 1, plus.maxCircles = 2;
    plus.minLength = 3, plus.maxLength = 12;
    const LevelDesigner block(plus);
    const DesignResult loose = measured(shortcut);
    ASSERT_TRUE(block.acceptable(loose.board, loose.measures));
    EXPECT_FALSE(block.admit(loose, analyse(shortcut.level())));

    // A sound level is admitted with the analysis's figures and its distance on them.
    DesignBrief calcul;
    calcul.require = calcul.allow = {ElementKind::Calcul};
    calcul.minLength = 1, calcul.maxLength = 10;
    calcul.score = 30;
    const LevelDesigner needs(calcul);
    const LevelAnalysis a = analyse(kNeedsCalcul.level());
    const auto taken = needs.admit(measured(kNeedsCalcul), a);
    ASSERT_TRUE(taken);
    EXPECT_DOUBLE_EQ(taken->measures.score, a.score);
    EXPECT_DOUBLE_EQ(taken->measures.t, a.t);
    EXPECT_DOUBLE_EQ(taken->distance, needs.distance(taken->measures));

    // A removable element only where the level may keep a decoy (the +1 calcul tile on
    // the way gives the number the walk gives anyway).
    const DesignBoard onTheWay = small({{0, 1, 0}, {1, 6, 1}, {3, 11, 2}});
    DesignBrief plain = plainBrief(1, 10, 0.0, 1.0);
    plain.allow = {ElementKind::Calcul};
    const LevelAnalysis wa = analyse(onTheWay.level());
    ASSERT_EQ(wa.removable, std::vector<int>{1});
    EXPECT_FALSE(LevelDesigner(plain).admit(measured(onTheWay), wa));
    plain.decoy = true;
    const auto decoy = LevelDesigner(plain).admit(measured(onTheWay), wa);
    ASSERT_TRUE(decoy);
    EXPECT_EQ(decoy->decoyCell, 1);
}

// A block level that needs a plus tile (and so its minus tile): a tile with both on its
// way can make up for any wrong step (two moves more before the minus, two back after
// it), so on routes that leave that tile its first moves most first moves still win.
DesignBrief plusMinusBrief(std::uint64_t seed) {
    DesignBrief brief;
    brief.require = {ElementKind::Plus};
    brief.allow = {ElementKind::Plus, ElementKind::Minus};
    brief.minTiles = brief.maxTiles = 2;
    brief.minCircles = brief.maxCircles = 2;
    brief.minLength = 8, brief.maxLength = 14;
    brief.minT = 0.3, brief.maxT = 0.5;
    brief.score = 40;
    brief.seed = seed;
    brief.candidates = 400;
    brief.survivors = 8;
    brief.climbSteps = 0;
    brief.keep = 8;
    return brief;
}

TEST(LevelDesignerSearch, FixedCountRoutesBringAPlusAndMinusLevelIntoItsTBand) {
    for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        DesignBrief brief = plusMinusBrief(seed);
        auto lowestT = [](const DesignReport& r) {
            double t = 2;
            for (const DesignResult& x : r.results) t = std::min(t, x.measures.t);
            return t;
        };
        const DesignReport plain = LevelDesigner(brief).design();
        ASSERT_FALSE(plain.results.empty());
        EXPECT_GT(lowestT(plain), brief.maxT) << "the level's own routes already reach the band";
        brief.fixedCounts = true;
        LevelDesigner designer(brief);
        const DesignReport fixed = designer.design();
        ASSERT_FALSE(fixed.results.empty());
        EXPECT_LE(lowestT(fixed), brief.maxT);
        for (const DesignResult& r : fixed.results) {
            const DesignMeasures m = measureDesign(r.board);
            EXPECT_TRUE(designer.acceptable(r.board, m));
            ASSERT_NE(m.kind(ElementKind::Plus), nullptr);
            EXPECT_TRUE(m.kind(ElementKind::Plus)->necessary);
            // Two tiles of one colour could take each other's turn.
            const Level level = r.board.level();
            ASSERT_EQ(level.movers().size(), 2u);
            EXPECT_NE(level.movers()[0].colour, level.movers()[1].colour);
        }
    }
}

TEST(LevelDesignerSearch, AimingAtTheScoreBringsATooHardLevelNearItsTarget) {
    // A different tile brings its equal tile and a plus tile its minus tile: four kinds
    // on the board whatever else comes, and a length band that lets the routes run long.
    // The search's best design is far harder than the target; aimed at the score (the
    // length its designs imply, no kind but the required ones) it finds one near the
    // target that keeps every other rule and its T band.
    DesignBrief brief;
    brief.require = {ElementKind::Different, ElementKind::Plus};
    brief.allow = {ElementKind::Plus,      ElementKind::Minus,  ElementKind::Equal,
                   ElementKind::Different, ElementKind::Calcul, ElementKind::WhiteCircle};
    brief.minTiles = 2, brief.maxTiles = 3;
    brief.minCircles = 2, brief.maxCircles = 4;
    brief.minLength = 8, brief.maxLength = 16;
    brief.minT = 0.3, brief.maxT = 0.5;
    brief.score = 35;
    brief.seed = 2;
    brief.candidates = 400;
    brief.survivors = 6;
    brief.climbSteps = 10;
    const LevelDesigner designer(brief);
    const DesignReport first = LevelDesigner(brief).design();
    ASSERT_FALSE(first.results.empty());
    const DesignMeasures& best = first.results.front().measures;
    ASSERT_TRUE(designer.tInBand(best.t));
    ASSERT_GT(best.score, brief.score + LevelDesigner::kScoreNear) << "the search already meets the score";

    std::vector<DesignMeasures> measured;
    for (const DesignResult& r : first.results) measured.push_back(r.measures);
    const DesignBrief aimed = aimedAtScore(brief, measured);
    EXPECT_GE(aimed.minLength, brief.minLength);
    EXPECT_LT(aimed.maxLength, best.length);
    EXPECT_EQ(aimed.allow, brief.require);
    const DesignReport again = LevelDesigner(aimed).design();
    const auto near = std::find_if(again.results.begin(), again.results.end(),
                                   [&](const DesignResult& r) { return designer.meetsTargets(r.measures); });
    ASSERT_NE(near, again.results.end());
    // The level's own rules hold on the design aimed at the score.
    EXPECT_TRUE(designer.adopt(*near));
    EXPECT_LT(designer.distance(near->measures), designer.distance(best));
}

TEST(LevelDesignerChoice, AScoreNearItsTargetComesBeforeARisingPair) {
    // Blue tile at 0 to a blue circle further right: 3, 4 and 5 moves, scores rising.
    const DesignResult three = measured(small({{0, 1, 0}, {3, 11, 2}}));
    const DesignResult four = measured(small({{0, 1, 0}, {4, 11, 3}}));
    const DesignResult five = measured(small({{0, 1, 0}, {5, 11, 4}}));
    const double s3 = three.measures.score, s4 = four.measures.score, s5 = five.measures.score;
    ASSERT_GT(s4 - s3, 0.5);
    ASSERT_GT(s5 - s4, 0.5);
    auto briefAt = [](double score) {
        DesignBrief b = plainBrief(1, 10, 0.0, 1.0);
        b.score = score;
        return b;
    };
    // The first level's target lies 9.5 above the 5-move walk: only that one is near it.
    const LevelDesigner first(briefAt(s5 + 9.5)), second(briefAt(s4));
    ASSERT_TRUE(first.scoreNear(s5));
    ASSERT_FALSE(first.scoreNear(s4));
    ASSERT_FALSE(first.scoreNear(s3));
    {
        // With slack enough to offer the 3-move walk to the first level, the block would
        // rise on it (3 moves, then 4); the first level keeps the design near its target.
        const std::vector<std::optional<DesignResult>> picked =
            chooseBlock({&first, &second}, {{five, three}, {four}}, 3.0);
        ASSERT_TRUE(picked[0] && picked[1]);
        EXPECT_EQ(picked[0]->board, five.board);
        EXPECT_EQ(picked[1]->board, four.board);
    }
    {
        // A swap that puts the 3-move walk on the first level would lose it its score.
        std::vector<DesignResult> designs{*first.adopt(five), *second.adopt(three)};
        EXPECT_EQ(orderByScore({&first, &second}, designs), 0);
        EXPECT_EQ(designs[0].board, five.board);
    }
}

}  // namespace
}  // namespace vulmek::solver
