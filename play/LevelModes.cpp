// The in-level modes of a play screen and their transitions.
#include "play/LevelModes.h"

#include "play/PlayCommon.h"

namespace vulmek {

LevelModes& LevelModes::of(eng::Engine& engine) {
    return engine.state<LevelModes>();
}

void LevelModes::reset(eng::Engine& engine) {
    *this = LevelModes();
    publish(engine);
}

void LevelModes::publish(eng::Engine& engine) const {
    HintFlags& f = hintFlags(engine);
    f.clueOn = hintMode();
    f.clueFinish = display_ == Display::None;
}

bool LevelModes::openConfirm(bool refused) {
    const Confirm asked = pending_;
    pending_ = Confirm::None;
    if (refused || confirmOpen()) return false;
    // Opened without a button saying which (a layout that binds the ask alone): the
    // panel shows, asks nothing, and its yes does nothing.
    confirm_ = asked == Confirm::None ? Confirm::Blank : asked;
    return true;
}

void LevelModes::hintAsked(eng::Engine& engine) {
    question_ = Question::Asking;
    publish(engine);
}

void LevelModes::hintSwitchedOff(eng::Engine& engine) {
    if (question_ == Question::Asking) question_ = Question::LeftUp;
    if (display_ == Display::Showing) display_ = Display::Ending;
    reloading_ = false;
    publish(engine);
}

void LevelModes::hintDeclined(eng::Engine& engine) {
    question_ = Question::Hidden;
    publish(engine);
}

void LevelModes::hintsShowing(eng::Engine& engine) {
    question_ = Question::Hidden;
    display_ = Display::Showing;
    publish(engine);
}

void LevelModes::displayEnded(eng::Engine& engine) {
    display_ = Display::None;
    publish(engine);
}

void LevelModes::hintReload(eng::Engine& engine) {
    reloading_ = true;
    publish(engine);
}

}  // namespace vulmek
