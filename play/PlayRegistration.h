// Behaviour classes and runner views of the play layer.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/Engine.h"

namespace vulmek {

// Tiles, circles, cells, play controllers, undo and hint controllers, by class name.
void registerPlayBehaviours(eng::BehaviourRegistry& registry);
// The runner's dump fields of the play layer (numberCircle, levelIsend, cells, message, panels, undo, hints).
void inspectPlay(eng::Engine& engine, nlohmann::ordered_json& out);

}  // namespace vulmek
