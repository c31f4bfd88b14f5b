// The SDL output makes the music on a background thread while the game
// already runs: requests that arrive before the music exists are kept (the
// music starts once its sound is taken over) or dropped (stopped meanwhile),
// the effects play from the start, and the music that finally plays is the
// synthesiser's own, sample for sample. On SDL's dummy driver.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <future>
#include <thread>

#include "engine/audio/SdlAudio.h"
#include "engine/audio/Synth.h"

namespace {

// Holds the background thread before it starts on the music until release().
struct Gate {
    std::promise<void> open;
    std::shared_future<void> opened = open.get_future().share();
    bool released = false;
    eng::SdlAudioOptions options() {
        eng::SdlAudioOptions o;
        o.beforeBackground = [f = opened] { f.wait(); };
        return o;
    }
    void release() {
        if (!released) open.set_value();
        released = true;
    }
    ~Gate() { release(); }  // never leave the thread (and the output's destructor) waiting
};

std::unique_ptr<eng::SdlAudioOut> openDummy(eng::SdlAudioOptions options = {}) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto audio = eng::createSdlAudio(error, std::move(options));
    EXPECT_NE(audio, nullptr) << error;
    return audio;
}

int effectsPlaying() {
    int n = 0;
    for (int ch = 1; ch < Mix_AllocateChannels(-1); ++ch) n += Mix_Playing(ch) != 0;
    return n;
}

// The chunk on the music's channel holds exactly the synthesised music.
void expectTheSynthesisedMusicOnItsChannel() {
    ASSERT_NE(Mix_Playing(0), 0);
    const Mix_Chunk* chunk = Mix_GetChunk(0);
    ASSERT_NE(chunk, nullptr);
    const eng::synth::Sound music = eng::synth::render("music");
    ASSERT_EQ(chunk->alen, music.pcm.size() * sizeof(int16_t));
    EXPECT_EQ(std::memcmp(chunk->abuf, music.pcm.data(), chunk->alen), 0);
}

}  // namespace

TEST(SdlAudioLoading, RequestsBeforeTheMusicExistsAreKeptAndItPlaysOnceMade) {
    Gate gate;
    auto audio = openDummy(gate.options());
    ASSERT_NE(audio, nullptr);
    EXPECT_TRUE(audio->loading());

    // The effects are there from the start.
    audio->playEffect("Click1", 0.5f);
    audio->playEffect("victory", 1.0f);
    EXPECT_EQ(effectsPlaying(), 2);
    audio->playEffect("music", 1.0f);  // still no effect, made or not
    EXPECT_EQ(effectsPlaying(), 2);

    // The music is asked for before it exists: it counts as playing, at its
    // volume, but nothing sounds on its channel yet.
    audio->playMusic("music", 0.3f);
    EXPECT_TRUE(audio->musicPlaying());
    EXPECT_EQ(Mix_Playing(0), 0);
    EXPECT_EQ(Mix_Volume(0, -1), 38);
    audio->playMusic("no such track", 1.0f);  // unknown: no track change
    EXPECT_TRUE(audio->musicPlaying());
    audio->playMusic("music", 0.5f);  // the same track again, and a new volume
    audio->update();                  // frames go by while the music is held back
    audio->update();
    EXPECT_TRUE(audio->loading());
    EXPECT_TRUE(audio->musicPlaying());
    EXPECT_EQ(Mix_Playing(0), 0);

    gate.release();
    audio->finishLoading();
    EXPECT_FALSE(audio->loading());
    EXPECT_TRUE(audio->musicPlaying());
    expectTheSynthesisedMusicOnItsChannel();
    EXPECT_EQ(Mix_Volume(0, -1), 64) << "the volume asked for last, while the music was being made";
    // Playing now as before: the same track is not restarted, stopping stops it.
    audio->playMusic("music", 0.5f);
    EXPECT_TRUE(audio->musicPlaying());
    audio->stopMusic();
    EXPECT_FALSE(audio->musicPlaying());
    EXPECT_EQ(Mix_Playing(0), 0);
}

TEST(SdlAudioLoading, TheFrameUpdateStartsTheWaitingMusic) {
    Gate gate;
    auto audio = openDummy(gate.options());
    ASSERT_NE(audio, nullptr);
    audio->playMusic("music", 0.3f);
    gate.release();
    // What the desktop platform does once a frame, until the music is made.
    while (audio->loading()) {
        audio->update();
        std::this_thread::yield();
    }
    EXPECT_TRUE(audio->musicPlaying());
    expectTheSynthesisedMusicOnItsChannel();
}

TEST(SdlAudioLoading, MusicStoppedBeforeItExistsDoesNotStart) {
    Gate gate;
    auto audio = openDummy(gate.options());
    ASSERT_NE(audio, nullptr);
    audio->playMusic("music", 0.3f);
    audio->stopMusic();
    EXPECT_FALSE(audio->musicPlaying());
    gate.release();
    audio->finishLoading();
    EXPECT_FALSE(audio->musicPlaying());
    EXPECT_EQ(Mix_Playing(0), 0);
    // Asked for afterwards, it starts at once.
    audio->playMusic("music", 0.3f);
    EXPECT_TRUE(audio->musicPlaying());
    expectTheSynthesisedMusicOnItsChannel();
}

TEST(SdlAudioLoading, MusicAskedForAfterItIsMadeStartsAtOnce) {
    auto audio = openDummy();
    ASSERT_NE(audio, nullptr);
    audio->finishLoading();
    EXPECT_FALSE(audio->musicPlaying());
    EXPECT_EQ(Mix_Playing(0), 0);
    audio->playMusic("music", 0.3f);
    expectTheSynthesisedMusicOnItsChannel();
}

// Closing while the music is still being made neither hangs nor leaves the
// thread writing into a closed output, and the next output makes it afresh.
TEST(SdlAudioLoading, ClosesWhileTheMusicIsBeingMade) {
    {
        Gate gate;
        auto audio = openDummy(gate.options());
        ASSERT_NE(audio, nullptr);
        audio->playMusic("music", 0.3f);
        gate.release();
        audio.reset();
    }
    auto audio = openDummy();
    ASSERT_NE(audio, nullptr);
    audio->playMusic("music", 0.3f);
    audio->finishLoading();
    EXPECT_TRUE(audio->musicPlaying());
    expectTheSynthesisedMusicOnItsChannel();
}
