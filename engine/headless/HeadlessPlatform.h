// The headless backend: no window, fixed 1/30 s frames, scripted pointer and
// back key. Used by vulmek-sim and the tests; runs as fast as the CPU allows.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Platform.h"
#include "engine/Resources.h"
#include "engine/Store.h"

namespace eng {

class HeadlessPlatform : public Platform {
  public:
    HeadlessPlatform(std::unique_ptr<StoreBackend> store, IVec2 nativeSize = {1080, 2400},
                     std::string language = "en");

    // Script side: what the next frame sees.
    void pointerDown(Vec2 p);
    void pointerUp(Vec2 p);
    void pointerMove(Vec2 p);
    // The wheel turned at a point: dy screen pixels towards the end of a list.
    void wheel(Vec2 p, float dy);
    void pressBack() { backNext_ = true; }
    void pressKey(char letter) { keysNext_ += letter; }
    void pressKey(Key k) { keysDownNext_.push_back(k); }
    std::string keysPressed() const override { return keys_; }
    std::vector<Key> keysDown() const override { return keysDown_; }

    double beginFrame() override;
    PointerFrame pointer() const override { return frame_; }
    bool backKey() const override { return back_; }
    IVec2 nativeDisplaySize() const override { return native_; }
    IVec2 screenSize() const override { return screen_; }
    void setResolution(int w, int h, bool fullscreen) override {
        screen_ = {w, h};
        fullscreen_ = fullscreen;
    }
    void setFullscreen(bool on) override { fullscreen_ = on; }
    bool fullscreen() const override { return fullscreen_; }
    void setTargetFrameRate(int fps) override { fps_ = fps; }
    int targetFrameRate() const override { return fps_; }
    std::string systemLanguage() const override { return language_; }
    StoreBackend& storeBackend() override { return *store_; }
    std::optional<std::string> readResource(std::string_view path) const override {
        return resources.read(path);
    }
    void quit() override { quit_ = true; }
    void setFarewell(std::string_view text) override { farewell = text; }
    std::string farewell;  // what the game asked to show once it has closed
    bool quitRequested() const override { return quit_; }
    void log(std::string_view line) override;

    ResourceDir resources;
    std::vector<std::string> logLines;
    bool echoLog = true;  // also to stderr
    double frameSeconds = 1.0 / 30.0;
    AudioOut* audioOut = nullptr;
    AudioOut* audio() override { return audioOut; }

  private:
    std::unique_ptr<StoreBackend> store_;
    IVec2 native_, screen_;
    std::string language_;
    bool fullscreen_ = false;
    int fps_ = -1;
    bool quit_ = false;
    PointerFrame frame_, next_;
    bool held_ = false;
    bool back_ = false, backNext_ = false;
    std::string keys_, keysNext_;
    std::vector<Key> keysDown_, keysDownNext_;
};

}  // namespace eng
