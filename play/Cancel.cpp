// The undo controller's history lists.
#include "play/Cancel.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "play/PlayCommon.h"
#include "play/PlayController.h"

namespace vulmek {

Cancel* Cancel::Instance = nullptr;

Cancel::~Cancel() {
    if (Instance == this) Instance = nullptr;
}

void Cancel::onDestroy() {
    if (Instance == this) Instance = nullptr;
}

void Cancel::configure(const nlohmann::json& fields) { readColour(fields, "colorGris", colorGris); }

void Cancel::awake() {
    // Registered before anything starts: the first contacts and slides may come in
    // the very first frames and must find the history.
    Instance = this;
}

void Cancel::start() {
    Instance = this;
    cancelActive = false;
    cancelOn = false;
    gamemanager = PlayController::current();
    gatherLists(engine(), AllGrilleArray, AllGrilleList, AllCaseArray, AllCaseList, AllCircleArray, AllCircleList);
}

void Cancel::appendMove(eng::Element* mover, int32_t startCell, int32_t number, bool reaches, eng::Vec3 from,
                        bool onIncreasing, bool onEqual, eng::Color colour, bool lerp, bool font) {
    fontColor.push_back(font ? 1 : 0);
    indexDestroy.push_back(reaches ? 1 : 0);
    cancelIncreasing.push_back(onIncreasing ? 1 : 0);
    cancelEqual.push_back(onEqual ? 1 : 0);
    cancelLerp.push_back(lerp ? 1 : 0);
    endPos.push_back(from);
    mooveTile.push_back(mover);
    indexArray.push_back(startCell);
    colorTile.push_back(colour);
    numTile.push_back(number);
}

void Cancel::appendContact(eng::Element* touched, eng::Color colour) {
    destroyTile.push_back(touched);
    colorDestroy.push_back(colour);
}

}  // namespace vulmek
