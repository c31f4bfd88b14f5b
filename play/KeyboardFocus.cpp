// Keyboard play: the focus, its ring, and the keys on the board and on the panels.
#include "play/KeyboardFocus.h"

#include <algorithm>

#include "board/ElementState.h"
#include "board/GridMaker.h"
#include "engine/Engine.h"
#include "play/CaseScript.h"
#include "play/ClueScript.h"
#include "play/PlayCommon.h"
#include "play/PlayController.h"
#include "play/PlayPanels.h"

namespace vulmek {

namespace {

// The ring shows from the first key of keyboard play on, on every screen after.
struct KeyboardSeen {
    bool seen = false;
};

// The panel's answer to Escape, by its "no" button.
constexpr std::pair<std::string_view, std::string_view> kNoButton[] = {
    {"reloadpanel", "NoReload"},
    {"cluepanel", "NoClue"},
};

const eng::Color kRingOnBoard{0.980392f, 0.819608f, 0.356863f, 1};  // FAD15B
const eng::Color kRingOnPanel{0.117647f, 0.133333f, 0.188235f, 1};  // 1E2230

// The confirmation and the tutorial ask from the moment they start to grow (their flags
// say so): a key pressed while one opens answers it.
bool opened(const eng::Element* e) {
    return e && e->activeInHierarchy();
}

void buttonsUnder(eng::Element& root, std::vector<eng::Element*>& out) {
    root.visit(
        [&](eng::Element& e) {
            if (e.button && e.button->pressable) out.push_back(&e);
        },
        false);
}

}  // namespace

bool KeyboardFocus::visible() const {
    return engine().state<KeyboardSeen>().seen;
}

void KeyboardFocus::awake() {
    engine().setInstance(kInstanceName, this);
}

void KeyboardFocus::start() {
    ring_ = element().child("KeyFocusRing");
    tile_ = button_ = nullptr;
    tileCell_ = -1;
    placeRing();
}

std::vector<eng::Element*> KeyboardFocus::movableTiles() const {
    std::vector<eng::Element*> out;
    PlayController* gm = PlayController::current(engine());
    if (!gm) return out;
    const bool hard = gm->boardSize() == BoardSize::Large7x9;
    for (eng::Element* e : gm->tiles()) {
        const CaseScript* t = tileOf(e);
        if (!e || !t || !present(*e) || t->isTeleportation || t->isColor || t->isFontColor || t->isLerp)
            continue;
        if (isWhiteColour(bodyColour(*e)) && !(hard && t->isInvincible)) continue;
        out.push_back(e);
    }
    std::stable_sort(out.begin(), out.end(), [](eng::Element* a, eng::Element* b) {
        return tileOf(a)->numberPosition < tileOf(b)->numberPosition;
    });
    return out;
}

eng::Element* KeyboardFocus::askingPanel() const {
    eng::Engine& eng = engine();
    if (const PlayPanels* p = eng.instance<PlayPanels>(); p && p->reloadOn())
        if (eng::Element* e = eng.findWithTag("reloadpanel", true); opened(e)) return e;
    // The hint panel has no flag of its own while it shrinks away: it asks while more than half grown.
    if (const ClueScript* c = eng.instance<ClueScript>();
        c && opened(c->cluePanel()) && c->cluePanel()->worldScale().x > 0.5f)
        return eng.findWithTag("cluepanel", true);
    if (const BoardBuilder* b = currentBoardBuilder(eng); b && b->tutoOn)
        if (eng::Element* e = eng.findWithTag("tutopanel", true); opened(e)) return e;
    return nullptr;
}

void KeyboardFocus::stepTile(int by) {
    const std::vector<eng::Element*> tiles = movableTiles();
    if (tiles.empty()) {
        tile_ = nullptr;
        return;
    }
    auto it = std::find(tiles.begin(), tiles.end(), tile_);
    const int n = static_cast<int>(tiles.size());
    int at;
    if (it != tiles.end()) {
        at = (static_cast<int>(it - tiles.begin()) + by + n) % n;
    } else {
        // No focus yet, or its tile has left the board: the first tile past its cell.
        at = by > 0 ? 0 : n - 1;
        for (int i = 0; i < n; ++i) {
            const int cell = tileOf(tiles[static_cast<size_t>(i)])->numberPosition;
            if (by > 0 && cell > tileCell_) {
                at = i;
                break;
            }
            if (by < 0 && cell < tileCell_) at = i;
        }
    }
    tile_ = tiles[static_cast<size_t>(at)];
    tileCell_ = tileOf(tile_)->numberPosition;
}

void KeyboardFocus::pressButton(const eng::Element* button) {
    // Exactly what a tap on it does.
    if (button && button->button && button->button->pressable && button->activeInHierarchy())
        engine().callHandlers(button->button->onClick);
}

void KeyboardFocus::boardKeys(PlayController& gm) {
    eng::Engine& eng = engine();
    const PlayPanels* panels = eng.instance<PlayPanels>();
    const bool helpShowing = panels && panels->helpOn();
    for (eng::Key k : eng.keysDown()) {
        switch (k) {
            case eng::Key::Tab:
            case eng::Key::ShiftTab:
                stepTile(k == eng::Key::Tab ? 1 : -1);
                break;
            case eng::Key::Left:
            case eng::Key::Right:
            case eng::Key::Up:
            case eng::Key::Down: {
                // The board is slid away while the help shows: nothing to move there.
                if (helpShowing) break;
                const std::vector<eng::Element*> tiles = movableTiles();
                if (std::find(tiles.begin(), tiles.end(), tile_) == tiles.end()) stepTile(1);
                if (!tile_) break;
                const Direction d = k == eng::Key::Left    ? Direction::Left
                                    : k == eng::Key::Right ? Direction::Right
                                    : k == eng::Key::Up    ? Direction::Up
                                                           : Direction::Down;
                gm.keySwipe(tile_, d);
                break;
            }
            case eng::Key::Escape:
                pressButton(eng.find("BackButton"));
                break;
            case eng::Key::Enter:
                break;
        }
        if (eng.loadPending()) return;
    }
}

void KeyboardFocus::panelKeys(eng::Element& panel) {
    std::vector<eng::Element*> buttons;
    buttonsUnder(panel, buttons);
    if (buttons.empty()) return;
    auto it = std::find(buttons.begin(), buttons.end(), button_);
    if (it == buttons.end()) {
        button_ = buttons.front();  // a panel opens with its first answer focused
        it = buttons.begin();
    }
    const int n = static_cast<int>(buttons.size());
    for (eng::Key k : engine().keysDown()) {
        int at = static_cast<int>(it - buttons.begin());
        if (k == eng::Key::Tab || k == eng::Key::ShiftTab) {
            at = (at + (k == eng::Key::Tab ? 1 : -1) + n) % n;
            button_ = buttons[static_cast<size_t>(at)];
            it = buttons.begin() + at;
        } else if (k == eng::Key::Enter) {
            pressButton(button_);
            return;
        } else if (k == eng::Key::Escape) {
            for (const auto& [tag, no] : kNoButton)
                if (panel.tag == tag) pressButton(engine().find(no));
            return;
        }
    }
}

void KeyboardFocus::update() {
    eng::Engine& eng = engine();
    PlayController* gm = PlayController::current(eng);
    if (!gm) return;
    // A press on a tile gives it the focus (the controller has picked it by the next frame).
    if (pointerWentDown_) {
        pointerWentDown_ = false;
        if (eng::Element* picked = gm->pickedTile(); picked && picked->tag == "case") {
            const std::vector<eng::Element*> tiles = movableTiles();
            if (std::find(tiles.begin(), tiles.end(), picked) != tiles.end()) {
                tile_ = picked;
                tileCell_ = tileOf(picked)->numberPosition;
            }
        }
    }
    if (eng.pointer().down) pointerWentDown_ = true;
    if (tile_ && tileOf(tile_) && present(*tile_)) tileCell_ = tileOf(tile_)->numberPosition;

    if (!eng.keysDown().empty()) {
        eng.state<KeyboardSeen>().seen = true;
        if (gm->levelEnded()) {
            if (eng.keyDown(eng::Key::Enter)) gm->goOn();
        } else if (eng::Element* panel = askingPanel()) {
            panelKeys(*panel);
        } else {
            button_ = nullptr;
            boardKeys(*gm);
        }
    }
    // A panel that asks opens with its first answer in focus.
    if (eng::Element* panel = askingPanel()) {
        std::vector<eng::Element*> buttons;
        buttonsUnder(*panel, buttons);
        if (std::find(buttons.begin(), buttons.end(), button_) == buttons.end())
            button_ = buttons.empty() ? nullptr : buttons.front();
    } else {
        button_ = nullptr;
    }
    placeRing();
}

void KeyboardFocus::placeRing() {
    if (!ring_) return;
    eng::Engine& eng = engine();
    const PlayController* gm = PlayController::current(eng);
    const eng::Element* target = nullptr;
    if (gm && gm->levelEnded())
        target = eng.findWithTag("wincue");
    else if (askingPanel())
        target = button_;
    else if (tile_ && present(*tile_))
        target = tile_;
    const bool show = visible() && target && target->activeInHierarchy() && target->worldScale().x > 0.05f;
    ring_->setActive(show);
    if (!show) return;
    const eng::Vec3 at = target->worldPosition();
    const eng::Vec3 scale = target->worldScale();
    // Gold on the dark board, the board's dark on the panels' white.
    if (ring_->body) ring_->body->color = target == button_ ? kRingOnPanel : kRingOnBoard;
    ring_->localPosition = {at.x, at.y, ring_->localPosition.z};
    ring_->size = {target->size.x * scale.x + 18, target->size.y * scale.y + 18};
}

}  // namespace vulmek
