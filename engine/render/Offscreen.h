// The off-screen GL context used for screenshots, tests and benchmarks: EGL
// (Mesa's surfaceless platform, else a pbuffer on the default display),
// loaded at run time so nothing needs a window or a display server.
#pragma once

#include <string>

#include "engine/Platform.h"
#include "engine/render/Gl.h"

namespace eng {

class Engine;
class Renderer;

// Creates the context and makes it current, once per process. False with a
// clear message when no GL context can be had here.
bool offscreenContext(std::string& error);
gl::ProcLookup offscreenLookup();
// The renderer of the off-screen context, drawing into an output picture of
// `outputSize` pixels; resources are read through the engine's platform.
Renderer* offscreenRenderer(Engine& engine, IVec2 outputSize, std::string& error);

}  // namespace eng
