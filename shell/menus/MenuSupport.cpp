// Shared services of the menu components.
#include "shell/menus/MenuSupport.h"

#include <algorithm>
#include <charconv>

#include "board/Sound.h"

#ifdef VULMEK_HAVE_SHELL_AV
#include "shell/presentation/ScreenFilter.h"
#endif

#include "play/PlayCommon.h"

namespace vulmek {

namespace {
// Gives the menu components a counted click sound, wrappers around the screen filter, label lookup
// and parsing, and two scale animations. The click count is kept in the engine's state, not in a
// global. The filter wrappers do nothing in builds without VULMEK_HAVE_SHELL_AV, so callers need
// no conditions. The animations hold a plain element pointer across frames, so the element must
// outlive the task.
struct MenuClicks {
    int count = 0;
};
}  // namespace

void menuClick(eng::Engine& engine) {
    ++engine.state<MenuClicks>().count;
    playSound(engine, "click");
}

int menuClicks(eng::Engine& engine) {
    return engine.state<MenuClicks>().count;
}

void menuStaticOn([[maybe_unused]] eng::Engine& engine) {
#ifdef VULMEK_HAVE_SHELL_AV
    staticOn(engine);
#endif
}

void menuStaticOff([[maybe_unused]] eng::Engine& engine) {
#ifdef VULMEK_HAVE_SHELL_AV
    staticOff(engine);
#endif
}

void menuScreenStartEffects([[maybe_unused]] eng::Behaviour& owner) {
#ifdef VULMEK_HAVE_SHELL_AV
    screenStartEffects(owner);
#endif
}

bool hintsShowing(eng::Engine& engine) {
    // The hint controller's flags, as the play layer hands them out.
    return hintFlags(engine).clueOn;
}

eng::Text* labelOf(eng::Element* e) {
    if (!e) return nullptr;
    if (e->text) return &*e->text;
    if (!e->children().empty() && e->children().front()->text) return &*e->children().front()->text;
    return nullptr;
}

eng::Element* setTaggedText(eng::Engine& engine, std::string_view tag, const std::string& text) {
    eng::Element* e = engine.findWithTag(tag, true);
    if (eng::Text* t = labelOf(e)) t->text = text;
    return e;
}

bool labelNumber(eng::Element* e, int& out) {
    const eng::Text* t = labelOf(e);
    if (!t || t->text.empty()) return false;
    const char* first = t->text.data();
    const char* last = first + t->text.size();
    auto res = std::from_chars(first, last, out);
    // The whole text must be used up: "12" passes, while "12a" and " 12" fail. On failure out may
    // already have been written, as "12a" stores 12.
    return res.ec == std::errc() && res.ptr == last;
}

eng::Task ScaleUpAnimation(eng::Engine& engine, eng::Element* e, float seconds, float waitFirst) {
    if (waitFirst > 0) co_await eng::wait(waitFirst);
    // Read after the wait, so a scale set in the meantime is the one it grows from.
    const eng::Vec3 from = e->localScale;
    const eng::Vec3 to{1, 1, from.z};
    float t = 0;
    while (t < 1) {
        t += engine.deltaTime() / seconds;
        e->localScale = eng::lerp(from, to, std::min(t, 1.0f));
        co_await eng::nextFrame();
    }
}

eng::Task ScaleDownAnimation(eng::Engine& engine, eng::Element* e, float seconds) {
    const eng::Vec3 from = e->localScale;
    const eng::Vec3 to{0, 0, from.z};
    float t = 0;
    while (t < 1) {
        t += engine.deltaTime() / seconds;
        e->localScale = eng::lerp(from, to, std::min(t, 1.0f));
        co_await eng::nextFrame();
    }
    // Reached only when the shrink runs to its end; a task stopped midway leaves the element
    // active at its current scale.
    e->setActive(false);
}

}  // namespace vulmek
