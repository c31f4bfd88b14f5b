// Reading a level of the shipped level-data files for the solver tests.
#pragma once

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "Level.h"
#include "board/LevelFormat.h"

namespace vulmek::solver::testing {

// Builds the solver's Level for one named record of a catalogue's JSON file under
// VULMEK_SOURCE_DIR. It gives nullopt when the file cannot be opened or has no such name, which
// lets a test skip instead of fail.
inline std::optional<Level> sampleLevel(const std::string& catalogue, const std::string& name) {
    std::ifstream in(std::string(VULMEK_SOURCE_DIR) + "/leveldata/" + catalogue + ".json");
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    std::vector<levels::LevelError> errors;
    const levels::LevelFile file = levels::parseLevelFile(text.str(), catalogue + ".json", errors);
    const levels::LevelRecord* r = file.find(name);
    if (!r) return std::nullopt;
    // Seven columns select the 7x9 board; any other count is taken as 6x6.
    const BoardSize size = levels::boardColumns(catalogue) == 7 ? BoardSize::Large7x9 : BoardSize::Small6x6;
    return Level(size, r->LevelChosen, r->ValueChosen, r->ColorTextChosen, r->ClueChosen);
}

// True for exactly "1": an unset variable, "0" or "true" gives false. The null test comes first
// because a std::string must not be built from a null pointer.
inline bool fullRun() {
    const char* v = std::getenv("VULMEK_FULL");
    return v && std::string(v) == "1";
}

}  // namespace vulmek::solver::testing
