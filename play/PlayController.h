// Decisions on the corners of the play rules (kept or reverted after an audit of
// the rules; the reason is given with each):
//
//  1. Two black tiles meeting: both contact rules run and each makes the other
//     vanish, so both tiles leave the board, in either contact order. An earlier
//     version let only the mover vanish; that was not needed (the outcome is odd
//     but playable and order-independent), so the rule as written stands.
//  2. A black tile with a symbol label ("=", "≠", "+", "-"; no shipped level has
//     one) merging with a basic tile gives the basic tile that symbol's counter
//     mode and vanishes, as the white symbol tile would. Kept: a symbol has no
//     number to add, so the numeric rule has nothing to work with.
//  3. A black mover reaching an equal-calcul tile "=n" shows "n" as the tile
//     gives it (no "+"): the number is right and later moves write the signed
//     format again. An earlier version wrote "+n"; reverted.
//  4. A calcul circle sets each circle of the mover's colour to its amount plus
//     that circle's numToAdd, on both boards. An earlier version added the amount
//     to the 6 x 6 circles' labels instead (the 6 x 6 builder does not store a
//     circle's number in numToAdd); reverted: calcul circles only exist in the
//     part 2 hard set, so the 6 x 6 reading was never reached, and the rule as
//     written is kept.
//  5. A label that cannot be read as a number (only a black symbol tile has one)
//     gives no number: such a mover keeps its label on plain moves and on calcul
//     merges, is refused with the message by a circle, and multiplication skips
//     it. Kept: reading it as a number is impossible.
//  9. The label flash (WhiteFont) takes its first step in the frame it starts,
//     like every other timed blend: the flash is back to its colour after 12
//     frames (0.4 s at 30 per second).
// 10. Numbers hold at the 32-bit limits (sums, products, the per-move change)
//     instead of wrapping round, which would flip a number's sign.
//  6. colorLerp, the body of a universal-merged tile, is a near-white (0.96)
//     of its own, not the palette white: a white body would make the tile read
//     as a white special tile to every rule (it would add nothing on a calcul
//     tile and vanish on every merge). Kept; the colour is ours to choose.
//  7. The mode icons and the teleport marker are the tile's children by number
//     (2/3 on part 1 screens, 2/3/4 on part 2 screens). An earlier version
//     found them by name; not needed, reverted.
//  8. The resting colours (the cells' grey colorGris, the message's
//     colorDisapear) are read from the layout when it does not name them. Kept:
//     they are screen settings.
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
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "board/BoardModel.h"
#include "engine/Behaviour.h"
#include "engine/Contacts.h"
#include "engine/Element.h"

namespace vulmek {

class CaseScript;
class CircleScript;
class PositionScript;
class Cancel;

class PlayController : public eng::Behaviour {
public:
    // The controller of the current play screen, whichever board it has.
    static PlayController* current();

    // ---- input (swipe)
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0, deltaX = 0, deltaY = 0;
    std::vector<eng::RayHit> hits;
    eng::Element* pickedTile = nullptr;
    CaseScript *caseScript4 = nullptr, *caseScript6 = nullptr;
    PositionScript* positionScript3 = nullptr;
    CaseScript* caseScript = nullptr;
    int32_t numPosition = 0, numPositionAfter = 0;
    int32_t numCase = 0, numCase1 = 0;
    eng::Element* myText = nullptr;  // the mover's number label (the tile's own text part)
    eng::Vec3 startPosition, endPosition;
    bool triggerOn = false;
    bool otherIsFont = false;
    bool teleportationIsWorking = false;
    bool reloadOn = false;  // the reload/back confirmation panel is open
    bool cancelOn = false;  // copy of the undo controller's
    bool helpOn = false, transitionOn = false;
    std::vector<int32_t> interditHaut, interditBas, interditGauche, interditDroite;
    eng::Vec3 mooveUp{0, 0, 0}, mooveDown{0, 0, 0}, mooveLeft{-46, 0, 0}, mooveRight{0, 0, 0};

    // ---- moves
    int32_t numberCircle = 0, numberCircleStatic = 0;
    bool reload = false;  // a circle has been erased in this attempt
    int32_t numCircle = 0, numCaseBeforeCircle = 0;
    int32_t numCaseMultiple = 0, numCaseMultiple1 = 0, numCaseMultipleResultat = 0;
    eng::Color colorCancel;
    eng::Color colorBlanc{1, 1, 1, 1};
    eng::Color colorGris{0.5f, 0.5f, 0.5f, 1};
    eng::Element *messageText = nullptr, *messageImage = nullptr, *helpexclamation = nullptr;
    eng::Color colorDisapear{1, 1, 1, 0};  // resting colour of the message's three parts
    bool colorDisapearGiven = false;
    bool colorGrisGiven = false;

    // ---- level end
    std::vector<eng::Element*> AllCircleOn;
    bool levelIsend = false;
    int32_t victorysound = 1;
    int32_t indexthislevel = 0, indexthislevel1 = 0;
    int32_t levelunlock = 0, referencelevelunlock = 0, playerScore = 0, clueint = 0;
    std::string level;
    eng::Element* WinPanel = nullptr;
    eng::Element *myendText = nullptr, *myendText1 = nullptr, *myendText2 = nullptr;
    eng::Color colorWin1{1, 0.85f, 0.3f, 1}, colorWin2{0.55f, 0.9f, 1, 1};

    std::string sceneName;
    Cancel* cancel = nullptr;
    std::vector<eng::Element*> AllGrilleArray, AllCaseArray, AllCircleArray;
    std::vector<eng::Element*> AllGrilleList, AllCaseList, AllCircleList;

    // ---- in-level panels: help panel, reload/back confirmation, translated labels
    // (defined in play/PlayPanels.cpp)
    eng::Element *helpButton = nullptr, *textHelp = nullptr, *helpPanel = nullptr, *panelSlide = nullptr;
    eng::Element* levelText = nullptr;
    eng::Element *reloadpanel = nullptr, *reloadpaneltext = nullptr, *reloadtranslate = nullptr;
    eng::Element *helptranslate = nullptr, *helptranslate1 = nullptr;
    eng::Element *yestranslate = nullptr, *yestranslate1 = nullptr, *notranslate = nullptr, *notranslate1 = nullptr;
    eng::Element* cancelObject = nullptr;
    bool reloadbutton = false, backbutton = false;
    eng::Vec3 mooveCase{1000, 0, 0}, mooveHelpPanel{0, 0, 0}, HelpPanelStart{450, 0, 0};
    eng::Vec3 mooveHelpPanelSlide{0, 0, 0}, mooveHelpPanelSlide2nd{634.2f, 0, 0};
    void exclamation();
    void reloadbuttonfonction();
    void backbuttonfonction();
    void reloadpanelfonction();
    void yesreloadpanel();
    void noreloadpanel();
    eng::Task MoveCaseToPos(eng::Element* object, eng::Vec3 end);
    eng::Task Pause();
    eng::Task ScaleUpAnimationPanel(eng::Element* panel, float time);
    eng::Task ScaleDownAnimationPanel(eng::Element* panel, float time);
    void configurePanels(eng::Fields* fields);  // from configure (nullptr: no fields given)
    void registerPanelHandlers();                        // from awake
    void startPanels();                                  // from start
    bool panelsConfigured_ = false;
    // ---- end of the in-level panels

    // ---- operations
    void movementByMouse();
    virtual void MoveMethod(const std::vector<int32_t>& listInterdit, int32_t numberPosition,
                            eng::Vec3 MoveVector) = 0;
    void gameover();
    void unlocklevel();

    // ---- timed tasks
    eng::Task MoveToPos(eng::Vec3 startPos, eng::Vec3 endPos, int32_t numPos, eng::Element* objectToPos);
    eng::Task ColorAnimation(eng::Element* cell, float time);
    eng::Task ChangeText(eng::Element* mover, std::string text, int32_t n);
    eng::Task ScaleDownAnimation(eng::Element* mover, eng::Element* partner, float time);
    eng::Task ScaleUpAnimation(eng::Element* mover, float time);
    eng::Task cameraShake();
    eng::Task messageHelp(eng::Element* helpText, eng::Element* helpImage, eng::Element* exclamation, float time);
    eng::Task Partyend(float time);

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

    void configure(eng::Fields& fields) override;
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

protected:
    explicit PlayController(BoardSize board);
    virtual void setInstance(bool on) = 0;

    // ---- the shared machinery the rules call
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

    bool moverNumberKnown_ = true;  // the mover's label reads as a number

private:
    void press();
    void release();
    void leaveLevel();
    void animateCamera();
    void findScreenObjects();
    void deriveLevelNumbers();

    BoardSize board_;
    int messagesShown_ = 0;
    int slidesRunning_ = 0;
    bool moveRecorded_ = false;  // the move of this release has its undo record
    bool pressAccepted_ = false;  // a press passed the gates since the last release
    eng::Element* lastMover_ = nullptr;
    std::vector<eng::Element*> sliding_;  // tiles whose slide is running
    float shakePhase_ = 0;
    bool shaking_ = false;
};

// The 6 x 6 controller.
class GameManager : public PlayController {
public:
    static GameManager* Instance;
    GameManager() : PlayController(BoardSize::Small6x6) {}
    ~GameManager() override;
    void MoveMethod(const std::vector<int32_t>& listInterdit, int32_t numberPosition, eng::Vec3 MoveVector) override;

protected:
    void setInstance(bool on) override;
};

// The 7 x 9 controller.
class GameManagerHard : public PlayController {
public:
    static GameManagerHard* Instance;
    eng::Element* caseafter = nullptr;      // the present tile standing on the target cell
    CaseScript* caseScript8 = nullptr;      // its behaviour
    CaseScript* caseScript5 = nullptr;      // the tile laid out on the target cell
    GameManagerHard() : PlayController(BoardSize::Large7x9) {}
    ~GameManagerHard() override;
    void MoveMethod(const std::vector<int32_t>& listInterdit, int32_t numberPosition, eng::Vec3 MoveVector) override;

protected:
    void setInstance(bool on) override;
};

}  // namespace vulmek
