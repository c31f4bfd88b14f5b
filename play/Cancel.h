// The undo controller of a play screen (element tagged "cancel"), reachable as
// Cancel::Instance. It keeps the level's history: ten parallel move lists
// (one entry per slide, appended by the play controllers at the swipe), two
// contact lists (one entry per element the mover touches, appended by the
// tiles' contact rule) and the colours movers had when they became universal.
// The undo press itself (cancelFonction) and its timed tasks build on these.
#pragma once

#include <cstdint>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Behaviour.h"
#include "engine/Element.h"

namespace vulmek {

class PlayController;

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

    PlayController* gamemanager = nullptr;
    std::vector<eng::Element*> AllGrilleArray, AllCaseArray, AllCircleArray;
    std::vector<eng::Element*> AllGrilleList, AllCaseList, AllCircleList;

    // One move record (called by the play controllers at each slide).
    void appendMove(eng::Element* mover, int32_t startCell, int32_t number, bool reaches, eng::Vec3 from,
                    bool onIncreasing, bool onEqual, eng::Color colour, bool lerp, bool font);
    // One contact record (called by the tiles' contact rule).
    void appendContact(eng::Element* touched, eng::Color colour);
    size_t moveCount() const { return mooveTile.size(); }

    void configure(const nlohmann::json& fields) override;
    void awake() override;
    void start() override;
    void onDestroy() override;
};

}  // namespace vulmek
