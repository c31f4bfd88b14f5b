// Start-up through the real game: first run, later runs, resolution, frame rate.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "app/sim/Sim.h"
#include "shell/Preload.h"

namespace {

// One whole run of the game: building it starts the game, and leaving its scope ends it. Two runs
// given the same store path, one after the other, act as a restart.
struct GameRun {
    // Declared before sim, which receives it in its constructor, so it is built first and
    // destroyed last.
    std::ostringstream out;
    vulmek::Sim sim;
    GameRun(std::string lang, std::string store = {}, eng::IVec2 size = {1080, 2400})
        : sim(
              [&] {
                  vulmek::SimOptions o;
                  o.language = std::move(lang);
                  o.storePath = std::move(store);
                  o.size = size;
                  o.dataRoot = VULMEK_SOURCE_DIR;
                  o.echoLog = false;
                  return o;
              }(),
              out) {
        sim.start();
    }
    eng::SettingsStore& store() { return sim.engine().store(); }
};

}  // namespace

TEST(Preload, AFirstRunWritesEveryKeyAndLandsOnTheHomeScreen) {
    GameRun r("it");
    EXPECT_EQ(r.sim.engine().screenName(), "Accueil");
    auto& s = r.store();
    // The -1 default is a value a first run does not write, so it tells a missing key from a
    // stored 0.
    EXPECT_EQ(s.getInt("PlayerScore", -1), 0);
    EXPECT_EQ(s.getInt("LangueU", -1), 0) << "Italian falls back to English";
    for (int i = 0; i <= 398; ++i) EXPECT_TRUE(s.hasKey("cluesItem" + std::to_string(i))) << i;
    EXPECT_FALSE(s.hasKey("cluesItem399"));
    EXPECT_FALSE(s.hasKey("cluesItem400"));
    for (int n = 1; n <= 4; ++n) {
        // The two numbers are joined without a separator: n = 1 and j = 98 give
        // "levelMoreArray198".
        for (int j = 0; j <= 98; ++j)
            EXPECT_EQ(s.getInt("levelMoreArray" + std::to_string(n) + std::to_string(j), -1), 0);
        EXPECT_EQ(s.getInt("Score" + std::to_string(n), -1), 0);
        EXPECT_EQ(s.getInt("levelMore" + std::to_string(n), -1), 8);
    }
    // This is n = 1 with j = 99, one past the last entry.
    EXPECT_FALSE(s.hasKey("levelMoreArray199"));
    EXPECT_EQ(s.getFloat("volume", -1), 0.3f);
    EXPECT_EQ(s.getFloat("volumesound", -1), 0.3f);
    EXPECT_EQ(s.getInt("colorBlind", -1), 0);
    // In order: clue items, array entries, score, language, two volumes, the four "Score" keys,
    // colour blindness and the four "levelMore" keys. That makes 808, so an extra key fails the
    // test even if it is not named above.
    EXPECT_EQ(s.values().size(), 399u + 4 * 99 + 1 + 1 + 2 + 4 + 1 + 4);
}

TEST(Preload, DeviceLanguageDecidesOnlyTheFirstRun) {
    struct Case {
        const char* lang;
        int index;
    };
    for (Case c :
         {Case{"en", 0}, Case{"fr", 1}, Case{"de", 2}, Case{"es", 3}, Case{"it", 0}, Case{"pt", 0}}) {
        GameRun r(c.lang);
        EXPECT_EQ(r.store().getInt("LangueU", -1), c.index) << c.lang;
        EXPECT_EQ(r.sim.engine().instance<vulmek::Preload>()->languageInt, c.index) << c.lang;
    }
    char tmpl[] = "/tmp/vulmek-preload-XXXXXX";
    // mkdtemp writes the final name into its argument, which is why tmpl is a writable array.
    const std::string dir = ::mkdtemp(tmpl);
    const std::string store = dir + "/settings.json";
    { GameRun first("fr", store); }
    {
        GameRun second("de", store);
        EXPECT_EQ(second.store().getInt("LangueU", -1), 1) << "the saved language wins on later runs";
        EXPECT_EQ(second.sim.engine().instance<vulmek::Preload>()->languageInt, 1);
    }
    std::filesystem::remove_all(dir);
}

TEST(Preload, ZeroPointsIsNotAFirstRunButANegativeScoreIs) {
    char tmpl[] = "/tmp/vulmek-preload-XXXXXX";
    const std::string dir = ::mkdtemp(tmpl);
    const std::string store = dir + "/settings.json";
    {
        GameRun r("en", store);
        // A first run writes 0 here and 8 for "levelMore1", so 3 and 2 would be lost if the next
        // start took itself for a first run. The score is left at 0.
        r.store().setInt("LangueU", 3);
        r.store().setInt("levelMore1", 2);
    }
    {
        GameRun r("en", store);
        EXPECT_EQ(r.store().getInt("levelMore1"), 2) << "0 points: nothing is rewritten";
        EXPECT_EQ(r.sim.engine().instance<vulmek::Preload>()->languageInt, 3);
        r.store().deleteAll();
        r.store().setInt("PlayerScore", -1);  // what a reset leaves behind
    }
    {
        GameRun r("de", store);
        EXPECT_EQ(r.store().getInt("levelMore1"), 8);
        // The device language, German, counts again; the 3 saved earlier is gone.
        EXPECT_EQ(r.store().getInt("LangueU"), 2);
        EXPECT_EQ(r.store().getFloat("volume"), 0.3f);
    }
    std::filesystem::remove_all(dir);
}

TEST(Preload, RendersAtNativeSizeOverOnePointFourAndHoldsThirtyFramesPerSecond) {
    struct Case {
        eng::IVec2 native, render;
    };
    // The quotient is cut, not rounded: 1440 / 1.4 is 1028.57 and gives 1028, and 3200 / 1.4 is
    // 2285.71 and gives 2285.
    for (Case c :
         {Case{{1080, 2400}, {771, 1714}}, Case{{720, 1280}, {514, 914}}, Case{{1440, 3200}, {1028, 2285}}}) {
        GameRun r("en", {}, c.native);
        EXPECT_EQ(r.sim.platform().screenSize(), c.render);
        EXPECT_TRUE(r.sim.platform().fullscreen());
        EXPECT_EQ(r.sim.platform().targetFrameRate(), 30);
        // Disturbs the rate on purpose; a single frame has to be enough to restore it.
        r.sim.platform().setTargetFrameRate(60);
        r.sim.frames(1);
        EXPECT_EQ(r.sim.platform().targetFrameRate(), 30) << "the holder puts the frame rate back";
    }
}
