// Play timings through the real game, headless, in simulated time:
//   BM_MoveMethod       one MoveMethod call (a plain move on the 7 x 9 board)
//   BM_ContactRules     the contact rules of one merge (mover and calcul tile, both sides)
//   BM_PlayFrame7x9     one whole engine frame of a 7 x 9 level at rest
//   BM_LevelReplay      LevelBuildHard Level1 (17 moves, as the solver plays it) from
//                       the built board to the win
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/sim/Sim.h"
#include "play/CaseScript.h"
#include "play/PlayCommon.h"
#include "play/PlayController.h"

namespace {

using vulmek::Sim;

// With no buffer set, every character written reaches overflow, and returning it unchanged reports
// success, so the stream stays good while the text is dropped.
struct NullBuf : std::streambuf {
    int overflow(int c) override { return c; }
};

// An empty levels name leaves SimOptions' own levelsDir in place; otherwise it is taken relative
// to the source tree. Callers declare the stream before the Sim, so it is destroyed after it.
std::unique_ptr<Sim> makeSim(std::ostream& out, const std::string& levels) {
    vulmek::SimOptions o;
    o.dataRoot = VULMEK_SOURCE_DIR;
    o.echoLog = false;
    if (!levels.empty()) o.levelsDir = std::string(VULMEK_SOURCE_DIR) + "/" + levels;
    auto sim = std::make_unique<Sim>(o, out);
    sim->start();
    return sim;
}

// A refused line becomes an exception, so a benchmark can't go on to time a board that was never
// set up.
void run(Sim& sim, const std::string& line) {
    std::string error;
    int code = 0;
    if (!sim.runLine(line, error, code)) throw std::runtime_error(line + ": " + error);
}

void BM_MoveMethod(benchmark::State& state) {
    NullBuf nb;
    std::ostream out(&nb);
    auto sim = makeSim(out, "tests/play/levels/rules7");
    run(*sim, "play 4 2");
    auto* gm = vulmek::PlayController::current(sim->engine());
    eng::Element* tile = gm->tiles()[0];  // B3 on an empty row
    bool right = true;
    for (auto _ : state) {
        gm->moveTile(tile, right ? vulmek::Direction::Right : vulmek::Direction::Left);
        state.PauseTiming();
        // Turning round after each call sends the tile right, then left, so it keeps moving on the
        // same row however many iterations run.
        right = !right;
        sim->frames(14);  // the slide and its trail settle
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MoveMethod)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ContactRules(benchmark::State& state) {
    NullBuf nb;
    std::ostream out(&nb);
    auto sim = makeSim(out, "tests/play/levels/rules7");
    run(*sim, "play 4 3");
    auto* gm = vulmek::PlayController::current(sim->engine());
    eng::Element* mover = gm->tiles()[0];   // B3
    eng::Element* calcul = gm->tiles()[1];  // +2
    eng::Element* cell = gm->cells()[1];
    gm->takeUp(mover);
    for (auto _ : state) {
        // The handlers are called directly, without an engine frame, and each pair is told from
        // both sides: first mover and calcul tile, then mover and cell.
        for (auto& b : mover->behaviours()) b->onContactBegin(*calcul);
        for (auto& b : calcul->behaviours()) b->onContactBegin(*mover);
        for (auto& b : mover->behaviours()) b->onContactBegin(*cell);
        for (auto& b : cell->behaviours()) b->onContactBegin(*mover);
        state.PauseTiming();
        // Puts back the mover's label and the calcul tile's scale untimed, so that the next
        // iteration merges the same 3 and +2 and not the last result.
        vulmek::setLabel(*mover, "3");
        calcul->localScale = {1, 1, 0};
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ContactRules)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PlayFrame7x9(benchmark::State& state) {
    NullBuf nb;
    std::ostream out(&nb);
    auto sim = makeSim(out, "");
    run(*sim, "play 2 1");
    run(*sim, "call Oktuto");
    run(*sim, "call Oktuto");
    // These frames run before the loop, which keeps the start of the level out of the figure.
    sim->frames(30);
    for (auto _ : state) sim->frames(1);
}
BENCHMARK(BM_PlayFrame7x9)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_LevelReplay(benchmark::State& state) {
    NullBuf nb;
    std::ostream out(&nb);
    std::vector<std::string> lines;
    {
        std::ifstream f(std::string(VULMEK_SOURCE_DIR) + "/tests/play/samples/LevelBuildHard-Level1.sim");
        std::string line;
        bool moves = false;
        while (std::getline(f, line)) {
            // Waits before the first swipe are left out, as the set-up below replaces them. For
            // example "wait 2", "swipe", "key z", "wait 1" keeps only the swipe and "wait 1".
            if (line.rfind("swipe", 0) == 0) moves = true;
            if (moves && (line.rfind("swipe", 0) == 0 || line.rfind("wait", 0) == 0)) lines.push_back(line);
        }
    }
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration needs a fresh board, because the replay plays the last one to its end.
        auto sim = makeSim(out, "");
        run(*sim, "play 2 1");
        run(*sim, "call Oktuto");
        run(*sim, "call Oktuto");
        state.ResumeTiming();
        for (auto& l : lines) run(*sim, l);
        state.PauseTiming();
        if (vulmek::PlayController::current(sim->engine())->numberCircle() != 0)
            state.SkipWithError("the replay did not win");
        // Destroyed here while the clock is stopped; left to the end of the scope, the teardown
        // would be timed.
        sim.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LevelReplay)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
