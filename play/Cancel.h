// The undo controller of a play screen (element tagged "cancel"), reachable as
// Cancel::Instance. It keeps the level's history: ten parallel move lists
// (one entry per slide, appended by the play controllers at the swipe), two
// contact lists (one entry per element the mover touches, appended by the
// tiles' contact rule) and the colours movers had when they became universal.
//
// The undo button calls cancelFonction, which takes back the newest move: the
// mover slides (or, out of a teleport, jumps) back to its start cell with its
// old number, colour, counter mode and universal state, the element the move
// used up comes back, and calcul circles and multiplications are reversed.
// One move per accepted press; a press is accepted again once the records of
// the previous one are dropped, 0.4 s later.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Behaviour.h"
#include "engine/Element.h"

namespace vulmek {

class PlayController;
class PositionScript;

class Cancel : public eng::Behaviour {
public:
    static Cancel* Instance;
    ~Cancel() override;

    // ---- move history, entry k of every list belongs to the k-th slide
    std::vector<eng::Element*> mooveTile;
    std::vector<int32_t> indexArray;
    std::vector<int32_t> numTile;
    std::vector<int32_t> indexDestroy;
    std::vector<eng::Vec3> endPos;
    std::vector<int32_t> cancelIncreasing;
    std::vector<int32_t> cancelEqual;
    std::vector<eng::Color> colorTile;
    std::vector<int32_t> cancelLerp;
    std::vector<int32_t> fontColor;
    // Every tile's label as the move found it, in AllCaseList order: a tile the
    // mover reaches may have its own label rewritten by the merge (a black tile
    // meeting a black tile), and it must come back as it was.
    std::vector<std::vector<std::string>> labelBefore;

    // ---- contact history
    std::vector<eng::Element*> destroyTile;
    std::vector<eng::Color> colorDestroy;

    // ---- colours of movers that slid onto a universal tile, newest last
    std::vector<eng::Color> colorLerpList;

    bool cancelActive = false;  // an undo was accepted and its records are not yet dropped
    bool cancelOn = false;      // a tile is being moved back
    bool helpOn = false, reloadOnBool = false;
    eng::Element* tileCancel = nullptr;  // the mover of the move being taken back
    eng::Color colorGris{0.5f, 0.5f, 0.5f, 1};
    bool colorGrisGiven = false;

    // ---- the record being taken back, read at the press
    int32_t listIndex = -1, listIndexDestroy = -1;
    int32_t indexCancel = 0;
    std::string numCancel;
    int32_t destroyIndex = 0;
    eng::Vec3 endPosVector;
    eng::Color cancelColor;
    int32_t indexIncreasing = 1, indexEqual = 0, indexLerp = 0;
    int32_t fontColorIndex = 0, fontColorNum = 0;
    eng::Element* destroyCancel = nullptr;
    eng::Color destroyColor;
    eng::Element* destroyCancel1 = nullptr;  // the last-contact element handed to MoveCancel
    eng::Color colorLerp;
    bool lerp = false;
    int32_t indexTeleportation = 0;
    int32_t indexCaseOnGrille = 0, numMultiple = 0, numCaseMultiple = 0, numCaseMultipleResultat = 0;

    PlayController* gamemanager = nullptr;
    std::vector<eng::Element*> AllGrilleArray, AllCaseArray, AllCircleArray;
    std::vector<eng::Element*> AllGrilleList, AllCaseList, AllCircleList;

    // One move record (called by the play controllers at each slide).
    void appendMove(eng::Element* mover, int32_t startCell, int32_t number, bool reaches, eng::Vec3 from,
                    bool onIncreasing, bool onEqual, eng::Color colour, bool lerp, bool font);
    // One contact record (called by the tiles' contact rule).
    void appendContact(eng::Element* touched, eng::Color colour);
    size_t moveCount() const { return mooveTile.size(); }

    // The undo button's handler: takes back the newest move, or does nothing.
    void cancelFonction();
    // Presses accepted by cancelFonction since the screen started (for the runner).
    int acceptedPresses() const { return accepted_; }

    // ---- timed tasks
    eng::Task MoveCancel(int32_t startCell, std::string num, int32_t reached, eng::Vec3 toPos, int32_t increasing,
                         int32_t equal, int32_t universal, eng::Color restore, int32_t fontNum,
                         eng::Element* lastContact, bool universalReset);
    eng::Task cancelCoroutine();
    eng::Task setNum(std::string num, eng::Element* tile);
    eng::Task circleOnGrille(int32_t index, eng::Element* circle);
    eng::Task caseOnGrille(int32_t index, eng::Element* tile);
    eng::Task modificationTileCancel(eng::Element* circle);
    eng::Task ColorAnimation(eng::Element* cell, float time);

    void configure(eng::Fields& fields) override;
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    PositionScript* cell(int32_t n) const;
    void bringBack(eng::Element* touched, const eng::Color& colour);
    void undoCalculCircle(eng::Element& calcul);
    void undoMultiplication(eng::Element& multiplier);

    int accepted_ = 0;
    eng::Element* undoButton_ = nullptr;  // held down, it repeats
    bool puttingBack_ = false;            // MoveCancel is putting a tile back (its contacts are no move)
};

}  // namespace vulmek
