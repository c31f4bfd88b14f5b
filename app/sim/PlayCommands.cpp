// The runner's commands that belong to the play layer.
//
//   swipe CELL DIR [PIXELS]  press at the centre of cell CELL as laid out on screen,
//                            run one frame, release PIXELS away (default 30) to the
//                            left, right, up or down (screen y is up), run one frame
//   drag CELL DX DY          the same with any drag in screen pixels (DX right, DY up)
//   expect-text PATH TEXT    like expect, but compares the value as text, so a label
//                            that reads as a number ("5", "-3", "+0") is checked as written
//   hintmode on|off          hint mode and a running hint display, as the hint
//                            controller would set them ("off" = no hints at all;
//                            "showing" = a hint display is still running)
#include <cfloat>
#include <cmath>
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
    // Pixels become floats: a number past float range (or inf, nan) is not one.
    return !s.empty() && end && *end == 0 && std::isfinite(out) && std::fabs(out) <= FLT_MAX;
}

eng::Element* cellElement(eng::Engine& engine, int cell) {
    for (eng::Element* e : engine.findAllWithTag("grille", true))
        if (numberPositionOf(*e) == cell) return e;
    return nullptr;
}

bool dragFrom(Sim& sim, const std::string& cellText, float dx, float dy, std::string& error) {
    double c;
    if (!toNumber(cellText, c) || !(c >= 0 && c <= 1000) || c != static_cast<int>(c)) {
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
        case Direction::Left:
            dx = -p;
            break;
        case Direction::Right:
            dx = p;
            break;
        case Direction::Up:
            dy = p;
            break;
        case Direction::Down:
            dy = -p;
            break;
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

// The dump's value at a dotted path; "field=value" on an array picks the first
// object whose field prints as value (as the built-in expect does).
const nlohmann::ordered_json* walk(const nlohmann::ordered_json& root, const std::string& path) {
    const nlohmann::ordered_json* cur = &root;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t dot = path.find('.', start);
        const std::string seg =
            path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        start = dot == std::string::npos ? path.size() + 1 : dot + 1;
        auto print = [](const nlohmann::ordered_json& v) {
            return v.is_string() ? v.get<std::string>() : v.dump();
        };
        if (cur->is_object()) {
            auto it = cur->find(seg);
            if (it == cur->end()) return nullptr;
            cur = &*it;
        } else if (cur->is_array()) {
            const auto eq = seg.find('=');
            const nlohmann::ordered_json* found = nullptr;
            if (eq != std::string::npos) {
                const std::string field = seg.substr(0, eq), want = seg.substr(eq + 1);
                for (auto& el : *cur)
                    if (el.is_object() && el.contains(field) && print(el[field]) == want) {
                        found = &el;
                        break;
                    }
            } else {
                double idx;
                if (toNumber(seg, idx) && idx >= 0 && idx < static_cast<double>(cur->size()))
                    found = &(*cur)[static_cast<size_t>(idx)];
            }
            if (!found) return nullptr;
            cur = found;
        } else {
            return nullptr;
        }
    }
    return cur;
}

bool expectText(Sim& sim, const std::vector<std::string>& args, std::string& error) {
    if (args.empty()) {
        error = "usage: expect-text PATH TEXT";
        return false;
    }
    std::string want;
    for (size_t i = 1; i < args.size(); ++i) want += (i > 1 ? " " : "") + args[i];
    const nlohmann::ordered_json d = sim.dump();
    const nlohmann::ordered_json* v = walk(d, args[0]);
    if (!v) {
        error = "expect-text: the dump has no \"" + args[0] + "\"";
        return false;
    }
    const std::string got = v->is_string() ? v->get<std::string>() : v->dump();
    if (got != want) {
        error = "expect-text: " + args[0] + " is \"" + got + "\", expected \"" + want + "\"";
        return false;
    }
    return true;
}

bool hintmode(Sim& sim, const std::vector<std::string>& args, std::string& error) {
    if (args.size() != 1 || (args[0] != "on" && args[0] != "off" && args[0] != "showing")) {
        error = "usage: hintmode on|off|showing";
        return false;
    }
    HintFlags& f = hintFlags(sim.engine());
    f.clueOn = args[0] == "on";
    f.clueFinish = args[0] != "showing";
    return true;
}

}  // namespace

void registerPlayCommands() {
    Sim::addCommand("swipe", swipe);
    Sim::addCommand("drag", drag);
    Sim::addCommand("hintmode", hintmode);
    Sim::addCommand("expect-text", expectText);
}

}  // namespace vulmek
