// The headless runner: options, script interpreter and the dump.
#include "app/sim/Sim.h"

#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <sstream>

#include "engine/render/Particles.h"
#include "engine/render/Screenshot.h"
#include "shell/Game.h"
#include "shell/Inspect.h"
#include "shell/menus/MenuRegistration.h"

namespace vulmek {

using nlohmann::ordered_json;

// One table of every command, the runner's own and the layers': a line runs
// the entry of its first word.
std::map<std::string, Sim::Entry>& Sim::commands() {
    // Built on the first call, so the table exists whichever source asks for it first. down, up
    // and move share one handler, which tells them apart by the line's first word.
    static std::map<std::string, Entry> table = {
        {"wait", &Sim::commandWait},   {"frames", &Sim::commandFrames}, {"screen", &Sim::commandScreen},
        {"store", &Sim::commandStore}, {"dump", &Sim::commandDump},     {"down", &Sim::commandPointer},
        {"up", &Sim::commandPointer},  {"move", &Sim::commandPointer},  {"click", &Sim::commandClick},
        {"call", &Sim::commandCall},   {"key", &Sim::commandKey},       {"shot", &Sim::commandShot},
        {"log", &Sim::commandLog},     {"expect", &Sim::commandExpect},
    };
    return table;
}

// The layers' commands join the table once, before the first runner needs them.
void registerLayerCommands() {
    // A static's initialiser runs once, so building a second Sim does not register again. The
    // layers use the same addCommand, where a later entry under an existing name replaces the
    // earlier one, so a layer's command needs a name of its own.
    static const bool commandsRegistered = [] {
        registerBoardCommands();
        registerPlayCommands();
        registerMenuCommands();
        return true;
    }();
    (void)commandsRegistered;
}

std::vector<std::string> Sim::commandNames() {
    // Registering here lets the list include the layers' commands even when no Sim has been built.
    // The names come out sorted, because the table is a std::map.
    registerLayerCommands();
    std::vector<std::string> names;
    for (const auto& [name, entry] : commands()) names.push_back(name);
    return names;
}

// Wraps a layer's shorter signature in the one the table stores, so runLine calls both kinds
// alike.
void Sim::addCommand(std::string name, Command c) {
    // A layer's command reads its arguments only; an error that is not a usage
    // line is a failed check (exit code 1).
    commands()[std::move(name)] = [c = std::move(c)](Sim& sim, const std::vector<std::string>& w,
                                                     const std::string&, std::string& error, int& code) {
        // Drops the command's own name: "play 1 13" reaches the layer as {"1", "13"}.
        if (c(sim, std::vector<std::string>(w.begin() + 1, w.end()), error)) return true;
        // runLine has set code to 2 beforehand, and a text that starts with "usage" leaves it so.
        // "swipe: this screen has no cell 9" turns it into 1. The wording of a layer's error
        // therefore decides the exit code.
        if (error.rfind("usage", 0) != 0) code = 1;
        return false;
    };
}

std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::string cur;
    // any records that a word has begun, even if it holds no characters: label TAG "" must give
    // three words, the last one empty. Testing cur.empty() instead would lose it.
    bool quoted = false, any = false;
    for (char c : line) {
        if (c == '"') {
            // Quotes switch blanks between separator and text and are not kept, so a"b c"d is the
            // single word ab cd. A quote left open runs to the end of the line.
            quoted = !quoted;
            any = true;
        } else if (!quoted && (c == ' ' || c == '\t' || c == '\r')) {
            if (any) words.push_back(cur);
            cur.clear();
            any = false;
        } else {
            cur += c;
            any = true;
        }
    }
    // The last word has no blank after it to push it.
    if (any) words.push_back(cur);
    return words;
}

// The order matters: the platform needs the store's path, and the engine needs the platform with
// its data root set and the registry filled.
Sim::Sim(SimOptions opts, std::ostream& out) : opts_(std::move(opts)), out_(out) {
    std::string storePath = opts_.storePath;
    if (storePath.empty()) {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array, not a
        // pointer to a literal.
        char tmpl[] = "/tmp/vulmek-sim-XXXXXX";
        if (char* d = ::mkdtemp(tmpl)) {
            // Set just for a folder made here. The destructor goes by it, so a settings file named
            // in the options survives the run.
            tempDir_ = d;
            storePath = tempDir_ + "/settings.json";
        } else {
            storePath = "/tmp/vulmek-sim-settings-" + std::to_string(::getpid()) + ".json";
        }
    }
    platform_ = std::make_unique<eng::HeadlessPlatform>(std::make_unique<eng::FileStoreBackend>(storePath),
                                                        opts_.size, opts_.language);
    platform_->echoLog = opts_.echoLog;
    platform_->resources.setRoot(opts_.dataRoot.empty() ? eng::ResourceDir::findDataRoot(nullptr)
                                                        : opts_.dataRoot);
    if (!opts_.levelsDir.empty()) platform_->resources.overridePrefix("leveldata/", opts_.levelsDir);
    registerLayerCommands();
    registerBehaviours(registry_);
    engine_ = std::make_unique<eng::Engine>(*platform_, registry_, screenTable(), opts_.seed);
    engine_->setScreenBuilder(screenBuilder(registry_));
}

Sim::~Sim() {
    // Must come before the removal below: the flush writes settings.json, and rmdir takes away
    // nothing but an empty folder.
    engine_.reset();  // flushes the store
    if (!tempDir_.empty()) {
        ::unlink((tempDir_ + "/settings.json").c_str());
        ::rmdir(tempDir_.c_str());
    }
}

void Sim::start() {
    // The loop after this is bounded, so a screen 0 that never hands over cannot hang the runner.
    engine_->boot(0);
    // Screen 0 hands over to the home screen; run until that screen has started.
    for (int i = 0; i < 300 && engine_->screenNumber() == 0; ++i) engine_->frame();
    engine_->frame();
}

void Sim::frames(int n) {
    // A quit ends the run early, so a caller cannot count on n frames having passed. Zero or a
    // negative n runs none.
    for (int i = 0; i < n && !platform_->quitRequested(); ++i) {
        engine_->frame();
        // With no window nothing draws between shots, so move the particles here
        // to keep screenshots true to the time that has passed. A presenter (the
        // frame benchmarks) draws every frame and moves them itself.
        if (engine_->presenter() != nullptr) continue;
        // Follows frame(), so that deltaTime() is that of the frame just run. The survivors hang
        // from a root of their own and need their own pass.
        eng::advanceParticles(engine_->screenRoot(), engine_->deltaTime());
        eng::advanceParticles(engine_->survivorRoot(), engine_->deltaTime());
    }
}

void Sim::waitSeconds(double s) {
    // Frames of 1/30 s until at least s seconds have passed (rounded to the nearest frame).
    const int n = static_cast<int>(std::lround(s / platform_->frameSeconds));
    // With frames of 1/30 s, 0.5 s is 15 frames, while 0.01 s is 0.3 of a frame and runs none. The
    // count must fit an int; commandWait checks that before it calls.
    frames(n);
}

ordered_json Sim::dump() {
    // A new document on each call: a pointer that walk returns is good just as long as the caller
    // keeps this copy.
    ordered_json j;
    inspect(*engine_, j);
    return j;
}

void Sim::tapWorld(eng::Vec2 world) {
    // Worked out once, before any frame runs: press and release land on the same pixel even if the
    // element moves in between.
    const eng::Vec2 px = engine_->worldToScreen(world);
    platform_->pointerDown(px);
    // Press and release get a frame each, so the game sees the button held before it sees it let
    // go.
    frames(1);
    platform_->pointerUp(px);
    frames(1);
}

namespace {

bool parseFloat(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // *end == 0 demands that the whole word was read, so "3x" fails. An empty word would pass that
    // test, hence s.empty(). "1e999" reads as infinity and is refused with nan. out is written
    // even on failure.
    return !s.empty() && end && *end == 0 && std::isfinite(out);
}

bool parseInt(const std::string& s, long long& out) {
    char* end = nullptr;
    // strtoll sets errno on a failure but does not clear it on success, so an old ERANGE would
    // refuse a good number. Without the ERANGE test, a number too long for 64 bits would pass as
    // the clamped limit.
    errno = 0;
    out = std::strtoll(s.c_str(), &end, 10);
    return !s.empty() && end && *end == 0 && errno != ERANGE;
}

// A whole number that fits an int: "4294967297" must not wrap round to 1.
bool parseSmallInt(const std::string& s, long long& out) {
    return parseInt(s, out) && out >= INT_MIN && out <= INT_MAX;
}

// The byte offset of the first byte that is not part of valid UTF-8, or npos.
size_t invalidUtf8At(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The top bits of the first byte give the length: 0xC3 is 110 00011, so two bytes. A
        // continuation byte (0x80 to 0xBF) cannot start a character and gives 0.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // The second test catches a character cut off by the end of the text, and keeps the loop
        // below from reading past it.
        if (len == 0 || i + len > s.size()) return i;
        uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        for (size_t k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 0x2) return i;
            // Each continuation byte adds six bits: 0xC3 0xA9 gives 3, then 3 * 64 + 0x29 = 0xE9.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, UTF-16 surrogates and code points past U+10FFFF are not UTF-8 either.
        const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        // least is indexed by length. 0xC0 0xAF decodes to 0x2F, which fits one byte and is below
        // the 0x80 that two bytes must reach, so it is refused.
        if (cp < least[len] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return i;
        i += len;
    }
    return std::string::npos;
}

// The check of a command's word count: false, with the usage line as the error,
// when the line has not exactly n words (the command's name included).
auto usageCheck(const std::vector<std::string>& w, std::string& error) {
    // The lambda holds references, so it must not outlive the command that asked for it. The count
    // comes with each call because one command may have several forms, as store does.
    return [&w, &error](size_t n, const char* usage) {
        if (w.size() != n) {
            error = std::string("usage: ") + usage;
            return false;
        }
        return true;
    };
}

// Walks a dotted path through the dump. A segment "field=value" on an array
// picks its first object whose field prints as value.
const ordered_json* walk(const ordered_json& root, const std::string& path) {
    // The result points into root, so the caller must keep that document alive while using it.
    const ordered_json* cur = &root;
    std::stringstream ss(path);
    std::string seg;
    // The path is cut at each dot before anything else is looked at, so neither a key nor the
    // value of a "field=value" segment can contain one.
    while (std::getline(ss, seg, '.')) {
        if (cur->is_object()) {
            auto it = cur->find(seg);
            if (it == cur->end()) return nullptr;
            cur = &*it;
        } else if (cur->is_array()) {
            auto eq = seg.find('=');
            if (eq != std::string::npos) {
                // Split at the first "=", so the wanted value may hold more of them: name=a=b
                // looks for "a=b".
                const std::string field = seg.substr(0, eq), want = seg.substr(eq + 1);
                const ordered_json* found = nullptr;
                for (auto& el : *cur) {
                    // The contains test must stay ahead of el[field]: on a const JSON object,
                    // operator[] requires the key to exist.
                    if (!el.is_object() || !el.contains(field)) continue;
                    const auto& v = el[field];
                    // Strings compare without their JSON quotes, so level=13 finds both the number
                    // 13 and the text "13".
                    if ((v.is_string() ? v.get<std::string>() : v.dump()) == want) {
                        found = &el;
                        break;
                    }
                }
                if (!found) return nullptr;
                cur = found;
            } else {
                long long idx;
                // Indexes count from 0, and a negative one does not count from the end.
                if (!parseInt(seg, idx) || idx < 0 || static_cast<size_t>(idx) >= cur->size()) return nullptr;
                cur = &(*cur)[static_cast<size_t>(idx)];
            }
        } else {
            // The path goes on but the value is a plain one, with nothing inside it to step into.
            return nullptr;
        }
    }
    return cur;
}

// got is the dump's value, want the script's. Labels are text, so a number in
// the script also matches a text that spells exactly that number.
bool sameValue(const ordered_json& got, const ordered_json& want) {
    // The tolerance lets 3 equal 3.0 and absorbs the rounding of computed floats.
    if (got.is_number() && want.is_number()) return std::fabs(got.get<double>() - want.get<double>()) < 1e-6;
    // The text "5" matches the number 5, but "05" and "+5" do not, as dump() writes the number
    // plainly.
    if (got.is_string() && want.is_number_integer()) return got.get<std::string>() == want.dump();
    // The reverse is strict: a quoted "5" in the script does not match the number 5 in the dump.
    return got == want;
}

ordered_json parseValue(const std::string& text) {
    try {
        // JSON is tried first, so 5, true, null and "5" keep their types. Text such as 5 stars is
        // not one JSON value, so it throws and the whole of it becomes a string.
        return ordered_json::parse(text);
    } catch (const std::exception&) {
        return text;  // a bare word is a string
    }
}

ordered_json storeValue(eng::SettingsStore& store, const std::string& key) {
    auto it = store.values().find(key);
    // A missing key reads as JSON null, so "expect store:KEY null" checks that nothing is saved.
    if (it == store.values().end()) return nullptr;
    if (auto* i = std::get_if<int32_t>(&it->second)) return *i;
    // Print a float as its shortest decimal (0.3, not 0.30000001192092896).
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, std::get<float>(it->second));
    // to_chars writes no terminating zero, so the string is built from the end it reports.
    return std::strtod(std::string(buf, res.ptr).c_str(), nullptr);
}

}  // namespace

bool Sim::runLine(const std::string& rawLine, std::string& error, int& code) {
    // The default is 2, for a line that cannot be run as written; commands lower it to 1 when the
    // line was fine but the game did not do or show what it asked.
    code = 2;
    std::string line = rawLine;
    if (auto hash = line.find('#'); hash != std::string::npos) {
        // A "#" inside quotes is text, not a comment.
        bool quoted = false;
        size_t cut = std::string::npos;
        for (size_t i = 0; i < line.size(); ++i) {
            // Quotes toggle as they do in splitWords, so both agree on what is quoted: log "a # b"
            // # c keeps "a # b" and drops the rest.
            if (line[i] == '"') quoted = !quoted;
            if (line[i] == '#' && !quoted) {
                cut = i;
                break;
            }
        }
        if (cut != std::string::npos) line = line.substr(0, cut);
    }
    auto w = splitWords(line);
    // A blank line, or one that held just a comment, succeeds and runs no frame.
    if (w.empty()) return true;
    auto it = commands().find(w[0]);
    if (it == commands().end()) {
        error = "unknown command \"" + w[0] + "\"";
        return false;
    }
    // The line goes along with its words because expect needs the quotes that splitWords has
    // removed.
    return it->second(*this, w, line, error, code);
}

// ------------------------------------------------------------------ the core commands

bool Sim::commandWait(const std::vector<std::string>& w, const std::string&, std::string& error, int&) {
    auto need = usageCheck(w, error);
    double s;
    if (!need(2, "wait SECONDS")) return false;
    if (!parseFloat(w[1], s) || s < 0) {
        error = "wait: \"" + w[1] + "\" is not a number of seconds";
        return false;
    }
    // Keeps the frame count within an int before waitSeconds converts it; at 1/30 s a frame the
    // limit is about 71.6 million seconds.
    if (s / platform_->frameSeconds > INT_MAX) {
        error = "wait: \"" + w[1] + "\" seconds is more frames than a wait can run";
        return false;
    }
    waitSeconds(s);
    return true;
}

bool Sim::commandFrames(const std::vector<std::string>& w, const std::string&, std::string& error, int&) {
    auto need = usageCheck(w, error);
    long long n;
    if (!need(2, "frames N")) return false;
    if (!parseSmallInt(w[1], n) || n < 0) {
        error = "frames: \"" + w[1] + "\" is not a number of frames (0 to " + std::to_string(INT_MAX) + ")";
        return false;
    }
    frames(static_cast<int>(n));
    return true;
}

bool Sim::commandScreen(const std::vector<std::string>& w, const std::string&, std::string& error, int&) {
    auto need = usageCheck(w, error);
    long long n;
    if (!need(2, "screen N")) return false;
    if (!parseSmallInt(w[1], n) || !engine_->screenInfo(static_cast<int>(n))) {
        error = "screen: no screen number \"" + w[1] + "\" (0 to 16)";
        return false;
    }
    // Loads are counted, rather than screen numbers compared, because reloading the current screen
    // leaves its number unchanged. The count is taken before the request, so that no load is
    // missed.
    const uint64_t loads = engine_->screenLoads();
    engine_->loadScreen(static_cast<int>(n));
    for (int i = 0; i < 300 && engine_->screenLoads() == loads; ++i) frames(1);
    frames(1);  // the new screen's start step
    return true;
}

bool Sim::commandStore(const std::vector<std::string>& w, const std::string&, std::string& error, int&) {
    auto need = usageCheck(w, error);
    // Guarantees w[1] and w[2] for the branches below; each form then checks its exact count.
    if (w.size() < 3) {
        error = "usage: store set KEY int|float VALUE | store get KEY | store del KEY";
        return false;
    }
    auto& store = engine_->store();
    if (w[1] == "set") {
        if (!need(5, "store set KEY int|float VALUE")) return false;
        if (w[3] == "int") {
            long long v;
            // Read as 64 bits first, so 2147483648 is refused rather than wrapped to a negative
            // number.
            if (!parseInt(w[4], v) || v < INT32_MIN || v > INT32_MAX) {
                error = "store set: \"" + w[4] + "\" is not a 32-bit integer";
                return false;
            }
            store.setInt(w[2], static_cast<int32_t>(v));
        } else if (w[3] == "float") {
            double v;
            if (!parseFloat(w[4], v)) {
                error = "store set: \"" + w[4] + "\" is not a number";
                return false;
            }
            // A float store cannot hold it: refused here rather than saved as inf (and read back as null).
            if (std::fabs(v) > FLT_MAX) {
                error = "store set: \"" + w[4] + "\" is outside the range of a float (about 3.4e38)";
                return false;
            }
            store.setFloat(w[2], static_cast<float>(v));
        } else {
            error = "store set: the type must be int or float, not \"" + w[3] + "\"";
            return false;
        }
        return true;
    }
    if (w[1] == "get") {
        if (!need(3, "store get KEY")) return false;
        ordered_json j;
        j["store"] = w[2];
        // A key that is not in the store prints as null and is no error.
        j["value"] = storeValue(store, w[2]);
        out_ << j.dump() << "\n";
        return true;
    }
    if (w[1] == "del") {
        if (!need(3, "store del KEY")) return false;
        store.deleteKey(w[2]);
        return true;
    }
    error = "store: unknown operation \"" + w[1] + "\" (set, get, del)";
    return false;
}

bool Sim::commandDump(const std::vector<std::string>& w, const std::string&, std::string& error, int&) {
    auto need = usageCheck(w, error);
    if (!need(1, "dump")) return false;
    out_ << dump().dump() << "\n";
    return true;
}

bool Sim::commandPointer(const std::vector<std::string>& w, const std::string&, std::string& error, int&) {
    auto need = usageCheck(w, error);
    const std::string& cmd = w[0];
    double x, y;
    if (!need(3, "down|up|move X Y")) return false;
    // The range is checked while the numbers are still doubles: converting one past float range is
    // undefined.
    if (!parseFloat(w[1], x) || !parseFloat(w[2], y) || std::fabs(x) > FLT_MAX || std::fabs(y) > FLT_MAX) {
        error = cmd + ": X and Y must be numbers (screen pixels)";
        return false;
    }
    const eng::Vec2 p{static_cast<float>(x), static_cast<float>(y)};
    if (cmd == "down")
        platform_->pointerDown(p);
    else if (cmd == "up")
        platform_->pointerUp(p);
    else
        platform_->pointerMove(p);
    // One frame for each event, so a down and an up on successive lines are seen in separate
    // frames.
    frames(1);
    return true;
}

bool Sim::commandClick(const std::vector<std::string>& w, const std::string&, std::string& error, int& code) {
    auto need = usageCheck(w, error);
    if (!need(2, "click NAME")) return false;
    eng::Element* e = nullptr;
    if (w[1].rfind("level:", 0) == 0) {
        // A level button: the one whose text is N, scrolled into view first.
        long long n;
        if (!parseSmallInt(w[1].substr(6), n)) {
            error = "click: \"" + w[1] + "\" is not level:NUMBER";
            return false;
        }
        e = findLevelButton(*engine_, static_cast<int>(n));
    } else {
        // A name wins over a tag when both would match.
        e = engine_->find(w[1]);
        if (!e) e = engine_->findWithTag(w[1]);
    }
    if (!e) {
        error = "click: no active element named or tagged \"" + w[1] + "\"";
        // The line itself is well formed, so a missing element counts as a failed check, not a
        // script error.
        code = 1;
        return false;
    }
    // Read after the search, since finding a level button may have scrolled it to a new place. The
    // tap then goes through the pointer, as a player's does.
    const eng::Vec3 p = e->worldPosition();
    tapWorld({p.x, p.y});
    return true;
}

bool Sim::commandCall(const std::vector<std::string>& w, const std::string&, std::string& error, int& code) {
    auto need = usageCheck(w, error);
    if (!need(2, "call HANDLER")) return false;
    // Runs no frame itself, unlike click or key: effects that need time show after a later frames
    // or wait.
    if (!engine_->callHandler(w[1])) {
        error = "call: no component of this screen offers \"" + w[1] + "\"";
        code = 1;
        return false;
    }
    return true;
}

bool Sim::commandKey(const std::vector<std::string>& w, const std::string&, std::string& error, int&) {
    static const std::pair<const char*, eng::Key> kPlayKeys[] = {
        {"tab", eng::Key::Tab},     {"shift-tab", eng::Key::ShiftTab},
        {"left", eng::Key::Left},   {"right", eng::Key::Right},
        {"up", eng::Key::Up},       {"down", eng::Key::Down},
        {"enter", eng::Key::Enter}, {"escape", eng::Key::Escape}};
    // A letter is a single character and the named keys are longer, so the two forms cannot be
    // confused.
    const bool letter = w.size() == 2 && w[1].size() == 1 && w[1][0] >= 'a' && w[1][0] <= 'z';
    const eng::Key* playKey = nullptr;
    if (w.size() == 2)
        for (const auto& [name, k] : kPlayKeys)
            if (w[1] == name) playKey = &k;
    if (w.size() != 2 || (w[1] != "back" && !letter && !playKey)) {
        error = "usage: key back | key LETTER (a to z) | key tab|shift-tab|left|right|up|down|enter|escape";
        return false;
    }
    if (letter)
        platform_->pressKey(w[1][0]);
    else if (playKey)
        platform_->pressKey(*playKey);
    else
        platform_->pressBack();
    frames(1);
    return true;
}

bool Sim::commandShot(const std::vector<std::string>& w, const std::string&, std::string& error, int& code) {
    auto need = usageCheck(w, error);
    if (!need(2, "shot FILE.png")) return false;
    std::string err;
    if (!eng::saveScreenshot(*engine_, w[1], err)) {
        error = "shot: " + err;
        code = 1;
        return false;
    }
    return true;
}

bool Sim::commandLog(const std::vector<std::string>& w, const std::string&, std::string&, int&) {
    std::string text;
    // Words are joined with one blank each, so spacing survives inside quotes alone.
    for (size_t i = 1; i < w.size(); ++i) text += (i > 1 ? " " : "") + w[i];
    out_ << text << "\n";
    return true;
}

bool Sim::commandExpect(const std::vector<std::string>& w, const std::string& line, std::string& error,
                        int& code) {
    // At least three words, not exactly three: an unquoted value may be several words long.
    if (w.size() < 3) {
        error = "usage: expect PATH VALUE | expect store:KEY VALUE";
        return false;
    }
    // The value is the rest of the line as written, so "5" (quoted) is the text 5 and 5 the number.
    size_t at = line.find(w[1], line.find("expect") + 6);
    // For "expect score 5" the path is found at 7, so the value starts at 12 as " 5" and is
    // trimmed to "5".
    std::string valueText = at == std::string::npos ? std::string() : line.substr(at + w[1].size());
    valueText.erase(0, valueText.find_first_not_of(" \t"));
    // The "\r" comes from scripts with Windows line ends. If nothing but blanks is left, npos + 1
    // is 0 and the value becomes empty.
    valueText.erase(valueText.find_last_not_of(" \t\r") + 1);
    const ordered_json want = parseValue(valueText);
    ordered_json got;
    if (w[1].rfind("store:", 0) == 0) {
        got = storeValue(engine_->store(), w[1].substr(6));
    } else {
        // Held in a named variable because v points into it; got takes a copy before it goes.
        const ordered_json d = dump();
        const ordered_json* v = walk(d, w[1]);
        if (!v) {
            error = "expect: the dump has no \"" + w[1] + "\" (dump: " + d.dump() + ")";
            code = 1;
            return false;
        }
        got = *v;
    }
    if (!sameValue(got, want)) {
        error = "expect: " + w[1] + " is " + got.dump() + ", expected " + want.dump();
        code = 1;
        return false;
    }
    return true;
}

// Returns the runner's result: 0 when the lines ran through or the game quit, else the code of the
// first line that failed, where the script stops.
int Sim::runScript(std::istream& in, const std::string& scriptName) {
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before any check, so blank and comment lines count too and messages match an
        // editor's numbering.
        ++number;
        // Tested before each line because frames() does nothing after a quit, and later checks
        // would look at a game that no longer moves. Quitting is not a failure, hence the 0.
        if (platform_->quitRequested()) {
            std::cerr << scriptName << ":" << number << ": the game has quit";
            if (!platform_->farewell.empty()) std::cerr << " (farewell \"" << platform_->farewell << "\")";
            std::cerr << "; the rest of the script is not run\n";
            return 0;
        }
        std::string error;
        int code = 2;
        // Names, texts and the dump are UTF-8: a line that is not would stop the dump later.
        if (const size_t bad = invalidUtf8At(line); bad != std::string::npos) {
            std::cerr << scriptName << ":" << number << ": the line is not valid UTF-8 text (byte " << bad + 1
                      << ")\n";
            return 2;
        }
        if (!runLine(line, error, code)) {
            std::cerr << scriptName << ":" << number << ": " << error << "\n";
            return code;
        }
    }
    return 0;
}

}  // namespace vulmek
