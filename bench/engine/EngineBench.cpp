// One engine frame (start/update/tasks/contacts, no drawing) on a play-sized
// screen: 189 elements with contact areas (63 cells, tiles and circles of a
// 7 x 9 board) and 50 running tasks, one tile sliding so contacts change.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/Engine.h"
#include "engine/headless/HeadlessPlatform.h"

namespace {

// Times Engine::frame() on a synthetic board, once per frame and once in blocks of 30. Scene owns
// the platform, registry and engine, and its constructor builds the screen and starts the tasks
// before the timed loop begins. The behaviours and the spin tasks then give each frame its work.
class Ticker : public eng::Behaviour {
  public:
    float t = 0;
    void update() override { t += engine().deltaTime(); }
};

class Slider : public eng::Behaviour {
  public:
    void update() override {
        // Overwrites the x set by the builder: the tile placed at 3 * 46 = 138 swings between -46
        // and 46 instead, while its y stays.
        auto& p = element().localPosition;
        p.x = 46.0f * std::sin(static_cast<float>(engine().time()) * 3.0f);
    }
};

eng::Task spin(eng::Element& e) {
    for (;;) {
        e.localScale.z = e.localScale.z > 0.5f ? 0.25f : 1.0f;
        // Hands control back until the next frame; the loop has no end, so without this the first
        // resume would never return.
        co_await eng::nextFrame();
    }
}

struct Scene {
    eng::HeadlessPlatform platform{std::make_unique<eng::MemoryStoreBackend>()};
    eng::BehaviourRegistry registry;
    // Built from platform and registry, so it must stay declared below them: members are
    // constructed in this order and destroyed in reverse.
    eng::Engine engine{platform, registry, {{0, "play", ""}}};
    Scene() {
        platform.echoLog = false;
        engine.setScreenBuilder([](eng::Engine&, const eng::ScreenInfo&) {
            auto root = std::make_unique<eng::Element>("root");
            for (int kind = 0; kind < 3; ++kind)
                for (int n = 0; n < 63; ++n) {
                    auto e = std::make_unique<eng::Element>("e" + std::to_string(kind * 63 + n));
                    e->tag = kind == 0 ? "grille" : kind == 1 ? "case" : "rond";
                    // n % 7 is the column and n / 7 the row, going down: n = 24 gives column 3,
                    // row 3, so (138, -138).
                    e->localPosition = {static_cast<float>(n % 7) * 46.0f, -static_cast<float>(n / 7) * 46.0f,
                                        0};
                    e->contact = eng::ContactBox{{40, 40}, {0, 0}, true};
                    e->addBehaviour(std::make_unique<Ticker>());
                    if (kind == 1 && n == 24) e->addBehaviour(std::make_unique<Slider>());
                    root->addChild(std::move(e));
                }
            return root;
        });
        engine.boot(0);
        engine.frame();
        int started = 0;
        engine.screenRoot().visit([&](eng::Element& e) {
            // The root has no behaviours and is passed over; every other element has its Ticker
            // first, so behaviours()[0] exists.
            if (started < 50 && !e.behaviours().empty()) {
                e.behaviours()[0]->startTask(spin(e));
                ++started;
            }
        });
    }
};

void BM_EngineFrame(benchmark::State& state) {
    Scene s;
    for (auto _ : state) s.engine.frame();
    state.counters["tasks"] = static_cast<double>(s.engine.taskCount());
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Simulated seconds per real second on the same screen: one simulated second is 30 frames.
void BM_SimulatedSecond(benchmark::State& state) {
    Scene s;
    for (auto _ : state)
        for (int i = 0; i < 30; ++i) s.engine.frame();
    // One iteration is one simulated second, so iterations divided by the measured time is the
    // speed: 2 ms each gives 500.
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SimulatedSecond)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
