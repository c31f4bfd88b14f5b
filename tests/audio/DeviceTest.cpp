// The two device back ends: SDL2_mixer output on SDL's dummy driver (no sound
// card needed) and the V4L2 camera source, whose pixel conversion is checked
// on known colours and which must behave on a machine without any camera.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>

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
