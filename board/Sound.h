// Asking the effects player for a sound without depending on it: the player
// (SoundScript, kept across screens) offers its operations as handlers
// ("click", "slide", "fusion", "destroy", "victoire"). With no player on the
// survivors (some tests), nothing plays and nothing is logged.
#pragma once

#include <string_view>

#include "engine/Engine.h"

namespace vulmek {

void playSound(eng::Engine& engine, std::string_view operation);

}  // namespace vulmek
