// What the game sets on the retro-TV filter of the main camera, and when.
//
// The filter draws four layers the game drives: static noise (flashed between
// screens), scan lines (swept at the start of every screen), a colour fringe
// (faded out at the start of a play screen) and the reflection on the tube's
// glass (the live picture of a camera). FilterState holds those settings; each
// change goes through the functions below, which hand that one setting to the
// filter the renderer draws (the engine camera's); applyFilter copies them all.
// Both belong to one engine.
#pragma once

#include <string>
#include <string_view>

#include "engine/Task.h"

namespace eng {
class Behaviour;
class CameraSource;
class Engine;
}  // namespace eng

namespace vulmek {

struct FilterState {
    bool staticOn = false;
    bool scanLinesOn = false;
    int scanLineCount = 100;
    bool fringeOn = false;
    float fringeStrength = 0.3f;
    // The tube reflection: a live camera picture, when there is a camera.
    eng::CameraSource* reflectionCamera = nullptr;
    std::string reflectionDevice;  // name of the camera device shown
};

// The main camera's filter as the game last set it.
FilterState& filterState(eng::Engine& engine);
// Copies the whole state to the renderer's filter.
void applyFilter(eng::Engine& engine);

void setStatic(eng::Engine& engine, bool on);
void setScanLines(eng::Engine& engine, bool on);
void setScanLineCount(eng::Engine& engine, int lines);
void setFringe(eng::Engine& engine, bool on);
void setFringeStrength(eng::Engine& engine, float strength);
// Shows the camera's live picture (already opened on `device`) on the glass.
void setReflection(eng::Engine& engine, eng::CameraSource* camera, std::string_view device);

// The static flash of a screen change: navigation turns it on just before it
// asks for the next screen; the next screen's start effects turn it off.
inline void staticOn(eng::Engine& engine) {
    setStatic(engine, true);
}
inline void staticOff(eng::Engine& engine) {
    setStatic(engine, false);
}

// The four play screens ("EasyGrid", "NotEasyGrid", "EasyGrid2nd", "NotEasyGrid2nd").
bool isPlayScreen(std::string_view screenName);

// The start effects of every screen, run by the screen set-up as it starts:
// static off; on a play screen the colour fringe on at 0.3 with the fade
// LerpNumber(0.4, 0, 2); the scan lines on at 100 with the sweep
// LerpNumber1(50, 600, 1). The sweeps are timed tasks of `owner`, so they die
// with the screen.
void screenStartEffects(eng::Behaviour& owner);

// The two sweeps. Each adds frame time × 1.5 / time to a progress t (from 0)
// every frame, its first step at once, and sets its value to the blend from
// start to end by t clamped to 1; it ends on the first frame that finds t at 1
// or more (so the end value is shown for one frame).
//   LerpNumber:  the colour-fringe strength (the layer stays on).
//   LerpNumber1: the number of scan lines, truncated toward zero; at the end
//                it turns the scan-line layer off.
eng::Task LerpNumber(eng::Engine& engine, float start, float end, float time);
eng::Task LerpNumber1(eng::Engine& engine, float start, float end, float time);

}  // namespace vulmek
