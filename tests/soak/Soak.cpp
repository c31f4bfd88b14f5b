// vulmek-soak: random play sessions in the real game, through the runner's own
// commands (screens, button handlers by name, swipes of every length and place,
// raw presses and releases in any order, undo, hints, waits), across the four
// sets. After every command it checks what must always hold:
//   - at rest, numberCircle equals the circles still present on the board;
//   - undoing every move of a level brings back the board it started with;
//   - the saved-settings file reads back whole.
// A failure prints the session as a .sim script that replays it, and exits 1.
//
//   vulmek-soak [--sessions N] [--commands N] [--seed S] [--data DIR]
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/sim/Sim.h"
#include "engine/Resources.h"
#include "engine/Store.h"
#include "solver/Level.h"
#include "solver/Solver.h"

namespace {

using nlohmann::ordered_json;

struct Failure {
    std::string what;
};

// What the sessions did, so that a quiet run can be told from an idle one.
struct Tally {
    long onBoard = 0;        // commands after which a board was checked
    long erased = 0;         // circles seen to go
    long undoneToStart = 0;  // levels taken back to their start and compared
    long storeChecks = 0;
    long solutionMoves = 0;  // swipes taken from a shortest solution
};
Tally tally;

// Handlers of the buttons a play screen always shows.
const char* const kHandlers[] = {"GetClue",
                                 "cancelFonction",
                                 "reloadbuttonfonction",
                                 "reloadpanelfonction",
                                 "exclamation",
                                 "backbuttonfonction",
                                 "levelMore"};
// Handlers of a panel's buttons, called only while that panel shows (a player
// cannot press them otherwise), by the panel's dump field.
const struct {
    const char* panel;
    const char* handler;
} kPanelHandlers[] = {{"clue", "clueYes"},
                      {"clue", "clueNo"},
                      {"confirm", "yesreloadpanel"},
                      {"confirm", "noreloadpanel"},
                      {"tutorial", "Oktuto"}};
const char* const kDirections[] = {"left", "right", "up", "down"};

bool onPlayScreen(const ordered_json& d) {
    return d.contains("numberCircle") && d.contains("circles");
}

// The circles that count for the win: present, and not calcul circles ("modification").
int circlesPresent(const ordered_json& d) {
    int n = 0;
    for (const auto& c : d["circles"])
        if (c.value("present", false) && !c.value("modification", false)) ++n;
    return n;
}

// "cell:label:colour" of every circle present, for messages.
std::string presentList(const ordered_json& d) {
    std::string s;
    for (const auto& c : d["circles"])
        if (c.value("present", false))
            s += (s.empty() ? "" : " ") + std::to_string(c.value("pos", -1)) + ":" + c.value("label", "") +
                 ":" + c.value("body", "");
    return s;
}

// What undo must bring back: every tile and circle, where it stands (and, for a tile,
// the cell it is drawn over), what it shows, its colour.
std::string boardPicture(const ordered_json& d) {
    std::string s;
    for (const char* list : {"tiles", "circles"})
        for (const auto& e : d[list])
            s += std::string(list) + " " + std::to_string(e.value("pos", -1)) + " over " +
                 std::to_string(e.value("over", -1)) + " " +
                 (e.value("present", false) ? "present " : "gone ") + e.value("label", "") + " " +
                 e.value("body", "") + "\n";
    return s;
}

// The levels each set's file holds ("11", "92old"...), as `play SET LEVEL` takes them.
std::string dataRoot;
const std::vector<std::vector<std::string>>& levelNames() {
    static const std::vector<std::vector<std::string>> names = [] {
        std::vector<std::vector<std::string>> out(4);
        const char* files[] = {"LevelBuild", "LevelBuildHard", "LevelBuild2nd", "LevelBuildHard2nd"};
        for (int set = 0; set < 4; ++set) {
            const auto text = eng::readFile(dataRoot + "/leveldata/" + files[set] + ".json");
            if (!text) continue;
            const auto doc = nlohmann::json::parse(*text, nullptr, false);
            if (!doc.is_object() || !doc.contains("levels") || !doc["levels"].is_array()) continue;
            for (const auto& l : doc["levels"])
                if (l.is_object() && l.contains("name") && l["name"].is_string())
                    if (const std::string n = l["name"]; n.rfind("Level", 0) == 0)
                        out[set].push_back(n.substr(5));
        }
        return out;
    }();
    return names;
}

class Session {
  public:
    Session(std::uint64_t seed, int commands, const std::string& data, const std::string& dir)
        : random_(seed), commands_(commands) {
        options_.dataRoot = data;
        options_.echoLog = false;
        options_.seed = seed;  // the game's own random numbers too
        options_.storePath = dir + "/settings.json";
        sim_ = std::make_unique<vulmek::Sim>(options_, out_);
        sim_->start();
        script_ << "#! --seed " << seed << "\n";
    }

    void run() {
        play();
        for (int i = 0; i < commands_ && !sim_->platform().quitRequested(); ++i) {
            step();
            check();
        }
        undoToStart();
        checkStore();
    }

    std::string script() const { return script_.str(); }

  private:
    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }

    void line(const std::string& l) {
        std::string error;
        int code = 2;
        if (sim_->runLine(l, error, code)) {
            script_ << l << "\n";
            return;
        }
        if (code == 2) throw Failure{"the soak wrote a bad line: " + l + ": " + error};
        // A click or call with nothing of that name on this screen is part of random
        // play and changes nothing; the replay keeps it as a comment so that it runs through.
        script_ << "# " << l << "   (" << error << ")\n";
    }

    void play() {
        // A level of the set's file most of the time; now and then one it does not have.
        const int set = uniform(1, 4);
        const std::vector<std::string>& names = levelNames()[set - 1];
        const std::string level = !names.empty() && uniform(0, 9)
                                      ? names[uniform(0, static_cast<int>(names.size()) - 1)]
                                      : std::to_string(uniform(1, 100));
        line("play " + std::to_string(set) + " " + level);
        line("wait 1");
        // A tutorial waits for its OK before the board takes a move; most players press it.
        const ordered_json d = sim_->dump();
        if (onPlayScreen(d) && d["panels"].value("tutorial", false) && uniform(0, 3)) line("call Oktuto");
        snapshot();
        solve();
    }

    // Half the levels are played along a shortest solution found by the rules model,
    // with random commands in between, so that circles are erased and levels won
    // with presses, releases and undos landing right next to those moves.
    void solve() {
        solution_.clear();
        next_ = 0;
        const ordered_json d = sim_->dump();
        if (!haveStart_ && !pending_) return;
        if (!d.contains("catalogue") || !d["catalogue"].contains("LevelChosen") || uniform(0, 1)) return;
        const auto& c = d["catalogue"];
        const auto codes = c["LevelChosen"].get<std::vector<int>>();
        const vulmek::solver::Level level(
            codes.size() == 63 ? vulmek::solver::BoardSize::Large7x9 : vulmek::solver::BoardSize::Small6x6,
            codes, c["ValueChosen"].get<std::vector<int>>(), c["ColorTextChosen"].get<std::vector<int>>(),
            c["ClueChosen"].get<std::vector<int>>());
        if (!level.valid()) return;
        vulmek::solver::SolveOptions options;
        options.maxStates = 200'000;
        options.countSolutions = false;
        const vulmek::solver::SolveReport r = vulmek::solver::Solver(level).solve(options);
        if (r.solved()) solution_ = r.moves, teleports_ = r.teleports;
    }

    // The next solution move when the board is still on the solution's path.
    bool solutionStep(const ordered_json& d) {
        if (solution_.empty() || !onPlayScreen(d) || sim_->engine().screenLoads() != loads_) return false;
        const int moves = d["undo"].value("moves", 0);
        if (moves < static_cast<int>(next_)) next_ = static_cast<std::size_t>(moves);  // taken back by undo
        if (moves != static_cast<int>(next_) || next_ >= solution_.size()) {
            solution_.clear();  // a random move left the path, or the level is won
            return false;
        }
        const vulmek::solver::Move m = solution_[next_];
        line("swipe " + std::to_string(int(m.cell)) + " " +
             std::string(vulmek::solver::directionName(m.direction)));
        if (teleports_[next_] || uniform(0, 1)) line("wait 1");
        ++next_;
        ++tally.solutionMoves;
        return true;
    }

    // The start of the level now shown, taken when no move has been made on it.
    // Taken once the board has appeared and before any move; until then it is pending.
    void snapshot() {
        const ordered_json d = sim_->dump();
        loads_ = sim_->engine().screenLoads();
        haveStart_ = false;
        pending_ = onPlayScreen(d);
        takeSnapshot(d);
    }
    void takeSnapshot(const ordered_json& d) {
        if (!pending_) return;
        if (!onPlayScreen(d) || d["undo"].value("moves", 0) != 0) {
            pending_ = false;  // a move came first: this level has no known start
            return;
        }
        if (d["flags"].value("appearing", 1) != 0 || !d["flags"].value("generationend", false)) return;
        // Hints shown on a reloaded level draw circles as black discs for a while.
        if (!d["hints"]["showing"].empty() || !d["hints"].value("clueFinish", true)) return;
        start_ = boardPicture(d);
        haveStart_ = true;
        pending_ = false;
    }

    void step() {
        const ordered_json d = sim_->dump();
        if (!onPlayScreen(d)) {
            // Left the level (back key, win, a menu): play another one most of the time.
            if (uniform(0, 3)) return play();
        }
        const int cells = d.contains("cells") ? static_cast<int>(d["cells"].size()) : 36;
        if (uniform(0, 2) == 0 && solutionStep(d)) return;
        // Along a solution, random swipes are rarer so that the path is kept a while.
        const bool following = !solution_.empty();
        const int width = 1080, height = 2400;
        switch (uniform(0, 19)) {
            case 0:
            case 1:
            case 2:
                if (aimedSwipe(d, cells)) break;
                [[fallthrough]];
            case 3:
            case 4:
            case 5:
                if (following && uniform(0, 3)) {
                    line("frames 1");
                    break;
                }
                line("swipe " + std::to_string(uniform(0, std::max(0, cells - 1))) + " " +
                     kDirections[uniform(0, 3)] + " " +
                     std::to_string(uniform(0, 3) ? uniform(20, 120) : uniform(0, 1500)));
                break;
            // Raw presses, releases and moves, alone or in any order, on a cell or anywhere.
            case 6:
                line("down " + point(width, height));
                break;
            case 7:
                line("up " + point(width, height));
                break;
            case 8:
                line("move " + point(width, height));
                break;
            case 9:
            case 10:
                line("call cancelFonction");
                break;
            case 11:
                line("call GetClue");
                break;
            case 12:
                line(std::string("call ") + kHandlers[uniform(0, std::size(kHandlers) - 1)]);
                break;
            case 13: {
                std::vector<const char*> open;
                for (const auto& h : kPanelHandlers)
                    if (onPlayScreen(d) && d["panels"].value(h.panel, false)) open.push_back(h.handler);
                if (!open.empty())
                    line(std::string("call ") + open[uniform(0, static_cast<int>(open.size()) - 1)]);
                else
                    line("call GetClue");
                break;
            }
            case 14:
            case 15:
                line("wait " + std::to_string(uniform(0, 20) / 10.0));
                break;
            case 16:
                line("frames " + std::to_string(uniform(1, 5)));
                break;
            case 17:
                if (uniform(0, 4) == 0)
                    line("key back");
                else
                    line("frames 1");
                break;
            case 18: {
                if (d.contains("buttons") && !d["buttons"].empty()) {
                    const auto& b = d["buttons"][uniform(0, static_cast<int>(d["buttons"].size()) - 1)];
                    line("click " + b.value("name", std::string("BackButton")));
                }
                break;
            }
            default:
                line("wait 0.5");
                break;
        }
    }

    // A swipe of a present tile towards a circle of its colour, and onto it when it is
    // next to it with the same number (the move that erases); then any command may
    // follow in the next frame.
    bool aimedSwipe(const ordered_json& d, int cells) {
        if (!onPlayScreen(d) || !d.contains("tiles")) return false;
        const int columns = cells == 63 ? 7 : 6;
        std::vector<std::pair<int, const char*>> aims, erasing;
        for (const auto& t : d["tiles"]) {
            if (!t.value("present", false)) continue;
            const int p = t.value("pos", -1);
            for (const auto& c : d["circles"]) {
                if (!c.value("present", false) || c.value("body", "") != t.value("body", "")) continue;
                const int q = c.value("pos", -1);
                // A basic tile's next number is one more than its label on an empty cell,
                // but onto a circle it keeps its label: equal labels erase.
                const bool next = (q == p - 1 && p % columns != 0) || (q == p + 1 && q % columns != 0) ||
                                  q == p - columns || q == p + columns;
                auto& to = next && t.value("label", "") == c.value("label", "") ? erasing : aims;
                // One cell towards the circle, along its row or its column.
                const int dx = q % columns - p % columns, dy = q / columns - p / columns;
                if (dx != 0 && (dy == 0 || uniform(0, 1)))
                    to.emplace_back(p, dx < 0 ? "left" : "right");
                else if (dy != 0)
                    to.emplace_back(p, dy < 0 ? "up" : "down");
            }
        }
        if (!erasing.empty() && (aims.empty() || uniform(0, 4))) aims = erasing;
        if (aims.empty()) return false;
        const auto& [cell, direction] = aims[uniform(0, static_cast<int>(aims.size()) - 1)];
        line("swipe " + std::to_string(cell) + " " + direction);
        return true;
    }

    // A screen point: most often the centre of a cell (give or take a few pixels),
    // where a press picks a tile; otherwise anywhere on the screen.
    std::string point(int width, int height) {
        const std::vector<eng::Element*> cells = sim_->engine().findAllWithTag("grille", false);
        if (!cells.empty() && uniform(0, 3)) {
            const eng::Vec3 w = cells[uniform(0, static_cast<int>(cells.size()) - 1)]->worldPosition();
            const eng::Vec2 p = sim_->engine().worldToScreen({w.x, w.y});
            return std::to_string(static_cast<int>(p.x) + uniform(-20, 20)) + " " +
                   std::to_string(static_cast<int>(p.y) + uniform(-20, 20));
        }
        return std::to_string(uniform(0, width)) + " " + std::to_string(uniform(0, height));
    }

    void check() {
        ordered_json d = sim_->dump();
        if (sim_->engine().screenLoads() != loads_)
            snapshot();
        else
            takeSnapshot(d);
        if (onPlayScreen(d)) {
            ++tally.onBoard;
            const int present = circlesPresent(d);
            if (present < lastPresent_ && sim_->engine().screenLoads() == loads_)
                tally.erased += lastPresent_ - present;
            lastPresent_ = present;
        }
        if (onPlayScreen(d) && d["numberCircle"].get<int>() != circlesPresent(d)) {
            // Only a count that stays wrong once everything has come to rest is a fault.
            for (int i = 0; i < 90 && d["numberCircle"].get<int>() != circlesPresent(d); ++i) {
                line("frames 1");
                d = sim_->dump();
                if (!onPlayScreen(d)) break;
            }
            if (onPlayScreen(d) && d["numberCircle"].get<int>() != circlesPresent(d))
                throw Failure{"numberCircle is " + d["numberCircle"].dump() + " with " +
                              std::to_string(circlesPresent(d)) + " circles present (level " +
                              d["level"].dump() + " of " + d["screen"].dump() + "; circles at " +
                              presentList(d) + "; hints showing " + d["hints"]["showing"].dump() +
                              ", reload " + d["reload"].dump() + ")"};
        }
        if (++sinceStore_ >= 25) {
            sinceStore_ = 0;
            checkStore();
        }
    }

    void undoToStart() {
        if (!haveStart_ || sim_->engine().screenLoads() != loads_) return;
        ordered_json d = sim_->dump();
        if (!onPlayScreen(d) || d["panels"].value("win", false) || d.value("levelIsend", false)) return;
        line("wait 2");
        // Undo waits while a panel is open: close them as a player would.
        for (int i = 0; i < 8; ++i) {
            const ordered_json now = sim_->dump();
            if (!onPlayScreen(now)) return;
            const ordered_json& p = now["panels"];
            // The reload panel first: while it shows, the hint button does nothing.
            if (p.value("confirm", false))
                line("call noreloadpanel");
            else if (p.value("help", false))
                line("call exclamation");
            else if (!now["hints"].value("clueFinish", true)) {
                line("call GetClue");  // the hint button's "OK"; the showing ends a moment later
                line("wait 3");
            } else if (p.value("clue", false))
                line("call clueNo");
            else if (p.value("tutorial", false))
                line("call Oktuto");
            else
                break;
            line("wait 1");
        }
        auto movesLeft = [&]() {
            const ordered_json now = sim_->dump();
            return onPlayScreen(now) ? now["undo"].value("moves", 0) : 0;
        };
        for (int i = 0; i < 400 && movesLeft() > 0; ++i) {
            line("call cancelFonction");
            line("wait 1");
        }
        if (sim_->engine().screenLoads() != loads_) return;
        d = sim_->dump();
        if (d["undo"].value("moves", 0) != 0)
            throw Failure{"undo does not come back to the start (" + d["undo"].dump() + ", panels " +
                          d["panels"].dump() + ")"};
        // Hints draw their circles as black discs with their order: not the board's own picture.
        if (!d["hints"]["showing"].empty() || !d["hints"].value("clueFinish", true)) return;
        const std::string now = boardPicture(d);
        if (now != start_)
            throw Failure{"undo to the start shows another board:\n--- start\n" + start_ +
                          "--- after undo\n" + now};
        ++tally.undoneToStart;
    }

    void checkStore() {
        line("frames 1");  // the end-of-frame write
        const auto text = eng::readFile(options_.storePath);
        if (!text) return;  // nothing saved yet
        eng::StoreMap values;
        std::string error;
        std::vector<std::string> dropped;
        if (!eng::FileStoreBackend::parse(*text, values, error, &dropped))
            throw Failure{"the store does not parse: " + error};
        if (!dropped.empty()) throw Failure{"the store loses a key: " + dropped.front()};
        ++tally.storeChecks;
    }

    std::mt19937_64 random_;
    int commands_;
    vulmek::SimOptions options_;
    std::ostringstream out_;
    std::unique_ptr<vulmek::Sim> sim_;
    std::ostringstream script_;
    bool haveStart_ = false, pending_ = false;
    std::string start_;
    std::uint64_t loads_ = 0;
    int sinceStore_ = 0;
    int lastPresent_ = 0;
    std::vector<vulmek::solver::Move> solution_;
    std::vector<bool> teleports_;
    std::size_t next_ = 0;
};

std::uint64_t number(const char* text, const char* option) {
    char* end = nullptr;
    const unsigned long long v = std::strtoull(text, &end, 10);
    if (!*text || *end || text[0] == '-') {
        std::cerr << "vulmek-soak: " << option << " needs a whole number, not \"" << text << "\"\n";
        std::exit(2);
    }
    return v;
}

}  // namespace

int main(int argc, char** argv) {
    std::uint64_t sessions = 10, commands = 200, seed = 1;
    std::string data = VULMEK_SOURCE_DIR;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) {
            std::cerr << "usage: vulmek-soak [--sessions N] [--commands N] [--seed S] [--data DIR]\n";
            return 2;
        }
        if (a == "--sessions")
            sessions = number(argv[++i], "--sessions");
        else if (a == "--commands")
            commands = number(argv[++i], "--commands");
        else if (a == "--seed")
            seed = number(argv[++i], "--seed");
        else if (a == "--data")
            data = argv[++i];
        else {
            std::cerr << "vulmek-soak: unknown option " << a << "\n";
            return 2;
        }
    }
    dataRoot = data;
    char tmpl[] = "/tmp/vulmek-soak-XXXXXX";
    const char* dir = ::mkdtemp(tmpl);
    if (!dir) {
        std::cerr << "vulmek-soak: cannot make a temporary folder\n";
        return 2;
    }
    int failed = 0;
    for (std::uint64_t s = 0; s < sessions; ++s) {
        const std::uint64_t sessionSeed = seed + s;
        std::string script;
        try {
            Session session(sessionSeed, static_cast<int>(commands), data, dir);
            try {
                session.run();
            } catch (const Failure&) {
                script = session.script();
                throw;
            }
        } catch (const Failure& f) {
            ++failed;
            const std::string path = std::string(dir) + "/session-" + std::to_string(sessionSeed) + ".sim";
            std::ofstream(path) << script;
            std::cerr << "vulmek-soak: session " << sessionSeed << ": " << f.what << "\n  replay: vulmek-sim "
                      << path << "\n";
        }
        std::remove((std::string(dir) + "/settings.json").c_str());
    }
    std::cout << "vulmek-soak: " << sessions << " sessions of " << commands << " commands, " << failed
              << " failed (" << tally.onBoard << " checks on a board, " << tally.erased << " circles erased, "
              << tally.undoneToStart << " levels undone to their start, " << tally.solutionMoves
              << " solution moves, " << tally.storeChecks << " store reads)\n";
    if (!failed) ::rmdir(dir);
    return failed ? 1 : 0;
}
