// The runner's commands that belong to the play layer.
//
//   swipe CELL DIR [PIXELS]  press at the centre of cell CELL as laid out on screen,
//                            run one frame, release PIXELS away (default 30) to the
//                            left, right, up or down (screen y is up), run one frame
//   drag CELL DX DY          the same with any drag in screen pixels (DX right, DY up)
//   hintmode on|off          hint mode and a running hint display, as the hint
//                            controller would set them ("off" = no hints at all;
//                            "showing" = a hint display is still running)
#include <cstdlib>
#include <string>

#include "app/sim/Sim.h"
#include "board/BoardModel.h"
#include "board/ElementState.h"
#include "play/PlayCommon.h"
#include "play/PositionScript.h"

namespace vulmek {

namespace {

bool toNumber(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return !s.empty() && end && *end == 0;
}

eng::Element* cellElement(eng::Engine& engine, int cell) {
    for (eng::Element* e : engine.findAllWithTag("grille", true))
        if (numberPositionOf(*e) == cell) return e;
    return nullptr;
}

bool dragFrom(Sim& sim, const std::string& cellText, float dx, float dy, std::string& error) {
    double c;
    if (!toNumber(cellText, c) || c < 0 || c != static_cast<int>(c)) {
        error = "swipe: \"" + cellText + "\" is not a cell number";
        return false;
    }
    eng::Element* cell = cellElement(sim.engine(), static_cast<int>(c));
    if (!cell) {
        error = "swipe: this screen has no cell " + cellText;
        return false;
    }
    const eng::Vec3 w = cell->worldPosition();
    const eng::Vec2 from = sim.engine().worldToScreen({w.x, w.y});
    sim.platform().pointerDown(from);
    sim.frames(1);
    sim.platform().pointerUp({from.x + dx, from.y + dy});
    sim.frames(1);
    return true;
}

bool swipe(Sim& sim, const std::vector<std::string>& args, std::string& error) {
    if (args.size() < 2 || args.size() > 3) {
        error = "usage: swipe CELL left|right|up|down [PIXELS]";
        return false;
    }
    Direction d;
    if (!parseDirection(args[1], d)) {
        error = "swipe: the direction is left, right, up or down, not \"" + args[1] + "\"";
        return false;
    }
    double px = 30;
    if (args.size() == 3 && (!toNumber(args[2], px) || px < 0)) {
        error = "swipe: \"" + args[2] + "\" is not a number of pixels";
        return false;
    }
    const float p = static_cast<float>(px);
    float dx = 0, dy = 0;
    switch (d) {
        case Direction::Left: dx = -p; break;
        case Direction::Right: dx = p; break;
        case Direction::Up: dy = p; break;
        case Direction::Down: dy = -p; break;
    }
    return dragFrom(sim, args[0], dx, dy, error);
}

bool drag(Sim& sim, const std::vector<std::string>& args, std::string& error) {
    double dx, dy;
    if (args.size() != 3 || !toNumber(args[1], dx) || !toNumber(args[2], dy)) {
        error = "usage: drag CELL DX DY (screen pixels, y up)";
        return false;
    }
    return dragFrom(sim, args[0], static_cast<float>(dx), static_cast<float>(dy), error);
}

bool hintmode(Sim&, const std::vector<std::string>& args, std::string& error) {
    if (args.size() != 1 || (args[0] != "on" && args[0] != "off" && args[0] != "showing")) {
        error = "usage: hintmode on|off|showing";
        return false;
    }
    HintFlags& f = fallbackHintFlags();
    f.clueOn = args[0] == "on";
    f.clueFinish = args[0] != "showing";
    return true;
}

}  // namespace

void registerPlayCommands() {
    Sim::addCommand("swipe", swipe);
    Sim::addCommand("drag", drag);
    Sim::addCommand("hintmode", hintmode);
}

}  // namespace vulmek
