// Behaviour classes and runner views of the board layer.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/Engine.h"

namespace vulmek {

// Level catalogues and board builders, by class name.
void registerBoardBehaviours(eng::BehaviourRegistry& registry);
// The runner's dump fields of the board layer (level, titre, tiles, circles, glyphs, flags).
void inspectBoard(eng::Engine& engine, nlohmann::ordered_json& out);

}  // namespace vulmek
