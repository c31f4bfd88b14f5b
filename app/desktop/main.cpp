// vulmek: the desktop program. A portrait window showing the game through
// its retro television; mouse, touch or keyboard play.
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "WindowIcon.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/Store.h"
#include "engine/desktop/DesktopPlatform.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/render/RestingPresenter.h"
#include "shell/Game.h"
#include "tools/Options.h"

namespace {

// Milliseconds on the monotonic clock (the one a launcher's VULMEK_BENCH_T0 is read on).
double monotonicMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The keys, as --help lists them after the options (one block, so that any
// option parser can print it as its footer).
constexpr const char* kKeys =
    "Keys (play with the mouse or a touch screen too):\n"
    "  Tab, Shift+Tab   give the next / previous tile the focus (a click on a tile too)\n"
    "  arrows           move the focused tile, as a swipe would\n"
    "  Enter            press the focused button of a panel; go on after a win\n"
    "  Escape           ask to go back (on a panel: answer no; on a menu: back)\n"
    "  Z                undo the last move\n"
    "  R                play the level again from the start\n"
    "  H                the level's hints\n"
    "  F11, Alt+Enter   full screen on and off\n";

}  // namespace

int main(int argc, char** argv) {
    const double launched = [] {
        // From the launcher's clock when it gave it (benchmarks), else from here.
        const char* t0 = std::getenv("VULMEK_BENCH_T0");
        return t0 && *t0 ? std::strtod(t0, nullptr) : monotonicMs();
    }();
    eng::DesktopOptions options;
    long maxFrames = -1;
    bool timings = false, verbose = false, noCamera = false, noSound = false;
    double firstFrameMs = -1, loopEndMs = -1;
    eng::IVec2 windowSize, renderSize;
    options.argv0 = argc > 0 ? argv[0] : nullptr;
    options.icon = std::string_view(kWindowIcon, sizeof kWindowIcon);
    if (const char* v = std::getenv("VULMEK_NO_CAMERA"); v && std::strcmp(v, "1") == 0)
        options.camera = false;
    auto app = vulmek::cli::makeApp(
        "vulmek",
        "Vulmek, a number puzzle: slide the numbered tiles onto the circles, seen through an old "
        "television.");
    vulmek::cli::addVersion(*app, "vulmek");
    app->add_flag("--fullscreen", options.fullscreen, "start full screen (F11 or Alt+Enter toggles it)");
    app->add_option("--store", options.storePath,
                    "the settings file (default " + eng::FileStoreBackend::defaultPath() + ")")
        ->type_name("PATH");
    app->add_option("--levels", options.levelsDir, "read the level catalogues from DIR instead of leveldata/")
        ->type_name("DIR");
    app->add_option("--data", options.dataRoot, "the game's data folder (screens/, leveldata/, assets/)")
        ->type_name("DIR");
    app->add_flag("--no-camera", noCamera, "no camera picture on the tube (also VULMEK_NO_CAMERA=1)");
    app->add_flag("--no-sound", noSound, "play silent");
    app->add_flag("--less-motion", options.reducedMotion,
                  "no flashing or sweeping of the TV filter, a gentler shake");
    vulmek::cli::addNumber(*app, "--frames", maxFrames, 1L, 1'000'000'000L,
                           "quit after N frames (timing the start)");
    app->add_flag("--timings", timings, "print the start's and the exit's times at exit, as one JSON line");
    app->add_flag("--verbose", verbose,
                  "print what the sound library says while it looks for a sound device");
    app->footer(kKeys);
    if (auto code = vulmek::cli::parse(*app, argc, argv, std::cout, std::cerr)) return *code;
    if (noCamera) options.camera = false;
    if (noSound) options.audio = false;
    options.verbose = verbose;

    // The data first: without it nothing else can start, and the player is told so.
    const bool dataGiven = !options.dataRoot.empty();
    if (std::string problem;
        !eng::ResourceDir::locateData(options.dataRoot, options.argv0, options.dataRoot, problem)) {
        std::fprintf(stderr, "vulmek: %s.\n", problem.c_str());
        return dataGiven ? vulmek::cli::kUsageError : 1;
    }
    // The fonts are read as the window opens: one that is missing is a broken data
    // folder, and must not be taken for a display that cannot draw.
    const eng::FontFiles fonts;
    for (const auto* chain : {&fonts.regular, &fonts.bold})
        for (const std::string& font : *chain)
            if (!eng::readFile(options.dataRoot + "/" + font)) {
                std::fprintf(
                    stderr, "vulmek: the game's data folder %s is incomplete: %s cannot be read; %s.\n",
                    options.dataRoot.c_str(), font.c_str(),
                    dataGiven ? "name the whole data folder with --data DIR" : "install the game again");
                return dataGiven ? vulmek::cli::kUsageError : 1;
            }

    const std::string storePath =
        options.storePath.empty() ? eng::FileStoreBackend::defaultPath() : options.storePath;
    if (const std::string why = eng::FileStoreBackend::unusablePath(storePath); !why.empty()) {
        return vulmek::cli::usageError(
            *app, "the settings file " + storePath + " " + why + "; give a file with --store PATH",
            std::cerr);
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
            // The window goes and the sound fades out without waiting for its device to drain.
            platform.prepareExit();
        }
    }
    if (timings)
        std::printf("{\"firstFrameMs\":%.2f,\"exitMs\":%.2f,\"window\":[%d,%d],\"render\":[%d,%d]}\n",
                    firstFrameMs, loopEndMs >= 0 ? monotonicMs() - loopEndMs : -1.0, windowSize.x,
                    windowSize.y, renderSize.x, renderSize.y);
    return status;
}
