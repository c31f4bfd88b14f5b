// The help panel and the confirmation panel in time, through the real game on both
// boards: every board element slides by mooveCase at 1.5 x its speed (arrived
// after 2/3 s), the button is held off for 2 s, the confirmation panel grows and
// shrinks over 0.2 s and is hidden once shrunk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PanelsSupport.h"
#include "play/PlayController.h"

namespace {

using panels::GameRun;

struct BoardCase {
    const char* name;
    const char* levels;
    int set;
};

std::ostream& operator<<(std::ostream& o, const BoardCase& c) {
    return o << c.name;
}

class HelpPanelTiming : public ::testing::TestWithParam<BoardCase> {};

std::vector<eng::Vec3> boardPositions(const vulmek::PlayController& gm) {
    std::vector<eng::Vec3> out;
    if (gm.levelText) out.push_back(gm.levelText->localPosition);
    for (const auto* list : {&gm.AllCaseList, &gm.AllGrilleList, &gm.AllCircleList})
        for (const eng::Element* e : *list) out.push_back(e->localPosition);
    return out;
}

void expectMovedBy(const std::vector<eng::Vec3>& from, const std::vector<eng::Vec3>& now, eng::Vec3 by,
                   const std::string& when) {
    ASSERT_EQ(from.size(), now.size());
    for (size_t i = 0; i < from.size(); ++i) {
        EXPECT_NEAR(now[i].x, from[i].x + by.x, 0.5f) << when << ", element " << i;
        EXPECT_NEAR(now[i].y, from[i].y + by.y, 0.5f) << when << ", element " << i;
    }
}

TEST_P(HelpPanelTiming, BoardSlidesOutAndBack) {
    const BoardCase& c = GetParam();
    GameRun g(c.levels);
    ASSERT_TRUE(g.run("play " + std::to_string(c.set) + " 5"));
    vulmek::PlayController* gm = vulmek::PlayController::current(g.sim.engine());
    ASSERT_NE(gm, nullptr);
    const std::vector<eng::Vec3> rest = boardPositions(*gm);
    const eng::Vec3 away = eng::Vec3{0, 0, 0} - gm->mooveCase;
    ASSERT_NE(gm->helpPanel, nullptr);

    g.run("call exclamation");
    EXPECT_TRUE(gm->helpOn);
    EXPECT_TRUE(gm->transitionOn);
    EXPECT_TRUE(gm->helpPanel->scroll && gm->helpPanel->scroll->enabled);
    g.run("frames 10");  // 1/3 s: half way
    expectMovedBy(rest, boardPositions(*gm), away * 0.5f, "after 1/3 s");
    g.run("frames 10");  // 2/3 s: arrived
    expectMovedBy(rest, boardPositions(*gm), away, "after 2/3 s");
    EXPECT_NEAR(gm->helpPanel->localPosition.x, gm->mooveHelpPanel.x, 0.01f);

    // held off for 2 s from the press
    g.run("wait 1.2");
    EXPECT_TRUE(gm->transitionOn);
    g.run("call exclamation");
    EXPECT_TRUE(gm->helpOn);
    g.run("wait 0.2");
    EXPECT_FALSE(gm->transitionOn);

    g.run("call exclamation");
    EXPECT_FALSE(gm->helpOn);
    EXPECT_FALSE(gm->helpPanel->scroll && gm->helpPanel->scroll->enabled);
    g.run("wait 1");
    expectMovedBy(rest, boardPositions(*gm), eng::Vec3{0, 0, 0}, "closed");
    EXPECT_NEAR(gm->helpPanel->localPosition.x, gm->HelpPanelStart.x, 0.01f);
    EXPECT_EQ(g.dump()["panels"]["labels"]["helpButton"], "HeLP");
}

TEST_P(HelpPanelTiming, ConfirmationPanelGrowsAndShrinksIn0_2s) {
    const BoardCase& c = GetParam();
    GameRun g(c.levels);
    ASSERT_TRUE(g.run("play " + std::to_string(c.set) + " 5"));
    vulmek::PlayController* gm = vulmek::PlayController::current(g.sim.engine());
    ASSERT_NE(gm, nullptr);
    ASSERT_NE(gm->reloadpanel, nullptr);
    EXPECT_EQ(gm->reloadpanel->localScale.x, 0.f);
    EXPECT_FALSE(gm->reloadpanel->activeSelf());

    g.run("call reloadbuttonfonction");
    g.run("call reloadpanelfonction");
    EXPECT_TRUE(gm->reloadOn);
    EXPECT_TRUE(gm->reloadpanel->activeSelf());
    g.run("frames 2");
    const float part = gm->reloadpanel->localScale.x;
    EXPECT_GT(part, 0.f);
    EXPECT_LT(part, 1.f);
    g.run("frames 4");
    EXPECT_FLOAT_EQ(gm->reloadpanel->localScale.x, 1.f);
    EXPECT_FLOAT_EQ(gm->reloadpanel->localScale.z, 0.f);
    // a second press while it is open changes nothing
    g.run("call backbuttonfonction");
    g.run("call reloadpanelfonction");
    EXPECT_EQ(g.dump()["panels"]["question"], "Do you want to reload the level?");

    g.run("call noreloadpanel");
    EXPECT_FALSE(gm->reloadOn);
    EXPECT_FALSE(gm->reloadbutton);
    EXPECT_FALSE(gm->backbutton);
    g.run("frames 2");
    EXPECT_TRUE(gm->reloadpanel->activeSelf());
    g.run("frames 5");
    EXPECT_EQ(gm->reloadpanel->localScale.x, 0.f);
    EXPECT_FALSE(gm->reloadpanel->activeSelf());
    // "yes" with neither flag set does nothing
    g.run("call yesreloadpanel");
    g.run("frames 2");
    EXPECT_EQ(g.dump()["number"], c.set == 3 ? 12 : 13);
}

INSTANTIATE_TEST_SUITE_P(BothBoards, HelpPanelTiming,
                         ::testing::Values(BoardCase{"small", "tests/panels/levels/kinds6", 3},
                                           BoardCase{"large", "tests/panels/levels/kinds7", 4}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
