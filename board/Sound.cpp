// Finds the surviving effects player by its handlers.
#include "board/Sound.h"

namespace vulmek {

void playSound(eng::Engine& engine, std::string_view operation) {
    eng::Behaviour* player = nullptr;
    engine.survivorRoot().visit([&](eng::Element& e) {
        if (player) return;
        for (auto& b : e.behaviours())
            if (!player && b->hasHandler(operation)) player = b.get();
    });
    if (player) player->callHandler(operation);
}

}  // namespace vulmek
