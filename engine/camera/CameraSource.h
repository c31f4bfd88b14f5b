// Camera devices for the tube reflection: a list of devices with their
// front-facing flag, and the latest frame of the open one as RGBA pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct CameraDevice {
    std::string name;
    bool frontFacing = false;
};

class CameraSource {
  public:
    virtual ~CameraSource() = default;
    virtual std::vector<CameraDevice> devices() = 0;
    virtual bool open(const std::string& name) = 0;
    virtual void close() = 0;
    // Fills the latest frame; false when none is new since the last call.
    virtual bool latestFrame(std::vector<uint8_t>& rgba, int& width, int& height) = 0;
};

}  // namespace eng
