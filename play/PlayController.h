// Rulings on the corners of the play rules, in rule order, each with its reason:
//
// - Numbers hold at the 32-bit limits (sums, products, the per-move change):
//   wrapping round would flip a number's sign.
// - A label that does not read as a number (only a black symbol tile has one)
//   gives no number: such a mover keeps its label on plain moves and calcul
//   merges, a circle refuses it with the message, and multiplication skips it.
// - A black tile with a symbol label merging with a basic tile gives it that
//   symbol's counting mode and vanishes, as the white symbol tile does: a
//   symbol has no number to add.
// - A black mover reaching an equal-calcul tile "=n" shows "n", unsigned, as
//   the tile gives it; later moves write the signed form again.
// - Two black tiles meeting both vanish, whichever contact comes first: each
//   contact rule removes the other tile, which is odd but playable.
// - A calcul circle sets each circle of the mover's colour to its amount plus
//   that circle's numToAdd, on both boards (calcul circles only exist on the
//   7 x 9 board, whose builder keeps every circle's number there).
// - colorLerp, the body of a universal-merged tile, is a near-white (0.96) of
//   its own: the palette white would make every rule read it as a white
//   special tile.
// - The mode icons and the teleport marker are a tile's children by number
//   (2/3 on part 1 screens, 2/3/4 on part 2 screens), as the layouts give them.
// - The resting colours (the cells' colorGris, the message's colorDisapear)
//   come from the layout when the controller's fields do not name them: they
//   are screen settings.
// - The label flash (WhiteFont) takes its first step in the frame it starts,
//   like every timed blend: it is back to its colour after 12 frames (0.4 s).
//
// The play controller of a board screen: GameManager on the 6 x 6 screens
// ("EasyGrid", "EasyGrid2nd"), GameManagerHard on the 7 x 9 screens
// ("NotEasyGrid", "NotEasyGrid2nd"), on the element tagged "easygrid".
//
// Every frame, in this order: the input step (only once no element of the board
// is still appearing), the win check, and the tap that leaves a finished level.
// The input step turns one press, drag and release into at most one call of
// MoveMethod, whose rules are each board's own; the machinery they share (the
// slide with its undo entry, the trail, number changes, circle erasing, calcul
// circles, multiplication, teleports, camera shake, the move-impossible
// message) lives here.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "board/BoardModel.h"
#include "engine/Behaviour.h"
#include "engine/Contacts.h"
#include "engine/Element.h"

namespace vulmek {

class CaseScript;
class CircleScript;
class PositionScript;
class Cancel;
class PlayPanels;

// The direction of a swipe from the press to the release (screen pixels), or
// none: the longer leg decides and must be longer than 20 pixels.
std::optional<Direction> swipeDirection(eng::Vec2 from, eng::Vec2 to);

// A rule of a board's MoveMethod returns what it decides as steps in the
// order they happen; applyMove carries them out, in one place. No steps:
// the move is refused silently; Message: refused with the message.
struct MoveStep {
    enum Kind : uint8_t {
        Trigger,            // the move reaches an element (its undo record says so)
        NoTrigger,          // a plain move onto an empty cell
        FontMerge,          // the move merges into a colour-calcul tile
        FreeStartCell,      // the start cell is free at once
        Slide,              // the mover slides one cell
        Multiply,           // `tile`, a multiplication tile, multiplies the mover's colour
        Calcul,             // `circle`, a calcul circle, adds to the circles of the mover's colour
        Message,            // the move-impossible message
        Shake,              // the camera shakes
        Teleport,           // `tile` (on `element`) sends the mover to its partner
        NumberChange,       // the per-move number change, at once
        NumberChangeLater,  // the same, 0.1 s later
        UniversalColour,    // `colour`, the mover's, is kept for the undo of a universal merge
    };
    Kind kind;
    CaseScript* tile = nullptr;
    CircleScript* circle = nullptr;
    eng::Element* element = nullptr;
    bool extra = false;  // Teleport: a second undo entry (black or invincible mover)
    eng::Color colour{};
};
using MoveDecision = std::vector<MoveStep>;

// The mover as the rules of one move see it, read once at its start.
struct Mover {
    eng::Color colour;
    bool black = false;
    bool invincible = false;
    bool onIncreasing = true, onEqual = false;  // its counting mode
    eng::Color labelColour;
    bool numberKnown = true;  // its label reads as a number
    int32_t before = 0;       // its number before the move
    int32_t counted = 0;      // the move's count: before + 1 (see beginMove)
};

// The opening both boards' rule for a white special tile T share: nothing for a
// tile that is not white; otherwise the move reaches it (a white colour tile
// aside), and one used up takes nothing more. False: the rule ends with `d`.
bool whiteSpecialGoesOn(const eng::Element& T, const CaseScript& Ts, MoveDecision& d);

class PlayController : public eng::Behaviour {
  public:
    // The controller of the engine's play screen, whichever board it has.
    static PlayController* current(eng::Engine& engine);

    // The board's elements, each list ordered by numberPosition: tiles, cells, circles.
    const std::vector<eng::Element*>& tiles() const { return AllCaseList; }
    const std::vector<eng::Element*>& cells() const { return AllGrilleList; }
    const std::vector<eng::Element*>& circles() const { return AllCircleList; }

    // Circles still to erase, and how many the level started with. A circle's
    // contact rule counts one erased, an undo counts it back.
    int32_t numberCircle() const { return numberCircle_; }
    int32_t numberCircleStatic() const { return numberCircleStatic_; }
    // Also a short buzz of the phone, unless the effects are muted.
    void circleErased();
    void circleBack() { ++numberCircle_; }
    // A circle has been erased in this attempt (the hints then reload the level first).
    bool reload() const { return reload_; }

    // The tile the last press picked (nullptr: none), and the mover's number before its move.
    eng::Element* pickedTile() const { return pickedTile_; }
    int32_t numCase1() const { return numCase1_; }
    // For the benchmarks, which time the move and the contact rules themselves, past
    // the press's gates: takes up `tile` as a release does before its move (false: not
    // a tile), and moves it one cell as a release in direction `d` would.
    bool takeUp(eng::Element* tile);
    void moveTile(eng::Element* tile, Direction d);
    // Keyboard play: the swipe a finger would make on `tile` towards `d` (screen up is
    // up), through the press and the release with all their gates; and the tap that
    // leaves a finished level.
    void keySwipe(const eng::Element* tile, Direction d);
    void goOn();

    BoardSize boardSize() const { return board_; }
    // The message is showing: its text is not in its resting colour.
    bool messageVisible() const;
    // No slide and no teleport of a move is running: the newest move has settled and
    // its undo record holds everything it touched.
    bool moveSettled() const { return slidesRunning_ == 0 && !teleportationIsWorking; }
    // The tile a move is carrying: the mover of the newest move, or a tile whose slide
    // still runs. The contact rules settle merges and erases for it, whatever has been
    // pressed since its release.
    bool isMoving(const eng::Element* tile) const;
    // Number of message tasks that actually showed the message (for the runner).
    int messagesShown() const { return messagesShown_; }
    // For the dump: the newest move reaches an element (its undo record says so),
    // a teleport runs, the level has ended (the win panel has appeared); the message.
    bool reachesElement() const { return triggerOn; }
    bool teleporting() const { return teleportationIsWorking; }
    bool levelEnded() const;
    // The moves the win took (undone moves not counted); 0 before the win.
    int32_t winMoves() const { return winMoves_; }
    const eng::Element* message() const { return messageText; }

    void configure(eng::Fields& fields) override;
    void awake() override;
    void start() override;
    void update() override;

  protected:
    explicit PlayController(BoardSize board);

    // What each board's rules see: the tiles and circles laid out on the board, the
    // target cell of the move, and the one place that carries out what they decide.
    std::vector<eng::Element*> AllGrilleList, AllCaseList, AllCircleList;
    int32_t numPositionAfter = 0;  // the target cell of the move
    void applyMove(const MoveDecision& steps, eng::Vec3 MoveVector);
    // Each board's rules: a free target (the circle laid out there decides), and
    // an occupied one, whose rules are each carried out before the next is decided.
    virtual MoveDecision freeTarget(const Mover& m) const = 0;
    virtual void occupiedTarget(const PositionScript& target, const Mover& m, eng::Vec3 MoveVector) = 0;

  private:
    // One move request, from the release's direction: the start both boards
    // share (beginMove), then the board's rules for a free or an occupied target.
    void MoveMethod(const std::vector<int32_t>& listInterdit, int32_t numberPosition, eng::Vec3 MoveVector);
    Mover mover() const;

    // ---- the move being made (per release)
    eng::Element* pickedTile_ = nullptr;
    CaseScript* caseScript = nullptr;    // the mover's behaviour
    int32_t numPosition = 0;             // the mover's cell
    int32_t numCase = 0, numCase1_ = 0;  // the mover's number after and before the move
    eng::Vec3 startPosition;
    bool moverNumberKnown_ = true;  // the mover's label reads as a number

    // ---- the shared machinery the decisions call
    void slide(eng::Vec3 MoveVector);
    // The start both boards' MoveMethod share: refuse a move off the board or without a
    // picked tile, count the move in numCase, find the target cell, and slide at once when a
    // black tile stands on the target. nullptr when the move goes no further.
    PositionScript* beginMove(const std::vector<int32_t>& listInterdit, int32_t numberPosition,
                              eng::Vec3 MoveVector);
    void showMessage(float time = 0.7f);
    // Plain move onto an empty cell: the per-move number change, at once or 0.1 s later.
    void plainNumberChange(bool delayed);
    bool moverIsBlack() const;
    eng::Color moverColour() const;
    bool moverInvincible() const;
    void freeStartCell();
    void applyMultiplication(CaseScript& multiplier);
    void applyCalculCircle(CircleScript& calcul);
    void teleport(CaseScript& target, eng::Element* targetElement, bool extraEntry);
    void appendUndoEntry();
    PositionScript* cell(int32_t n) const;

    bool hard() const { return board_ == BoardSize::Large7x9; }

    // Registers with the engine under the board's design name ("GameManager", "GameManagerHard").
    void registerInstance();
    void movementByMouse();
    void gameover();
    // Saves the won level's progress and points; the points this call gave (0 once given).
    int32_t unlocklevel();
    void recordWin(int32_t points);
    // How far the help slides have carried an element (see PlayPanels::helpShift).
    eng::Vec3 helpShift(const eng::Element* e) const;
    bool takeUpMover();  // the picked tile's state before its move; false: no tile
    void move(Direction d);

    // ---- timed tasks
    eng::Task MoveToPos(eng::Vec3 startPos, eng::Vec3 endPos, int32_t numPos, eng::Element* objectToPos);
    eng::Task ColorAnimation(eng::Element* cell, float time);
    eng::Task ChangeText(eng::Element* mover, std::string text, int32_t n);
    eng::Task ScaleDownAnimation(eng::Element* mover, eng::Element* partner, float time);
    eng::Task ScaleUpAnimation(eng::Element* mover, float time);
    eng::Task cameraShake();
    eng::Task messageHelp(eng::Element* helpText, eng::Element* helpImage, eng::Element* exclamation,
                          float time);

    // ---- the move's own state
    bool triggerOn = false;               // the move reaches an element
    bool teleportationIsWorking = false;  // a teleport of the mover runs
    bool otherIsFont = false;             // the move merges into a colour-calcul tile (for its undo record)
    eng::Color colorCancel;               // the mover's colour as its undo record keeps it
    eng::Vec3 mooveUp{0, 0, 0}, mooveDown{0, 0, 0};
    Cancel* cancel = nullptr;

    // ---- screen settings and elements
    eng::Color colorBlanc{1, 1, 1, 1};
    eng::Color colorGris{0.5f, 0.5f, 0.5f, 1};
    eng::Element *messageText = nullptr, *messageImage = nullptr, *helpexclamation = nullptr;
    eng::Color colorDisapear{1, 1, 1, 0};  // resting colour of the message's three parts
    bool colorDisapearGiven = false;
    bool colorGrisGiven = false;
    std::vector<eng::Element*> AllGrilleArray, AllCaseArray, AllCircleArray;

    // ---- input (swipe)
    bool cancelOn = false;  // copy of the undo controller's
    std::vector<int32_t> interditHaut, interditBas, interditGauche, interditDroite;
    eng::Vec3 mooveLeft{-46, 0, 0}, mooveRight{0, 0, 0};  // the cell pitch, from the layout

    // ---- moves
    int32_t numberCircle_ = 0, numberCircleStatic_ = 0;
    bool reload_ = false;  // a circle has been erased in this attempt

    // ---- level end
    std::string sceneName;
    bool levelIsend = false;  // without panels: the level ends at once
    PlayPanels* panels_ = nullptr;
    std::vector<eng::Element*> AllCircleOn;
    int32_t victorysound = 1;
    int32_t indexthislevel = 0, indexthislevel1 = 0;
    int32_t levelunlock = 0, referencelevelunlock = 0, playerScore = 0, clueint = 0;
    std::string level;
    bool winRecorded_ = false;  // the win's moves, best and points are taken
    int32_t winMoves_ = 0;

    void press(eng::Vec2 pos);
    void release(eng::Vec2 to);
    void leaveLevel();
    void announce();
    void animateCamera();
    void findScreenObjects();
    void deriveLevelNumbers();

    BoardSize board_;
    eng::Vec2 pressAt_;  // where the pointer went down, screen pixels
    int messagesShown_ = 0;
    int slidesRunning_ = 0;
    bool moveRecorded_ = false;   // the move of this release has its undo record
    bool pressAccepted_ = false;  // a press passed the gates since the last release
    eng::Element* lastMover_ = nullptr;
    std::vector<eng::Element*> sliding_;  // tiles whose slide is running
    float shakePhase_ = 0;
    bool shaking_ = false;
};

// The controller of one board: the machinery above with the board's own move
// rules (play/GameManager.cpp for the 6 x 6 board, play/GameManagerHard.cpp for
// the 7 x 9 board), each rule a function of the target and the mover.
template <BoardSize Board>
class BoardController : public PlayController {
  protected:
    BoardController() : PlayController(Board) {}
    MoveDecision freeTarget(const Mover& m) const override;
    void occupiedTarget(const PositionScript& target, const Mover& m, eng::Vec3 MoveVector) override;
};
template <>
MoveDecision BoardController<BoardSize::Small6x6>::freeTarget(const Mover& m) const;
template <>
void BoardController<BoardSize::Small6x6>::occupiedTarget(const PositionScript&, const Mover&, eng::Vec3);
template <>
MoveDecision BoardController<BoardSize::Large7x9>::freeTarget(const Mover& m) const;
template <>
void BoardController<BoardSize::Large7x9>::occupiedTarget(const PositionScript&, const Mover&, eng::Vec3);

class GameManager : public BoardController<BoardSize::Small6x6> {
  public:
    static constexpr std::string_view kInstanceName = "GameManager";
};

class GameManagerHard : public BoardController<BoardSize::Large7x9> {
  public:
    static constexpr std::string_view kInstanceName = "GameManagerHard";
};

}  // namespace vulmek
