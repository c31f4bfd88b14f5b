// Audio output through SDL2_mixer: the synthesised effects played over one
// another on a pool of mixer channels, and the music looping on a channel of
// its own, each with its volume.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioOut.h"

namespace eng {

// Opens the default audio device and renders the game's sounds into it.
// Returns nullptr and says why in `error` when there is no usable device; the
// game then runs silent.
std::unique_ptr<AudioOut> createSdlAudio(std::string& error);

}  // namespace eng
