// A diagnostic readout: when its screen starts, writes "w: " and the screen
// width in pixels into the text of the first element tagged "case".
#pragma once

#include "engine/Behaviour.h"

namespace eng {
class Element;
}

namespace vulmek {

class ScreenResolution : public eng::Behaviour {
  public:
    float w = 0;                       // screen width, pixels
    eng::Element* textText = nullptr;  // where it writes

    void start() override;
};

}  // namespace vulmek
