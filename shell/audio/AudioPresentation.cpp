// Registration of the sound and presentation classes.
#include "shell/audio/AudioPresentation.h"

#include "shell/audio/AudioSource.h"
#include "shell/audio/SliderAudio.h"
#include "shell/audio/SoundScript.h"
#include "shell/audio/Soundtrack.h"
#include "shell/presentation/CameraReflex.h"
#include "shell/presentation/Rotate.h"
#include "shell/presentation/ScreenResolution.h"

namespace vulmek {

// Adds the audio and screen presentation behaviours to the registry under the names by which a
// layout can ask for them; registerLayers() calls it after the board, play and menu layers, and
// only in builds that define VULMEK_HAVE_SHELL_AV.
void registerAudioPresentation(eng::BehaviourRegistry& registry) {
    registry.add<AudioSource>("AudioSource");
    registry.add<SoundScript>("SoundScript");
    registry.add<Soundtrack>("Soundtrack");
    registry.add<SliderAudio>("SliderAudio");
    registry.add<Rotate>("Rotate");
    registry.add<ScreenResolution>("ScreenResolution");
    registry.add<CameraReflex>("CameraReflex");
    registry.add<CameraReflexNew>("CameraReflexNew");
}

}  // namespace vulmek
