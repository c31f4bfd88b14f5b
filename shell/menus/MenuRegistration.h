// Behaviour classes and runner views of the menus: screens, navigation,
// level selection and the level-unlock bonus.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/Engine.h"

namespace vulmek {

void registerMenuBehaviours(eng::BehaviourRegistry& registry);
// The runner's dump fields of the menus ("labels", "buttons", ...).
void inspectMenus(eng::Engine& engine, nlohmann::ordered_json& out);

}  // namespace vulmek
