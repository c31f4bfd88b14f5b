// The effects player of the whole run: found as engine.instance<SoundScript>(),
// it plays the clicks, slides, merges, erasures and the victory sound. It
// sits on the element tagged "soundmanager", whose AudioSource plays them.
#pragma once

#include <string>

#include "engine/Behaviour.h"
#include "engine/Random.h"
#include "shell/audio/AudioSource.h"

namespace vulmek {

class SoundScript : public eng::Behaviour {
  public:
    static constexpr std::string_view kInstanceName = "SoundScript";

    AudioSource* Audio = nullptr;
    // The six effects, by the names the audio output knows them.
    std::string Click1 = "Click1", Click2 = "Click2", Slide = "slide", Fusion = "merge", Victoire = "victory",
                Destroy = "destroy";
    // Chooses between the two clicks. The player's own generator, seeded as
    // the player starts: clicks never draw from the game's generator, so how
    // often the player clicked does not change how a board appears.
    eng::Random rnd;
    // The player's volume, copied every frame; effects play at it on top of
    // the player's own volume, so at the square of the saved setting.
    float soundVolume = 0;

    SoundScript();
    // After the settings holder has written the first-run values.
    int startPriority() const override { return 10; }
    void configure(eng::Fields& fields) override;
    void start() override;
    void update() override;

    void click();  // Click1 or Click2, at random with equal chance
    void slide();
    void fusion();
    void destroy();
    void victoire();

  private:
    void play(const std::string& clip);
};

}  // namespace vulmek
