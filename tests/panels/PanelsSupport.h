// The game running headless in-process for the undo, hint and panel tests, and a
// snapshot of everything undo must give back: every tile and circle of the board.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/sim/Sim.h"

namespace panels {

struct GameRun {
    std::ostringstream out;
    vulmek::Sim sim;
    // levelsDir relative to the repository ("" = the shipped leveldata/).
    explicit GameRun(const std::string& levelsDir = {}, const std::string& lang = "en");
    // Runs a runner line; a failure is a test failure (and returns false).
    bool run(const std::string& line);
    nlohmann::ordered_json dump() { return sim.dump(); }
};

// What a tile and a circle share: its place in the layout list, where it stands,
// its size, label, body and text colours, and whether its contact area is on.
struct ElementShot {
    int layout;
    float x, y, sx;
    std::string label, body, text;
    bool contact;
};
struct TileShot : ElementShot {
    std::string picture;
    bool onIncreasing, onEqual, isInvincible, isColor;
    int numberPosition;
};
struct CircleShot : ElementShot {
    int amount;  // what a calcul circle adds to this circle (numToAdd)
};
struct BoardShot {
    std::vector<TileShot> tiles;
    std::vector<CircleShot> circles;
    int numberCircle = 0;
};

// Every tile and circle of the current board, in list order.
BoardShot snapshot(eng::Engine& engine);
// Empty when equal; otherwise one line per difference.
std::string differences(const BoardShot& want, const BoardShot& got);

// Runner lines of a shortest solution (vulmek-levels solve), empty when none was found.
std::vector<std::string> solution(const std::string& file, const std::string& level, unsigned maxStates);

}  // namespace panels
