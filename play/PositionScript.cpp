// Cell occupancy rules.
#include "play/PositionScript.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Fields.h"
#include "play/Cancel.h"
#include "play/CaseScript.h"
#include "play/PlayCommon.h"
#include "play/PlayController.h"

namespace vulmek {

// Tracks whether a cell is occupied. Contact events record the tile or circle on the cell, and the
// update then works out `caseOnGrille` afresh from what was recorded. A cell that starts under a
// colour tile is marked at start and keeps that tile when contacts end. The cell's number must be
// read before start, which compares it with the tiles' numbers.
void PositionScript::configure(eng::Fields& fields) {
    fields.read("numberPosition", numberPosition);
}

void PositionScript::start() {
    caseOnGrille = false;
    isFontColorOn = false;
    FontColorActive = false;
    gatherLists(engine(), AllGrilleArray, AllGrilleList, AllCaseArray, AllCaseList, AllCircleArray,
                AllCircleList);
    for (eng::Element* e : AllCaseList) {
        CaseScript* t = tileOf(e);
        if (t && t->isFontColor && t->numberPosition == numberPosition) isFontColorOn = true;
    }
}

bool PositionScript::isMoverOrReturning(const eng::Element& other) const {
    PlayController* gm = PlayController::current(engine());
    if (gm && (gm->pickedTile() == &other || gm->isMoving(&other))) return true;
    return engine().instance<Cancel>() && engine().instance<Cancel>()->tileCancel() == &other;
}

void PositionScript::onContactBegin(eng::Element& other) {
    if (other.tag == "case") {
        caseScript = tileOf(&other);
        if (Tile) caseScript1 = tileOf(Tile);
        if (caseScript && caseScript->isTeleportation) Teleportation = &other;
        onGrid = true;
        caseOnGrille = true;
        CaseScript* tile = tileOf(Tile);
        // A colour tile keeps its place as the cell's tile when another arrives; the newcomer just
        // raises `FontColorActive`, and only if it is being moved or undone. Any other tile is
        // replaced by the latest arrival.
        if (Tile && tile && tile->isFontColor) {
            if (isMoverOrReturning(other)) FontColorActive = true;
        } else {
            Tile = &other;
        }
    } else if (other.tag == "rond" && !Tile) {
        circle = &other;
        caseOnGrille = false;
    }
}

void PositionScript::onContactEnd(eng::Element& other) {
    if (other.tag == "case") {
        if (Tile) caseScript1 = tileOf(Tile);
        if (caseScript1 && !caseScript1->isFontColor && !isFontColorOn) {
            onGrid = false;
            caseOnGrille = false;
        }
    }
    if (!Tile) return;
    CaseScript* tile = tileOf(Tile);
    if (tile && tile->isFontColor && FontColorActive && isMoverOrReturning(other)) FontColorActive = false;
    // Just the recorded tile's own departure frees the cell, so a neighbour brushing past does
    // not.
    if (&other == Tile && !isTeleportation && !isFontColorOn) {
        onGrid = false;
        caseOnGrille = false;
        Tile = nullptr;
    }
    FontColorActive = false;
}

void PositionScript::update() {
    if (!onGrid && circle) caseOnGrille = false;
    if (Tile) {
        caseOnGrille = present(*Tile);
        // On such a cell a tile drawn larger than 0.7 counts as occupying it whatever `present`
        // says; at 0.5 the result of `present` stands.
        if (isFontColorOn && Tile->localScale.x > 0.7f) {
            onGrid = true;
            caseOnGrille = true;
        }
    } else {
        caseOnGrille = false;
    }
    // Comes last so that a present teleporter overrides the results above.
    if (Teleportation && present(*Teleportation)) caseOnGrille = true;
}

}  // namespace vulmek
