// EGL without a display: dlopen'ed so the engine links no GL library and a
// machine without one still runs everything but the pictures.
#include "engine/render/Offscreen.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <dlfcn.h>

#include <cstdlib>
#include <memory>

#include "engine/Engine.h"
#include "engine/render/Renderer.h"

namespace eng {

namespace {

// Builds one process-wide GL context without a window and hands out a single shared renderer that
// draws into a texture. The first request loads EGL and tries two kinds of display; its outcome,
// good or bad, is kept and repeated to later callers. The renderer, its framebuffer and its
// texture live beside that context and are reused across calls, with the texture's storage
// respecified only when the requested size changes. GL entry points reach the renderer through the
// same lookup that offscreenLookup() gives out.
struct Egl {
    void* lib = nullptr;
    void* gles = nullptr;
    PFNEGLGETPROCADDRESSPROC getProcAddress = nullptr;
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;
    bool tried = false, ok = false;
    std::string error;
};

Egl& egl() {
    static Egl e;
    return e;
}

// Finds an EGL function, asking eglGetProcAddress first and the library's exported symbols second.
// The second step matters because older EGL versions need not return core functions from
// eglGetProcAddress. Gives null when neither knows the name.
template <class T>
T sym(const char* name) {
    Egl& e = egl();
    void* p = reinterpret_cast<void*>(e.getProcAddress ? e.getProcAddress(name) : nullptr);
    if (!p && e.lib) p = dlsym(e.lib, name);
    return reinterpret_cast<T>(p);
}

// The reverse order of sym(): exported GLES symbols first, then eglGetProcAddress for the rest. It
// also works when libGLESv2 could not be opened, as the first step is then skipped.
void* lookup(const char* name) {
    Egl& e = egl();
    void* p = e.gles ? dlsym(e.gles, name) : nullptr;
    if (!p && e.getProcAddress) p = reinterpret_cast<void*>(e.getProcAddress(name));
    return p;
}

bool create(Egl& e) {
    e.lib = dlopen("libEGL.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!e.lib) {
        e.error =
            "no off-screen GL context: libEGL.so.1 cannot be loaded (install libegl1 and libgl1-mesa-dri)";
        return false;
    }
    e.gles = dlopen("libGLESv2.so.2", RTLD_NOW | RTLD_LOCAL);
    // Must be set before the sym() calls below, which use it through the shared Egl state.
    e.getProcAddress = reinterpret_cast<PFNEGLGETPROCADDRESSPROC>(dlsym(e.lib, "eglGetProcAddress"));
    auto getDisplay = sym<PFNEGLGETDISPLAYPROC>("eglGetDisplay");
    auto platformDisplay = sym<PFNEGLGETPLATFORMDISPLAYEXTPROC>("eglGetPlatformDisplayEXT");
    auto initialize = sym<PFNEGLINITIALIZEPROC>("eglInitialize");
    auto bindApi = sym<PFNEGLBINDAPIPROC>("eglBindAPI");
    auto chooseConfig = sym<PFNEGLCHOOSECONFIGPROC>("eglChooseConfig");
    auto createContext = sym<PFNEGLCREATECONTEXTPROC>("eglCreateContext");
    auto makeCurrent = sym<PFNEGLMAKECURRENTPROC>("eglMakeCurrent");
    auto createPbuffer = sym<PFNEGLCREATEPBUFFERSURFACEPROC>("eglCreatePbufferSurface");
    auto getError = sym<PFNEGLGETERRORPROC>("eglGetError");
    auto terminate = sym<PFNEGLTERMINATEPROC>("eglTerminate");
    // The platform display, pbuffer, error and terminate functions are left out of this check,
    // since each is tested for null where it is used.
    if (!getDisplay || !initialize || !bindApi || !chooseConfig || !createContext || !makeCurrent) {
        e.error = "no off-screen GL context: libEGL lacks its basic functions";
        return false;
    }
    // First Mesa's surfaceless platform (no display server at all), then the default display with a pbuffer.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EGLDisplay d = EGL_NO_DISPLAY;
        if (attempt == 0) {
            if (!platformDisplay) continue;
            d = platformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        } else {
            d = getDisplay(EGL_DEFAULT_DISPLAY);
        }
        EGLint major = 0, minor = 0;
        if (d == EGL_NO_DISPLAY || !initialize(d, &major, &minor)) continue;
        // VULMEK_GL=desktop tries the desktop GL 2.1 path the window falls back to.
        const char* which = std::getenv("VULMEK_GL");
        const bool desktopGl = which && std::string(which) == "desktop";
        bindApi(desktopGl ? EGL_OPENGL_API : EGL_OPENGL_ES_API);
        // A mask of 0 puts no demand on the surface type, which suits the surfaceless attempt; the
        // second attempt needs a config that can back a pbuffer.
        const EGLint surfaceType = attempt == 0 ? 0 : EGL_PBUFFER_BIT;
        const EGLint attrs[] = {EGL_RENDERABLE_TYPE,
                                desktopGl ? EGL_OPENGL_BIT : EGL_OPENGL_ES2_BIT,
                                EGL_SURFACE_TYPE,
                                surfaceType,
                                EGL_RED_SIZE,
                                8,
                                EGL_GREEN_SIZE,
                                8,
                                EGL_BLUE_SIZE,
                                8,
                                EGL_NONE};
        EGLConfig config = nullptr;
        EGLint n = 0;
        // From here on the display is initialized, so each failed step terminates it before the
        // next attempt.
        if (!chooseConfig(d, attrs, &config, 1, &n) || n < 1) {
            if (terminate) terminate(d);
            continue;
        }
        const EGLint esAttrs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
        const EGLint glAttrs[] = {EGL_CONTEXT_MAJOR_VERSION, 2, EGL_CONTEXT_MINOR_VERSION, 1, EGL_NONE};
        EGLContext ctx = createContext(d, config, EGL_NO_CONTEXT, desktopGl ? glAttrs : esAttrs);
        if (ctx == EGL_NO_CONTEXT) {
            if (terminate) terminate(d);
            continue;
        }
        EGLSurface surf = EGL_NO_SURFACE;
        if (attempt == 1 && createPbuffer) {
            // The size hardly matters: rendering goes to the framebuffer object made in
            // offscreenRenderer(), and this surface only lets the context become current.
            const EGLint pb[] = {EGL_WIDTH, 16, EGL_HEIGHT, 16, EGL_NONE};
            surf = createPbuffer(d, config, pb);
        }
        if (!makeCurrent(d, surf, surf, ctx)) {
            if (terminate) terminate(d);
            continue;
        }
        // Stored only once the context is current, so a failed attempt leaves no half-made handles
        // in the state.
        e.display = d;
        e.context = ctx;
        e.surface = surf;
        return true;
    }
    e.error = "no off-screen GL context: EGL found no display that offers OpenGL ES 2 here";
    if (getError) e.error += " (EGL error " + std::to_string(getError()) + ")";
    return false;
}

// What all calls to offscreenRenderer() share. The platform is borrowed, not owned, and a size of
// 0 x 0 means that no usable output texture exists yet.
struct Shared {
    std::unique_ptr<Renderer> renderer;
    Platform* platform = nullptr;
    unsigned fbo = 0, tex = 0;
    IVec2 size{0, 0};
};
Shared& shared() {
    static Shared s;
    return s;
}

}  // namespace

bool offscreenContext(std::string& error) {
    Egl& e = egl();
    // A failure is remembered too, so later calls return the same message without trying again.
    // The context is current only on the thread that made the first call, and GL work has to stay
    // there.
    if (!e.tried) {
        e.tried = true;
        e.ok = create(e);
    }
    if (!e.ok) error = e.error;
    return e.ok;
}

gl::ProcLookup offscreenLookup() {
    return &lookup;
}

Renderer* offscreenRenderer(Engine& engine, IVec2 outputSize, std::string& error) {
    if (!offscreenContext(error)) return nullptr;
    Shared& s = shared();
    // Updated on every call, before the renderer may be built, so the resource reader below
    // follows the engine that asked last.
    s.platform = &engine.platform();
    if (!s.renderer) {
        s.renderer =
            std::make_unique<Renderer>(&lookup, [](std::string_view path) -> std::optional<std::string> {
                Shared& sh = shared();
                return sh.platform ? sh.platform->readResource(path) : std::nullopt;
            });
    }
    if (!s.renderer->ok()) {
        error = "the renderer cannot start: " + s.renderer->error();
        return nullptr;
    }
    if (outputSize.x <= 0 || outputSize.y <= 0) {
        error = "the screen has no size yet (" + std::to_string(outputSize.x) + " x " +
                std::to_string(outputSize.y) + ")";
        return nullptr;
    }
    // Sizes here are positive, so the initial 0 x 0 never matches and the first call always builds
    // the target.
    if (!(outputSize == s.size)) {
        if (!s.tex) gl::GenTextures(1, &s.tex);
        gl::BindTexture(GL_TEXTURE_2D, s.tex);
        // The default minifying filter expects mipmaps, which this texture does not have.
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, outputSize.x, outputSize.y, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                       nullptr);
        if (!s.fbo) gl::GenFramebuffers(1, &s.fbo);
        gl::BindFramebuffer(GL_FRAMEBUFFER, s.fbo);
        gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s.tex, 0);
        if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            error = "the off-screen picture of " + std::to_string(outputSize.x) + " x " +
                    std::to_string(outputSize.y) + " cannot be drawn into";
            // Forgetting the size makes the next call set up the target again instead of taking
            // the incomplete one as ready.
            s.size = {0, 0};
            return nullptr;
        }
        s.size = outputSize;
    }
    s.renderer->setOutput(s.fbo, outputSize);
    return s.renderer.get();
}

}  // namespace eng
