// Colour conversions to and from hex strings.
#include "engine/Math.h"

#include <cstdio>

namespace eng {

namespace {
// Writes a colour as hex by clamping each channel to 0..1 and rounding it to a byte, and reads one
// back by dividing each pair of digits by 255.
int toByte(float v) {
    float c = v < 0 ? 0 : (v > 1 ? 1 : v);
    return static_cast<int>(std::lround(c * 255.0f));
}
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::string Color::hex8() const {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out(8, '0');
    const int bytes[4] = {toByte(r), toByte(g), toByte(b), toByte(a)};
    for (int i = 0; i < 4; ++i) {
        // High digit first: byte 200 is 12 * 16 + 8, so "C8".
        out[2 * i] = kDigits[(bytes[i] >> 4) & 15];
        out[2 * i + 1] = kDigits[bytes[i] & 15];
    }
    return out;
}

bool Color::fromHex(std::string_view text, Color& out) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return false;
    // Alpha starts at 1, so six digits give an opaque colour.
    float ch[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < text.size() / 2; ++i) {
        int hi = hexDigit(text[2 * i]), lo = hexDigit(text[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        ch[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    // Written only once all digits are valid; a malformed text leaves out unchanged.
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
}

}  // namespace eng
