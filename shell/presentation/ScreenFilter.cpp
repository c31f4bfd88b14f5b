// The game's side of the retro-TV filter.
#include "shell/presentation/ScreenFilter.h"

#include <algorithm>
#include <optional>

#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/render/TvFilter.h"

namespace vulmek {

FilterState& filterState(eng::Engine& engine) {
    return engine.state<FilterState>();
}

void applyFilter(eng::Engine& engine) {
    // Only the layers the game drives; the rest is the filter's own preset.
    const FilterState& s = filterState(engine);
    eng::TvFilter& tv = engine.camera().filter;
    // A player who asked for less motion sees no flash of static, no sweep of
    // scan lines and no fading colour fringe; the game's own sequence runs as ever.
    const bool calm = engine.platform().reducedMotion();
    tv.staticOn = s.staticOn && !calm;
    tv.scanLinesOn = s.scanLinesOn && !calm;
    tv.scanLineCount = static_cast<float>(s.scanLineCount);
    tv.fringeOn = s.fringeOn;
    tv.fringeStrength = calm ? 0.f : s.fringeStrength;
    // Without a camera the glass keeps whatever the preset reflects.
    if (s.reflectionCamera) {
        tv.reflectionCamera = s.reflectionCamera;
        tv.reflectionOn = true;
    }
}

// Each setter hands the renderer's filter only the layer it changes: a
// sweep's step must not undo what other code set on the filter in the same
// frame (the static the move to the next level switches on, say).
namespace {
// With less motion asked for, a moving layer is drawn as `calm` instead.
template <class Game, class Drawn>
void setLayer(eng::Engine& engine, Game FilterState::*game, Drawn eng::TvFilter::*drawn, Game value,
              std::optional<Drawn> calm = std::nullopt) {
    filterState(engine).*game = value;
    engine.camera().filter.*drawn =
        calm && engine.platform().reducedMotion() ? *calm : static_cast<Drawn>(value);
}
}  // namespace

void setStatic(eng::Engine& engine, bool on) {
    setLayer(engine, &FilterState::staticOn, &eng::TvFilter::staticOn, on, std::optional<bool>(false));
}
void setScanLines(eng::Engine& engine, bool on) {
    setLayer(engine, &FilterState::scanLinesOn, &eng::TvFilter::scanLinesOn, on, std::optional<bool>(false));
}
void setScanLineCount(eng::Engine& engine, int lines) {
    setLayer(engine, &FilterState::scanLineCount, &eng::TvFilter::scanLineCount, lines);
}
void setFringe(eng::Engine& engine, bool on) {
    setLayer(engine, &FilterState::fringeOn, &eng::TvFilter::fringeOn, on);
}
void setFringeStrength(eng::Engine& engine, float strength) {
    setLayer(engine, &FilterState::fringeStrength, &eng::TvFilter::fringeStrength, strength,
             std::optional<float>(0.f));
}

void setReflection(eng::Engine& engine, eng::CameraSource* camera, std::string_view device) {
    filterState(engine).reflectionCamera = camera;
    filterState(engine).reflectionDevice = std::string(device);
    eng::TvFilter& tv = engine.camera().filter;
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
    staticOff(engine);
    if (isPlayScreen(engine.screenName())) {
        setFringe(engine, true);
        setFringeStrength(engine, 0.3f);
        owner.startTask(LerpNumber(engine, 0.4f, 0.0f, 2.0f));
    }
    setScanLines(engine, true);
    setScanLineCount(engine, 100);
    owner.startTask(LerpNumber1(engine, 50.0f, 600.0f, 1.0f));
}

eng::Task LerpNumber(eng::Engine& engine, float start, float end, float time) {
    float t = 0;
    while (t < 1) {
        t += engine.deltaTime() * 1.5f / time;
        setFringeStrength(engine, eng::lerp(start, end, std::min(t, 1.0f)));
        co_await eng::nextFrame();
    }
}

eng::Task LerpNumber1(eng::Engine& engine, float start, float end, float time) {
    float t = 0;
    while (t < 1) {
        t += engine.deltaTime() * 1.5f / time;
        setScanLineCount(engine, static_cast<int>(eng::lerp(start, end, std::min(t, 1.0f))));
        co_await eng::nextFrame();
    }
    setScanLines(engine, false);
}

}  // namespace vulmek
