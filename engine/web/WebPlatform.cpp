// This file holds JavaScript (EM_JS, EM_ASM) that the C++ formatter would break.
// clang-format off
// The browser backend. Event handlers only record what happened; the game
// sees it at the start of the next frame, as on every other backend.
#include <GLES2/gl2.h>  // with prototypes: the renderer's entry points are these functions

#include "engine/web/WebPlatform.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/Engine.h"
#include "engine/render/Gl.h"
#include "engine/render/Renderer.h"
#include "engine/render/RestingPresenter.h"
#include "engine/web/WebAudio.h"
#include "engine/web/WebCamera.h"
#include "engine/web/WebStore.h"

namespace eng {

namespace {

WebPlatform* g_platform = nullptr;

// WebGL's functions are linked in, not looked up: a table from the names the
// renderer asks for to the functions themselves.
void* glLookup(const char* name) {
    struct Entry {
        const char* name;
        void* fn;
    };
#define VULMEK_GL_ENTRY(type, fname) {"gl" #fname, reinterpret_cast<void*>(&gl##fname)},
    static const Entry table[] = {VULMEK_GL_FUNCTIONS(VULMEK_GL_ENTRY)};
#undef VULMEK_GL_ENTRY
    for (const Entry& e : table)
        if (std::strcmp(e.name, name) == 0) return e.fn;
    return nullptr;
}

EM_JS(char*, vulmek_web_language, (), {
    var l = (navigator.languages && navigator.languages[0]) || navigator.language || "";
    var n = lengthBytesUTF8(l) + 1;
    var p = _malloc(n);
    stringToUTF8(l, p, n);
    return p;
});

EM_JS(void, vulmek_web_console, (const char* line), { console.log("vulmek: " + UTF8ToString(line)); });

EM_JS(void, vulmek_web_install, (), {
    // Ask the browser to keep our saved progress when it clears storage under pressure.
    if (navigator.storage && navigator.storage.persist) {
        navigator.storage.persist().then(function(granted) {
            console.info("vulmek: persistent storage " + (granted ? "granted" : "not granted"));
        }).catch(function() {});
    }
    // The browser's back button or gesture: one history entry of our own that
    // every back pops; we report it as the back key and put the entry back.
    try {
        // A reload keeps the entry it was on: push ours only when it is not there yet.
        if (!history.state || history.state.vulmek !== "game") {
            history.replaceState({ vulmek: "root" }, "");
            history.pushState({ vulmek: "game" }, "");
        }
    } catch (e) {}
    Module.vulmekPopstate = function() {
        Module._vulmek_web_back();
        try { history.pushState({ vulmek: "game" }, ""); } catch (e) {}
    };
    window.addEventListener("popstate", Module.vulmekPopstate);
    window.addEventListener("pagehide", function() { Module._vulmek_web_hidden(); });
    // No long-press menu, no text selection on the game.
    document.addEventListener("contextmenu", function(e) { e.preventDefault(); });
});

EM_JS(void, vulmek_web_quit, (const char* farewell), {
    window.removeEventListener("popstate", Module.vulmekPopstate);
    if (Module.onQuit) Module.onQuit(UTF8ToString(farewell));
});

EM_JS(void, vulmek_web_start_error, (const char* msg), {
    if (Module.onStartError) Module.onStartError(UTF8ToString(msg));
    else console.error("vulmek: " + UTF8ToString(msg));
});

EM_JS(void, vulmek_web_first_frame, (), {
    if (Module.onFirstFrame) Module.onFirstFrame();
});

EM_JS(double, vulmek_web_canvas_left, (const char* sel), {
    var c = document.querySelector(UTF8ToString(sel));
    return c ? c.getBoundingClientRect().left : 0;
});

EM_JS(double, vulmek_web_canvas_top, (const char* sel), {
    var c = document.querySelector(UTF8ToString(sel));
    return c ? c.getBoundingClientRect().top : 0;
});

std::string twoLetters(const std::string& tag) {
    std::string s;
    for (char c : tag) {
        if (c == '-' || c == '_') break;
        s += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return s.size() >= 2 ? s.substr(0, 2) : std::string();
}

EM_BOOL onTouchEvent(int type, const EmscriptenTouchEvent* ev, void* user) {
    static_cast<WebPlatform*>(user)->onTouch(type, *ev);
    return EM_TRUE;  // no emulated mouse events, no scrolling, no zoom
}

EM_BOOL onMouseEvent(int type, const EmscriptenMouseEvent* ev, void* user) {
    static_cast<WebPlatform*>(user)->onMouse(type, *ev);
    return type == EMSCRIPTEN_EVENT_MOUSEDOWN ? EM_TRUE : EM_FALSE;
}

EM_BOOL onWheelEvent(int, const EmscriptenWheelEvent* ev, void* user) {
    static_cast<WebPlatform*>(user)->onWheel(*ev);
    return EM_TRUE;  // the page itself never scrolls
}

EM_BOOL onKeyEvent(int, const EmscriptenKeyboardEvent* ev, void* user) {
    if (std::strcmp(ev->key, "GoBack") == 0 || std::strcmp(ev->key, "BrowserBack") == 0) {
        if (!ev->repeat) static_cast<WebPlatform*>(user)->onBack();
        return EM_TRUE;
    }
    // The keys of keyboard play, kept from the page (Tab would leave the canvas,
    // the arrows scroll); Alt or Meta with them is the browser's.
    if (!ev->altKey && !ev->metaKey) {
        static constexpr std::pair<const char*, Key> kPlayKeys[] = {
            {"ArrowLeft", Key::Left}, {"ArrowRight", Key::Right}, {"ArrowUp", Key::Up},
            {"ArrowDown", Key::Down}, {"Enter", Key::Enter},      {"Escape", Key::Escape}};
        if (std::strcmp(ev->key, "Tab") == 0) {
            if (!ev->repeat) static_cast<WebPlatform*>(user)->onPlayKey(ev->shiftKey ? Key::ShiftTab : Key::Tab);
            return EM_TRUE;
        }
        for (const auto& [name, k] : kPlayKeys)
            if (std::strcmp(ev->key, name) == 0) {
                if (!ev->repeat) static_cast<WebPlatform*>(user)->onPlayKey(k);
                return EM_TRUE;
            }
    }
    // Letter keys press the buttons that have them as shortcuts (Z undo, R reload, H hints).
    if (!ev->repeat && !ev->altKey && !ev->metaKey && ev->key[0] && !ev->key[1]) {
        char c = ev->key[0];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c >= 'a' && c <= 'z') static_cast<WebPlatform*>(user)->onLetter(c);
    }
    return EM_FALSE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* ev, void* user) {
    if (ev->hidden) static_cast<WebPlatform*>(user)->onHidden();
    return EM_FALSE;
}

EM_BOOL onLost(int, const void*, void* user) {
    static_cast<WebPlatform*>(user)->onContextLost();
    return EM_TRUE;  // preventDefault: we want it restored
}

EM_BOOL onRestored(int, const void*, void* user) {
    static_cast<WebPlatform*>(user)->onContextRestored();
    return EM_TRUE;
}

EM_BOOL onResizeEvent(int, const EmscriptenUiEvent*, void* user) {
    static_cast<WebPlatform*>(user)->onResize();
    return EM_FALSE;
}

void mainLoop(void* user) { static_cast<WebPlatform*>(user)->tick(emscripten_get_now()); }

}  // namespace

WebPlatform::WebPlatform(WebOptions options) : options_(std::move(options)) {
    g_platform = this;
    store_ = std::make_unique<WebStoreBackend>(options_.storePrefix);
    resources_.setRoot(options_.dataRoot);
    if (char* l = vulmek_web_language()) {
        language_ = twoLetters(l);
        std::free(l);
    }
}

WebPlatform::~WebPlatform() {
    renderer_.reset();
    if (context_) emscripten_webgl_destroy_context(context_);
    if (g_platform == this) g_platform = nullptr;
}

bool WebPlatform::open(std::string& error) {
    const char* canvas = options_.canvas.c_str();
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_FALSE;
    attrs.stencil = EM_FALSE;
    attrs.antialias = EM_FALSE;
    attrs.premultipliedAlpha = EM_TRUE;
    attrs.preserveDrawingBuffer = EM_FALSE;
    attrs.majorVersion = 1;
    attrs.minorVersion = 0;
    // The renderer needs no extension; enabling all of them costs a round
    // trip to the GPU process each, before the first frame.
    attrs.enableExtensionsByDefault = EM_FALSE;
    context_ = emscripten_webgl_create_context(canvas, &attrs);
    if (context_ <= 0) {
        error = "this browser offers no WebGL";
        return false;
    }
    emscripten_webgl_make_context_current(context_);
    updateCanvasSize();
    screen_ = native_;
    if (!createRenderer(error)) return false;

    emscripten_set_touchstart_callback(canvas, this, EM_TRUE, onTouchEvent);
    emscripten_set_touchmove_callback(canvas, this, EM_TRUE, onTouchEvent);
    emscripten_set_touchend_callback(canvas, this, EM_TRUE, onTouchEvent);
    emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, onTouchEvent);
    emscripten_set_mousedown_callback(canvas, this, EM_TRUE, onMouseEvent);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onMouseEvent);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onMouseEvent);
    emscripten_set_wheel_callback(canvas, this, EM_TRUE, onWheelEvent);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKeyEvent);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, onVisibility);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onResizeEvent);
    emscripten_set_webglcontextlost_callback(canvas, this, EM_TRUE, onLost);
    emscripten_set_webglcontextrestored_callback(canvas, this, EM_TRUE, onRestored);
    vulmek_web_install();
    // Made now so the page knows of it; it asks for nothing until a screen opens it.
    camera_ = std::make_unique<WebCamera>();
    return true;
}

std::optional<std::string> WebPlatform::readResource(std::string_view path) const {
    // The same folder and rules as ResourceDir, read in one piece: a stream
    // copy of the fonts costs a second in WebAssembly, fread a few milliseconds.
    if (path.find("..") != std::string_view::npos || (!path.empty() && path.front() == '/')) return std::nullopt;
    const std::string file = resources_.resolve(path);
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return std::nullopt;
    std::string data;
    if (std::fseek(f, 0, SEEK_END) == 0) {
        const long size = std::ftell(f);
        if (size > 0) {
            data.resize(static_cast<size_t>(size));
            std::rewind(f);
            data.resize(std::fread(data.data(), 1, data.size(), f));
        }
    }
    std::fclose(f);
    return data;
}

bool WebPlatform::createRenderer(std::string& error) {
    renderer_.reset();
    auto reader = [this](std::string_view path) { return readResource(path); };
    // Nothing waits for the GPU process now: it compiles the programs while
    // the game makes its first frame, and a shader that failed is told after it.
    renderer_ = std::make_unique<Renderer>(&glLookup, reader, true);
    if (!renderer_->ok()) {
        error = "the renderer did not start: " + renderer_->error();
        renderer_.reset();
        return false;
    }
    renderer_->setOutput(0, output_);
    // The browser shows what was drawn by itself: nothing to swap.
    presenter_ = std::make_unique<RestingPresenter>(*renderer_, nullptr);
    if (engine_) engine_->setPresenter(presenter_.get());
    ++renderersMade_;
    return true;
}

void WebPlatform::run(Engine& engine) {
    engine_ = &engine;
    if (presenter_) engine.setPresenter(presenter_.get());
    // The page's animation frames; tick() keeps to the game's frame rate.
    emscripten_set_main_loop_arg(mainLoop, this, 0, 0);
    // The first frame at once, not an animation frame later.
    tick(emscripten_get_now());
}

void WebPlatform::tick(double nowMs) {
    if (!engine_ || quit_ || paused_) return;
    const int fps = fps_ > 0 ? fps_ : 30;
    const double period = 1000.0 / fps;
    // Frames fall due every period; an animation frame up to half a 60 Hz
    // frame early takes the due frame, so a 60 Hz display shows every second
    // one and a 30 Hz display (or a slow GPU) every one, never a skipped mix.
    if (nextDueMs_ >= 0 && nowMs < nextDueMs_ - 8.0) return;
    nextDueMs_ = (nextDueMs_ < 0 || nowMs > nextDueMs_ + period) ? nowMs + period : nextDueMs_ + period;
    lastTickMs_ = nowMs;
    // Asking the page for the canvas's size lays the page out: a still screen
    // asks when the window says it changed, and once a second in case a
    // change came without a word (a pixel ratio moved, an odd browser).
    if (!slow_ || sizeDirty_ || nowMs - lastSizeMs_ >= 1000) {
        sizeDirty_ = false;
        lastSizeMs_ = nowMs;
        updateCanvasSize();
    }
    const bool first = engine_->frameCount() == 0;
    engine_->frame();
    if (frameTimes_.size() >= 120) frameTimes_.erase(frameTimes_.begin());
    frameTimes_.push_back(emscripten_get_now() - nowMs);
    // A still screen ticks ten times a second on a timer, unless a finger is
    // on it (a swipe may start from a finger held still); anything moving
    // brings back the animation frames.
    const bool rest = presenter_ && presenter_->resting() && !held_;
    if (rest != slow_) {
        slow_ = rest;
        emscripten_set_main_loop_timing(slow_ ? EM_TIMING_SETTIMEOUT : EM_TIMING_RAF, slow_ ? 100 : 1);
    }
    if (renderer_ && !renderer_->ok()) {
        // A shader the GPU refused shows at the first frame drawn with it.
        const std::string error = "the renderer did not start: " + renderer_->error();
        if (engine_) engine_->setPresenter(nullptr);
        presenter_.reset();
        renderer_.reset();
        if (first) {
            // As when the renderer fails at once: the page says why and the game stops.
            reportStartError(error);
            emscripten_cancel_main_loop();
        } else {
            log(error);
        }
        return;
    }
    if (first) vulmek_web_first_frame();
    // The sounds are made after the first picture, one per frame: none can
    // be heard before the player's first touch anyway.
    else if (audio_)
        audio_->renderNext();
    if (quit_) {
        engine_->store().flush();
        emscripten_cancel_main_loop();
        vulmek_web_quit(farewell_.c_str());
    }
}

double WebPlatform::beginFrame() {
    const double now = lastTickMs_ >= 0 ? lastTickMs_ : emscripten_get_now();
    const int fps = fps_ > 0 ? fps_ : 30;
    double dt = lastFrameMs_ < 0 ? 1.0 / fps : (now - lastFrameMs_) / 1000.0;
    // After the tab was hidden the clock jumps; the game takes one long frame at most.
    dt = std::clamp(dt, 0.0, 0.25);
    lastFrameMs_ = now;

    frame_ = next_;
    frame_.held = held_;
    next_ = {};
    next_.position = frame_.position;
    back_ = backNext_;
    backNext_ = false;
    keys_ = std::move(keysNext_);
    keysNext_.clear();
    keysDown_ = std::move(keysDownNext_);
    keysDownNext_.clear();
    return dt;
}

void WebPlatform::updateCanvasSize() {
    double w = 0, h = 0;
    const char* canvas = options_.canvas.c_str();
    if (emscripten_get_element_css_size(canvas, &w, &h) != EMSCRIPTEN_RESULT_SUCCESS || w <= 0 || h <= 0) return;
    const double ratio = std::min<double>(emscripten_get_device_pixel_ratio(), options_.maxPixelRatio);
    const IVec2 size{std::max(1, static_cast<int>(std::lround(w * ratio))),
                     std::max(1, static_cast<int>(std::lround(h * ratio)))};
    cssW_ = w;
    cssH_ = h;
    if (size == output_) return;
    output_ = size;
    native_ = size;
    // The page may have sized the canvas already (web/index.html does, with
    // the context made while the game downloads): sizing it again would
    // throw its picture away for nothing.
    int cw = 0, ch = 0;
    if (emscripten_get_canvas_element_size(canvas, &cw, &ch) != EMSCRIPTEN_RESULT_SUCCESS || cw != size.x ||
        ch != size.y)
        emscripten_set_canvas_element_size(canvas, size.x, size.y);
    if (renderer_) renderer_->setOutput(0, size);
}

void WebPlatform::setResolution(int w, int h, bool fullscreen) {
    screen_ = {std::max(1, w), std::max(1, h)};
    fullscreen_ = fullscreen;
}

Vec2 WebPlatform::canvasToScreen(double cssX, double cssY) const {
    if (cssW_ <= 0 || cssH_ <= 0 || output_.x <= 0 || output_.y <= 0) return {};
    const Vec2 out{static_cast<float>(cssX * output_.x / cssW_),
                   static_cast<float>(output_.y - cssY * output_.y / cssH_)};
    if (renderer_ && engine_) return renderer_->outputToScreen(*engine_, out);
    return {out.x * screen_.x / output_.x, out.y * screen_.y / output_.y};
}

Vec2 WebPlatform::screenToCss(Vec2 screenPx) const {
    if (cssW_ <= 0 || cssH_ <= 0 || output_.x <= 0 || output_.y <= 0) return {};
    Vec2 out{screenPx.x * output_.x / std::max(1, screen_.x), screenPx.y * output_.y / std::max(1, screen_.y)};
    if (renderer_ && engine_) {
        // outputToScreen is a scale and an offset per axis: invert it from two points.
        const float span = 1000;
        const Vec2 a = renderer_->outputToScreen(*engine_, {0, 0});
        const Vec2 b = renderer_->outputToScreen(*engine_, {span, span});
        const float sx = (b.x - a.x) / span, sy = (b.y - a.y) / span;
        if (sx != 0 && sy != 0) out = {(screenPx.x - a.x) / sx, (screenPx.y - a.y) / sy};
    }
    return {static_cast<float>(out.x * cssW_ / output_.x), static_cast<float>((output_.y - out.y) * cssH_ / output_.y)};
}

WebPlatform* WebPlatform::instance() { return g_platform; }

void WebPlatform::reportStartError(const std::string& message) { vulmek_web_start_error(message.c_str()); }

void WebPlatform::press(Vec2 p) {
    next_.down = true;
    next_.position = p;
    held_ = true;
    wake();
}

void WebPlatform::move(Vec2 p) {
    next_.position = p;
    wake();
}

void WebPlatform::wake() {
    if (!slow_ || quit_) return;
    slow_ = false;
    emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
    // The timer already set would still wait its tenth of a second: start over.
    emscripten_pause_main_loop();
    emscripten_resume_main_loop();
}

void WebPlatform::release(Vec2 p) {
    next_.up = true;
    next_.position = p;
    held_ = false;
    wake();
}

void WebPlatform::onTouch(int type, const EmscriptenTouchEvent& ev) {
    for (int i = 0; i < ev.numTouches; ++i) {
        const EmscriptenTouchPoint& t = ev.touches[i];
        const Vec2 p = canvasToScreen(static_cast<double>(t.targetX), static_cast<double>(t.targetY));
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            // The first finger down is the pointer until it lifts; others are ignored.
            if (touchId_ < 0 && t.isChanged && !mouseDown_) {
                touchId_ = t.identifier;
                press(p);
            }
        } else if (t.identifier == touchId_) {
            if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                move(p);
            } else if (t.isChanged) {  // touchend, touchcancel
                release(p);
                touchId_ = -1;
            }
        }
    }
}

void WebPlatform::onMouse(int type, const EmscriptenMouseEvent& ev) {
    if (touchId_ >= 0) return;
    const double x = ev.clientX - vulmek_web_canvas_left(options_.canvas.c_str());
    const double y = ev.clientY - vulmek_web_canvas_top(options_.canvas.c_str());
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        if (ev.button != 0 || mouseDown_) return;
        mouseDown_ = true;
        press(canvasToScreen(x, y));
    } else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        if (mouseDown_) move(canvasToScreen(x, y));
    } else if (type == EMSCRIPTEN_EVENT_MOUSEUP) {
        if (ev.button != 0 || !mouseDown_) return;
        mouseDown_ = false;
        release(canvasToScreen(x, y));
    }
}

void WebPlatform::onWheel(const EmscriptenWheelEvent& ev) {
    if (cssH_ <= 0) return;
    const EmscriptenMouseEvent& m = ev.mouse;
    const double x = m.clientX - vulmek_web_canvas_left(options_.canvas.c_str());
    const double y = m.clientY - vulmek_web_canvas_top(options_.canvas.c_str());
    // deltaY comes in CSS pixels, lines or pages; a line is taken as 40 CSS pixels.
    double dy = ev.deltaY;
    if (ev.deltaMode == DOM_DELTA_LINE) dy *= 40;
    else if (ev.deltaMode == DOM_DELTA_PAGE) dy *= cssH_ * 0.8;
    if (!mouseDown_ && touchId_ < 0) next_.position = canvasToScreen(x, y);
    // CSS pixels to the game's screen pixels, through the same mapping as a press.
    const Vec2 a = canvasToScreen(x, y), b = canvasToScreen(x, y + dy);
    next_.wheel += a.y - b.y;
    wake();
}

void WebPlatform::onResize() {
    sizeDirty_ = true;
    wake();
}

void WebPlatform::onHidden() {
    if (!engine_) return;
    engine_->suspend();
    engine_->store().flush();
}

EM_JS(void, vulmek_web_pause_sound, (int on), {
    var a = Module.vulmekAudio;
    if (!a) return;
    a.paused = !!on;
    if (!a.ctx) return;
    if (on) a.ctx.suspend().catch(function() {});
    else a.resume();
});

EM_JS(int, vulmek_web_reduced_motion, (), {
    return window.matchMedia && window.matchMedia("(prefers-reduced-motion: reduce)").matches ? 1 : 0;
});

EM_JS(void, vulmek_web_vibrate, (int ms), {
    if (navigator.vibrate && !Module.vulmekPaused) try { navigator.vibrate(ms); } catch (e) {}
});

// The page's live region (web/index.html, #spoken): a screen reader says what is written there.
EM_JS(void, vulmek_web_announce, (const char* text), {
    var el = document.getElementById("spoken");
    if (el) el.textContent = UTF8ToString(text);
});

bool WebPlatform::reducedMotion() const { return vulmek_web_reduced_motion() != 0; }

void WebPlatform::vibrate(int milliseconds) {
    if (!paused_) vulmek_web_vibrate(milliseconds);
}

void WebPlatform::announce(std::string_view text) {
    if (text == announced_) return;
    announced_ = std::string(text);
    vulmek_web_announce(announced_.c_str());
}

void WebPlatform::setPaused(bool on) {
    if (on == paused_) return;
    paused_ = on;
    vulmek_web_pause_sound(on ? 1 : 0);
    if (on) {
        if (engine_) engine_->store().flush();
        // A finger that was down when the page covered the game never lifts for it.
        held_ = mouseDown_ = false;
        touchId_ = -1;
        return;
    }
    // Nothing that came while covered reaches the game, and no time passed for it.
    next_ = {};
    next_.position = frame_.position;
    backNext_ = false;
    keysNext_.clear();
    lastFrameMs_ = nextDueMs_ = -1;
    sizeDirty_ = true;
}

void WebPlatform::onContextLost() {
    contextLost_ = true;
    if (engine_) engine_->setPresenter(nullptr);
    presenter_.reset();
    // Its GL objects died with the context; deleting them now, while the
    // context is lost, is a quiet no-op (after the restore it would be an error).
    renderer_.reset();
    log("the WebGL context was lost; drawing stops until the browser restores it");
}

void WebPlatform::onContextRestored() {
    contextLost_ = false;
    emscripten_webgl_make_context_current(context_);
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
    // Every texture, buffer and program died with the old context: a new
    // renderer makes them again (fonts, pictures, the scene target).
    std::string error;
    if (createRenderer(error))
        log("the WebGL context is back");
    else
        log(error);
}

void WebPlatform::quit() { quit_ = true; }

void WebPlatform::log(std::string_view line) { vulmek_web_console(std::string(line).c_str()); }

AudioOut* WebPlatform::audio() {
    if (!audio_) audio_ = std::make_unique<WebAudio>();
    return audio_->available() ? audio_.get() : nullptr;
}

CameraSource* WebPlatform::camera() {
    if (!camera_) camera_ = std::make_unique<WebCamera>();
    return camera_.get();
}

}  // namespace eng

extern "C" {
EMSCRIPTEN_KEEPALIVE void vulmek_web_back() {
    if (eng::g_platform) eng::g_platform->onBack();
}
EMSCRIPTEN_KEEPALIVE void vulmek_web_hidden() {
    if (eng::g_platform) eng::g_platform->onHidden();
}
EMSCRIPTEN_KEEPALIVE void vulmek_web_pause(int on) {
    if (eng::g_platform) eng::g_platform->setPaused(on != 0);
}
}
