// Draws the game's generated pictures into assets/pictures/:
//   case.png  the tile face: white with a soft bevel, tinted by the tile's colour
//   lerp.png  the universal tile: the five colours blended round a white heart
//   room.png  a dim room with a window, the tube's reflection when no camera is there
// Build and run: cmake --build BUILD --target vulmek_make_pictures && BUILD/engine/vulmek_make_pictures
// assets/pictures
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

struct Rgb {
    float r, g, b;
};

Rgb mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
float smooth(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}
Rgb hex(uint32_t v) {
    return {static_cast<float>((v >> 16) & 255) / 255.0f, static_cast<float>((v >> 8) & 255) / 255.0f,
            static_cast<float>(v & 255) / 255.0f};
}

struct Picture {
    int w, h;
    std::vector<uint8_t> px;
    Picture(int width, int height) : w(width), h(height), px(static_cast<size_t>(width) * height * 4) {}
    void set(int x, int y, Rgb c, float a = 1) {
        uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        auto b = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
        p[0] = b(c.r);
        p[1] = b(c.g);
        p[2] = b(c.b);
        p[3] = b(a);
    }
    bool save(const std::string& path) const {
        return stbi_write_png(path.c_str(), w, h, 4, px.data(), w * 4) != 0;
    }
};

// Rounded-box distance, for the bevel.
float box(float x, float y, float hw, float hh, float r) {
    const float qx = std::fabs(x) - hw + r, qy = std::fabs(y) - hh + r;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

Picture tileFace() {
    Picture p(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / 128 - 1,
                        v = 1 - (static_cast<float>(y) + 0.5f) / 128;
            const float d = box(u, v, 1, 1, 0.36f);  // <0 inside
            // Rim slightly darker, a lit band just inside the top edge, a faint inner face.
            float k = 0.9f + 0.1f * smooth(0.0f, -0.22f, d);
            k += 0.05f * smooth(-0.05f, -0.16f, d) * smooth(0.2f, 0.9f, v) * (1 - smooth(-0.16f, -0.3f, d));
            k -= 0.035f * smooth(-0.15f, -0.45f, d) * (0.5f - 0.5f * v);
            p.set(x, y, {k, k, k});
        }
    return p;
}

// 128 pixels: a tile shows it at about 90 (a 1080-pixel-wide phone), and a
// smooth blend needs no more; twice that was a quarter of the game's data.
Picture universal() {
    constexpr int kSide = 128;
    Picture p(kSide, kSide);
    const Rgb ring[] = {hex(0x6CBDCF), hex(0x8FE250), hex(0xFAD15B),
                        hex(0xE55E5E), hex(0x9986C1), hex(0x6CBDCF)};
    const float pi = 3.14159265f;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / (kSide / 2) - 1,
                        v = 1 - (static_cast<float>(y) + 0.5f) / (kSide / 2);
            // A swirl: the angle turns with the distance, like colours being stirred together.
            const float r = std::hypot(u, v);
            float a = std::atan2(v, u) + r * 1.6f;
            a = std::fmod(a / (2 * pi) + 2.0f, 1.0f) * 5;
            const int i = static_cast<int>(a);
            Rgb c = mix(ring[i], ring[i + 1], smooth(0, 1, a - static_cast<float>(i)));
            // A small bright heart, so the white "#" label still reads on top.
            c = mix({0.92f, 0.9f, 0.95f}, c, smooth(0.0f, 0.45f, r));
            c = mix(c, {c.r * 0.78f, c.g * 0.78f, c.b * 0.82f}, 0.5f);
            const float rim = smooth(-0.02f, -0.2f, box(u, v, 1, 1, 0.36f));
            c = mix(mix(c, {0.25f, 0.25f, 0.35f}, 0.25f), c, rim);
            p.set(x, y, c);
        }
    return p;
}

Picture room() {
    Picture p(256, 512);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 256; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / 256,
                        v = 1 - (static_cast<float>(y) + 0.5f) / 512;
            Rgb c = mix({0.05f, 0.05f, 0.07f}, {0.16f, 0.14f, 0.13f}, v);
            // A window, soft as seen in glass, with its cross bars.
            const float wx = std::fabs(u - 0.68f), wy = std::fabs(v - 0.72f);
            float win = smooth(0.2f, 0.14f, wx) * smooth(0.17f, 0.11f, wy);
            win *= 1 - 0.6f * smooth(0.02f, 0.0f, std::fabs(u - 0.68f)) -
                   0.6f * smooth(0.02f, 0.0f, std::fabs(v - 0.72f));
            c = mix(c, {0.75f, 0.82f, 0.92f}, win * 0.85f);
            // A lamp's warm glow low on the left, and a dim figure in the middle.
            const float lamp =
                std::exp(-(std::pow((u - 0.18f) / 0.12f, 2.0f) + std::pow((v - 0.35f) / 0.1f, 2.0f)));
            c = mix(c, {1.0f, 0.78f, 0.5f}, lamp * 0.55f);
            const float head = smooth(0.13f, 0.1f, std::hypot((u - 0.45f) * 1.0f, (v - 0.52f) * 0.6f));
            const float body = smooth(0.3f, 0.25f, std::hypot((u - 0.45f) * 0.8f, (v - 0.12f) * 0.9f));
            c = mix(c, {0.03f, 0.03f, 0.04f}, std::max(head, body) * 0.7f);
            p.set(x, y, c);
        }
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : ".";
    bool ok = tileFace().save(dir + "/case.png");
    ok = universal().save(dir + "/lerp.png") && ok;
    ok = room().save(dir + "/room.png") && ok;
    if (!ok) std::fprintf(stderr, "make_pictures: cannot write into %s\n", dir.c_str());
    return ok ? 0 : 1;
}
