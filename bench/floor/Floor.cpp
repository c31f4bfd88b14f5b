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
#include "bench/floor/FloorGl.h"

namespace {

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

    floorgl::Passes passes(sw, sh);
    auto drawFrame = [&] {
        int dw = ww, dh = wh;
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        passes.draw(dw, dh);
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
