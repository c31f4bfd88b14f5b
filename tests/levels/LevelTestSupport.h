// Small helpers shared by the level tests: reading a shipped file, building a blank
// but valid record for any level, and collecting error messages.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "board/LevelFormat.h"

namespace vulmek::levels::test {

// Text of leveldata/<name>; fails the current test when the file cannot be read.
std::string readLevelData(std::string_view name);

// A record that passes every check: all positions empty, the level's own index and
// title, and placeholder tutorial texts where the level opens a tutorial.
LevelRecord blankLevel(std::string_view catalogue, std::string_view name);

// A file of the given records.
LevelFile fileOf(std::string_view catalogue, std::vector<LevelRecord> levels);

// error.str() of every error.
std::vector<std::string> messages(const std::vector<LevelError>& errors);

}  // namespace vulmek::levels::test
