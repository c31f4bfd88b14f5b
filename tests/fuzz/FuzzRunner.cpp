// Fuzz target: the headless runner's script interpreter driving the real game.
// Each input is one script run on a fresh game and a fresh temporary store. A bad
// line must end the script with a message, never abort the runner. Scripts that
// would only spend time (long waits) or write files (screenshots) are skipped, so
// that every input stays a fraction of a second.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

#include "app/sim/Sim.h"

namespace {

// Frames an input may ask for in all, and the words that are left out.
constexpr double kMostSeconds = 20;

bool worthRunning(const std::string& script) {
    std::istringstream in(script);
    double seconds = 0;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string cmd, arg;
        words >> cmd >> arg;
        if (cmd == "shot") return false;
        if (cmd == "wait" || cmd == "frames") {
            const double v = std::strtod(arg.c_str(), nullptr);
            seconds += cmd == "wait" ? v : v / 30;
            if (!(seconds <= kMostSeconds)) return false;  // also catches nan
        }
        if (cmd == "play" || cmd == "screen" || cmd == "swipe" || cmd == "drag" || cmd == "click" ||
            cmd == "scroll")
            seconds += 1;  // each runs the game until something has loaded or moved
        if (seconds > kMostSeconds) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) return 0;
    const std::string script(reinterpret_cast<const char*>(data), size);
    if (!worthRunning(script)) return 0;
    vulmek::SimOptions options;
    options.echoLog = false;
    options.dataRoot = VULMEK_SOURCE_DIR;
    std::ostringstream out;
    vulmek::Sim sim(options, out);
    sim.start();
    std::istringstream in(script);
    std::streambuf* saved = std::cerr.rdbuf(nullptr);  // the runner's line messages
    sim.runScript(in, "fuzz.sim");
    std::cerr.rdbuf(saved);
    return 0;
}
