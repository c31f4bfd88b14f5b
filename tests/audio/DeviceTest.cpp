// The two device back ends: SDL2_mixer output on SDL's dummy driver (no sound
// card needed) and the V4L2 camera source, whose pixel conversion is checked
// on known colours and which must behave on a machine without any camera.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "engine/audio/SdlAudio.h"
#include "engine/camera/V4l2Camera.h"

namespace {

struct DummyDriver {
    DummyDriver() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

}  // namespace

TEST(SdlAudio, PlaysOnTheDummyDevice) {
    DummyDriver dummy;
    std::string error;
    auto audio = eng::createSdlAudio(error);
    ASSERT_NE(audio, nullptr) << error;
    EXPECT_FALSE(audio->musicPlaying());
    audio->playMusic("music", 0.3f);
    EXPECT_TRUE(audio->musicPlaying());
    audio->playMusic("music", 0.5f);  // the same track again: keeps playing
    EXPECT_TRUE(audio->musicPlaying());
    for (int i = 0; i < 40; ++i)
        audio->playEffect(i % 2 ? "Click1" : "merge", 0.09f);  // more than there are channels
    audio->playEffect("no such sound", 1.0f);
    audio->playEffect("music", 1.0f);  // the music is not an effect
    audio->setMusicVolume(0.0f);
    EXPECT_TRUE(audio->musicPlaying());
    audio->stopMusic();
    EXPECT_FALSE(audio->musicPlaying());
    audio->playMusic("no such track", 1.0f);
    EXPECT_FALSE(audio->musicPlaying());
}

// Every effect sounds at its own volume from its first sample: the channel it
// plays on has that volume, whatever the channel played before.
TEST(SdlAudio, EachEffectPlaysAtItsOwnVolume) {
    DummyDriver dummy;
    std::string error;
    auto audio = eng::createSdlAudio(error);
    ASSERT_NE(audio, nullptr) << error;
    audio->playMusic("music", 0.3f);
    const float volumes[] = {1.0f, 0.09f, 0.5f, 0.0f};
    for (float v : volumes) audio->playEffect("victory", v);  // long enough to still play
    std::vector<int> playing;
    for (int ch = 1; ch < Mix_AllocateChannels(-1); ++ch)
        if (Mix_Playing(ch)) playing.push_back(Mix_Volume(ch, -1));
    ASSERT_EQ(playing.size(), 4u);
    EXPECT_EQ(playing, (std::vector<int>{128, 12, 64, 0}));  // round(volume × 128), in the order played
    EXPECT_EQ(Mix_Volume(0, -1), 38) << "the music's channel keeps the music's volume";
}

TEST(SdlAudio, OpensAgainAfterClosing) {
    DummyDriver dummy;
    for (int i = 0; i < 2; ++i) {
        std::string error;
        auto audio = eng::createSdlAudio(error);
        ASSERT_NE(audio, nullptr) << error;
        audio->playMusic("music", 0.3f);
        EXPECT_TRUE(audio->musicPlaying());
    }
}

TEST(SdlAudio, NoDeviceGivesNullAndAReason) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::string error;
    auto audio = eng::createSdlAudio(error);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_EQ(audio, nullptr);
    EXPECT_FALSE(error.empty());
}

struct YuyvCase {
    uint8_t y, u, v;
    uint8_t r, g, b;
};

class Yuyv : public testing::TestWithParam<YuyvCase> {};

TEST_P(Yuyv, KnownColours) {
    const auto& c = GetParam();
    // Two pixels sharing U and V, the second with Y = 16 (black).
    const uint8_t row[4] = {c.y, c.u, 16, c.v};
    std::vector<uint8_t> rgba;
    eng::v4l2::yuyvToRgba(row, 2, 1, 4, rgba);
    ASSERT_EQ(rgba.size(), 8u);
    EXPECT_NEAR(rgba[0], c.r, 2);
    EXPECT_NEAR(rgba[1], c.g, 2);
    EXPECT_NEAR(rgba[2], c.b, 2);
    EXPECT_EQ(rgba[3], 255);
    EXPECT_EQ(rgba[7], 255);
}

INSTANTIATE_TEST_SUITE_P(Bt601, Yuyv,
                         testing::Values(YuyvCase{235, 128, 128, 255, 255, 255},  // white
                                         YuyvCase{16, 128, 128, 0, 0, 0},         // black
                                         YuyvCase{126, 128, 128, 128, 128, 128},  // grey
                                         YuyvCase{81, 90, 240, 255, 0, 0},        // red
                                         YuyvCase{145, 54, 34, 0, 255, 0},        // green
                                         YuyvCase{41, 240, 110, 0, 0, 255}));     // blue

TEST(Yuyv, RowStrideAndOddWidth) {
    // 3 × 2 picture, rows padded to 8 bytes; the padding must not be read as pixels.
    const uint8_t px[16] = {235, 128, 235, 128, 16,  128, 0xEE, 0xEE,   // white white black
                            16,  128, 16,  128, 235, 128, 0xEE, 0xEE};  // black black white
    std::vector<uint8_t> rgba;
    eng::v4l2::yuyvToRgba(px, 3, 2, 8, rgba);
    ASSERT_EQ(rgba.size(), 3u * 2u * 4u);
    const int expected[6] = {255, 255, 0, 0, 0, 255};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(rgba[static_cast<size_t>(4 * i)], expected[i], 2) << "pixel " << i;
}

TEST(Mjpeg, RejectsWhatIsNotAJpeg) {
    std::vector<uint8_t> rgba;
    int w = -1, h = -1;
    const uint8_t junk[] = {0xFF, 0xD8, 0xFF, 0x00, 1, 2, 3, 4, 5};
    EXPECT_FALSE(eng::v4l2::mjpegToRgba(junk, sizeof junk, rgba, w, h));
    EXPECT_FALSE(eng::v4l2::mjpegToRgba(nullptr, 0, rgba, w, h));
    EXPECT_EQ(w, -1);
}

TEST(V4l2Camera, BehavesWithoutACamera) {
    auto camera = eng::createV4l2Camera();
    ASSERT_NE(camera, nullptr);
    const auto devices = camera->devices();  // whatever this machine has; often none
    for (const auto& d : devices) {
        EXPECT_FALSE(d.name.empty());
        EXPECT_FALSE(d.frontFacing);  // V4L2 cannot tell
    }
    EXPECT_FALSE(camera->open("no such camera"));
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    EXPECT_FALSE(camera->latestFrame(rgba, w, h));  // nothing open
    camera->close();
    camera->close();
}

// At the game's exit the sound ends in a fade to silence within one buffer,
// and nothing sounds after it, whatever still plays or is asked for later.
TEST(SdlAudio, TheExitFadesTheLastBufferToSilence) {
    DummyDriver dummy;
    std::string error;
    auto audio = eng::createSdlAudio(error);
    ASSERT_NE(audio, nullptr) << error;
    audio->finishLoading();
    std::mutex m;
    std::vector<std::vector<int16_t>> buffers;
    audio->observeOutput([&](const int16_t* s, size_t n) {
        std::lock_guard<std::mutex> lock(m);
        buffers.emplace_back(s, s + n);
    });
    audio->playMusic("music", 1.0f);
    audio->playEffect("victory", 1.0f);
    // Until the music sounds in what leaves the mixer.
    auto loud = [](const std::vector<int16_t>& b) {
        int peak = 0;
        for (int16_t v : b) peak = std::max(peak, std::abs(static_cast<int>(v)));
        return peak;
    };
    for (int i = 0; i < 100; ++i) {
        {
            std::lock_guard<std::mutex> lock(m);
            if (!buffers.empty() && loud(buffers.back()) > 1000) break;
        }
        SDL_Delay(10);
    }
    size_t before = 0;
    {
        std::lock_guard<std::mutex> lock(m);
        ASSERT_FALSE(buffers.empty());
        ASSERT_GT(loud(buffers.back()), 1000) << "the music never sounded";
        before = buffers.size();
    }
    ASSERT_TRUE(audio->endForExit());
    audio->playEffect("merge", 1.0f);  // asked for after the fade: never heard
    SDL_Delay(80);                     // a few more buffers
    {
        std::lock_guard<std::mutex> lock(m);
        ASSERT_GT(buffers.size(), before + 1);
        // Silence from some buffer on; the one before it is the fade: still
        // sounding, it ends at nothing and falls without a step (its tail
        // quieter than its head).
        size_t silent = before;
        while (silent < buffers.size() && loud(buffers[silent]) > 0) ++silent;
        ASSERT_LT(silent, buffers.size()) << "nothing fell silent";
        ASSERT_GT(silent, before) << "the sound stopped before the exit asked";
        const size_t fade = silent - 1;
        const std::vector<int16_t>& f = buffers[fade];
        ASSERT_GT(loud(f), 0);
        EXPECT_LE(std::abs(static_cast<int>(f[f.size() - 1])), 1);
        EXPECT_LE(std::abs(static_cast<int>(f[f.size() - 2])), 1);
        const std::vector<int16_t> head(f.begin(), f.begin() + static_cast<long>(f.size() / 8)),
            tail(f.end() - static_cast<long>(f.size() / 8), f.end());
        EXPECT_LT(loud(tail), loud(head) / 4 + 2);
        for (size_t i = fade + 1; i < buffers.size(); ++i) EXPECT_EQ(loud(buffers[i]), 0) << "buffer " << i;
    }
    audio->observeOutput(nullptr);
    audio.reset();
    // What the process's end does for the game: close what was left open.
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
