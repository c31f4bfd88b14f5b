// What the three front ends (desktop, web, headless runner) share: the game's
// behaviour classes, the table of screens and how a screen is built from its
// layout file.
#pragma once

#include <vector>

#include "engine/Engine.h"

namespace vulmek {

// Registers every behaviour class of the game under its name.
void registerBehaviours(eng::BehaviourRegistry& registry);

// The seventeen screens, numbers and names as the game knows them.
std::vector<eng::ScreenInfo> screenTable();

// Builds a screen from screens/<layout>; a missing or broken layout is logged
// with its file and place, and the screen starts empty rather than crashing.
eng::ScreenBuilder screenBuilder(const eng::BehaviourRegistry& registry);

}  // namespace vulmek
