// Start-up sequence and first-run initialisation of the saved settings.
#include "shell/Preload.h"

#include <memory>
#include <string>

#include "board/LevelCatalogue.h"
#include "board/Settings.h"
#include "engine/Engine.h"
#include "play/ClueScript.h"
#include "play/LevelResume.h"

namespace vulmek {

Preload::~Preload() {
    // Its engine's seams forget its fields (a holder that never woke bound none).
    if (!awoken()) return;
    unbindSettings(engine(), &languageInt);
    unbindClueVar(engine(), &clueVar);
}

int32_t Preload::languageIndex(std::string_view code) {
    if (code == "fr") return 1;
    if (code == "de") return 2;
    if (code == "es") return 3;
    return 0;
}

void Preload::awake() {
    // The board and play layers read the language and the reload request through this seam.
    bindSettings(engine(), &languageInt, &reloadOn);
    bindClueVar(engine(), &clueVar);
    engine().keepAcrossScreens(element());
    saveNotice.attach(element());
    target = 30;
    engine().platform().setTargetFrameRate(30);
}

void Preload::start() {
    engine().setInstance(kInstanceName, this);
    auto& platform = engine().platform();
    const eng::IVec2 native = platform.nativeDisplaySize();
    w = static_cast<float>(native.x);
    h = static_cast<float>(native.y);
    wOk = w / 1.4f;
    hOk = h / 1.4f;
    wInt = static_cast<int32_t>(wOk);
    hInt = static_cast<int32_t>(hOk);
    platform.setResolution(wInt, hInt, true);
    platform.setFullscreen(true);

    // Takes effect after this start step, so the first-run writes below come first.
    engine().loadScreen("Accueil");
    // The level in progress at the last quit, if any, is opened again from the home screen.
    auto resume = std::make_unique<eng::Element>("LevelResume");
    resume->addBehaviour(std::make_unique<LevelResume>());
    engine().instantiate(std::move(resume), &element());

    auto& store = engine().store();
    playerscoreint = store.getInt("PlayerScore", -1);
    if (playerscoreint >= 0) {
        languageInt = store.getInt("LangueU", 0);
        return;
    }
    firstRun();
}

void Preload::firstRun() {
    auto& store = engine().store();
    languageInt = languageIndex(engine().platform().systemLanguage());
    store.setInt("PlayerScore", 0);
    cluesArray.assign(399, 0);
    for (auto* a : {&levelMoreArray1, &levelMoreArray2, &levelMoreArray3, &levelMoreArray4}) a->assign(99, 0);
    for (size_t i = 0; i < cluesArray.size(); ++i) store.setInt("cluesItem" + std::to_string(i), 0);
    const std::vector<int32_t>* sets[] = {&levelMoreArray1, &levelMoreArray2, &levelMoreArray3,
                                          &levelMoreArray4};
    for (int n = 1; n <= 4; ++n)
        for (size_t j = 0; j < sets[n - 1]->size(); ++j)
            store.setInt("levelMoreArray" + std::to_string(n) + std::to_string(j), 0);
    store.setFloat("volume", 0.3f);
    store.setFloat("volumesound", 0.3f);
    store.setInt("LangueU", languageInt);
    for (int n = 1; n <= 4; ++n) store.setInt("Score" + std::to_string(n), 0);
    store.setInt("colorBlind", 0);
    for (int n = 1; n <= 4; ++n) store.setInt("levelMore" + std::to_string(n), 8);
}

void Preload::update() {
    auto& platform = engine().platform();
    if (platform.targetFrameRate() != target) platform.setTargetFrameRate(target);
    saveNotice.update(engine().store().saveFailing(), languageInt);
    // A broken level file is reported at start-up, naming the file and the place, not
    // only when one of its levels is chosen; on the second frame, so reading the four
    // files does not hold back the first picture (the home screen needs no level).
    if (!levelFilesChecked_ && engine().frameCount() >= 2) {
        levelFilesChecked_ = true;
        reportLevelFiles(engine());
    }
}

}  // namespace vulmek
