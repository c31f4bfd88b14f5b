// A behaviour that sets the retro-TV filter from a screen layout, so a screen
// (the demo, a test screen) can show the filter's layers without game code:
//
//   "behaviours": [{"class": "TvFilterSettings", "fields": {"scanLinesOn": true, "scanLineCount": 300}}]
//
// Fields: staticOn, scanLinesOn, scanLineCount, fringeOn, fringeStrength,
// reflectionOn, reflectionStrength, reflectionPicture, enabled. Only the
// fields given are set, when the screen starts. Handlers: "ToggleStatic",
// "ToggleScanLines", "ToggleFringe", "ToggleReflection", "ToggleFilter".
#pragma once

#include <nlohmann/json.hpp>

#include "engine/Behaviour.h"

namespace eng {

class TvFilterSettings : public Behaviour {
public:
    TvFilterSettings();
    void configure(const nlohmann::json& fields) override;
    void start() override;

private:
    nlohmann::json fields_ = nlohmann::json::object();
};

// Registers the engine's own behaviour classes ("TvFilterSettings").
void registerEngineBehaviours(BehaviourRegistry& registry);

}  // namespace eng
