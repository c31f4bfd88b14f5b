// The synthesised sounds: present, of a sensible length, below full scale,
// silent at their edges (no click when an effect starts or stops) and, for the
// music, continuous across the loop point.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>

#include "engine/audio/Synth.h"

using eng::synth::Sound;

namespace {

int peakOf(const Sound& s) {
    int p = 0;
    for (int16_t v : s.pcm) p = std::max(p, std::abs(static_cast<int>(v)));
    return p;
}

double rmsOf(const Sound& s) {
    double sum = 0;
    for (int16_t v : s.pcm) sum += static_cast<double>(v) * v;
    return std::sqrt(sum / static_cast<double>(s.pcm.size())) / 32768.0;
}

// Largest step between neighbouring frames of one channel, over the whole sound.
int largestStep(const Sound& s, int ch) {
    int m = 0;
    for (size_t i = 1; i < s.frames(); ++i)
        m = std::max(m, std::abs(s.pcm[2 * i + ch] - s.pcm[2 * (i - 1) + ch]));
    return m;
}

struct Expect {
    const char* name;
    double minSeconds, maxSeconds;
    bool loop;
};

const Expect kSounds[] = {
    {"Click1", 0.03, 0.25, false}, {"Click2", 0.03, 0.25, false}, {"slide", 0.1, 0.6, false},
    {"merge", 0.1, 0.8, false},    {"destroy", 0.2, 1.0, false},  {"victory", 0.8, 3.0, false},
    {"music", 30.0, 60.0, true},
};

class SynthSounds : public testing::TestWithParam<Expect> {
  protected:
    // Rendering the music takes a moment; render each sound once for all cases.
    static const Sound& sound(const std::string& name) {
        static std::vector<Sound> all = eng::synth::renderAll();
        for (auto& s : all)
            if (s.name == name) return s;
        static Sound none;
        return none;
    }
};

}  // namespace

TEST_P(SynthSounds, LengthAndLoopFlag) {
    const Sound& s = sound(GetParam().name);
    ASSERT_FALSE(s.pcm.empty()) << GetParam().name;
    EXPECT_EQ(s.pcm.size() % 2, 0u);
    EXPECT_GE(s.seconds(), GetParam().minSeconds);
    EXPECT_LE(s.seconds(), GetParam().maxSeconds);
    EXPECT_EQ(s.loop, GetParam().loop);
}

TEST_P(SynthSounds, AudibleButWellBelowFullScale) {
    const Sound& s = sound(GetParam().name);
    const int peak = peakOf(s);
    EXPECT_LT(peak, 32767 * 3 / 4) << "peak " << peak;  // at least 2.5 dB of headroom, never clipped
    EXPECT_GT(peak, 32767 / 5) << "peak " << peak;
    EXPECT_GT(rmsOf(s), 0.01);
}

TEST_P(SynthSounds, EdgesAreSilentOrSeamless) {
    const Sound& s = sound(GetParam().name);
    ASSERT_GE(s.frames(), 2u);
    const size_t last = s.frames() - 1;
    for (int ch = 0; ch < 2; ++ch) {
        if (s.loop) {
            // The step from the last frame back to the first is no larger than
            // the steps the music makes anyway: no click at the loop point.
            const int seam = std::abs(s.pcm[ch] - s.pcm[2 * last + ch]);
            EXPECT_LE(seam, largestStep(s, ch)) << "channel " << ch;
            EXPECT_LT(seam, 32767 / 50) << "channel " << ch;
        } else {
            EXPECT_LT(std::abs(s.pcm[ch]), 64) << "first frame, channel " << ch;
            EXPECT_LT(std::abs(s.pcm[2 * last + ch]), 64) << "last frame, channel " << ch;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(All, SynthSounds, testing::ValuesIn(kSounds),
                         [](const testing::TestParamInfo<Expect>& i) { return std::string(i.param.name); });

TEST(Synth, RenderingIsDeterministic) {
    for (const char* name : {"Click1", "destroy", "victory"})
        EXPECT_EQ(eng::synth::render(name).pcm, eng::synth::render(name).pcm) << name;
}

TEST(Synth, TheTwoClicksDiffer) {
    EXPECT_NE(eng::synth::render("Click1").pcm, eng::synth::render("Click2").pcm);
}

TEST(Synth, UnknownNameIsEmpty) {
    EXPECT_TRUE(eng::synth::render("nope").pcm.empty());
}

TEST(Synth, WavHeaderDescribesTheSamples) {
    const Sound s = eng::synth::render("Click1");
    const std::string wav = eng::synth::toWav(s);
    ASSERT_EQ(wav.size(), 44 + s.pcm.size() * 2);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    auto u32 = [&](size_t at) {
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(wav[at + static_cast<size_t>(i)]);
        return v;
    };
    EXPECT_EQ(u32(24), 44100u);
    EXPECT_EQ(u32(40), s.pcm.size() * 2);
    EXPECT_EQ(static_cast<uint8_t>(wav[22]), 2);   // channels
    EXPECT_EQ(static_cast<uint8_t>(wav[34]), 16);  // bits
}

// The start-up makes the music on a thread it may stop: stopped, the music
// comes back empty; not stopped, the stop flag changes no sample.
TEST(Synth, MusicRenderingStopsWhenAsked) {
    std::atomic<bool> stop{true};
    const Sound stopped = eng::synth::render("music", &stop);
    EXPECT_EQ(stopped.name, "music");
    EXPECT_TRUE(stopped.pcm.empty());
    stop = false;
    const Sound kept = eng::synth::render("music", &stop);
    EXPECT_EQ(kept.pcm, eng::synth::render("music").pcm);
    EXPECT_TRUE(kept.loop);
    EXPECT_EQ(eng::synth::render("Click1", &stop).pcm, eng::synth::render("Click1").pcm);
}
