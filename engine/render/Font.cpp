// Fonts, the distance-field glyph atlas and text layout. stb_truetype lives
// here with internal linkage.
#include "engine/render/Font.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace eng {

// Turns UTF-8 text into positioned quads over one shared glyph atlas. load() opens a chain of
// fallback faces for each weight, and glyph() searches that chain, rasterises a code point on
// first use and caches it. layout() decodes, wraps, chooses a size and places the quads. Glyph
// metrics and line widths are held in em and multiplied by the size late, so one cached glyph
// serves every size. When the atlas fills up, the cache is emptied and generation_ rises, which is
// how layout() knows that its quads are stale.
std::vector<uint32_t> decodeUtf8(std::string_view s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        uint32_t cp = 0xFFFD;
        int extra = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits: for C3 A9 the lead gives 3, and (3 << 6) |
            // 0x29 is 0xE9, "é".
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Steps over the lead byte alone, so a good character after a cut-off sequence
            // survives: C3 41 gives U+FFFD and then "A".
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// One font file and its parsed tables. stbtt_InitFont keeps the pointer it is given, so data must
// stay alive, unchanged and in place as long as info is used; the chains hold faces by unique_ptr,
// so growing a chain does not move them.
class FontFace {
  public:
    std::string data;
    stbtt_fontinfo info{};
    float emScale = 1;  // font units to em
    bool init(std::string bytes) {
        data = std::move(bytes);
        const auto* p = reinterpret_cast<const unsigned char*>(data.data());
        // Index 0 takes the first font of a collection; a negative offset means the bytes are not
        // a font stb knows.
        const int offset = stbtt_GetFontOffsetForIndex(p, 0);
        if (offset < 0 || !stbtt_InitFont(&info, p, offset)) return false;
        // The factor is one over the units per em: in a font of 1000 units, an advance of 600
        // becomes 0.6 em.
        emScale = stbtt_ScaleForMappingEmToPixels(&info, 1.0f);
        return true;
    }
    // Returns 0, the missing-glyph index, when the face lacks the code point.
    int find(uint32_t cp) const { return stbtt_FindGlyphIndex(&info, static_cast<int>(cp)); }
};

TextSystem::TextSystem() {
    resetAtlas();
}
TextSystem::~TextSystem() = default;

// Empties the atlas and the glyph cache together, since cached texture coordinates mean nothing
// without their pixels. References handed out by glyph() are dead after this call.
void TextSystem::resetAtlas() {
    atlas_.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize * 4, 0);
    // Colour stays white throughout; the distance field goes into the alpha byte alone.
    for (size_t i = 0; i < atlas_.size(); i += 4) atlas_[i] = atlas_[i + 1] = atlas_[i + 2] = 255;
    shelfX_ = shelfY_ = 1;
    shelfH_ = 0;
    glyphs_.clear();
    dirty_ = true;
    // Marks all rows as changed, because the old glyphs have to disappear from the texture too.
    dirtyFirst_ = 0;
    dirtyEnd_ = kAtlasSize;
    ++generation_;
}

// Replaces both chains or leaves both empty: a file that fails late in the bold list also discards
// the regular faces already opened. Each list needs at least one font.
bool TextSystem::load(const Reader& read, std::string& error, const FontFiles& files) {
    regular_.clear();
    bold_.clear();
    auto chain = [&](const std::vector<std::string>& names, std::vector<std::unique_ptr<FontFace>>& out) {
        for (auto& n : names) {
            auto bytes = read(n);
            if (!bytes) {
                error = "cannot read the font " + n;
                return false;
            }
            auto f = std::make_unique<FontFace>();
            if (!f->init(std::move(*bytes))) {
                error = "cannot use the font " + n + " (not a TrueType or OpenType font)";
                return false;
            }
            out.push_back(std::move(f));
        }
        return !out.empty();
    };
    if (!chain(files.regular, regular_) || !chain(files.bold, bold_)) {
        regular_.clear();
        bold_.clear();
        if (error.empty()) error = "no font given";
        return false;
    }
    int a = 0, d = 0, g = 0;
    // The first regular face sets the line metrics for bold and fallback glyphs as well, so lines
    // keep one height whatever they contain. stb gives the descent as a negative number, hence
    // ascent_ - descent_ in the line height.
    stbtt_GetFontVMetrics(&regular_[0]->info, &a, &d, &g);
    ascent_ = static_cast<float>(a) * regular_[0]->emScale;
    descent_ = static_cast<float>(d) * regular_[0]->emScale;
    lineGap_ = static_cast<float>(g) * regular_[0]->emScale;
    // Cached glyphs store a face number and a glyph index that belong to the previous chains.
    resetAtlas();
    return true;
}

bool TextSystem::hasGlyph(uint32_t cp, bool bold) const {
    for (auto& f : bold ? bold_ : regular_)
        if (f->find(cp) != 0) return true;
    return false;
}

// Lists each absent code point once, in order of first appearance. Control characters are passed
// over, as they need no picture.
std::vector<uint32_t> TextSystem::missingGlyphs(std::string_view text, bool bold) const {
    std::vector<uint32_t> missing;
    for (uint32_t cp : decodeUtf8(text)) {
        if (cp < 0x20 || cp == 0x7F) continue;
        if (!hasGlyph(cp, bold) && std::find(missing.begin(), missing.end(), cp) == missing.end())
            missing.push_back(cp);
    }
    return missing;
}

namespace {

// Squared distance transform of one row or column (Felzenszwalb and Huttenlocher).
void edt1(const float* f, float* d, int n, int* v, float* z) {
    // Finds the lower envelope of the parabolas f[p] + (q - p)^2. v lists the positions whose
    // parabola is lowest somewhere, and z[k] to z[k + 1] is the stretch where number k is lowest.
    int k = 0;
    v[0] = 0;
    z[0] = -1e20f;
    z[1] = 1e20f;
    for (int q = 1; q < n; ++q) {
        // Where the new parabola crosses the last one kept: with f = 0 at 0 and at 3, this is 9 /
        // 6 = 1.5, halfway between them.
        float sq = ((f[q] + static_cast<float>(q * q)) - (f[v[k]] + static_cast<float>(v[k] * v[k]))) /
                   static_cast<float>(2 * q - 2 * v[k]);
        // A crossing at or before the start of the last stretch means that parabola is hidden, so
        // it is removed. The loop stops at k = 0: values reach about 1e20 and the divisor is at
        // least 2, so sq stays above z[0].
        while (sq <= z[k]) {
            --k;
            sq = ((f[q] + static_cast<float>(q * q)) - (f[v[k]] + static_cast<float>(v[k] * v[k]))) /
                 static_cast<float>(2 * q - 2 * v[k]);
        }
        ++k;
        v[k] = q;
        z[k] = sq;
        z[k + 1] = 1e20f;
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < static_cast<float>(q)) ++k;
        d[q] = static_cast<float>((q - v[k]) * (q - v[k])) + f[v[k]];
    }
}

// Distance (pixels) from every pixel to the nearest pixel where `target` is set.
std::vector<float> distanceTo(const std::vector<uint8_t>& target, int w, int h) {
    // Runs the one-dimensional transform down the columns and then along the rows of that result,
    // which yields exact two-dimensional squared distances; the root is taken once, at the end.
    // With no target pixel at all, the result is a huge distance, about 1e10.
    const int n = std::max(w, h);
    std::vector<float> grid(static_cast<size_t>(w) * h), f(n), d(n), z(n + 1);
    std::vector<int> v(n);
    for (size_t i = 0; i < grid.size(); ++i) grid[i] = target[i] ? 0.0f : 1e20f;
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) f[y] = grid[static_cast<size_t>(y) * w + x];
        edt1(f.data(), d.data(), h, v.data(), z.data());
        for (int y = 0; y < h; ++y) grid[static_cast<size_t>(y) * w + x] = d[y];
    }
    for (int y = 0; y < h; ++y) {
        // edt1 reads its input until the last step, so the row goes to d first and is copied back
        // afterwards.
        edt1(&grid[static_cast<size_t>(y) * w], d.data(), w, v.data(), z.data());
        for (int x = 0; x < w; ++x) grid[static_cast<size_t>(y) * w + x] = std::sqrt(d[x]);
    }
    return grid;
}

// Rounds down for negative a as well, where C++ division rounds towards zero: floorDiv(-5, 4) is
// -2, while -5 / 4 is -1. b must be positive.
int floorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
int ceilDiv(int a, int b) {
    return -floorDiv(-a, b);
}

}  // namespace

// Returns false when the atlas has no room left. A blank outline counts as success and gets no
// bitmap, so callers test hasBitmap before drawing.
bool TextSystem::rasterise(Glyph& g, const FontFace& face) {
    // The outline is drawn at four times the atlas size (stb_truetype rasterises
    // cubic and quadratic outlines alike), then turned into a distance field and
    // brought down: stb's own distance fields skip the cubic curves of OpenType fonts.
    constexpr int kOver = 4;
    const float scale = face.emScale * kBasePx * kOver;
    int bx0 = 0, by0 = 0, bx1 = 0, by1 = 0;
    stbtt_GetGlyphBitmapBox(&face.info, g.index, scale, scale, &bx0, &by0, &bx1, &by1);
    if (bx1 <= bx0 || by1 <= by0) return true;  // blank glyph (space)
    // Rounds the box outwards to whole atlas pixels, so each one covers a full 4 by 4 block, then
    // adds the padding in which the field fades out.
    const int lx0 = floorDiv(bx0, kOver) - kPadding, ly0 = floorDiv(by0, kOver) - kPadding;
    const int lx1 = ceilDiv(bx1, kOver) + kPadding, ly1 = ceilDiv(by1, kOver) + kPadding;
    const int w = lx1 - lx0, h = ly1 - ly0;
    const int W = w * kOver, H = h * kOver;
    std::vector<uint8_t> cover(static_cast<size_t>(W) * H, 0);
    // Offsets the outline inside the padded bitmap: with bx0 = -5, lx0 is -2 - kPadding, and the
    // outline begins 3 + 4 * kPadding columns in.
    stbtt_MakeGlyphBitmap(&face.info,
                          &cover[static_cast<size_t>(by0 - ly0 * kOver) * W + (bx0 - lx0 * kOver)], bx1 - bx0,
                          by1 - by0, W, scale, scale, g.index);
    std::vector<uint8_t> inside(cover.size()), outside(cover.size());
    for (size_t i = 0; i < cover.size(); ++i) {
        inside[i] = cover[i] >= 128;
        outside[i] = !inside[i];
    }
    // Both distances are needed, because each is zero throughout its own side of the edge.
    const auto toInside = distanceTo(inside, W, H), toOutside = distanceTo(outside, W, H);
    std::vector<uint8_t> sdf(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Averages the signed distances of the 16 pixels in the block. The half pixel taken
            // off puts the edge between two pixel centres: neighbours across it are 1 apart and
            // count as +0.5 and -0.5.
            float sum = 0;
            for (int j = 0; j < kOver; ++j)
                for (int i = 0; i < kOver; ++i) {
                    const size_t k = static_cast<size_t>(y * kOver + j) * W + (x * kOver + i);
                    // Signed distance, positive inside, in high-resolution pixels.
                    sum += inside[k] ? toOutside[k] - 0.5f : -(toInside[k] - 0.5f);
                }
            // The first division makes the average, the second converts high-resolution pixels to
            // atlas pixels.
            const float dist = sum / (kOver * kOver) / kOver;  // atlas pixels
            // The edge maps to 128. A point kPadding pixels outside gives 0, and one half that far
            // inside gives 192; deeper points are clamped at 255.
            const float value = 128.0f + dist * (128.0f / kPadding);
            sdf[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f));
        }
    const int xoff = lx0, yoff = ly0;
    // Glyphs sit side by side on shelves. When the width runs out, a new shelf starts below the
    // tallest glyph of the current one, with a one-pixel gap so that neighbours do not blend in
    // when sampled.
    if (shelfX_ + w + 1 > kAtlasSize) {
        shelfX_ = 1;
        shelfY_ += shelfH_ + 1;
        shelfH_ = 0;
    }
    if (shelfY_ + h + 1 > kAtlasSize) return false;  // full
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            atlas_[(static_cast<size_t>(shelfY_ + y) * kAtlasSize + shelfX_ + x) * 4 + 3] =
                sdf[static_cast<size_t>(y) * w + x];
    g.hasBitmap = true;
    // The quad covers the padded bitmap, so it is larger than the ink; inkX0 to inkY1 hold the
    // bare outline.
    g.x0 = static_cast<float>(xoff) / kBasePx;
    g.x1 = static_cast<float>(xoff + w) / kBasePx;
    g.y0 = -static_cast<float>(yoff + h) / kBasePx;  // stb's y runs down
    g.y1 = -static_cast<float>(yoff) / kBasePx;
    g.u0 = static_cast<float>(shelfX_) / kAtlasSize;
    // v0 is the glyph's top row and so belongs to y1, not y0: rows run down the atlas while y runs
    // up.
    g.v0 = static_cast<float>(shelfY_) / kAtlasSize;
    g.u1 = static_cast<float>(shelfX_ + w) / kAtlasSize;
    g.v1 = static_cast<float>(shelfY_ + h) / kAtlasSize;
    // Widens the range of changed rows rather than replacing it, as several glyphs may be added
    // before it is consumed.
    dirtyFirst_ = std::min(dirtyFirst_, shelfY_);
    dirtyEnd_ = std::max(dirtyEnd_, shelfY_ + h);
    shelfX_ += w + 1;
    shelfH_ = std::max(shelfH_, h);
    dirty_ = true;
    return true;
}

// The reference points into the cache, and a later call may fill the atlas and empty that cache.
// Copy the glyph before asking for another one. The chain for the weight must not be empty.
const TextSystem::Glyph& TextSystem::glyph(uint32_t cp, bool bold) {
    // The weight goes in bit 32, above any code point: bold "A" has the key 0x100000041.
    const uint64_t key = cp | (static_cast<uint64_t>(bold) << 32);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    auto& chain = bold ? bold_ : regular_;
    Glyph g;
    g.face = -1;
    for (size_t i = 0; i < chain.size(); ++i) {
        const int idx = chain[i]->find(cp);
        if (idx != 0) {
            g.face = static_cast<int>(i);
            g.index = idx;
            break;
        }
    }
    if (g.face < 0) {  // nothing has it: the primary face's missing-glyph box
        g.face = 0;
        g.index = 0;
    }
    const FontFace& face = *chain[static_cast<size_t>(g.face)];
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&face.info, g.index, &adv, &lsb);
    g.advance = static_cast<float>(adv) * face.emScale;
    int ix0 = 0, iy0 = 0, ix1 = 0, iy1 = 0;
    if (stbtt_GetGlyphBox(&face.info, g.index, &ix0, &iy0, &ix1, &iy1)) {
        g.inkX0 = static_cast<float>(ix0) * face.emScale;
        g.inkY0 = static_cast<float>(iy0) * face.emScale;
        g.inkX1 = static_cast<float>(ix1) * face.emScale;
        g.inkY1 = static_cast<float>(iy1) * face.emScale;
    }
    // Spaces and control characters skip the atlas and keep just their advance.
    if (cp > 0x20 && !rasterise(g, face)) {
        // The atlas is full: start again (cached layouts see the new generation).
        resetAtlas();
        rasterise(g, face);
    }
    // Inserted after any reset, so the glyph that caused it is not lost with the rest of the
    // cache.
    return glyphs_.emplace(key, g).first->second;
}

namespace {
// Stands in the code points for a text's place for a picture: a private-use
// code point, so the words on either side keep to one line with it.
constexpr uint32_t kInlinePlace = 0xE000;
}  // namespace

float TextSystem::lineWidthEm(const std::vector<uint32_t>& cps, size_t from, size_t to, bool bold) {
    // An inline picture has a fixed width, so it is divided by the current size to match the em
    // widths around it: 30 wide at size 20 counts as 1.5 em. sizeNow_ must therefore be set before
    // wrapping.
    float w = 0;
    for (size_t i = from; i < to; ++i)
        w += cps[i] == kInlinePlace ? inlineWidth_ / std::max(sizeNow_, 1e-3f)
                                    : glyph(cps[i], bold).advance * signScale(cps[i], bold);
    return w;
}

float TextSystem::signScale(uint32_t cp, bool bold) {
    if (!signsUp_) return 1;
    const bool minus = cp == '-' || cp == 0x2212;
    switch (cp) {
        case '=':
        case 0x2260:
        case '+':
        case 'x':
        case 0xD7:
        case '-':
        case 0x2212:
            break;
        default:
            return 1;
    }
    // Copies: a full atlas starts again and forgets its glyphs.
    const Glyph digit = glyph('0', bold);
    // "≠" grows as "=" does (its own box is twice as tall with the stroke), so the
    // two read at one size and weight.
    const Glyph sign = glyph(minus ? '+' : cp == 0x2260 ? '=' : cp, bold);
    const float signH = sign.inkY1 - sign.inkY0, digitH = digit.inkY1 - digit.inkY0;
    if (!sign.hasBitmap || !digit.hasBitmap || signH <= 0 || digitH <= 0) return 1;
    const float cap = std::clamp(signCap_, 1.0f, 4.0f);
    const float k = digitH / signH;
    if (!minus) return std::clamp(k, 1.0f, cap);
    // A minus is a plus without its upright: as wide as the grown plus.
    const Glyph bar = glyph(cp, bold);
    const float barW = bar.inkX1 - bar.inkX0;
    if (!bar.hasBitmap || barW <= 0) return 1;
    return std::clamp((sign.inkX1 - sign.inkX0) * k / barW, 1.0f, cap);
}

// Breaks lines greedily, with widths in em; a maxW of 0 breaks at newlines alone. There is at
// least one line in the result, even for empty text, and a word wider than maxW stays whole on its
// own line.
std::vector<TextSystem::Line> TextSystem::wrap(const std::vector<uint32_t>& cps, bool bold, float maxW) {
    std::vector<Line> lines;
    Line cur;
    size_t i = 0;
    auto flush = [&] {
        // Trailing spaces do not count for alignment.
        while (!cur.cps.empty() && cur.cps.back() == ' ') {
            cur.width -= glyph(' ', bold).advance;
            cur.cps.pop_back();
        }
        lines.push_back(std::move(cur));
        cur = Line{};
    };
    while (i < cps.size()) {
        if (cps[i] == '\n') {
            flush();
            ++i;
            continue;
        }
        if (cps[i] == '\r') {
            ++i;
            continue;
        }
        // The next word with the spaces before it.
        size_t j = i;
        while (j < cps.size() && cps[j] == ' ') ++j;
        size_t k = j;
        while (k < cps.size() && cps[k] != ' ' && cps[k] != '\n') ++k;
        const float spaces = lineWidthEm(cps, i, j, bold);
        const float word = lineWidthEm(cps, j, k, bold);
        // An empty line takes its word whatever the width, otherwise a long word would produce
        // blank lines. With maxW 10, a line of 6, a space of 0.25 and a word of 4 come to 10.25,
        // so the word moves down.
        if (maxW > 0 && !cur.cps.empty() && cur.width + spaces + word > maxW) {
            flush();
            // Copies from j, not i, so the spaces at the break do not indent the new line.
            cur.cps.assign(cps.begin() + static_cast<long>(j), cps.begin() + static_cast<long>(k));
            cur.width = word;
        } else {
            cur.cps.insert(cur.cps.end(), cps.begin() + static_cast<long>(i),
                           cps.begin() + static_cast<long>(k));
            cur.width += spaces + word;
        }
        i = k;
    }
    flush();
    return lines;
}

Vec2 TextSystem::measure(std::string_view text, float size, bool bold, float wrapWidth) {
    if (!loaded() || size <= 0) return {0, 0};
    auto lines = wrap(decodeUtf8(text), bold, wrapWidth > 0 ? wrapWidth / size : 0);
    float w = 0;
    for (auto& l : lines) w = std::max(w, l.width);
    const float lineH = ascent_ - descent_ + lineGap_;
    // The gap counts between lines, not after the last: with ascent 0.9, descent -0.2 and gap 0.1,
    // two lines at size 20 are (2 * 1.2 - 0.1) * 20 = 46 high.
    return {w * size, (static_cast<float>(lines.size()) * lineH - lineGap_) * size};
}

TextLayout TextSystem::layout(const Text& text, Vec2 box) {
    const uint64_t generation = generation_;
    TextLayout out = layoutOnce(text, box);
    // The atlas was full and started again during this layout: the first
    // glyphs point at the old atlas, so lay out once more.
    if (generation_ != generation) out = layoutOnce(text, box);
    return out;
}

// A label whose grown signs make it wider than its tile ("x-1", "=2") keeps
// a margin inside the tile: first the signs grow less (the digits keep their
// size, so the number reads as before), and only if the signs at their own
// size are still too wide does the whole label shrink.
template <class Fits>
float TextSystem::fitSigns(float size, float boxW, std::vector<Line>& lines, Fits& fits) {
    constexpr float kMargin = 0.86f;  // share of the tile's width a label may fill
    const float room = boxW * kMargin;
    auto widest = [&] {
        float w = 0;
        for (auto& l : lines) w = std::max(w, l.width);
        return w * size;
    };
    if (widest() <= room) return size;
    // A cap of 1 switches growth off, which tests whether the signs fit at their own size.
    signCap_ = 1;
    fits(size, lines);
    if (widest() > room) {
        size *= room / widest();
        fits(size, lines);
        return size;
    }
    // The largest growth that still fits, to a hundredth.
    float lo = 1, hi = 4;
    while (hi - lo > 0.01f) {
        signCap_ = (lo + hi) * 0.5f;
        fits(size, lines);
        (widest() <= room ? lo : hi) = signCap_;
    }
    // The last cap tried may have been too wide, so the lines are built again with the one that
    // fits.
    signCap_ = lo;
    fits(size, lines);
    return size;
}

void TextSystem::placeNotEqual(TextLayout& out, float pen, float baseline, float mid, float k, float size,
                               bool bold) {
    // Copies: a full atlas starts again and forgets its glyphs (the layout is then made again).
    const Glyph eq = glyph('=', bold), slash = glyph('/', bold), ne = glyph(0x2260, bold);
    if (!eq.hasBitmap || !slash.hasBitmap) return;
    const float slashH = slash.inkY1 - slash.inkY0, eqH = eq.inkY1 - eq.inkY0;
    if (slashH <= 0 || eqH <= 0) return;
    // The bars of "=", grown a little less than a lone "=" so that the stroke across
    // them can stand out above and below and the sign still be as tall as the digits.
    const float kb = k * 0.84f;
    const float dx = ((ne.inkX0 + ne.inkX1) * k - (eq.inkX0 + eq.inkX1) * kb) * 0.5f;
    const float eqMid = (eq.inkY0 + eq.inkY1) * 0.5f;
    out.glyphs.push_back({pen + (dx + eq.x0 * kb) * size, baseline + (mid + (eq.y0 - eqMid) * kb) * size,
                          pen + (dx + eq.x1 * kb) * size, baseline + (mid + (eq.y1 - eqMid) * kb) * size,
                          eq.u0, eq.v0, eq.u1, eq.v1});
    // The stroke, of the bars' weight (grown across as they are), a quarter taller than they.
    const float ky = eqH * kb * 1.25f / slashH, kx = kb * 0.8f;
    const float cx = pen + (dx + (eq.inkX0 + eq.inkX1) * 0.5f * kb) * size;
    const float sCx = (slash.inkX0 + slash.inkX1) * 0.5f, sCy = (slash.inkY0 + slash.inkY1) * 0.5f;
    out.glyphs.push_back({cx + (slash.x0 - sCx) * kx * size, baseline + (mid + (slash.y0 - sCy) * ky) * size,
                          cx + (slash.x1 - sCx) * kx * size, baseline + (mid + (slash.y1 - sCy) * ky) * size,
                          slash.u0, slash.v0, slash.u1, slash.v1});
}

TextLayout TextSystem::layoutOnce(const Text& text, Vec2 box) {
    TextLayout out;
    if (!loaded() || text.text.empty()) return out;
    auto cps = decodeUtf8(text.text);
    signsUp_ = text.signsAtDigitHeight;
    signCap_ = 4;
    inlineWidth_ = 0;
    struct Reset {
        bool& flag;
        float& cap;
        ~Reset() {
            flag = false;
            cap = 4;
        }
    } reset{signsUp_, signCap_};
    if (text.inlineAt >= 0 && static_cast<size_t>(text.inlineAt) < text.text.size()) {
        const size_t at =
            decodeUtf8(std::string_view(text.text).substr(0, static_cast<size_t>(text.inlineAt))).size();
        if (at < cps.size() && cps[at] == ' ') {
            cps[at] = kInlinePlace;
            inlineWidth_ = std::max(0.0f, text.inlineWidth);
        }
    }
    const float lineH = ascent_ - descent_ + lineGap_;
    auto fits = [&](float size, std::vector<Line>& lines) {
        sizeNow_ = size;
        lines = wrap(cps, text.bold, box.x > 0 ? box.x / size : 0);
        float w = 0;
        for (auto& l : lines) w = std::max(w, l.width);
        const float h = static_cast<float>(lines.size()) * lineH - lineGap_;
        return (box.x <= 0 || w * size <= box.x + 1e-3f) && (box.y <= 0 || h * size <= box.y + 1e-3f);
    };
    std::vector<Line> lines;
    float size = text.fontSize;
    if (text.bestFit && (box.x > 0 || box.y > 0)) {
        // The largest whole size that fits, as a designer's best fit does; at
        // least 1 even if nothing fits.
        int lo = 1, hi = std::max(1, static_cast<int>(std::floor(text.bestFitMax)));
        std::vector<Line> best;
        if (fits(static_cast<float>(hi), best)) {
            lo = hi;
        } else {
            while (hi - lo > 1) {
                const int mid = (lo + hi) / 2;
                std::vector<Line> l;
                if (fits(static_cast<float>(mid), l))
                    lo = mid;
                else
                    hi = mid;
            }
        }
        size = static_cast<float>(lo);
        fits(size, lines);
    } else {
        fits(size, lines);
        if (signsUp_ && box.x > 0) size = fitSigns(size, box.x, lines, fits);
    }
    if (size <= 0) return out;
    out.fontSize = size;
    out.lines = static_cast<int>(lines.size());
    const float blockH = (static_cast<float>(lines.size()) * lineH - lineGap_) * size;
    out.height = blockH;
    // Lines are centred vertically in the box; the first baseline sits one ascent below the block top.
    float baseline = blockH * 0.5f - ascent_ * size;
    const float hw = box.x > 0 ? box.x * 0.5f : 0;
    for (auto& l : lines) {
        out.width = std::max(out.width, l.width * size);
        float pen = 0;
        const float w = l.width * size;
        switch (text.align) {
            case Align::Left:
                pen = box.x > 0 ? -hw : 0;
                break;
            case Align::Center:
                pen = -w * 0.5f;
                break;
            case Align::Right:
                pen = box.x > 0 ? hw - w : -w;
                break;
        }
        for (uint32_t cp : l.cps) {
            if (cp == kInlinePlace) {
                const Glyph digit = glyph('0', text.bold);
                out.hasInline = true;
                out.inlineCentre = {pen + inlineWidth_ * 0.5f,
                                    baseline + (digit.inkY0 + digit.inkY1) * 0.5f * size};
                pen += inlineWidth_;
                continue;
            }
            const float k = signScale(cp, text.bold);
            const Glyph digit = k != 1 ? glyph('0', text.bold) : Glyph{};
            if (cp == 0x2260 && k != 1) {
                // A grown "≠" is the grown "=" crossed by a stroke of its own weight.
                const float mid = (digit.inkY0 + digit.inkY1) * 0.5f;
                placeNotEqual(out, pen, baseline, mid, k, size, text.bold);
                pen += glyph(cp, text.bold).advance * k * size;
                continue;
            }
            const Glyph& g = glyph(cp, text.bold);
            if (g.hasBitmap && k != 1) {
                // Grown about the digits' middle height, so the sign stays level with them.
                const float mid = (digit.inkY0 + digit.inkY1) * 0.5f, own = (g.inkY0 + g.inkY1) * 0.5f;
                out.glyphs.push_back({pen + g.x0 * k * size, baseline + (mid + (g.y0 - own) * k) * size,
                                      pen + g.x1 * k * size, baseline + (mid + (g.y1 - own) * k) * size, g.u0,
                                      g.v0, g.u1, g.v1});
            } else if (g.hasBitmap) {
                out.glyphs.push_back({pen + g.x0 * size, baseline + g.y0 * size, pen + g.x1 * size,
                                      baseline + g.y1 * size, g.u0, g.v0, g.u1, g.v1});
            }
            pen += g.advance * k * size;
        }
        baseline -= lineH * size;
    }
    return out;
}

}  // namespace eng
