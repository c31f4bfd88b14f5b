// Small value types shared by the whole engine: vectors and colours.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

namespace eng {

struct Vec2 {
    float x = 0, y = 0;
    friend bool operator==(const Vec2&, const Vec2&) = default;
    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend bool operator==(const Vec3&, const Vec3&) = default;
    Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vec3 scaled(Vec3 s) const { return {x * s.x, y * s.y, z * s.z}; }
};

inline Vec3 lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}
inline float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float clamp01(float t) {
    return t < 0 ? 0 : (t > 1 ? 1 : t);
}

// Colours are stored as the palette's exact float values and compared exactly:
// game rules test a tile's kind by its body colour, so no rounding may creep in.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;

    // 8-digit RRGGBBAA, upper case, each channel rounded to the nearest byte.
    std::string hex8() const;
    // Parses "RRGGBB" or "RRGGBBAA" (an optional leading '#'); false when malformed.
    static bool fromHex(std::string_view text, Color& out);
};

inline Color lerp(Color a, Color b, float t) {
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

}  // namespace eng
