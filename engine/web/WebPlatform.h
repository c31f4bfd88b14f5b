// The browser backend (emscripten): a WebGL 1 canvas that fills the page at
// up to two device pixels per CSS pixel, touch and mouse as the one pointer,
// the browser's back button or gesture as the back key, the letter keys and
// the keys of keyboard play (Tab, the arrows, Enter, Escape), the
// settings in localStorage, Web Audio, the front camera through
// getUserMedia, and the browser's language. The page's animation frames
// drive the game at its target frame rate; nothing here blocks.
#pragma once

#include <emscripten/html5.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Platform.h"
#include "engine/Resources.h"
#include "engine/Store.h"

namespace eng {

class Engine;
class Renderer;
class RestingPresenter;
class WebAudio;
class WebCamera;

struct WebOptions {
    std::string canvas = "#canvas";  // CSS selector of the canvas
    std::string dataRoot = "/data";  // where the packaged screens/, leveldata/ and assets/ are
    std::string storePrefix = "vulmek:";
    float maxPixelRatio = 2.0f;
};

class WebPlatform : public Platform {
  public:
    explicit WebPlatform(WebOptions options = {});
    ~WebPlatform() override;
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

    // Creates the WebGL context and the renderer, installs the input handlers;
    // false with the reason in `error`.
    bool open(std::string& error);
    // Starts the browser-driven main loop over the engine; returns at once.
    void run(Engine& engine);
    Renderer* renderer() { return renderer_.get(); }
    Engine* engine() { return engine_; }
    // Screen pixels of the render resolution (origin bottom-left) to CSS
    // pixels of the page (origin top-left): where a player would touch.
    Vec2 screenToCss(Vec2 screenPx) const;
    static WebPlatform* instance();
    // Tells the page the game could not start (its status line says why).
    static void reportStartError(const std::string& message);
    // CPU time of the last engine frames (milliseconds, oldest first), for
    // the performance report; at most the last 120.
    const std::vector<double>& frameTimes() const { return frameTimes_; }
    bool contextLost() const { return contextLost_; }
    int renderersMade() const { return renderersMade_; }

    // ---- Platform
    double beginFrame() override;
    PointerFrame pointer() const override { return frame_; }
    bool backKey() const override { return back_; }
    IVec2 nativeDisplaySize() const override { return native_; }
    IVec2 screenSize() const override { return screen_; }
    void setResolution(int w, int h, bool fullscreen) override;
    void setFullscreen(bool on) override { fullscreen_ = on; }
    bool fullscreen() const override { return fullscreen_; }
    void setTargetFrameRate(int fps) override { fps_ = fps; }
    int targetFrameRate() const override { return fps_; }
    std::string systemLanguage() const override { return language_; }
    StoreBackend& storeBackend() override { return *store_; }
    std::optional<std::string> readResource(std::string_view path) const override;
    void quit() override;
    void setFarewell(std::string_view text) override { farewell_ = text; }
    bool quitRequested() const override { return quit_; }
    void log(std::string_view line) override;
    AudioOut* audio() override;
    CameraSource* camera() override;
    bool reducedMotion() const override;
    void vibrate(int milliseconds) override;
    void announce(std::string_view text) override;

    // ---- called from the browser's event handlers
    void onTouch(int type, const EmscriptenTouchEvent& ev);
    void onMouse(int type, const EmscriptenMouseEvent& ev);
    void onWheel(const EmscriptenWheelEvent& ev);
    void onBack() {
        backNext_ = true;
        wake();
    }
    void onLetter(char c) {
        keysNext_ += c;
        wake();
    }
    std::string keysPressed() const override { return keys_; }
    void onPlayKey(Key k) {
        keysDownNext_.push_back(k);
        wake();
    }
    std::vector<Key> keysDown() const override { return keysDown_; }
    void onHidden();
    // The page covers the game (a phone held sideways): no frames, no sound,
    // no input until it is uncovered; the game carries on exactly where it was.
    void setPaused(bool on);
    bool paused() const { return paused_; }
    // The window changed size: the canvas is measured again at the next tick.
    void onResize();
    void onContextLost();
    void onContextRestored();
    void tick(double nowMs);

    // True while a still screen is ticked slowly (see RestingPresenter).
    bool resting() const { return slow_; }
    const RestingPresenter* presenter() const { return presenter_.get(); }

  private:
    bool createRenderer(std::string& error);
    // Input while resting: back to the animation frames at once.
    void wake();
    void updateCanvasSize();
    Vec2 canvasToScreen(double cssX, double cssY) const;
    void press(Vec2 p);
    void move(Vec2 p);
    void release(Vec2 p);

    WebOptions options_;
    std::unique_ptr<StoreBackend> store_;
    ResourceDir resources_;
    std::string language_;
    std::unique_ptr<WebAudio> audio_;
    std::unique_ptr<WebCamera> camera_;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<RestingPresenter> presenter_;
    bool slow_ = false;  // ticking by a timer of a tenth of a second, not by animation frames
    Engine* engine_ = nullptr;

    IVec2 native_{0, 0}, screen_{0, 0}, output_{0, 0};
    double cssW_ = 0, cssH_ = 0;
    bool fullscreen_ = false;
    int fps_ = 30;
    bool quit_ = false;
    bool paused_ = false;
    std::string announced_;
    std::string farewell_;
    bool contextLost_ = false;
    double lastFrameMs_ = -1, lastTickMs_ = -1, nextDueMs_ = -1;
    bool sizeDirty_ = true;
    double lastSizeMs_ = -1e9;
    std::vector<double> frameTimes_;
    int renderersMade_ = 0;

    PointerFrame frame_, next_;
    bool held_ = false;
    bool back_ = false, backNext_ = false;
    std::string keys_, keysNext_;
    std::vector<Key> keysDown_, keysDownNext_;
    long touchId_ = -1;  // the touch that is the pointer, -1 = none
    bool mouseDown_ = false;
};

}  // namespace eng
