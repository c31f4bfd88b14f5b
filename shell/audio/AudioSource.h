// An audio player on a screen element: the clip it plays, whether it loops,
// and its own volume. The music player loops its clip on the platform's music
// track; the effects player plays one-shot clips over one another, each at the
// player's volume times the scale it is given. Without audio output (no
// device, or a platform without sound) every call quietly does nothing.
#pragma once

#include <string>
#include <string_view>

#include "engine/Behaviour.h"

namespace eng {
class AudioOut;
}

namespace vulmek {

class AudioSource : public eng::Behaviour {
  public:
    std::string clip;          // "" = none; the music player's is "music"
    bool loop = false;         // plays on the looping music track
    bool playOnAwake = false;  // starts playing when its screen starts

    // Starts after the components that set the volume from the saved
    // settings, so the music never starts at the wrong level.
    int startPriority() const override { return 20; }
    void configure(eng::Fields& fields) override;
    void start() override;
    void onDestroy() override;

    float volume() const { return volume_; }
    // Clamped to 0 … 1; a playing music track follows at once.
    void setVolume(float v);
    void play();
    void stop();
    bool isPlaying() const;
    // One effect over anything still sounding, at volume() × volumeScale.
    void playOneShot(std::string_view effect, float volumeScale);

  private:
    eng::AudioOut* out() const;
    float volume_ = 1.0f;
    bool playingMusic_ = false;
};

}  // namespace vulmek
