// The music player set-up.
#include "shell/audio/Soundtrack.h"

#include "engine/Element.h"
#include "engine/Engine.h"

namespace vulmek {

// Gives the music player its saved level and keeps its element across screens, then keeps its own
// element too, even when no player was found.
void Soundtrack::start() {
    eng::Element* player = engine().findWithTag("audiosource");
    audiosource = player ? player->get<AudioSource>() : nullptr;
    if (audiosource) {
        audiosource->setVolume(engine().store().getFloat("volume"));
        engine().keepAcrossScreens(*player);
    }
    engine().keepAcrossScreens(element());
}

}  // namespace vulmek
