// The two players of the run and the volume sliders, through a real engine:
// music at "volume", effects at the square of "volumesound", one of each for
// the whole run, the sliders writing both keys every frame, the music reset,
// and the random choice between the two clicks.
#include <gtest/gtest.h>

#include "AvHarness.h"
#include "engine/Random.h"
#include "shell/audio/SliderAudio.h"
#include "shell/audio/SoundScript.h"
#include "shell/audio/Soundtrack.h"

using avtest::Harness;
using vulmek::SoundScript;

namespace {

// The sliders start at 0.9, a value no test here saves, so reading a saved volume back from them
// proves that the layout's value was replaced.
const char* kOptions = R"([
    { "name": "volumeSlider", "slider": { "value": 0.9 } },
    { "name": "soundSlider", "slider": { "value": 0.9 } },
    { "name": "Sliders", "behaviours": ["SliderAudio"] } ])";

// The lookup is dereferenced unchecked, so call this only while the screen that holds the slider
// is loaded. The reference is to the live slider, and tests assign through it to play the part of
// a drag.
eng::Slider& sliderOf(Harness& h, const char* name) {
    return *h.engine->find(name)->slider;
}

}  // namespace

TEST(AudioPlayers, FirstRunMusicStartsOnceAtTheSavedVolume) {
    Harness h;
    h.boot();
    ASSERT_TRUE(h.errors.empty()) << h.errors.front().str();
    // Fatal on failure, because front() below needs at least one recorded call.
    ASSERT_EQ(h.audio.count("music"), 1);
    EXPECT_EQ(h.audio.music, "music");
    EXPECT_FLOAT_EQ(h.audio.calls.front().volume, 0.3f);  // started at its level, never louder first
    EXPECT_FLOAT_EQ(h.audio.musicVolume, 0.3f);
}

// An empty store has neither volume key. The effect is still expected to reach the output, at
// volume 0, rather than being skipped.
TEST(AudioPlayers, AbsentKeysReadAsSilence) {
    Harness h(eng::StoreMap{});
    h.boot();
    EXPECT_FLOAT_EQ(h.audio.musicVolume, 0.0f);
    ASSERT_NE(h.engine->instance<SoundScript>(), nullptr);
    h.engine->instance<SoundScript>()->slide();
    ASSERT_EQ(h.audio.effects().size(), 1u);
    EXPECT_FLOAT_EQ(h.audio.effects()[0].volume, 0.0f);
}

// Each effect at the square of the effects setting, by its clip name.
struct EffectCase {
    float setting;
    void (SoundScript::*play)();
    const char* clip;
};

class AudioEffects : public testing::TestWithParam<EffectCase> {};

// Each case boots its own game, so exactly one effect is recorded and no earlier case can add to
// the list. The method to play comes from the table as a member pointer.
TEST_P(AudioEffects, PlayAtTheSquareOfTheSetting) {
    const auto& c = GetParam();
    Harness h(eng::StoreMap{{"volume", 0.3f}, {"volumesound", c.setting}});
    h.boot();
    ASSERT_NE(h.engine->instance<SoundScript>(), nullptr);
    (h.engine->instance<SoundScript>()->*c.play)();
    ASSERT_EQ(h.audio.effects().size(), 1u);
    EXPECT_EQ(h.audio.effects()[0].name, c.clip);
    // A setting of 0.3 must give 0.09 and 0.5 must give 0.25; the small tolerance absorbs float
    // rounding.
    EXPECT_NEAR(h.audio.effects()[0].volume, c.setting * c.setting, 1e-6);
}

// 0 and 1 are their own squares and only pin the ends of the range; the 0.3 and 0.5 rows are the
// ones that tell a square from a linear volume. The names also differ in places: fusion plays
// "merge" and victoire plays "victory".
INSTANTIATE_TEST_SUITE_P(AllEffects, AudioEffects,
                         testing::Values(EffectCase{0.3f, &SoundScript::slide, "slide"},
                                         EffectCase{0.3f, &SoundScript::fusion, "merge"},
                                         EffectCase{0.3f, &SoundScript::destroy, "destroy"},
                                         EffectCase{0.3f, &SoundScript::victoire, "victory"},
                                         EffectCase{1.0f, &SoundScript::victoire, "victory"},
                                         EffectCase{0.5f, &SoundScript::fusion, "merge"},
                                         EffectCase{0.0f, &SoundScript::slide, "slide"}));

TEST(AudioPlayers, EffectsAreReachableByHandlerName) {
    Harness h;
    h.boot();
    // These are handler names, not clip names. Each call must play exactly one effect, hence the
    // total of five below.
    for (const char* name : {"click", "slide", "fusion", "destroy", "victoire"})
        EXPECT_TRUE(h.engine->callHandler(name)) << name;
    EXPECT_EQ(h.audio.effects().size(), 5u);
}

TEST(AudioPlayers, BothPlayersSurviveScreenLoadsAndStayAlone) {
    Harness h;
    h.boot();
    // Kept from before the screen changes so that the same object can be recognised after them.
    SoundScript* effects = h.engine->instance<SoundScript>();
    ASSERT_NE(effects, nullptr);
    h.go("Accueil");
    h.go("EasyGrid");
    EXPECT_EQ(h.engine->instance<SoundScript>(), effects);
    // The tag counts catch a duplicate that a screen load might add, which the pointer comparison
    // alone would not show.
    EXPECT_EQ(h.engine->findAllWithTag("soundmanager").size(), 1u);
    EXPECT_EQ(h.engine->findAllWithTag("audiosource").size(), 1u);
    EXPECT_EQ(h.audio.count("music"), 1);  // never restarted by a screen change
    EXPECT_EQ(h.audio.count("stop"), 0);
    h.engine->instance<SoundScript>()->click();
    EXPECT_EQ(h.audio.effects().size(), 1u);
}

TEST(AudioPlayers, EachGameHasItsOwnPlayer) {
    // Two games in one process (a test, a tool) no longer share one player.
    Harness a, b;
    // Both games are booted before either player is looked up, so a player shared between them
    // would show as equal pointers.
    a.boot();
    b.boot();
    SoundScript* first = a.engine->instance<SoundScript>();
    SoundScript* second = b.engine->instance<SoundScript>();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    first->click();
    EXPECT_EQ(a.audio.effects().size(), 1u);
    EXPECT_TRUE(b.audio.effects().empty());
}

TEST(AudioPlayers, WithoutAudioOutputEverythingIsQuiet) {
    Harness h;
    // Cleared before boot, so the players have no output from their very start. They must still
    // exist and accept calls.
    h.platform.audioOut = nullptr;
    h.boot();
    ASSERT_NE(h.engine->instance<SoundScript>(), nullptr);
    h.engine->instance<SoundScript>()->click();
    h.engine->instance<SoundScript>()->victoire();
    // Runs the per-frame work without an output too, not just the direct calls.
    h.frames(3);
    EXPECT_TRUE(h.audio.calls.empty());
}

TEST(AudioPlayers, ClickFollowsThePlayersOwnGeneratorAndUsesBothSounds) {
    const uint64_t seed = 1234;
    Harness h(Harness::firstRunVolumes(), seed);
    h.boot();
    ASSERT_NE(h.engine->instance<SoundScript>(), nullptr);
    // The copy must be taken before the first click; a later one would start further along the
    // sequence and every prediction would be shifted.
    eng::Random expected(h.engine->instance<SoundScript>()->rnd);  // draw for draw what the player will draw
    int ones = 0;
    for (int i = 0; i < 64; ++i) {
        const int pick = expected.range(0, 2);
        ones += pick;
        h.engine->instance<SoundScript>()->click();
        ASSERT_EQ(h.audio.effects().back().name, pick == 0 ? "Click1" : "Click2") << "click " << i;
    }
    // A count of 0 would mean only Click1 was heard and 64 only Click2, so both limits are
    // excluded.
    EXPECT_GT(ones, 0);
    EXPECT_LT(ones, 64);
}

// Clicks draw from the effects player's own generator: however often the
// player clicked, the game's generator (which orders a board's appearance)
// gives the same numbers.
TEST(AudioPlayers, ClicksLeaveTheGamesGeneratorAlone) {
    // Each call builds a fresh game from the same seed, leaving the number of clicks as the only
    // difference between two results.
    auto gameDraws = [](int clicks) {
        Harness h(Harness::firstRunVolumes(), 99);
        h.boot();
        for (int i = 0; i < clicks; ++i) h.engine->instance<SoundScript>()->click();
        std::vector<uint64_t> draws;
        for (int i = 0; i < 4; ++i) draws.push_back(h.engine->random().next());
        return draws;
    };
    EXPECT_EQ(gameDraws(0), gameDraws(1));
    // With a shared generator, 17 clicks would have moved the game's draws along and the lists
    // would differ.
    EXPECT_EQ(gameDraws(0), gameDraws(17));
}

TEST(AudioPlayers, ClickSequenceDependsOnTheSeed) {
    auto sequence = [](uint64_t seed) {
        Harness h(Harness::firstRunVolumes(), seed);
        h.boot();
        std::string s;
        for (int i = 0; i < 32; ++i) {
            h.engine->instance<SoundScript>()->click();
            // Appends the last character of the last clip name, so Click1 then Click2 adds "12" to
            // the string.
            s += h.audio.effects().back().name.back();
        }
        return s;
    };
    EXPECT_EQ(sequence(7), sequence(7));
    // Two independent runs of 32 two-way picks would agree by chance about once in 2^32, and the
    // fixed seeds make the result repeatable.
    EXPECT_NE(sequence(7), sequence(8));
}

TEST(AudioVolumeSliders, StartFromTheSavedValues) {
    Harness h(eng::StoreMap{{"volume", 0.25f}, {"volumesound", 0.6f}});
    h.layouts["Options"] = kOptions;
    h.boot();
    h.go("Options");
    // The saved 0.25 and 0.6 must have replaced the layout's 0.9 by the time the screen is loaded.
    EXPECT_FLOAT_EQ(sliderOf(h, "volumeSlider").value, 0.25f);
    EXPECT_FLOAT_EQ(sliderOf(h, "soundSlider").value, 0.6f);
    EXPECT_FLOAT_EQ(h.audio.musicVolume, 0.25f);
    auto* sa = h.engine->findBehaviour<vulmek::SliderAudio>();
    ASSERT_NE(sa, nullptr);
    EXPECT_FLOAT_EQ(sa->musicVolume, 0.25f);
    EXPECT_FLOAT_EQ(sa->musicSound, 0.6f);
}

TEST(AudioVolumeSliders, EveryFrameDriveThePlayersAndTheSavedKeys) {
    Harness h;
    h.layouts["Options"] = kOptions;
    h.boot();
    h.go("Options");
    sliderOf(h, "volumeSlider").value = 0.0f;
    sliderOf(h, "soundSlider").value = 0.5f;
    // A single frame has to carry the slider values to the music and to both keys.
    h.frames(1);
    EXPECT_FLOAT_EQ(h.audio.musicVolume, 0.0f);  // silent at once
    // The -1 default separates a saved 0 from a missing key, which would otherwise both read as
    // silence.
    EXPECT_FLOAT_EQ(h.engine->store().getFloat("volume", -1), 0.0f);
    EXPECT_FLOAT_EQ(h.engine->store().getFloat("volumesound", -1), 0.5f);
    h.frames(1);
    h.engine->instance<SoundScript>()->slide();
    EXPECT_NEAR(h.audio.effects().back().volume, 0.25f, 1e-6);

    // A key removed behind the sliders' back is written again on the next frame.
    h.engine->store().deleteKey("volumesound");
    // The slider has not moved since, so this shows that the key is written every frame and not
    // only on a change.
    h.frames(1);
    EXPECT_FLOAT_EQ(h.engine->store().getFloat("volumesound", -1), 0.5f);
}

TEST(AudioVolumeSliders, SilencedMusicStaysSilentAfterARestart) {
    eng::StoreMap saved;
    {
        Harness h;
        h.layouts["Options"] = kOptions;
        h.boot();
        h.go("Options");
        sliderOf(h, "volumeSlider").value = 0.0f;
        h.frames(2);
        // Copied out before the scope ends and destroys the first game; the second one boots from
        // this map alone.
        saved = h.store->saved;  // what the store persisted
    }
    Harness again(saved);
    again.boot();
    // The music is still started once, at volume 0, rather than left out.
    ASSERT_EQ(again.audio.count("music"), 1);
    EXPECT_FLOAT_EQ(again.audio.musicVolume, 0.0f);
}

TEST(AudioVolumeSliders, MusicResetDeletesTheKeyAndTurnsTheMusicUp) {
    Harness h(eng::StoreMap{{"volume", 0.2f}, {"volumesound", 0.3f}});
    h.layouts["Options"] = kOptions;
    h.boot();
    h.go("Options");
    ASSERT_TRUE(h.engine->callHandler("musicReset"));
    // Has to be checked before another frame runs, since the next one writes the slider's value
    // back under this key.
    EXPECT_FALSE(h.engine->store().hasKey("volume"));
    EXPECT_FLOAT_EQ(h.audio.musicVolume, 1.0f);
    EXPECT_FLOAT_EQ(sliderOf(h, "volumeSlider").value, 1.0f);
    // The slider now stands at 1, so this frame recreates the deleted key with 1 instead of the
    // old 0.2.
    h.frames(1);
    EXPECT_FLOAT_EQ(h.engine->store().getFloat("volume", -1), 1.0f);
    EXPECT_FLOAT_EQ(h.audio.musicVolume, 1.0f);
}

TEST(AudioVolumeSliders, UpdateVolumeOnlyHoldsUntilTheNextFrame) {
    Harness h;
    h.layouts["Options"] = kOptions;
    h.boot();
    h.go("Options");
    auto* sa = h.engine->findBehaviour<vulmek::SliderAudio>();
    ASSERT_NE(sa, nullptr);
    // Compared after the call to show that updateVolume sends nothing to the audio output; it
    // changes the field while the slider and the saved key keep 0.3.
    const size_t before = h.audio.calls.size();
    sa->updateVolume(0.8f);
    EXPECT_FLOAT_EQ(sa->musicVolume, 0.8f);
    EXPECT_EQ(h.audio.calls.size(), before);  // nothing else changed
    EXPECT_FLOAT_EQ(h.engine->store().getFloat("volume"), 0.3f);
    // The frame copies the slider's 0.3 over the 0.8 set by hand.
    h.frames(1);
    EXPECT_FLOAT_EQ(sa->musicVolume, 0.3f);  // the slider's value again
}

TEST(AudioVolumeSliders, OtherScreensLeaveTheKeysAlone) {
    Harness h;
    h.layouts["Options"] = kOptions;
    h.boot();
    h.go("Options");
    // Options is visited first so that the sliders have existed and been left. If they were still
    // running, they would overwrite the 0.7 below with their own 0.3 within the three frames.
    h.go("Accueil");
    h.engine->store().setFloat("volume", 0.7f);
    h.frames(3);
    EXPECT_FLOAT_EQ(h.engine->store().getFloat("volume"), 0.7f);
    EXPECT_FLOAT_EQ(h.audio.musicVolume, 0.3f);  // volumes change only at a player's start or on screen 2
}
