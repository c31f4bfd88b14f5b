// The behaviour of every cell (tag "grille"): keeps the cell's occupancy
// (caseOnGrille, onGrid), the tile, circle and teleportation tile last seen on
// it, and whether the mover stands on the cell's colour-calcul tile.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "board/ElementState.h"
#include "engine/Behaviour.h"
#include "engine/Element.h"

namespace vulmek {

class CaseScript;

class PositionScript : public eng::Behaviour, public CellState {
  public:
    CaseScript* caseScript = nullptr;   // the tile that last entered
    CaseScript* caseScript1 = nullptr;  // the behaviour of Tile

    std::vector<eng::Element*> AllGrilleArray, AllCaseArray, AllCircleArray;
    std::vector<eng::Element*> AllGrilleList, AllCaseList, AllCircleList;

    void configure(eng::Fields& fields) override;
    void start() override;
    void update() override;
    void onContactBegin(eng::Element& other) override;
    void onContactEnd(eng::Element& other) override;

  private:
    bool isMoverOrReturning(const eng::Element& other) const;
};

}  // namespace vulmek
