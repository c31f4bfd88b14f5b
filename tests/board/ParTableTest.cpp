// The par table as the game reads it: a faulty table is refused whole, with the
// place of the fault, so that no level shows a star against a wrong par.
#include <gtest/gtest.h>

#include <string>

#include "board/LevelPar.h"

namespace {

const std::string kGood =
    R"({"LevelBuild": [3, 10], "LevelBuildHard": [17], "LevelBuild2nd": [], "LevelBuildHard2nd": [4]})";

TEST(ParTable, ReadsEveryListInSetOrder) {
    vulmek::ParTable t;
    std::string error;
    ASSERT_TRUE(vulmek::parseParTable(kGood, t, error)) << error;
    EXPECT_EQ(t.sets[0], (std::vector<int32_t>{3, 10}));
    EXPECT_EQ(t.sets[1], (std::vector<int32_t>{17}));
    EXPECT_TRUE(t.sets[2].empty());
    EXPECT_EQ(t.sets[3], (std::vector<int32_t>{4}));
}

TEST(ParTable, AFaultyTableIsRefusedWithItsPlace) {
    struct Case {
        std::string text, place;
    };
    const Case cases[] = {
        {"", "not a JSON object"},
        {"[3, 4]", "not a JSON object"},
        {R"({"LevelBuild": [3], "LevelBuildHard": [1], "LevelBuild2nd": [1]})", "\"LevelBuildHard2nd\""},
        {R"({"LevelBuild": 3, "LevelBuildHard": [1], "LevelBuild2nd": [1], "LevelBuildHard2nd": [1]})",
         "\"LevelBuild\""},
        {R"({"LevelBuild": [3, 0], "LevelBuildHard": [1], "LevelBuild2nd": [1], "LevelBuildHard2nd": [1]})",
         "\"LevelBuild\"[1] (Level2)"},
        {R"({"LevelBuild": [3], "LevelBuildHard": [-2], "LevelBuild2nd": [1], "LevelBuildHard2nd": [1]})",
         "\"LevelBuildHard\"[0] (Level1)"},
        {R"({"LevelBuild": [3.5], "LevelBuildHard": [1], "LevelBuild2nd": [1], "LevelBuildHard2nd": [1]})",
         "\"LevelBuild\"[0]"},
        {R"({"LevelBuild": ["7"], "LevelBuildHard": [1], "LevelBuild2nd": [1], "LevelBuildHard2nd": [1]})",
         "\"LevelBuild\"[0]"},
        {R"({"LevelBuild": [1], "LevelBuildHard": [1], "LevelBuild2nd": [4294967299], "LevelBuildHard2nd": [1]})",
         "\"LevelBuild2nd\"[0]"},
    };
    for (const Case& c : cases) {
        vulmek::ParTable t;
        std::string error;
        EXPECT_FALSE(vulmek::parseParTable(c.text, t, error)) << c.text;
        EXPECT_NE(error.find(c.place), std::string::npos) << c.text << " -> " << error;
        for (const auto& list : t.sets) EXPECT_TRUE(list.empty()) << c.text;
    }
}

TEST(ParTable, MarksOfALevel) {
    struct Case {
        int32_t best, par;
        bool wonBefore, solved, star;
    };
    const Case cases[] = {
        {0, 5, false, false, false},  // never won
        {0, 5, true, true, false},    // won before bests were saved
        {5, 5, false, true, true},    // at par
        {4, 5, false, true, true},    // under par (a par from an older solution)
        {6, 5, true, true, false},    // over par
        {5, 0, true, true, false},    // no par known
    };
    for (const Case& c : cases) {
        const vulmek::LevelMarks m = vulmek::levelMarks(c.best, c.par, c.wonBefore);
        EXPECT_EQ(m.solved, c.solved) << c.best << "/" << c.par;
        EXPECT_EQ(m.par, c.star) << c.best << "/" << c.par;
    }
}

}  // namespace
