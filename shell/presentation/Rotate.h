// A spinning decoration: every frame its element turns by rotation × frame
// time degrees about the three axes (its localRotation, which the renderer
// shows as a turn about z).
#pragma once

#include "engine/Behaviour.h"
#include "engine/Math.h"

namespace vulmek {

class Rotate : public eng::Behaviour {
  public:
    eng::Vec3 rotation{10.0f, -15.0f, 7.5f};  // degrees per second about x, y, z

    void configure(eng::Fields& fields) override;
    void update() override;
};

}  // namespace vulmek
