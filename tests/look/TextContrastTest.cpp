// Every text a player meets reads against what is under it, measured on the
// picture as the game draws it, through the television filter: each text is
// drawn once as it is and once hidden, and the pixels it changes give its
// colour and its background's. The figure of a text is the contrast ratio its
// strokes reach (the 90th percentile of the changed pixels); it must be at
// least 4.5 : 1, or 3 : 1 for large text (24 CSS px, or 18.66 CSS px bold, on
// a 390 x 844 phone). A colour-calcul tile's label is a graphic sign of its
// colour: its outline must reach 3 : 1 against the white tile. Buttons that
// cannot be pressed yet (locked levels) are not asked to.
// Skipped when this machine has no GL context to offer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/sim/Sim.h"
#include "engine/render/Image.h"
#include "engine/render/Offscreen.h"
#include "engine/render/Renderer.h"

namespace {

constexpr float kCssPerWorldUnit = 844.0f / 1600.0f;

float channel(uint8_t v) {
    const float c = static_cast<float>(v) / 255.f;
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float luminance(const uint8_t* p) {
    return 0.2126f * channel(p[0]) + 0.7152f * channel(p[1]) + 0.0722f * channel(p[2]);
}
float contrast(const uint8_t* a, const uint8_t* b) {
    const float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

struct Figure {
    std::string what;
    float ratio;
    float need;
};

class TextContrast : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        if (!eng::offscreenContext(error)) GTEST_SKIP() << error;
    }

    static bool inside(const eng::Element& e, const std::string& tag) {
        for (const eng::Element* p = &e; p; p = p->parent())
            if (p->tag == tag) return true;
        return false;
    }

    // Runs the lines on a fresh game at the phone's pixel size, then measures every text
    // shown (only those of the element tagged `under` when given: a panel over a dimmed screen).
    std::vector<Figure> measure(const std::vector<std::string>& lines, const std::string& under = "") {
        vulmek::SimOptions o;
        o.dataRoot = VULMEK_SOURCE_DIR;
        o.echoLog = false;
        o.size = {1170, 2532};
        sim_ = std::make_unique<vulmek::Sim>(o, out_);
        sim_->start();
        for (const std::string& line : lines) {
            std::string error;
            int code = 0;
            if (!sim_->runLine(line, error, code)) {
                ADD_FAILURE() << line << ": " << error;
                return {};
            }
        }
        eng::Engine& engine = sim_->engine();
        std::string error;
        renderer_ = eng::offscreenRenderer(engine, engine.platform().screenSize(), error);
        if (!renderer_) {
            ADD_FAILURE() << error;
            return {};
        }
        eng::ImageRgba shown;
        if (!draw(shown)) return {};
        std::vector<Figure> out;
        std::vector<eng::Element*> texts;
        engine.screenRoot().visit(
            [&](eng::Element& e) {
                if (!e.text || e.text->text.empty() || !e.text->visible || e.text->color.a < 0.5f) return;
                if (!e.activeInHierarchy() || std::fabs(e.worldScale().x) < 0.5f) return;
                // A title's shadow or depth (a copy of its text drawn under it) is no text of its own.
                if (e.parent() && e.parent()->text && e.parent()->text->text == e.text->text) return;
                if (e.parent())
                    for (const auto& c : e.parent()->children())
                        if (c.get() != &e && c->text && c->text->text == e.text->text &&
                            c->drawOrder > e.drawOrder)
                            return;
                if (!under.empty() && !inside(e, under)) return;
                for (const eng::Element* b = &e; b; b = b->parent())
                    if (b->button && !b->button->pressable) return;
                texts.push_back(&e);
            },
            false);
        for (eng::Element* e : texts) {
            e->text->visible = false;
            eng::ImageRgba hidden;
            const bool drawn = draw(hidden);
            e->text->visible = true;
            if (!drawn) return out;
            std::vector<float> ratios;
            for (size_t i = 0; i + 3 < shown.pixels.size(); i += 4) {
                const uint8_t *a = &shown.pixels[i], *b = &hidden.pixels[i];
                if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) < 24) continue;
                ratios.push_back(contrast(a, b));
            }
            if (ratios.size() < 20) continue;  // covered by something else: not seen
            std::sort(ratios.begin(), ratios.end());
            const float ratio = ratios[ratios.size() * 9 / 10];
            const float css = e->text->fontSize * std::fabs(e->worldScale().y) * kCssPerWorldUnit;
            const bool large = css >= 24 || (e->text->bold && css >= 18.66f);
            const bool sign = e->text->outline.a > 0;
            out.push_back({engine.screenName() + " " + e->name + " \"" + e->text->text + "\"", ratio,
                           sign || large ? 3.0f : 4.5f});
        }
        return out;
    }

    bool draw(eng::ImageRgba& img) {
        renderer_->draw(sim_->engine(), 0);
        return renderer_->readOutput(img);
    }

    std::ostringstream out_;
    std::unique_ptr<vulmek::Sim> sim_;
    eng::Renderer* renderer_ = nullptr;
};

TEST_F(TextContrast, EveryTextReadsThroughTheFilter) {
    struct Screen {
        std::vector<std::string> lines;
        std::string under;  // "": every text of the screen
    };
    const Screen screens[] = {
        {{"wait 2"}, ""},                                         // home
        {{"screen 2", "wait 2"}, ""},                             // options
        {{"screen 3", "wait 2"}, ""},                             // parts
        {{"screen 4", "wait 2"}, ""},                             // part 1: easy or hard
        {{"screen 9", "wait 2"}, ""},                             // part 2
        {{"store set Score1 int 12", "screen 5", "wait 2"}, ""},  // a level list
        {{"screen 15", "wait 2"}, ""},                            // languages
        {{"screen 14", "wait 2"}, ""},                            // credits
        {{"play 1 1", "wait 3"}, ""},                             // a tutorial
        // colour-calcul tiles in the five colours, on both boards
        {{"play 3 13", "wait 3"}, ""},
        {{"play 3 28", "wait 3"}, ""},
        {{"play 3 34", "wait 3"}, ""},
        {{"play 3 42", "wait 3"}, ""},
        {{"play 3 68", "wait 3"}, ""},
        {{"play 2 77", "wait 3"}, ""},
        {{"store set colorBlind int 1", "play 2 84", "wait 3"}, ""},
        {{"play 1 3", "wait 3", "key escape", "wait 1"}, ""},  // the back question
        {{"play 1 3", "wait 3", "key h", "wait 1"}, ""},       // the hint question
        // the win panel, over the dimmed board
        {{"play 1 3", "swipe 14 left", "wait 0.6", "swipe 13 left", "wait 0.6", "swipe 12 up", "wait 0.6",
          "swipe 22 right", "wait 0.6", "swipe 23 up", "wait 3"},
         "winpanel"},
    };
    for (const Screen& screen : screens) {
        for (const Figure& f : measure(screen.lines, screen.under)) {
            std::cout << "contrast " << f.ratio << " (need " << f.need << ") " << f.what << "\n";
            EXPECT_GE(f.ratio, f.need) << f.what;
        }
    }
}

}  // namespace
