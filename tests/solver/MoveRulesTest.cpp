// Outcomes of single swipes (and short swipe sequences) on small boards of both sizes.
#include <gtest/gtest.h>

#include <string>

#include "BoardFixture.h"
#include "MoveRules.h"

namespace vulmek::solver {
namespace {

using testing::BoardFixture;
using testing::Placement;
// Cells are numbered from 0 along the rows, so a step down adds 6 on this board and the
// bottom-right cell is 35. On the 7 x 9 board a step down adds 7 and the last cell is 62, which is
// why similar cases use other cells on the two sizes.
constexpr BoardSize S = BoardSize::Small6x6;
constexpr BoardSize L = BoardSize::Large7x9;
constexpr auto Le = Direction::Left, Ri = Direction::Right, Up = Direction::Up, Dn = Direction::Down;

struct Swipe {
    // The cell the tile stands on when this swipe is made, not the one it started from: a tile
    // sent right, right and back left is written with the cells 13, 14, 15.
    int cell;
    Direction dir;
};

// What the watched tile (the one on `watch` before the last swipe) looks like after it.
struct Expect {
    MoveStatus status;
    // A third value, -2, is for a press on a cell that holds no tile. The test then checks the
    // status and that no tile was found, and ignores the fields below.
    int cell = -1;  // -1: the tile has vanished
    // Compared whenever the tile is expected to be on the board, so a row that leaves it out
    // demands 0 and does not skip the check. With a cell of -1 or -2 it is not read.
    int number = 0;
    int colour = 0;       // 0: not checked
    char mode = 0;        // 'i' increment, 'e' equal, 'd' decrement, 0: not checked
    int circleCell = -1;  // a circle that must now be gone (>= 0)
};

// One row of the table: a starting board, the swipes that lead to the position of interest, and
// the outcome of the final swipe. Rows do not depend on each other, but their position in the
// table is part of the test name.
struct Case {
    const char* name;
    BoardSize size;
    // An entry reads cell, code, value and, for some elements, a colour. {14, 6, 2, 3} is a +2
    // calcul tile on cell 14 for colour 3. The value changes the meaning of code 6: 2 is an amount
    // to add, 101 to 104 set or test the counter mode, and 106 is the white colour tile.
    std::vector<Placement> board;
    // At least one swipe is required, because the test takes the last one with back(), which is
    // undefined on an empty vector.
    std::vector<Swipe> swipes;  // all must move except the last, which is checked
    Expect expect;
};

// Equal mode is asked first, then increasing. 'd' is the remainder, returned when neither of the
// two holds, and is not asked for directly.
char modeOf(const MoverState& t) {
    return t.onEqual() ? 'e' : t.onIncreasing() ? 'i' : 'd';
}

// A plain move steps the number by the tile's mode, while entering a calcul or mode tile does not
// add that step. So blue 3 over a minus tile stays 3 on cell 14 and becomes 2 on cell 15. A
// colour-calcul +2 that stays in place takes a blue 0 to 2, the plain move to 3, and the way back
// to 5. In the longest sequence the second blue tile goes from 32 over the minus tile on 26 (still
// 0) to 20 (-1), then slides under the same rules onto the occupied cell 14 with -1.
const Case kCases[] = {
    // Plain moves and the counter modes.
    {"basic tile counts up", S, {{13, 1, 3}}, {{13, Ri}}, {MoveStatus::Moved, 14, 4, Blue, 'i'}},
    {"minus tile then plain move counts down",
     S,
     {{13, 1, 3}, {14, 6, 104}},
     {{13, Ri}, {14, Ri}},
     {MoveStatus::Moved, 15, 2, Blue, 'd'}},
    {"equal tile then plain move keeps the number",
     S,
     {{13, 1, 3}, {14, 6, 101}},
     {{13, Ri}, {14, Ri}},
     {MoveStatus::Moved, 15, 3, Blue, 'e'}},
    {"black tile -1 counts up to +0", S, {{13, 8, -1}}, {{13, Ri}}, {MoveStatus::Moved, 14, 0, Black, 'i'}},
    {"edge refuses silently", S, {{12, 1, 0}}, {{12, Le}}, {MoveStatus::RefusedSilently, 12, 0}},
    {"bottom-right corner refuses right", S, {{35, 1, 0}}, {{35, Ri}}, {MoveStatus::RefusedSilently, 35, 0}},
    {"7x9 bottom-right corner refuses down",
     L,
     {{62, 1, 0}},
     {{62, Dn}},
     {MoveStatus::RefusedSilently, 62, 0}},
    {"7x9 down step is 7", L, {{8, 2, 0}}, {{8, Dn}}, {MoveStatus::Moved, 15, 1, Green}},
    // Circles.
    {"matching circle is erased",
     S,
     {{13, 3, 5}, {14, 13, 5}},
     {{13, Ri}},
     {MoveStatus::Moved, -1, 0, 0, 0, 14}},
    {"circle with another number shows the message",
     S,
     {{13, 3, 5}, {14, 13, 6}},
     {{13, Ri}},
     {MoveStatus::RefusedWithMessage, 13, 5}},
    {"circle of another colour shows the message",
     S,
     {{13, 3, 5}, {14, 11, 5}},
     {{13, Ri}},
     {MoveStatus::RefusedWithMessage, 13, 5}},
    {"white circle takes any colour",
     S,
     {{13, 4, 2}, {14, 10, 2}},
     {{13, Ri}},
     {MoveStatus::Moved, -1, 0, 0, 0, 14}},
    {"black tile never erases a circle",
     L,
     {{15, 8, 2}, {16, 10, 2}},
     {{15, Ri}},
     {MoveStatus::RefusedWithMessage, 15, 2}},
    // Calcul, equal-calcul and mode tiles.
    {"calcul +2 adds without the per-move step",
     S,
     {{13, 1, 3}, {14, 6, 2}},
     {{13, Ri}},
     {MoveStatus::Moved, 14, 5, Blue, 'i'}},
    {"calcul -4 on 1 gives -3", S, {{13, 1, 1}, {14, 6, -4}}, {{13, Ri}}, {MoveStatus::Moved, 14, -3}},
    {"black tile on calcul -4", S, {{13, 8, 1}, {14, 6, -4}}, {{13, Ri}}, {MoveStatus::Moved, 14, -3, Black}},
    {"equal-calcul sets the number", S, {{13, 1, 9}, {14, 7, 7}}, {{13, Ri}}, {MoveStatus::Moved, 14, 7}},
    {"plus tile refuses a tile counting up",
     S,
     {{13, 1, 0}, {14, 6, 103}},
     {{13, Ri}},
     {MoveStatus::RefusedWithMessage, 13, 0}},
    {"plus tile takes a tile counting down",
     S,
     {{12, 1, 0}, {13, 6, 104}, {14, 6, 103}},
     {{12, Ri}, {13, Ri}},
     {MoveStatus::Moved, 14, 0, Blue, 'i'}},
    {"different tile refuses a tile not in equal mode",
     S,
     {{13, 1, 0}, {14, 6, 102}},
     {{13, Ri}},
     {MoveStatus::RefusedWithMessage, 13, 0}},
    {"different tile after equal tile",
     S,
     {{12, 1, 0}, {13, 6, 101}, {14, 6, 102}},
     {{12, Ri}, {13, Ri}},
     {MoveStatus::Moved, 14, 0, Blue, 'i'}},
    {"7x9 plus tile refuses with the message",
     L,
     {{15, 1, 0}, {16, 6, 103}},
     {{15, Ri}},
     {MoveStatus::RefusedWithMessage, 15, 0}},
    // Tiles meeting tiles.
    {"basic onto basic refuses silently",
     S,
     {{13, 1, 0}, {14, 2, 0}},
     {{13, Ri}},
     {MoveStatus::RefusedSilently, 13, 0}},
    {"basic onto black adds the black number",
     S,
     {{13, 1, 2}, {14, 8, -3}},
     {{13, Ri}},
     {MoveStatus::Moved, 14, -1, Blue}},
    {"black onto black: both vanish", S, {{13, 8, 2}, {14, 8, 1}}, {{13, Ri}}, {MoveStatus::Moved, -1, 0}},
    {"black plus tile ends equal mode",
     S,
     {{12, 1, 0}, {13, 6, 101}, {14, 8, 103}},
     {{12, Ri}, {13, Ri}, {14, Ri}},
     {MoveStatus::Moved, 15, 1, Blue, 'i'}},
    {"black minus tile turns counting down",
     S,
     {{13, 1, 2}, {14, 8, 104}},
     {{13, Ri}, {14, Ri}},
     {MoveStatus::Moved, 15, 1, Blue, 'd'}},
    {"black onto basic refuses silently",
     S,
     {{13, 8, 2}, {14, 1, 1}},
     {{13, Ri}},
     {MoveStatus::RefusedSilently, 13, 2}},
    {"colour tile repaints", S, {{13, 1, 4}, {14, 3, 105}}, {{13, Ri}}, {MoveStatus::Moved, 14, 4, Red}},
    {"black onto colour tile shows the message on 6x6",
     S,
     {{13, 8, 4}, {14, 3, 105}},
     {{13, Ri}},
     {MoveStatus::RefusedWithMessage, 13, 4}},
    {"7x9 black onto colour tile is silent",
     L,
     {{15, 8, 4}, {16, 3, 105}},
     {{15, Ri}},
     {MoveStatus::RefusedSilently, 15, 4}},
    // Colour-calcul tiles.
    {"colour-calcul of another colour shows the message",
     S,
     {{13, 1, 0}, {14, 6, 2, 3}},
     {{13, Ri}},
     {MoveStatus::RefusedWithMessage, 13, 0}},
    {"colour-calcul of the mover's colour adds",
     S,
     {{13, 1, 0}, {14, 6, 2, 1}},
     {{13, Ri}},
     {MoveStatus::Moved, 14, 2, Blue}},
    {"colour-calcul stays and can be used again",
     S,
     {{13, 1, 0}, {14, 6, 2, 1}},
     {{13, Ri}, {14, Ri}, {15, Le}},
     {MoveStatus::Moved, 14, 5, Blue}},
    {"second tile onto an occupied colour-calcul",
     S,
     {{13, 1, 0}, {14, 6, 2, 1}, {20, 1, 0}},
     {{13, Ri}, {20, Up}},
     {MoveStatus::RefusedWithMessage, 20, 0}},
    {"second tile onto an occupied colour-calcul plus slides onto it",
     S,
     {{12, 1, 0}, {13, 6, 104}, {14, 6, 103, 1}, {32, 1, 0}, {26, 6, 104}},
     {{12, Ri}, {13, Ri}, {32, Up}, {26, Up}, {20, Up}},
     {MoveStatus::Moved, 14, -1, Blue, 'i'}},
    {"7x9 second tile onto an occupied colour-calcul different slides onto it",
     L,
     {{14, 1, 0}, {15, 6, 101}, {16, 6, 102, 1}, {30, 1, 0}, {23, 6, 101}},
     {{14, Ri}, {15, Ri}, {30, Up}, {23, Up}},
     {MoveStatus::Moved, 16, 0, Blue, 'i'}},
    {"7x9 black onto colour-calcul is silent",
     L,
     {{15, 8, 0}, {16, 6, 2, 3}},
     {{15, Ri}},
     {MoveStatus::RefusedSilently, 15, 0}},
    {"6x6 colour-calcul equal-calcul stays",
     S,
     {{13, 2, 0}, {14, 7, 5, 2}},
     {{13, Ri}, {14, Ri}, {15, Le}},
     {MoveStatus::Moved, 14, 5, Green}},
    // Multiplication.
    {"multiplication multiplies every tile of the colour",
     S,
     {{13, 1, 3}, {14, 9, 2}, {30, 1, -4}, {31, 2, 5}},
     {{13, Ri}},
     {MoveStatus::Moved, 14, 6, Blue}},
    // Teleports.
    {"teleport sends to the partner",
     S,
     {{13, 3, 0}, {14, 20, 1}, {33, 20, 1}},
     {{13, Ri}},
     {MoveStatus::Moved, 33, 0, Red}},
    {"occupied teleport pair refuses silently on 6x6",
     S,
     {{13, 3, 0}, {14, 20, 1}, {33, 20, 1}, {20, 1, 0}},
     {{13, Ri}, {20, Up}},
     {MoveStatus::RefusedSilently, 20, 0}},
    {"occupied teleport pair shows the message on 7x9",
     L,
     {{15, 3, 0}, {16, 20, 1}, {40, 20, 1}, {23, 1, 0}},
     {{15, Ri}, {23, Up}},
     {MoveStatus::RefusedWithMessage, 23, 0}},
    {"black tile teleports",
     L,
     {{15, 8, 0}, {16, 20, 1}, {40, 20, 1}},
     {{15, Ri}},
     {MoveStatus::Moved, 40, 0, Black}},
    // White colour tile and universal tile (7 x 9).
    {"white colour tile makes a colour tile",
     L,
     {{15, 4, 0}, {16, 6, 106}},
     {{15, Ri}, {16, Ri}},
     {MoveStatus::RefusedWithMessage, 16, 0, Purple}},
    {"basic onto a made colour tile is repainted",
     L,
     {{15, 4, 0}, {16, 6, 106}, {23, 2, 3}},
     {{15, Ri}, {23, Up}},
     {MoveStatus::Moved, 16, 3, Purple}},
    {"7x9 black onto white colour tile is silent",
     L,
     {{15, 8, 0}, {16, 6, 106}},
     {{15, Ri}},
     {MoveStatus::RefusedSilently, 15, 0}},
    {"universal merge", L, {{15, 1, 2}, {16, 21}}, {{15, Ri}}, {MoveStatus::Moved, 16, 2, Lerp}},
    {"black onto universal shows the message",
     L,
     {{15, 8, 2}, {16, 21}},
     {{15, Ri}},
     {MoveStatus::RefusedWithMessage, 15, 2}},
    {"universal-merged erases another colour when numbers match",
     L,
     {{15, 1, 2}, {16, 21}, {17, 13, 2}},
     {{15, Ri}, {16, Ri}},
     {MoveStatus::Moved, -1, 0, 0, 0, 17}},
    {"universal-merged refused by another colour with another number",
     L,
     {{15, 1, 2}, {16, 21}, {17, 13, 5}},
     {{15, Ri}, {16, Ri}},
     {MoveStatus::RefusedWithMessage, 16, 2}},
    {"universal-merged refused by multiplication",
     L,
     {{15, 1, 2}, {16, 21}, {17, 9, 2}},
     {{15, Ri}, {16, Ri}},
     {MoveStatus::RefusedWithMessage, 16, 2}},
    {"universal-merged refused by colour tile",
     L,
     {{15, 1, 2}, {16, 21}, {17, 3, 105}},
     {{15, Ri}, {16, Ri}},
     {MoveStatus::RefusedWithMessage, 16, 2}},
    {"universal-merged refused by white colour tile",
     L,
     {{15, 1, 2}, {16, 21}, {17, 6, 106}},
     {{15, Ri}, {16, Ri}},
     {MoveStatus::RefusedWithMessage, 16, 2}},
    {"universal-merged still adds on calcul",
     L,
     {{15, 1, 2}, {16, 21}, {17, 6, 3}},
     {{15, Ri}, {16, Ri}},
     {MoveStatus::Moved, 17, 5, Lerp}},
    {"universal-merged refused by calcul circle",
     L,
     {{15, 1, 2}, {16, 21}, {17, 16, 3}},
     {{15, Ri}, {16, Ri}},
     {MoveStatus::RefusedWithMessage, 16, 2}},
    // Calcul circles.
    {"calcul circle: tile moves on, keeps its number",
     L,
     {{15, 4, 1}, {16, 16, -1}, {40, 14, 1}},
     {{15, Ri}},
     {MoveStatus::Moved, 16, 1, Purple}},
    {"7x9 black refused by calcul circle",
     L,
     {{15, 8, 1}, {16, 16, -1}},
     {{15, Ri}},
     {MoveStatus::RefusedWithMessage, 15, 1}},
    // Presses on things that cannot move.
    {"press on a calcul tile shows the message",
     S,
     {{13, 6, 2}},
     {{13, Ri}},
     {MoveStatus::RefusedWithMessage, -2, 0}},
    {"press on a circle shows the message",
     S,
     {{13, 11, 2}},
     {{13, Ri}},
     {MoveStatus::RefusedWithMessage, -2, 0}},
    {"press on an empty cell does nothing", S, {}, {{13, Ri}}, {MoveStatus::RefusedSilently, -2, 0}},
};

// The fixture holds no state: each row builds its own level, rules and board, so no row can
// influence another.
class MoveRulesCases : public ::testing::TestWithParam<Case> {};

// Plays all swipes but the last as setup, remembers which tile stands on the last swipe's cell,
// makes that swipe, and compares the tile and the status with the expectation.
TEST_P(MoveRulesCases, Outcome) {
    const Case& c = GetParam();
    const Level level = BoardFixture(c.size, c.board).level();
    ASSERT_TRUE(level.valid());
    const MoveRules rules(level);
    BoardState s = level.initialState();
    // Writing i + 1 on the left keeps the last swipe out of the loop without subtracting from an
    // unsigned size. A row with a single swipe skips the loop and starts from the initial board.
    for (std::size_t i = 0; i + 1 < c.swipes.size(); ++i) {
        const MoveResult r = rules.swipe(s, c.swipes[i].cell, c.swipes[i].dir);
        // A refused setup swipe ends the test here, since the final swipe would otherwise be
        // judged from a position the row does not describe.
        ASSERT_TRUE(r.moved()) << "setup swipe " << i;
        s = r.next;
    }
    const Swipe last = c.swipes.back();
    // The index has to be taken before the final swipe, because afterwards the tile may stand
    // elsewhere, through a teleport for example, or be gone. The index still finds its entry in
    // the state after the swipe. It is -1 when the cell holds no tile.
    const int watched = s.tileAt(last.cell);
    const MoveResult r = rules.swipe(s, last.cell, last.dir);
    EXPECT_EQ(r.status, c.expect.status);
    // The status has been compared by now, so a press without a tile needs only the proof that
    // none was there. Returning here also keeps -1 from being used as an index below.
    if (c.expect.cell == -2) {
        EXPECT_EQ(watched, -1);
        return;
    }
    // Fatal on purpose: the index is used on the tile list two lines below, and -1 would read
    // outside it.
    ASSERT_GE(watched, 0);
    // After a refusal the board before the swipe is the one examined, so a refused row expects the
    // pressed cell and the number the tile already had.
    const BoardState& after = r.moved() ? r.next : s;
    const MoverState& t = after.tiles[watched];
    // For a vanished tile only its absence is checked. The cell and number left in its entry are
    // not compared.
    if (c.expect.cell == -1) {
        EXPECT_FALSE(t.present());
    } else {
        EXPECT_TRUE(t.present());
        EXPECT_EQ(t.cell, c.expect.cell);
        EXPECT_EQ(t.number, c.expect.number);
    }
    if (c.expect.colour) {
        EXPECT_EQ(t.colour, c.expect.colour);
    }
    if (c.expect.mode) {
        EXPECT_EQ(modeOf(t), c.expect.mode);
    }
    if (c.expect.circleCell >= 0) {
        // The index comes from the level, which swipes do not change, so the circle can still be
        // looked up by its cell after it has been erased.
        const int circle = level.circleAt(c.expect.circleCell);
        EXPECT_FALSE(after.circlePresent(circle));
        // The erased set has one bit per circle index: index 0 gives 1, index 3 gives 8. Comparing
        // the whole mask also proves that no other circle went with it. The one is 64 bits wide so
        // that indices from 31 up do not overflow an int shift.
        EXPECT_EQ(r.erased, std::uint64_t{1} << circle);
    }
}

// Builds the test name from the row's position and its text: the first row becomes
// 0_basic_tile_counts_up. The position keeps names unique even if two texts turn out equal once
// their signs are replaced, but a row inserted in the middle renumbers all rows after it.
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    std::string n = std::to_string(info.index) + "_";
    // GoogleTest accepts only letters, digits and underscores in these names. The cast to unsigned
    // char is needed because isalnum is undefined for negative values, which a plain char can
    // hold.
    for (const char* p = info.param.name; *p; ++p)
        n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return n;
}

// The whole array is handed over, so a new row in the table becomes a test without being
// registered anywhere else.
INSTANTIATE_TEST_SUITE_P(Swipes, MoveRulesCases, ::testing::ValuesIn(kCases), caseName);

// Effects that reach other elements than the mover.
TEST(MoveRulesEffects, MultiplicationChangesOnlyPresentTilesOfTheMoversColour) {
    // The mover is a blue 3 going onto x2. Cell 30 holds another blue tile, cell 31 a green one,
    // and cell 32 an element that shares code 1 with the blue tiles but is a colour tile because
    // of its value 105.
    const Level level =
        BoardFixture(S, {{13, 1, 3}, {14, 9, 2}, {30, 1, -4}, {31, 2, 5}, {32, 1, 105}}).level();
    const MoveRules rules(level);
    const MoveResult r = rules.swipe(level.initialState(), 13, Ri);
    ASSERT_TRUE(r.moved());
    // Only the mover has changed cells, so the other tiles are still found where they were placed:
    // the blue one goes from -4 to -8, the green one keeps 5.
    EXPECT_EQ(r.next.tiles[r.next.tileAt(30)].number, -8);
    EXPECT_EQ(r.next.tiles[r.next.tileAt(31)].number, 5);
    // The multiplication tile is used up by the move that triggers it.
    EXPECT_FALSE(r.next.specialPresent(level.specialAt(14)));
    EXPECT_TRUE(r.next.specialPresent(level.specialAt(32)));  // the colour tile is left alone
}

TEST(MoveRulesEffects, CalculCircleChangesTheCirclesOfTheMoversColour) {
    // 7 x 9 adds the amount; 6 x 6 replaces the number by the amount the first time.
    for (BoardSize size : {L, S}) {
        // Cells 2 and 3 are neighbours in the top row on both sizes, so one layout serves both.
        // The purple tile enters a calcul circle of -1, with a purple circle "1" and a red circle
        // "1" elsewhere.
        const Level level = BoardFixture(size, {{2, 4, 0}, {3, 16, -1}, {20, 14, 1}, {22, 13, 1}}).level();
        const MoveRules rules(level);
        const MoveResult r = rules.swipe(level.initialState(), 2, Ri);
        ASSERT_TRUE(r.moved());
        EXPECT_FALSE(r.next.circlePresent(level.circleAt(3)));
        // On 7 x 9 the purple circle shows 1 + (-1) = 0, on 6 x 6 it shows the amount itself, -1.
        // The red circle on cell 22 must keep its 1 on both.
        EXPECT_EQ(r.next.circleValue(level, level.circleAt(20)), size == L ? 0 : -1);
        EXPECT_EQ(r.next.circleValue(level, level.circleAt(22)), 1);
        // Unlike a tile that erases an ordinary circle, the mover survives the calcul circle: it
        // now stands on cell 3 and can be swiped on.
        const MoveResult again = rules.swipe(r.next, 3, Ri);
        EXPECT_TRUE(again.moved());
    }
}

TEST(MoveRulesEffects, TeleportPairStaysOccupiedWhileTheTileStandsOnThePartner) {
    const Level level = BoardFixture(S, {{13, 3, 0}, {14, 20, 1}, {33, 20, 1}, {15, 2, 0}}).level();
    const MoveRules rules(level);
    MoveResult r = rules.swipe(level.initialState(), 13, Ri);
    ASSERT_TRUE(r.moved());
    EXPECT_TRUE(r.teleported);
    // The pair is asked for through its entrance on cell 14, although the red tile stands on the
    // partner, cell 33.
    const int special = level.specialAt(14);
    EXPECT_TRUE(rules.teleportPairOccupied(r.next, special));
    // Cell 14 itself is empty at this point. The green tile is refused because the far end is
    // taken.
    EXPECT_EQ(rules.swipe(r.next, 15, Le).status, MoveStatus::RefusedSilently);
    r = rules.swipe(r.next, 33, Le);  // the red tile leaves the partner
    ASSERT_TRUE(r.moved());
    EXPECT_FALSE(rules.teleportPairOccupied(r.next, special));
    r = rules.swipe(r.next, 15, Le);
    ASSERT_TRUE(r.moved());
    // The result names the tile that moved. The green tile entered at 14, so it must come out at
    // 33, now that the red one has left.
    EXPECT_EQ(r.next.tiles[r.tile].cell, 33);
}

TEST(MoveRulesEffects, MergeIntoABlackTileOnATeleportMovesAndShowsTheMessageOn7x9Only) {
    for (const BoardSize size : {S, L}) {
        // The cells below are built from the column count: 9 + 4 * w lies four rows under cell 9,
        // which is 33 on 6 x 6 and 37 on 7 x 9. The basic tile starts one cell to its right, at 34
        // or 38.
        const int w = columns(size);
        // A black tile teleported from next to its start onto the far tile of the pair,
        // then a basic tile merged into it there.
        const Level level =
            BoardFixture(size, {{8, 8, 1}, {9, 20, 1}, {9 + 4 * w, 20, 1}, {10 + 4 * w, 1, 0}}).level();
        const MoveRules rules(level);
        const MoveResult jump = rules.swipe(level.initialState(), 8, Ri);
        ASSERT_TRUE(jump.moved());
        ASSERT_TRUE(jump.teleported);
        const MoveResult r = rules.swipe(jump.next, 10 + 4 * w, Le);
        ASSERT_TRUE(r.moved());
        // The message is reported apart from the status: on 7 x 9 the swipe has moved and still
        // shows it.
        EXPECT_EQ(r.message, size == L);
        // The tile is looked up by cell again because two tiles met there and one remains. Its
        // number is the basic tile's 0 plus the black tile's 1.
        const int tile = r.next.tileAt(9 + 4 * w);
        ASSERT_GE(tile, 0);
        EXPECT_EQ(r.next.tiles[tile].number, 1);
        // Entering a teleport cell by merging into the tile on it does not send the merged tile to
        // the other end.
        EXPECT_FALSE(r.teleported);
    }
}

// The tile goes onto the +2 on cell 14, right to cell 15 and back again, to show that its second
// visit to 14 is a plain move.
TEST(MoveRulesEffects, ConsumedSpecialLeavesAnEmptyCell) {
    const Level level = BoardFixture(S, {{13, 1, 0}, {14, 6, 2}}).level();
    const MoveRules rules(level);
    MoveResult r = rules.swipe(level.initialState(), 13, Ri);
    ASSERT_TRUE(r.moved());
    r = rules.swipe(r.next, 14, Ri);
    r = rules.swipe(r.next, 15, Le);
    ASSERT_TRUE(r.moved());
    // Index 0 is the only tile on this board. Had the calcul tile stayed, the way back would have
    // added 2 to the 3 and given 5.
    EXPECT_EQ(r.next.tiles[0].number, 4);  // 2, then two plain moves
}

}  // namespace
}  // namespace vulmek::solver
