// Camera source for Linux desktops: the V4L2 capture devices (/dev/video*).
// V4L2 does not say which way a camera faces, so every device is reported as
// not front-facing and the game takes the first one. Frames are captured
// without blocking (YUYV, or MJPEG when that is all a device offers) and
// converted to RGBA.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/camera/CameraSource.h"

namespace eng {

// Never fails: without any camera the device list is simply empty.
std::unique_ptr<CameraSource> createV4l2Camera();

namespace v4l2 {
// YUYV (Y0 U Y1 V per two pixels, BT.601 limited range) to RGBA.
void yuyvToRgba(const uint8_t* yuyv, int width, int height, int strideBytes, std::vector<uint8_t>& rgba);
// Decodes a JPEG frame to RGBA; false when the data is not a decodable JPEG.
bool mjpegToRgba(const uint8_t* data, size_t size, std::vector<uint8_t>& rgba, int& width, int& height);
}  // namespace v4l2

}  // namespace eng
