// vulmek-floor-bare: the least a frame of the game's size can cost, to
// measure the game's frames against. No window: an EGL context without a
// display (as vulmek-frames draws the game), one full-screen pass into an
// off-screen picture at the rendering resolution and one copy of it into an
// output picture of the same size, each frame finished (glFinish).
//   vulmek-floor-bare busy [--size WxH] [--frames N]   N frames as fast as they go
// Prints one JSON line: wall and CPU milliseconds per frame (CPU of every
// thread, the software GL driver's included).
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/floor/Clock.h"
#include "bench/floor/FloorGl.h"

namespace {

bool parseSize(const char* s, int& w, int& h) {
    return std::sscanf(s, "%dx%d", &w, &h) == 2 && w > 0 && h > 0;
}

// Mesa's surfaceless platform, else the default display with a small pbuffer.
bool makeContext() {
    auto platformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    for (int attempt = 0; attempt < 2; ++attempt) {
        EGLDisplay d = attempt == 0 ? (platformDisplay ? platformDisplay(EGL_PLATFORM_SURFACELESS_MESA,
                                                                         EGL_DEFAULT_DISPLAY, nullptr)
                                                       : EGL_NO_DISPLAY)
                                    : eglGetDisplay(EGL_DEFAULT_DISPLAY);
        EGLint major = 0, minor = 0;
        if (d == EGL_NO_DISPLAY || !eglInitialize(d, &major, &minor)) continue;
        eglBindAPI(EGL_OPENGL_ES_API);
        const EGLint attrs[] = {EGL_RENDERABLE_TYPE,
                                EGL_OPENGL_ES2_BIT,
                                EGL_SURFACE_TYPE,
                                attempt == 0 ? 0 : EGL_PBUFFER_BIT,
                                EGL_RED_SIZE,
                                8,
                                EGL_GREEN_SIZE,
                                8,
                                EGL_BLUE_SIZE,
                                8,
                                EGL_NONE};
        EGLConfig config = nullptr;
        EGLint n = 0;
        if (!eglChooseConfig(d, attrs, &config, 1, &n) || n < 1) continue;
        const EGLint ctxAttrs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
        EGLContext ctx = eglCreateContext(d, config, EGL_NO_CONTEXT, ctxAttrs);
        if (ctx == EGL_NO_CONTEXT) continue;
        EGLSurface surf = EGL_NO_SURFACE;
        if (attempt == 1) {
            const EGLint pb[] = {EGL_WIDTH, 16, EGL_HEIGHT, 16, EGL_NONE};
            surf = eglCreatePbufferSurface(d, config, pb);
        }
        if (eglMakeCurrent(d, surf, surf, ctx)) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "busy") != 0) {
        std::fprintf(stderr, "usage: vulmek-floor-bare busy [--size WxH] [--frames N]\n");
        return 2;
    }
    int sw = 771, sh = 1714, frames = 120;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--size" && parseSize(argv[i + 1], sw, sh)) continue;
        if (a == "--frames" && (frames = std::atoi(argv[i + 1])) > 0) continue;
        std::fprintf(stderr, "vulmek-floor-bare: bad option %s %s\n", argv[i], argv[i + 1]);
        return 2;
    }
    if (!makeContext()) {
        std::fprintf(stderr, "vulmek-floor-bare: no OpenGL ES 2 context without a display\n");
        return 1;
    }
    floorgl::Passes passes(sw, sh);
    // The output: a picture of the same size, as the game's off-screen renderer draws into.
    GLuint tex = 0, fbo = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, sw, sh, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    auto drawFrame = [&] {
        passes.draw(sw, sh, fbo);
        glFinish();
    };
    drawFrame();  // the first frame pays for the shaders
    const double w0 = benchclock::wallMs(), c0 = benchclock::cpuMs();
    for (int i = 0; i < frames; ++i) drawFrame();
    const double w = benchclock::wallMs() - w0, c = benchclock::cpuMs() - c0;
    std::printf("{\"program\":\"bare\",\"mode\":\"busy\",\"frames\":%d,\"wallMs\":%.3f,\"cpuMs\":%.3f}\n",
                frames, w / frames, c / frames);
    return 0;
}
