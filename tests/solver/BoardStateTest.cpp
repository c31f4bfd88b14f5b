// Decoding of level records, the packed form and hash of boards at rest.
#include <gtest/gtest.h>

#include <unordered_set>

#include "BoardFixture.h"
#include "BoardState.h"
#include "MoveRules.h"

namespace vulmek::solver {
namespace {

using testing::BoardFixture;

// Each placement reads cell, code, value, text colour, hint rank. The same code can decode
// differently by value and by board size, so the test puts one case of each on a 6 x 6 board and
// repeats the ones that differ on 7 x 9.
TEST(LevelDecoding, CellCodesOfBothBuilders) {
    const Level small = BoardFixture(BoardSize::Small6x6, {{0, 1, 3},
                                                           {1, 2, 105},
                                                           {2, 6, 106},
                                                           {3, 6, 102, 3},
                                                           {4, 7, 5, 2},
                                                           {5, 8, 101},
                                                           {6, 21},
                                                           {7, 16, -2},
                                                           {8, 10, 4, 0, 1}})
                            .level();
    ASSERT_TRUE(small.valid());
    // Only cells 0 and 5 count as movers: the value 105 turns the green code at cell 1 into a
    // special. The black tile at cell 5 is therefore mover 1, not mover 2.
    ASSERT_EQ(small.movers().size(), 2u);
    EXPECT_EQ(small.movers()[1].symbol, 101);
    EXPECT_TRUE(small.movers()[1].black);
    EXPECT_EQ(small.specials()[small.specialAt(1)].kind, SpecialKind::ColourTile);
    // 106 is a plain amount on the 6 x 6 board, and there is no universal tile there.
    EXPECT_EQ(small.specials()[small.specialAt(2)].kind, SpecialKind::Calcul);
    EXPECT_EQ(small.specialAt(6), -1);
    EXPECT_EQ(small.specials()[small.specialAt(3)].labelColour, Red);
    EXPECT_EQ(small.specials()[small.specialAt(4)].labelColour,
              Green);  // code 7 takes a text colour on 6 x 6
    EXPECT_TRUE(small.circles()[small.circleAt(7)].calcul);
    EXPECT_EQ(small.circles()[small.circleAt(8)].rank, 1);
    // The goal mask has one bit per circle index. The calcul circle at cell 7 is listed among the
    // circles but has no bit here, since it need not be erased to win.
    EXPECT_EQ(small.goalCircles(), std::uint64_t{1} << small.circleAt(8));

    const Level large = BoardFixture(BoardSize::Large7x9, {{2, 6, 106}, {4, 7, 5, 2}, {6, 21}}).level();
    EXPECT_EQ(large.specials()[large.specialAt(2)].kind, SpecialKind::WhiteColour);
    EXPECT_EQ(large.specials()[large.specialAt(4)].labelColour, NoColour);  // ignored by the 7 x 9 builder
    EXPECT_EQ(large.specials()[large.specialAt(6)].kind, SpecialKind::Universal);
}

// A teleport value must occur on exactly two cells, so one and three are both refused. Codes,
// values and colours need one entry per cell (35 of 36 fails), while the hint list may stop early:
// 56 entries leave out the last row of seven.
TEST(LevelDecoding, Faults) {
    EXPECT_FALSE(BoardFixture(BoardSize::Small6x6, {{3, 20, 1}}).level().valid());  // lone teleport
    EXPECT_FALSE(BoardFixture(BoardSize::Small6x6, {{3, 20, 1}, {4, 20, 1}, {5, 20, 1}}).level().valid());
    EXPECT_TRUE(BoardFixture(BoardSize::Small6x6, {{3, 20, 1}, {4, 20, 1}}).level().valid());
    EXPECT_FALSE(BoardFixture(BoardSize::Small6x6, {{3, 17}}).level().valid());  // unknown code
    const std::vector<int> shortArray(35, 0), full(36, 0);
    EXPECT_FALSE(Level(BoardSize::Small6x6, shortArray, full, full, full).valid());
    const std::vector<int> clues56(56, 0), large(63, 0);
    EXPECT_TRUE(Level(BoardSize::Large7x9, large, large, large, clues56).valid());  // short hint list
}

TEST(BoardStateForm, PackRoundTripAndHash) {
    const Level level =
        BoardFixture(BoardSize::Large7x9,
                     {{15, 4, 0}, {16, 16, -1}, {20, 14, 3}, {30, 8, -2}, {31, 6, 2}, {40, 21}})
            .level();
    const MoveRules rules(level);
    std::vector<BoardState> states{level.initialState()};
    states.push_back(rules.swipe(states[0], 15, Direction::Right).next);  // calcul circle used
    states.push_back(rules.swipe(states[0], 30, Direction::Right).next);  // black tile on calcul
    states.push_back(rules.swipe(states[2], 31, Direction::Down).next);   // moves on, counting
    // One buffer serves all four boards, so pack must write each byte that unpack reads; anything
    // left from the board before would break the round trip.
    std::vector<std::uint8_t> buf(BoardState::packedSize(level));
    std::unordered_set<BoardState, BoardStateHash> seen;
    for (const BoardState& s : states) {
        s.pack(level, buf.data());
        EXPECT_EQ(BoardState::unpack(level, buf.data()), s);
        seen.insert(s);
    }
    EXPECT_EQ(seen.size(), states.size());
    // The circle at cell 20 is laid out with 3, and the -1 calcul circle entered at cell 16 brings
    // it to 2. The changed value belongs to the state, and the level stays as built.
    EXPECT_EQ(states[1].circleValue(level, level.circleAt(20)), 2);
    BoardState copy = states[3];
    EXPECT_EQ(copy.hash(), states[3].hash());
    // Only inequality of the boards is required after the change. Two different boards may share a
    // hash, so the hashes are not compared here.
    copy.tiles[0].number += 1;
    EXPECT_NE(copy, states[3]);
}

}  // namespace
}  // namespace vulmek::solver
