// The game's sounds, synthesised at start-up rather than shipped as files:
// six short effects and one looping music track, as 16-bit stereo PCM at
// 44.1 kHz. Rendering is deterministic (no clock, no global random state), so
// every run and every platform hears the same samples.
//
// Names are the ones the game plays them by: "Click1", "Click2", "slide",
// "merge", "destroy", "victory" and "music" (the loop).
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng::synth {

inline constexpr int kSampleRate = 44100;
inline constexpr int kChannels = 2;

struct Sound {
    std::string name;
    std::vector<int16_t> pcm;  // interleaved left, right
    bool loop = false;         // the music: its last frame runs on into its first

    size_t frames() const { return pcm.size() / kChannels; }
    double seconds() const { return static_cast<double>(frames()) / kSampleRate; }
};

// The seven names, effects first, the music last.
const std::vector<std::string>& soundNames();

// Renders one sound by name; an unknown name gives an empty sound. With
// `stop`, rendering (of the music: the effects take a few milliseconds) gives
// up soon after *stop becomes true and returns the sound empty; a sound that
// was not stopped has exactly the same samples as without `stop`.
Sound render(std::string_view name, const std::atomic<bool>* stop = nullptr);
std::vector<Sound> renderAll();

// The bytes of a canonical 44-byte-header PCM WAV file holding the sound.
std::string toWav(const Sound& s);

}  // namespace eng::synth
