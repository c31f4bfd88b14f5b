// The SDL2 desktop backend.
#include "engine/desktop/DesktopPlatform.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/Engine.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

#if __has_include("engine/audio/SdlAudio.h")
#include "engine/audio/SdlAudio.h"
#define VULMEK_HAVE_SDL_AUDIO 1
#endif
#if __has_include("engine/camera/V4l2Camera.h")
#include "engine/camera/V4l2Camera.h"
#define VULMEK_HAVE_V4L2 1
#endif

namespace eng {

namespace {

// The keys of keyboard play; Alt+Enter stays the fullscreen switch.
std::optional<Key> playKey(const SDL_Keysym& k) {
    switch (k.scancode) {
        case SDL_SCANCODE_TAB:
            return (k.mod & KMOD_SHIFT) ? Key::ShiftTab : Key::Tab;
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            if (k.mod & KMOD_ALT) return std::nullopt;
            return Key::Enter;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        default:
            return std::nullopt;
    }
}

}  // namespace

std::string languageFromLocale(const std::string& value) {
    if (value.empty() || value == "C" || value == "POSIX" || value.rfind("C.", 0) == 0) return "";
    std::string code;
    for (char c : value) {
        if (c == '_' || c == '.' || c == '@' || c == '-' || c == ':') break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return code.size() >= 2 && code.size() <= 3 ? code : "";
}

std::string systemLanguageFromEnvironment() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && *v) return languageFromLocale(v);
    return "";
}

DesktopPlatform::DesktopPlatform(DesktopOptions options) : options_(std::move(options)) {
    store_ = std::make_unique<FileStoreBackend>(options_.storePath.empty() ? FileStoreBackend::defaultPath()
                                                                           : options_.storePath);
    resources_.setRoot(options_.dataRoot.empty() ? ResourceDir::findDataRoot(options_.argv0)
                                                 : options_.dataRoot);
    if (!options_.levelsDir.empty()) resources_.overridePrefix("leveldata/", options_.levelsDir);
    language_ = systemLanguageFromEnvironment();
}

DesktopPlatform::~DesktopPlatform() {
    // Closing the sound device waits for SDL to drain two buffers (some 50 ms).
    // At the program's exit (prepareExit) the sound has faded out and its
    // device is left for the system to close with the process; otherwise it
    // closes on a thread of its own while the window and GL go.
    sdlAudio_ = nullptr;
    std::thread soundCloser;
    if (audio_ && exiting_) {
        audio_.reset();  // quick: nothing waits for the device
    } else if (audio_) {
        try {
            soundCloser = std::thread([sound = std::move(audio_)]() mutable { sound.reset(); });
        } catch (const std::system_error&) {
            audio_.reset();  // no thread to be had: close it here
        }
    }
    renderer_.reset();
    camera_.reset();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (soundCloser.joinable()) soundCloser.join();
    if (!sdlUp_) return;
    if (soundLeftOpen_)
        SDL_QuitSubSystem(SDL_WasInit(SDL_INIT_EVERYTHING) & ~static_cast<Uint32>(SDL_INIT_AUDIO));
    else
        SDL_Quit();
}

void DesktopPlatform::prepareExit() {
    exiting_ = true;
    // The player sees the game go at once; the sound's last buffer fades meanwhile.
    if (window_) SDL_HideWindow(window_);
    if (sdlAudio_) {
        sdlAudio_->endForExit();  // (false only when the device played nothing more: silent anyway)
        soundLeftOpen_ = true;
    }
}

void DesktopPlatform::log(std::string_view line) {
    std::cerr << line << "\n";
}

bool DesktopPlatform::open(std::string& error) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display to open a window on (") + SDL_GetError() + ")";
        return false;
    }
    sdlUp_ = true;
    // Without a display SDL falls back to its off-screen driver: the game would
    // run unseen. Only a driver asked for by name (tests, timing) may be off screen.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        !(asked && std::strcmp(asked, driver) == 0)) {
        error = "no display to open a window on (no X11 or Wayland display is set)";
        return false;
    }
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) {
        error = std::string("the display cannot be queried (") + SDL_GetError() + ")";
        return false;
    }
    native_ = {mode.w, mode.h};
    SDL_Rect usable{0, 0, mode.w, mode.h};
    SDL_GetDisplayUsableBounds(0, &usable);
    // A phone held upright: 9 by 19.5, in 90 % of the desktop's height.
    const int h = std::max(320, static_cast<int>(usable.h * 0.9));
    const int w = std::max(148, static_cast<int>(h * 9.0 / 19.5));

    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (options_.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // GLES 2 first (the same renderer as on the web), then desktop GL 2.1.
    struct Attempt {
        int profile, major, minor;
    } attempts[] = {{SDL_GL_CONTEXT_PROFILE_ES, 2, 0}, {0, 2, 1}};
    std::string why;
    for (const Attempt& a : attempts) {
        SDL_GL_ResetAttributes();
        if (a.profile) SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        window_ = SDL_CreateWindow("Vulmek", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
        if (!window_) {
            why = SDL_GetError();
            continue;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (context_) break;
        why = SDL_GetError();
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (!window_ || !context_) {
        error = "no OpenGL ES 2 or OpenGL 2.1 window could be made (" + why + ")";
        return false;
    }
    fullscreen_ = options_.fullscreen;
    setWindowIcon();
    SDL_GL_MakeCurrent(window_, context_);
    SDL_GL_SetSwapInterval(1);
    renderer_ = std::make_unique<Renderer>(reinterpret_cast<gl::ProcLookup>(&SDL_GL_GetProcAddress),
                                           [this](std::string_view p) { return resources_.read(p); });
    if (!renderer_->ok()) {
        error = "the renderer cannot start: " + renderer_->error();
        return false;
    }
    updateOutputSize();
    // Until the game chooses, draw at the size it would choose: native / 1.4.
    setResolution(static_cast<int>(native_.x / 1.4), static_cast<int>(native_.y / 1.4), false);

#ifdef VULMEK_HAVE_SDL_AUDIO
    if (options_.audio) {
        // Returns before the music is made (a background thread makes it):
        // the first frame does not wait for it.
        std::string audioError;
        SdlAudioOptions audioOptions;
        audioOptions.verbose = options_.verbose;
        std::unique_ptr<SdlAudioOut> sdl = createSdlAudio(audioError, std::move(audioOptions));
        sdlAudio_ = sdl.get();
        audio_ = std::move(sdl);
        if (!audio_) log("vulmek: no sound: " + audioError);
    }
#endif
#ifdef VULMEK_HAVE_V4L2
    if (options_.camera) camera_ = createV4l2Camera();
#endif
    lastTicks_ = SDL_GetPerformanceCounter();
    return true;
}

void DesktopPlatform::setWindowIcon() {
    if (options_.icon.empty()) return;
    ImageRgba icon;
    std::string why;
    // A window without its icon is still the game: a picture that cannot be read is only logged.
    if (!decodeImage(options_.icon, icon, why)) {
        log("vulmek: the window icon cannot be read: " + why);
        return;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.pixels.data(), icon.width, icon.height, 32,
                                                              icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(window_, surface);  // SDL keeps its own copy
    SDL_FreeSurface(surface);
}

void DesktopPlatform::updateOutputSize() {
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    renderer_->setOutput(0, {dw, dh});
}

Vec2 DesktopPlatform::windowToScreen(Engine& engine, float wx, float wy) const {
    // Window points to drawable pixels (they differ on high-density screens),
    // origin bottom-left, then through the letterbox to the game's resolution.
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    const float px = wx * static_cast<float>(dw) / static_cast<float>(std::max(1, ww));
    const float py =
        static_cast<float>(dh) - wy * static_cast<float>(dh) / static_cast<float>(std::max(1, wh));
    return renderer_->outputToScreen(engine, {px, py});
}

void DesktopPlatform::handle(const SDL_Event& ev, Engine& engine) {
    switch (ev.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || ev.window.event == SDL_WINDOWEVENT_RESIZED)
                updateOutputSize();
            break;
        case SDL_KEYDOWN:
            if (ev.key.repeat) break;
            if (ev.key.keysym.scancode == SDL_SCANCODE_AC_BACK)
                backNext_ = true;
            else if (std::optional<Key> k = playKey(ev.key.keysym))
                keysDownNext_.push_back(*k);
            else if (ev.key.keysym.scancode == SDL_SCANCODE_F11 ||
                     ((ev.key.keysym.scancode == SDL_SCANCODE_RETURN ||
                       ev.key.keysym.scancode == SDL_SCANCODE_KP_ENTER) &&
                      (ev.key.keysym.mod & KMOD_ALT)))
                setWindowFullscreen(!fullscreen_);
            else if (ev.key.keysym.sym >= SDLK_a && ev.key.keysym.sym <= SDLK_z &&
                     !(ev.key.keysym.mod & KMOD_ALT))
                keysNext_ += static_cast<char>(ev.key.keysym.sym);  // Ctrl+Z is Z: the undo button
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Touches also arrive as emulated mouse events: the finger events below handle them.
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
            next_.down = true;
            held_ = true;
            next_.position =
                windowToScreen(engine, static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
            next_.up = true;
            held_ = false;
            next_.position =
                windowToScreen(engine, static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
            next_.position =
                windowToScreen(engine, static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y));
            break;
        case SDL_MOUSEWHEEL: {
            // One notch moves a list by about a level row; "natural" touchpads report flipped.
            if (ev.wheel.which == SDL_TOUCH_MOUSEID) break;
            const float notches =
                static_cast<float>(ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -ev.wheel.y : ev.wheel.y);
            next_.wheel -= notches * static_cast<float>(screenSize().y) / 14.0f;
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // The first finger down is the pointer until it lifts.
            const long long id = static_cast<long long>(ev.tfinger.fingerId);
            if (ev.type == SDL_FINGERDOWN && fingerId_ < 0) fingerId_ = id;
            if (id != fingerId_) break;
            int ww = 1, wh = 1;
            SDL_GetWindowSize(window_, &ww, &wh);
            next_.position = windowToScreen(engine, ev.tfinger.x * static_cast<float>(ww),
                                            ev.tfinger.y * static_cast<float>(wh));
            if (ev.type == SDL_FINGERDOWN) {
                next_.down = true;
                held_ = true;
            } else if (ev.type == SDL_FINGERUP) {
                next_.up = true;
                held_ = false;
                fingerId_ = -1;
            }
            break;
        }
        default:
            break;
    }
}

bool DesktopPlatform::pumpEvents(Engine& engine) {
    bool any = false;
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        handle(ev, engine);
        any = true;
    }
    return any;
}

void DesktopPlatform::waitEvents(Engine& engine, int ms) {
    SDL_Event ev;
    if (SDL_WaitEventTimeout(&ev, ms)) {
        handle(ev, engine);
        pumpEvents(engine);
    }
}

void DesktopPlatform::swap() {
    SDL_GL_SwapWindow(window_);
}

uint64_t DesktopPlatform::millis() const {
    return SDL_GetTicks64();
}

void DesktopPlatform::sleep(int ms) const {
    if (ms > 0) SDL_Delay(static_cast<Uint32>(ms));
}

double DesktopPlatform::beginFrame() {
#ifdef VULMEK_HAVE_SDL_AUDIO
    // The music, once made, starts here if the game asked for it meanwhile.
    if (sdlAudio_) sdlAudio_->update();
#endif
    next_.held = held_;
    frame_ = next_;
    next_.down = next_.up = false;
    next_.wheel = 0;
    back_ = backNext_;
    backNext_ = false;
    keys_ = std::move(keysNext_);
    keysNext_.clear();
    keysDown_ = std::move(keysDownNext_);
    keysDownNext_.clear();
    const uint64_t now = SDL_GetPerformanceCounter();
    double dt = static_cast<double>(now - lastTicks_) / static_cast<double>(SDL_GetPerformanceFrequency());
    lastTicks_ = now;
    // A stalled window (dragged, minimised) must not make the game jump.
    return std::clamp(dt, 0.0, 0.1);
}

void DesktopPlatform::setResolution(int w, int h, bool fullscreen) {
    if (w > 0 && h > 0) {
        // The game asks for a share of the display's size; a desktop display
        // lies on its side while the window stands upright like a phone, so
        // the resolution is turned to the window's orientation (otherwise the
        // layout would fill only a narrow middle strip of the picture).
        int ww = 0, wh = 0;
        if (window_) SDL_GL_GetDrawableSize(window_, &ww, &wh);
        if (window_ && ww > 0 && wh > 0 && (w > h) != (ww > wh)) std::swap(w, h);
        screen_ = {w, h};
    }
    setFullscreen(fullscreen);
}

// The game asks for full screen as a phone game does; on a desktop the
// player decides (F11, Alt+Enter, --fullscreen), so the request is only noted.
void DesktopPlatform::setFullscreen(bool on) {
    gameFullscreen_ = on;
}

void DesktopPlatform::setWindowFullscreen(bool on) {
    if (window_ && on != fullscreen_) {
        SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        updateOutputSize();
    }
    fullscreen_ = on;
}

}  // namespace eng
