// The game's side of the retro-TV filter.
#include "shell/presentation/ScreenFilter.h"

#include <algorithm>

#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/render/TvFilter.h"

namespace vulmek {

FilterState& filterState() {
    static FilterState state;
    return state;
}

void applyFilter() {
    // Only the layers the game drives; the rest is the filter's own preset.
    const FilterState& s = filterState();
    eng::TvFilter& tv = eng::tvFilter();
    tv.staticOn = s.staticOn;
    tv.scanLinesOn = s.scanLinesOn;
    tv.scanLineCount = static_cast<float>(s.scanLineCount);
    tv.fringeOn = s.fringeOn;
    tv.fringeStrength = s.fringeStrength;
    // Without a camera the glass keeps whatever the preset reflects.
    if (s.reflectionCamera) {
        tv.reflectionCamera = s.reflectionCamera;
        tv.reflectionOn = true;
    }
}

// Each setter hands the renderer's filter only the layer it changes: a
// sweep's step must not undo what other code set on the filter in the same
// frame (the static the move to the next level switches on, say).
void setStatic(bool on) {
    filterState().staticOn = on;
    eng::tvFilter().staticOn = on;
}

void setScanLines(bool on) {
    filterState().scanLinesOn = on;
    eng::tvFilter().scanLinesOn = on;
}

void setScanLineCount(int lines) {
    filterState().scanLineCount = lines;
    eng::tvFilter().scanLineCount = static_cast<float>(lines);
}

void setFringe(bool on) {
    filterState().fringeOn = on;
    eng::tvFilter().fringeOn = on;
}

void setFringeStrength(float strength) {
    filterState().fringeStrength = strength;
    eng::tvFilter().fringeStrength = strength;
}

void setReflection(eng::CameraSource* camera, std::string_view device) {
    filterState().reflectionCamera = camera;
    filterState().reflectionDevice = std::string(device);
    eng::TvFilter& tv = eng::tvFilter();
    // Without a camera the glass keeps whatever the preset reflects.
    if (camera) {
        tv.reflectionCamera = camera;
        tv.reflectionOn = true;
    }
}

bool isPlayScreen(std::string_view name) {
    return name == "EasyGrid" || name == "NotEasyGrid" || name == "EasyGrid2nd" || name == "NotEasyGrid2nd";
}

void screenStartEffects(eng::Behaviour& owner) {
    eng::Engine& engine = owner.engine();
    staticOff();
    if (isPlayScreen(engine.screenName())) {
        setFringe(true);
        setFringeStrength(0.3f);
        owner.startTask(LerpNumber(engine, 0.4f, 0.0f, 2.0f));
    }
    setScanLines(true);
    setScanLineCount(100);
    owner.startTask(LerpNumber1(engine, 50.0f, 600.0f, 1.0f));
}

eng::Task LerpNumber(eng::Engine& engine, float start, float end, float time) {
    float t = 0;
    while (t < 1) {
        t += engine.deltaTime() * 1.5f / time;
        setFringeStrength(eng::lerp(start, end, std::min(t, 1.0f)));
        co_await eng::nextFrame();
    }
}

eng::Task LerpNumber1(eng::Engine& engine, float start, float end, float time) {
    float t = 0;
    while (t < 1) {
        t += engine.deltaTime() * 1.5f / time;
        setScanLineCount(static_cast<int>(eng::lerp(start, end, std::min(t, 1.0f))));
        co_await eng::nextFrame();
    }
    setScanLines(false);
}

}  // namespace vulmek
