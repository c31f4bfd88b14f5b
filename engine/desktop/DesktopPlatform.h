// The desktop backend (SDL2): a portrait window with a GLES 2 context (GL 2.1
// as a fallback), mouse and touch as the one pointer, the AC Back key as the
// back key, the letter keys and the keys of keyboard play (Tab, the arrows,
// Enter, Escape), the system language from the locale variables, the
// settings file, the game's data folder, SDL2_mixer audio and the V4L2 camera.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/Platform.h"
#include "engine/Resources.h"
#include "engine/Store.h"

struct SDL_Window;
union SDL_Event;

namespace eng {

class Engine;
class Renderer;
class SdlAudioOut;

struct DesktopOptions {
    std::string storePath;  // "" = FileStoreBackend::defaultPath()
    std::string dataRoot;   // "" = ResourceDir::findDataRoot
    std::string levelsDir;  // "" = the data folder's leveldata/
    bool fullscreen = false;
    bool camera = true;
    bool audio = true;
    bool verbose = false;        // the sound library's own messages while it probes the device
    std::string_view icon;       // the window's icon, a PNG in memory ("" = none)
    bool reducedMotion = false;  // --less-motion
    const char* argv0 = nullptr;
};

// The two-letter language of a locale value: "fr_FR.UTF-8" -> "fr"; "C", "POSIX" and "" -> "".
std::string languageFromLocale(const std::string& value);
// The first set of LC_ALL, LC_MESSAGES, LANG, as a two-letter code.
std::string systemLanguageFromEnvironment();

class DesktopPlatform : public Platform {
  public:
    explicit DesktopPlatform(DesktopOptions options);
    ~DesktopPlatform() override;
    DesktopPlatform(const DesktopPlatform&) = delete;
    DesktopPlatform& operator=(const DesktopPlatform&) = delete;

    // Opens the window, the GL context and the renderer; false with the reason
    // (no display, no GL) in `error`.
    bool open(std::string& error);
    // The program is about to end (its loop is over): the window is hidden,
    // the sound fades out within a buffer and its device is left for the
    // system to close with the process, so the exit does not wait for it to
    // drain. After this only the platform's destruction should follow.
    void prepareExit();
    Renderer& renderer() { return *renderer_; }

    // Reads the window's events into the next frame's input; true when
    // something arrived that the game sees (pointer, keys, window changes).
    bool pumpEvents(Engine& engine);
    // Waits for an event, at most `ms` milliseconds (the idle loop).
    void waitEvents(Engine& engine, int ms);
    // Shows the frame drawn by the renderer.
    void swap();
    // Milliseconds since the window opened; sleeping between frames.
    uint64_t millis() const;
    void sleep(int ms) const;

    // ---- Platform
    double beginFrame() override;
    PointerFrame pointer() const override { return frame_; }
    bool backKey() const override { return back_; }
    std::string keysPressed() const override { return keys_; }
    std::vector<Key> keysDown() const override { return keysDown_; }
    IVec2 nativeDisplaySize() const override { return native_; }
    IVec2 screenSize() const override { return screen_; }
    void setResolution(int w, int h, bool fullscreen) override;
    void setFullscreen(bool on) override;
    bool fullscreen() const override { return gameFullscreen_; }
    // The window itself: full screen or not (F11, Alt+Enter).
    void setWindowFullscreen(bool on);
    bool windowFullscreen() const { return fullscreen_; }
    void setTargetFrameRate(int fps) override { fps_ = fps; }
    int targetFrameRate() const override { return fps_; }
    std::string systemLanguage() const override { return language_; }
    StoreBackend& storeBackend() override { return *store_; }
    std::optional<std::string> readResource(std::string_view path) const override {
        return resources_.read(path);
    }
    void quit() override { quit_ = true; }
    bool quitRequested() const override { return quit_; }
    void log(std::string_view line) override;
    AudioOut* audio() override { return audio_.get(); }
    bool reducedMotion() const override { return options_.reducedMotion; }
    CameraSource* camera() override { return camera_.get(); }

  private:
    void handle(const SDL_Event& ev, Engine& engine);
    void updateOutputSize();
    void setWindowIcon();
    Vec2 windowToScreen(Engine& engine, float wx, float wy) const;

    DesktopOptions options_;
    std::unique_ptr<StoreBackend> store_;
    ResourceDir resources_;
    std::string language_;
    std::unique_ptr<AudioOut> audio_;
    SdlAudioOut* sdlAudio_ = nullptr;  // audio_ itself, told once a frame to take over finished sounds
    std::unique_ptr<CameraSource> camera_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    bool sdlUp_ = false;
    bool exiting_ = false, soundLeftOpen_ = false;  // prepareExit()

    IVec2 native_{0, 0}, screen_{0, 0};
    bool fullscreen_ = false;      // the window's state
    bool gameFullscreen_ = false;  // what the game last asked for
    int fps_ = 30;
    bool quit_ = false;
    uint64_t lastTicks_ = 0;

    PointerFrame frame_, next_;
    bool held_ = false;
    bool back_ = false, backNext_ = false;
    std::string keys_, keysNext_;
    std::vector<Key> keysDown_, keysDownNext_;
    long long fingerId_ = -1;  // the finger that is the pointer, -1 = none
};

}  // namespace eng
