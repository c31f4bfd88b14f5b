// vulmek-synth.js: the game's sounds made in a Web Worker, so that the page's
// own thread never spends the half second (two on a slow phone) the music
// takes to synthesise. The effects come first, the clicks before everything,
// so the first touch finds a sound to play; each sound is posted to the page
// as it is done (web/index.html's WebAudio side takes it), then the worker ends.
// This file holds JavaScript (EM_JS) that the C++ formatter would break.
// clang-format off
#include <emscripten.h>

#include "engine/audio/Synth.h"

namespace {

EM_JS(void, vulmek_synth_post, (const char* name, const short* pcm, int frames, int rate, int loop), {
    // Interleaved 16-bit samples as the game made them, and the two channels
    // as floats: the page copies those into an AudioBuffer without a loop of
    // its own over every sample.
    var samples = HEAP16.slice(pcm >> 1, (pcm >> 1) + 2 * frames);
    var left = new Float32Array(frames), right = new Float32Array(frames);
    for (var i = 0; i < frames; i++) {
        left[i] = samples[2 * i] / 32768;
        right[i] = samples[2 * i + 1] / 32768;
    }
    postMessage({ name: UTF8ToString(name), samples: samples, left: left, right: right, frames: frames, rate: rate,
                  loop: !!loop }, [samples.buffer, left.buffer, right.buffer]);
});

EM_JS(void, vulmek_synth_done, (), { postMessage({ done: true }); close(); });

}  // namespace

int main() {
    for (const std::string& name : eng::synth::soundNames()) {
        const eng::synth::Sound s = eng::synth::render(name);
        vulmek_synth_post(s.name.c_str(), s.pcm.data(), static_cast<int>(s.frames()), eng::synth::kSampleRate,
                          s.loop ? 1 : 0);
    }
    vulmek_synth_done();
    return 0;
}
