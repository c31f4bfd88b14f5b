// Registration of the menus' classes and the runner's view of the menus.
#include "shell/menus/MenuRegistration.h"

#include <cmath>

#include "shell/menus/LevelMore.h"
#include "shell/menus/LevelSelection.h"
#include "shell/menus/MenuSupport.h"
#include "shell/menus/SceneLoader.h"

#ifdef VULMEK_HAVE_SHELL_AV
#include "shell/presentation/ScreenFilter.h"
#endif

namespace vulmek {

using nlohmann::ordered_json;

void registerMenuBehaviours(eng::BehaviourRegistry& registry) {
    registry.add<SceneLoader>("SceneLoader");
    registry.add<Escape>("Escape");
    registry.add<UnlockLevel>("UnlockLevel");
    registry.add<levelbutton>("levelbutton");
    registry.add<LevelScroll>("LevelScroll");
    registry.add<ScorePanelScript>("ScorePanelScript");
    registry.add<LevelMore>("LevelMore");
}

namespace {

double round3(float v) {
    return std::round(static_cast<double>(v) * 1000.0) / 1000.0;
}

ordered_json scaleOf(const eng::Element& e) {
    // Two numbers in braces make a JSON array, [x, y]; the z scale is left out.
    return {round3(e.localScale.x), round3(e.localScale.y)};
}

ordered_json panelView(eng::Element* e) {
    // A missing panel becomes JSON null, which keeps its key in the output and differs from a
    // panel that is there but inactive.
    if (!e) return nullptr;
    return {{"active", e->activeInHierarchy()}, {"scale", scaleOf(*e)}};
}

}  // namespace

// Takes a snapshot into the caller's object without changing the menus. The element lists are
// written on every screen; the later sections appear only when the screen has the behaviour or
// element they describe, so a reader must expect missing keys.
void inspectMenus(eng::Engine& engine, ordered_json& out) {
    eng::Element& root = engine.screenRoot();
    // Labels and buttons are arrays because names may repeat. Toggles and sliders are keyed by
    // name, so of two with the same name the one visited last is kept.
    ordered_json labels = ordered_json::array(), buttons = ordered_json::array(),
                 toggles = ordered_json::object(), sliders = ordered_json::object();
    root.visit(
        [&](eng::Element& e) {
            // The tests are independent: an element with both a text and a button is listed under
            // both.
            if (e.text)
                labels.push_back({{"name", e.name},
                                  {"tag", e.tag},
                                  {"text", e.text->text},
                                  {"fontSize", round3(e.text->fontSize)},
                                  {"bestFit", e.text->bestFit},
                                  {"bestFitMax", round3(e.text->bestFitMax)}});
            if (e.button) {
                // The caption comes from labelOf(), which can give null; the button is then listed
                // with an empty text.
                const eng::Text* t = labelOf(&e);
                buttons.push_back({{"name", e.name},
                                   {"tag", e.tag},
                                   {"pressable", e.button->pressable},
                                   {"text", t ? t->text : std::string()}});
            }
            if (e.toggle) toggles[e.name] = e.toggle->isOn;
            if (e.slider) sliders[e.name] = round3(e.slider->value);
        },
        false);
    out["labels"] = std::move(labels);
    out["buttons"] = std::move(buttons);
    out["toggles"] = std::move(toggles);
    out["sliders"] = std::move(sliders);
    out["menuClicks"] = menuClicks(engine);
    out["loadPending"] = engine.loadPending();

    if (SceneLoader* s = engine.instance<SceneLoader>())
        out["sceneLoader"] = {{"sceneindex", s->sceneindex},
                              {"sceneindexnext", s->sceneindexnext},
                              {"colorblindVariable", s->colorblindVariable}};
    if (eng::Element* panel = engine.findWithTag("resetpanel", true)) out["resetPanel"] = panelView(panel);

    // Level-selection screens: every level button in level order.
    if (levelSetOfScreen(engine.screenName()) != 0) {
        ordered_json levels = ordered_json::array();
        // Uses the same ordering as UnlockLevel::start(), so entry n describes the button which
        // that method treated as level n. Buttons after a gap in the numbering are missing here
        // too.
        for (eng::Element* b : UnlockLevel::ordered(engine.findAllWithTag("levelcase", true))) {
            const eng::Text* t = labelOf(b);
            // The size is read before the new entry is added, so the numbers run from 1.
            levels.push_back({{"n", levels.size() + 1},
                              {"pressable", b->button && b->button->pressable},
                              {"textColor", t ? t->color.hex8() : std::string()},
                              {"imageColor", b->body ? b->body->color.hex8() : std::string()},
                              {"scale", round3(b->localScale.x)},
                              {"solved", b->child("Solved") && b->child("Solved")->activeSelf()},
                              {"par", b->child("Par") && b->child("Par")->activeSelf()}});
        }
        out["levels"] = std::move(levels);
        // Written only on level-selection screens, and only if the view has a scroll part.
        if (auto* ls = engine.findBehaviour<LevelScroll>())
            if (ls->element().scroll) out["scrollOffset"] = round3(ls->element().scroll->offset);
    }
    if (auto* lm = engine.findBehaviour<LevelMore>()) {
        // The same null check as for the button captions: a panel without a label gives an empty
        // message.
        const eng::Text* msg = labelOf(lm->levelmorepaneltext);
        // Counts a button as shown only if its parents are active too, so all three are false
        // while the panel is hidden. A missing element is also false.
        auto on = [](eng::Element* e) { return e && e->activeInHierarchy(); };
        out["bonus"] = {
            {"set", lm->set},
            {"levelmorescore", lm->levelmorescore},
            {"referencelevelunlock", lm->referencelevelunlock},
            {"button", lm->levelmorebutton ? scaleOf(*lm->levelmorebutton) : ordered_json(nullptr)},
            {"label", labelOf(lm->levelmorebuttontext) ? labelOf(lm->levelmorebuttontext)->text : ""},
            {"panel", panelView(lm->levelmorepanel)},
            {"message", msg ? msg->text : ""},
            {"yes", on(lm->levelmoreyes)},
            {"no", on(lm->levelmoreno)},
            {"ok", on(lm->levelmoreok)}};
    }
    if (auto* sp = engine.findBehaviour<ScorePanelScript>()) {
        // The colours show how far a fade has come, as ScorePanelScript blends the text and the
        // image in place.
        const eng::Text* t = labelOf(sp->scoreText);
        out["scorePanel"] = {
            {"clickOn", sp->clickOn},
            {"textColor", t ? t->color.hex8() : std::string()},
            {"imageColor",
             sp->scoreImage && sp->scoreImage->body ? sp->scoreImage->body->color.hex8() : std::string()}};
    }
#ifdef VULMEK_HAVE_SHELL_AV
    // This key exists only in builds that define VULMEK_HAVE_SHELL_AV.
    const FilterState& f = filterState(engine);
    out["filter"] = {{"static", f.staticOn},
                     {"scanLines", f.scanLinesOn},
                     {"scanLineCount", f.scanLineCount},
                     {"fringe", f.fringeOn},
                     {"fringeStrength", round3(f.fringeStrength)}};
#endif
}

// Finds the button by the number on its label, scrolls it into view and returns it. Null means
// either that no button has the number or that the one found is inactive; in the second case the
// view may already have been scrolled.
eng::Element* findLevelButton(eng::Engine& engine, int n) {
    for (eng::Element* b : engine.findAllWithTag("levelcase", true)) {
        int v = 0;
        if (!labelNumber(b, v) || v != n) continue;
        // Climbs to the nearest scroll view around the button and stops there, so outer ones are
        // not moved. A button outside any scroll view is returned where it is.
        for (eng::Element* p = b->parent(); p; p = p->parent())
            if (auto* scroll = p->get<LevelScroll>()) {
                // reveal() places the content at once, so the caller can use the button's new
                // position in the same frame.
                scroll->reveal(*b);
                break;
            }
        return b->activeInHierarchy() ? b : nullptr;
    }
    return nullptr;
}

}  // namespace vulmek
