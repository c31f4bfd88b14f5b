// vulmek-sim: the real game with no window, driven by a script.
//
// Script lines ("#" starts a comment):
//   wait SECONDS            run 1/30 s frames for that much simulated time
//   frames N                run N frames
//   screen N                request screen N and run until it has started
//   store set KEY int|float VALUE / store get KEY / store del KEY
//   dump                    print the game state as one JSON line
//   down X Y / up X Y / move X Y   raw pointer, screen pixels, origin bottom-left
//   click NAME              tap the centre of the first active element with that name or tag
//                           (level:N = the level button whose text is N)
//   call HANDLER            call a handler of the current screen by name
//   key back                press the device back key (it leaves a screen at once)
//   key LETTER              press a keyboard key (a to z)
//   key tab|shift-tab|left|right|up|down|enter|escape
//                           press a key of keyboard play (escape is the keyboard's, not
//                           the device back key: on a play screen it asks first)
//   shot FILE.png           screenshot of the current frame
//   expect PATH VALUE       check a field of the dump (PATH like tiles.3.label); exit 1 when it differs
//   expect store:KEY VALUE  check a saved value (null = absent)
//   log TEXT                print TEXT (to annotate output)
// These and the commands the layers add through addCommand (play, swipe, ...)
// are entries of one table; each of these is a member function commandX.
#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/headless/HeadlessPlatform.h"

namespace vulmek {

struct SimOptions {
    std::string storePath;  // "" = a fresh temporary store, removed at exit
    std::string language = "en";
    uint64_t seed = 1;
    std::string levelsDir;
    eng::IVec2 size{1080, 2400};
    std::string dataRoot;  // "" = found from the executable
    bool echoLog = true;
};

class Sim {
  public:
    explicit Sim(SimOptions opts, std::ostream& out);
    ~Sim();

    // Boots screen 0 and runs until the home screen has started.
    void start();
    // Runs a whole script; returns the exit code (0 ok, 1 failed expectation, 2 bad script).
    int runScript(std::istream& in, const std::string& scriptName);
    // Runs one line; returns false and sets error on a bad line or failed check.
    bool runLine(const std::string& line, std::string& error, int& code);

    void frames(int n);
    void waitSeconds(double s);
    nlohmann::ordered_json dump();

    eng::Engine& engine() { return *engine_; }
    eng::HeadlessPlatform& platform() { return *platform_; }
    std::ostream& out() { return out_; }

    // A layer's command: its arguments (the words after its name); false with
    // `error` set when the line is bad: exit code 2 when the error starts with
    // "usage", else 1 (a failed check).
    using Command = std::function<bool(Sim&, const std::vector<std::string>& args, std::string& error)>;
    static void addCommand(std::string name, Command c);
    // The first words of every script line the runner takes, in order (its --help lists them).
    static std::vector<std::string> commandNames();

    // Taps a world point: pointer down for one frame, up the next.
    void tapWorld(eng::Vec2 world);

  private:
    SimOptions opts_;
    std::ostream& out_;
    std::string tempDir_;
    std::unique_ptr<eng::HeadlessPlatform> platform_;
    eng::BehaviourRegistry registry_;
    std::unique_ptr<eng::Engine> engine_;
    // An entry of the command table: the line's words (the command first), the
    // line as written, and where to say what went wrong (code 2: a bad line,
    // the default; 1: a failed check).
    using Entry = std::function<bool(Sim&, const std::vector<std::string>& words, const std::string& line,
                                     std::string& error, int& code)>;
    static std::map<std::string, Entry>& commands();

    // The runner's own commands (the first lines of the list at the top).
    bool commandWait(const std::vector<std::string>& w, const std::string& line, std::string& error,
                     int& code);
    bool commandFrames(const std::vector<std::string>& w, const std::string& line, std::string& error,
                       int& code);
    bool commandScreen(const std::vector<std::string>& w, const std::string& line, std::string& error,
                       int& code);
    bool commandStore(const std::vector<std::string>& w, const std::string& line, std::string& error,
                      int& code);
    bool commandDump(const std::vector<std::string>& w, const std::string& line, std::string& error,
                     int& code);
    bool commandPointer(const std::vector<std::string>& w, const std::string& line, std::string& error,
                        int& code);
    bool commandClick(const std::vector<std::string>& w, const std::string& line, std::string& error,
                      int& code);
    bool commandCall(const std::vector<std::string>& w, const std::string& line, std::string& error,
                     int& code);
    bool commandKey(const std::vector<std::string>& w, const std::string& line, std::string& error,
                    int& code);
    bool commandShot(const std::vector<std::string>& w, const std::string& line, std::string& error,
                     int& code);
    bool commandLog(const std::vector<std::string>& w, const std::string& line, std::string& error,
                    int& code);
    bool commandExpect(const std::vector<std::string>& w, const std::string& line, std::string& error,
                       int& code);
};

// Each layer's commands (defined in sim/BoardCommands.cpp, sim/PlayCommands.cpp,
// sim/MenuCommands.cpp); called once before the first script runs.
void registerBoardCommands();
void registerPlayCommands();
void registerMenuCommands();
// All three, once.
void registerLayerCommands();

// Splits a script line into words; double quotes group words ("a b").
std::vector<std::string> splitWords(const std::string& line);

}  // namespace vulmek
