// The in-level modes of a play screen, held in one place: the help panel, the
// confirmation panel and the question it asks, the hint question and the hint
// display. The panels (PlayPanels) and the hint controller (ClueScript) ask here
// whether a press may act and change a mode only through the transitions below,
// so that
//   - a refused press changes nothing (no flag is left behind for later),
//   - every panel that opens has a way to close,
//   - no mode outlives the panel it belongs to: the question of the confirmation
//     panel is the question of the panel that is open, and the hint display is
//     always either in hint mode (its button's OK ends it) or already ending.
// The hint mode and the running display are published in the play layer's hint
// flags (clueOn, clueFinish), which the input, the message, undo and the menus read.
//
// One per engine, laid anew when a play screen wakes.
#pragma once

#include <cstdint>

#include "engine/Engine.h"

namespace vulmek {

class LevelModes {
  public:
    // The confirmation panel: closed, or open with the question of the button that opened it.
    enum class Confirm : uint8_t { None, Reload, Back, Blank };
    // The hint question: hidden, up in hint mode, or left up after the hint button
    // was pressed again (hint mode off, its yes and no still answer it).
    enum class Question : uint8_t { Hidden, Asking, LeftUp };
    // The hint display: none, showing (in hint mode), or ending at the end of the circle shown.
    enum class Display : uint8_t { None, Showing, Ending };

    static LevelModes& of(eng::Engine& engine);

    // A play screen wakes: every panel closed, no hints.
    void reset(eng::Engine& engine);

    // ---- reads
    bool helpOpen() const { return help_; }
    Confirm confirm() const { return confirm_; }
    bool confirmOpen() const { return confirm_ != Confirm::None; }
    Question question() const { return question_; }
    Display display() const { return display_; }
    // Yes to hints that need the level reloaded first: the screen is being replaced.
    bool reloading() const { return reloading_; }
    // Hint mode: the question is asked, or a display shows. Back, reload and help wait.
    bool hintMode() const {
        return question_ == Question::Asking || display_ == Display::Showing || reloading_;
    }

    // ---- the help panel
    void helpOpened() { help_ = true; }
    void helpClosed() { help_ = false; }

    // ---- the confirmation panel. The reload and back buttons first say which of them
    // was pressed, then ask for the panel in the same press; the choice lives only until
    // that ask (or the end of the frame): a press refused leaves nothing.
    void pressed(Confirm which) { pending_ = which; }
    // The ask: the question the panel opens with, or nothing when refused.
    bool openConfirm(bool refused);
    void closeConfirm() { confirm_ = Confirm::None; }
    void endOfFrame() { pending_ = Confirm::None; }

    // ---- hints
    void hintAsked(eng::Engine& engine);
    // The hint button in hint mode: the question is left up without hint mode, a
    // display showing ends at the end of its circle.
    void hintSwitchedOff(eng::Engine& engine);
    void hintDeclined(eng::Engine& engine);
    // Yes, or the reloaded screen's own start of the hints: a fresh display, in hint mode.
    void hintsShowing(eng::Engine& engine);
    // The display has noticed its stop (or was stopped with its screen).
    void displayEnded(eng::Engine& engine);
    // Yes when the level must be reloaded first: the screen is replaced.
    void hintReload(eng::Engine& engine);

  private:
    void publish(eng::Engine& engine) const;

    bool help_ = false;
    Confirm confirm_ = Confirm::None, pending_ = Confirm::None;
    Question question_ = Question::Hidden;
    Display display_ = Display::None;
    bool reloading_ = false;
};

}  // namespace vulmek
