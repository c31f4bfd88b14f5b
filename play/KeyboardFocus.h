// Keyboard play on a board screen (element "KeyFocus", beside the play
// controller), found as engine.instance<KeyboardFocus>(). One tile has the
// focus, shown by a ring once a key of keyboard play has been pressed:
//   Tab / Shift-Tab    the next / previous tile a finger could move, in cell order
//                      (a press on a tile also gives it the focus);
//   arrows             the focused tile moves as a swipe that way would move it;
//   Escape             asks the back button's question;
// and while a panel asks something (the confirmation, the hints, a tutorial),
// Tab / Shift-Tab go through its buttons, Enter presses the focused one and
// Escape answers no. Once the level is won, Enter goes on as a tap does.
#pragma once

#include <string_view>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Element.h"

namespace vulmek {

class PlayController;

class KeyboardFocus : public eng::Behaviour {
  public:
    static constexpr std::string_view kInstanceName = "KeyboardFocus";

    // The focused tile (nullptr: none yet) and, while a panel asks, its focused button.
    const eng::Element* tile() const { return tile_; }
    const eng::Element* button() const { return button_; }
    // The ring shows: a key of keyboard play has been pressed in this run of the game.
    bool visible() const;

    void awake() override;
    void start() override;
    void update() override;

  private:
    // The tiles a press could pick, in cell order.
    std::vector<eng::Element*> movableTiles() const;
    // The open panel that asks something, and its buttons (none: the board has the keys).
    eng::Element* askingPanel() const;
    void boardKeys(PlayController& gm);
    void panelKeys(eng::Element& panel);
    void stepTile(int by);
    void placeRing();
    void pressButton(const eng::Element* button);

    eng::Element* tile_ = nullptr;
    int tileCell_ = -1;  // the focused tile's cell, to go on from when it leaves the board
    eng::Element* button_ = nullptr;
    eng::Element* ring_ = nullptr;
    bool pointerWentDown_ = false;
};

}  // namespace vulmek
