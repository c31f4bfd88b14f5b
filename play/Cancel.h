// The undo controller of a play screen (element tagged "cancel"), found as
// engine.instance<Cancel>(). It keeps the level's history as one record per move: the
// mover and where it came from, its number, modes and colour before the move,
// every tile's and circle's number as the move found them, whether it went
// through a teleport, and the elements the mover touched during the move. The
// play controllers open a move's record at its first slide and the tiles'
// contact rule adds the contacts, all through the functions below; an undo takes
// the newest record whole and drops it whole.
//
// The undo button calls cancelFonction, which takes back the newest move: the
// mover slides (or, out of a teleport, jumps) back to its start cell with its
// old number, colour, counter mode and universal state, the elements the move
// used up come back, and every number the move changed is given back as it was.
// One move per accepted press; a press is accepted again once the record of the
// previous one is dropped, 0.4 s later.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Element.h"

namespace vulmek {

class PlayController;
class PositionScript;

class Cancel : public eng::Behaviour {
  public:
    static constexpr std::string_view kInstanceName = "Cancel";

    // One move, as the undo needs it to put the board back.
    struct Contact {
        eng::Element* element = nullptr;  // a tile or circle the mover began to touch
        eng::Color colour;                // its body colour at that moment
        bool isColor = false;             // a tile's colour-tile mark at that moment
    };
    struct MoveRecord {
        eng::Element* mover = nullptr;
        int32_t startCell = 0;
        int32_t number = 0;    // the mover's number before the move
        bool reaches = false;  // the move reaches another element
        eng::Vec3 from;        // the mover's position before the move
        bool onIncreasing = true, onEqual = false;
        eng::Color colour;              // the mover's body colour before the move
        std::string picture;            // and its body picture (a universal merge changes it)
        bool universal = false;         // the mover was universal-merged before the move
        bool ontoColourCalcul = false;  // the move goes onto a colour-calcul tile
        bool teleported = false;        // the move went through a teleport
        // Every tile's label and every circle's label and amount as the move found
        // them, in list order: a move can rewrite numbers far from its path
        // (multiplication, calcul circles, a black tile's own merge rule).
        std::vector<std::string> tileLabels, circleLabels;
        std::vector<int32_t> circleAmounts;
        std::vector<Contact> contacts;  // in the order they began, each element once
    };

    // An undo was accepted and its records are not yet dropped; a tile is being moved back
    // (input waits); the mover of the move being taken back.
    bool cancelActive() const { return cancelActive_; }
    bool cancelOn() const { return cancelOn_; }
    const eng::Element* tileCancel() const { return tileCancel_; }

    // The history, oldest first.
    const std::vector<MoveRecord>& records() const { return records_; }
    size_t moveCount() const { return records_.size(); }
    // A move's first slide opens its record (called by the play controllers).
    void beginMove(eng::Element* mover, int32_t startCell, int32_t number, bool reaches, eng::Vec3 from,
                   bool onIncreasing, bool onEqual, eng::Color colour, bool universal, bool ontoColourCalcul);
    // A further slide of the same move (a teleport slides twice), and the teleport itself.
    void continueMove(bool reaches);
    void markTeleport();
    // The mover began to touch a tile or circle (called by the tiles' contact rule).
    void appendContact(eng::Element* mover, eng::Element* touched, eng::Color colour);
    // Moves in the history that merged the mover into a universal tile.
    size_t universalMerges() const;
    // The tile being put back by an undo (its contacts are no move).
    bool puttingBack(const eng::Element* tile) const { return puttingBack_ && tile && tile == tileCancel_; }

    // The undo button's handler: takes back the newest move, or does nothing.
    void cancelFonction();
    // Presses accepted by cancelFonction since the screen started (for the runner).
    int acceptedPresses() const { return accepted_; }

    // ---- timed tasks
    eng::Task MoveCancel(int32_t startCell, std::string num, int32_t reached, eng::Vec3 toPos,
                         int32_t increasing, int32_t equal, int32_t universal, eng::Color restore,
                         eng::Element* fontTile, bool jump, bool universalReset);
    eng::Task cancelCoroutine(size_t record);
    // The mover's label back; a number not written as recorded gets the black sign.
    eng::Task setNum(std::string num, eng::Element* tile, bool asWritten = false);
    eng::Task circleOnGrille(int32_t index, eng::Element* circle);
    eng::Task caseOnGrille(int32_t index, eng::Element* tile);
    eng::Task modificationTileCancel(eng::Element* circle);
    eng::Task ColorAnimation(eng::Element* cell, float time);

    void configure(eng::Fields& fields) override;
    void awake() override;
    void start() override;
    void update() override;

  private:
    bool cancelActive_ = false;  // an undo was accepted and its records are not yet dropped
    bool cancelOn_ = false;      // a tile is being moved back
    bool helpOn = false, reloadOnBool = false;
    eng::Element* tileCancel_ = nullptr;  // the mover of the move being taken back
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
    int32_t indexCaseOnGrille = 0;

    PlayController* gamemanager = nullptr;
    std::vector<eng::Element*> AllGrilleArray, AllCaseArray, AllCircleArray;
    std::vector<eng::Element*> AllGrilleList, AllCaseList, AllCircleList;

    PositionScript* cell(int32_t n) const;
    void bringBack(const Contact& touched);
    void restoreNumbers(const MoveRecord& record);
    eng::Element* colourCalculOn(int32_t cell) const;

    std::vector<MoveRecord> records_;
    bool numCancelAsWritten_ = false;
    std::string pictureCancel_;  // the mover's picture before the move being taken back  // numCancel is the
                                 // mover's label as recorded

    int accepted_ = 0;
    eng::Element* undoButton_ = nullptr;  // held down, it repeats
    bool puttingBack_ = false;            // MoveCancel is putting a tile back (its contacts are no move)
};

}  // namespace vulmek
