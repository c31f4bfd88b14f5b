// The played line of the model (moves and undos as values) and the end of a won
// level (what the win saves, and where the tap after it leads).
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "LevelEnd.h"
#include "PlayLine.h"

namespace vulmek::solver {
namespace {

using testing::BoardFixture;
constexpr auto Le = Direction::Left, Ri = Direction::Right;

// B3 > x0 . B5 . blue 1 circle: a multiplication by 0, then an erase that wins.
const BoardFixture kBoard(BoardSize::Small6x6, {{12, 1, 3}, {13, 9, 0}, {15, 1, 5}, {17, 11, 1}});

TEST(PlayLine, UndoGivesBackEveryBoardBeforeDownToTheStart) {
    const Level level = kBoard.level();
    ASSERT_TRUE(level.valid()) << level.errors().front();
    PlayLine line(level);
    std::vector<BoardState> before;
    // B3 onto x0 (every blue tile becomes 0), B0 on, then the other B0 onto the circle.
    const std::pair<int, Direction> swipes[] = {{12, Ri}, {13, Ri}, {15, Ri}, {16, Ri}};
    for (const auto& [cell, d] : swipes) {
        before.push_back(line.board());
        MoveResult r;
        line = line.swiped(cell, d, &r);
        ASSERT_TRUE(r.moved()) << cell;
    }
    EXPECT_TRUE(line.won());
    EXPECT_EQ(line.moves(), 4u);
    // A refused swipe leaves the line as it is.
    const PlayLine refused = line.swiped(0, Le);
    EXPECT_EQ(refused.moves(), line.moves());
    EXPECT_EQ(refused.board(), line.board());
    for (std::size_t k = before.size(); k-- > 0;) {
        line = line.undone();
        EXPECT_EQ(line.board(), before[k]) << "after taking back move " << k + 1;
        EXPECT_FALSE(line.won());
    }
    EXPECT_EQ(line.board(), level.initialState());
    EXPECT_EQ(line.undone().board(), line.board()) << "nothing to take back at the start";
    EXPECT_EQ(line.undone().moves(), 0u);
}

TEST(PlayLine, MultiplicationByZeroTakenBackGivesTheNumbersBack) {
    const Level level = kBoard.level();
    const PlayLine start(level);
    const PlayLine after = start.swiped(12, Ri);
    ASSERT_EQ(after.moves(), 1u);
    EXPECT_EQ(after.board().tiles[1].number, 0);
    EXPECT_EQ(after.undone().board().tiles[1].number, 5);
}

struct EndCase {
    const char* name;
    int level;
    SavedProgress before;
    SavedProgress after;
    int points;
    int next;
};

const EndCase kEnds[] = {
    {"highest open level, no hints", 12, {12, 20, 0, 1}, {13, 22, 0, 0}, 2, 13},
    {"highest open level, hints bought", 12, {12, 20, 1, 0}, {13, 21, 1, 0}, 1, 13},
    {"level already won before", 12, {13, 22, 0, 0}, {13, 22, 0, 0}, 0, 13},
    {"a skipped level opened by a bonus, won later", 5, {9, 4, 0, 1}, {9, 4, 0, 0}, 0, 6},
    {"a damaged hint mark counts as bought and is saved as 1", 3, {3, 8, 2, 1}, {4, 9, 1, 0}, 1, 4},
    {"a damaged hint mark on a level already won is mended too", 3, {5, 8, -7, 0}, {5, 8, 1, 0}, 0, 4},
    {"nothing saved yet", 1, {0, 0, 0, 0}, {2, 2, 0, 0}, 2, 2},
    {"level 100 leads back to the list", 100, {100, 198, 0, 0}, {101, 200, 0, 0}, 2, 0},
};

TEST(LevelEnd, PointsByTheHintMarkAndTheNextLevel) {
    for (const EndCase& c : kEnds) {
        const LevelEnd e = endOfLevel(c.level, c.before);
        EXPECT_EQ(e.saved, c.after) << c.name;
        EXPECT_EQ(e.points, c.points) << c.name;
        EXPECT_EQ(e.nextLevel, c.next) << c.name;
    }
}

TEST(LevelEnd, KeysOfEachSet) {
    EXPECT_EQ(progressKey(1), "Score1");
    EXPECT_EQ(progressKey(4), "Score4");
    EXPECT_EQ(hintMarkKey(1, 12), "cluesItem12");
    EXPECT_EQ(hintMarkKey(3, 7), "cluesItem207");
    EXPECT_EQ(bonusMarkKey(1, 12), "levelMoreArray111");
    EXPECT_EQ(bonusMarkKey(2, 7), "levelMoreArray26");
}

}  // namespace
}  // namespace vulmek::solver
