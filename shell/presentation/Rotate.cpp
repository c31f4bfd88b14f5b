// The spinning decoration. Wrapping each angle of the element's rotation
// keeps it precise on long sessions.
#include "shell/presentation/Rotate.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"

namespace vulmek {

namespace {
float wrapDegrees(float a) {
    a = std::fmod(a, 360.0f);
    return a < 0 ? a + 360.0f : a;
}
}  // namespace

void Rotate::configure(const nlohmann::json& fields) {
    if (!fields.is_object()) return;
    auto it = fields.find("rotation");
    if (it == fields.end() || !it->is_array() || it->size() != 3) return;
    for (auto& v : *it)
        if (!v.is_number()) return;
    rotation = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}

void Rotate::update() {
    const eng::Vec3 step = rotation * engine().deltaTime();
    eng::Vec3& r = element().localRotation;
    r = {wrapDegrees(r.x + step.x), wrapDegrees(r.y + step.y), wrapDegrees(r.z + step.z)};
}

}  // namespace vulmek
