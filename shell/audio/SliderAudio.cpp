// The volume sliders.
#include "shell/audio/SliderAudio.h"

#include <nlohmann/json.hpp>

#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Fields.h"

namespace vulmek {

namespace {
// Null both when no element has the tag and when the tagged one has no AudioSource, so each use of
// the result is checked.
AudioSource* playerTagged(eng::Engine& engine, std::string_view tag) {
    eng::Element* e = engine.findWithTag(tag);
    return e ? e->get<AudioSource>() : nullptr;
}
}  // namespace

SliderAudio::SliderAudio() {
    handler("musicReset", [this] { musicReset(); });
    // A slider's change binding has no argument: it passes the music slider's value.
    handler("updateVolume", [this] {
        if (volumeSlider && volumeSlider->slider) updateVolume(volumeSlider->slider->value);
    });
}

void SliderAudio::configure(eng::Fields& fields) {
    fields.read("volumeSlider", volumeSliderName);
    fields.read("soundSlider", soundSliderName);
}

void SliderAudio::start() {
    musicPlayer = playerTagged(engine(), "audiosource");
    effectsPlayer = playerTagged(engine(), "soundmanager");
    volumeSlider = engine().find(volumeSliderName, true);
    soundSlider = engine().find(soundSliderName, true);
    // An element without a slider part is dropped here, so later code can use volumeSlider->slider
    // after checking the element pointer alone.
    if (volumeSlider && !volumeSlider->slider) volumeSlider = nullptr;
    if (soundSlider && !soundSlider->slider) soundSlider = nullptr;

    auto& store = engine().store();
    musicVolume = store.getFloat("volume");
    musicSound = store.getFloat("volumesound");
    if (musicPlayer) musicPlayer->setVolume(musicVolume);
    if (effectsPlayer) effectsPlayer->setVolume(musicSound);
    // The sliders must take the saved values before the first update(), which copies slider to
    // setting: a slider left at its own value would overwrite what the player had saved.
    if (volumeSlider) volumeSlider->slider->value = musicVolume;
    if (soundSlider) soundSlider->slider->value = musicSound;
    writtenVolume_ = musicVolume;
    writtenSound_ = musicSound;
}

void SliderAudio::update() {
    auto& store = engine().store();
    // A volume is written when its slider moved, not every frame: a second copy of
    // the game on the same screen would otherwise take back the first one's volume.
    if (volumeSlider) {
        musicVolume = volumeSlider->slider->value;
        if (musicPlayer) musicPlayer->setVolume(musicVolume);
        // The key test matters after musicReset(): with the slider already at 1 and writtenVolume_
        // also 1, nothing has changed, yet the deleted key still has to be written again.
        if (musicVolume != writtenVolume_ || !store.hasKey("volume")) store.setFloat("volume", musicVolume);
        writtenVolume_ = musicVolume;
    }
    if (soundSlider) {
        musicSound = soundSlider->slider->value;
        if (effectsPlayer) effectsPlayer->setVolume(musicSound);
        if (musicSound != writtenSound_ || !store.hasKey("volumesound"))
            store.setFloat("volumesound", musicSound);
        writtenSound_ = musicSound;
    }
}

// The slider has to move along with the player, because update() sets the player from the slider
// each frame and would bring the old volume back. With a slider present, that next update() also
// saves the 1 again. The effects volume is untouched.
void SliderAudio::musicReset() {
    engine().store().deleteKey("volume");
    if (musicPlayer) musicPlayer->setVolume(1.0f);
    if (volumeSlider) volumeSlider->slider->value = 1.0f;
}

}  // namespace vulmek
