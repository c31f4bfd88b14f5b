// The behaviour of every tile (tag "case"): the contact rules that settle a
// merge when the sliding mover meets another element, the teleportation pair
// bookkeeping, the record of the mover's contacts for undo, and the per-frame
// upkeep of the tile's contact area, mode icons, glyph label and universal look.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "board/ElementState.h"
#include "engine/Behaviour.h"
#include "engine/Element.h"
#include "engine/Parts.h"

namespace vulmek {

class Cancel;
class PlayController;

class CaseScript : public eng::Behaviour, public TileState {
  public:
    // On a teleportation tile: a tile stands on it or on its partner (see refreshTeleportOccupancy).
    bool caseOnTeleportation() const { return caseOnTeleportation_; }
    // The mode icons ("=" and "-") a tile shows for its counting mode, when it has them.
    const eng::Element* egalicon() const { return egalicon_; }
    const eng::Element* moinsicon() const { return moinsicon_; }

    // Records a contact of the mover for undo.
    void cancelFunction(eng::Element* mooveObject, eng::Element* triggerObject);
    void findTeleportationBrother();
    // On a teleportation tile: caseOnTeleportation() from what stands on the board now
    // (a present tile on this tile's cell or on its partner's).
    void refreshTeleportOccupancy();
    // Timed tasks.
    eng::Task StopParticle();

    void configure(eng::Fields& fields) override;
    void start() override;
    void update() override;
    void onContactBegin(eng::Element& other) override;
    void onContactEnd(eng::Element& other) override;

  private:
    // ---- teleportation pair
    bool caseOnTeleportation_ = false;  // a tile stands on this tile or on its partner
    CaseScript* caseScript5 = nullptr;  // the partner's behaviour

    // ---- working values of the rules
    int32_t numCase3 = 0;  // the tile's own number, read from its label at each contact
    int32_t numCase = 0, numCase2 = 0, numCaseResultat = 0;
    std::vector<std::string> interditChar{"=", "+", "\xE2\x89\xA0", "x"};

    Cancel* cancel = nullptr;
    PlayController* gamemanager = nullptr;
    eng::Element* objectGameManager = nullptr;
    std::string sceneName;

    eng::Element *egalicon_ = nullptr, *moinsicon_ = nullptr;
    eng::Element* colorBlindObject = nullptr;
    eng::ParticleEffect* particleSystem = nullptr;  // merge burst
    eng::Element* circleTeleportation = nullptr;
    eng::ParticleEffect* particleSystem1 = nullptr;  // teleport marker sparkle

    // Body of a universal-merged tile: the picture shows on it. Not the palette white,
    // which would make the tile read as a white special tile to every rule.
    eng::Color colorLerp{0.96f, 0.96f, 0.96f, 1};
    eng::Color iconBlackColor{1, 1, 1, 1};  // icon label colour on black tiles
    std::string color1;                     // the body colour's hex string at start-up

    std::vector<eng::Element*> AllGrilleArray, AllCaseArray, AllCircleArray;
    std::vector<eng::Element*> AllGrilleList, AllCaseList, AllCircleList;

    void mergeWithTile(eng::Element& other);
    void flash();
    void refreshGlyph();
    bool startsWithInterdit(const std::string& label) const;
};

// The label flash: a black label flashes white, a white one red, then blends back.
eng::Task WhiteFont(eng::Element* element, float time);

}  // namespace vulmek
