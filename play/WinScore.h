// The win panel's line of what the win earned: the points (2 without hints, 1
// with them, 0 for a level already won), the moves the win took against the
// level's best, and its par (the shortest solution), with a star when the best
// is at par.
#pragma once

#include <cstdint>
#include <string>

namespace vulmek {

struct WinScore {
    int32_t points = 0;
    int32_t moves = 0;
    int32_t best = 0;  // the best after this win (0: none, a win without a move)
    int32_t par = 0;   // 0: the level has no par
};

// The two lines in the language (0 English, 1 French, 2 German, 3 Spanish); ""
// for any other language, which leaves the panel as laid out.
std::string winScoreText(int32_t language, const WinScore& s);

}  // namespace vulmek
