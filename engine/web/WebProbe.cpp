// What the browser tests ask the running game, from the page:
//   Module.ccall("vulmek_web_probe", "string", ["string", "string"], ["text", "PLAY"])
// returns JSON: the current screen, the frame count, the render resolution,
// and the visible elements whose name, tag or text equals the value (or
// whose button calls the handler of that name, kind "handler"), each
// with its centre and size in CSS pixels (where a finger would touch it).
// Read-only: it changes nothing in the game.
#include <emscripten.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Engine.h"
#include "engine/render/RestingPresenter.h"
#include "engine/render/TvFilter.h"
#include "engine/web/WebPlatform.h"

namespace {

bool visible(const eng::Element& e) {
    if (!e.activeInHierarchy()) return false;
    const eng::Vec3 s = e.worldScale();
    return s.x > 0 && s.y > 0;
}

void collect(eng::WebPlatform& p, eng::Engine& engine, const eng::Element& e, const std::string& kind,
             const std::string& value, nlohmann::json& out) {
    bool match = (kind == "name" && e.name == value) || (kind == "tag" && e.tag == value) ||
                 (kind == "text" && e.text && e.text->text == value);
    if (kind == "handler" && e.button)
        for (const auto& ref : e.button->onClick) match = match || ref.handler == value;
    if (match && visible(e)) {
        const eng::Vec3 w = e.worldPosition();
        const eng::Vec3 s = e.worldScale();
        const eng::Vec2 c = p.screenToCss(engine.worldToScreen({w.x, w.y}));
        const eng::Vec2 corner =
            p.screenToCss(engine.worldToScreen({w.x + e.size.x * s.x / 2, w.y + e.size.y * s.y / 2}));
        nlohmann::json j;
        j["name"] = e.name;
        j["tag"] = e.tag;
        if (e.text) j["text"] = e.text->text;
        j["x"] = c.x;
        j["y"] = c.y;
        j["w"] = 2 * std::abs(corner.x - c.x);
        j["h"] = 2 * std::abs(corner.y - c.y);
        j["button"] = e.button.has_value();
        out.push_back(std::move(j));
    }
    for (const auto& child : e.children()) collect(p, engine, *child, kind, value, out);
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* vulmek_web_probe(const char* kind, const char* value) {
    static std::string result;
    nlohmann::json j;
    eng::WebPlatform* p = eng::WebPlatform::instance();
    eng::Engine* engine = p ? p->engine() : nullptr;
    if (!engine) {
        result = "{}";
        return result.c_str();
    }
    j["screen"] = engine->screenName();
    j["screenNumber"] = engine->screenNumber();
    j["frame"] = engine->frameCount();
    j["screenSize"] = {p->screenSize().x, p->screenSize().y};
    j["native"] = {p->nativeDisplaySize().x, p->nativeDisplaySize().y};
    j["frameTimes"] = p->frameTimes();
    j["contextLost"] = p->contextLost();
    j["renderersMade"] = p->renderersMade();
    // Pictures drawn whole (of them, those whose scene was kept), changes drawn only where they are, the
    // cheap path of a still screen, and whether it rests.
    j["fullFrames"] = p->presenter() ? p->presenter()->fullFrames() : 0;
    j["keptFrames"] = p->presenter() ? p->presenter()->keptFrames() : 0;
    j["partialFrames"] = p->presenter() ? p->presenter()->partialFrames() : 0;
    j["ambientFrames"] = p->presenter() ? p->presenter()->ambientFrames() : 0;
    j["resting"] = p->resting();
    // The retro-TV filter's moving layers as drawn, and the camera's shake.
    const eng::TvFilter& tv = engine->camera().filter;
    j["filter"] = {{"static", tv.staticOn},
                   {"scanLines", tv.scanLinesOn},
                   {"fringe", tv.fringeOn ? tv.fringeStrength : 0.f},
                   {"shake", std::hypot(engine->camera().offset.x, engine->camera().offset.y)}};
    j["elements"] = nlohmann::json::array();
    const std::string k = kind ? kind : "", v = value ? value : "";
    if (!k.empty()) {
        collect(*p, *engine, engine->screenRoot(), k, v, j["elements"]);
        collect(*p, *engine, engine->survivorRoot(), k, v, j["elements"]);
    }
    result = j.dump();
    return result.c_str();
}
