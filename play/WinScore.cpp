// The win panel's score line in the four languages.
#include "play/WinScore.h"

namespace vulmek {

namespace {

struct Words {
    const char *point, *points, *moves, *best, *par;
};

// Menu words keep the game's lower-case "e" inside capitals.
constexpr Words kWords[4] = {
    {"POINT", "POINTS", "MOVeS", "BeST", "PAR"},
    {"POINT", "POINTS", "COUPS", "ReCORD", "PAR"},
    {"PUNKT", "PUNKTe", "ZUGe", "ReKORD", "PAR"},
    {"PUNTO", "PUNTOS", "MOVIMIeNTOS", "ReCORD", "PAR"},
};

}  // namespace

std::string winScoreText(int32_t language, const WinScore& s) {
    if (language < 0 || language > 3) return {};
    const Words& w = kWords[language];
    std::string text = "+" + std::to_string(s.points) + " " + (s.points >= 2 ? w.points : w.point);
    text += "\n" + std::string(w.moves) + " " + std::to_string(s.moves);
    if (s.best > 0) text += " · " + std::string(w.best) + " " + std::to_string(s.best);
    if (s.par > 0) {
        text += " · " + std::string(w.par) + " " + std::to_string(s.par);
        if (s.best > 0 && s.best <= s.par) text += " ★";
    }
    return text;
}

}  // namespace vulmek
