// Filter settings from screen layouts.
#include "engine/render/FilterControl.h"

#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/render/TvFilter.h"

namespace eng {

// Carries filter values from a screen layout to the camera's TvFilter in two steps: configure()
// stores what the layout gives in optionals, and start() copies those that hold a value. A field
// left out therefore keeps the filter's current value. The toggle handlers bypass the optionals
// and flip the live filter.
TvFilterSettings::TvFilterSettings() {
    // Takes a pointer to member, so one lambda serves the five flags; the filter is looked up when
    // the handler runs.
    auto toggle = [this](bool TvFilter::*layer) {
        TvFilter& f = engine().camera().filter;
        f.*layer = !(f.*layer);
    };
    handler("ToggleStatic", [toggle] { toggle(&TvFilter::staticOn); });
    handler("ToggleScanLines", [toggle] { toggle(&TvFilter::scanLinesOn); });
    handler("ToggleFringe", [toggle] { toggle(&TvFilter::fringeOn); });
    handler("ToggleReflection", [toggle] { toggle(&TvFilter::reflectionOn); });
    handler("ToggleFilter", [toggle] { toggle(&TvFilter::enabled); });
}

void TvFilterSettings::configure(Fields& fields) {
    auto flag = [&](const char* key, std::optional<bool>& out) {
        if (bool v; fields.read(key, v)) out = v;
    };
    auto number = [&](const char* key, std::optional<float>& out) {
        if (float v; fields.read(key, v)) out = v;
    };
    flag("staticOn", staticOn_);
    flag("scanLinesOn", scanLinesOn_);
    number("scanLineCount", scanLineCount_);
    flag("fringeOn", fringeOn_);
    number("fringeStrength", fringeStrength_);
    flag("reflectionOn", reflectionOn_);
    number("reflectionStrength", reflectionStrength_);
    flag("enabled", enabled_);
    if (std::string v; fields.read("reflectionPicture", v)) reflectionPicture_ = v;
}

void TvFilterSettings::start() {
    TvFilter& f = engine().camera().filter;
    auto set = [](const auto& given, auto& out) {
        // Tests whether a value was given, not the value itself, so an explicit false still
        // switches a layer off.
        if (given) out = *given;
    };
    set(staticOn_, f.staticOn);
    set(scanLinesOn_, f.scanLinesOn);
    set(scanLineCount_, f.scanLineCount);
    set(fringeOn_, f.fringeOn);
    set(fringeStrength_, f.fringeStrength);
    set(reflectionOn_, f.reflectionOn);
    set(reflectionStrength_, f.reflectionStrength);
    set(enabled_, f.enabled);
    set(reflectionPicture_, f.reflectionPicture);
}

void registerEngineBehaviours(BehaviourRegistry& registry) {
    // The string is the name a layout uses under "class".
    registry.add<TvFilterSettings>("TvFilterSettings");
}

}  // namespace eng
