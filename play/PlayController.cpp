// The machinery both play controllers share: the frame step, swipe input, the
// slide and its undo entry, trail, number changes, multiplication, calcul
// circles, teleports, camera shake, the move-impossible message, the win check,
// saving and the tap that leaves a finished level.
#include "play/PlayController.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "board/GridMaker.h"
#include "board/LevelCatalogue.h"
#include "board/LevelPar.h"
#include "board/Settings.h"
#include "board/Sound.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/render/TvFilter.h"
#include "play/Cancel.h"
#include "play/CaseScript.h"
#include "play/CircleScript.h"
#include "play/ClueScript.h"
#include "play/LevelResume.h"
#include "play/PlayCommon.h"
#include "play/PlayPanels.h"
#include "play/PositionScript.h"
#include "play/WinScore.h"

namespace vulmek {

namespace {

// What each play screen saves and where its tap leads.
struct ScreenKeys {
    // Compared with sceneName, which start() takes from the engine. A screen name without a row
    // here has no keys, so a win on it saves nothing and its tap leads nowhere.
    const char* screen;
    // The store key holding the highest level number opened in this set. unlocklevel() writes the
    // number of the level after the one just won.
    const char* progressKey;
    // Goes into the best-moves keys, the levelMoreArray keys and the hint index, where set 3,
    // level 12 gives (3 - 1) * 100 + 12 = 212.
    int set;
    // listScreen and playScreen are screen numbers for loadScreen(): the first is taken when the
    // set has no further level, the second for its next level.
    int listScreen;
    int playScreen;
};
constexpr ScreenKeys kScreenKeys[] = {
    {"EasyGrid", "Score1", 1, 5, 6},
    {"NotEasyGrid", "Score2", 2, 7, 8},
    {"EasyGrid2nd", "Score3", 3, 10, 12},
    {"NotEasyGrid2nd", "Score4", 4, 11, 13},
};

// Returns nullptr for a screen outside the table. Each caller must test for that before it reads a
// key or a screen number.
const ScreenKeys* keysOf(std::string_view screen) {
    for (auto& k : kScreenKeys)
        if (screen == k.screen) return &k;
    return nullptr;
}

// A short buzz of the phone where it has a motor, unless the effects are muted.
void buzz(eng::Engine& engine, int ms) {
    // Frames run unseen, as when a recorded level is replayed, must not make the phone buzz for
    // circles erased long ago.
    if (!engine.unseen() && engine.store().getFloat("volumesound") > 0.f) engine.platform().vibrate(ms);
}

// The colour of a message part: its text when it has one, else its picture.
eng::Color partColour(const eng::Element& e) {
    // The text's colour wins when a part has both a text and a picture, and the message's hidden
    // or shown state is judged by this one colour.
    return e.text ? e.text->color : bodyColour(e);
}
// Writes the text and the picture alike, so a part with both fades as one although partColour()
// reads only one of them.
void setPartColour(eng::Element& e, const eng::Color& c) {
    if (e.text) e.text->color = c;
    if (e.body) e.body->color = c;
}

const char* successText(int32_t language) {
    switch (language) {
        case 0:
            return "IT'S A SUCCeSS!";
        case 1:
            return "C'eST UNe ReUSSITe!";
        case 2:
            return "es ist ein erfolg!";
        case 3:
            return "eS UN eXITO!";
        default:
            return nullptr;
    }
}

// Returns nullptr for a language number outside 0 to 3; findScreenObjects() then leaves the text
// the layout gave.
const char* messageTranslation(int32_t language) {
    switch (language) {
        case 0:
            return "Move impossible, see the Help section";
        case 1:
            return "Impossible, voir la section 'aide'";
        case 2:
            return "unmoglich, siehe Hilfebereich'";
        case 3:
            return "imposible, ver la seccin de 'Ayuda'";
        default:
            return nullptr;
    }
}

}  // namespace

// Asks for the two controllers under their two names, the GameManager one first. The result is
// nullptr until one has registered, and it can change with the screen, so callers that work across
// frames compare it again.
PlayController* PlayController::current(eng::Engine& engine) {
    if (auto* gm = engine.instance<PlayController>(GameManager::kInstanceName)) return gm;
    return engine.instance<PlayController>(GameManagerHard::kInstanceName);
}

// Each list holds the cells from which a slide that way is forbidden. move() pairs interditGauche
// with Left, interditDroite with Right, interditBas with Down and interditHaut with Up.
PlayController::PlayController(BoardSize board) : board_(board) {
    const EdgeLists e = edgeLists(board);
    interditHaut = e.interditHaut;
    interditBas = e.interditBas;
    interditGauche = e.interditGauche;
    interditDroite = e.interditDroite;
}

// The two Given flags remember which colours the layout named. For the others start() takes the
// colour from the screen itself: the first cell's body for colorGris, the message text for
// colorDisapear.
void PlayController::configure(eng::Fields& fields) {
    fields.read("mooveUp", mooveUp);
    fields.read("mooveDown", mooveDown);
    fields.read("mooveLeft", mooveLeft);
    fields.read("mooveRight", mooveRight);
    if (fields.read("colorGris", colorGris)) colorGrisGiven = true;
    fields.read("colorBlanc", colorBlanc);
    if (fields.read("colorDisapear", colorDisapear)) colorDisapearGiven = true;
}

void PlayController::awake() {
    // Registered before any tile, circle or cell starts: they find the controller in their start.
    registerInstance();
}

// The name depends on hard(), and current() looks for exactly these two names.
void PlayController::registerInstance() {
    engine().setInstance(hard() ? GameManagerHard::kInstanceName : GameManager::kInstanceName, this);
}

void PlayController::findScreenObjects() {
    eng::Engine& eng = engine();
    messageText = eng.findWithTag("message", true);
    messageImage = eng.findWithTag("message1", true);
    helpexclamation = eng.findWithTag("exclamation", true);
    // The colour the message rests in counts as its hidden colour. It has to be read before any
    // fade has started, because messageHelp() and messageVisible() compare with it for equality.
    if (messageText && !colorDisapearGiven) colorDisapear = partColour(*messageText);
    if (messageText && messageText->text)
        if (const char* t = messageTranslation(currentLanguage(eng))) messageText->text->text = t;
}

// Takes the level number from the builder's label. "12" gives indexthislevel1 = 11, the place
// counted from 0, and indexthislevel = 13, the level a win opens. A label that is no number counts
// as 0 and gives -1 and 1.
void PlayController::deriveLevelNumbers() {
    const BoardBuilder* builder = currentBoardBuilder(engine());
    const int32_t n = builder ? parseLabel(builder->myText5).value_or(0) : 0;
    indexthislevel1 = n - 1;
    indexthislevel = n + 1;
}

void PlayController::start() {
    registerInstance();
    slidesRunning_ = 0;
    sliding_.clear();
    lastMover_ = nullptr;
    pressAccepted_ = false;
    sceneName = engine().screenName();
    cancel = engine().instance<Cancel>();
    panels_ = engine().instance<PlayPanels>();
    // leaveLevel() turns the static on just before it loads the next level, and the new screen's
    // controller ends it here.
    engine().camera().filter.staticOn = false;
    engine().camera().setBool("Shake", false);
    engine().camera().setBool("Color", true);
    // The lists must be filled before the code below reads the first cell's colour. Later the cell
    // numbers index AllGrilleList, and the level record names a tile by its place in AllCaseList.
    gatherLists(engine(), AllGrilleArray, AllGrilleList, AllCaseArray, AllCaseList, AllCircleArray,
                AllCircleList);
    findScreenObjects();
    // The cells' resting colour, as laid out, unless the layout names it.
    if (!colorGrisGiven)
        if (eng::Element* c = at(AllGrilleList, 0); c && c->body) colorGris = c->body->color;

    // Level end.
    victorysound = 1;
    levelIsend = false;
    winRecorded_ = false;
    winMoves_ = 0;
    // Only circles that are not isModification count towards the win. Their number is taken once
    // here, and circleErased() counts it down.
    AllCircleOn.clear();
    if (const BoardBuilder* builder = currentBoardBuilder(engine()))
        for (eng::Element* e : builder->activeElementsCopy)
            if (e->tag == "rond")
                if (CircleScript* c = circleOf(e); c && !c->isModification) AllCircleOn.push_back(e);
    numberCircle_ = numberCircleStatic_ = static_cast<int32_t>(AllCircleOn.size());
    deriveLevelNumbers();
}

// The order matters within a frame: a swipe is handled before the win check, the tap that leaves
// is tested after it, and the level record looks last, when the swipe and the win of this frame
// are both known.
void PlayController::update() {
    animateCamera();
    // 1. input, only once nothing of the board is still appearing
    const BoardBuilder* builder = currentBoardBuilder(engine());
    // While the builder still lists elements as appearing, presses and releases are not even
    // looked at. A screen without a builder takes input at once.
    if (!builder || builder->activeElements.empty()) movementByMouse();
    // 2. the win check
    gameover();
    // 3. the tap that leaves a finished level
    if (engine().pointer().down && levelEnded()) leaveLevel();
    announce();
    if (LevelResume* resume = LevelResume::of(engine())) resume->watch(*this);
}

// Builds the sentence from the current count. Level label "12" gives indexthislevel1 = 11 and is
// read out as 12. German and English have their own form for one circle left; the French and
// Spanish wording fits any count.
void PlayController::announce() {
    // For a screen reader: the level, the circles still to erase, the win.
    if (engine().unseen()) return;
    const int32_t level = indexthislevel1 + 1;
    const int32_t left = numberCircle_;
    std::string text;
    switch (currentLanguage(engine())) {
        case 1:
            text = left <= 0 ? "Niveau " + std::to_string(level) + " r\u00e9ussi !"
                             : "Niveau " + std::to_string(level) +
                                   ". Cercles restants : " + std::to_string(left) + ".";
            break;
        case 2:
            text = left <= 0 ? "Level " + std::to_string(level) + " geschafft!"
                             : "Level " + std::to_string(level) + ". Noch " + std::to_string(left) +
                                   (left == 1 ? " Kreis." : " Kreise.");
            break;
        case 3:
            text = left <= 0 ? "\u00a1Nivel " + std::to_string(level) + " superado!"
                             : "Nivel " + std::to_string(level) +
                                   ". C\u00edrculos restantes: " + std::to_string(left) + ".";
            break;
        default:
            text = left <= 0 ? "Level " + std::to_string(level) + " solved!"
                             : "Level " + std::to_string(level) + ". " + std::to_string(left) +
                                   (left == 1 ? " circle left." : " circles left.");
    }
    engine().platform().announce(text);
}

// ------------------------------------------------------------------ input

void PlayController::movementByMouse() {
    // Read afresh on each frame, because press() tests the stored cancelOn and not the undo
    // component itself.
    cancelOn = engine().instance<Cancel>() ? engine().instance<Cancel>()->cancelOn() : false;
    const eng::PointerFrame& p = engine().pointer();
    // The press goes first, so a touch that begins and ends within one frame is still accepted
    // before its release is answered.
    if (p.down) press(p.position);
    if (p.up) release(p.position);
}

void PlayController::press(eng::Vec2 pos) {
    // No press is taken during a teleport, while the panels report reloadOn(), while cancelOn is
    // set or while a hint display runs. Returning before pressAccepted_ is set makes the matching
    // release do nothing as well.
    if (teleportationIsWorking || (panels_ && panels_->reloadOn()) || cancelOn ||
        !hintFlags(engine()).clueFinish)
        return;
    pressAccepted_ = true;
    triggerOn = false;
    pickedTile_ = nullptr;
    pressAt_ = pos;
    // A tile lies over its cell, and a special tile can share a cell with a movable one, so one
    // touch can hit several elements. The first hit is only a first guess, which the two
    // corrections below may replace.
    const std::vector<eng::RayHit> hits = engine().raycast(engine().screenToWorld(pos), {1, 0}, 10);
    if (hits.empty()) return;
    auto H = [&](size_t i) { return hits[i].element; };
    pickedTile_ = H(0);

    // Cell-first correction.
    if (hits.size() >= 2 && H(0)->tag == "grille" && H(1)->tag == "case") {
        // The cell came first and a tile second: the tile is taken only if it stands on that very
        // cell. If not, the pick stays the cell, which no later step moves.
        CaseScript* tileHit = tileOf(H(1));
        PositionScript* cellHit = cellOf(H(0));
        if (tileHit && cellHit) {
            if (tileHit->numberPosition == cellHit->numberPosition) pickedTile_ = H(1);
            // With a colour-calcul tile second, the third hit is the one that may be movable. If
            // it stands on another cell, the press picks nothing and shows no message.
            if (tileHit->isFontColor && hits.size() >= 3 && H(2)->tag == "case") {
                CaseScript* tileAbove = tileOf(H(2));
                if (tileAbove && tileAbove->numberPosition == cellHit->numberPosition) {
                    pickedTile_ = H(2);
                } else {
                    pickedTile_ = nullptr;
                    return;
                }
            }
        }
    }

    if (pickedTile_->tag == "case") {
        // Stacked-tile correction: the movable tile on a colour-calcul or teleportation tile.
        CaseScript* t = tileOf(pickedTile_);
        // Here the special tile itself was hit first. The movable tile is looked for as the next
        // hit, or as the one after it when a cell comes between. If none stands on the same cell,
        // the special tile stays picked and is refused below.
        if (t && (t->isFontColor || t->isTeleportation) && hits.size() >= 2) {
            CaseScript* h1 = H(1)->tag == "case" ? tileOf(H(1)) : nullptr;
            if (h1 && h1->numberPosition == t->numberPosition) {
                pickedTile_ = H(1);
            } else if (H(1)->tag == "grille" && hits.size() >= 3 && H(2)->tag == "case") {
                PositionScript* c1 = cellOf(H(1));
                CaseScript* h2 = tileOf(H(2));
                if (c1 && h2 && h2->numberPosition == c1->numberPosition) pickedTile_ = H(2);
            }
        }
        // Kept apart from pickedTile_, which the next checks may clear, since the refusals below
        // still need the tile to read its colour and its script.
        eng::Element* tileElement = pickedTile_;
        // 7 x 9: only a tile at rest, at full size, can be picked.
        if (hard() && pickedTile_->localScale.x != 1.f) pickedTile_ = nullptr;
        // Nor, on both boards, a tile whose last slide still runs: a move from where it
        // is drawn mid-way would leave it between two cells.
        if (std::find(sliding_.begin(), sliding_.end(), tileElement) != sliding_.end()) pickedTile_ = nullptr;
        CaseScript* s = tileOf(tileElement);
        if (!s) {
            pickedTile_ = nullptr;
            return;
        }
        // Clears the pick and asks for the message, so the release that follows finds nothing to
        // move. The checks below do not stop at the first refusal.
        auto refuse = [&](float time) {
            pickedTile_ = nullptr;
            showMessage(time);
        };
        const bool white = isWhiteColour(bodyColour(*tileElement));
        // The two boards differ in their white tiles. On the smaller board a white tile is refused
        // whatever it is; on the 7 x 9 board an invincible one may move, and one already dropped
        // for its size or its running slide gets no message for being white.
        if (!hard()) {
            if (white) refuse(0.7f);
            if (s->isTeleportation) refuse(0.7f);
            if (s->isColor) refuse(0.7f);
            if (s->isFontColor) refuse(0.7f);
            if (s->isLerp) refuse(0.7f);
        } else {
            if (pickedTile_ && !s->isInvincible && white) refuse(0.7f);
            if (s->isTeleportation) refuse(0.7f);
            if (s->isFontColor) refuse(0.7f);
            if (s->isColor) refuse(0.7f);
            if (s->isLerp) refuse(0.7f);
        }
        // Hint mode and the tutorial come last and drop the pick whatever the tile is; the
        // tutorial asks for no message of its own.
        if (hintFlags(engine()).clueOn) refuse(0.3f);
        if (const BoardBuilder* b = currentBoardBuilder(engine()); b && b->tutoOn) pickedTile_ = nullptr;
    } else if (pickedTile_->tag == "rond") {
        // The circle stays in pickedTile_, but release() moves only elements tagged "case".
        showMessage(0.7f);
    }
}

// Works in screen pixels with y growing upwards. From (100, 100) to (150, 110) the legs are 50 and
// 10, so it is Right; to (100, 80) the leg is exactly 20 and it is no swipe.
std::optional<Direction> swipeDirection(eng::Vec2 from, eng::Vec2 to) {
    const float dx = std::fabs(from.x - to.x), dy = std::fabs(from.y - to.y);
    // The longer leg decides, and it must be longer than 20 pixels; a diagonal
    // exactly between two directions is no swipe.
    if (dx > dy && dx > 20) return from.x > to.x ? Direction::Left : Direction::Right;
    if (dy > dx && dy > 20) return from.y > to.y ? Direction::Down : Direction::Up;
    return std::nullopt;
}

void PlayController::release(eng::Vec2 to) {
    // A release answers the press accepted since the last release, or nothing: a
    // pick left over from an earlier press or from a refused one is not moved.
    const bool pressed = pressAccepted_;
    // Cleared before any of the returns below, so one press can never serve two releases.
    pressAccepted_ = false;
    if (!pressed) return;
    if (teleportationIsWorking || !pickedTile_ || pickedTile_->tag != "case") return;
    if (!takeUpMover()) return;
    const std::optional<Direction> way = swipeDirection(pressAt_, to);
    if (!way) return;
    // A swipe that made a move goes into the record of the level in progress.
    const Cancel* undo = engine().instance<Cancel>();
    // MoveMethod() may refuse the swipe without saying so; a grown undo count is the sign that a
    // move was made. The slides that follow within the same move add no record, so one swipe is
    // recorded once.
    const size_t before = undo ? undo->moveCount() : 0;
    eng::Element* mover = pickedTile_;
    move(*way);
    if (LevelResume* resume = LevelResume::of(engine()); resume && (!undo || undo->moveCount() > before)) {
        // The record keeps the tile's index in this list, and the replay finds the tile again by
        // that number. Changing the order of the list would make saved levels replay with other
        // tiles.
        const auto at = std::find(AllCaseList.begin(), AllCaseList.end(), mover);
        if (at != AllCaseList.end())
            resume->swiped(*this, static_cast<int32_t>(at - AllCaseList.begin()), *way);
    }
}

// Follows the same path as a finger, so a tile that cannot be touched cannot be moved by key
// either. The press is aimed at a point, and its corrections may pick another tile lying on the
// same cell.
void PlayController::keySwipe(const eng::Element* tile, Direction d) {
    const BoardBuilder* builder = currentBoardBuilder(engine());
    if (!tile || (builder && !builder->activeElements.empty())) return;
    // This call does not pass through movementByMouse(), so the flag press() tests has to be
    // refreshed here.
    cancelOn = engine().instance<Cancel>() ? engine().instance<Cancel>()->cancelOn() : false;
    // A finger's swipe from the tile's middle, 40 pixels towards `d`: the press's
    // gates, picks and refusals, then the release's move, as a touch would meet them.
    const eng::Vec3 w = tile->worldPosition();
    const eng::Vec2 from = engine().worldToScreen({w.x, w.y});
    const eng::Vec2 by = d == Direction::Left    ? eng::Vec2{-40, 0}
                         : d == Direction::Right ? eng::Vec2{40, 0}
                         : d == Direction::Up    ? eng::Vec2{0, 40}
                                                 : eng::Vec2{0, -40};
    // The 40 pixels are above the 20 swipeDirection() asks for. The pair replaces the pick and
    // uses up the accepted press, so a finger held down meanwhile moves nothing when it lifts.
    press(from);
    release({from.x + by.x, from.y + by.y});
}

// The same exit as the tap on a finished level; before the win it does nothing.
void PlayController::goOn() {
    if (levelEnded()) leaveLevel();
}

bool PlayController::takeUp(eng::Element* tile) {
    pickedTile_ = tile;
    return tile && takeUpMover();
}

// Skips the gates and refusals of press(), and does not write to the level record, which is done
// in release(). The caller must pass a tile that may move and wait for the board to come to rest:
// the replay runs settle() between its moves.
void PlayController::moveTile(eng::Element* tile, Direction d) {
    if (takeUp(tile)) move(d);
}

// Takes down what the whole move works from: the number before it, the cell and the place it
// starts at. "+4" gives 4 with the number known; "x2" gives 0 with it unknown. The tile must be at
// rest, since startPosition is wherever it is drawn now.
bool PlayController::takeUpMover() {
    caseScript = tileOf(pickedTile_);
    if (!caseScript) return false;
    // A black tile with a symbol label carries no number: its moves leave the label alone.
    const auto number = parseLabel(labelOf(*pickedTile_));
    moverNumberKnown_ = number.has_value();
    numCase1_ = numCase = number.value_or(0);
    numPosition = caseScript->numberPosition;
    startPosition = pickedTile_->localPosition;
    return true;
}

void PlayController::move(Direction d) {
    // One release, one move: its slides share one undo record.
    moveRecorded_ = false;
    switch (d) {
        case Direction::Left:
            MoveMethod(interditGauche, step(board_, d), mooveLeft);
            break;
        case Direction::Right:
            MoveMethod(interditDroite, step(board_, d), mooveRight);
            break;
        case Direction::Down:
            MoveMethod(interditBas, step(board_, d), mooveDown);
            break;
        case Direction::Up:
            MoveMethod(interditHaut, step(board_, d), mooveUp);
            break;
    }
}

// ------------------------------------------------------------------ shared move machinery

bool whiteSpecialGoesOn(const eng::Element& T, const CaseScript& Ts, MoveDecision& d) {
    // A tile of another colour is not decided here: the decision is left as it was and the answer
    // is false.
    if (!isWhiteColour(bodyColour(T))) return false;
    // Only adds a step to the list. applyMove() raises triggerOn when it reaches it, so the step
    // has to stand before the slide whose undo entry is to carry it.
    if (!Ts.isWhite) d.push_back({MoveStep::Trigger});
    return present(T);
}

// Returns nullptr for a number outside the cell list, which beginMove() takes as no target.
PositionScript* PlayController::cell(int32_t n) const {
    return cellOf(at(AllGrilleList, n));
}

// A copy of the mover's state for the rules that decide the move. It is taken after beginMove(),
// so a tile labelled "4" arrives with before = 4 and counted = 5.
Mover PlayController::mover() const {
    Mover m;
    m.colour = moverColour();
    m.black = moverIsBlack();
    m.invincible = moverInvincible();
    if (caseScript) {
        m.onIncreasing = caseScript->onIncreasing;
        m.onEqual = caseScript->onEqual;
    }
    if (pickedTile_) m.labelColour = labelColour(*pickedTile_);
    m.numberKnown = moverNumberKnown_;
    m.before = numCase1_;
    m.counted = numCase;
    return m;
}

bool PlayController::moverIsBlack() const {
    return pickedTile_ && isBlackColour(bodyColour(*pickedTile_));
}
eng::Color PlayController::moverColour() const {
    return pickedTile_ ? bodyColour(*pickedTile_) : eng::Color{};
}
bool PlayController::moverInvincible() const {
    return caseScript && caseScript->isInvincible;
}

// numPosition stays the starting cell through the whole move; only takeUpMover() sets it in this
// code.
void PlayController::freeStartCell() {
    if (PositionScript* c = cell(numPosition)) c->caseOnGrille = false;
}

void PlayController::showMessage(float time) {
    startTask(messageHelp(messageText, messageImage, helpexclamation, time));
}

// Returns the target cell, or nullptr when there is no move. The slide for a black tile on the
// target starts in here, before the other rules have looked at that cell.
PositionScript* PlayController::beginMove(const std::vector<int32_t>& listInterdit, int32_t numberPosition,
                                          eng::Vec3 MoveVector) {
    if (std::find(listInterdit.begin(), listInterdit.end(), numPosition) != listInterdit.end())
        return nullptr;
    if (!pickedTile_ || !caseScript) return nullptr;
    // Counts the step ahead of the rules. It is held at the 32-bit limit, and the label changes
    // only if a number change follows.
    numCase = saturate(int64_t{numCase} + 1);
    numPositionAfter = numPosition + numberPosition;
    PositionScript* target = cell(numPositionAfter);
    if (!target) return nullptr;
    // triggerOn must be up before slide(), because the undo entry written by the slide reads it.
    // If the rules then slide the tile again, that slide continues this entry instead of opening a
    // second one.
    for (eng::Element* e : AllCaseList) {
        CaseScript* t = tileOf(e);
        if (t && present(*e) && t->numberPosition == numPositionAfter && isBlackColour(bodyColour(*e)) &&
            !t->isTeleportation) {
            triggerOn = true;
            slide(MoveVector);
        }
    }
    return target;
}

void PlayController::MoveMethod(const std::vector<int32_t>& listInterdit, int32_t numberPosition,
                                eng::Vec3 MoveVector) {
    // Rule 1, in the shared start: a black tile standing on the target.
    PositionScript* target = beginMove(listInterdit, numberPosition, MoveVector);
    if (!target) return;
    // Must follow beginMove(), which has just counted the step; taken earlier, the rules would see
    // the number before the move as the counted one.
    const Mover m = mover();
    if (target->caseOnGrille)
        occupiedTarget(*target, m, MoveVector);
    else
        applyMove(freeTarget(m), MoveVector);
}

// Carries out the steps strictly in their order. Trigger, NoTrigger and FontMerge only set flags
// that the next undo entry reads, so they must come before the Slide they belong to. Multiply,
// Calcul and Teleport dereference their tile or circle, which the rule that adds the step has to
// fill in.
void PlayController::applyMove(const MoveDecision& steps, eng::Vec3 MoveVector) {
    for (const MoveStep& s : steps) {
        switch (s.kind) {
            case MoveStep::Trigger:
                triggerOn = true;
                break;
            case MoveStep::NoTrigger:
                triggerOn = false;
                break;
            case MoveStep::FontMerge:
                otherIsFont = true;
                break;
            case MoveStep::FreeStartCell:
                freeStartCell();
                break;
            case MoveStep::Slide:
                slide(MoveVector);
                break;
            case MoveStep::Multiply:
                applyMultiplication(*s.tile);
                break;
            case MoveStep::Calcul:
                applyCalculCircle(*s.circle);
                break;
            case MoveStep::Message:
                showMessage();
                break;
            case MoveStep::Shake:
                startTask(cameraShake());
                break;
            case MoveStep::Teleport:
                teleport(*s.tile, s.element, s.extra);
                break;
            case MoveStep::NumberChange:
                plainNumberChange(false);
                break;
            case MoveStep::NumberChangeLater:
                plainNumberChange(true);
                break;
            case MoveStep::UniversalColour:
                colorCancel = s.colour;
                break;
        }
    }
}

// lastMover_ is not cleared when a slide ends, so the tile moved last still answers true at rest,
// until another one moves.
bool PlayController::isMoving(const eng::Element* tile) const {
    return tile &&
           (tile == lastMover_ || std::find(sliding_.begin(), sliding_.end(), tile) != sliding_.end());
}

// Paints the cell being left in the mover's colour, the start of the trail that ColorAnimation()
// fades. The way is measured from startPosition and not from where the tile is drawn, so a second
// slide in the same move ends at the same place instead of one cell further.
void PlayController::slide(eng::Vec3 MoveVector) {
    if (!pickedTile_) return;
    lastMover_ = pickedTile_;
    const eng::Vec3 endPosition = startPosition + MoveVector;
    if (PositionScript* c = cell(numPosition)) setBodyColour(c->element(), moverColour());
    startTask(MoveToPos(startPosition, endPosition, numPosition, pickedTile_));
}

void PlayController::appendUndoEntry() {
    Cancel* c = engine().instance<Cancel>();
    const bool font = otherIsFont;
    // Used up even when there is no undo component, so a merge of this move cannot mark the next
    // one.
    otherIsFont = false;
    colorCancel = moverColour();
    if (!c || !caseScript) return;
    // A later slide or a teleport's extra entry within the same move only passes on the trigger.
    // One undo therefore takes back the whole swipe, and the move count rises by one.
    if (moveRecorded_) {
        c->continueMove(triggerOn);
        return;
    }
    moveRecorded_ = true;
    // Recorded at its place on the board, even when a help slide has carried it off.
    c->beginMove(pickedTile_, numPosition, numCase1_, triggerOn, startPosition - helpShift(pickedTile_),
                 caseScript->onIncreasing, caseScript->onEqual, colorCancel,
                 hard() ? caseScript->isInvincible : caseScript->isLerp, font);
}

// The factor 12 brings the tile to its end after 1/12 s, about 0.08 s, where the min holds it. It
// still counts as sliding until 0.2 s have passed.
eng::Task PlayController::MoveToPos(eng::Vec3 startPos, eng::Vec3 endPos, int32_t numPos,
                                    eng::Element* objectToPos) {
    playSound(engine(), "slide");
    // Has to stay ahead of the first co_await: release() and the replay compare the undo count
    // directly after the move, and an entry written a frame later would look like a refused swipe.
    appendUndoEntry();
    if (PositionScript* c = cell(numPos)) startTask(ColorAnimation(&c->element(), 0.7f));
    // While the tile slides its move is not settled (an undo waits for it). The task
    // only ends early with its controller, whose screen goes away.
    ++slidesRunning_;
    sliding_.push_back(objectToPos);
    // startPos already contains the shift of this moment, so only what the help slides add from
    // here on is put on top.
    const eng::Vec3 shift0 = helpShift(objectToPos);  // the help slides carry it on
    double t = 0;
    while (true) {
        objectToPos->localPosition = startPos +
                                     (endPos - startPos) * std::min(1.f, static_cast<float>(12 * t)) +
                                     (helpShift(objectToPos) - shift0);
        // Tested after the position has been set, so even one very long frame leaves the tile
        // exactly at its end before the loop is left.
        if (t >= 0.2) break;
        co_await eng::nextFrame();
        t += engine().deltaTime();
    }
    --slidesRunning_;
    // A tile with two slides in one move is in the list twice. Each slide removes one entry, so
    // the tile cannot be picked again before the last one has ended.
    if (auto it = std::find(sliding_.begin(), sliding_.end(), objectToPos); it != sliding_.end())
        sliding_.erase(it);
    co_await eng::wait(0.2);
}

// With time 0.7, i grows by about 0.14 a second and reaches 0.4 after 2.8 s. Each frame mixes the
// cell's present colour a little further towards colorGris, so the steps add up and the trail is
// gone although i stays far below 1.
eng::Task PlayController::ColorAnimation(eng::Element* c, float time) {
    co_await eng::wait(0.1);
    float i = 0;
    while (i < 0.4f) {
        i += engine().deltaTime() * (0.1f / time);
        setBodyColour(*c, eng::lerp(bodyColour(*c), colorGris, eng::clamp01(i)));
        co_await eng::nextFrame();
    }
}

// The colour is read after the wait, so a mover recoloured in the meantime gets the format of its
// new colour. On a black body "4" becomes "+4" and "0" becomes "+0"; a negative number has its
// sign already.
eng::Task PlayController::ChangeText(eng::Element* mover, std::string text, int32_t n) {
    co_await eng::wait(0.1);
    if (isBlackColour(bodyColour(*mover)) && n >= 0) text = "+" + text;
    setLabel(*mover, text);
}

void PlayController::plainNumberChange(bool delayed) {
    // A tile in onEqual mode keeps its number and a symbol label has none, so both labels stay as
    // they are. Otherwise 4 becomes 5 when increasing and 3 when not.
    if (!caseScript || !pickedTile_ || caseScript->onEqual || !moverNumberKnown_) return;
    // Decrement mode: numCase - 2, the number before the move minus one.
    if (!caseScript->onIncreasing) numCase = saturate(int64_t{numCase1_} - 1);
    if (delayed)
        startTask(ChangeText(pickedTile_, basicLabel(numCase), numCase));
    else
        setLabel(*pickedTile_, numberLabel(moverColour(), numCase));
}

// Changes every tile present in the mover's colour, the mover included, but no white, isColor or
// teleportation tile. It works on the labels as they read now, so its place among the number steps
// matters. With a factor of 2, "+3" on a black tile becomes "+6".
void PlayController::applyMultiplication(CaseScript& multiplier) {
    const eng::Color mover = moverColour();
    for (eng::Element* e : AllCaseList) {
        CaseScript* t = tileOf(e);
        if (!t) continue;
        const eng::Color body = bodyColour(*e);
        if (isWhiteColour(body) || !(body == mover) || !present(*e) || t->isColor || t->isTeleportation)
            continue;
        std::string label = labelOf(*e);
        const bool black = isBlackColour(body);
        if (black && !label.empty() && label[0] == '+') label.erase(0, 1);
        const auto n = parseLabel(label);
        if (!n) continue;                          // a symbol label has no number to multiply
        if (black) playSound(engine(), "fusion");  // each black tile changed
        // The product is formed in 64 bits and then held at the 32-bit limits, so a large number
        // keeps its sign.
        setLabel(*e, numberLabel(body, saturate(int64_t{*n} * int64_t{multiplier.numToAdd})));
        startTask(WhiteFont(e, 0.04f));
    }
}

// Adds the calcul circle's number to every circle whose body has the mover's colour: a circle of 3
// with a calcul number of 2 becomes 5.
void PlayController::applyCalculCircle(CircleScript& calcul) {
    const eng::Color mover = moverColour();
    for (eng::Element* e : AllCircleList) {
        CircleScript* c = circleOf(e);
        if (!c || !(bodyColour(*e) == mover)) continue;
        // The circle's own numToAdd: the 7 x 9 builder keeps every circle's number
        // there (calcul circles only exist on that board).
        const int32_t v = saturate(int64_t{calcul.numToAdd} + c->numToAdd);
        // Number and label are written together, because the next calcul starts from numToAdd
        // while the player reads the label.
        c->numToAdd = v;
        setLabel(*e, basicLabel(v));
        startTask(WhiteFont(e, 0.04f));
    }
}

// The partner is another teleportation tile with the same numToAdd. Without one nothing starts and
// input stays open. The numbers are expected in pairs: with a third tile of the same number the
// loop would start the animations twice on one mover.
void PlayController::teleport(CaseScript& target, eng::Element* targetElement, bool extraEntry) {
    for (eng::Element* e : AllCaseList) {
        CaseScript* t = tileOf(e);
        if (!t || !t->isTeleportation || e == targetElement || t->numToAdd != target.numToAdd) continue;
        // Closes press() and release() until ScaleUpAnimation() has finished.
        teleportationIsWorking = true;
        startTask(ScaleDownAnimation(pickedTile_, e, 0.4f));
        startTask(ScaleUpAnimation(pickedTile_, 0.4f));
        playSound(engine(), "fusion");
        if (engine().instance<Cancel>()) engine().instance<Cancel>()->markTeleport();
        // triggerOn goes up first because the entry carries it. Within a recorded move this
        // continues the record and adds no second one.
        if (extraEntry) {
            triggerOn = true;
            appendUndoEntry();
        }
    }
}

// The wait of 0.2 s lets MoveToPos() finish, which sets the tile's position on each frame until
// then. The jump to the partner comes only at scale 0, so the player does not see the tile cross
// the board.
eng::Task PlayController::ScaleDownAnimation(eng::Element* mover, eng::Element* partner, float time) {
    co_await eng::wait(0.2);
    const eng::Vec3 from = mover->localScale;
    float i = 0;
    while (true) {
        i += engine().deltaTime() / time;
        mover->localScale = eng::lerp(from, eng::Vec3{0, 0, 0}, std::min(1.f, i));
        if (i >= 1) {
            mover->setWorldPosition(partner->worldPosition());
            break;
        }
        co_await eng::nextFrame();
    }
}

eng::Task PlayController::ScaleUpAnimation(eng::Element* mover, float time) {
    // The 0.6 s are the 0.2 s wait and the 0.4 s of shrinking in ScaleDownAnimation(). Changing
    // the times there means changing this one too, or the tile would grow while it still shrinks.
    co_await eng::wait(0.6);
    const eng::Vec3 from = mover->localScale;
    float i = 0;
    while (true) {
        i += engine().deltaTime() / time;
        mover->localScale = eng::lerp(from, eng::Vec3{1, 1, 0}, std::min(1.f, i));
        if (i >= 1) break;
        co_await eng::nextFrame();
    }
    // Input opens again only with the tile back at full size; on the 7 x 9 board press() picks no
    // tile whose scale differs from 1. The contact area is switched on here on the smaller board
    // only.
    teleportationIsWorking = false;
    if (!hard()) setContact(*mover, true);
}

// Call it once for each counted circle. gameover() tests for exactly 0, so a circle counted twice
// would win the level too early or carry the count past the win.
void PlayController::circleErased() {
    --numberCircle_;
    buzz(engine(), 30);
}

// The smaller board raises reload_ as the shake begins, the 7 x 9 board only after its 0.3 s. The
// "Shake" flag is what animateCamera() reads on each frame in between.
eng::Task PlayController::cameraShake() {
    engine().camera().setBool("Shake", true);
    if (!hard()) {
        reload_ = true;
        co_await eng::wait(0.31);
    } else {
        co_await eng::wait(0.3);
        reload_ = true;
    }
    engine().camera().setBool("Shake", false);
}

void PlayController::animateCamera() {
    // The screen's shake: a short jitter of the camera while "Shake" is on.
    eng::Camera& cam = engine().camera();
    if (cam.getBool("Shake")) {
        // Counts the seconds of this shake. The reach falls in a straight line to 0 at 0.4 s: 7 at
        // the start, 3.5 after 0.2 s. The two different speeds below keep x and y from swinging
        // together.
        shakePhase_ += engine().deltaTime();
        // A player who asked for less motion gets a nudge, not a jolt.
        const float reach = engine().platform().reducedMotion() ? 1.5f : 7.f;
        const float a = reach * std::max(0.f, 1.f - shakePhase_ / 0.4f);
        cam.offset = {a * std::sin(shakePhase_ * 157.f), a * std::cos(shakePhase_ * 119.f)};
        shaking_ = true;
    } else if (shaking_) {
        // Runs once after a shake, so the camera goes back to its middle and the next shake starts
        // at full reach.
        cam.offset = {0, 0};
        shakePhase_ = 0;
        shaking_ = false;
    }
}

// ------------------------------------------------------------------ the message

bool PlayController::messageVisible() const {
    // True from the first step of the fade in to the last of the fade out, since any colour but
    // the hidden one counts as shown.
    return messageText && !(partColour(*messageText) == colorDisapear);
}

eng::Task PlayController::messageHelp(eng::Element* helpText, eng::Element* helpImage,
                                      eng::Element* exclamation, float time) {
    // Starts only from the hidden colour, so a press during a running message does not start a
    // second fade on the same parts. In hint mode no message starts.
    if (!helpText || !(partColour(*helpText) == colorDisapear) || hintFlags(engine()).clueOn) co_return;
    ++messagesShown_;
    eng::Element* parts[] = {helpText, helpImage, exclamation};
    // Each of the two fades lasts `time` seconds, which must be above 0: 0.7 gives about 1.45 s in
    // all with the short hold between them.
    const float rate = 1.f / time;
    for (const eng::Color target : {colorBlanc, colorDisapear}) {
        float i = 0;
        while (i < 1) {
            i += engine().deltaTime() * rate;
            // The last step has i held at 1 and puts the parts on the target colour itself. The
            // fade out depends on that: the next message may start only when the colour equals
            // colorDisapear.
            for (eng::Element* p : parts)
                if (p) setPartColour(*p, eng::lerp(partColour(*p), target, eng::clamp01(i)));
            co_await eng::nextFrame();
        }
        if (target == colorBlanc) co_await eng::wait(0.05);
    }
}

// ------------------------------------------------------------------ level end

void PlayController::gameover() {
    // From the win on, everything below runs again on each frame, so what may happen only once has
    // its own guard: victorysound for the sound and buzz, winRecorded_ for the score.
    if (numberCircle_ != 0) return;
    // The 7 x 9 board plays its victory before the panel is shown, the other one at the end of
    // this method. Whichever comes first clears victorysound, so it is heard once.
    if (hard() && victorysound == 1) {
        victorysound = 0;
        playSound(engine(), "victoire");
        buzz(engine(), 120);
    }
    if (panels_)
        panels_->showWin(successText(currentLanguage(engine())), colorBlanc);
    else
        levelIsend = true;
    // Only the first call for a newly won level returns points, because it moves the saved
    // progress on and later calls find it there. recordWin() must therefore get the result of this
    // first frame.
    const int32_t points = unlocklevel();
    if (!winRecorded_) recordWin(points);
    if (victorysound == 1) {
        victorysound = 0;
        playSound(engine(), "victoire");
        buzz(engine(), 120);
    }
}

// With panels the win panel alone decides; levelIsend is set only on a screen without them.
bool PlayController::levelEnded() const {
    return panels_ ? panels_->winShown() : levelIsend;
}

eng::Vec3 PlayController::helpShift(const eng::Element* e) const {
    return panels_ ? panels_->helpShift(e) : eng::Vec3{0, 0, 0};
}

// Saves the progress and returns the points won: 2 when the hint mark reads 0, else 1, and 0 for a
// level passed before or a screen without keys.
int32_t PlayController::unlocklevel() {
    const ScreenKeys* k = keysOf(sceneName);
    if (!k) return 0;
    eng::SettingsStore& store = engine().store();
    referencelevelunlock = store.getInt(k->progressKey, 0);
    levelunlock = indexthislevel;
    playerScore = store.getInt("PlayerScore", 0);
    // An index set by the hint controller goes first; -1 means it is not known and is worked out
    // from the set and the level.
    const int32_t clueIndex = hintFlags(engine()).clueIndex >= 0 ? hintFlags(engine()).clueIndex
                                                                 : (k->set - 1) * 100 + indexthislevel1 + 1;
    clueint = readHintMark(store, clueIndex);
    // Written before the return below, so winning an old level again resets it too. The key joins
    // the set and the place from 0: set 1, level 12 gives "levelMoreArray111".
    store.setInt("levelMoreArray" + std::to_string(k->set) + std::to_string(indexthislevel1), 0);
    // Winning level 12 asks for 13. With 12 saved it is stored and gives points; with 13 or more
    // saved nothing changes, so progress never goes back.
    if (referencelevelunlock >= levelunlock) return 0;
    const int32_t points = clueint == 0 ? 2 : 1;
    store.setInt(k->progressKey, levelunlock);
    playerScore += points;
    store.setInt("PlayerScore", playerScore);
    return points;
}

// The first frame of the win: the moves it took are the moves still on the
// board, one undo record each (an undone move is no move of the win); a win in
// fewer moves than the saved best becomes the best. The win panel says it all.
void PlayController::recordWin(int32_t points) {
    // Set before the screen is looked up, so a screen without keys does not come back here on each
    // frame.
    winRecorded_ = true;
    // Without an undo component the count is 0, which the test below keeps from being saved as a
    // best.
    winMoves_ = cancel ? static_cast<int32_t>(cancel->moveCount()) : 0;
    const ScreenKeys* k = keysOf(sceneName);
    if (!k) return;
    const int level = indexthislevel1 + 1;
    eng::SettingsStore& store = engine().store();
    int32_t best = bestMoves(store, k->set, level);
    // A saved 0 means no best yet. With 14 saved, a win in 12 moves stores 12, while one in 15
    // leaves 14 and shows both numbers.
    if (winMoves_ > 0 && (best == 0 || winMoves_ < best)) {
        best = winMoves_;
        store.setInt(bestMovesKey(k->set, level), best);
    }
    if (panels_)
        panels_->showWinScore(winScoreText(currentLanguage(engine()),
                                           {points, winMoves_, best, levelPar(engine(), k->set, level)}));
}

void PlayController::leaveLevel() {
    const ScreenKeys* k = keysOf(sceneName);
    if (!k) return;
    // A set ends at level 100: winning it makes indexthislevel 101, and the tap leads to the list
    // of levels instead.
    if (indexthislevel > 100) {
        engine().loadScreen(k->listScreen);
        return;
    }
    // The catalogue is told the next level by name, "Level13" after level 12, before the screen is
    // loaded, because the play screen takes its level from the catalogue's choice.
    level = "Level" + std::to_string(indexthislevel);
    engine().camera().filter.staticOn = true;
    if (LevelCatalogue* cat = LevelCatalogue::ofPlayScreen(engine(), sceneName))
        engine().sendMessage(cat->element(), level);
    engine().loadScreen(k->playScreen);
}

}  // namespace vulmek
