// The move rules of the 7 x 9 board (GameManagerHard::MoveMethod). They know the
// universal-merged tile, treat black movers and white colour tiles apart, look
// up the tile actually standing on the target and free the start cell at once
// for merges into white special tiles. Each rule returns what it decides, and
// PlayController::applyMove carries it out.
#include <algorithm>

#include "play/Cancel.h"
#include "play/CaseScript.h"
#include "play/CircleScript.h"
#include "play/PlayCommon.h"
#include "play/PlayController.h"
#include "play/PositionScript.h"

namespace vulmek {

namespace {

// 2.2 a white special tile: a calcul, symbol or multiplication tile (black
// label), or a colour-calcul tile (a label of the mover's colour); then the
// counting-mode symbols, whatever the label.
MoveDecision whiteSpecial(const PositionScript& target, eng::Element& T, CaseScript& Ts, const Mover& m) {
    MoveDecision d;
    if (!whiteSpecialGoesOn(T, Ts, d)) return d;
    const MoveDecision mergeIn = {{MoveStep::FreeStartCell}, {MoveStep::Trigger}, {MoveStep::Slide}};
    auto then = [&d](const MoveDecision& more) { d.insert(d.end(), more.begin(), more.end()); };
    bool modeChecks = false;
    if (isBlackColour(labelColour(T))) {
        if (!Ts.isDifferent && !Ts.isIncreasing) {
            // A plain mover, a black mover (not into a colour, white colour or
            // universal tile) and an invincible mover (not into a white colour
            // tile, refused by multiplication) each merge in.
            if (!m.invincible && !m.black) then(mergeIn);
            if (!Ts.isWhite && !Ts.isColor && !Ts.isLerp && m.black) then(mergeIn);
            if (m.invincible && !Ts.isWhite) {
                if (!Ts.isMultiple)
                    then(mergeIn);
                else
                    d.push_back({MoveStep::Message});
            }
            if (Ts.isMultiple && !m.invincible) d.push_back({MoveStep::Multiply, &Ts});
        }
        modeChecks = true;
    } else {
        const eng::Color font = labelColour(T);
        if (font == m.colour && !m.invincible) {
            if (!Ts.isDifferent && !Ts.isIncreasing) {
                if (!target.FontColorActive)
                    then({{MoveStep::Trigger}, {MoveStep::FontMerge}, {MoveStep::Slide}});
                else
                    d.push_back({MoveStep::Message});
            }
            modeChecks = true;
        } else if (!(font == m.colour) && !Ts.isLerp) {
            // Black and universal-merged movers carry white labels: no message for them.
            if (!isWhiteColour(m.labelColour)) d.push_back({MoveStep::Message});
        }
    }
    if (modeChecks) {
        const MoveDecision slideIn = {{MoveStep::Slide}, {MoveStep::Trigger}};
        const MoveDecision refused = {{MoveStep::Message}};
        if (Ts.isDifferent) then(m.onEqual ? slideIn : refused);
        if (Ts.isIncreasing) then(!m.onIncreasing ? slideIn : refused);
    }
    return d;
}

// 2.3 an occupant with an empty label: a colour, white colour or teleportation tile.
MoveDecision emptyLabel(eng::Element& occupant, CaseScript& o, const Mover& m) {
    if (!labelOf(occupant).empty() || !present(occupant)) return {};
    o.refreshTeleportOccupancy();
    MoveDecision d;
    if (!o.isWhite && !o.caseOnTeleportation() && !m.black && !m.invincible)
        d.insert(d.end(), {{MoveStep::Trigger}, {MoveStep::Slide}});
    if (o.isColor && m.invincible) d.push_back({MoveStep::Message});
    if (o.isWhite && m.invincible) d.push_back({MoveStep::Message});
    if (o.isTeleportation) {
        // A pair with a tile standing on it takes no other.
        if (!o.caseOnTeleportation()) {
            MoveStep go{MoveStep::Teleport, &o, nullptr, &occupant, m.black || m.invincible};
            d.insert(d.end(), {{MoveStep::Slide}, go});
        } else {
            d.push_back({MoveStep::Message});
        }
    }
    return d;
}

// 2.4 the universal tile takes every mover but a black one.
MoveDecision universal(eng::Element& T, CaseScript& Ts, const Mover& m) {
    if (!Ts.isLerp || !present(T)) return {};
    if (m.black) return {{MoveStep::Message}};
    MoveStep keep{MoveStep::UniversalColour};
    keep.colour = m.colour;
    return {keep, {MoveStep::Trigger}, {MoveStep::Slide}};
}

}  // namespace

// 2. an occupied target.
template <>
void BoardController<BoardSize::Large7x9>::occupiedTarget(const PositionScript& target, const Mover& m,
                                                          eng::Vec3 MoveVector) {
    // 2.1 the occupant (the last present tile standing on the target), and T,
    // the tile laid out there. Each rule is taken after the one before has
    // been carried out.
    eng::Element* occupant = nullptr;
    CaseScript* o = nullptr;
    for (eng::Element* e : AllCaseList) {
        CaseScript* t = tileOf(e);
        if (t && present(*e) && t->numberPosition == numPositionAfter) {
            occupant = e;
            o = t;
        }
    }
    eng::Element* T = at(AllCaseList, numPositionAfter);
    CaseScript* Ts = tileOf(T);
    if (!T || !Ts) return;
    applyMove(whiteSpecial(target, *T, *Ts, m), MoveVector);
    if (occupant && o) applyMove(emptyLabel(*occupant, *o, m), MoveVector);
    applyMove(universal(*T, *Ts, m), MoveVector);
}

// 3. a free target: C is the circle laid out there.
template <>
MoveDecision BoardController<BoardSize::Large7x9>::freeTarget(const Mover& m) const {
    eng::Element* C = at(AllCircleList, numPositionAfter);
    CircleScript* Cs = circleOf(C);
    if (!C || !Cs) return {};
    const eng::Color circle = bodyColour(*C);
    const auto number = parseLabel(labelOf(*C));
    if (!(circle == m.colour) && !isWhiteColour(circle)) {
        // A circle of another colour: an invincible mover erases it by its number.
        if (!present(*C)) return {{MoveStep::Slide}, {MoveStep::NumberChangeLater}};
        if (!m.invincible) return {{MoveStep::Message}};
        if (Cs->isModification) return {};
        if (number && m.numberKnown && *number == m.before)
            return {{MoveStep::Shake}, {MoveStep::Trigger}, {MoveStep::Slide}};
        return {{MoveStep::Message}};
    }
    // A circle of the mover's colour (or white).
    if (!present(*C)) return {{MoveStep::NoTrigger}, {MoveStep::Slide}, {MoveStep::NumberChange}};
    if (Cs->isModification) {
        if (!m.invincible && !m.black)
            return {{MoveStep::Trigger}, {MoveStep::Slide}, {MoveStep::Calcul, nullptr, Cs}};
        return {{MoveStep::Trigger}, {MoveStep::Message}};
    }
    // Erased by the number it shows, reached after this move's change; a black tile erases none.
    if (!number || !m.numberKnown || *number != m.counted - 1 || m.black)
        return {{MoveStep::Trigger}, {MoveStep::Message}};
    return {{MoveStep::Trigger}, {MoveStep::Slide}, {MoveStep::Shake}};
}

}  // namespace vulmek
