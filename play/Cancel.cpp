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
#include "play/PlayPanels.h"
#include "play/PositionScript.h"

namespace vulmek {

namespace {

// Holding the undo button repeats it: the first repeat after this long, then as
// often as the press gate lets one through.
constexpr float kRepeatDelay = 0.5f;

bool isUndoButton(const eng::Element& e) {
    if (!e.button) return false;
    for (const eng::HandlerRef& h : e.button->onClick)
        if (h.handler == "cancelFonction") return true;
    return false;
}

}  // namespace

void Cancel::configure(eng::Fields& fields) {
    if (fields.read("colorGris", colorGris)) colorGrisGiven = true;
}

void Cancel::awake() {
    // Registered before anything starts: the first contacts and slides may come in
    // the very first frames and must find the history.
    engine().setInstance(kInstanceName, this);
    handler("cancelFonction", [this] { cancelFonction(); });
}

void Cancel::start() {
    engine().setInstance(kInstanceName, this);
    cancelActive_ = false;
    cancelOn_ = false;
    gamemanager = PlayController::current(engine());
    gatherLists(engine(), AllGrilleArray, AllGrilleList, AllCaseArray, AllCaseList, AllCircleArray,
                AllCircleList);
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

void Cancel::beginMove(eng::Element* mover, int32_t startCell, int32_t number, bool reaches, eng::Vec3 from,
                       bool onIncreasing, bool onEqual, eng::Color colour, bool universal,
                       bool ontoColourCalcul) {
    // A new move has begun: whatever it touches from now on is its own.
    puttingBack_ = false;
    MoveRecord r;
    r.mover = mover;
    r.startCell = startCell;
    r.number = number;
    r.reaches = reaches;
    r.from = from;
    r.onIncreasing = onIncreasing;
    r.onEqual = onEqual;
    r.colour = colour;
    r.picture = mover && mover->body ? mover->body->picture : std::string();
    r.universal = universal;
    r.ontoColourCalcul = ontoColourCalcul;
    r.tileLabels.reserve(AllCaseList.size());
    for (eng::Element* e : AllCaseList) r.tileLabels.push_back(e ? labelOf(*e) : std::string());
    r.circleLabels.reserve(AllCircleList.size());
    r.circleAmounts.reserve(AllCircleList.size());
    for (eng::Element* e : AllCircleList) {
        const CircleScript* c = circleOf(e);
        r.circleLabels.push_back(e ? labelOf(*e) : std::string());
        r.circleAmounts.push_back(c ? c->numToAdd : 0);
    }
    records_.push_back(std::move(r));
}

void Cancel::continueMove(bool reaches) {
    if (!records_.empty()) records_.back().reaches = records_.back().reaches || reaches;
}

void Cancel::markTeleport() {
    if (!records_.empty()) records_.back().teleported = true;
}

void Cancel::appendContact(eng::Element* mover, eng::Element* touched, eng::Color colour) {
    // The tile being put back touches what stands on its way home (a colour-calcul
    // or teleportation tile on its start cell): that is no move and leaves no record.
    if (!mover || !touched || puttingBack(mover)) return;
    // The contacts belong to the mover's newest move, however many presses came since.
    for (auto r = records_.rbegin(); r != records_.rend(); ++r) {
        if (r->mover != mover) continue;
        for (const Contact& c : r->contacts)
            if (c.element == touched) return;
        const CaseScript* t = touched->tag == "case" ? tileOf(touched) : nullptr;
        r->contacts.push_back({touched, colour, t && t->isColor});
        return;
    }
}

size_t Cancel::universalMerges() const {
    size_t n = 0;
    for (const MoveRecord& r : records_)
        for (const Contact& c : r.contacts)
            if (const CaseScript* t = c.element->tag == "case" ? tileOf(c.element) : nullptr;
                t && t->isLerp) {
                ++n;
                break;
            }
    return n;
}

eng::Element* Cancel::colourCalculOn(int32_t cell) const {
    for (eng::Element* e : AllCaseList)
        if (const CaseScript* t = tileOf(e); t && t->isFontColor && t->numberPosition == cell) return e;
    return nullptr;
}

PositionScript* Cancel::cell(int32_t n) const {
    return cellOf(at(AllGrilleList, n));
}

// ------------------------------------------------------------------ the press

void Cancel::cancelFonction() {
    // 1. the gates
    if (cancelActive_) return;
    if (!gamemanager) gamemanager = PlayController::current(engine());
    const PlayPanels* panels = engine().instance<PlayPanels>();
    helpOn = panels && panels->helpOn();
    reloadOnBool = panels && panels->reloadOn();
    if (records_.empty() || helpOn || reloadOnBool || !hintFlags(engine()).clueFinish) return;
    // The newest move must have settled: until its slide and teleport are over its
    // record does not yet hold what the move touches.
    if (gamemanager && !gamemanager->moveSettled()) return;

    // 2. accepted
    cancelActive_ = true;
    ++accepted_;

    // 3. the newest move record
    listIndex = static_cast<int32_t>(records_.size()) - 1;
    const MoveRecord& r = records_.back();
    tileCancel_ = r.mover;
    indexCancel = r.startCell;
    // The mover's label as the move found it: a black tile that took an equal-calcul
    // tile's number shows it without its sign, and must come back that way.
    numCancel = basicLabel(r.number);
    numCancelAsWritten_ = false;
    if (const auto it = std::find(AllCaseList.begin(), AllCaseList.end(), r.mover); it != AllCaseList.end())
        if (const auto i = static_cast<size_t>(it - AllCaseList.begin()); i < r.tileLabels.size()) {
            numCancel = r.tileLabels[i];
            numCancelAsWritten_ = true;
        }
    destroyIndex = r.reaches ? 1 : 0;
    endPosVector = r.from;
    cancelColor = r.colour;
    indexIncreasing = r.onIncreasing ? 1 : 0;
    indexEqual = r.onEqual ? 1 : 0;
    indexLerp = r.universal ? 1 : 0;
    indexTeleportation = r.teleported ? 1 : 0;
    listIndexDestroy = static_cast<int32_t>(r.contacts.size()) - 1;
    startTask(cancelCoroutine(records_.size() - 1));

    // 4. and 5. a tile that goes back onto a colour-calcul tile lands on it without
    // taking its value again
    eng::Element* fontTile = colourCalculOn(r.startCell);
    fontColorIndex = listIndex > 0 && records_[static_cast<size_t>(listIndex) - 1].ontoColourCalcul ? 1 : 0;
    fontColorNum = fontTile ? 1 : 0;
    destroyCancel1 = fontTile;

    // 6. and 7. the mover goes back; out of a universal merge with its own picture
    lerp = false;
    for (const Contact& c : r.contacts)
        if (const CaseScript* t = c.element->tag == "case" ? tileOf(c.element) : nullptr;
            t && t->isLerp && !present(*c.element))
            lerp = true;
    colorLerp = r.colour;
    pictureCancel_ = r.picture;
    startTask(MoveCancel(indexCancel, numCancel, destroyIndex, endPosVector, indexIncreasing, indexEqual,
                         indexLerp, cancelColor, fontTile, r.teleported, lerp));

    // 8. the elements the move used up come back, and the numbers it changed
    restoreNumbers(r);
    destroyCancel = nullptr;
    for (const Contact& c : r.contacts) {
        if (present(*c.element)) continue;
        destroyCancel = c.element;
        destroyColor = c.colour;
        bringBack(c);
    }
}

void Cancel::bringBack(const Contact& contact) {
    eng::Element* touched = contact.element;
    // A circle erased moments ago may still be fading: its fade must not paint over
    // the colour it gets back.
    if (CircleScript* c = touched->tag == "rond" ? circleOf(touched) : nullptr) c->eraseTakenBack();
    setBodyColour(*touched, contact.colour);
    if (touched->tag == "rond") {
        CircleScript* c = circleOf(touched);
        setLabelColour(*touched, palette::colorBlack);
        startTask(circleOnGrille(c ? c->numberPosition : numberPositionOf(*touched), touched));
        if (c && c->isModification) {
            startTask(modificationTileCancel(touched));
        } else {
            if (gamemanager) gamemanager->circleBack();
            setContact(*touched, true);
        }
        return;
    }
    CaseScript* t = tileOf(touched);
    setContact(*touched, false);
    if (!t) return;
    // A white colour tile comes back without the colour mark its merge gave it.
    t->isColor = contact.isColor;
    startTask(caseOnGrille(t->numberPosition, touched));
}

void Cancel::restoreNumbers(const MoveRecord& record) {
    // Every number the move changed away from its path (a multiplication, by 0 too,
    // a calcul circle, a black tile's own merge rule) is given back as the move found
    // it: nothing is worked back out of the result. The mover's own number comes back
    // with setNum.
    for (size_t i = 0; i < AllCaseList.size() && i < record.tileLabels.size(); ++i) {
        eng::Element* e = AllCaseList[i];
        if (e && e != record.mover && labelOf(*e) != record.tileLabels[i]) setLabel(*e, record.tileLabels[i]);
    }
    for (size_t i = 0; i < AllCircleList.size() && i < record.circleLabels.size(); ++i) {
        eng::Element* e = AllCircleList[i];
        if (!e) continue;
        if (labelOf(*e) != record.circleLabels[i]) setLabel(*e, record.circleLabels[i]);
        if (CircleScript* c = circleOf(e)) c->numToAdd = record.circleAmounts[i];
    }
}

// ------------------------------------------------------------------ timed tasks

eng::Task Cancel::MoveCancel(int32_t startCell, std::string num, int32_t reached, eng::Vec3 toPos,
                             int32_t increasing, int32_t equal, int32_t universal, eng::Color restore,
                             eng::Element* fontTileElement, bool jump, bool universalReset) {
    eng::Element* tile = tileCancel_;
    CaseScript* ts = tileOf(tile);
    if (!tile || !ts) co_return;
    // 1. presses are refused while the tile moves back
    cancelOn_ = true;
    puttingBack_ = true;
    // 2. out of a teleport the tile jumps back (it would slide across the board)
    // 3. landing on a colour-calcul tile adds nothing
    CaseScript* fontTile = tileOf(fontTileElement);
    int32_t savedOperand = 0;
    if (fontTile) {
        savedOperand = fontTile->numToAdd;
        fontTile->numToAdd = 0;
    }
    // 4. the modes
    PositionScript* start = cell(startCell);
    ts->isColor = false;
    ts->onIncreasing = increasing != 0;
    ts->onEqual = equal != 0;
    ts->isInvincible = universal != 0;
    // 5. the universal reset
    if (universalReset) {
        // The picture it had before the merge (the plain tile body as laid out).
        if (tile->body) tile->body->picture = pictureCancel_;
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
    startTask(setNum(std::move(num), tile, numCancelAsWritten_));
    // 8. the slide (or the jump)
    // toPos is its place on the board; a help slide under way carries it on from there.
    auto shift = [&] {
        const PlayPanels* panels = engine().instance<PlayPanels>();
        return panels ? panels->helpShift(tile) : eng::Vec3{0, 0, 0};
    };
    const eng::Vec3 shift0 = shift();
    const eng::Vec3 from = tile->localPosition - shift0;
    if (jump) {
        tile->localPosition = toPos + shift0;
    } else {
        double t = 0;
        while (true) {
            tile->localPosition = eng::lerp(from, toPos, std::min(1.f, static_cast<float>(13 * t))) + shift();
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
    cancelOn_ = false;
    // A jump's contacts are reported in the contact step of the next frame, after
    // the tasks: the put-back ends one frame later. The player's next move cannot
    // touch anything before then (its press is read in the next frame at the earliest).
    co_await eng::nextFrame();
    co_await eng::nextFrame();
    puttingBack_ = false;
    co_await eng::wait(0.2);
}

eng::Task Cancel::cancelCoroutine(size_t record) {
    co_await eng::wait(0.4);
    // The record taken back, whole (a move made meanwhile has its own record after it).
    if (record < records_.size()) records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(record));
    indexTeleportation = 0;
    cancelActive_ = false;
}

eng::Task Cancel::setNum(std::string num, eng::Element* tile, bool asWritten) {
    const bool black = isBlackColour(bodyColour(*tile));
    // A black symbol tile ("=", "+", ...) carries no number: its label stays.
    const std::string& now = labelOf(*tile);
    const bool symbol = !now.empty() && !parseLabel(now).has_value();
    co_await eng::wait(0.05);
    if (symbol) co_return;
    const auto n = parseLabel(num);
    if (!asWritten && black && n && *n >= 0) num = "+" + num;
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
