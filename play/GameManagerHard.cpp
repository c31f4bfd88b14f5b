// The move rules of the 7 x 9 board (GameManagerHard::MoveMethod). They know the
// universal-merged tile, treat black movers and white colour tiles apart, look
// up the tile actually standing on the target and free the start cell at once
// for merges into white special tiles.
#include <algorithm>

#include "play/Cancel.h"
#include "play/CaseScript.h"
#include "play/CircleScript.h"
#include "play/PlayCommon.h"
#include "play/PlayController.h"
#include "play/PositionScript.h"

namespace vulmek {

void GameManagerHard::MoveMethod(const std::vector<int32_t>& listInterdit, int32_t numberPosition,
                                 eng::Vec3 MoveVector) {
    // Start of every move request, and rule 1: a black tile standing on the target.
    PositionScript* target = beginMove(listInterdit, numberPosition, MoveVector);
    if (!target) return;
    const eng::Color mover = moverColour();
    const bool black = moverIsBlack();
    const bool inv = moverInvincible();

    if (target->caseOnGrille) {
        // 2.1 the occupant, and T, the tile laid out on the target
        caseafter = nullptr;
        caseScript8 = nullptr;
        for (eng::Element* e : AllCaseList) {
            CaseScript* t = tileOf(e);
            if (t && present(*e) && t->numberPosition == numPositionAfter) {
                caseafter = e;
                caseScript8 = t;
            }
        }
        eng::Element* T = at(AllCaseList, numPositionAfter);
        caseScript5 = tileOf(T);
        CaseScript* Ts = caseScript5;
        if (!T || !Ts) return;

        // 2.2 a white special tile
        if (isWhiteColour(bodyColour(*T))) {
            if (!Ts->isWhite) triggerOn = true;
            if (present(*T)) {
                bool modeChecks = false;
                if (isBlackColour(labelColour(*T))) {
                    if (!Ts->isDifferent && !Ts->isIncreasing) {
                        if (!inv && !black) {
                            freeStartCell();
                            triggerOn = true;
                            slide(MoveVector);
                        }
                        if (!Ts->isWhite && !Ts->isColor && !Ts->isLerp && black) {
                            freeStartCell();
                            triggerOn = true;
                            slide(MoveVector);
                        }
                        if (inv && !Ts->isWhite) {
                            if (!Ts->isMultiple) {
                                freeStartCell();
                                triggerOn = true;
                                slide(MoveVector);
                            } else {
                                showMessage();
                            }
                        }
                        if (Ts->isMultiple && !inv) applyMultiplication(*Ts);
                    }
                    modeChecks = true;
                } else {
                    const eng::Color font = labelColour(*T);
                    if (font == mover && !inv) {
                        if (!Ts->isDifferent && !Ts->isIncreasing) {
                            if (!target->FontColorActive) {
                                triggerOn = true;
                                otherIsFont = true;
                                slide(MoveVector);
                            } else {
                                showMessage();
                            }
                        }
                        modeChecks = true;
                    } else if (!(font == mover) && !Ts->isLerp) {
                        // black and universal-merged movers carry white labels: no message for them
                        if (!isWhiteColour(labelColour(*pickedTile))) showMessage();
                    }
                }
                if (modeChecks) {
                    if (Ts->isDifferent) {
                        if (caseScript->onEqual) {
                            slide(MoveVector);
                            triggerOn = true;
                        } else {
                            showMessage();
                        }
                    }
                    if (Ts->isIncreasing) {
                        if (!caseScript->onIncreasing) {
                            slide(MoveVector);
                            triggerOn = true;
                        } else {
                            showMessage();
                        }
                    }
                }
            }
        }
        // 2.3 an occupant with an empty label: colour, white colour or teleportation tile
        if (caseafter && caseScript8 && labelOf(*caseafter).empty() && present(*caseafter)) {
            CaseScript* o = caseScript8;
            o->refreshTeleportOccupancy();
            if (!o->isWhite && !o->caseOnTeleportation) {
                if (!black && !inv) {
                    triggerOn = true;
                    slide(MoveVector);
                }
            }
            if (o->isColor && inv) showMessage();
            if (o->isWhite && inv) showMessage();
            if (o->isTeleportation) {
                if (!o->caseOnTeleportation) {
                    slide(MoveVector);
                    teleport(*o, caseafter, black || inv);
                } else {
                    showMessage();
                }
            }
        }
        // 2.4 the universal tile
        if (Ts->isLerp && present(*T)) {
            if (!black) {
                colorCancel = mover;
                triggerOn = true;
                slide(MoveVector);
            } else {
                showMessage();
            }
        }
        return;
    }

    // 3. a free target: C is the circle laid out there
    eng::Element* C = at(AllCircleList, numPositionAfter);
    CircleScript* Cs = circleOf(C);
    if (!C || !Cs) return;
    const eng::Color circle = bodyColour(*C);
    const auto circleNumber = parseLabel(labelOf(*C));
    if (!(circle == mover) && !isWhiteColour(circle)) {
        if (present(*C) && !inv) showMessage();
        if (present(*C) && inv) {
            if (!Cs->isModification) {
                numCircle = circleNumber.value_or(numCircle);
                numCaseBeforeCircle = numCase - 1;
                if (circleNumber && moverNumberKnown_ && numCircle == numCase1) {
                    startTask(cameraShake());
                    triggerOn = true;
                    slide(MoveVector);
                } else {
                    showMessage();
                }
            }
        }
        if (!present(*C)) {
            slide(MoveVector);
            plainNumberChange(true);
        }
    } else {
        triggerOn = true;
        if (present(*C) && Cs->isModification) {
            if (!inv && !black) {
                slide(MoveVector);
                applyCalculCircle(*Cs);
            } else {
                showMessage();
            }
        }
        if (present(*C) && !Cs->isModification) {
            numCircle = circleNumber.value_or(numCircle);
            numCaseBeforeCircle = numCase - 1;
            if (!circleNumber || !moverNumberKnown_ || numCircle != numCaseBeforeCircle) {
                showMessage();
            } else if (!black) {
                slide(MoveVector);
                startTask(cameraShake());
            } else {
                showMessage();
            }
        }
        if (!present(*C)) {
            triggerOn = false;
            slide(MoveVector);
            plainNumberChange(false);
        }
    }
}

}  // namespace vulmek
