// The two volume sliders of the options screen. While the screen is shown the
// sliders drive the players and the saved settings every frame: "volume" for
// the music, "volumesound" for the effects.
#pragma once

#include <string>

#include "engine/Behaviour.h"
#include "shell/audio/AudioSource.h"

namespace eng {
class Element;
}

namespace vulmek {

class SliderAudio : public eng::Behaviour {
  public:
    AudioSource* musicPlayer = nullptr;    // the element tagged "audiosource"
    AudioSource* effectsPlayer = nullptr;  // the element tagged "soundmanager"
    eng::Element* volumeSlider = nullptr;  // music
    eng::Element* soundSlider = nullptr;   // effects
    // Names of the two slider elements on the screen.
    std::string volumeSliderName = "volumeSlider", soundSliderName = "soundSlider";
    float musicVolume = 0, musicSound = 0;

    SliderAudio();
    void configure(eng::Fields& fields) override;
    void start() override;
    void update() override;

    // Sets musicVolume and nothing else; the next frame takes the slider's value again.
    void updateVolume(float volume) { musicVolume = volume; }
    // Forgets the saved music volume and turns the music back up to full.
    void musicReset();

  private:
    // The slider values last written to the store.
    float writtenVolume_ = 0, writtenSound_ = 0;
};

}  // namespace vulmek
