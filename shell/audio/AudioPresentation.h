// Registration of the sound and presentation classes: AudioSource,
// SoundScript, Soundtrack, SliderAudio, Rotate, ScreenResolution, CameraReflex
// and CameraReflexNew, each under its class name.
#pragma once

#include "engine/Behaviour.h"

namespace vulmek {

void registerAudioPresentation(eng::BehaviourRegistry& registry);

}  // namespace vulmek
