// Registration of the behaviour classes of the board, play and shell layers.
// Each layer adds its classes here as it grows.
#pragma once

#include "engine/Behaviour.h"

namespace vulmek {

void registerLayers(eng::BehaviourRegistry& registry);

}  // namespace vulmek
