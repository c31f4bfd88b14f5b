// Web Audio output: the synthesised sounds (made in a worker, vulmek-synth.js)
// are handed to the browser once as AudioBuffers at the output's rate
// (converted once where it is not the sounds' own); effects are one-shot buffer sources, the music one
// looping source, each through its own gain. Browsers allow sound only after the player touches the page, so
// the context is made (and the music started) on the first touch, click or key; it is suspended while the
// page is hidden.
#pragma once

#include <string>
#include <string_view>

#include "engine/audio/AudioOut.h"

namespace eng {

class WebAudio : public AudioOut {
  public:
    // Without Web Audio every call does nothing. The sounds are rendered by renderNext().
    WebAudio();
    bool available() const { return available_; }
    // Called once a frame after the first: starts the worker that makes the
    // sounds; where it fails, renders one more of them here and hands it to
    // the page. False once there is nothing more to do here.
    bool renderNext();

    void playEffect(std::string_view name, float volume) override;
    void playMusic(std::string_view name, float volume) override;
    void setMusicVolume(float volume) override;
    void stopMusic() override;
    bool musicPlaying() const override { return !music_.empty(); }

  private:
    bool available_ = false;
    size_t rendered_ = 0;
    enum class Worker { NotAsked, Working, Failed } worker_ = Worker::NotAsked;
    std::string music_;
};

}  // namespace eng
