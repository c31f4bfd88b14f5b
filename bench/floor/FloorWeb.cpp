// floor.js: the floor program built for the browser with the game's toolchain
// and settings (emscripten, WebGL 1 through GLES 2; the context and the loop
// through emscripten's html5 API, as the game's own backend does). It draws
// what vulmek-floor draws: one full-screen pass into an off-screen picture at
// the rendering resolution and one post-process pass into the canvas, 30
// times a second (?still: once). The page (floor/index.html) records when the
// first frame was drawn and when it was on the page, for bench/web/bench.mjs.
// clang-format off
#include <GLES2/gl2.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "bench/floor/FloorGl.h"

namespace {

// As the game's page: the canvas at its CSS size times the device's pixel
// ratio (at most 2), the off-screen picture at 1 / 1.4 of that.
struct Floor {
    int width = 0, height = 0;
    std::unique_ptr<floorgl::Passes> passes;
    double due = 0;
};

// (No backslash in EM_JS: this emscripten's metadata would break on it.)
EM_JS(int, floor_still, (), { return location.search.split(/[?&]/).indexOf("still") >= 0 ? 1 : 0; });

EM_JS(void, floor_first_frame, (), {
    if (Module.onFirstFrame) Module.onFirstFrame();
});

EM_BOOL frame(double now, void* user) {
    Floor& f = *static_cast<Floor*>(user);
    if (now >= f.due - 8) {
        f.due = std::max(f.due + 1000.0 / 30, now);
        f.passes->draw(f.width, f.height);
    }
    return EM_TRUE;
}

}  // namespace

int main() {
    static Floor f;
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    const double ratio = std::min(emscripten_get_device_pixel_ratio(), 2.0);
    f.width = static_cast<int>(std::lround(cssW * ratio));
    f.height = static_cast<int>(std::lround(cssH * ratio));
    emscripten_set_canvas_element_size("#canvas", f.width, f.height);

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
    attrs.enableExtensionsByDefault = EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &attrs);
    if (context <= 0) {
        EM_ASM({ console.error("floor: no WebGL"); });
        return 1;
    }
    emscripten_webgl_make_context_current(context);
    f.passes = std::make_unique<floorgl::Passes>(static_cast<int>(std::lround(f.width / 1.4)),
                                                 static_cast<int>(std::lround(f.height / 1.4)));
    // The first frame at once, as the game draws its own, then on animation frames.
    f.passes->draw(f.width, f.height);
    f.due = emscripten_get_now() + 1000.0 / 30;
    floor_first_frame();
    if (floor_still() == 0) emscripten_request_animation_frame_loop(frame, &f);
    return 0;
}
