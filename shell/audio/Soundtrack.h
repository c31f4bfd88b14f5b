// Set-up of the music player of the whole run: finds it by its tag
// "audiosource", sets its volume from the saved "volume" and keeps it across
// screens. The clip and its looping are the player's own (its AudioSource).
#pragma once

#include "engine/Behaviour.h"
#include "shell/audio/AudioSource.h"

namespace vulmek {

class Soundtrack : public eng::Behaviour {
  public:
    AudioSource* audiosource = nullptr;

    // After the settings holder has written the first-run values, before the
    // player itself starts the music.
    int startPriority() const override { return 10; }
    void start() override;
};

}  // namespace vulmek
