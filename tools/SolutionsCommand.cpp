// The solutions and replay subcommands.
#include "SolutionsCommand.h"

#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include "FileWrite.h"
#include "Options.h"
#include "Solutions.h"
#include "Solver.h"

namespace vulmek::tools {

namespace lv = vulmek::levels;

namespace {

// Binary mode hands the parser the bytes as stored, line endings included. An empty file gives an
// empty string, not nullopt, so it is left to the parser to judge.
std::optional<std::string> readText(const std::string& path, std::ostream& err) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        err << path << ": cannot open\n";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// "leveldata/LevelBuild.json" has its slash at 9, so the name starts at 10. Without a slash, npos
// + 1 wraps to 0 and the whole path is kept.
std::string baseName(const std::string& path) {
    return path.substr(path.find_last_of('/') + 1);
}

// All or nothing: one parse error, or a name that isCatalogue rejects, drops the whole file, so
// neither command works on part of a catalogue. Every parse error is printed first.
std::optional<lv::LevelFile> readLevels(const std::string& path, std::ostream& err) {
    const auto text = readText(path, err);
    if (!text) return std::nullopt;
    std::vector<lv::LevelError> errors;
    lv::LevelFile f = lv::parseLevelFile(*text, baseName(path), errors);
    for (const auto& e : errors) err << e.str() << '\n';
    if (!errors.empty() || !lv::isCatalogue(f.catalogue)) return std::nullopt;
    return f;
}

bool writeText(const std::string& path, const std::string& text, std::ostream& err) {
    std::string error;
    if (writeFileSafely(path, text, error)) return true;
    err << error << '\n';
    return false;
}

}  // namespace

int solutionsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string file, outPath;
    // The help text of --max-states repeats this default by hand; change both together.
    std::size_t maxStates = 4'000'000;
    {
        auto app = cli::makeApp("vulmek-levels solutions",
                                "A shortest solution of every level of a catalogue file, stored (for the "
                                "hand-made samples and any level edited by hand).");
        app->add_option("FILE", file, "a level file, e.g. leveldata/LevelBuild.json")->required();
        app->add_option("--out", outPath,
                        "the solutions file to write, e.g. leveldata/solutions/LevelBuild.json")
            ->required()
            ->type_name("SOLFILE");
        cli::addNumber<std::size_t>(*app, "--max-states", maxStates, 1, SIZE_MAX,
                                    "give up on a level after N boards (default 4000000)");
        if (auto code = cli::parse(*app, args, out, err)) return *code;
    }
    const auto levels = readLevels(file, err);
    if (!levels) return 1;
    SolutionFile solutions{levels->catalogue, {}};
    int failed = 0;
    for (const lv::LevelRecord& r : levels->levels) {
        const solver::Level level = modelLevel(levels->catalogue, r);
        solver::SolveOptions options;
        options.countSolutions = false;
        options.maxStates = maxStates;
        const solver::SolveReport report = solver::Solver(level).solve(options);
        // An unsolved level does not stop the run. With three levels and one unsolved, the other
        // two are still stored, and the exit code is 1.
        if (!report.solved()) {
            err << levels->catalogue << '/' << r.name << ": no solution found, none stored\n";
            ++failed;
            continue;
        }
        // Length and moves come from the same report, so they agree, as checkSolutions demands.
        solutions.solutions[r.name] = StoredSolution{static_cast<int>(report.moves.size()), report.moves};
        out << levels->catalogue << '/' << r.name << ": " << report.moves.size() << " moves\n";
    }
    if (!writeText(outPath, writeSolutions(solutions), err)) return 1;
    return failed ? 1 : 0;
}

int replayCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> files;
    std::string outPath;
    {
        auto app =
            cli::makeApp("vulmek-levels replay",
                         "Checks the stored solutions of SOLFILE against the levels of FILE in the rules "
                         "model and writes the vulmek-sim script that plays them all in the real game.");
        // The options below bind to the elements by reference, so the vector gets its full size
        // first; growing it later could move the strings and leave the options dangling.
        files.resize(2);
        app->add_option("FILE", files[0], "a level file, e.g. leveldata/LevelBuild.json")->required();
        app->add_option("SOLFILE", files[1], "its solutions, e.g. leveldata/solutions/LevelBuild.json")
            ->required();
        app->add_option("--out", outPath, "write the script there instead of to the output")
            ->type_name("SCRIPT");
        if (auto code = cli::parse(*app, args, out, err)) return *code;
    }
    // Both files are read before either result is tested, so one run reports the problems of both.
    const auto levels = readLevels(files[0], err);
    const auto text = readText(files[1], err);
    if (!levels || !text) return 1;
    std::vector<SolutionError> errors;
    const SolutionFile solutions = parseSolutions(*text, baseName(files[1]), errors);
    for (const auto& e : errors) err << e.str() << '\n';
    // Parse errors do not end the command: two of them and three messages from checkSolutions make
    // five faults.
    int faults = static_cast<int>(errors.size());
    for (const std::string& m : checkSolutions(*levels, solutions)) {
        err << baseName(files[1]) << ": " << m << '\n';
        ++faults;
    }
    // The script is written even when faults were found; only the exit code and the error stream
    // tell of them.
    const std::string script = replayScript(*levels, solutions);
    if (outPath.empty())
        out << script;
    else if (!writeText(outPath, script, err))
        return 1;
    // The count is reduced to 0 or 1 because POSIX keeps only the low eight bits of an exit
    // status: 256 faults would read as success.
    return faults ? 1 : 0;
}

}  // namespace vulmek::tools
