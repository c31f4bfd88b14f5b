// vulmek-levels subcommands.
#include "LevelsTool.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>

#include "AnalyseCommand.h"
#include "BoardPrinter.h"
#include "DesignCommand.h"
#include "FileWrite.h"
#include "LevelDesigner.h"
#include "LevelFormat.h"
#include "LevelGenerator.h"
#include "Options.h"
#include "ReportCommand.h"
#include "Schedule.h"
#include "Solutions.h"
#include "SolutionsCommand.h"
#include "Solver.h"
#include "VerifyChecks.h"

namespace vulmek::tools {

using namespace solver;
namespace lv = vulmek::levels;

namespace {

std::optional<lv::LevelFile> loadFile(const std::string& path, std::ostream& err, bool& faults) {
    if (const auto why = unreadableFile(path)) {
        err << path << ": " << *why << '\n';
        faults = true;
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        err << path << ": cannot open\n";
        faults = true;
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::vector<lv::LevelError> errors;
    const std::string name = path.substr(path.find_last_of('/') + 1);
    lv::LevelFile file = lv::parseLevelFile(text.str(), name, errors);
    for (const lv::LevelError& e : errors) err << e.str() << '\n';
    faults = !errors.empty();
    if (!lv::isCatalogue(file.catalogue)) return std::nullopt;
    return file;
}

BoardSize sizeOf(const std::string& catalogue) {
    return lv::boardColumns(catalogue) == 7 ? BoardSize::Large7x9 : BoardSize::Small6x6;
}

Level toLevel(const std::string& catalogue, const lv::LevelRecord& r) {
    return Level(sizeOf(catalogue), r.LevelChosen, r.ValueChosen, r.ColorTextChosen, r.ClueChosen);
}

std::string outcomeName(SolveOutcome o) {
    switch (o) {
        case SolveOutcome::Solved:
            return "solved";
        case SolveOutcome::Unsolvable:
            return "unsolvable";
        case SolveOutcome::NoSolutionWithinLength:
            return "no solution within the length cap";
        case SolveOutcome::StateCapReached:
            return "undecided (state cap reached)";
    }
    return "?";
}

std::string eraseOrderText(const Level& level, const SolveReport& r) {
    std::string s;
    for (int c : r.eraseOrder) s += (s.empty() ? "" : " ") + std::to_string(level.circles()[c].cell);
    return s;
}

}  // namespace

int LevelsTool::usage() {
    err_ << "usage: vulmek-levels solve [--max-states N] [--count-solutions] FILE LEVELNAME\n"
            "       vulmek-levels verify [--max-states N] FILES...\n"
            "       vulmek-levels show FILE LEVELNAME\n"
            "       vulmek-levels stats [--dead-cap N] FILES...\n"
            "       vulmek-levels generate --size 6x6|7x9 [--kinds a,b,...] [--min N] [--max N]\n"
            "                              [--count N] [--seed S] [--tiles N] [--min-tiles N] [--min-circles "
            "N]\n"
            "                              [--catalogue NAME] [--out FILE] [--require a,b,...]\n"
            "                              --require: designed levels on which each of those kinds is "
            "necessary\n"
            "       kinds: ";
    for (const std::string& k : elementKindNames()) err_ << k << ' ';
    err_ << '\n';
    return 2;
}

int LevelsTool::run(const std::vector<std::string>& args) {
    if (args.empty()) return usage();
    const std::string& cmd = args[0];
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (cmd == "solve") return solve(rest);
    if (cmd == "verify") return verify(rest);
    if (cmd == "show") return show(rest);
    if (cmd == "stats") return stats(rest);
    if (cmd == "generate") return generate(rest);
    if (cmd == "analyse") return analyseCommand(rest, out_, err_);
    if (cmd == "design") return designCommand(rest, out_, err_);
    if (cmd == "solutions") return solutionsCommand(rest, out_, err_);
    if (cmd == "replay") return replayCommand(rest, out_, err_);
    if (cmd == "report") return reportCommand(rest, out_, err_);
    return usage();
}

int LevelsTool::solve(const std::vector<std::string>& givenArgs) {
    // --count-solutions is a flag: counting the distinct shortest solutions costs far
    // more than finding one, so it is only done when asked for.
    std::vector<std::string> allArgs;
    bool count = false;
    for (const std::string& a : givenArgs) {
        if (a == "--count-solutions")
            count = true;
        else
            allArgs.push_back(a);
    }
    const Options o = Options(allArgs);
    const std::vector<std::string>& args = o.rest;
    if (args.size() != 2) return usage();
    SolveOptions options;
    if (!o.number<std::size_t>("max-states", 1, SIZE_MAX, options.maxStates, err_)) return 2;
    bool faults = false;
    const auto file = loadFile(args[0], err_, faults);
    if (!file) return 1;
    const lv::LevelRecord* record = file->find(args[1]);
    if (!record) {
        err_ << args[0] << ": no level " << args[1] << '\n';
        return 1;
    }
    const Level level = toLevel(file->catalogue, *record);
    for (const std::string& e : level.errors()) err_ << args[1] << ": " << e << '\n';
    Solver solver(level);
    const auto t0 = std::chrono::steady_clock::now();
    options.countSolutions = count;
    const SolveReport r = solver.solve(options);
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    out_ << "# " << file->catalogue << ' ' << record->name << ": " << outcomeName(r.outcome) << '\n';
    if (!r.solved()) return 1;
    out_ << "# " << r.moves.size() << " moves, ";
    if (count) {
        out_ << (r.solutionCountCapped ? "at least " : "") << r.solutionCount << " distinct shortest solution"
             << (r.solutionCount == 1 && !r.solutionCountCapped ? "" : "s") << ", ";
    }
    out_ << r.expanded << " boards expanded, " << std::fixed << std::setprecision(2) << secs << " s\n";
    out_ << "# circles erased at cells: " << eraseOrderText(level, r) << '\n';
    for (std::size_t i = 0; i < r.moves.size(); ++i) {
        out_ << "swipe " << int(r.moves[i].cell) << ' ' << directionName(r.moves[i].direction) << '\n';
        out_ << "wait 1\n";
        if (r.teleports[i]) out_ << "# teleport: one more second for the jump\nwait 1\n";
    }
    return 0;
}

int LevelsTool::verify(const std::vector<std::string>& allArgs) {
    const Options o = Options(allArgs);
    const std::vector<std::string>& args = o.rest;
    if (args.empty()) return usage();
    std::size_t maxStates = 4'000'000;
    if (!o.number<std::size_t>("max-states", 1, SIZE_MAX, maxStates, err_)) return 2;
    int levels = 0, failed = 0, warned = 0;
    for (const std::string& path : args) {
        bool faults = false;
        const auto file = loadFile(path, err_, faults);
        if (faults) {
            out_ << "FAIL " << path << ": the file has faults (see above)\n";
            ++failed;
        }
        if (!file) continue;
        // The set as a whole: progression, tutorial flags, boards alike.
        for (const CatalogueFinding& f : checkCatalogue(*file)) {
            out_ << "FAIL " << file->catalogue << (f.level.empty() ? "" : "/" + f.level) << ": " << f.check
                 << ": " << f.message << '\n';
            ++failed;
        }
        // The stored solutions beside the file, when there are any: one per level, each a win.
        const std::size_t slash = path.find_last_of('/');
        const std::string solutionsPath =
            (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + "solutions/" +
            path.substr(slash == std::string::npos ? 0 : slash + 1);
        if (std::ifstream solutionsIn{solutionsPath, std::ios::binary}) {
            std::stringstream solutionsText;
            solutionsText << solutionsIn.rdbuf();
            std::vector<SolutionError> solutionErrors;
            const SolutionFile solutions = parseSolutions(solutionsText.str(), solutionsPath, solutionErrors);
            for (const SolutionError& e : solutionErrors) {
                out_ << "FAIL " << e.str() << '\n';
                ++failed;
            }
            for (const std::string& m : checkSolutions(*file, solutions)) {
                out_ << "FAIL " << file->catalogue << " stored solutions: " << m << '\n';
                ++failed;
            }
        }
        for (const lv::LevelRecord& record : file->levels) {
            ++levels;
            const Level level = toLevel(file->catalogue, record);
            const std::string id = file->catalogue + "/" + record.name;
            if (!level.valid()) {
                std::string why;
                for (const std::string& e : level.errors()) why += (why.empty() ? "" : "; ") + e;
                out_ << "FAIL " << id << ": " << why << '\n';
                ++failed;
                continue;
            }
            Solver solver(level);
            SolveOptions options;
            options.countSolutions = false;
            options.maxStates = maxStates;
            const SolveReport r = solver.solve(options);
            if (!r.solved()) {
                out_ << "FAIL " << id << ": " << outcomeName(r.outcome) << " (" << r.stored << " boards)\n";
                ++failed;
                continue;
            }
            options.followRanks = true;
            const SolveReport ranked = solver.solve(options);
            if (!ranked.solved()) {
                const bool sample = isSampleLevel(file->catalogue, record.name);
                out_ << (sample ? "WARN " : "FAIL ") << id << ": shortest " << r.moves.size()
                     << ", but no solution erases the circles in hint-rank order ("
                     << outcomeName(ranked.outcome) << ")\n";
                ++(sample ? warned : failed);
                continue;
            }
            out_ << "OK   " << id << ": shortest " << r.moves.size() << ", in hint order "
                 << ranked.moves.size() << '\n';
        }
    }
    out_ << levels << " levels, " << failed << " failed, " << warned << " warnings\n";
    return failed ? 1 : 0;
}

int LevelsTool::show(const std::vector<std::string>& args) {
    if (args.size() != 2) return usage();
    bool faults = false;
    const auto file = loadFile(args[0], err_, faults);
    if (!file) return 1;
    const lv::LevelRecord* record = file->find(args[1]);
    if (!record) {
        err_ << args[0] << ": no level " << args[1] << '\n';
        return 1;
    }
    const Level level = toLevel(file->catalogue, *record);
    out_ << "# " << file->catalogue << ' ' << record->name << " (" << columns(level.size()) << " x "
         << rows(level.size()) << ")\n"
         << BoardPrinter::legend() << BoardPrinter::render(level, level.initialState());
    for (const std::string& e : level.errors()) out_ << "# fault: " << e << '\n';
    return 0;
}

int LevelsTool::stats(const std::vector<std::string>& args) {
    const Options o = Options(args);
    if (o.rest.empty()) return usage();
    std::size_t deadCap = 20'000;
    if (!o.number<std::size_t>("dead-cap", 1, SIZE_MAX, deadCap, err_)) return 2;
    out_ << "# dead-end ratio: share of the first " << deadCap
         << " reachable boards (breadth-first) from which no win remains; 'open' boards were not decided\n";
    out_ << std::left << std::setw(30) << "level" << std::right << std::setw(7) << "length" << std::setw(10)
         << "solutions" << std::setw(10) << "expanded" << std::setw(10) << "branching" << std::setw(10)
         << "explored" << std::setw(8) << "dead%" << std::setw(8) << "open" << '\n';
    int failed = 0;
    for (const std::string& path : o.rest) {
        bool faults = false;
        const auto file = loadFile(path, err_, faults);
        if (!file) {
            ++failed;
            continue;
        }
        for (const lv::LevelRecord& record : file->levels) {
            const Level level = toLevel(file->catalogue, record);
            Solver solver(level);
            const SolveReport r = solver.solve();
            const DeadEndReport d = solver.deadEnds(deadCap);
            std::ostringstream solutions;
            solutions << r.solutionCount << (r.solutionCountCapped ? "+" : "");
            out_ << std::left << std::setw(30) << (file->catalogue + "/" + record.name) << std::right
                 << std::setw(7) << (r.solved() ? std::to_string(r.moves.size()) : "-") << std::setw(10)
                 << solutions.str() << std::setw(10) << r.expanded << std::setw(10) << std::fixed
                 << std::setprecision(2) << r.branching << std::setw(10)
                 << (std::to_string(d.explored) + (d.capped ? "+" : "")) << std::setw(8)
                 << std::setprecision(1) << 100.0 * d.ratio() << std::setw(8) << d.unknown << '\n';
            if (!r.solved()) ++failed;
        }
    }
    return failed ? 1 : 0;
}

int LevelsTool::generate(const std::vector<std::string>& args) {
    const Options o = Options(args);
    GeneratorOptions g;
    const std::string size = o.get("size").value_or("6x6");
    if (size != "6x6" && size != "7x9") return usage();
    g.size = size == "6x6" ? BoardSize::Small6x6 : BoardSize::Large7x9;
    if (auto kinds = o.get("kinds")) {
        std::stringstream ks(*kinds);
        for (std::string k; std::getline(ks, k, ',');) {
            if (k.empty() || k == "basic") continue;
            auto kind = elementKindFromName(k);
            if (!kind) {
                err_ << "unknown kind " << k << '\n';
                return usage();
            }
            g.kinds.push_back(*kind);
        }
    }
    int count = 5;
    if (!readGeneratorOptions(o, g, count, err_)) return 2;
    const std::string catalogue =
        o.get("catalogue").value_or(g.size == BoardSize::Small6x6 ? "LevelBuild2nd" : "LevelBuildHard2nd");
    if (lv::boardColumns(catalogue) != columns(g.size)) {
        err_ << "catalogue " << catalogue << " does not have a " << size << " board\n";
        return 2;
    }
    // Levels are named Level1, Level2, ... in order: a count past the catalogue's last
    // such name can never be written.
    for (int i = 1; i <= count; ++i)
        if (!lv::expectedIndex(catalogue, "Level" + std::to_string(i))) {
            err_ << "catalogue " << catalogue << " has no Level" << i << ": --count is at most " << i - 1
                 << '\n';
            return 2;
        }
    // --require: designed levels (LevelDesigner) on which each listed kind is necessary,
    // instead of scattered ones.
    std::vector<ElementKind> require;
    if (auto kinds = o.get("require")) {
        std::stringstream ks(*kinds);
        for (std::string k; std::getline(ks, k, ',');) {
            auto kind = elementKindFromName(k);
            if (!kind) {
                err_ << "unknown kind " << k << '\n';
                return usage();
            }
            require.push_back(*kind);
        }
    }
    std::set<std::string> designedKeys;
    LevelGenerator generator(g);
    auto nextLevel = [&](int i) -> std::optional<GeneratedLevel> {
        if (require.empty()) return generator.next();
        DesignBrief brief;
        brief.size = g.size;
        brief.require = require;
        brief.allow = g.kinds;
        brief.minTiles = g.minTiles, brief.maxTiles = g.maxTiles;
        brief.minCircles = std::max(1, g.minCircles),
        brief.maxCircles = std::max(brief.minCircles, g.maxTiles);
        brief.minLength = g.minLength, brief.maxLength = g.maxLength;
        brief.seed = g.seed * 1000003ull + static_cast<std::uint64_t>(i);
        brief.survivors = 3;
        brief.climbSteps = 10;
        const DesignReport report = LevelDesigner(brief, [&](const DesignBoard& b) {
                                        lv::LevelRecord r;
                                        r.name = "Level2", r.index = 2, r.titre = "2";
                                        r.LevelChosen = b.codes, r.ValueChosen = b.values,
                                        r.ColorTextChosen = b.textColours, r.ClueChosen = b.clues;
                                        std::vector<lv::LevelError> faults;
                                        return lv::validateLevel(r, catalogue, "generated.json", faults);
                                    }).design();
        for (const DesignResult& d : report.results)
            if (designedKeys.insert(canonicalKey(d.board)).second)
                return GeneratedLevel{d.board.codes,
                                      d.board.values,
                                      d.board.textColours,
                                      d.board.clues,
                                      d.measures.length,
                                      static_cast<std::size_t>(d.measures.strategies),
                                      d.measures.strategiesCapped};
        err_ << "gave up after " << report.candidates << " candidates\n";
        return std::nullopt;
    };
    lv::LevelFile file;
    file.catalogue = catalogue;
    int refused = 0;
    for (int i = 0; i < count; ++i) {
        auto level = nextLevel(i + refused);
        if (!level) {
            if (require.empty()) err_ << "gave up after " << generator.attempts() << " candidates\n";
            break;
        }
        lv::LevelRecord r;
        r.name = "Level" + std::to_string(i + 1);
        r.index = *lv::expectedIndex(catalogue, r.name);  // Level104 of LevelBuild2nd carries 0
        r.titre = std::to_string(r.index);
        r.tuto = lv::isTutorialLevel(catalogue, r.name);
        // Tutorial levels need their texts; the generator leaves them for the writers.
        if (r.tuto) r.tutotext = lv::LocalText{"-", "-", "-", "-"};
        if (r.tuto && i == 0) r.tutotext1 = lv::LocalText{"-", "-", "-", "-"};
        r.LevelChosen = level->cellCodes;
        r.ValueChosen = level->values;
        r.ColorTextChosen = level->textColours;
        r.ClueChosen = level->clues;
        // Each catalogue uses only some cell codes: a level the game would refuse for
        // this catalogue is dropped and another one drawn.
        std::vector<lv::LevelError> faults;
        lv::parseLevelFile(lv::writeLevelFile(lv::LevelFile{catalogue, {r}}), "generated.json", faults);
        if (!faults.empty()) {
            if (++refused > 100 * count) {
                err_ << "gave up: " << catalogue << " refuses the generated levels (" << faults[0].str()
                     << ")\n";
                break;
            }
            --i;
            continue;
        }
        file.levels.push_back(std::move(r));
        err_ << "Level" << i + 1 << ": shortest " << level->length << ", " << level->solutions
             << (level->solutionsCapped ? "+" : "") << " shortest solutions\n";
    }
    const std::string text = lv::writeLevelFile(file);
    if (auto path = o.get("out")) {
        if (std::string error; !writeFileSafely(*path, text, error)) {
            err_ << error << '\n';
            return 1;
        }
    } else {
        out_ << text;
    }
    return static_cast<int>(file.levels.size()) == count ? 0 : 1;
}

}  // namespace vulmek::tools
