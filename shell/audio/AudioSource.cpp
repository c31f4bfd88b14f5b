// The audio player behaviour, on top of the platform's audio output.
#include "shell/audio/AudioSource.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/audio/AudioOut.h"

namespace vulmek {

void AudioSource::configure(eng::Fields& fields) {
    fields.read("clip", clip);
    fields.read("loop", loop);
    fields.read("playOnAwake", playOnAwake);
    // Goes through setVolume so that a configured value outside 0 to 1 is clamped before play()
    // hands it to the output.
    if (float v; fields.read("volume", v)) setVolume(v);
}

void AudioSource::start() {
    if (playOnAwake) play();
}

void AudioSource::onDestroy() {
    // Stops only a looping clip that this player started; an effect already handed to the output
    // is left alone.
    if (playingMusic_) stop();
}

eng::AudioOut* AudioSource::out() const {
    // The engine is checked first, so setVolume() also works on an element that has none yet: the
    // value is kept for the next play().
    return element().engine() ? engine().platform().audio() : nullptr;
}

void AudioSource::setVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
    if (playingMusic_)
        if (auto* o = out()) o->setMusicVolume(volume_);
}

void AudioSource::play() {
    if (clip.empty()) return;
    auto* o = out();
    if (!o) return;
    if (loop) {
        o->playMusic(clip, volume_);
        playingMusic_ = true;
    } else {
        o->playEffect(clip, volume_);
    }
}

void AudioSource::stop() {
    if (!playingMusic_) return;
    // Cleared before the output is looked up, so the state is right even when there is no output.
    playingMusic_ = false;
    if (auto* o = out()) o->stopMusic();
}

bool AudioSource::isPlaying() const {
    auto* o = out();
    return playingMusic_ && o && o->musicPlaying();
}

void AudioSource::playOneShot(std::string_view effect, float volumeScale) {
    // Frames the player never sees (a level brought back at start-up) make no sound.
    if (engine().unseen()) return;
    if (effect.empty()) return;
    // The scale can only lower the volume: at volume 0.5, a scale of 0.5 plays at 0.25, and a
    // scale of 3 counts as 1.
    if (auto* o = out()) o->playEffect(effect, volume_ * std::clamp(volumeScale, 0.0f, 1.0f));
}

}  // namespace vulmek
