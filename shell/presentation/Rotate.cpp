// The spinning decoration. Wrapping each angle of the element's rotation
// keeps it precise on long sessions.
#include "shell/presentation/Rotate.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Fields.h"

namespace vulmek {

namespace {
float wrapDegrees(float a) {
    a = std::fmod(a, 360.0f);
    return a < 0 ? a + 360.0f : a;
}
}  // namespace

void Rotate::configure(eng::Fields& fields) {
    float r[3];
    if (fields.readFloats("rotation", r, 3, 3)) rotation = {r[0], r[1], r[2]};
}

void Rotate::update() {
    const eng::Vec3 step = rotation * engine().deltaTime();
    eng::Vec3& r = element().localRotation;
    r = {wrapDegrees(r.x + step.x), wrapDegrees(r.y + step.y), wrapDegrees(r.z + step.z)};
}

}  // namespace vulmek
