// Text: fonts (League Spartan, with DejaVu Sans for the glyphs it lacks),
// a signed-distance glyph atlas (RGBA, so text stays crisp at any size and
// through any scale animation), and the layout of a Text part in its box:
// UTF-8, "\n" breaks, word wrap, alignment, best fit.
//
// CPU only: the renderer uploads the atlas when it changed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "engine/Parts.h"

namespace eng {

// Decodes UTF-8; malformed bytes become U+FFFD.
std::vector<uint32_t> decodeUtf8(std::string_view text);

// The font files the game ships, under assets/fonts/: regular chain, then bold chain.
struct FontFiles {
    std::vector<std::string> regular{"assets/fonts/LeagueSpartan-Medium.otf", "assets/fonts/DejaVuSans.ttf"};
    std::vector<std::string> bold{"assets/fonts/LeagueSpartan-Bold.otf", "assets/fonts/DejaVuSans-Bold.ttf"};
};

// One glyph placed by the layout: a rectangle in world units relative to the
// text box's centre (y up) and its place in the atlas (0..1, v down).
struct PlacedGlyph {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    bool hasInline = false;  // the text's place for a picture (Text::inlineAt) was laid out:
    Vec2 inlineCentre;       // its middle, world units from the box's centre (y up)
    float fontSize = 0;      // the size used (best fit may have chosen it)
    float width = 0;         // widest line, world units
    float height = 0;        // all lines, world units
    int lines = 0;
};

class FontFace;

class TextSystem {
  public:
    using Reader = std::function<std::optional<std::string>(std::string_view path)>;

    TextSystem();
    ~TextSystem();
    TextSystem(const TextSystem&) = delete;
    TextSystem& operator=(const TextSystem&) = delete;

    // Loads both chains; false with the missing file named when one cannot be read.
    bool load(const Reader& read, std::string& error, const FontFiles& files = {});
    bool loaded() const { return !regular_.empty() && !bold_.empty(); }

    // True when some face of the chain has a glyph for the code point.
    bool hasGlyph(uint32_t codepoint, bool bold = false) const;
    // The code points of a text that no face of the chain can draw ("\n" and other controls ignored).
    std::vector<uint32_t> missingGlyphs(std::string_view text, bool bold = false) const;

    // Lays out a text part in a box of `box` world units (0 on an axis = unbounded).
    TextLayout layout(const Text& text, Vec2 box);
    // Width and height of one unwrapped run at a size (world units).
    Vec2 measure(std::string_view text, float fontSize, bool bold, float wrapWidth = 0);

    // The atlas: RGBA, white with the distance in alpha (edge at kEdge).
    static constexpr int kAtlasSize = 1024;
    static constexpr float kBasePx = 48;  // glyphs are rasterised at this em size
    static constexpr int kPadding = 6;    // distance-field spread, atlas pixels
    static constexpr float kEdge = 128.0f / 255.0f;
    static constexpr float kDistPerPixel = (128.0f / kPadding) / 255.0f;  // alpha change per atlas pixel
    const std::vector<uint8_t>& atlasPixels() const { return atlas_; }
    bool atlasDirty() const { return dirty_; }
    // The rows of the atlas changed since the last clear: [first, end).
    int atlasDirtyFirstRow() const { return dirtyFirst_; }
    int atlasDirtyEndRow() const { return dirtyEnd_; }
    void clearAtlasDirty() {
        dirty_ = false;
        dirtyFirst_ = kAtlasSize;
        dirtyEnd_ = 0;
    }
    uint64_t atlasGeneration() const { return generation_; }

  private:
    struct Glyph {
        int face = 0;
        int index = 0;
        float advance = 0;  // em units
        bool hasBitmap = false;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // em units, y up, relative to pen on baseline
        float inkX0 = 0, inkY0 = 0, inkX1 = 0,
              inkY1 = 0;  // the outline's own box, without the field's margin
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    };
    const Glyph& glyph(uint32_t cp, bool bold);
    void placeNotEqual(TextLayout& out, float pen, float baseline, float mid, float k, float size, bool bold);
    struct Line {
        std::vector<uint32_t> cps;
        float width = 0;  // em units
    };
    std::vector<Line> wrap(const std::vector<uint32_t>& cps, bool bold, float maxWidthEm);
    float lineWidthEm(const std::vector<uint32_t>& cps, size_t from, size_t to, bool bold);
    // How much larger a sign is drawn than its font size (1 unless signsUp_ and cp is a sign).
    float signScale(uint32_t cp, bool bold);
    bool signsUp_ = false;   // the layout in progress draws signs at the digits' height
    float signCap_ = 4;      // ... but never more than this many times their own size
    float inlineWidth_ = 0;  // the width of the layout's place for a picture, in the text's units
    float sizeNow_ = 1;      // the size the layout in progress is trying
    bool rasterise(Glyph& g, const FontFace& face);
    TextLayout layoutOnce(const Text& text, Vec2 box);
    // Fits a label with grown signs inside its box's width; returns the size to use.
    template <class Fits>
    float fitSigns(float size, float boxW, std::vector<Line>& lines, Fits& fits);
    void resetAtlas();

    std::vector<std::unique_ptr<FontFace>> regular_, bold_;
    std::unordered_map<uint64_t, Glyph> glyphs_;  // key: code point | bold << 32
    std::vector<uint8_t> atlas_;
    int shelfX_ = 1, shelfY_ = 1, shelfH_ = 0;
    bool dirty_ = true;
    int dirtyFirst_ = 0, dirtyEnd_ = kAtlasSize;
    uint64_t generation_ = 1;
    float ascent_ = 0.8f, descent_ = -0.2f, lineGap_ = 0;  // em units, primary face
};

}  // namespace eng
