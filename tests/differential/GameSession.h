// The real game running headless in this process (vulmek::Sim), driven the way the
// runner's scripts drive it: choose a level, swipe a cell, let the move settle, dump.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "SolverTypes.h"

namespace vulmek {
class Sim;
}

namespace vulmek::differential {

class GameSession {
  public:
    // levelsDir: a folder with the four level files, "" = the shipped ones.
    explicit GameSession(const std::string& levelsDir);
    ~GameSession();

    // Loads the level `name` ("Level12") of the catalogue's set; false with a reason.
    bool play(const std::string& catalogue, const std::string& name, std::string& error);
    // Swipes from the cell and runs `settle` seconds of frames.
    bool swipe(int cell, solver::Direction d, double settle, std::string& error);
    // Presses the undo button's handler and runs `settle` seconds of frames.
    bool undo(double settle, std::string& error);
    // A tap on the board (the tap that leaves a won level), then `settle` seconds.
    void tap(double settle);
    void wait(double seconds);
    int storeInt(const std::string& key);
    void storeSet(const std::string& key, int value);
    nlohmann::ordered_json dump();

  private:
    std::ostringstream out_;
    std::unique_ptr<Sim> sim_;
};

// The set number (1-4) of a catalogue name.
int setOfCatalogue(const std::string& catalogue);

}  // namespace vulmek::differential
