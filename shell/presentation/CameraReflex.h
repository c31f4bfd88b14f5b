// The tube reflection: the live picture of the device's camera shown on the
// glass. CameraReflexNew sets it on the retro-TV filter of the main camera;
// CameraReflex sets it on a separate tube display (its own element, whose
// body then shows the camera's live picture: engine/render/LivePicture.h).
// When its screen starts each takes the first camera facing the user, or else
// the first camera, logs "Using <name> as webcam", and starts its picture.
// Without a camera nothing is set and the screen goes on without it.
#pragma once

#include <string>

#include "engine/Behaviour.h"

namespace eng {
class CameraSource;
}

namespace vulmek {

// Opens the chosen camera of the platform for a reflection; "" when there is
// none (no camera service, no device, or it would not open).
std::string startWebcam(eng::Behaviour& owner, eng::CameraSource*& camera);

class CameraReflexNew : public eng::Behaviour {
  public:
    std::string webcam;  // the device shown, "" = none
    void start() override;
};

class CameraReflex : public eng::Behaviour {
  public:
    std::string webcam;                    // the device shown, "" = none
    eng::CameraSource* picture = nullptr;  // the display's reflection picture
    void start() override;
    // The live picture's name goes with the display.
    void onDestroy() override;
};

}  // namespace vulmek
