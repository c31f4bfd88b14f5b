// Audio output seen by the game: one-shot effects that may overlap, each with
// a volume, and one looping music track with a volume. Sounds are known by
// name ("Click1", "Click2", "slide", "merge", "destroy", "victory", "music").
#pragma once

#include <string_view>

namespace eng {

class AudioOut {
  public:
    virtual ~AudioOut() = default;
    virtual void playEffect(std::string_view name, float volume) = 0;
    virtual void playMusic(std::string_view name, float volume) = 0;  // loops; restarts only if another track
    virtual void setMusicVolume(float volume) = 0;
    virtual void stopMusic() = 0;
    virtual bool musicPlaying() const = 0;
};

}  // namespace eng
