// The help panel and the confirmation panel in time, through the real game on both
// boards: every board element slides by mooveCase at 1.5 x its speed (arrived
// after 2/3 s), the button is held off for 2 s, the confirmation panel grows and
// shrinks over 0.2 s and is hidden once shrunk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PanelsSupport.h"
#include "play/PlayController.h"
#include "play/PlayPanels.h"

namespace {

using panels::GameRun;

// One row of test parameters. `levels` is the level folder handed to GameRun, and `set` goes into
// the "play" command and later selects the expected number.
struct BoardCase {
    const char* name;
    const char* levels;
    int set;
};

// Lets gtest print a failing parameter as "small" or "large" instead of dumping its raw bytes.
std::ostream& operator<<(std::ostream& o, const BoardCase& c) {
    return o << c.name;
}

class HelpPanelTiming : public ::testing::TestWithParam<BoardCase> {};

// Copies the positions in a fixed order (level text if there is one, tiles, cells, circles), so
// index i means the same element in two snapshots as long as the lists don't change between them.
std::vector<eng::Vec3> boardPositions(const vulmek::PlayController& gm, const vulmek::PlayPanels& p) {
    std::vector<eng::Vec3> out;
    if (p.levelText()) out.push_back(p.levelText()->localPosition);
    for (const auto* list : {&gm.tiles(), &gm.cells(), &gm.circles()})
        for (const eng::Element* e : *list) out.push_back(e->localPosition);
    return out;
}

// The size check guards the indexing of `now`. A failed ASSERT leaves only this helper, so the
// calling test carries on with its next step.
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
    const vulmek::PlayPanels* p = g.sim.engine().instance<vulmek::PlayPanels>();
    ASSERT_NE(p, nullptr);
    const std::vector<eng::Vec3> rest = boardPositions(*gm, *p);
    // The board leaves in the direction opposite to mooveCase: a mooveCase of (10, 0, 0) would put
    // every element 10 to the left of its rest position.
    const eng::Vec3 away = eng::Vec3{0, 0, 0} - p->mooveCase();
    ASSERT_NE(p->helpPanel(), nullptr);

    g.run("call exclamation");
    EXPECT_TRUE(p->helpOn());
    EXPECT_TRUE(p->transitionOn());
    EXPECT_TRUE(p->helpPanel()->scroll && p->helpPanel()->scroll->enabled);
    g.run("frames 10");  // 1/3 s: half way
    expectMovedBy(rest, boardPositions(*gm, *p), away * 0.5f, "after 1/3 s");
    g.run("frames 10");  // 2/3 s: arrived
    expectMovedBy(rest, boardPositions(*gm, *p), away, "after 2/3 s");
    EXPECT_NEAR(p->helpPanel()->localPosition.x, p->mooveHelpPanel().x, 0.01f);

    // held off for 2 s from the press
    g.run("wait 1.2");
    // 20 frames (about 0.67 s) plus 1.2 s make about 1.87 s since the press, still inside the 2 s
    // hold-off, so the next press must leave the help open. The further 0.2 s passes the limit.
    EXPECT_TRUE(p->transitionOn());
    g.run("call exclamation");
    EXPECT_TRUE(p->helpOn());
    g.run("wait 0.2");
    EXPECT_FALSE(p->transitionOn());

    g.run("call exclamation");
    EXPECT_FALSE(p->helpOn());
    EXPECT_FALSE(p->helpPanel()->scroll && p->helpPanel()->scroll->enabled);
    // One second outlasts the 2/3 s slide, so the board must be back at rest.
    g.run("wait 1");
    expectMovedBy(rest, boardPositions(*gm, *p), eng::Vec3{0, 0, 0}, "closed");
    EXPECT_NEAR(p->helpPanel()->localPosition.x, p->HelpPanelStart().x, 0.01f);
    EXPECT_EQ(g.dump()["panels"]["labels"]["helpButton"], "HeLP");
}

TEST_P(HelpPanelTiming, ConfirmationPanelGrowsAndShrinksIn0_2s) {
    const BoardCase& c = GetParam();
    GameRun g(c.levels);
    ASSERT_TRUE(g.run("play " + std::to_string(c.set) + " 5"));
    const vulmek::PlayPanels* p = g.sim.engine().instance<vulmek::PlayPanels>();
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->reloadpanel(), nullptr);
    EXPECT_EQ(p->reloadpanel()->localScale.x, 0.f);
    EXPECT_FALSE(p->reloadpanel()->activeSelf());

    // The first call selects which question is asked, the second opens the panel with it.
    g.run("call reloadbuttonfonction");
    g.run("call reloadpanelfonction");
    EXPECT_TRUE(p->reloadOn());
    EXPECT_TRUE(p->reloadpanel()->activeSelf());
    // Two frames of 1/30 s are a third of the 0.2 s growth, so the scale must lie strictly between
    // 0 and 1. Four more complete the six frames it takes.
    g.run("frames 2");
    const float part = p->reloadpanel()->localScale.x;
    EXPECT_GT(part, 0.f);
    EXPECT_LT(part, 1.f);
    g.run("frames 4");
    EXPECT_FLOAT_EQ(p->reloadpanel()->localScale.x, 1.f);
    EXPECT_FLOAT_EQ(p->reloadpanel()->localScale.z, 0.f);
    // a second press while it is open changes nothing
    g.run("call backbuttonfonction");
    g.run("call reloadpanelfonction");
    // Had the second press been taken, the question would now be the one about going back to the
    // menu.
    EXPECT_EQ(g.dump()["panels"]["question"], "Do you want to reload the level?");

    g.run("call noreloadpanel");
    EXPECT_FALSE(p->reloadOn());
    EXPECT_FALSE(p->reloadbutton());
    EXPECT_FALSE(p->backbutton());
    // Part-way through shrinking the panel must still be active. The five frames that follow bring
    // the total to seven, one beyond the 0.2 s.
    g.run("frames 2");
    EXPECT_TRUE(p->reloadpanel()->activeSelf());
    g.run("frames 5");
    EXPECT_EQ(p->reloadpanel()->localScale.x, 0.f);
    EXPECT_FALSE(p->reloadpanel()->activeSelf());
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
