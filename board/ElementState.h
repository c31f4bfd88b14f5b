// The state every tile, circle and cell of a play screen carries.
//
// The fields are shared by board construction, the move and contact rules,
// undo and hints. The behaviour classes that carry them (CaseScript,
// CircleScript, PositionScript) live with the play rules and inherit these
// structs, so the builder reaches the state with element.get<TileState>()
// without depending on the rules.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Element.h"

namespace vulmek {

struct TileState {
    virtual ~TileState() = default;
    int32_t numberPosition = 0;  // cell the tile stands on
    int32_t numToAdd = 0;        // operand from the level record
    bool nothing = false;        // label is a plain signed number to add
    bool isEqual = false;        // "="
    bool isDifferent = false;    // "≠"
    bool isIncreasing = false;   // "+"
    bool isDecreasing = false;   // "-"
    bool isMultiple = false;     // "x" + factor
    bool isColor = false;        // colour tile
    bool isWhite = false;        // white colour tile
    bool isFontColor = false;    // colour-calcul tile
    bool isTeleportation = false;
    eng::Element* teleportationBrother = nullptr;
    bool isLerp = false;         // universal tile
    bool isInvincible = false;   // a basic tile merged with the universal tile
    bool onIncreasing = true;    // +1 per move (false: -1)
    bool onEqual = false;        // number does not change per move
    int32_t colorBlindBool = 0;  // copy of the saved "colorBlind"
};

struct CircleState {
    virtual ~CircleState() = default;
    int32_t numberPosition = 0;
    bool isModification = false;  // calcul circle
    int32_t numToAdd = 0;
    int32_t colorBlindBool = 0;
};

struct CellState {
    virtual ~CellState() = default;
    int32_t numberPosition = 0;
    bool caseOnGrille = false;
    bool onGrid = false;
    bool isTeleportation = false;
    bool isFontColorOn = false;
    bool FontColorActive = false;
    eng::Element* circle = nullptr;
    eng::Element* Tile = nullptr;
    eng::Element* Teleportation = nullptr;
};

// The numberPosition of an element, read from the state its tag implies
// ("grille" cells, "case" tiles, "rond" circles); -1 when it carries none.
int32_t numberPositionOf(const eng::Element& e);

// Appends the elements of array to list in ascending numberPosition order:
// for k = 0, 1, 2, ... take the first element whose numberPosition is k,
// until the list holds as many elements as the array (or k passes the highest
// position, so a faulty layout cannot hang the screen).
void ArrayToList(const std::vector<eng::Element*>& array, std::vector<eng::Element*>& list);

// Presence: a tile or circle is present while its scale x is above 0.
inline bool present(const eng::Element& e) {
    return e.localScale.x > 0;
}

}  // namespace vulmek
