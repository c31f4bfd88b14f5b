// Draws the desktop icon of the game into this folder: vulmek-N.png for each size
// of the hicolor theme, from the same shapes as vulmek.svg (a numbered tile about
// to meet its circle, on the dark glass of the tube). Each pixel is the mean of
// 8 x 8 samples, so the small sizes keep clean edges.
// Build and run: cmake --build BUILD --target vulmek_make_icons && BUILD/app/desktop/vulmek_make_icons
// app/desktop/icons
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

struct Rgba {
    float r, g, b, a;
};

// A shape of the 512-unit design: true where the point (x, y) is inside.
bool roundedBox(float x, float y, float x0, float y0, float x1, float y1, float radius) {
    const float cx = std::clamp(x, x0 + radius, x1 - radius), cy = std::clamp(y, y0 + radius, y1 - radius);
    return x >= x0 && x <= x1 && y >= y0 && y <= y1 &&
           (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
}

// Keep in step with vulmek.svg.
Rgba sample(float x, float y) {
    if (roundedBox(x, y, 248, 236, 440, 428, 96)) return {0.949f, 0.604f, 0.290f, 1};  // the circle #f29a4a
    if (roundedBox(x, y, 174, 150, 208, 272, 4)) return {1, 1, 1, 1};                  // the tile's 1
    if (roundedBox(x, y, 80, 96, 304, 320, 30)) return {0.184f, 0.502f, 0.929f, 1};    // the tile #2f80ed
    if (roundedBox(x, y, 16, 16, 496, 496, 104)) return {0.043f, 0.051f, 0.071f, 1};   // the glass #0b0d12
    return {0, 0, 0, 0};
}

bool draw(int size, const std::string& path) {
    constexpr int kSub = 8;
    std::vector<uint8_t> px(static_cast<size_t>(size) * size * 4);
    const float unit = 512.0f / static_cast<float>(size);
    for (int py = 0; py < size; ++py)
        for (int px0 = 0; px0 < size; ++px0) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSub; ++sy)
                for (int sx = 0; sx < kSub; ++sx) {
                    const Rgba c = sample((static_cast<float>(px0) + (sx + 0.5f) / kSub) * unit,
                                          (static_cast<float>(py) + (sy + 0.5f) / kSub) * unit);
                    // Premultiplied, so the edge against transparency carries no dark fringe.
                    r += c.r * c.a, g += c.g * c.a, b += c.b * c.a, a += c.a;
                }
            uint8_t* p = &px[(static_cast<size_t>(py) * size + px0) * 4];
            const float n = kSub * kSub;
            auto byte = [](float v) {
                return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
            };
            p[0] = byte(a > 0 ? r / a : 0), p[1] = byte(a > 0 ? g / a : 0), p[2] = byte(a > 0 ? b / a : 0);
            p[3] = byte(a / n);
        }
    return stbi_write_png(path.c_str(), size, size, 4, px.data(), size * 4) != 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : ".";
    for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
        const std::string path = dir + "/vulmek-" + std::to_string(size) + ".png";
        if (!draw(size, path)) {
            std::fprintf(stderr, "make_icons: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s\n", path.c_str());
    }
    return 0;
}
