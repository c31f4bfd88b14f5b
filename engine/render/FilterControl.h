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

#include <optional>
#include <string>

#include "engine/Behaviour.h"

namespace eng {

class TvFilterSettings : public Behaviour {
  public:
    TvFilterSettings();
    void configure(Fields& fields) override;
    void start() override;

  private:
    std::optional<bool> staticOn_, scanLinesOn_, fringeOn_, reflectionOn_, enabled_;
    std::optional<float> scanLineCount_, fringeStrength_, reflectionStrength_;
    std::optional<std::string> reflectionPicture_;
};

// Registers the engine's own behaviour classes ("TvFilterSettings").
void registerEngineBehaviours(BehaviourRegistry& registry);

}  // namespace eng
