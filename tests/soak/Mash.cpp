// vulmek-mash: button mashing in the real game on the four play screens. Every
// in-level control is pressed on screen, in random order and at random moments
// (HINTS and its OK, the hint question's YES and NO, HeLP and its close, BACK,
// RELOAD and the confirmation's YES and NO, undo, the tutorial's OK, the device
// back key, swipes of every kind, waits of 0 to 3 s, leaving the level and coming
// back), with damaged hint marks in the store now and then. Every few presses the
// player closes whatever is open, as a player would, and lets the game come to
// rest; then it must hold that
//   - everything has come to rest (no panel open, no hint display, no undo),
//   - the count of circles to erase is the number of circles on the board, and
//     every circle has its palette colour,
//   - a legal swipe moves its tile, HeLP opens the help and closes it with the
//     board back in place, BACK asks and YES reaches the set's level list,
//   - the saved progress and points only grow, a won level opens the next, and its
//     hint mark reads 0 or 1 from then on.
// A failure writes the session as a runner script that replays it up to the
// check that failed (the check is its last line), and exits 1.
//
//   vulmek-mash [--sessions N] [--presses N] [--seed S] [--data DIR]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/sim/Sim.h"
#include "engine/Resources.h"
#include "play/PlayController.h"

namespace {

using nlohmann::ordered_json;

struct Failure {
    std::string what;
};

const char* const kLanguages[] = {"en", "fr", "de", "es"};
// The level list screen of each set, and its play screen.
const int kListScreen[] = {5, 7, 10, 11};
const int kPlayScreen[] = {6, 8, 12, 13};
// The circles' colours: the five play colours and white.
const char* const kPalette[] = {"6CBDCFFF", "8FE250FF", "E55E5EFF", "9986C1FF", "FAD15BFF", "FFFFFFFF"};
// The back question, by language.
const char* const kBackQuestion[] = {"Do you want to go back to the level selection menu?",
                                     "Voulez-vous revenir au menu de selection de niveau?",
                                     "Mochten Sie zum MenU Level Selection zuruckkehren?",
                                     "\xC2\xBFQuieres volver al menu de seleccion de nivel?"};
const char* const kDirections[] = {"left", "right", "up", "down"};

bool onPlayScreen(const ordered_json& d) {
    return d.contains("numberCircle") && d.contains("circles") && d.contains("panels");
}

// The 7 x 9 board is on "NotEasyGrid" (8) and "NotEasyGrid2nd" (13).
int columnsOf(const ordered_json& d) {
    const int screen = d.value("number", 0);
    return screen == 8 || screen == 13 ? 7 : 6;
}

// The stored shortest solutions of each set's levels, as runner lines ("swipe 14 right").
std::string dataRoot;
const std::vector<std::string>& storedSolution(int set, int level) {
    static std::map<int, nlohmann::json> files;
    static const std::vector<std::string> none;
    static std::map<std::pair<int, int>, std::vector<std::string>> cache;
    const char* names[] = {"LevelBuild", "LevelBuildHard", "LevelBuild2nd", "LevelBuildHard2nd"};
    if (set < 1 || set > 4) return none;
    if (!files.count(set)) {
        const auto text = eng::readFile(dataRoot + "/leveldata/solutions/" + names[set - 1] + ".json");
        files[set] = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    }
    auto [it, fresh] = cache.try_emplace({set, level});
    if (fresh) {
        const nlohmann::json& doc = files[set];
        const std::string key = "Level" + std::to_string(level);
        if (doc.is_object() && doc.contains("solutions") && doc["solutions"].contains(key) &&
            doc["solutions"][key].contains("moves"))
            for (const auto& m : doc["solutions"][key]["moves"])
                if (m.is_string()) it->second.push_back(m.get<std::string>());
    }
    return it->second;
}

struct Totals {
    long presses = 0;  // controls pressed on screen (buttons, swipes, the back key, taps)
    long probes = 0;   // times the game was brought to rest and checked
    long swipesMoved = 0, helpShown = 0, backToList = 0, wins = 0;
};
Totals totals;

class Session {
  public:
    Session(std::uint64_t seed, long presses, const std::string& data, const std::string& dir)
        : random_(seed), presses_(presses) {
        language_ = uniform(0, 3);
        options_.dataRoot = data;
        options_.echoLog = false;
        options_.seed = seed;
        options_.language = kLanguages[language_];
        options_.storePath = dir + "/mash-settings.json";
        std::remove(options_.storePath.c_str());
        sim_ = std::make_unique<vulmek::Sim>(options_, out_);
        sim_->start();
        script_ << "#! --seed " << seed << " --lang " << kLanguages[language_] << "\n";
        // Levels open here and there, and a few damaged hint marks (a store written by
        // something else): a damaged mark must not keep a won level from opening the next.
        for (int set = 1; set <= 4; ++set)
            line("store set Score" + std::to_string(set) + " int " + std::to_string(uniform(1, 100)));
        for (int i = 0; i < 6; ++i)
            line("store set cluesItem" + std::to_string(uniform(0, 3) * 100 + uniform(1, 100)) + " int " +
                 std::to_string(uniform(0, 1) ? 2 : -3));
        for (const char* k : {"Score1", "Score2", "Score3", "Score4", "PlayerScore"})
            seen_[k] = sim_->engine().store().getInt(k, 0);
    }

    void run() {
        enterLevel();
        long sinceProbe = 0;
        while (pressed_ < presses_ && !sim_->platform().quitRequested()) {
            mash();
            checkProgress();
            if (++sinceProbe >= uniform(4, 14)) {
                sinceProbe = 0;
                probe();
            }
        }
        probe();
    }

    std::string script() const { return script_.str(); }
    // The runner's options that replay this session.
    std::string options() const {
        return "--seed " + std::to_string(options_.seed) + " --lang " + options_.language;
    }

  private:
    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }

    // Runs a runner line and keeps it for the replay. A press of a control that is
    // not on screen now (a panel's button while the panel is closed) changes nothing:
    // the replay keeps it as a comment. A failed expect is a finding.
    bool line(const std::string& l, bool press = false) {
        std::string error;
        int code = 2;
        if (sim_->runLine(l, error, code)) {
            script_ << l << "\n";
            if (press) ++pressed_, ++totals.presses;
            return true;
        }
        if (code == 2 || l.rfind("expect", 0) == 0) {
            script_ << l << "\n";
            throw Failure{l + ": " + error};
        }
        script_ << "# " << l << "   (not on screen)\n";
        return false;
    }
    void press(const std::string& control) { line("click " + control, true); }

    ordered_json dump() { return sim_->dump(); }

    // A level of any set, most often one with more to do than the first few.
    void enterLevel() {
        set_ = uniform(1, 4);
        level_ = uniform(0, 4) ? uniform(1, 100) : uniform(1, 3);
        // Now and then the level's own hint mark is damaged: winning it must still open the next.
        if (uniform(0, 3) == 0)
            line("store set cluesItem" + std::to_string((set_ - 1) * 100 + level_) + " int " +
                 std::to_string(uniform(0, 1) ? 2 : -1));
        line("play " + std::to_string(set_) + " " + std::to_string(level_));
        loads_ = sim_->engine().screenLoads();
        recordColours();
        following_ = uniform(0, 1) == 0;
    }

    // Half the levels are played along their stored shortest solution, with the
    // mashing in between, so that levels are won and circles erased right next to
    // hints, undo, reloads and the panels: the next move is the one that follows as
    // many moves as the board's history holds (undo and reload step back along it).
    bool solutionStep(const ordered_json& d) {
        if (!following_) return false;
        const std::vector<std::string>& moves = storedSolution(set_, level_);
        const size_t done = d["undo"].value("moves", 0);
        if (done >= moves.size()) return false;
        line(moves[done], true);
        return true;
    }

    // The palette colour of each circle as the level starts (a reload starts it again).
    void recordColours() {
        colours_.clear();
        const ordered_json d = dump();
        // Taken once the board has appeared and before hints draw their discs; until then
        // the palette alone is checked.
        if (!onPlayScreen(d) || !d["hints"]["showing"].empty() || !d["hints"].value("clueFinish", true) ||
            d["flags"].value("appearing", 1) != 0 || !d["flags"].value("generationend", false))
            return;
        for (const auto& c : d["circles"])
            if (c.value("present", false) && !c.value("modification", false))
                colours_[c.value("pos", -1)] = c.value("body", "");
    }

    // One random control, pressed as a player would: on its button on screen.
    void mash() {
        const ordered_json d = dump();
        if (!onPlayScreen(d)) {
            // Left the level (BACK, the back key, the win's tap after level 100): come back.
            return enterLevel();
        }
        if (d.value("levelIsend", false) && uniform(0, 2) == 0) {
            // The win panel shows: a tap anywhere goes on to the next level.
            line("down 540 1200", true);
            line("up 540 1200");
            line("frames 3");
            return enterLevelAfterLoad();
        }
        if (uniform(0, 1) == 0 && solutionStep(d)) return;
        switch (uniform(0, 23)) {
            case 0:
            case 1:
                return press("ClueButton");  // HINTS, or OK while hints show
            case 2:
                return press("YesClue");
            case 3:
                return press("NoClue");
            case 4:
            case 5:
                return press("HelpButton");  // HeLP, or OK while the help shows
            case 6:
                return press("BackButton");
            case 7:
                return press("ReloadButton");
            case 8:
                return press(uniform(0, 2) ? "NoReload" : "YesReload");
            case 9:
            case 10:
                return press("CancelButton");
            case 11:
                return press("OkTuto");
            case 12:
                if (uniform(0, 5) == 0) line("key back", true);
                return;
            case 13:
            case 14:
            case 15:
                // Along a solution, other swipes are rarer so that the path is kept a while.
                if (following_ && uniform(0, 3)) return;
                if (aimedSwipe(d)) return;
                [[fallthrough]];
            case 16:
            case 17: {
                if (following_ && uniform(0, 3)) return;
                const int cells = columnsOf(d) == 7 ? 63 : 36;
                line("swipe " + std::to_string(uniform(0, cells - 1)) + " " + kDirections[uniform(0, 3)] +
                         " " + std::to_string(uniform(20, 160)),
                     true);
                return;
            }
            case 18:
            case 19:
                line("frames " + std::to_string(uniform(0, 12)));
                return;
            case 20:
            case 21:
                line("wait " + std::to_string(uniform(0, 30) / 10.0).substr(0, 3));
                return;
            case 22:
                // Leave by another way now and then: a new level, or the same one again.
                if (uniform(0, 3) == 0) enterLevel();
                return;
            default:
                line("frames 1");
                return;
        }
    }

    void enterLevelAfterLoad() {
        if (sim_->engine().screenLoads() != loads_) {
            loads_ = sim_->engine().screenLoads();
            const ordered_json d = dump();
            if (onPlayScreen(d)) {
                set_ = setOf(d["number"].get<int>());
                const ordered_json& l = d["level"];
                level_ = l.is_number()   ? l.get<int>()
                         : l.is_string() ? std::atoi(l.get<std::string>().c_str())
                                         : 0;
                recordColours();
                following_ = uniform(0, 1) == 0;
            }
        }
    }

    static int setOf(int screen) {
        for (int s = 0; s < 4; ++s)
            if (kPlayScreen[s] == screen) return s + 1;
        return 0;
    }

    // A tile next to a circle of its colour with the same number (the move that
    // erases it), or one step towards such a circle: circles go, and undo, hints and
    // reloads land next to erasures.
    bool aimedSwipe(const ordered_json& d) {
        const int columns = columnsOf(d);
        std::vector<std::pair<int, const char*>> moves;
        for (const auto& t : d["tiles"]) {
            if (!t.value("present", false) || t.value("kind", "") != "basic") continue;
            const int p = t.value("pos", -1);
            for (const auto& c : d["circles"]) {
                if (!c.value("present", false) || c.value("body", "") != t.value("body", "")) continue;
                const int q = c.value("pos", -1);
                const int dx = q % columns - p % columns, dy = q / columns - p / columns;
                if (dx != 0 && (dy == 0 || uniform(0, 1)))
                    moves.emplace_back(p, dx < 0 ? "left" : "right");
                else if (dy != 0)
                    moves.emplace_back(p, dy < 0 ? "up" : "down");
            }
        }
        if (moves.empty()) return false;
        const auto& [cell, direction] = moves[uniform(0, static_cast<int>(moves.size()) - 1)];
        line("swipe " + std::to_string(cell) + " " + direction, true);
        // Taken back at once now and then: undo lands while a circle it erased still fades.
        if (uniform(0, 3) == 0) {
            line("frames " + std::to_string(uniform(4, 14)));
            press("CancelButton");
        }
        return true;
    }

    // What only grows: each set's open levels and the points; a level won opens the next.
    void checkProgress() {
        auto& store = sim_->engine().store();
        for (auto& [key, most] : seen_) {
            const int now = store.getInt(key, 0);
            if (now < most) line("expect store:" + key + " " + std::to_string(most));
            most = now;
        }
        // Read from the controller itself: this runs after every press, the dump is slow.
        const vulmek::PlayController* gm = vulmek::PlayController::current(sim_->engine());
        if (!gm || !gm->started()) return;
        if (gm->numberCircle() == 0 && set_ >= 1 && level_ >= 1 && level_ <= 100) {
            line("frames 1");
            const std::string key = "Score" + std::to_string(set_);
            if (store.getInt(key, 0) < level_ + 1)
                line("expect store:" + key + " " + std::to_string(level_ + 1));
            // The win reads the level's hint mark: from then on it is 0 or 1.
            const std::string mark = "cluesItem" + std::to_string((set_ - 1) * 100 + level_);
            if (const int m = store.getInt(mark, 0); m != 0 && m != 1) line("expect store:" + mark + " 1");
            if (!won_) ++totals.wins;
            won_ = true;
        } else {
            won_ = false;
        }
    }

    // Closes what is open as a player would and waits for the game to come to rest; then
    // checks the board and tries the controls that must always work at rest.
    void probe() {
        ++totals.probes;
        for (int i = 0; i < 12; ++i) {
            const ordered_json d = dump();
            if (!onPlayScreen(d)) return;
            if (d.value("levelIsend", false) || d["numberCircle"].get<int>() == 0) return;
            const ordered_json& p = d["panels"];
            const ordered_json& h = d["hints"];
            if (p.value("confirm", false))
                press("NoReload");
            else if (p.value("help", false) && !p.value("transitionOn", false))
                press("HelpButton");
            else if (p.value("clue", false))
                press("NoClue");
            else if (h.value("clueOn", false) && !h.value("clueFinish", true))
                press("ClueButton");
            else if (p.value("tutorial", false))
                press("OkTuto");
            else if (!p.value("help", false) && h.value("clueFinish", true) &&
                     !p.value("transitionOn", false))
                break;
            line("wait 0.5");
        }
        line("wait 2.5");
        enterLevelAfterLoad();
        ordered_json d = dump();
        if (!onPlayScreen(d)) return;
        if (d.value("levelIsend", false) || d["numberCircle"].get<int>() == 0) return;
        // Everything has come to rest: every panel closed, no hints, no undo, no slide.
        for (const char* e : {"panels.help false", "panels.confirm false", "panels.clue false",
                              "panels.tutorial false", "panels.transitionOn false", "hints.clueOn false",
                              "hints.clueFinish true", "undo.cancelActive false", "undo.cancelOn false",
                              "teleportationIsWorking false", "flags.appearing 0"})
            line(std::string("expect ") + e);
        // The count follows the board, and every circle shows its palette colour.
        int present = 0;
        for (const auto& c : d["circles"]) {
            if (!c.value("present", false) || c.value("modification", false)) continue;
            ++present;
            const int pos = c.value("pos", -1);
            const std::string body = c.value("body", "");
            bool palette = false;
            for (const char* k : kPalette) palette = palette || body == k;
            const auto it = colours_.find(pos);
            if (it != colours_.end() ? body != it->second : !palette)
                line("expect circles.pos=" + std::to_string(pos) + ".body \"" +
                     (it != colours_.end() ? it->second : std::string("a palette colour")) + "\"");
        }
        line("expect numberCircle " + std::to_string(present));
        if (colours_.empty()) recordColours();
        switch (following_ ? uniform(3, 7) : uniform(0, 5)) {
            case 0:
            case 1:
            case 2:
                return probeSwipe(d);
            case 6:
            case 7:
            case 3:
            case 4:
                return probeHelp(d);
            default:
                return probeBack();
        }
    }

    // A basic tile with an empty cell beside it moves there.
    void probeSwipe(const ordered_json& d) {
        const int columns = columnsOf(d), cells = columns == 7 ? 63 : 36;
        std::set<int> taken;
        for (const char* list : {"tiles", "circles"})
            for (const auto& e : d[list])
                if (e.value("present", false)) taken.insert(e.value("pos", -1));
        for (const auto& c : d["cells"]) taken.insert(c.get<int>());
        std::vector<std::tuple<int, int, int, const char*>> legal;  // layout, from, to, direction
        for (const auto& t : d["tiles"]) {
            if (!t.value("present", false) || t.value("kind", "") != "basic") continue;
            const int p = t.value("pos", -1);
            const std::pair<int, const char*> steps[] = {
                {-1, "left"}, {1, "right"}, {-columns, "up"}, {columns, "down"}};
            for (const auto& [step, name] : steps) {
                const int q = p + step;
                if (q < 0 || q >= cells || ((step == 1 || step == -1) && q / columns != p / columns))
                    continue;
                if (!taken.count(q)) legal.emplace_back(t.value("layout", -1), p, q, name);
            }
        }
        if (legal.empty()) return;
        const auto& [layout, from, to, direction] = legal[uniform(0, static_cast<int>(legal.size()) - 1)];
        line("swipe " + std::to_string(from) + " " + direction, true);
        line("wait 1");
        line("expect tiles.layout=" + std::to_string(layout) + ".pos " + std::to_string(to));
        ++totals.swipesMoved;
    }

    // HeLP opens the help; its OK closes it and the board stands where it stood.
    void probeHelp(const ordered_json& before) {
        press("HelpButton");
        line("expect panels.help true");
        line("wait 2.1");
        press("HelpButton");
        line("expect panels.help false");
        line("wait 2.1");
        const ordered_json after = dump();
        for (size_t i = 0; i < before["tiles"].size() && i < after["tiles"].size(); ++i)
            if (!(before["tiles"][i]["pos"] == after["tiles"][i]["pos"]) ||
                !(before["tiles"][i]["over"] == after["tiles"][i]["over"]))
                line("expect tiles." + std::to_string(i) + ".over " + before["tiles"][i]["over"].dump());
        if (after.contains("panels") && before["panels"].contains("boardPlateX"))
            line("expect panels.boardPlateX " + before["panels"]["boardPlateX"].dump());
        ++totals.helpShown;
    }

    // BACK asks to go back to the list, and YES goes there; then the player comes back.
    void probeBack() {
        press("BackButton");
        line("expect panels.confirm true");
        line(std::string("expect-text panels.question ") + kBackQuestion[language_]);
        line("wait 0.3");
        press("YesReload");
        line("frames 3");
        line("expect number " + std::to_string(kListScreen[set_ - 1]));
        ++totals.backToList;
        enterLevel();
    }

    std::mt19937_64 random_;
    long presses_, pressed_ = 0;
    int language_ = 0;
    vulmek::SimOptions options_;
    std::ostringstream out_;
    std::unique_ptr<vulmek::Sim> sim_;
    std::ostringstream script_;
    int set_ = 1, level_ = 1;
    std::uint64_t loads_ = 0;
    std::map<int, std::string> colours_;
    std::map<std::string, int> seen_;
    bool won_ = false;
    bool following_ = false;
};

std::uint64_t number(const char* text, const char* option) {
    char* end = nullptr;
    const unsigned long long v = std::strtoull(text, &end, 10);
    if (!*text || *end || text[0] == '-') {
        std::cerr << "vulmek-mash: " << option << " needs a whole number, not \"" << text << "\"\n";
        std::exit(2);
    }
    return v;
}

}  // namespace

int main(int argc, char** argv) {
    std::uint64_t sessions = 4, presses = 300, seed = 1;
    std::string data = VULMEK_SOURCE_DIR;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) {
            std::cerr << "usage: vulmek-mash [--sessions N] [--presses N] [--seed S] [--data DIR]\n";
            return 2;
        }
        if (a == "--sessions")
            sessions = number(argv[++i], "--sessions");
        else if (a == "--presses")
            presses = number(argv[++i], "--presses");
        else if (a == "--seed")
            seed = number(argv[++i], "--seed");
        else if (a == "--data")
            data = argv[++i];
        else {
            std::cerr << "vulmek-mash: unknown option " << a << "\n";
            return 2;
        }
    }
    dataRoot = data;
    char tmpl[] = "/tmp/vulmek-mash-XXXXXX";
    const char* dir = ::mkdtemp(tmpl);
    if (!dir) {
        std::cerr << "vulmek-mash: cannot make a temporary folder\n";
        return 2;
    }
    const auto started = std::chrono::steady_clock::now();
    int failed = 0;
    for (std::uint64_t s = 0; s < sessions; ++s) {
        const std::uint64_t sessionSeed = seed + s;
        std::string script, replay;
        try {
            Session session(sessionSeed, static_cast<long>(presses), data, dir);
            try {
                session.run();
            } catch (const Failure&) {
                script = session.script();
                replay = session.options();
                throw;
            }
        } catch (const Failure& f) {
            ++failed;
            const std::string path = std::string(dir) + "/mash-" + std::to_string(sessionSeed) + ".sim";
            std::ofstream(path) << script;
            std::cerr << "vulmek-mash: session " << sessionSeed << ": " << f.what
                      << "\n  replay: vulmek-sim --data " << data << " " << replay << " " << path << "\n";
        }
    }
    std::remove((std::string(dir) + "/mash-settings.json").c_str());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << "vulmek-mash: " << sessions << " sessions, " << totals.presses << " presses, " << failed
              << " failed (" << totals.probes << " times at rest, " << totals.swipesMoved << " swipes moved, "
              << totals.helpShown << " help shown, " << totals.backToList << " back to the list, "
              << totals.wins << " wins; " << static_cast<long>(seconds) << " s)\n";
    if (!failed) ::rmdir(dir);
    return failed ? 1 : 0;
}
