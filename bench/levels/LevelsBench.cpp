// Timings of the whole-set level checks on the shipped files: `vulmek-levels verify`
// over every level file (one thread, as CI runs it; the goal is under a minute), and
// the model check of every stored solution that comes before the replay in the game.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "LevelFormat.h"
#include "LevelsTool.h"
#include "Solutions.h"

namespace {

namespace lv = vulmek::levels;

std::string dataPath(const std::string& name) {
    return std::string(VULMEK_SOURCE_DIR) + "/leveldata/" + name;
}

std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void verifyAllFiles(benchmark::State& state) {
    std::vector<std::string> args = {"verify"};
    for (std::string_view c : lv::kCatalogueNames) args.push_back(dataPath(std::string(c) + ".json"));
    int rc = 0;
    for (auto _ : state) {
        std::ostringstream out, err;
        rc = vulmek::tools::LevelsTool(out, err).run(args);
        benchmark::DoNotOptimize(out.str().size());
    }
    // The time counts whatever verify finds; exit code 1 means it found faults.
    state.counters["exit"] = rc;
}
BENCHMARK(verifyAllFiles)->Unit(benchmark::kSecond)->Iterations(1);

void checkAllStoredSolutions(benchmark::State& state) {
    std::vector<std::pair<lv::LevelFile, vulmek::tools::SolutionFile>> sets;
    for (std::string_view c : lv::kCatalogueNames) {
        std::vector<lv::LevelError> errors;
        std::vector<vulmek::tools::SolutionError> solutionErrors;
        sets.emplace_back(lv::parseLevelFile(read(dataPath(std::string(c) + ".json")), c, errors),
                          vulmek::tools::parseSolutions(
                              read(dataPath("solutions/" + std::string(c) + ".json")), c, solutionErrors));
    }
    std::size_t faults = 0;
    for (auto _ : state)
        for (const auto& [levels, solutions] : sets)
            faults += vulmek::tools::checkSolutions(levels, solutions).size();
    if (faults) state.SkipWithError("stored solutions with faults");
}
BENCHMARK(checkAllStoredSolutions)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
