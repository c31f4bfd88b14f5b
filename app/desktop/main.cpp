// vulmek: the desktop program. A portrait window showing the game through
// its retro television; mouse or touch play, Escape is the back key.
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/Engine.h"
#include "engine/Store.h"
#include "engine/desktop/DesktopPlatform.h"
#include "engine/render/Renderer.h"
#include "engine/render/RestingPresenter.h"
#include "shell/Game.h"

namespace {

// Milliseconds on the monotonic clock (the one a launcher's VULMEK_BENCH_T0 is read on).
double monotonicMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void usage(FILE* out) {
    std::fprintf(out,
                 "usage: vulmek [options]\n"
                 "  --fullscreen     start full screen (F11 or Alt+Enter toggles it)\n"
                 "  --store PATH     the settings file (default %s)\n"
                 "  --levels DIR     read the level catalogues from DIR instead of leveldata/\n"
                 "  --data DIR       the game's data folder (screens/, leveldata/, assets/)\n"
                 "  --no-camera      no camera picture on the tube (also VULMEK_NO_CAMERA=1)\n"
                 "  --no-sound       play silent\n"
                 "  --less-motion    no flashing or sweeping of the TV filter, a gentler shake\n"
                 "  --frames N       quit after N frames (timing the start-up)\n"
                 "  --timings        print the start-up's and the exit's times at exit, as one JSON line\n"
                 "  --version        print the version\n"
                 "  --help           this text\n"
                 "Play with the mouse or a touch screen; Escape is the back key.\n",
                 eng::FileStoreBackend::defaultPath().c_str());
}

}  // namespace

int main(int argc, char** argv) {
    const double launched = [] {
        // From the launcher's clock when it gave it (benchmarks), else from here.
        const char* t0 = std::getenv("VULMEK_BENCH_T0");
        return t0 && *t0 ? std::strtod(t0, nullptr) : monotonicMs();
    }();
    eng::DesktopOptions options;
    long maxFrames = -1;
    bool timings = false;
    double firstFrameMs = -1, loopEndMs = -1;
    eng::IVec2 windowSize, renderSize;
    options.argv0 = argc > 0 ? argv[0] : nullptr;
    if (const char* v = std::getenv("VULMEK_NO_CAMERA"); v && std::strcmp(v, "1") == 0)
        options.camera = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "vulmek: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            out = argv[++i];
        };
        if (a == "--help" || a == "-h") {
            usage(stdout);
            return 0;
        } else if (a == "--version") {
            std::printf("vulmek %s\n", VULMEK_VERSION);
            return 0;
        } else if (a == "--fullscreen") {
            options.fullscreen = true;
        } else if (a == "--no-camera") {
            options.camera = false;
        } else if (a == "--timings") {
            timings = true;
        } else if (a == "--no-sound") {
            options.audio = false;
        } else if (a == "--less-motion") {
            options.reducedMotion = true;
        } else if (a == "--store") {
            value(options.storePath);
        } else if (a == "--levels") {
            value(options.levelsDir);
        } else if (a == "--data") {
            value(options.dataRoot);
        } else if (a == "--frames") {
            std::string n;
            value(n);
            maxFrames = std::strtol(n.c_str(), nullptr, 10);
        } else {
            std::fprintf(stderr, "vulmek: unknown option \"%s\"\n", a.c_str());
            usage(stderr);
            return 2;
        }
    }

    const std::string storePath =
        options.storePath.empty() ? eng::FileStoreBackend::defaultPath() : options.storePath;
    if (const std::string why = eng::FileStoreBackend::unusablePath(storePath); !why.empty()) {
        std::fprintf(stderr, "vulmek: the settings file %s %s; give a file with --store PATH.\n",
                     storePath.c_str(), why.c_str());
        return 2;
    }

    int status = 0;
    {  // the platform (window, sound, camera) closes at the end of this block: the exit is timed past it
        eng::DesktopPlatform platform(options);
        std::string error;
        if (!platform.open(error)) {
            std::fprintf(
                stderr,
                "vulmek: %s.\n"
                "The game needs a graphical display. Without one, play it through the headless runner:\n"
                "  ./run sim SCRIPT      (see README: the runner's script language)\n",
                error.c_str());
            return 1;
        }

        eng::BehaviourRegistry registry;
        vulmek::registerBehaviours(registry);
        {
            eng::Engine engine(platform, registry, vulmek::screenTable());
            engine.setScreenBuilder(vulmek::screenBuilder(registry));
            eng::Renderer& renderer = platform.renderer();

            // Draws only when the picture would change: a still screen costs
            // almost nothing, and the loop slows down until input arrives.
            eng::RestingPresenter presenter(renderer, [&] {
                platform.swap();
                if (firstFrameMs < 0) firstFrameMs = monotonicMs() - launched;
            });
            engine.setPresenter(&presenter);
            engine.boot(0);

            while (!platform.quitRequested()) {
                const uint64_t start = platform.millis();
                bool input = platform.pumpEvents(engine);
                if (platform.quitRequested()) break;
                // Idle: nothing moved for a second, no input and no finger on the screen:
                // tick slowly until something happens.
                if (!input && presenter.resting() && !platform.pointer().held) {
                    platform.waitEvents(engine, 100);
                    if (platform.quitRequested()) break;
                }
                engine.frame();
                if (maxFrames > 0 && static_cast<long>(engine.frameCount()) >= maxFrames) break;
                const int fps = platform.targetFrameRate() > 0 ? platform.targetFrameRate() : 30;
                const uint64_t spent = platform.millis() - start;
                const uint64_t budget = 1000 / static_cast<uint64_t>(fps);
                // With vsync the swap already waited; only sleep what is left of the frame.
                if (spent < budget) platform.sleep(static_cast<int>(budget - spent));
            }
            windowSize = renderer.outputSize();
            renderSize = platform.screenSize();
            loopEndMs = monotonicMs();
            // What the game keeps in memory (the newest moves of the level in
            // progress) goes into the store; the engine's destructor flushes it.
            engine.suspend();
        }
    }
    if (timings)
        std::printf("{\"firstFrameMs\":%.2f,\"exitMs\":%.2f,\"window\":[%d,%d],\"render\":[%d,%d]}\n",
                    firstFrameMs, loopEndMs >= 0 ? monotonicMs() - loopEndMs : -1.0, windowSize.x,
                    windowSize.y, renderSize.x, renderSize.y);
    return status;
}
