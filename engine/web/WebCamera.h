// The front camera through getUserMedia (facingMode "user"). Opening only
// records the wish: the browser is asked after the player's first touch, so
// the very first screen never greets the player with a permission prompt.
// Frames are drawn small (the reflection is soft anyway) into a canvas and
// read back as RGBA. No camera, no permission, no secure page: no frames,
// and the tube shows no reflection.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/camera/CameraSource.h"

namespace eng {

class WebCamera : public CameraSource {
  public:
    WebCamera();
    std::vector<CameraDevice> devices() override;
    bool open(const std::string& name) override;
    void close() override;
    bool latestFrame(std::vector<uint8_t>& rgba, int& width, int& height) override;

    static constexpr const char* kDeviceName = "Front camera";

  private:
    bool supported_ = false;
    bool open_ = false;
};

}  // namespace eng
