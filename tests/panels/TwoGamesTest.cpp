// Two games in one process (a test, a tool) share nothing: hint mode, the
// language and reload seams, the play controller, its panels and the undo history are
// each game's own. Each of these was once reached through a global.
#include <gtest/gtest.h>

#include "PanelsSupport.h"
#include "board/Settings.h"
#include "play/Cancel.h"
#include "play/PlayCommon.h"
#include "play/PlayController.h"
#include "play/PlayPanels.h"

using panels::GameRun;

TEST(TwoGames, HintModeLanguageAndControllersAreEachGamesOwn) {
    GameRun a({}, "de"), b({}, "fr");
    ASSERT_TRUE(a.run("play 1 2"));
    ASSERT_TRUE(b.run("play 1 2"));
    a.run("wait 2");
    b.run("wait 2");
    EXPECT_EQ(vulmek::currentLanguage(a.sim.engine()), 2);
    EXPECT_EQ(vulmek::currentLanguage(b.sim.engine()), 1);

    vulmek::PlayController* ga = vulmek::PlayController::current(a.sim.engine());
    vulmek::PlayController* gb = vulmek::PlayController::current(b.sim.engine());
    ASSERT_NE(ga, nullptr);
    ASSERT_NE(gb, nullptr);
    EXPECT_NE(ga, gb);
    EXPECT_NE(a.sim.engine().instance<vulmek::Cancel>(), b.sim.engine().instance<vulmek::Cancel>());

    // Hint mode in one game does not stop the other's input.
    ASSERT_TRUE(a.run("hintmode on"));
    EXPECT_TRUE(vulmek::hintFlags(a.sim.engine()).clueOn);
    EXPECT_FALSE(vulmek::hintFlags(b.sim.engine()).clueOn);
    EXPECT_EQ(a.dump()["hints"]["clueOn"], true);
    EXPECT_EQ(b.dump()["hints"]["clueOn"], false);

    // Each game's panels are its own: the help opened in one stays closed in the other.
    const vulmek::PlayPanels* pa = a.sim.engine().instance<vulmek::PlayPanels>();
    const vulmek::PlayPanels* pb = b.sim.engine().instance<vulmek::PlayPanels>();
    ASSERT_NE(pa, nullptr);
    ASSERT_NE(pb, nullptr);
    EXPECT_NE(pa, pb);
    ASSERT_TRUE(b.run("call exclamation"));
    EXPECT_TRUE(pb->helpOn());
    EXPECT_FALSE(pa->helpOn());
    EXPECT_EQ(a.dump()["panels"]["help"], false);

    // A reload asked for in one game is not used up by the other.
    vulmek::reloadRequest(a.sim.engine()) = true;
    EXPECT_FALSE(vulmek::reloadRequest(b.sim.engine()));
}
