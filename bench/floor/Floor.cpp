// vulmek-floor: the least a window front end can cost, to measure the game
// against. A bare SDL2 + GLES 2 window (the game's context attributes) that
// draws one full-screen pass into an off-screen picture at the rendering
// resolution and one post-process pass from it into the window, every frame.
//   vulmek-floor first [--size WxH] [--window WxH]   start-up: process start to the first frame shown
//   vulmek-floor busy  [--size WxH] [--frames N]     N frames as fast as they go, each finished
//   vulmek-floor still [--size WxH] [--seconds S]    redrawing at 30 frames a second for S seconds
// Prints one JSON line: wall and CPU milliseconds (CPU of every thread, the
// GL driver's included) per frame, or for the start-up, or for the run.
#include <SDL.h>
#include <SDL_opengles2.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "bench/floor/Clock.h"

namespace {

const char* kVs = R"(#version 100
attribute vec2 a_pos;
varying vec2 v_uv;
void main() {
    v_uv = a_pos * 0.5 + 0.5;
    gl_Position = vec4(a_pos, 0.0, 1.0);
}
)";

// The scene pass: a gradient that changes every frame, so nothing can be skipped.
const char* kSceneFs = R"(#version 100
precision mediump float;
uniform float u_time;
varying vec2 v_uv;
void main() {
    gl_FragColor = vec4(v_uv, 0.5 + 0.5 * sin(u_time), 1.0);
}
)";

// The post-process pass: the picture and two taps beside it, as a filter reads it.
const char* kPostFs = R"(#version 100
precision mediump float;
uniform sampler2D u_scene;
uniform vec2 u_texel;
varying vec2 v_uv;
void main() {
    vec3 c = texture2D(u_scene, v_uv).rgb;
    vec3 b = 0.5 * (texture2D(u_scene, v_uv + u_texel * 2.5).rgb + texture2D(u_scene, v_uv - u_texel * 2.5).rgb);
    gl_FragColor = vec4(c + 0.2 * b * b, 1.0);
}
)";

GLuint compile(const char* vs, const char* fs) {
    auto stage = [](GLenum type, const char* src) {
        GLuint s = glCreateShader(type);
        glShaderSource(s, 1, &src, nullptr);
        glCompileShader(s);
        GLint ok = 0;
        glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char log[1024] = {};
            glGetShaderInfoLog(s, sizeof log, nullptr, log);
            std::fprintf(stderr, "vulmek-floor: shader: %s\n", log);
            std::exit(1);
        }
        return s;
    };
    GLuint p = glCreateProgram();
    glAttachShader(p, stage(GL_VERTEX_SHADER, vs));
    glAttachShader(p, stage(GL_FRAGMENT_SHADER, fs));
    glBindAttribLocation(p, 0, "a_pos");
    glLinkProgram(p);
    return p;
}

bool parseSize(const char* s, int& w, int& h) {
    return std::sscanf(s, "%dx%d", &w, &h) == 2 && w > 0 && h > 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(
            stderr,
            "usage: vulmek-floor first|busy|still [--size WxH] [--window WxH] [--frames N] [--seconds S]\n");
        return 2;
    }
    const std::string mode = argv[1];
    int sw = 771, sh = 1714, ww = 0, wh = 0, frames = 120;
    double seconds = 10;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--size" && parseSize(argv[i + 1], sw, sh)) continue;
        if (a == "--window" && parseSize(argv[i + 1], ww, wh)) continue;
        if (a == "--frames")
            frames = std::atoi(argv[i + 1]);
        else if (a == "--seconds")
            seconds = std::atof(argv[i + 1]);
        else {
            std::fprintf(stderr, "vulmek-floor: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    if (ww <= 0) ww = sw, wh = sh;

    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "vulmek-floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ww, wh,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "vulmek-floor: no GLES 2 window (%s)\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(0);

    const GLuint scene = compile(kVs, kSceneFs), post = compile(kVs, kPostFs);
    const GLint uTime = glGetUniformLocation(scene, "u_time");
    const GLint uScene = glGetUniformLocation(post, "u_scene"),
                uTexel = glGetUniformLocation(post, "u_texel");
    GLuint tex = 0, fbo = 0, vbo = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, sw, sh, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    const float full[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof full, full, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);

    int frame = 0;
    auto drawFrame = [&] {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glViewport(0, 0, sw, sh);
        glUseProgram(scene);
        glUniform1f(uTime, static_cast<float>(frame++) * 0.033f);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        int dw = ww, dh = wh;
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        glViewport(0, 0, dw, dh);
        glUseProgram(post);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, tex);
        glUniform1i(uScene, 0);
        glUniform2f(uTexel, 1.0f / static_cast<float>(sw), 1.0f / static_cast<float>(sh));
        glDrawArrays(GL_TRIANGLES, 0, 6);
        SDL_GL_SwapWindow(window);
        glFinish();
    };

    if (mode == "first") {
        drawFrame();
        std::printf("{\"program\":\"floor\",\"mode\":\"first\",\"wallMs\":%.2f,\"cpuMs\":%.2f}\n",
                    benchclock::sinceLaunchMs(), benchclock::cpuMs());
    } else if (mode == "busy") {
        drawFrame();  // the first frame pays for the shaders
        const double w0 = benchclock::wallMs(), c0 = benchclock::cpuMs();
        for (int i = 0; i < frames; ++i) drawFrame();
        const double w = benchclock::wallMs() - w0, c = benchclock::cpuMs() - c0;
        std::printf(
            "{\"program\":\"floor\",\"mode\":\"busy\",\"frames\":%d,\"wallMs\":%.3f,\"cpuMs\":%.3f}\n",
            frames, w / frames, c / frames);
    } else if (mode == "still") {
        drawFrame();
        const double w0 = benchclock::wallMs(), c0 = benchclock::cpuMs();
        int n = 0;
        while (benchclock::wallMs() - w0 < seconds * 1000) {
            const double t = benchclock::wallMs();
            SDL_Event ev;
            while (SDL_PollEvent(&ev)) {
            }
            drawFrame();
            ++n;
            const double left = 1000.0 / 30 - (benchclock::wallMs() - t);
            if (left > 0)
                std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long>(left * 1000)));
        }
        const double w = benchclock::wallMs() - w0, c = benchclock::cpuMs() - c0;
        std::printf(
            "{\"program\":\"floor\",\"mode\":\"still\",\"frames\":%d,\"seconds\":%.2f,\"cpuMs\":%.1f,"
            "\"coreShare\":%.4f}\n",
            n, w / 1000, c, c / w);
    } else {
        std::fprintf(stderr, "vulmek-floor: unknown mode %s\n", mode.c_str());
        return 2;
    }
    std::fflush(stdout);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
