// Timings of the rules model and the searches on the sample levels: one A* solve per
// level (the heavy ones included), the same solve with the distinct shortest solutions
// counted (what `vulmek-levels solve --count-solutions` does), the level analysis, the
// move function alone, and the generator.
#include <benchmark/benchmark.h>

#include <fstream>
#include <optional>
#include <sstream>

#include "LevelAnalysis.h"
#include "LevelFormat.h"
#include "LevelGenerator.h"
#include "PlayerModel.h"
#include "Solver.h"

namespace {

using namespace vulmek::solver;

// Gives no level when the file can't be opened or holds no level of that name. Callers turn that
// into a skipped benchmark, so the others still run on a machine without the level data.
std::optional<Level> load(const std::string& catalogue, const std::string& name) {
    std::ifstream in(std::string(VULMEK_SOURCE_DIR) + "/leveldata/" + catalogue + ".json");
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    std::vector<vulmek::levels::LevelError> errors;
    const auto file = vulmek::levels::parseLevelFile(text.str(), catalogue, errors);
    const auto* r = file.find(name);
    if (!r) return std::nullopt;
    // The board size isn't read from the level: a catalogue of 7 columns gets the 7 x 9 board, and
    // any other count the 6 x 6 one.
    const BoardSize size =
        vulmek::levels::boardColumns(catalogue) == 7 ? BoardSize::Large7x9 : BoardSize::Small6x6;
    return Level(size, r->LevelChosen, r->ValueChosen, r->ColorTextChosen, r->ClueChosen);
}

void solveLevel(benchmark::State& state, const char* catalogue, const char* name, std::size_t maxStates,
                bool count = false) {
    // Loading stays ahead of the timed loop, so reading and parsing the file don't count in the
    // solve time.
    const auto level = load(catalogue, name);
    if (!level) {
        state.SkipWithError("level file not available");
        return;
    }
    // Declared outside the loop because the counters below read the report of the last run.
    SolveReport last;
    for (auto _ : state) {
        Solver solver(*level);  // includes building the relaxation tables
        SolveOptions options;
        options.countSolutions = count;
        options.maxStates = maxStates;
        last = solver.solve(options);
        benchmark::DoNotOptimize(last.moves.data());
    }
    // -1 marks a run that ended without a solution, which keeps it apart from a solved level of
    // length 0.
    state.counters["length"] = last.solved() ? double(last.moves.size()) : -1;
    state.counters["expanded"] = double(last.expanded);
    state.counters["stored"] = double(last.stored);
    if (count) state.counters["solutions"] = double(last.solutionCount);
}

// A function of its own because the library names a captured benchmark after its function and
// label: countLevel/P1E1 is reported beside solveLevel/P1E1.
void countLevel(benchmark::State& state, const char* catalogue, const char* name, std::size_t maxStates) {
    solveLevel(state, catalogue, name, maxStates, true);
}

// The whole analysis of a level (every measure), as the designer runs it per candidate.
void analyseLevel(benchmark::State& state, const char* catalogue, const char* name) {
    const auto level = load(catalogue, name);
    if (!level) {
        state.SkipWithError("level file not available");
        return;
    }
    LevelAnalysis last;
    for (auto _ : state) {
        last = analyse(*level);
        benchmark::DoNotOptimize(last.score);
    }
    state.counters["length"] = last.length;
    state.counters["score"] = last.score;
    state.counters["undecided"] = last.undecidedFirstMoves;
}

// The simulated player's two runs (careful and slipping) with the attempts the designer
// plays per candidate: it has to stay far below a candidate's other measures.
void playLevelRuns(benchmark::State& state, const char* catalogue, const char* name) {
    const auto level = load(catalogue, name);
    if (!level) {
        state.SkipWithError("level file not available");
        return;
    }
    Solver solver(*level);
    SolveOptions options;
    options.countSolutions = false;
    const int length = static_cast<int>(solver.solve(options).moves.size());
    PlayerParams params;
    params.attempts = static_cast<int>(state.range(0));
    PlayerReport last;
    for (auto _ : state) {
        last = playLevel(*level, length, params);
        benchmark::DoNotOptimize(last.careful.wins);
    }
    state.counters["careful"] = last.careful.winShare;
    state.counters["slipping"] = last.slipping.winShare;
    state.counters["movesToWin"] = last.slipping.movesToWin;
}

// The sample levels with the state cap of their solve.
#define VULMEK_SAMPLES(X)                               \
    X(P1E1, "LevelBuild", "Level1", 4'000'000)          \
    X(P1E2, "LevelBuild", "Level2", 4'000'000)          \
    X(P1E11, "LevelBuild", "Level11", 4'000'000)        \
    X(P2E16, "LevelBuild2nd", "Level16", 4'000'000)     \
    X(P2H26, "LevelBuildHard2nd", "Level26", 4'000'000) \
    X(P2H51, "LevelBuildHard2nd", "Level51", 4'000'000) \
    X(P2H76, "LevelBuildHard2nd", "Level76", 4'000'000) \
    X(P1H1, "LevelBuildHard", "Level1", 4'000'000)      \
    X(P1H3, "LevelBuildHard", "Level3", 4'000'000)      \
    X(P2H1, "LevelBuildHard2nd", "Level1", 4'000'000)   \
    X(P2E1, "LevelBuild2nd", "Level1", 20'000'000)

#define VULMEK_SOLVE(label, catalogue, name, cap) \
    BENCHMARK_CAPTURE(solveLevel, label, catalogue, name, cap)->Unit(benchmark::kMillisecond)->Iterations(1);
#define VULMEK_COUNT(label, catalogue, name, cap) \
    BENCHMARK_CAPTURE(countLevel, label, catalogue, name, cap)->Unit(benchmark::kMillisecond)->Iterations(1);
#define VULMEK_ANALYSE(label, catalogue, name, cap) \
    BENCHMARK_CAPTURE(analyseLevel, label, catalogue, name)->Unit(benchmark::kMillisecond)->Iterations(1);

VULMEK_SAMPLES(VULMEK_SOLVE)
VULMEK_SAMPLES(VULMEK_COUNT)
VULMEK_SAMPLES(VULMEK_ANALYSE)

#define VULMEK_PLAY(label, catalogue, name, cap)             \
    BENCHMARK_CAPTURE(playLevelRuns, label, catalogue, name) \
        ->Arg(150)                                           \
        ->Arg(300)                                           \
        ->Unit(benchmark::kMillisecond);
VULMEK_SAMPLES(VULMEK_PLAY)

void moveFunction(benchmark::State& state) {
    const auto level = load("LevelBuild2nd", "Level1");
    if (!level) {
        state.SkipWithError("level file not available");
        return;
    }
    const MoveRules rules(*level);
    // The state is const and the results are only counted, so each iteration tries the same moves
    // from the starting position.
    const BoardState s = level->initialState();
    std::size_t moved = 0;
    for (auto _ : state) {
        for (int t = 0; t < s.tileCount; ++t)
            for (Direction d : kDirections) moved += rules.moveTile(s, t, d).moved();
    }
    benchmark::DoNotOptimize(moved);
    // One item is one call of moveTile: with 10 tiles an iteration adds 10 * 4 = 40 items, blocked
    // moves included.
    state.SetItemsProcessed(state.iterations() * s.tileCount * 4);
}
BENCHMARK(moveFunction);

// Generator throughput: accepted 6 x 6 levels of four basic tiles and four circles
// (calcul, equal, different, plus and minus tiles allowed), shortest 4 to 12 moves.
void generateLevels(benchmark::State& state) {
    GeneratorOptions g;
    g.size = BoardSize::Small6x6;
    g.kinds = {ElementKind::Calcul, ElementKind::Equal, ElementKind::Different, ElementKind::Plus,
               ElementKind::Minus};
    // Equal bounds fix the number of tiles at four.
    g.minTiles = g.maxTiles = 4;
    g.minCircles = 4;
    g.minLength = 4;
    g.maxLength = 12;
    // Built once before the loop, so its construction isn't timed and attempts() is read for the
    // whole run.
    LevelGenerator generator(g);
    std::size_t accepted = 0;
    // next() may return nothing; has_value() then adds 0, and the iteration still counts in the
    // time.
    for (auto _ : state) accepted += generator.next().has_value();
    state.counters["accepted"] = double(accepted);
    state.counters["candidates"] = double(generator.attempts());
    // kIsRate divides by the measured seconds, and the 60 turns that into minutes: 20 levels in 10
    // s give 1200 / 10 = 120 per minute.
    state.counters["perMinute"] = benchmark::Counter(60.0 * double(accepted), benchmark::Counter::kIsRate);
}
BENCHMARK(generateLevels)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
