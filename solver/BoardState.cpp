// Circle numbers, lookups, hashing and the packed byte form of a board at rest.
#include "BoardState.h"

#include <cstring>

namespace vulmek::solver {

// Reads a circle's shown number and the tile on a cell from a board at rest, and turns the board
// into bytes in two ways. The hash gathers the fields in a buffer and passes it to hashBytes,
// while pack writes a shorter form that unpack reads back in the same order. The level fixes that
// form's layout and packedSize gives its length, so these three must change together and be given
// the same level.
int BoardState::circleValue(const Level& level, int circle) const {
    const CircleInfo& c = level.circles()[circle];
    if (!isPlayColour(c.colour)) return c.value;
    const int k = c.colour - Blue;
    // With a value of 5 and a running amount of 3, a 7 x 9 circle shows 8; a 6 x 6 one shows 3
    // once its colour's bit is set, and 5 before.
    if (level.size() == BoardSize::Large7x9) return c.value + circleShift[k];
    // On 6 x 6 the builder leaves an ordinary circle's stored amount at 0, so the first
    // calcul circle replaces the shown number by its own amount.
    return (circleShiftSet >> k & 1) ? circleShift[k] : c.value;
}

int BoardState::tileAt(int cell) const {
    // Counting down makes the first match the highest index.
    for (int i = tileCount - 1; i >= 0; --i)
        if (tiles[i].present() && tiles[i].cell == cell) return i;
    return -1;
}

std::uint64_t hashBytes(const std::uint8_t* data, std::size_t n) {
    // Eight bytes at a time, each word mixed in with a multiply and a rotation.
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, data + i, 8);
        h = (h ^ w) * 0xff51afd7ed558ccdull;
        h = h << 31 | h >> 33;
    }
    // The last 0 to 7 bytes are zero-extended; the length in the seed tells apart inputs that
    // differ only in trailing zeros.
    std::uint64_t tail = 0;
    for (std::size_t j = 0; i + j < n; ++j) tail |= std::uint64_t{data[i + j]} << (8 * j);
    h = (h ^ tail) * 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return h;
}

std::size_t BoardState::hash() const {
    std::uint8_t buf[sizeof(BoardState)];
    std::size_t n = 0;
    for (int i = 0; i < tileCount; ++i) {
        // Copied field by field, since padding bytes in MoverState could give equal boards
        // different hashes.
        std::memcpy(buf + n, &tiles[i].number, 4);
        buf[n + 4] = tiles[i].cell;
        buf[n + 5] = tiles[i].colour;
        buf[n + 6] = tiles[i].flags;
        n += 7;
    }
    std::memcpy(buf + n, &specialsUsed, 8);
    std::memcpy(buf + n + 8, &circlesGone, 8);
    std::memcpy(buf + n + 16, circleShift.data(), 20);
    buf[n + 36] = circleShiftSet;
    return hashBytes(buf, n + 37);
}

namespace {
int bytesFor(std::size_t bits) {
    return static_cast<int>((bits + 7) / 8);
}
}  // namespace

int BoardState::packedSize(const Level& level) {
    // For example, 3 tiles, 2 specials and 9 circles take 18 + 1 + 2 = 21 bytes, or 42 with a
    // calcul circle.
    int n = static_cast<int>(level.movers().size()) * 6 + bytesFor(level.specials().size()) +
            bytesFor(level.circles().size());
    if (level.hasCalculCircle()) n += 21;
    return n;
}

void BoardState::pack(const Level& level, std::uint8_t* out) const {
    // Absent tiles are written too, which keeps the width fixed; tileCount must equal the level's
    // mover count.
    for (int i = 0; i < tileCount; ++i) {
        *out++ = tiles[i].cell;
        *out++ = static_cast<std::uint8_t>(tiles[i].colour | tiles[i].flags << 4);
        std::memcpy(out, &tiles[i].number, 4);
        out += 4;
    }
    const int sb = bytesFor(level.specials().size()), cb = bytesFor(level.circles().size());
    for (int b = 0; b < sb; ++b) *out++ = static_cast<std::uint8_t>(specialsUsed >> (8 * b));
    for (int b = 0; b < cb; ++b) *out++ = static_cast<std::uint8_t>(circlesGone >> (8 * b));
    if (level.hasCalculCircle()) {
        std::memcpy(out, circleShift.data(), 20);
        out[20] = circleShiftSet;
    }
}

BoardState BoardState::unpack(const Level& level, const std::uint8_t* in) {
    BoardState s;
    s.tileCount = static_cast<std::uint8_t>(level.movers().size());
    for (int i = 0; i < s.tileCount; ++i) {
        s.tiles[i].cell = *in++;
        // Colour and flags share one byte, so the pointer advances only after the flags are read.
        s.tiles[i].colour = *in & 15;
        s.tiles[i].flags = *in++ >> 4;
        std::memcpy(&s.tiles[i].number, in, 4);
        in += 4;
    }
    const int sb = bytesFor(level.specials().size()), cb = bytesFor(level.circles().size());
    for (int b = 0; b < sb; ++b) s.specialsUsed |= std::uint64_t{*in++} << (8 * b);
    for (int b = 0; b < cb; ++b) s.circlesGone |= std::uint64_t{*in++} << (8 * b);
    if (level.hasCalculCircle()) {
        std::memcpy(s.circleShift.data(), in, 20);
        s.circleShiftSet = in[20];
    }
    return s;
}

}  // namespace vulmek::solver
