// The move rules of the 6 x 6 board (GameManager::MoveMethod).
#include <algorithm>

#include "play/Cancel.h"
#include "play/CaseScript.h"
#include "play/CircleScript.h"
#include "play/PlayCommon.h"
#include "play/PlayController.h"
#include "play/PositionScript.h"

namespace vulmek {

void GameManager::MoveMethod(const std::vector<int32_t>& listInterdit, int32_t numberPosition,
                             eng::Vec3 MoveVector) {
    // Start of every move request, and rule 1: a black tile standing on the target.
    PositionScript* target = beginMove(listInterdit, numberPosition, MoveVector);
    if (!target) return;
    const eng::Color mover = moverColour();
    const bool black = moverIsBlack();

    if (target->caseOnGrille) {
        // 2. an occupied target: T is the tile laid out there
        eng::Element* T = at(AllCaseList, numPositionAfter);
        CaseScript* Ts = tileOf(T);
        if (!T || !Ts) return;
        // 2.1 a white special tile
        if (isWhiteColour(bodyColour(*T))) {
            if (!Ts->isWhite) triggerOn = true;
            if (present(*T)) {
                if (isBlackColour(labelColour(*T))) {
                    if (!Ts->isDifferent && !Ts->isIncreasing) {
                        slide(MoveVector);
                        triggerOn = true;
                        if (Ts->isMultiple) applyMultiplication(*Ts);
                    } else if (Ts->isDifferent) {
                        if (caseScript->onEqual) {
                            slide(MoveVector);
                            triggerOn = true;
                        } else {
                            showMessage();
                        }
                    } else {  // plus tile
                        if (!caseScript->onIncreasing) {
                            slide(MoveVector);
                            triggerOn = true;
                        } else {
                            showMessage();
                        }
                    }
                } else if (labelColour(*T) == mover) {
                    // a colour-calcul tile of the mover's colour
                    if (!Ts->isDifferent && !Ts->isIncreasing) {
                        if (!target->FontColorActive) {
                            triggerOn = true;
                            otherIsFont = true;
                            slide(MoveVector);
                        } else {
                            showMessage();
                        }
                    } else if (Ts->isDifferent && caseScript->onEqual) {
                        slide(MoveVector);
                        triggerOn = true;
                    } else if (Ts->isIncreasing && !caseScript->onIncreasing) {
                        slide(MoveVector);
                        triggerOn = true;
                    }
                } else {
                    showMessage();
                }
            }
        }
        // 2.2 the universal tile
        if (Ts->isLerp && !black) {
            colorCancel = mover;
            triggerOn = true;
            slide(MoveVector);
        }
        // 2.3 a tile with an empty label: colour, white colour or teleportation tile
        if (labelOf(*T).empty() && present(*T)) {
            Ts->refreshTeleportOccupancy();
            if (!Ts->isWhite && !Ts->caseOnTeleportation) {
                if (!black) {
                    triggerOn = true;
                    slide(MoveVector);
                } else if (Ts->isColor) {
                    showMessage();
                }
            }
            if (Ts->isTeleportation) {
                triggerOn = false;
                if (Ts->caseOnTeleportation) return;
                triggerOn = true;
                slide(MoveVector);
                teleport(*Ts, T, black);
            }
        }
        return;
    }

    // 3. a free target: C is the circle laid out there
    eng::Element* C = at(AllCircleList, numPositionAfter);
    CircleScript* Cs = circleOf(C);
    if (!C || !Cs) return;
    const eng::Color circle = bodyColour(*C);
    if (!(circle == mover) && !isWhiteColour(circle)) {
        if (present(*C) && !moverInvincible()) showMessage();
        if (present(*C) && moverInvincible()) {
            triggerOn = true;
            startTask(cameraShake());
            slide(MoveVector);
        }
        if (!present(*C)) {
            triggerOn = false;
            slide(MoveVector);
            plainNumberChange(true);
        }
    } else {
        if (present(*C)) {
            triggerOn = true;
            if (Cs->isModification) {
                slide(MoveVector);
                applyCalculCircle(*Cs);
            } else {
                numCircle = parseLabel(labelOf(*C)).value_or(numCircle);
                numCaseBeforeCircle = numCase - 1;
                const bool readable = parseLabel(labelOf(*C)).has_value() && moverNumberKnown_;
                if (readable && numCircle == numCaseBeforeCircle && !black) {
                    slide(MoveVector);
                    startTask(cameraShake());
                } else {
                    showMessage();
                }
            }
        } else {
            slide(MoveVector);
            plainNumberChange(false);
        }
    }
}

}  // namespace vulmek
