// Every character of every text the game shows must have a glyph in the font
// chain (League Spartan, then DejaVu Sans), in the regular and the bold face;
// and the text layout must do what a designer expects of a label.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/Resources.h"
#include "engine/render/Font.h"

namespace {

namespace fs = std::filesystem;
const std::string kRoot = VULMEK_SOURCE_DIR;

eng::TextSystem& fonts() {
    static eng::TextSystem* ts = [] {
        auto* t = new eng::TextSystem;
        std::string error;
        eng::ResourceDir dir(kRoot);
        if (!t->load([&](std::string_view p) { return dir.read(p); }, error)) ADD_FAILURE() << error;
        return t;
    }();
    return *ts;
}

void strings(const nlohmann::json& j, std::vector<std::string>& out) {
    if (j.is_string()) {
        out.push_back(j.get<std::string>());
    } else if (j.is_array() || j.is_object()) {
        for (auto& v : j) strings(v, out);
    }
}

// (where, text) of every text the game can show.
std::vector<std::pair<std::string, std::string>> gameTexts() {
    std::vector<std::pair<std::string, std::string>> texts;
    for (const char* dir : {"screens", "leveldata"}) {
        if (!fs::is_directory(kRoot + "/" + dir)) continue;
        for (auto& entry : fs::directory_iterator(kRoot + "/" + dir)) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream f(entry.path());
            const auto doc = nlohmann::json::parse(f, nullptr, false);
            if (doc.is_discarded()) continue;  // the layout and level tests report broken files
            std::vector<std::string> found;
            strings(doc, found);
            for (auto& s : found) texts.emplace_back(entry.path().filename().string(), s);
        }
    }
    std::ifstream table(kRoot + "/tests/render/texts.txt");
    std::string line;
    int n = 0;
    while (std::getline(table, line)) {
        ++n;
        if (line.empty() || line[0] == '#') continue;
        texts.emplace_back("texts.txt:" + std::to_string(n), line);
    }
    return texts;
}

std::string hex(uint32_t cp) {
    char b[16];
    std::snprintf(b, sizeof b, "U+%04X", cp);
    return b;
}

TEST(GlyphCoverage, EveryTextOfTheGameHasItsGlyphsInBothFaces) {
    auto texts = gameTexts();
    ASSERT_FALSE(texts.empty());
    ASSERT_TRUE(fonts().loaded());
    for (bool bold : {false, true})
        for (auto& [where, text] : texts) {
            const auto missing = fonts().missingGlyphs(text, bold);
            std::string list;
            for (uint32_t cp : missing) list += hex(cp) + " ";
            EXPECT_TRUE(missing.empty())
                << where << ": \"" << text << "\" lacks " << list << (bold ? "(bold)" : "");
        }
}

TEST(GlyphCoverage, FallbackFaceSuppliesWhatLeagueSpartanLacks) {
    // Symbols and accents the first face may not have; the chain must.
    for (uint32_t cp :
         {0x2260u /* ≠ */, 0x2019u /* ’ */, 0xA1u /* ¡ */, 0xBFu /* ¿ */, 0xE9u, 0xFCu, 0xDFu, 0xF1u})
        for (bool bold : {false, true}) EXPECT_TRUE(fonts().hasGlyph(cp, bold)) << hex(cp);
    // A code point no face draws is reported, so the coverage test can fail.
    EXPECT_FALSE(fonts().hasGlyph(0xE000));
    EXPECT_EQ(fonts().missingGlyphs("a\xee\x80\x80"
                                    "b\n"),
              std::vector<uint32_t>{0xE000});
}

eng::Text label(std::string s, float size = 40);

// The web build ships the fonts cut down to the glyphs the game's texts need
// (tools/fonts): with them every text lays out exactly as with the full fonts.
TEST(GlyphCoverage, TheCutDownFontsLayOutEveryTextAsTheFullOnes) {
    const std::string cut = VULMEK_FONTS_DIR;
    if (!fs::exists(cut + "/DejaVuSans.ttf")) GTEST_SKIP() << "no cut-down fonts in " << cut;
    eng::TextSystem small;
    std::string error;
    eng::ResourceDir dir(kRoot);
    const std::string prefix = "assets/fonts/";
    auto read = [&](std::string_view p) -> std::optional<std::string> {
        if (p.substr(0, prefix.size()) == prefix)
            return eng::readFile(cut + "/" + std::string(p.substr(prefix.size())));
        return dir.read(p);
    };
    ASSERT_TRUE(small.load(read, error)) << error;
    for (bool bold : {false, true})
        for (auto& [where, text] : gameTexts()) {
            EXPECT_TRUE(small.missingGlyphs(text, bold).empty()) << where << ": \"" << text << "\"";
            eng::Text t = label(text, 40);
            t.bold = bold;
            const auto a = fonts().layout(t, {600, 0}), b = small.layout(t, {600, 0});
            ASSERT_EQ(a.glyphs.size(), b.glyphs.size()) << where << ": \"" << text << "\"";
            EXPECT_EQ(a.width, b.width) << where << ": \"" << text << "\"";
            EXPECT_EQ(a.lines, b.lines) << where;
            for (size_t i = 0; i < a.glyphs.size(); ++i) {
                EXPECT_EQ(a.glyphs[i].x0, b.glyphs[i].x0) << where << " glyph " << i;
                EXPECT_EQ(a.glyphs[i].y1, b.glyphs[i].y1) << where << " glyph " << i;
            }
        }
}

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
    struct Case {
        std::string in;
        std::vector<uint32_t> out;
    };
    const Case cases[] = {
        {"A", {0x41}},
        {"\xc3\xa9", {0xE9}},
        {"\xe2\x89\xa0", {0x2260}},
        {"\xf0\x9f\x98\x80", {0x1F600}},
        {"\xc3", {0xFFFD}},  // cut short
        {"\xff"
         "A",
         {0xFFFD, 0x41}},  // not a lead byte
        {"\xe2\x28\xa1", {0xFFFD, 0x28, 0xFFFD}},
    };
    for (auto& c : cases) EXPECT_EQ(eng::decodeUtf8(c.in), c.out) << c.in;
}

eng::Text label(std::string s, float size) {
    eng::Text t;
    t.text = std::move(s);
    t.fontSize = size;
    return t;
}

TEST(TextLayout, BestFitTakesTheLargestSizeThatFitsAndSetFontSizeTurnsItOff) {
    eng::Text t = label("Do you want to reload the level?", 40);
    t.bestFit = true;
    t.bestFitMax = 60;
    const eng::Vec2 box{300, 60};
    const auto l = fonts().layout(t, box);
    ASSERT_GT(l.fontSize, 0);
    EXPECT_LE(l.fontSize, 60);
    EXPECT_LE(l.width, box.x + 0.01f);
    EXPECT_LE(l.height, box.y + 0.01f);
    // One size more would not fit.
    eng::Text bigger = t;
    bigger.bestFit = false;
    bigger.fontSize = l.fontSize + 1;
    const auto lb = fonts().layout(bigger, box);
    EXPECT_TRUE(lb.width > box.x || lb.height > box.y) << "best fit stopped at " << l.fontSize;

    // A short text in a large box stops at the maximum.
    eng::Text shortText = label("7");
    shortText.bestFit = true;
    shortText.bestFitMax = 48;
    EXPECT_EQ(fonts().layout(shortText, {400, 400}).fontSize, 48);

    t.setFontSize(22);
    EXPECT_FALSE(t.bestFit);
    EXPECT_EQ(fonts().layout(t, box).fontSize, 22);
}

TEST(TextLayout, LineBreaksWrapAndAlignment) {
    EXPECT_EQ(fonts().layout(label("PART\n1"), {0, 0}).lines, 2);
    EXPECT_EQ(fonts().layout(label("one line"), {0, 0}).lines, 1);
    // Words wrap inside the box width, never beyond it when each word fits.
    const auto wrapped = fonts().layout(label("Move impossible, see the Help section", 30), {200, 0});
    EXPECT_GE(wrapped.lines, 2);
    EXPECT_LE(wrapped.width, 200.01f);
    for (auto& g : wrapped.glyphs) {
        EXPECT_GE(g.x0, -100 - 4.0f);  // glyph boxes include the field's padding
        EXPECT_LE(g.x1, 100 + 4.0f);
    }

    // Left, centre, right: where the first glyph starts.
    struct Case {
        eng::Align align;
        float minX, maxX;
    };
    const Case cases[] = {
        {eng::Align::Left, -160, -140}, {eng::Align::Center, -60, 0}, {eng::Align::Right, 0, 140}};
    for (auto& c : cases) {
        eng::Text t = label("HeLP", 40);
        t.align = c.align;
        const auto l = fonts().layout(t, {300, 60});
        ASSERT_FALSE(l.glyphs.empty());
        EXPECT_GT(l.glyphs.front().x0, c.minX) << static_cast<int>(c.align);
        EXPECT_LT(l.glyphs.front().x0, c.maxX) << static_cast<int>(c.align);
    }
    // Two lines sit around the box's centre.
    const auto two = fonts().layout(label("A\nA", 40), {200, 200});
    ASSERT_EQ(two.glyphs.size(), 2u);
    EXPECT_GT(two.glyphs[0].y0 + two.glyphs[0].y1, 0);
    EXPECT_LT(two.glyphs[1].y0 + two.glyphs[1].y1, 0);
    EXPECT_GT(two.glyphs[0].y0, two.glyphs[1].y1) << "the lines do not overlap";
}

TEST(TextLayout, BoldIsADifferentFace) {
    eng::Text regular = label("MUSIQUe", 40);
    eng::Text bold = regular;
    bold.bold = true;
    EXPECT_NE(fonts().layout(regular, {0, 0}).width, fonts().layout(bold, {0, 0}).width);
}

// Tile labels draw their signs as tall as the digits; a label that grows
// wider than its tile that way ("x-1", "=2") is fitted inside the tile, its
// digits at the tile's size, and a label that fits is left as it was.
TEST(TextLayout, SignedLabelsFitTheirTile) {
    struct Tile {
        float size, fontSize;
    };
    for (const Tile tile : {Tile{40, 22}, Tile{34, 19}})  // the 6 x 6 and the 7 x 9 board
        for (const char* s : {"7", "=2", "=0", "x2", "x-1", "x-2", "+3", "-3", "-12", "\xe2\x89\xa0"}) {
            eng::Text t = label(s, tile.fontSize);
            t.signsAtDigitHeight = true;
            const auto fitted = fonts().layout(t, {tile.size, tile.size});
            const auto free = fonts().layout(t, {0, 0});  // no box: nothing to fit
            EXPECT_LE(fitted.width, tile.size * 0.87f) << s << " on a " << tile.size << " tile";
            EXPECT_EQ(fitted.fontSize, tile.fontSize) << s;
            if (free.width <= tile.size * 0.86f)
                EXPECT_EQ(fitted.width, free.width) << s << " fits and must not change";
            else
                EXPECT_LT(fitted.width, free.width) << s;
            // The last glyph is a digit (or the sign alone): as tall as in the free layout.
            ASSERT_FALSE(fitted.glyphs.empty());
            const auto &a = fitted.glyphs.back(), &b = free.glyphs.back();
            EXPECT_NEAR(a.y1 - a.y0, b.y1 - b.y0, 0.01f) << s << ": its digits keep their size";
        }
}

}  // namespace
