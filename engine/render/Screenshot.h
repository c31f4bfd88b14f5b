// Screenshots of the current frame to PNG, used by vulmek-sim's "shot".
#pragma once

#include <string>

namespace eng {

class Engine;

// Draws the current frame off screen (creating an off-screen GL context on
// first use) and writes it as PNG. False with a clear message when no GL
// context can be had or the file cannot be written.
bool saveScreenshot(Engine& engine, const std::string& path, std::string& error);

}  // namespace eng
