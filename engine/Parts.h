// The optional visible and interactive parts a screen element can carry.
// They are plain data: the renderer draws them, the UI step drives buttons,
// toggles, sliders and scroll views, and game code reads and writes them.
#pragma once

#include <string>
#include <vector>

#include "engine/Math.h"

namespace eng {

enum class Shape { Rect, RoundedRect, Disc, Ring, RoundedOutline };

// A filled shape, optionally showing a picture loaded by name from assets/.
struct Body {
    Shape shape = Shape::RoundedRect;
    Color color{1, 1, 1, 1};
    std::string picture;         // "" = none; otherwise a picture name such as "lerp"
    float cornerRadius = 0.18f;  // fraction of the smaller side, for rounded shapes
    float outlineWidth = 4;      // world units, for rings and outlines
    bool visible = true;         // an image can be switched off without touching its element
};

enum class Align { Left, Center, Right };

// A text label laid out in the element's rectangle (size).
struct Text {
    std::string text;  // UTF-8, "\n" breaks lines
    Color color{0, 0, 0, 1};
    float fontSize = 24;  // world units
    bool bold = false;
    bool bestFit = false;  // largest size that fits the box, up to bestFitMax
    float bestFitMax = 48;
    Align align = Align::Center;
    bool visible = true;
    // Signs and symbols (= ≠ + - x ×) drawn as tall as the digits, centred on them,
    // so that "=" or "x2" on a tile reads as large as a number.
    bool signsAtDigitHeight = false;
    // Drawn around the glyphs when not transparent: a light label on a light tile
    // keeps its own colour and still stands out.
    Color outline{0, 0, 0, 0};
    // A place in the running text for a picture: the byte offset of the space
    // it stands in for, and its width in the text's units (-1: none).
    int inlineAt = -1;
    float inlineWidth = 0;

    // Setting a font size switches best fit off, as a designer expects.
    void setFontSize(float size) {
        fontSize = size;
        bestFit = false;
    }
};

// Axis-aligned contact area in the element's local units, scaled with the element.
struct ContactBox {
    Vec2 size{1, 1};
    Vec2 offset{0, 0};
    bool enabled = true;
};

// A handler to call by name, optionally on a named element's behaviours.
struct HandlerRef {
    std::string handler;
    std::string target;  // element name; "" = the first behaviour of the screen that offers it
};

struct Button {
    std::vector<HandlerRef> onClick;
    bool pressable = true;  // "interactable"
    std::string shortcut;   // letter keys that press it on a keyboard ("z", "zr"...): exactly a tap
    bool pressed = false;   // held down right now (for the look and for hold-to-repeat)
    float heldFor = 0;      // seconds the current press has lasted
};

struct Toggle {
    bool isOn = false;
    std::vector<HandlerRef> onChange;
    std::string group;  // toggles sharing a group are exclusive
};

struct Slider {
    float value = 0, minValue = 0, maxValue = 1;
    std::vector<HandlerRef> onChange;
    bool dragging = false;
};

// A vertical scroll view: its first child is the content, moved by dragging
// (a finger or the mouse, which keeps gliding after the release and slows
// down) and by the wheel. The offset stays within [0, contentHeight - view height].
struct ScrollView {
    bool enabled = true;
    float offset = 0;  // how far the content has scrolled up, world units
    float contentHeight = 0;
    float velocity = 0;  // world units per second; the glide after a release
};

// A small CPU particle emitter: bursts and sparkles drawn as quads.
struct Particle {
    Vec2 pos, vel;
    float life = 0, maxLife = 1, size = 4;
    Color color;
};

struct ParticleEffect {
    Color startColor{1, 1, 1, 1};
    bool playing = false;
    bool loop = false;    // sparkles loop, bursts do not
    int burstCount = 24;  // particles per burst (or per second when looping)
    float speed = 120;    // world units per second
    float lifetime = 0.6f;
    float size = 6;
    float gravity = 0;
    float emitCarry = 0;
    std::vector<Particle> particles;
    bool warmed = false;  // the particle system has seen this effect (see engine/render/Particles.h)

    void play() {
        playing = true;
        emitCarry = loop ? 0.f : static_cast<float>(burstCount);
    }
    void stop() { playing = false; }
};

}  // namespace eng
