// vulmek-frames: what the game's frames cost, beside vulmek-floor. The real
// game in the headless runner, drawn by the real renderer off screen (the
// same EGL driver as a window) at the rendering resolution of a 1080 x 2400
// phone (771 x 1714), on a play screen:
//   vulmek-frames busy  [--set S --level N] [--frames F] [--whole 1]
//                       F frames as the board appears, the camera shaking as on an impossible
//                       move all the while (so the television changes all over in every frame),
//                       drawn as the window front ends draw a frame (Renderer::drawChanged: the
//                       scene kept and shown shifted, redrawn where it changed), each finished;
//                       --whole 1 draws every one of them whole instead (scene and television)
//   vulmek-frames still [--set S --level N] [--seconds T]
//                       the settled board for T seconds, through the presenter and loop of the
//                       window front ends (after two seconds of it, timed apart)
//   vulmek-frames passes [--set S --level N] [--frames F]
//                       F whole frames of that screen, the camera shaking, for each of a few
//                       settings of the television's layers (as it settles, each layer on
//                       alone, the television off): each pass (the scene, the television)
//                       finished and timed apart, one JSON line per setting
//   vulmek-frames move  [--set S --level N] --script FILE [--whole 1]
//                       the moves of FILE (runner lines: swipe, wait, key z...) played on
//                       the board through the window front ends' presenter: each frame
//                       it draws (a change drawn only where it is, or whole) timed, each
//                       finished; --whole 1 draws every one of them whole instead
// Prints one JSON line: wall and CPU milliseconds (every thread, the GL
// driver's included) per frame, or CPU for the still run and its share of one core.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "app/sim/Sim.h"
#include "bench/floor/Clock.h"
#include "engine/render/Gl.h"
#include "engine/render/Offscreen.h"
#include "engine/render/Renderer.h"
#if __has_include("engine/render/RestingPresenter.h")
#include "engine/render/RestingPresenter.h"
using StillPresenter = eng::RestingPresenter;
#else
// An older tree (before/after figures): its desktop program's presenter, which
// draws whole whenever the picture changes or animates by itself.
struct StillPresenter : eng::Presenter {
    eng::Renderer& r;
    std::function<void()> show;
    uint64_t last = 0, drawn = 0;
    int stillFrames = 0;
    StillPresenter(eng::Renderer& renderer, std::function<void()> s) : r(renderer), show(std::move(s)) {}
    void present(eng::Engine& e) override {
        const uint64_t sig = r.sceneSignature(e);
        const bool moving = r.animating(e);
        const bool draw = moving || sig != last || stillFrames < 2;
        stillFrames = (sig == last && !moving) ? stillFrames + 1 : 0;
        last = sig;
        if (draw) {
            r.present(e);
            show();
            ++drawn;
        }
    }
    bool resting() const { return stillFrames > 30; }
    uint64_t fullFrames() const { return drawn; }
    uint64_t keptFrames() const { return 0; }
    uint64_t partialFrames() const { return 0; }
    uint64_t ambientFrames() const { return 0; }
};
#endif

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(
            stderr,
            "usage: vulmek-frames busy|still|move|passes [--set S] [--level N] [--frames F] [--seconds T] "
            "[--script FILE] [--whole 1]\n");
        return 2;
    }
    const std::string mode = argv[1];
    std::string set = "2", level = "1";
    int frames = 90;
    double seconds = 10;
    std::string script;
    bool wholeFrames = false;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--set")
            set = argv[i + 1];
        else if (a == "--level")
            level = argv[i + 1];
        else if (a == "--frames")
            frames = std::atoi(argv[i + 1]);
        else if (a == "--seconds")
            seconds = std::atof(argv[i + 1]);
        else if (a == "--script")
            script = argv[i + 1];
        else if (a == "--whole")
            wholeFrames = std::atoi(argv[i + 1]) != 0;
        else {
            std::fprintf(stderr, "vulmek-frames: unknown option %s\n", argv[i]);
            return 2;
        }
    }

    std::ostringstream log;
    vulmek::SimOptions options;
    options.echoLog = false;
    vulmek::registerBoardCommands();
    vulmek::registerPlayCommands();
    vulmek::registerMenuCommands();
    vulmek::Sim sim(options, log);
    sim.start();
    std::string error;
    int code = 0;
    eng::Engine& engine = sim.engine();
    const eng::IVec2 size = sim.platform().screenSize();
    eng::Renderer* r = eng::offscreenRenderer(engine, size, error);
    if (!r) {
        std::fprintf(stderr, "vulmek-frames: no GL: %s\n", error.c_str());
        return 1;
    }

    if (mode == "busy") {
        if (!sim.runLine("play " + set + " " + level, error, code)) {
            std::fprintf(stderr, "vulmek-frames: %s\n", error.c_str());
            return 1;
        }
        r->draw(engine, 0);  // shaders, glyphs and pictures are made once
        eng::gl::Finish();
        const double w0 = benchclock::wallMs(), c0 = benchclock::cpuMs();
        size_t quads = 0;
        int whole = 0, kept = 0, inPart = 0;
        for (int i = 0; i < frames; ++i) {
            // The television changes all over in every frame: the camera
            // shakes, as the play screen's does (its jitter, at full strength).
            const float t = static_cast<float>(i) / 30.0f;
            engine.camera().offset = {7.0f * std::sin(t * 157.0f), 7.0f * std::cos(t * 119.0f)};
            engine.frame();
            if (wholeFrames) {
                r->draw(engine, engine.deltaTime());
            } else {
                r->drawChanged(engine, engine.deltaTime());
            }
            eng::gl::Finish();
            quads += r->lastQuadCount();
            const eng::Renderer::Frame kind = wholeFrames ? eng::Renderer::Frame::Whole : r->lastFrame();
            ++(kind == eng::Renderer::Frame::Whole       ? whole
               : kind == eng::Renderer::Frame::SceneKept ? kept
                                                         : inPart);
        }
        engine.camera().offset = {0, 0};
        const double w = benchclock::wallMs() - w0, c = benchclock::cpuMs() - c0;
        std::printf(
            "{\"program\":\"game\",\"mode\":\"busy\",\"size\":[%d,%d],\"frames\":%d,\"quads\":%zu,"
            "\"wholeFrames\":%d,\"keptFrames\":%d,\"partialFrames\":%d,\"forcedWhole\":%s,"
            "\"wallMs\":%.3f,\"cpuMs\":%.3f}\n",
            size.x, size.y, frames, quads / static_cast<size_t>(std::max(1, frames)), whole, kept, inPart,
            wholeFrames ? "true" : "false", w / frames, c / frames);
    } else if (mode == "passes") {
        if (!sim.runLine("play " + set + " " + level, error, code) || !sim.runLine("wait 2", error, code)) {
            std::fprintf(stderr, "vulmek-frames: %s\n", error.c_str());
            return 1;
        }
        eng::TvFilter& tv = engine.camera().filter;
        const eng::TvFilter settled = tv;
        // The layers as the game drives them (each alone over the settled screen).
        struct Setting {
            const char* name;
            std::function<void(eng::TvFilter&)> set;
        };
        const Setting settings[] = {
            {"settled", [](eng::TvFilter&) {}},
            {"scan lines", [](eng::TvFilter& f) { f.scanLinesOn = true, f.scanLineCount = 300; }},
            {"colour fringe 0.4", [](eng::TvFilter& f) { f.fringeOn = true, f.fringeStrength = 0.4f; }},
            {"static", [](eng::TvFilter& f) { f.staticOn = true; }},
            {"reflection picture",
             [](eng::TvFilter& f) { f.reflectionOn = true, f.reflectionPicture = "room"; }},
            {"television off", [](eng::TvFilter& f) { f.enabled = false; }},
        };
        struct Split {
            double wall = 0, cpu = 0;
        };
        std::map<std::string, Split> split;
        double markWall = 0, markCpu = 0;
        r->setPassHook([&](const char* pass) {
            eng::gl::Finish();
            const double w = benchclock::wallMs(), c = benchclock::cpuMs();
            split[pass].wall += w - markWall;
            split[pass].cpu += c - markCpu;
            markWall = w, markCpu = c;
        });
        const eng::IVec2 out = size;
        for (const Setting& setting : settings) {
            tv = settled;
            setting.set(tv);
            r->draw(engine, 0);  // a new program or picture is made once
            eng::gl::Finish();
            split.clear();
            const double w0 = benchclock::wallMs(), c0 = benchclock::cpuMs();
            for (int i = 0; i < frames; ++i) {
                const float t = static_cast<float>(i) / 30.0f;
                engine.camera().offset = {7.0f * std::sin(t * 157.0f), 7.0f * std::cos(t * 119.0f)};
                markWall = benchclock::wallMs(), markCpu = benchclock::cpuMs();
                r->draw(engine, 1.0f / 30);
                eng::gl::Finish();
            }
            const double w = benchclock::wallMs() - w0, c = benchclock::cpuMs() - c0;
            const Split sc = split["scene"], te = split["television"];
            std::printf(
                "{\"program\":\"game\",\"mode\":\"passes\",\"layers\":\"%s\",\"size\":[%d,%d],"
                "\"frames\":%d,\"quads\":%zu,\"wallMs\":%.3f,\"cpuMs\":%.3f,\"sceneWallMs\":%.3f,"
                "\"sceneCpuMs\":%.3f,\"tvWallMs\":%.3f,\"tvCpuMs\":%.3f,\"scenePixels\":%lld,"
                "\"tvPixels\":%lld,\"quadPixels\":[%.0f,%.0f,%.0f,%.0f]}\n",
                setting.name, size.x, size.y, frames, r->lastQuadCount(), w / frames, c / frames,
                sc.wall / frames, sc.cpu / frames, te.wall / frames, te.cpu / frames,
                static_cast<long long>(r->sceneTargetSize().x) * r->sceneTargetSize().y,
                static_cast<long long>(out.x) * out.y, r->lastQuadPixels()[0], r->lastQuadPixels()[1],
                r->lastQuadPixels()[2], r->lastQuadPixels()[3]);
        }
        r->setPassHook(nullptr);
        tv = settled;
        engine.camera().offset = {0, 0};
    } else if (mode == "move") {
        std::ifstream in(script);
        if (script.empty() || !in) {
            std::fprintf(stderr, "vulmek-frames: move needs --script FILE (%s cannot be read)\n",
                         script.c_str());
            return 2;
        }
        if (!sim.runLine("play " + set + " " + level, error, code) || !sim.runLine("wait 2", error, code)) {
            std::fprintf(stderr, "vulmek-frames: %s\n", error.c_str());
            return 1;
        }
        // The presenter's draws, each finished and timed; the rest of the game's frame is not.
        struct Timed : eng::Presenter {
            eng::Presenter& inner;
            bool drew = false;
            double wall = 0, cpu = 0;
            int drawn = 0;
            explicit Timed(eng::Presenter& p) : inner(p) {}
            void present(eng::Engine& e) override {
                drew = false;
                const double w0 = benchclock::wallMs(), c0 = benchclock::cpuMs();
                inner.present(e);
                if (!drew) return;
                wall += benchclock::wallMs() - w0;
                cpu += benchclock::cpuMs() - c0;
                ++drawn;
            }
        };
        // Whole frames: the presenter of a renderer that cannot draw in part.
        struct Whole : eng::Presenter {
            eng::Renderer& r;
            std::function<void()> show;
            uint64_t last = 0;
            int stillFrames = 0;
            Whole(eng::Renderer& renderer, std::function<void()> s) : r(renderer), show(std::move(s)) {}
            void present(eng::Engine& e) override {
                const uint64_t sig = r.sceneSignature(e);
                const bool moving = r.motion(e) == eng::Renderer::Motion::Moving;
                const bool changed = sig != last;
                last = sig;
                if (changed || moving || stillFrames < 2) {
                    stillFrames = changed || moving ? 0 : stillFrames + 1;
                    r.present(e);
                    show();
                } else {
                    ++stillFrames;
                }
            }
        };
        Timed* timed = nullptr;
        auto show = [&] {
            eng::gl::Finish();
            timed->drew = true;
        };
        StillPresenter resting(*r, show);
        Whole whole(*r, show);
        Timed t(wholeFrames ? static_cast<eng::Presenter&>(whole) : static_cast<eng::Presenter&>(resting));
        timed = &t;
        // The first two frames of the board as it stands, apart.
        engine.setPresenter(&t);
        sim.frames(3);
        t.wall = t.cpu = 0;
        t.drawn = 0;
        const uint64_t full0 = resting.fullFrames(), kept0 = resting.keptFrames(),
                       part0 = resting.partialFrames();
        const double w0 = benchclock::wallMs();
        std::string line;
        int lines = 0;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            if (!sim.runLine(line, error, code)) {
                std::fprintf(stderr, "vulmek-frames: %s: %s\n", line.c_str(), error.c_str());
                return 1;
            }
            ++lines;
        }
        const double w = benchclock::wallMs() - w0;
        engine.setPresenter(nullptr);
        const int n = std::max(1, t.drawn);
        std::printf(
            "{\"program\":\"game\",\"mode\":\"move\",\"size\":[%d,%d],\"lines\":%d,\"drawn\":%d,"
            "\"wholeFrames\":%llu,\"keptFrames\":%llu,\"partialFrames\":%llu,\"forcedWhole\":%s,\"runMs\":%."
            "1f,"
            "\"wallMs\":%.3f,\"cpuMs\":%.3f}\n",
            size.x, size.y, lines, t.drawn,
            static_cast<unsigned long long>(wholeFrames ? t.drawn : resting.fullFrames() - full0),
            static_cast<unsigned long long>(wholeFrames ? 0 : resting.keptFrames() - kept0),
            static_cast<unsigned long long>(wholeFrames ? 0 : resting.partialFrames() - part0),
            wholeFrames ? "true" : "false", w, t.wall / n, t.cpu / n);
    } else if (mode == "still") {
        if (!sim.runLine("play " + set + " " + level, error, code)) {
            std::fprintf(stderr, "vulmek-frames: %s\n", error.c_str());
            return 1;
        }
        sim.runLine("wait 2", error, code);  // the colour fringe fades, the scan lines sweep away
        // The desktop program's loop: 30 frames a second, a tenth of a second
        // between frames once the presenter rests; frame time is wall time.
        // The first two seconds (the presenter's first frames) are timed apart.
        StillPresenter presenter(*r, [] { eng::gl::Finish(); });
        engine.setPresenter(&presenter);
        double last = benchclock::wallMs();
        int ticks = 0;
        auto runFor = [&](double ms) {
            const double w0 = benchclock::wallMs();
            while (benchclock::wallMs() - w0 < ms) {
                const double t = benchclock::wallMs();
                sim.platform().frameSeconds = std::max(0.001, (t - last) / 1000.0);
                last = t;
                engine.frame();
                ++ticks;
                const double budget = presenter.resting() ? 100.0 : 1000.0 / 30;
                const double left = budget - (benchclock::wallMs() - t);
                if (left > 0)
                    std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long>(left * 1000)));
            }
        };
        const double s0 = benchclock::cpuMs();
        runFor(2000);
        const double settleCpu = benchclock::cpuMs() - s0;
        const uint64_t full0 = presenter.fullFrames(), ambient0 = presenter.ambientFrames();
        ticks = 0;
        const double w0 = benchclock::wallMs(), c0 = benchclock::cpuMs();
        runFor(seconds * 1000);
        const double w = benchclock::wallMs() - w0, c = benchclock::cpuMs() - c0;
        engine.setPresenter(nullptr);
        std::printf(
            "{\"program\":\"game\",\"mode\":\"still\",\"size\":[%d,%d],\"settleCpuMs\":%.1f,"
            "\"settleFullFrames\":%llu,\"ticks\":%d,\"fullFrames\":%llu,\"ambientFrames\":%llu,"
            "\"seconds\":%.2f,\"cpuMs\":%.1f,\"coreShare\":%.4f}\n",
            size.x, size.y, settleCpu, static_cast<unsigned long long>(full0), ticks,
            static_cast<unsigned long long>(presenter.fullFrames() - full0),
            static_cast<unsigned long long>(presenter.ambientFrames() - ambient0), w / 1000, c, c / w);
    } else {
        std::fprintf(stderr, "vulmek-frames: unknown mode %s\n", mode.c_str());
        return 2;
    }
    std::fflush(stdout);
    return 0;
}
