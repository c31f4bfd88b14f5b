// The platform seam: the only way the engine reaches the outside world.
// Backends: headless (tests and vulmek-sim), desktop (SDL2), web (emscripten).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace eng {

class StoreBackend;

struct IVec2 {
    int x = 0, y = 0;
    friend bool operator==(const IVec2&, const IVec2&) = default;
};

// The primary pointer during one frame, in screen pixels of the current
// resolution, origin bottom-left, y upwards.
struct PointerFrame {
    bool down = false;  // went down during this frame
    bool up = false;    // went up during this frame
    bool held = false;  // is down at the end of the frame
    Vec2 position;
    // Mouse wheel or touchpad scrolling during this frame, in screen pixels;
    // above 0 moves a list towards its end (the wheel turned towards the player).
    float wheel = 0;
};

// The keys of keyboard play. Escape is the keyboard's own key, apart from the
// device back key (which leaves a screen at once): on a play screen it asks first.
enum class Key : uint8_t { Tab, ShiftTab, Left, Right, Up, Down, Enter, Escape };

// Optional services; a backend without them returns nullptr.
class AudioOut;
class CameraSource;

class Platform {
  public:
    virtual ~Platform() = default;

    // Called by the engine at the start of each frame: the frame's duration.
    virtual double beginFrame() = 0;
    virtual PointerFrame pointer() const = 0;
    virtual bool backKey() const = 0;  // the device back key went down this frame
    // Letter keys ('a'..'z', lower case) that went down this frame, on a keyboard; "" without one.
    virtual std::string keysPressed() const { return {}; }
    // The keys of keyboard play that went down this frame, in order; none without a keyboard.
    virtual std::vector<Key> keysDown() const { return {}; }

    virtual IVec2 nativeDisplaySize() const = 0;
    virtual IVec2 screenSize() const = 0;  // the current rendering resolution
    virtual void setResolution(int w, int h, bool fullscreen) = 0;
    virtual void setFullscreen(bool on) = 0;
    virtual bool fullscreen() const = 0;
    virtual void setTargetFrameRate(int fps) = 0;
    virtual int targetFrameRate() const = 0;

    // Two-letter code such as "en", "fr"; "" when unknown.
    virtual std::string systemLanguage() const = 0;
    virtual StoreBackend& storeBackend() = 0;
    // Reads a file of the game's data (screens/, leveldata/, assets/) by relative path.
    virtual std::optional<std::string> readResource(std::string_view path) const = 0;
    virtual void quit() = 0;
    // What a front end that stays on screen after the game has closed (the web
    // page) tells the player, in the player's language; others ignore it.
    virtual void setFarewell(std::string_view) {}
    virtual bool quitRequested() const = 0;
    virtual void log(std::string_view line) = 0;

    virtual AudioOut* audio() { return nullptr; }
    virtual CameraSource* camera() { return nullptr; }

    // The player asked the system for less motion on screen.
    virtual bool reducedMotion() const { return false; }
    // A short buzz where the device has a vibration motor.
    virtual void vibrate(int /*milliseconds*/) {}
    // What a screen reader should say of the screen now; a backend without one ignores it.
    virtual void announce(std::string_view /*text*/) {}
};

}  // namespace eng
