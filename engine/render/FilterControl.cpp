// Filter settings from screen layouts.
#include "engine/render/FilterControl.h"

#include "engine/Fields.h"
#include "engine/render/TvFilter.h"

namespace eng {

TvFilterSettings::TvFilterSettings() {
    handler("ToggleStatic", [] { tvFilter().staticOn = !tvFilter().staticOn; });
    handler("ToggleScanLines", [] { tvFilter().scanLinesOn = !tvFilter().scanLinesOn; });
    handler("ToggleFringe", [] { tvFilter().fringeOn = !tvFilter().fringeOn; });
    handler("ToggleReflection", [] { tvFilter().reflectionOn = !tvFilter().reflectionOn; });
    handler("ToggleFilter", [] { tvFilter().enabled = !tvFilter().enabled; });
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
    TvFilter& f = tvFilter();
    auto set = [](const auto& given, auto& out) {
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

void registerEngineBehaviours(BehaviourRegistry& registry) { registry.add<TvFilterSettings>("TvFilterSettings"); }

}  // namespace eng
