// Audio output through SDL2_mixer: the synthesised effects played over one
// another on a pool of mixer channels, and the music looping on a channel of
// its own, each with its volume.
//
// The effects are synthesised while the device opens (a few milliseconds);
// the music, most of the start-up's synthesis, is made on a background thread
// so that the first frame does not wait for it. Only the finished PCM buffer
// crosses threads: every mixer call stays on the game's thread, which takes
// the buffer over in update(). Music asked for before its buffer exists
// starts as soon as it is taken over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioOut.h"

namespace eng {

class SdlAudioOut : public AudioOut {
  public:
    // Game thread, once a frame: takes over the sounds the background thread
    // has finished and starts the music if it was waiting for its sound.
    virtual void update() = 0;
    // True while the background thread is still making sounds.
    virtual bool loading() const = 0;
    // Waits for the background thread to finish, then update().
    virtual void finishLoading() = 0;
    // The process is about to end: the sound fades out within the next
    // buffer (waited for, at most a little over one) and from then on the
    // device plays silence; destroying this object then leaves the device
    // open for the system to close with the process, rather than waiting for
    // it to drain. True once the fade was played. Only for the program's exit.
    virtual bool endForExit() = 0;
    // Tests: `observer` sees every buffer as it leaves the mixer (on the device's thread).
    virtual void observeOutput(std::function<void(const int16_t*, size_t)> observer) = 0;
};

struct SdlAudioOptions {
    // Tests: run on the background thread before it starts on the music, so a
    // test can hold it there and know its requests come before the music exists.
    std::function<void()> beforeBackground;
    // What the system's sound library says while the device is probed (eight
    // lines from ALSA on a machine with no sound card) goes to the terminal only
    // when asked for; the game's own one-line "no sound" is said either way.
    bool verbose = false;
};

// Opens the default audio device and renders the game's sounds into it.
// Returns nullptr and says why in `error` when there is no usable device; the
// game then runs silent.
std::unique_ptr<SdlAudioOut> createSdlAudio(std::string& error, SdlAudioOptions options = {});

}  // namespace eng
