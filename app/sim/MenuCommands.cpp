// The runner's commands that belong to the menu layer.
//
//   label TAG "TEXT"   the first active text with that tag (or name) shows TEXT exactly;
//                      "\n" in TEXT stands for a line break
//   scroll X Y DY      press at a screen point, move DY pixels up over a few frames, release
//                      (the list glides on after the release)
//   wheel X Y DY       turn the mouse wheel over a screen point by DY screen pixels
//                      (above 0 towards the end of a list), run one frame
#include <cmath>
#include <cstdlib>
#include <string>

#include "app/sim/Sim.h"

namespace vulmek {

namespace {

std::string unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

std::string shown(const std::string& s) {
    std::string out = "\"";
    for (char c : s) out += c == '\n' ? std::string("\\n") : std::string(1, c);
    return out + "\"";
}

}  // namespace

void registerMenuCommands() {
    Sim::addCommand("label", [](Sim& sim, const std::vector<std::string>& args, std::string& error) {
        if (args.size() < 2) {
            error = "usage: label TAG \"TEXT\"";
            return false;
        }
        std::string want;
        for (size_t i = 1; i < args.size(); ++i) want += (i > 1 ? " " : "") + args[i];
        want = unescape(want);
        eng::Element* found = nullptr;
        sim.engine().screenRoot().visit(
            [&](eng::Element& e) {
                if (!found && e.text && (e.tag == args[0] || e.name == args[0])) found = &e;
            },
            false);
        if (!found) {
            error = "label: no active text tagged or named \"" + args[0] + "\"";
            return false;
        }
        if (found->text->text != want) {
            error = "label: " + args[0] + " shows " + shown(found->text->text) + ", expected " + shown(want);
            return false;
        }
        return true;
    });
    Sim::addCommand("scroll", [](Sim& sim, const std::vector<std::string>& args, std::string& error) {
        if (args.size() != 3) {
            error = "usage: scroll X Y DY";
            return false;
        }
        float v[3];
        for (int i = 0; i < 3; ++i) {
            char* end = nullptr;
            v[i] = std::strtof(args[i].c_str(), &end);
            if (args[i].empty() || *end != 0 || !std::isfinite(v[i])) {
                error = "scroll: \"" + args[i] + "\" is not a number of pixels";
                return false;
            }
        }
        const float x = v[0], y = v[1], dy = v[2];
        auto& p = sim.platform();
        p.pointerDown({x, y});
        sim.frames(1);
        const int steps = 8;
        for (int i = 1; i <= steps; ++i) {
            p.pointerMove({x, y + dy * static_cast<float>(i) / steps});
            sim.frames(1);
        }
        p.pointerUp({x, y + dy});
        sim.frames(1);
        return true;
    });
    Sim::addCommand("wheel", [](Sim& sim, const std::vector<std::string>& args, std::string& error) {
        char* end[3] = {};
        const float x = args.size() == 3 ? std::strtof(args[0].c_str(), &end[0]) : 0,
                    y = args.size() == 3 ? std::strtof(args[1].c_str(), &end[1]) : 0,
                    dy = args.size() == 3 ? std::strtof(args[2].c_str(), &end[2]) : 0;
        if (args.size() != 3 || *end[0] || *end[1] || *end[2]) {
            error = "usage: wheel X Y DY (screen pixels; DY above 0 towards the end of a list)";
            return false;
        }
        sim.platform().wheel({x, y}, dy);
        sim.frames(1);
        return true;
    });
}

}  // namespace vulmek
