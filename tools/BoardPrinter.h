// Text picture of a board for `vulmek-levels show`: one row per line, every cell a
// short token (tiles in lower case, circles in upper case with their number in
// parentheses, special tiles by their label).
#pragma once

#include <string>

#include "BoardState.h"
#include "Level.h"

namespace vulmek::tools {

class BoardPrinter {
  public:
    static std::string render(const solver::Level& level, const solver::BoardState& state);
    static std::string legend();
};

}  // namespace vulmek::tools
