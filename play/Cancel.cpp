// The undo controller: history lists, the undo press and its timed tasks.
//
// Timeline of one undo, from the press: the mover's modes are restored and the
// cell it leaves is painted at once; its number is back at 0.05 s; it stands on
// its start cell at 1/13 s; at 0.2 s its colour and both cells are settled and
// the player's presses are accepted again; a used-up circle reappears at
// 0.35 s, a used-up tile at 0.4 s, when the records are dropped and the next
// undo press is accepted.
#include "play/Cancel.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Fields.h"
#include "play/CaseScript.h"
#include "play/CircleScript.h"
#include "play/PlayCommon.h"
#include "play/PlayController.h"
#include "play/PositionScript.h"

namespace vulmek {

namespace {

// Holding the undo button repeats it: the first repeat after this long, then as
// often as the press gate lets one through.
constexpr float kRepeatDelay = 0.5f;

template <class T>
void eraseAt(std::vector<T>& v, int32_t i) {
    if (i >= 0 && static_cast<size_t>(i) < v.size()) v.erase(v.begin() + i);
}

bool isUndoButton(const eng::Element& e) {
    if (!e.button) return false;
    for (const eng::HandlerRef& h : e.button->onClick)
        if (h.handler == "cancelFonction") return true;
    return false;
}

}  // namespace

Cancel* Cancel::Instance = nullptr;

Cancel::~Cancel() {
    if (Instance == this) Instance = nullptr;
}

void Cancel::onDestroy() {
    if (Instance == this) Instance = nullptr;
}

void Cancel::configure(eng::Fields& fields) {
    if (fields.read("colorGris", colorGris)) colorGrisGiven = true;
}

void Cancel::awake() {
    // Registered before anything starts: the first contacts and slides may come in
    // the very first frames and must find the history.
    Instance = this;
    handler("cancelFonction", [this] { cancelFonction(); });
}

void Cancel::start() {
    Instance = this;
    cancelActive = false;
    cancelOn = false;
    gamemanager = PlayController::current();
    gatherLists(engine(), AllGrilleArray, AllGrilleList, AllCaseArray, AllCaseList, AllCircleArray, AllCircleList);
    // The cells' resting colour, as laid out, unless the layout names it.
    if (!colorGrisGiven)
        if (eng::Element* c = at(AllGrilleList, 0); c && c->body) colorGris = c->body->color;
    undoButton_ = nullptr;
    engine().screenRoot().visit([&](eng::Element& e) {
        if (!undoButton_ && isUndoButton(e)) undoButton_ = &e;
    });
}

void Cancel::update() {
    // Hold to repeat: while the undo button stays pressed, every frame asks for one
    // more undo; the press gate (one move per 0.4 s) paces them.
    const bool held = undoButton_ && undoButton_->button && undoButton_->activeInHierarchy() &&
                      undoButton_->button->pressable && undoButton_->button->pressed &&
                      undoButton_->button->heldFor >= kRepeatDelay;
    if (held) cancelFonction();
}

void Cancel::appendMove(eng::Element* mover, int32_t startCell, int32_t number, bool reaches, eng::Vec3 from,
                        bool onIncreasing, bool onEqual, eng::Color colour, bool lerp, bool font) {
    // A new move has begun: whatever it touches from now on is its own.
    puttingBack_ = false;
    fontColor.push_back(font ? 1 : 0);
    indexDestroy.push_back(reaches ? 1 : 0);
    cancelIncreasing.push_back(onIncreasing ? 1 : 0);
    cancelEqual.push_back(onEqual ? 1 : 0);
    cancelLerp.push_back(lerp ? 1 : 0);
    endPos.push_back(from);
    mooveTile.push_back(mover);
    indexArray.push_back(startCell);
    colorTile.push_back(colour);
    numTile.push_back(number);
    std::vector<std::string> labels;
    labels.reserve(AllCaseList.size());
    for (eng::Element* e : AllCaseList) labels.push_back(e ? labelOf(*e) : std::string());
    labelBefore.push_back(std::move(labels));
}

void Cancel::appendContact(eng::Element* touched, eng::Color colour) {
    // The tile being put back touches what stands on its way home (a colour-calcul
    // or teleportation tile on its start cell): that is no move and leaves no record,
    // or the next undo would bring back the wrong element.
    if (puttingBack_) return;
    destroyTile.push_back(touched);
    colorDestroy.push_back(colour);
}

PositionScript* Cancel::cell(int32_t n) const { return cellOf(at(AllGrilleList, n)); }

// ------------------------------------------------------------------ the press

void Cancel::cancelFonction() {
    // 1. the gates
    if (cancelActive) return;
    if (!gamemanager) gamemanager = PlayController::current();
    helpOn = gamemanager && gamemanager->helpOn;
    reloadOnBool = gamemanager && gamemanager->reloadOn;
    if (mooveTile.empty() || helpOn || reloadOnBool || !hintFlags().clueFinish) return;

    // 2. accepted
    cancelActive = true;
    ++accepted_;

    // 3. the newest move record
    listIndex = static_cast<int32_t>(mooveTile.size()) - 1;
    const size_t k = static_cast<size_t>(listIndex);
    tileCancel = mooveTile[k];
    indexCancel = indexArray[k];
    numCancel = basicLabel(numTile[k]);
    destroyIndex = indexDestroy[k];
    endPosVector = endPos[k];
    cancelColor = colorTile[k];
    indexIncreasing = cancelIncreasing[k];
    indexEqual = cancelEqual[k];
    indexLerp = cancelLerp[k];
    startTask(cancelCoroutine());

    // 4. the colour-calcul mark of the move before, and the last-contact element
    const bool hasContact = !destroyTile.empty();
    listIndexDestroy = static_cast<int32_t>(destroyTile.size()) - 1;
    if (hasContact) {
        destroyCancel = destroyTile.back();
        destroyColor = colorDestroy.back();
    } else {
        destroyCancel = nullptr;
    }
    fontColorIndex = mooveTile.size() >= 2 ? fontColor[k - 1] : 0;
    if (mooveTile.size() >= 2 && destroyTile.size() >= 2) destroyCancel1 = destroyCancel;

    // 5. landing again on the colour-calcul tile the move before ended on
    fontColorNum = 0;
    if (fontColorIndex == 1 && hasContact) {
        CaseScript* t = destroyCancel->tag == "case" ? tileOf(destroyCancel) : nullptr;
        if (t && t->isFontColor) {
            fontColorNum = 1;
            destroyCancel1 = destroyCancel;
        }
    }

    // 6. and 7. the mover goes back
    CaseScript* touchedTile = hasContact && destroyCancel->tag == "case" ? tileOf(destroyCancel) : nullptr;
    lerp = destroyIndex == 1 && touchedTile && touchedTile->isLerp && !colorLerpList.empty();
    if (lerp) {
        colorLerp = colorLerpList.back();
        startTask(MoveCancel(indexCancel, numCancel, destroyIndex, endPosVector, indexIncreasing, indexEqual, indexLerp,
                             colorLerp, fontColorNum, tileCancel, true));
        colorLerpList.pop_back();
    } else {
        startTask(MoveCancel(indexCancel, numCancel, destroyIndex, endPosVector, indexIncreasing, indexEqual, indexLerp,
                             cancelColor, fontColorNum, destroyCancel1, false));
    }

    // 8. the element the move used up comes back
    if (destroyIndex == 1 && hasContact) {
        bringBack(destroyCancel, destroyColor);
        destroyTile.pop_back();
        colorDestroy.pop_back();
    }
}

void Cancel::bringBack(eng::Element* touched, const eng::Color& colour) {
    setBodyColour(*touched, colour);
    if (touched->tag == "rond") {
        CircleScript* c = circleOf(touched);
        setLabelColour(*touched, palette::colorBlack);
        startTask(circleOnGrille(c ? c->numberPosition : numberPositionOf(*touched), touched));
        if (c && c->isModification) {
            undoCalculCircle(*touched);
            startTask(modificationTileCancel(touched));
        } else {
            if (gamemanager) gamemanager->numberCircle += 1;
            setContact(*touched, true);
        }
        return;
    }
    CaseScript* t = tileOf(touched);
    setContact(*touched, false);
    if (!t) return;
    // Its label as the move found it (a black tile's own merge rule rewrites it).
    if (const auto k = static_cast<size_t>(listIndex); k < labelBefore.size()) {
        const auto& labels = labelBefore[k];
        const auto it = std::find(AllCaseList.begin(), AllCaseList.end(), touched);
        const auto i = static_cast<size_t>(it - AllCaseList.begin());
        if (it != AllCaseList.end() && i < labels.size()) setLabel(*touched, labels[i]);
    }
    if (t->isMultiple) undoMultiplication(*touched);
    if (t->isTeleportation) indexTeleportation = 1;
    startTask(caseOnGrille(t->numberPosition, touched));
}

void Cancel::undoCalculCircle(eng::Element& calcul) {
    const CircleScript* cc = circleOf(&calcul);
    if (!cc) return;
    for (eng::Element* e : AllCircleList) {
        CircleScript* c = circleOf(e);
        if (!c || !(bodyColour(*e) == cancelColor)) continue;
        const auto n = parseLabel(labelOf(*e));
        if (!n) continue;
        const int32_t v = *n - cc->numToAdd;
        c->numToAdd = v;
        setLabel(*e, basicLabel(v));
    }
}

void Cancel::undoMultiplication(eng::Element& multiplier) {
    const CaseScript* m = tileOf(&multiplier);
    if (!m) return;
    numMultiple = m->numToAdd;
    // A factor of 0 cannot be divided back out; such a tile multiplied nothing it could undo.
    if (numMultiple == 0) return;
    for (eng::Element* e : AllCaseList) {
        CaseScript* t = tileOf(e);
        if (!t || e == tileCancel) continue;
        const eng::Color body = bodyColour(*e);
        if (!(body == cancelColor) || !present(*e) || t->isColor || t->isTeleportation) continue;
        const auto n = parseLabel(labelOf(*e));
        if (!n) continue;  // a symbol label was not multiplied
        numCaseMultiple = *n;
        numCaseMultipleResultat = numCaseMultiple / numMultiple;  // rounds towards zero
        setLabel(*e, numberLabel(body, numCaseMultipleResultat));
    }
}

// ------------------------------------------------------------------ timed tasks

eng::Task Cancel::MoveCancel(int32_t startCell, std::string num, int32_t reached, eng::Vec3 toPos,
                             int32_t increasing, int32_t equal, int32_t universal, eng::Color restore,
                             int32_t fontNum, eng::Element* lastContact, bool universalReset) {
    eng::Element* tile = tileCancel;
    CaseScript* ts = tileOf(tile);
    if (!tile || !ts) co_return;
    // 1. presses are refused while the tile moves back
    cancelOn = true;
    puttingBack_ = true;
    // 2. out of a teleport the tile jumps back
    CaseScript* last = lastContact && lastContact->tag == "case" ? tileOf(lastContact) : nullptr;
    const bool jump = last && last->isTeleportation;
    // 3. landing on a colour-calcul tile adds nothing
    CaseScript* fontTile = nullptr;
    int32_t savedOperand = 0;
    if (fontNum == 1 && last) {
        fontTile = last;
        savedOperand = last->numToAdd;
        last->numToAdd = 0;
    }
    // 4. the modes
    PositionScript* start = cell(startCell);
    ts->isColor = false;
    ts->onIncreasing = increasing != 0;
    ts->onEqual = equal != 0;
    ts->isInvincible = universal != 0;
    // 5. the universal reset
    if (universalReset) {
        if (tile->body) tile->body->picture = "case";
        setLabelColour(*tile, palette::colorBlack);
    }
    // 6. the cell it leaves
    PositionScript* left = cell(ts->numberPosition);
    if (left) {
        setBodyColour(left->element(), bodyColour(*tile));
        startTask(ColorAnimation(&left->element(), 0.7f));
    }
    ts->numberPosition = startCell;
    // 7. the number
    startTask(setNum(std::move(num), tile));
    // 8. the slide (or the jump)
    const eng::Vec3 from = tile->localPosition;
    if (jump) {
        tile->localPosition = toPos;
    } else {
        double t = 0;
        while (true) {
            tile->localPosition = eng::lerp(from, toPos, std::min(1.f, static_cast<float>(13 * t)));
            if (t >= 0.2) break;
            co_await eng::nextFrame();
            t += engine().deltaTime();
        }
    }
    // settled
    setBodyColour(*tile, restore);
    if (start) {
        start->Tile = tile;
        start->caseOnGrille = true;
    }
    if (left && left != start) {
        left->FontColorActive = false;
        if (reached == 0) {
            left->Tile = nullptr;
            left->caseOnGrille = false;
        }
    }
    if (fontTile) fontTile->numToAdd = savedOperand;
    tile->localScale = {1, 1, 0};
    setContact(*tile, true);
    cancelOn = false;
    // A jump's contacts are reported in the contact step of the next frame, after
    // the tasks: the put-back ends one frame later. The player's next move cannot
    // touch anything before then (its press is read in the next frame at the earliest).
    co_await eng::nextFrame();
    co_await eng::nextFrame();
    puttingBack_ = false;
    co_await eng::wait(0.2);
}

eng::Task Cancel::cancelCoroutine() {
    co_await eng::wait(0.4);
    eraseAt(mooveTile, listIndex);
    eraseAt(indexArray, listIndex);
    eraseAt(numTile, listIndex);
    eraseAt(indexDestroy, listIndex);
    eraseAt(endPos, listIndex);
    eraseAt(cancelIncreasing, listIndex);
    eraseAt(cancelEqual, listIndex);
    eraseAt(colorTile, listIndex);
    eraseAt(cancelLerp, listIndex);
    eraseAt(fontColor, listIndex);
    eraseAt(labelBefore, listIndex);
    if (indexTeleportation == 1) {
        // A teleport left two move records and two contact records.
        indexTeleportation = 0;
        if (!destroyTile.empty()) {
            destroyTile.pop_back();
            colorDestroy.pop_back();
        }
        if (!mooveTile.empty()) {
            const auto last = static_cast<int32_t>(mooveTile.size()) - 1;
            eraseAt(mooveTile, last);
            eraseAt(indexArray, last);
            eraseAt(numTile, last);
            eraseAt(indexDestroy, last);
            eraseAt(endPos, last);
            eraseAt(cancelIncreasing, last);
            eraseAt(cancelEqual, last);
            eraseAt(colorTile, last);
            eraseAt(cancelLerp, last);
            eraseAt(fontColor, last);
            eraseAt(labelBefore, last);
        }
    }
    cancelActive = false;
}

eng::Task Cancel::setNum(std::string num, eng::Element* tile) {
    const bool black = isBlackColour(bodyColour(*tile));
    // A black symbol tile ("=", "+", ...) carries no number: its label stays.
    const std::string& now = labelOf(*tile);
    const bool symbol = !now.empty() && !parseLabel(now).has_value();
    co_await eng::wait(0.05);
    if (symbol) co_return;
    const auto n = parseLabel(num);
    if (black && n && *n >= 0) num = "+" + num;
    setLabel(*tile, num);
}

eng::Task Cancel::circleOnGrille(int32_t index, eng::Element* circle) {
    co_await eng::wait(0.35);
    circle->localScale = {1, 1, 0};
    if (PositionScript* c = cell(index)) {
        c->Tile = nullptr;
        c->caseOnGrille = false;
    }
}

eng::Task Cancel::caseOnGrille(int32_t index, eng::Element* tile) {
    co_await eng::wait(0.4);
    tile->localScale = {1, 1, 0};
    setContact(*tile, true);
    if (PositionScript* c = cell(index)) {
        c->Tile = tile;
        c->caseOnGrille = true;
    }
}

eng::Task Cancel::modificationTileCancel(eng::Element* circle) {
    co_await eng::wait(1.2);
    setContact(*circle, true);
}

eng::Task Cancel::ColorAnimation(eng::Element* c, float time) {
    co_await eng::wait(0.2);
    float t = 0;
    while (t < 0.4f) {
        t += engine().deltaTime() * 0.1f / time;
        setBodyColour(*c, eng::lerp(bodyColour(*c), colorGris, eng::clamp01(t)));
        co_await eng::nextFrame();
    }
}

}  // namespace vulmek
