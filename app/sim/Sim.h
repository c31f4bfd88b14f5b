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
//   key back                press the device back key
//   key LETTER              press a keyboard key (a to z)
//   shot FILE.png           screenshot of the current frame
//   expect PATH VALUE       check a field of the dump (PATH like tiles.3.label); exit 1 when it differs
//   expect store:KEY VALUE  check a saved value (null = absent)
//   log TEXT                print TEXT (to annotate output)
// Later layers add commands through addCommand (play, swipe, ...).
#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/headless/HeadlessPlatform.h"

namespace vulmek {

struct SimOptions {
    std::string storePath;  // "" = a fresh temporary store, removed at exit
    std::string language = "en";
    uint64_t seed = 1;
    std::string levelsDir;
    eng::IVec2 size{1080, 2400};
    std::string dataRoot;   // "" = found from the executable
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

    using Command = std::function<bool(Sim&, const std::vector<std::string>& args, std::string& error)>;
    static void addCommand(std::string name, Command c);

    // Taps a world point: pointer down for one frame, up the next.
    void tapWorld(eng::Vec2 world);

private:
    SimOptions opts_;
    std::ostream& out_;
    std::string tempDir_;
    std::unique_ptr<eng::HeadlessPlatform> platform_;
    eng::BehaviourRegistry registry_;
    std::unique_ptr<eng::Engine> engine_;
    static std::map<std::string, Command>& commands();
};

// Each layer's commands (defined in sim/BoardCommands.cpp, sim/PlayCommands.cpp,
// sim/MenuCommands.cpp); called once before the first script runs.
void registerBoardCommands();
void registerPlayCommands();
void registerMenuCommands();

// Splits a script line into words; double quotes group words ("a b").
std::vector<std::string> splitWords(const std::string& line);

}  // namespace vulmek
