// Hints through the real game: for a table of circle counts on both boards, the
// display shows the circles of the first hint ranks in rank order (a rank's
// cells in cell order), as many ranks as the count of circles allows, each as
// a black disc numbered by its place, and gives every circle back its look.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "PanelsSupport.h"
#include "board/BoardModel.h"
#include "play/ClueScript.h"
#include "play/PlayCommon.h"
#include "play/PlayController.h"

namespace {

using panels::GameRun;

struct HintCase {
    int circles;
    int steps;
};

// The hint ranks of a fixture level, read from its file.
std::vector<int> ranksOf(const std::string& levels, const std::string& catalogue, int level) {
    std::ifstream in(std::string(VULMEK_SOURCE_DIR) + "/" + levels + "/" + catalogue + ".json");
    const auto j = nlohmann::json::parse(in);
    for (const auto& l : j["levels"])
        if (l["index"] == level) return l["ClueChosen"].get<std::vector<int>>();
    return {};
}

std::vector<int> expectedOrder(const std::vector<int>& ranks, int steps) {
    std::vector<int> out;
    for (int k = 1; k <= steps; ++k)
        for (size_t i = 0; i < ranks.size(); ++i)
            if (ranks[i] == k) out.push_back(static_cast<int>(i));
    return out;
}

std::vector<int> showing(GameRun& g) {
    return g.dump()["hints"]["showing"].get<std::vector<int>>();
}

class HintSteps : public ::testing::TestWithParam<std::tuple<int, HintCase>> {};

TEST_P(HintSteps, FirstRanksShownInOrder) {
    const int set = std::get<0>(GetParam());
    const HintCase c = std::get<1>(GetParam());
    const std::string levels = set == 1 ? "tests/panels/levels/hints6" : "tests/panels/levels/hints7";
    const std::vector<int> want =
        expectedOrder(ranksOf(levels, set == 1 ? "LevelBuild" : "LevelBuildHard", 80 + c.circles), c.steps);
    EXPECT_EQ(vulmek::ClueScript::stepsFor(c.circles), c.steps);

    GameRun g(levels);
    ASSERT_TRUE(g.run("play " + std::to_string(set) + " " + std::to_string(80 + c.circles)));
    vulmek::ClueScript* clue = g.sim.engine().instance<vulmek::ClueScript>();
    ASSERT_NE(clue, nullptr);
    ASSERT_NE(vulmek::PlayController::current(g.sim.engine()), nullptr);
    const std::vector<eng::Element*> circles = vulmek::PlayController::current(g.sim.engine())->circles();
    std::vector<std::string> labels;
    std::vector<eng::Color> bodies;
    for (eng::Element* e : circles) {
        labels.push_back(vulmek::labelOf(*e));
        bodies.push_back(vulmek::bodyColour(*e));
    }

    g.run("call GetClue");
    g.run("call clueYes");
    EXPECT_EQ(g.dump()["hints"]["clueFinish"], false);
    // Each circle of the display in turn: black, white number of its place.
    for (size_t i = 0; i < want.size(); ++i) {
        eng::Element* e = circles[static_cast<size_t>(want[i])];
        EXPECT_EQ(vulmek::bodyColour(*e), vulmek::palette::colorBlack) << "step circle " << i;
        EXPECT_EQ(vulmek::labelColour(*e), vulmek::palette::colorBlanc) << "step circle " << i;
        EXPECT_EQ(vulmek::labelOf(*e), std::to_string(i + 1)) << "step circle " << i;
        EXPECT_EQ(e->localScale.x, 1.f);
        g.run(want.size() == 1 ? "wait 2.5" : "wait 1.5");
    }
    // One round has been shown; the display goes on until the hint button stops it.
    EXPECT_EQ(showing(g), want);
    EXPECT_EQ(g.dump()["hints"]["clueFinish"], false);
    g.run("call GetClue");
    EXPECT_EQ(g.dump()["hints"]["clueOn"], false);
    g.run("wait 2.6");
    EXPECT_EQ(g.dump()["hints"]["clueFinish"], true);
    for (size_t i = 0; i < circles.size(); ++i) {
        EXPECT_EQ(vulmek::labelOf(*circles[i]), labels[i]) << "circle " << i;
        EXPECT_EQ(vulmek::bodyColour(*circles[i]), bodies[i]) << "circle " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(CircleCounts, HintSteps,
                         ::testing::Combine(::testing::Values(1, 2),
                                            ::testing::Values(HintCase{1, 1}, HintCase{2, 1}, HintCase{3, 1},
                                                              HintCase{4, 2}, HintCase{5, 2}, HintCase{6, 3},
                                                              HintCase{7, 3}, HintCase{8, 4}, HintCase{9, 4},
                                                              HintCase{10, 6}, HintCase{14, 6},
                                                              HintCase{15, 7}, HintCase{16, 7})),
                         [](const auto& i) {
                             return std::string(std::get<0>(i.param) == 1 ? "small_" : "large_") +
                                    std::to_string(std::get<1>(i.param).circles) + "circles";
                         });

TEST(HintSteps, TableEdges) {
    EXPECT_EQ(vulmek::ClueScript::stepsFor(0), 0);
    EXPECT_EQ(vulmek::ClueScript::stepsFor(11), 6);
    EXPECT_EQ(vulmek::ClueScript::stepsFor(12), 6);
    EXPECT_EQ(vulmek::ClueScript::stepsFor(13), 6);
    EXPECT_EQ(vulmek::ClueScript::stepsFor(100), 7);
}

// A step that no cell carries shows nothing, and the cells sharing a step all show.
TEST(HintSteps, SharedAndMissingSteps) {
    GameRun g("tests/panels/levels/hints6");
    ASSERT_TRUE(g.run("play 1 40"));
    g.run("call GetClue");
    g.run("call clueYes");
    g.run("wait 7");
    // 4 circles: 2 steps; step 1 on cells 7 and 10, step 2 on no cell.
    EXPECT_EQ(showing(g), (std::vector<int>{7, 10}));
}

}  // namespace
