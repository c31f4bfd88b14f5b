// The analyse subcommand of vulmek-levels.
#include "AnalyseCommand.h"

#include <fstream>
#include <iomanip>
#include <ostream>
#include <sstream>

#include "LevelAnalysis.h"
#include "Options.h"
#include "board/LevelFormat.h"

namespace vulmek::tools {

using namespace solver;
namespace lv = vulmek::levels;

namespace {

// The stream is local, so its format flags never reach the caller's stream: `fixed(12.34, 1)`
// gives "12.3" and later output stays as it was.
std::string fixed(double v, int digits) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(digits) << v;
    return s.str();
}

// Joins with commas and no spaces, so the result stays one field of a space-separated row: {3, 7}
// gives "3,7". An empty vector gives "-", which keeps the column filled.
std::string list(const std::vector<int>& v) {
    if (v.empty()) return "-";
    std::string s;
    for (int x : v) s += (s.empty() ? "" : ",") + std::to_string(x);
    return s;
}

// The player's run: won share in percent, then the expected moves to a first win
// ("+" when no attempt won: a lower bound).
std::string run(const PlayerRun& r) {
    // A `winShare` of 0.425 with a `movesToWin` of 18.0 prints "42.5%/18.0", or "42.5%/18.0+" if
    // `winless` is nonzero.
    return fixed(100.0 * r.winShare, 1) + "%/" + fixed(r.movesToWin, 1) + (r.winless ? "+" : "");
}

// The boards the slipping player restarted from most: tiles as cell:number, then
// "/circles left x restarts".
std::string stuck(const Level& level, const PlayerRun& r) {
    if (r.stuck.empty()) return "-";
    std::string s;
    for (const StuckBoard& b : r.stuck) {
        std::string tiles;
        int left = 0;
        // Tiles that are not present and colour tiles are left out of the picture, so a board can
        // end up with an empty `tiles` string.
        for (int i = 0; i < b.board.tileCount; ++i) {
            const MoverState& t = b.board.tiles[std::size_t(i)];
            if (t.present() && !t.colourTile())
                tiles +=
                    (tiles.empty() ? "" : ",") + std::to_string(int(t.cell)) + ":" + std::to_string(t.number);
        }
        // `goalCircles()` is a bit mask in which bit c stands for circle c: a mask of 5 selects
        // circles 0 and 2. The sum counts those still on the board.
        for (int c = 0; c < int(level.circles().size()); ++c)
            left += (level.goalCircles() >> c & 1) && b.board.circlePresent(c);
        // Boards are separated by ";". Tiles 3 in cell 14 and 5 in cell 20, two goal circles left
        // and seven restarts give "14:3,20:5/2x7"; with no tile listed the first part is "-".
        s += (s.empty() ? "" : ";") + (tiles.empty() ? "-" : tiles) + "/" + std::to_string(left) + "x" +
             std::to_string(b.restarts);
    }
    return s;
}

// calcul:2:NU = two calcul tiles, necessary (N) and all used by the shortest solution
// (U); n / u when not; ? when a solve without the kind stopped at its cap.
std::string kinds(const LevelAnalysis& a) {
    // Entries are joined by spaces, which also separate the columns of a row; the brackets that
    // `analyseCommand` puts around the result mark where this column begins and ends.
    if (a.kinds.empty()) return "-";
    std::string s;
    for (const KindUse& k : a.kinds) {
        s += (s.empty() ? "" : " ") + kindName(k.kind) + ":" + std::to_string(k.count) + ":" +
             (k.decided ? (k.necessary ? "N" : "n") : "?") + (k.usedByShortest ? "U" : "u");
    }
    return s;
}

}  // namespace

// Rows go to `out` and every message to `err`. The exit code is 1 when the file cannot be opened,
// its catalogue is not recognised, a named level is absent or a level is not solved; the option
// parser can also end the command with its own code.
int analyseCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    AnalysisOptions options;
    // Declared outside the parser's block because `file` and `levels` end with it. `rest[0]` is
    // the path and the level names start at index 1.
    std::vector<std::string> rest;  // FILE [LEVEL...]
    {
        auto app = cli::makeApp("vulmek-levels analyse",
                                "Every measure of the level analysis of the levels of FILE (or of the LEVELs "
                                "named), one line per level under a header line.");
        bool fast = false, noPlayer = false;
        // Starts from the analysis default, so leaving out --attempts keeps that value when it is
        // copied back after parsing.
        int attempts = options.playerParams.attempts;
        std::string file;
        std::vector<std::string> levels;
        app->add_option("FILE", file, "a level file, e.g. leveldata/LevelBuild.json")->required();
        app->add_option("LEVEL", levels, "only these levels, e.g. Level12");
        app->add_flag("--fast", fast, "leave out necessity, minimality and strategies");
        app->add_flag("--no-player", noPlayer, "leave out the simulated player");
        cli::addNumber<int>(*app, "--attempts", attempts, 1, 100'000,
                            "the simulated player's attempts per run");
        cli::addNumber<std::size_t>(*app, "--max-states", options.maxStates, 1, SIZE_MAX,
                                    "give up a search after N boards");
        cli::addNumber<std::size_t>(*app, "--dead-cap", options.deadCap, 1, SIZE_MAX,
                                    "judge the dead ends on the first N boards");
        if (auto code = cli::parse(*app, args, out, err)) return *code;
        // Must follow the parse, which sets the flags. They only switch parts off; without them
        // the defaults stand.
        if (fast) options.necessity = options.minimality = options.strategies = false;
        if (noPlayer) options.player = false;
        options.playerParams.attempts = attempts;
        rest.push_back(file);
        rest.insert(rest.end(), levels.begin(), levels.end());
    }
    const std::string& path = rest[0];
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        err << path << ": cannot open\n";
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::vector<lv::LevelError> errors;
    // Only the file name is passed on: "leveldata/LevelBuild.json" becomes "LevelBuild.json". With
    // no slash, `npos + 1` wraps to 0 and the whole path is kept.
    const lv::LevelFile file =
        lv::parseLevelFile(text.str(), path.substr(path.find_last_of('/') + 1), errors);
    for (const lv::LevelError& e : errors) err << e.str() << '\n';
    // Parse errors alone do not stop the command, but the catalogue must be known: the board size
    // below is derived from it.
    if (!lv::isCatalogue(file.catalogue)) return 1;
    // Points into `file.levels`, so `file` must outlive this vector and stay unchanged.
    std::vector<const lv::LevelRecord*> records;
    if (rest.size() == 1) {
        for (const lv::LevelRecord& r : file.levels) records.push_back(&r);
    } else {
        // Keeps the order of the command line, and a level named twice is analysed twice. An
        // unknown name returns before the header is written, so `out` holds no partial table.
        for (std::size_t i = 1; i < rest.size(); ++i) {
            const lv::LevelRecord* r = file.find(rest[i]);
            if (!r) {
                err << path << ": no level " << rest[i] << '\n';
                return 1;
            }
            records.push_back(r);
        }
    }
    const BoardSize size = lv::boardColumns(file.catalogue) == 7 ? BoardSize::Large7x9 : BoardSize::Small6x6;
    // The column order here must match the row written in the loop below; change both together.
    out << "# level L proven T=win/first dead% bound gap orders=fail/total interleavings=fail/total "
           "strategies kinds(name:count:Necessary/Used) idle removable score seconds "
           "careful=won%/moves-to-win slipping=won%/moves-to-win(* upper estimate) "
           "neighbours/element isolated% straight=walks/erasing stuck(cell:number,.../circles-left x "
           "restarts)\n";
    int failed = 0;
    for (const lv::LevelRecord* r : records) {
        const Level level(size, r->LevelChosen, r->ValueChosen, r->ColorTextChosen, r->ClueChosen);
        for (const std::string& e : level.errors()) err << path << ": " << r->name << ": " << e << '\n';
        const LevelAnalysis a = analyse(level, options);
        if (!a.solved) ++failed;
        // A "+" follows a figure whose computation was capped, and "?2" after the first moves
        // means two are undecided. A solved length of 12 with a bound of 9 gives a gap of 3; an
        // unsolved level prints "-" for its length and 0 for its gap.
        out << file.catalogue << '/' << r->name << ' ' << (a.solved ? std::to_string(a.length) : "-") << ' '
            << (a.proven ? "yes" : "no") << ' ' << fixed(a.t, 2) << '=' << a.winningFirstMoves << '/'
            << a.firstMoves << (a.undecidedFirstMoves ? "?" + std::to_string(a.undecidedFirstMoves) : "")
            << ' ' << fixed(100.0 * a.deadEndShare, 1) << (a.deadCapped ? "+" : "") << ' ' << a.lowerBound
            << ' ' << (a.solved ? a.length - a.lowerBound : 0) << ' ' << a.failingTileOrders << '/'
            << a.tileOrders << ' ' << a.failingInterleavings << (a.interleavingsCapped ? "+" : "") << '/'
            << a.interleavings << ' ' << a.strategies << (a.strategiesCapped ? "+" : "") << " [" << kinds(a)
            << "] " << list(a.idleTiles) << ' ' << list(a.removable) << ' ' << fixed(a.score, 1) << ' '
            << fixed(a.seconds, 3) << ' '
            << (a.played ? run(a.player.careful) + ' ' + run(a.player.slipping) +
                               (a.player.upperEstimate ? "*" : "")
                         : std::string("- -"))
            << ' ' << fixed(a.packing.neighboursPerElement, 2) << ' '
            << fixed(100.0 * a.packing.isolatedShare, 0) << ' ' << a.straight.straight << '/'
            << a.straight.erasingTiles << ' '
            << (a.played ? stuck(level, a.player.slipping) : std::string("-")) << '\n';
    }
    // Returns 1 rather than the count, since a process exit status may keep only its low 8 bits
    // and 256 failures would then read as success.
    return failed ? 1 : 0;
}

}  // namespace vulmek::tools
