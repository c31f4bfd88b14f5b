// Renderer benchmarks at 771 x 1714 (a 1080 x 2400 phone at 1 / 1.4), with
// whatever GL the machine offers off screen (Mesa's llvmpipe here):
//   IdleCheck    what a still screen costs the desktop loop per frame: the
//                engine frame and the picture signature, no drawing
//   StillRedraw  a full redraw of a still play-sized screen, filter on (/1) or off (/0)
//   BusyFrame    189 elements moving, scaling and recolouring every frame,
//                labels changing, particles, the filter with all its layers;
//                /1 also turns every element (bodies and labels drawn rotated)
// Each drawn frame ends with glFinish, so the time includes the GPU's work.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "engine/render/Offscreen.h"
#include "engine/render/Renderer.h"
#include "tests/render/RenderTestSupport.h"

namespace {

const eng::IVec2 kScreen{771, 1714};

// A play screen's worth of elements: 36 cells, 36 tiles and 36 circles with
// their labels (180), a title, five buttons with labels, a burst and a sparkle (189).
std::string playLayout() {
    std::string s = R"({"elements": [)";
    const char* colours[] = {"6CBDCF", "8FE250", "E55E5E", "9986C1", "FAD15B", "FFFFFF"};
    int n = 0;
    auto add = [&](const std::string& e) {
        if (n++) s += ",";
        s += e;
    };
    for (int i = 0; i < 36; ++i) {
        const int r = i / 6, c = i % 6;
        const std::string pos =
            "[" + std::to_string(-260 + c * 104) + "," + std::to_string(300 - r * 104) + "]";
        add(R"({"name": "grille)" + std::to_string(i) + R"(", "position": )" + pos +
            R"(, "size": [96, 96], "order": 1, "body": {"shape": "rounded", "color": "2A3146"}})");
        add(R"({"name": "case)" + std::to_string(i) + R"(", "tag": "case", "position": )" + pos +
            R"(, "size": [88, 88], "order": 3, "body": {"shape": "rounded", "color": ")" + colours[i % 6] +
            R"("}, "children": [{"name": "l", "size": [76, 70], "order": 4, "text": {"text": ")" +
            std::to_string(i % 13) + R"(", "fontSize": 50, "bold": true, "color": "FFFFFF"}}]})");
        add(R"({"name": "rond)" + std::to_string(i) + R"(", "tag": "rond", "position": )" + pos +
            R"(, "size": [60, 60], "order": 2, "body": {"shape": "disc", "color": ")" + colours[(i + 2) % 6] +
            R"("}, "children": [{"name": "l", "size": [50, 40], "order": 2, "text": {"text": ")" +
            std::to_string(i % 9) + R"(", "fontSize": 30, "bold": true, "color": "000000"}}]})");
    }
    add(R"({"name": "title", "position": [0, 680], "size": [600, 100], "order": 5,
            "text": {"text": "NIVeAU 12", "fontSize": 80, "bold": true, "color": "FFFFFF"}})");
    for (int b = 0; b < 4; ++b)
        add(R"({"name": "button)" + std::to_string(b) + R"(", "position": [)" +
            std::to_string(-270 + b * 180) +
            R"(, -600], "size": [160, 90], "order": 5, "body": {"shape": "rounded", "radius": 0.5, "color": "FAD15B"},
            "button": {}, "children": [{"name": "l", "size": [140, 60], "order": 6,
            "text": {"text": "HeLP", "fontSize": 40, "bold": true, "color": "FFFFFF"}}]})");
    add(R"({"name": "burst", "position": [0, 0], "order": 7,
            "particles": {"color": "FAD15B", "count": 40, "speed": 260, "lifetime": 0.7, "playOnStart": true}})");
    add(R"({"name": "sparkle", "position": [100, 100], "size": [80, 80], "order": 7,
            "particles": {"loop": true, "count": 12, "speed": 60, "lifetime": 1.0, "playOnStart": true}})");
    return s + "]}";
}

eng::TvFilter gameLook() {
    eng::TvFilter f;  // the preset, as every screen has it
    f.reflectionPicture = "room";
    return f;
}

eng::Renderer* rendererFor(benchmark::State& state, rendertest::Scene& scene) {
    std::string error;
    eng::Renderer* r = eng::offscreenRenderer(*scene.engine, kScreen, error);
    if (!r) state.SkipWithError(error.c_str());
    return r;
}

void IdleCheck(benchmark::State& state) {
    rendertest::Scene scene(playLayout(), kScreen);
    scene.engine->camera().filter = gameLook();
    eng::Renderer* r = rendererFor(state, scene);
    if (!r) return;
    uint64_t sig = 0;
    for (auto _ : state) {
        scene.engine->frame();
        sig ^= r->sceneSignature(*scene.engine);
    }
    benchmark::DoNotOptimize(sig);
}
BENCHMARK(IdleCheck)->Unit(benchmark::kMicrosecond);

void StillRedraw(benchmark::State& state) {
    rendertest::Scene scene(playLayout(), kScreen);
    scene.engine->camera().filter = gameLook();
    // Argument 0: the scene alone, shown without the television (what the filter costs is the difference).
    scene.engine->camera().filter.enabled = state.range(0) != 0;
    eng::Renderer* r = rendererFor(state, scene);
    if (!r) return;
    for (auto _ : state) {
        r->draw(*scene.engine, 0);
        eng::gl::Finish();
    }
    state.counters["quads"] = static_cast<double>(r->lastQuadCount());
}
BENCHMARK(StillRedraw)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BusyFrame(benchmark::State& state) {
    rendertest::Scene scene(playLayout(), kScreen);
    eng::TvFilter f = gameLook();
    f.scanLinesOn = true;
    f.scanLineCount = 300;
    f.fringeOn = true;
    f.fringeStrength = 0.3f;
    f.staticOn = true;
    scene.engine->camera().filter = f;
    eng::Renderer* r = rendererFor(state, scene);
    if (!r) return;
    std::vector<eng::Element*> all;
    scene.engine->screenRoot().visit([&](eng::Element& e) {
        if (e.parent()) all.push_back(&e);
    });
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        const float t = static_cast<float>(frame) / 30.0f;
        for (size_t i = 0; i < all.size(); ++i) {
            eng::Element& e = *all[i];
            const float k = 0.85f + 0.15f * std::sin(t * 3 + static_cast<float>(i));
            e.localScale = {k, k, 1};
            e.localPosition.x += std::sin(t + static_cast<float>(i)) * 0.5f;
            if (e.body) e.body->color.a = 0.9f + 0.1f * k;
            if (e.text && i % 4 == 0) e.text->text = std::to_string((frame + i) % 20);
            if (state.range(0)) e.localRotation.z = t * 40 + static_cast<float>(i);
        }
        if (frame % 20 == 0) scene.engine->find("burst")->particles->play();
        scene.engine->frame();
        r->draw(*scene.engine, 1.0f / 30);
        eng::gl::Finish();
    }
    state.counters["elements"] = static_cast<double>(all.size());
    state.counters["quads"] = static_cast<double>(r->lastQuadCount());
}
BENCHMARK(BusyFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
