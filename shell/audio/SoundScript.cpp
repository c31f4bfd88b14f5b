// The effects player.
#include "shell/audio/SoundScript.h"

#include <nlohmann/json.hpp>

#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Fields.h"

namespace vulmek {

// Gives the game one place to ask for a sound effect: each effect method picks a clip name and
// play() hands it to the AudioSource on the same element. start() publishes the instance, keeps
// the element across screens and makes sure that an AudioSource exists. Until then Audio is null
// and a request is dropped silently.
SoundScript::SoundScript() {
    handler("click", [this] { click(); });
    handler("slide", [this] { slide(); });
    handler("fusion", [this] { fusion(); });
    handler("destroy", [this] { destroy(); });
    handler("victoire", [this] { victoire(); });
}

void SoundScript::configure(eng::Fields& fields) {
    for (auto [key, field] : {std::pair{"Click1", &Click1},
                              {"Click2", &Click2},
                              {"Slide", &Slide},
                              {"Fusion", &Fusion},
                              {"Victoire", &Victoire},
                              {"Destroy", &Destroy}})
        fields.read(key, *field);
}

void SoundScript::start() {
    engine().setInstance(kInstanceName, this);
    // Takes one number from the game's generator, however many clicks follow; another draw here
    // would shift the numbers the game gets afterwards.
    rnd.reseed(engine().random().next());
    engine().keepAcrossScreens(element());
    Audio = element().get<AudioSource>();
    // A player made here needs no clip of its own, since effects are passed to playOneShot() by
    // name.
    if (!Audio) Audio = static_cast<AudioSource*>(element().addBehaviour(std::make_unique<AudioSource>()));
    Audio->setVolume(engine().store().getFloat("volumesound"));
    // Also now, not only from the first update: an effect asked for in this
    // very frame already plays at the saved level.
    soundVolume = Audio->volume();
}

void SoundScript::update() {
    if (Audio) soundVolume = Audio->volume();
}

void SoundScript::play(const std::string& clip) {
    // At a saved level of 0.5, soundVolume is 0.5 and playOneShot() multiplies it by the player's
    // 0.5, giving 0.25.
    if (Audio) Audio->playOneShot(clip, soundVolume);
}

void SoundScript::click() {
    const int pick = rnd.range(0, 2);  // 0 or 1, equal chance
    play(pick == 0 ? Click1 : Click2);
}

void SoundScript::slide() {
    play(Slide);
}
void SoundScript::fusion() {
    play(Fusion);
}
void SoundScript::destroy() {
    play(Destroy);
}
void SoundScript::victoire() {
    play(Victoire);
}

}  // namespace vulmek
