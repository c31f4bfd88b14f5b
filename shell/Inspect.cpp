// The runner's view of the game state.
#include "shell/Inspect.h"

#include "board/BoardRegistration.h"
#include "play/PlayRegistration.h"
#include "shell/Preload.h"
#include "shell/menus/MenuRegistration.h"

namespace vulmek {

// Writes the engine's screen, frame and time first, then the settings and notices if a Preload
// instance exists, and last lets the menu, board and play layers add their own fields to the same
// object.
void inspect(eng::Engine& engine, nlohmann::ordered_json& out) {
    out["screen"] = engine.screenName();
    out["number"] = engine.screenNumber();
    out["frame"] = engine.frameCount();
    out["time"] = std::round(engine.time() * 1000.0) / 1000.0;
    if (auto* p = engine.instance<Preload>()) {
        out["language"] = p->languageInt;
        out["resolution"] = {p->wInt, p->hInt};
        out["reloadOn"] = p->reloadOn;
        out["clueVar"] = p->clueVar;
        const eng::Element* notice = p->saveNotice.element();
        // The text is given only while the notice is shown, because a hidden strip keeps its last
        // text and would otherwise still report it.
        out["saveNotice"] = {
            {"shown", p->saveNotice.shown()},
            {"text", notice && notice->text && p->saveNotice.shown() ? notice->text->text : ""}};
        const eng::Element* loaded = p->loadNotice.element();
        out["loadNotice"] = {
            {"shown", p->loadNotice.shown()},
            {"text", loaded && loaded->text && p->loadNotice.shown() ? loaded->text->text : ""}};
    }
    inspectMenus(engine, out);
    inspectBoard(engine, out);
    inspectPlay(engine, out);
}

}  // namespace vulmek
