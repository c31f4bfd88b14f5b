// Behaviour classes and runner views of the menus: screens, navigation,
// level selection and the level-unlock bonus.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/Engine.h"

namespace vulmek {

void registerMenuBehaviours(eng::BehaviourRegistry& registry);
// The runner's dump fields of the menus ("labels", "buttons", ...).
void inspectMenus(eng::Engine& engine, nlohmann::ordered_json& out);
// The level button of the current screen whose text is n, scrolled into view
// so that a tap on it reaches it; nullptr when there is none.
eng::Element* findLevelButton(eng::Engine& engine, int n);

}  // namespace vulmek
