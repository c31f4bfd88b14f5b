// The move rules of the 6 x 6 board (GameManager::MoveMethod): each rule is a
// function of the target and the mover that returns what it decides, and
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

// 2.1 a white special tile: a calcul, symbol or multiplication tile (black
// label), or a colour-calcul tile (a label of the mover's colour).
MoveDecision whiteSpecial(const PositionScript& target, eng::Element& T, CaseScript& Ts, const Mover& m) {
    MoveDecision d;
    if (!whiteSpecialGoesOn(T, Ts, d)) return d;
    const MoveDecision slideIn = {{MoveStep::Slide}, {MoveStep::Trigger}};
    const MoveDecision refused = {{MoveStep::Message}};
    auto then = [&d](const MoveDecision& more) {
        d.insert(d.end(), more.begin(), more.end());
        return d;
    };
    if (isBlackColour(labelColour(T))) {
        if (Ts.isDifferent) return then(m.onEqual ? slideIn : refused);
        if (Ts.isIncreasing) return then(!m.onIncreasing ? slideIn : refused);
        then(slideIn);
        if (Ts.isMultiple) d.push_back({MoveStep::Multiply, &Ts});
        return d;
    }
    if (labelColour(T) == m.colour) {
        if (!Ts.isDifferent && !Ts.isIncreasing) {
            if (target.FontColorActive) return then(refused);
            return then({{MoveStep::Trigger}, {MoveStep::FontMerge}, {MoveStep::Slide}});
        }
        if (Ts.isDifferent && m.onEqual) return then(slideIn);
        if (Ts.isIncreasing && !m.onIncreasing) return then(slideIn);
        return d;
    }
    return then(refused);
}

// 2.2 the universal tile takes every mover but a black one.
MoveDecision universal(CaseScript& Ts, const Mover& m) {
    if (!Ts.isLerp || m.black) return {};
    MoveStep keep{MoveStep::UniversalColour};
    keep.colour = m.colour;
    return {keep, {MoveStep::Trigger}, {MoveStep::Slide}};
}

// 2.3 a tile with an empty label: a colour, white colour or teleportation tile.
MoveDecision emptyLabel(eng::Element& T, CaseScript& Ts, const Mover& m) {
    if (!labelOf(T).empty() || !present(T)) return {};
    Ts.refreshTeleportOccupancy();
    MoveDecision d;
    if (!Ts.isWhite && !Ts.caseOnTeleportation()) {
        if (!m.black)
            d.insert(d.end(), {{MoveStep::Trigger}, {MoveStep::Slide}});
        else if (Ts.isColor)
            d.push_back({MoveStep::Message});
    }
    if (Ts.isTeleportation) {
        // A pair with a tile standing on it takes no other.
        if (Ts.caseOnTeleportation()) {
            d.push_back({MoveStep::NoTrigger});
        } else {
            MoveStep go{MoveStep::Teleport, &Ts, nullptr, &T, m.black};
            d.insert(d.end(), {{MoveStep::Trigger}, {MoveStep::Slide}, go});
        }
    }
    return d;
}

}  // namespace

// 2. an occupied target: T is the tile laid out there. Each rule is taken
// after the one before has been carried out.
template <>
void BoardController<BoardSize::Small6x6>::occupiedTarget(const PositionScript& target, const Mover& m,
                                                          eng::Vec3 MoveVector) {
    eng::Element* T = at(AllCaseList, numPositionAfter);
    CaseScript* Ts = tileOf(T);
    if (!T || !Ts) return;
    applyMove(whiteSpecial(target, *T, *Ts, m), MoveVector);
    applyMove(universal(*Ts, m), MoveVector);
    applyMove(emptyLabel(*T, *Ts, m), MoveVector);
}

// 3. a free target: C is the circle laid out there.
template <>
MoveDecision BoardController<BoardSize::Small6x6>::freeTarget(const Mover& m) const {
    eng::Element* C = at(AllCircleList, numPositionAfter);
    CircleScript* Cs = circleOf(C);
    if (!C || !Cs) return {};
    const eng::Color circle = bodyColour(*C);
    if (!(circle == m.colour) && !isWhiteColour(circle)) {
        // A circle of another colour: only an invincible mover passes, shaking the camera.
        if (!present(*C)) return {{MoveStep::NoTrigger}, {MoveStep::Slide}, {MoveStep::NumberChangeLater}};
        if (!m.invincible) return {{MoveStep::Message}};
        return {{MoveStep::Trigger}, {MoveStep::Shake}, {MoveStep::Slide}};
    }
    if (!present(*C)) return {{MoveStep::Slide}, {MoveStep::NumberChange}};
    if (Cs->isModification) return {{MoveStep::Trigger}, {MoveStep::Slide}, {MoveStep::Calcul, nullptr, Cs}};
    // A circle of the mover's colour (or white) is erased by the number it shows,
    // reached after this move's change; a black tile erases none.
    const auto number = parseLabel(labelOf(*C));
    if (number && m.numberKnown && *number == m.counted - 1 && !m.black)
        return {{MoveStep::Trigger}, {MoveStep::Slide}, {MoveStep::Shake}};
    return {{MoveStep::Trigger}, {MoveStep::Message}};
}

}  // namespace vulmek
