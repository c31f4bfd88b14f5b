// The JPEG decoder of the camera, kept to this file. stb_image is compiled
// here with static linkage so that it cannot clash with another part of the
// program that compiles stb_image for itself.
#include <cstddef>
#include <cstdint>
#include <vector>

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#endif
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include "engine/camera/V4l2Camera.h"

namespace eng::v4l2 {

bool mjpegToRgba(const uint8_t* data, size_t size, std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!data || size == 0 || size > 0x7fffffff) return false;
    int w = 0, h = 0, n = 0;
    stbi_uc* px = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &n, 4);
    if (!px) return false;
    rgba.assign(px, px + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(px);
    width = w;
    height = h;
    return true;
}

}  // namespace eng::v4l2
