// What the headless runner's "dump" shows of the game: one JSON object per
// call, with the screen and, on play screens, the board and panels.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/Engine.h"

namespace vulmek {

// Fills out with the fields of the current screen. Field names are a
// contract with the tests: add fields freely, never rename or drop one.
void inspect(eng::Engine& engine, nlohmann::ordered_json& out);

}  // namespace vulmek
