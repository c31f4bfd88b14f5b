// Filter settings from screen layouts.
#include "engine/render/FilterControl.h"

#include "engine/render/TvFilter.h"

namespace eng {

TvFilterSettings::TvFilterSettings() {
    handler("ToggleStatic", [] { tvFilter().staticOn = !tvFilter().staticOn; });
    handler("ToggleScanLines", [] { tvFilter().scanLinesOn = !tvFilter().scanLinesOn; });
    handler("ToggleFringe", [] { tvFilter().fringeOn = !tvFilter().fringeOn; });
    handler("ToggleReflection", [] { tvFilter().reflectionOn = !tvFilter().reflectionOn; });
    handler("ToggleFilter", [] { tvFilter().enabled = !tvFilter().enabled; });
}

void TvFilterSettings::configure(const nlohmann::json& fields) {
    if (fields.is_object()) fields_ = fields;
}

void TvFilterSettings::start() {
    TvFilter& f = tvFilter();
    auto setBool = [&](const char* key, bool& out) {
        if (fields_.contains(key) && fields_[key].is_boolean()) out = fields_[key].get<bool>();
    };
    auto setFloat = [&](const char* key, float& out) {
        if (fields_.contains(key) && fields_[key].is_number()) out = fields_[key].get<float>();
    };
    setBool("staticOn", f.staticOn);
    setBool("scanLinesOn", f.scanLinesOn);
    setFloat("scanLineCount", f.scanLineCount);
    setBool("fringeOn", f.fringeOn);
    setFloat("fringeStrength", f.fringeStrength);
    setBool("reflectionOn", f.reflectionOn);
    setFloat("reflectionStrength", f.reflectionStrength);
    setBool("enabled", f.enabled);
    if (fields_.contains("reflectionPicture") && fields_["reflectionPicture"].is_string())
        f.reflectionPicture = fields_["reflectionPicture"].get<std::string>();
}

void registerEngineBehaviours(BehaviourRegistry& registry) { registry.add<TvFilterSettings>("TvFilterSettings"); }

}  // namespace eng
