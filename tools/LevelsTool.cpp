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

// The return value and faults answer different questions. nullopt means there is nothing to work
// on: the file cannot be read or its catalogue is not a known one. A file with errors in it can
// still be returned with faults set, so a caller that cares about them must look at both. The
// errors themselves are already printed to err.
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
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is the
    // name.
    const std::string name = path.substr(path.find_last_of('/') + 1);
    lv::LevelFile file = lv::parseLevelFile(text.str(), name, errors);
    for (const lv::LevelError& e : errors) err << e.str() << '\n';
    faults = !errors.empty();
    if (!lv::isCatalogue(file.catalogue)) return std::nullopt;
    return file;
}

// Seven columns select the large board; any other column count falls to the small one.
BoardSize sizeOf(const std::string& catalogue) {
    return lv::boardColumns(catalogue) == 7 ? BoardSize::Large7x9 : BoardSize::Small6x6;
}

// The record's four lists go to the solver's Level unchecked here; whatever is wrong with them
// shows up in the level's errors() and valid(), which callers consult.
Level toLevel(const std::string& catalogue, const lv::LevelRecord& r) {
    return Level(sizeOf(catalogue), r.LevelChosen, r.ValueChosen, r.ColorTextChosen, r.ClueChosen);
}

// StateCapReached is worded as undecided because the search stopped early: it proves neither that
// a solution exists nor that none does.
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

// eraseOrder holds indices into the level's circles, which mean nothing to a reader, so each is
// turned into its cell. With circles at cells 8 and 20, the order 1, 0 becomes "20 8".
std::string eraseOrderText(const Level& level, const SolveReport& r) {
    std::string s;
    for (int c : r.eraseOrder) s += (s.empty() ? "" : " ") + std::to_string(level.circles()[c].cell);
    return s;
}

}  // namespace

// Looks the first word up in a table and hands the remaining words to that command. The table also
// feeds the help text, so a new command needs just one entry here. Commands return their own exit
// code, which is passed on unchanged.
int LevelsTool::run(const std::vector<std::string>& args) {
    using Run = int (*)(LevelsTool&, const std::vector<std::string>&);
    const struct {
        const char* name;
        const char* summary;
        // A plain function pointer is enough because the lambdas capture nothing: they get the
        // tool as a parameter, and through it the two streams.
        Run run;
    } commands[] = {
        {"solve", "a shortest solution of one level, as a vulmek-sim script",
         [](LevelsTool& t, const std::vector<std::string>& a) { return t.solve(a); }},
        {"verify", "every level of the files solved (in hint order too) and each set checked",
         [](LevelsTool& t, const std::vector<std::string>& a) { return t.verify(a); }},
        {"show", "one level's board as text",
         [](LevelsTool& t, const std::vector<std::string>& a) { return t.show(a); }},
        {"stats", "length, solutions, branching and dead ends of every level",
         [](LevelsTool& t, const std::vector<std::string>& a) { return t.stats(a); }},
        {"generate", "random levels of a board size, or designed ones (--require)",
         [](LevelsTool& t, const std::vector<std::string>& a) { return t.generate(a); }},
        {"analyse", "every measure of the level analysis, one line per level",
         [](LevelsTool& t, const std::vector<std::string>& a) { return analyseCommand(a, t.out_, t.err_); }},
        {"design", "every level of a catalogue designed to its schedule",
         [](LevelsTool& t, const std::vector<std::string>& a) { return designCommand(a, t.out_, t.err_); }},
        {"solutions", "a shortest solution of every level of a catalogue, stored",
         [](LevelsTool& t, const std::vector<std::string>& a) {
             return solutionsCommand(a, t.out_, t.err_);
         }},
        {"replay", "stored solutions checked and written as a vulmek-sim script",
         [](LevelsTool& t, const std::vector<std::string>& a) { return replayCommand(a, t.out_, t.err_); }},
        {"report", "the level report of each set: a page, a curve and a contact sheet",
         [](LevelsTool& t, const std::vector<std::string>& a) { return reportCommand(a, t.out_, t.err_); }},
    };
    // The command word comes first; everything after it is the command's own,
    // --help included.
    if (!args.empty())
        for (const auto& c : commands)
            if (args[0] == c.name)
                return c.run(*this, std::vector<std::string>(args.begin() + 1, args.end()));

    // Reached only when the first word names no command. The parser built here serves the general
    // help, the version and the usage errors.
    auto app = cli::makeApp("vulmek-levels",
                            "The level tools of Vulmek: solve, check, design and report "
                            "the level files of leveldata/.");
    cli::addVersion(*app, "vulmek-levels");
    // Registered so that the help can list them; running them is the job of the loop above.
    for (const auto& c : commands) app->add_subcommand(c.name, c.summary);
    app->footer("Run 'vulmek-levels COMMAND --help' for the options of a command.");
    if (args.empty()) {
        err_ << app->help() << '\n';
        return cli::usageError(*app, "no command given", err_);
    }
    // Only the first word is parsed, so what follows a general option is ignored. A lone "-" is
    // too short to be an option and ends as an unknown command.
    if (args[0].size() > 1 && args[0][0] == '-') {
        if (auto code = cli::parse(*app, {args[0]}, out_, err_)) return *code;
    }
    return cli::usageError(*app, "unknown command \"" + args[0] + "\"", err_);
}

// Runs one search on one level and prints the result as a script. Facts about the search are
// written as lines starting with #, apart from the swipe and wait lines. The exit code is 1 when
// the file, the level or a solution is not found.
int LevelsTool::solve(const std::vector<std::string>& given) {
    SolveOptions options;
    bool count = false;
    // The two slots must exist before parsing, since the options are bound to args[0] and args[1]
    // by reference.
    std::vector<std::string> args(2);  // FILE LEVELNAME
    {
        auto app = cli::makeApp("vulmek-levels solve",
                                "A shortest solution of one level, printed as a vulmek-sim script.");
        app->add_option("FILE", args[0], "a level file, e.g. leveldata/LevelBuild.json")->required();
        app->add_option("LEVELNAME", args[1], "the level, e.g. Level12")->required();
        cli::addNumber<std::size_t>(*app, "--max-states", options.maxStates, 1, SIZE_MAX,
                                    "give up after N boards");
        // Counting the distinct shortest solutions costs far more than finding one.
        app->add_flag("--count-solutions", count, "count the distinct shortest solutions too (slow)");
        // A value from cli::parse ends the command with that exit code; an empty one means the
        // arguments are in place and the work can go on.
        if (auto code = cli::parse(*app, given, out_, err_)) return *code;
    }
    bool faults = false;
    const auto file = loadFile(args[0], err_, faults);
    if (!file) return 1;
    const lv::LevelRecord* record = file->find(args[1]);
    if (!record) {
        err_ << args[0] << ": no level " << args[1] << '\n';
        return 1;
    }
    const Level level = toLevel(file->catalogue, *record);
    // Faults of the level are printed but do not stop the search, whereas verify skips such a
    // level.
    for (const std::string& e : level.errors()) err_ << args[1] << ": " << e << '\n';
    Solver solver(level);
    // A steady clock is not moved by changes of the system time, so the difference is a true
    // duration.
    const auto t0 = std::chrono::steady_clock::now();
    options.countSolutions = count;
    const SolveReport r = solver.solve(options);
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // Printed before the outcome is tested, so an unsolved level still leaves a line that names
    // the reason.
    out_ << "# " << file->catalogue << ' ' << record->name << ": " << outcomeName(r.outcome) << '\n';
    if (!r.solved()) return 1;
    out_ << "# " << r.moves.size() << " moves, ";
    if (count) {
        // A capped count is a lower bound, so it reads "at least N" and stays plural even for 1;
        // the singular is kept for exactly one solution.
        out_ << (r.solutionCountCapped ? "at least " : "") << r.solutionCount << " distinct shortest solution"
             << (r.solutionCount == 1 && !r.solutionCountCapped ? "" : "s") << ", ";
    }
    out_ << r.expanded << " boards expanded, " << std::fixed << std::setprecision(2) << secs << " s\n";
    out_ << "# circles erased at cells: " << eraseOrderText(level, r) << '\n';
    for (std::size_t i = 0; i < r.moves.size(); ++i) {
        // The int() makes the stream print a number even if the cell's type is character-sized.
        out_ << "swipe " << int(r.moves[i].cell) << ' ' << directionName(r.moves[i].direction) << '\n';
        out_ << "wait 1\n";
        // teleports runs parallel to moves, one entry per move. A move that teleports gets two
        // waits in the script, the second one for the jump.
        if (r.teleports[i]) out_ << "# teleport: one more second for the jump\nwait 1\n";
    }
    return 0;
}

// Goes on after a failure so that one run lists everything. Each file passes through loading, the
// checks of the set, the stored solutions if present, and then two searches per level. failed
// gathers the failures of all these stages, so it can be larger than the number of levels;
// warnings are counted apart.
int LevelsTool::verify(const std::vector<std::string>& given) {
    std::vector<std::string> args;
    // The help text of --max-states repeats this default, so the two have to change together.
    std::size_t maxStates = 4'000'000;
    {
        auto app =
            cli::makeApp("vulmek-levels verify",
                         "Every level of the files solved, and solved in hint-rank order; each set's "
                         "progression, tutorials and stored solutions checked. Exit 1 on a FAIL line.");
        app->add_option("FILES", args, "level files, e.g. leveldata/*.json")->required();
        cli::addNumber<std::size_t>(*app, "--max-states", maxStates, 1, SIZE_MAX,
                                    "give up on a level after N boards (default 4000000)");
        if (auto code = cli::parse(*app, given, out_, err_)) return *code;
    }
    int levels = 0, failed = 0, warned = 0;
    for (const std::string& path : args) {
        bool faults = false;
        const auto file = loadFile(path, err_, faults);
        // Counts once per file, however many errors loadFile printed. If the file could still be
        // read as a known catalogue, its levels are checked all the same.
        if (faults) {
            out_ << "FAIL " << path << ": the file has faults (see above)\n";
            ++failed;
        }
        if (!file) continue;
        // The set as a whole: progression, tutorial flags, boards alike.
        for (const CatalogueFinding& f : checkCatalogue(*file)) {
            // A finding with an empty level concerns the whole set, and its line then names the
            // catalogue alone.
            out_ << "FAIL " << file->catalogue << (f.level.empty() ? "" : "/" + f.level) << ": " << f.check
                 << ": " << f.message << '\n';
            ++failed;
        }
        // The stored solutions beside the file, when there are any: one per level, each a win.
        const std::size_t slash = path.find_last_of('/');
        // leveldata/LevelBuild.json leads to leveldata/solutions/LevelBuild.json, and a bare
        // LevelBuild.json to solutions/LevelBuild.json.
        const std::string solutionsPath =
            (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + "solutions/" +
            path.substr(slash == std::string::npos ? 0 : slash + 1);
        // A solutions file that cannot be opened is passed over without a FAIL line, since stored
        // solutions are optional here.
        if (std::ifstream solutionsIn{solutionsPath, std::ios::binary}) {
            std::stringstream solutionsText;
            solutionsText << solutionsIn.rdbuf();
            std::vector<SolutionError> solutionErrors;
            const SolutionFile solutions = parseSolutions(solutionsText.str(), solutionsPath, solutionErrors);
            for (const SolutionError& e : solutionErrors) {
                out_ << "FAIL " << e.str() << '\n';
                ++failed;
            }
            // Runs even after parse errors, on whatever entries were read, so a single damaged
            // entry may lead to more than one FAIL line.
            for (const std::string& m : checkSolutions(*file, solutions)) {
                out_ << "FAIL " << file->catalogue << " stored solutions: " << m << '\n';
                ++failed;
            }
        }
        for (const lv::LevelRecord& record : file->levels) {
            ++levels;
            const Level level = toLevel(file->catalogue, record);
            const std::string id = file->catalogue + "/" + record.name;
            // An invalid level is reported with all its faults joined by "; " and never reaches
            // the solver.
            if (!level.valid()) {
                std::string why;
                for (const std::string& e : level.errors()) why += (why.empty() ? "" : "; ") + e;
                out_ << "FAIL " << id << ": " << why << '\n';
                ++failed;
                continue;
            }
            Solver solver(level);
            SolveOptions options;
            // Only the length of the solution is printed, so the costly count is left out.
            options.countSolutions = false;
            options.maxStates = maxStates;
            const SolveReport r = solver.solve(options);
            if (!r.solved()) {
                // The number of stored boards helps to tell a level that hit the state cap from
                // one whose search ended by itself.
                out_ << "FAIL " << id << ": " << outcomeName(r.outcome) << " (" << r.stored << " boards)\n";
                ++failed;
                continue;
            }
            // The second search keeps the same cap but must erase the circles in the order of
            // their hint ranks. This is a narrower set of solutions, so its shortest may be longer
            // than the free one: "shortest 6, in hint order 8" is a pass.
            options.followRanks = true;
            const SolveReport ranked = solver.solve(options);
            if (!ranked.solved()) {
                // Sample levels are allowed to miss the hint order: they get a WARN line, which
                // leaves the exit code alone. The same result on any other level is a FAIL.
                const bool sample = isSampleLevel(file->catalogue, record.name);
                out_ << (sample ? "WARN " : "FAIL ") << id << ": shortest " << r.moves.size()
                     << ", but no solution erases the circles in hint-rank order ("
                     << outcomeName(ranked.outcome) << ")\n";
                // The conditional yields one of the two counters itself, not a copy, so the
                // increment lands in warned or failed. Without the parentheses it would bind
                // differently.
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

// Draws the level in its initial state without solving it. A faulty level is drawn too, with its
// faults listed below the board, and the exit code stays 0.
int LevelsTool::show(const std::vector<std::string>& given) {
    std::vector<std::string> args(2);  // FILE LEVELNAME
    {
        auto app =
            cli::makeApp("vulmek-levels show", "One level's board as text, with the legend of its letters.");
        app->add_option("FILE", args[0], "a level file, e.g. leveldata/LevelBuild.json")->required();
        app->add_option("LEVELNAME", args[1], "the level, e.g. Level12")->required();
        if (auto code = cli::parse(*app, given, out_, err_)) return *code;
    }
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

// Prints one row per level from two separate searches: solve gives the length, the number of
// solutions and the branching, and deadEnds judges the reachable boards up to its own cap. Files
// that do not load and levels without a found solution make the exit code 1, but the table goes
// on.
int LevelsTool::stats(const std::vector<std::string>& given) {
    std::vector<std::string> files;
    std::size_t deadCap = 20'000;
    {
        auto app = cli::makeApp("vulmek-levels stats",
                                "Length, number of shortest solutions, branching and dead-end share of every "
                                "level of the files, one line each.");
        app->add_option("FILES", files, "level files, e.g. leveldata/*.json")->required();
        cli::addNumber<std::size_t>(*app, "--dead-cap", deadCap, 1, SIZE_MAX,
                                    "judge the dead ends on the first N boards (default 20000)");
        if (auto code = cli::parse(*app, given, out_, err_)) return *code;
    }
    out_ << "# dead-end ratio: share of the first " << deadCap
         << " reachable boards (breadth-first) from which no win remains; 'open' boards were not decided\n";
    out_ << std::left << std::setw(30) << "level" << std::right << std::setw(7) << "length" << std::setw(10)
         << "solutions" << std::setw(10) << "expanded" << std::setw(10) << "branching" << std::setw(10)
         << "explored" << std::setw(8) << "dead%" << std::setw(8) << "open" << '\n';
    int failed = 0;
    for (const std::string& path : files) {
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
            // setw applies only to the next thing written. Joining the number and its "+" into one
            // string first keeps the column ten wide; the level name and the explored count are
            // joined for the same reason.
            std::ostringstream solutions;
            solutions << r.solutionCount << (r.solutionCountCapped ? "+" : "");
            // An unsolved level shows "-" for its length. Unlike setw, fixed and setprecision stay
            // in force, so the precision is set anew for the branching (2) and for the dead-end
            // share (1).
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

namespace {

// "a,b,c" as kinds; "" and "basic" stand for no kind. The first unknown name, if any, in `unknown`.
std::vector<ElementKind> kindList(const std::string& text, std::string& unknown) {
    // An unknown name does not stop the loop: the known ones are still collected, so callers must
    // test unknown before they use the list. Empty pieces, as in "wall,,calcul", are skipped, and
    // a name given twice stays in twice.
    std::vector<ElementKind> kinds;
    std::stringstream ks(text);
    for (std::string k; std::getline(ks, k, ',');) {
        if (k.empty() || k == "basic") continue;
        if (const auto kind = elementKindFromName(k))
            kinds.push_back(*kind);
        else if (unknown.empty())
            unknown = k;
    }
    return kinds;
}

}  // namespace

// Collects levels one at a time until there are enough, either random ones from LevelGenerator or,
// with --require, designed ones from LevelDesigner. Both kinds pass the same check against the
// catalogue's reader before they are kept. The level file goes to out or to --out, while progress
// and reasons for stopping go to err, so the output can be piped.
int LevelsTool::generate(const std::vector<std::string>& args) {
    GeneratorOptions g;
    // These defaults are repeated in the help texts of the options below.
    g.minLength = 4, g.maxLength = 10;
    g.maxTiles = 3, g.minTiles = 1, g.minCircles = 0;
    g.seed = 1;
    int count = 5;
    std::string size = "6x6", kindsText, requireText;
    // Optional, so that "not given" can be told from any value: the catalogue then follows from
    // the size, and the file goes to the output.
    std::optional<std::string> catalogueName, outFile;
    {
        auto app =
            cli::makeApp("vulmek-levels generate",
                         "Random levels of one board size, each with its shortest length and number of "
                         "shortest solutions; with --require, designed levels instead.");
        // The solver searches solutions up to its own length cap; a band above it is never met.
        const int longest = SolveOptions{}.maxLength;
        // A level holds at most kMaxMovers movable tiles, whatever the board's size.
        const int mostTiles = Level::kMaxMovers;
        app->add_option("--size", size, "the board: 6x6 (default) or 7x9")
            ->check(CLI::IsMember({"6x6", "7x9"}))
            ->type_name("6x6|7x9");
        app->add_option("--kinds", kindsText, "the kinds of tile that may appear, e.g. calcul,wall")
            ->type_name("a,b,...");
        cli::addNumber(*app, "--min", g.minLength, 1, longest,
                       "shortest solution at least N moves (default 4)");
        cli::addNumber(*app, "--max", g.maxLength, 1, longest,
                       "shortest solution at most N moves (default 10)");
        cli::addNumber(*app, "--count", count, 1, 100'000, "N levels (default 5)");
        cli::addNumber<std::uint64_t>(*app, "--seed", g.seed, 0, UINT64_MAX, "the random draw (default 1)");
        cli::addNumber(*app, "--tiles", g.maxTiles, 1, mostTiles, "at most N movable tiles (default 3)");
        cli::addNumber(*app, "--min-tiles", g.minTiles, 1, mostTiles, "at least N movable tiles (default 1)");
        cli::addNumber(*app, "--min-circles", g.minCircles, 0, solver::Level::kMaxCircles,
                       "at least N circles (default 0)");
        app->add_option("--catalogue", catalogueName,
                        "the catalogue the levels are for (default LevelBuild2nd or LevelBuildHard2nd)")
            ->type_name("NAME");
        app->add_option("--out", outFile, "write the level file there instead of to the output")
            ->type_name("FILE");
        app->add_option("--require", requireText, "designed levels on which each of these kinds is necessary")
            ->type_name("a,b,...");
        std::string known;
        for (const std::string& k : elementKindNames()) known += (known.empty() ? "" : " ") + k;
        app->footer("kinds: " + known);
        if (auto code = cli::parse(*app, args, out_, err_)) return *code;
        std::string unknown;
        g.kinds = kindList(kindsText, unknown);
        // Tested while the parser still exists, because usageError needs it; the same test for
        // --require comes later and prints its message itself.
        if (!unknown.empty()) return cli::usageError(*app, "--kinds: unknown kind \"" + unknown + "\"", err_);
        // The defaults count as well: --min 12 without --max is refused because 12 is more than
        // 10. Equal values pass and ask for one exact length.
        if (g.minLength > g.maxLength)
            return cli::usageError(*app,
                                   "--min " + std::to_string(g.minLength) + " is more than --max " +
                                       std::to_string(g.maxLength) +
                                       ": no level can be both that short and that long",
                                   err_);
        // Likewise --min-tiles 4 alone is refused, as --tiles defaults to 3.
        if (g.minTiles > g.maxTiles)
            return cli::usageError(*app,
                                   "--min-tiles " + std::to_string(g.minTiles) + " is more than --tiles " +
                                       std::to_string(g.maxTiles),
                                   err_);
        // Each tile leaves at most one circle behind it, so more circles than tiles never come.
        if (g.minCircles > g.maxTiles)
            return cli::usageError(*app,
                                   "--min-circles " + std::to_string(g.minCircles) +
                                       " is more than --tiles " + std::to_string(g.maxTiles) +
                                       ": a candidate has at most one circle per tile",
                                   err_);
    }
    // The parser has let through only the two sizes, so anything but 6x6 is 7x9.
    g.size = size == "6x6" ? BoardSize::Small6x6 : BoardSize::Large7x9;
    const std::string catalogue =
        catalogueName.value_or(g.size == BoardSize::Small6x6 ? "LevelBuild2nd" : "LevelBuildHard2nd");
    // A catalogue has one board width. Without this test, levels of the wrong size would be drawn
    // and then refused one by one.
    if (lv::boardColumns(catalogue) != columns(g.size)) {
        err_ << "vulmek-levels generate: catalogue " << catalogue << " does not have a " << size
             << " board\n";
        return cli::kUsageError;
    }
    // Levels are named Level1, Level2, ... in order: a count past the catalogue's last
    // such name can never be written.
    for (int i = 1; i <= count; ++i)
        if (!lv::expectedIndex(catalogue, "Level" + std::to_string(i))) {
            // i is the first name without an index, so i - 1 is the largest count possible: if
            // Level105 were the first to lack one, the message would say 104.
            err_ << "vulmek-levels generate: catalogue " << catalogue << " has no Level" << i
                 << ": --count is at most " << i - 1 << '\n';
            return cli::kUsageError;
        }
    // --require: designed levels (LevelDesigner) on which each listed kind is necessary,
    // instead of scattered ones.
    std::string unknownRequired;
    const std::vector<ElementKind> require = kindList(requireText, unknownRequired);
    if (!unknownRequired.empty()) {
        err_ << "vulmek-levels generate: --require: unknown kind \"" << unknownRequired << "\"\n";
        return cli::kUsageError;
    }
    // Keys of the designed boards already handed out. It lives outside the lambda so that a board
    // found again in a later call is passed over.
    std::set<std::string> designedKeys;
    LevelGenerator generator(g);
    // Gives one new level per call, or nullopt when none was found. Only the designed branch uses
    // i, as part of its seed.
    auto nextLevel = [&](int i) -> std::optional<GeneratedLevel> {
        // The random generator carries its own state from call to call, so asking again gives the
        // next draw.
        if (require.empty()) return generator.next();
        DesignBrief brief;
        brief.size = g.size;
        brief.require = require;
        brief.allow = g.kinds;
        brief.minTiles = g.minTiles, brief.maxTiles = g.maxTiles;
        // A designed level asks for at least one circle even though --min-circles defaults to 0.
        // The upper bound is the tile limit: with the default options the range is 1 to 3.
        brief.minCircles = std::max(1, g.minCircles),
        brief.maxCircles = std::max(brief.minCircles, g.maxTiles);
        brief.minLength = g.minLength, brief.maxLength = g.maxLength;
        // Each call needs its own seed, or the designer would repeat itself. Seed 1 gives 1000003,
        // 1000004 and so on, seed 2 starts at 2000006, so the runs of neighbouring seeds do not
        // overlap while i stays below 1000003. The arithmetic is unsigned and wraps on overflow.
        brief.seed = g.seed * 1000003ull + static_cast<std::uint64_t>(i);
        brief.survivors = 3;
        brief.climbSteps = 10;
        const DesignReport report = LevelDesigner(brief, [&](const DesignBoard& b) {
                                        lv::LevelRecord r;
                                        // The designer calls this check with bare boards, while
                                        // validateLevel wants a record. Every candidate gets the
                                        // same name and index, since its final number is not known
                                        // yet.
                                        r.name = "Level2", r.index = 2, r.titre = "2";
                                        r.LevelChosen = b.codes, r.ValueChosen = b.values,
                                        r.ColorTextChosen = b.textColours, r.ClueChosen = b.clues;
                                        std::vector<lv::LevelError> faults;
                                        // Only the verdict is used; the list of faults is dropped
                                        // with the lambda's scope.
                                        return lv::validateLevel(r, catalogue, "generated.json", faults);
                                    }).design();
        // Takes the first result whose key is new, as insert reports true in second only for a
        // first insertion. The other results are not kept for later calls. If all of them were
        // seen before, the call gives up as if nothing had been found.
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
    // Counts the levels dropped by the catalogue check over the whole run, not per level.
    int refused = 0;
    for (int i = 0; i < count; ++i) {
        // After a refusal i is tried again, so refused has to move the number on: i = 2 is asked
        // first with 2 and then with 3. Otherwise the designer would get the same seed and might
        // return the refused board again.
        auto level = nextLevel(i + refused);
        if (!level) {
            // The designed branch has already printed its own message, so this one is for random
            // levels only.
            if (require.empty()) err_ << "gave up after " << generator.attempts() << " candidates\n";
            break;
        }
        lv::LevelRecord r;
        r.name = "Level" + std::to_string(i + 1);
        // The value is there for every name used here, because the loop over the names has already
        // tested Level1 up to the last one.
        r.index = *lv::expectedIndex(catalogue, r.name);  // Level104 of LevelBuild2nd carries 0
        r.titre = std::to_string(r.index);
        r.tuto = lv::isTutorialLevel(catalogue, r.name);
        // Tutorial levels need their texts; the generator leaves them for the writers.
        if (r.tuto) r.tutotext = lv::LocalText{"-", "-", "-", "-"};
        // Only the first level of a catalogue gets the second tutorial text, and only if it is a
        // tutorial at all.
        if (r.tuto && i == 0) r.tutotext1 = lv::LocalText{"-", "-", "-", "-"};
        r.LevelChosen = level->cellCodes;
        r.ValueChosen = level->values;
        r.ColorTextChosen = level->textColours;
        r.ClueChosen = level->clues;
        // Each catalogue uses only some cell codes: a level the game would refuse for
        // this catalogue is dropped and another one drawn.
        std::vector<lv::LevelError> faults;
        // The level is written out and read back as a catalogue of its own, so it is judged by the
        // same reader that will later load the file. The parsed result is ignored; only faults
        // matters.
        lv::parseLevelFile(lv::writeLevelFile(lv::LevelFile{catalogue, {r}}), "generated.json", faults);
        if (!faults.empty()) {
            // With --count 5 the run puts up with 500 refusals and stops at the 501st, which keeps
            // a catalogue that refuses everything from looping forever.
            if (++refused > 100 * count) {
                err_ << "gave up: " << catalogue << " refuses the generated levels (" << faults[0].str()
                     << ")\n";
                break;
            }
            // Cancels the loop's own ++i, so the same level number is filled by the next draw and
            // the names stay without gaps.
            --i;
            continue;
        }
        // r is moved from here and must not be read afterwards; the progress line takes its
        // figures from level instead.
        file.levels.push_back(std::move(r));
        err_ << "Level" << i + 1 << ": shortest " << level->length << ", " << level->solutions
             << (level->solutionsCapped ? "+" : "") << " shortest solutions\n";
    }
    // Runs after an early stop too, so the levels found up to then are still written.
    const std::string text = lv::writeLevelFile(file);
    if (const auto& path = outFile) {
        // On failure err gets the reason and the exit code is 1.
        if (std::string error; !writeFileSafely(*path, text, error)) {
            err_ << error << '\n';
            return 1;
        }
    } else {
        out_ << text;
    }
    // A short run is a failure even though its file was written: 3 levels for --count 5 give exit
    // code 1.
    return static_cast<int>(file.levels.size()) == count ? 0 : 1;
}

}  // namespace vulmek::tools
