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
    loadNotice.attach(element());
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
    switch (store.source()) {
        case eng::StoreSource::Restored:
            told_ = LoadNotice::Kind::Restored;
            break;
        case eng::StoreSource::Mended:
        case eng::StoreSource::Unreadable:
            told_ = LoadNotice::Kind::Unreadable;
            break;
        case eng::StoreSource::Read:
            break;
    }
    playerscoreint = store.getInt("PlayerScore", -1);
    if (playerscoreint < 0 && !store.hasKey("PlayerScore") && !store.values().empty() && mendDamaged())
        playerscoreint = store.getInt("PlayerScore", -1);
    if (playerscoreint >= 0)
        languageInt = store.getInt("LangueU", 0);
    else
        firstRun();
    loadNotice.show(told_, languageInt, engine().time());
}

bool Preload::mendDamaged() {
    // Not a first run (that finds an empty store) nor the start after a reset (that
    // finds "PlayerScore" = -1): keys were lost. The store as it is now is kept
    // aside, what it has stays, and the copy of an earlier save fills what it lacks.
    auto& store = engine().store();
    // A source the store already kept aside at load is not kept twice.
    const std::string aside = store.source() == eng::StoreSource::Read ? store.keepAside() : std::string();
    const int filled = store.fillFromCopy();
    engine().platform().log(
        "the saved settings hold no \"PlayerScore\"" +
        (aside.empty() ? std::string() : "; they were kept as they were as " + aside) +
        (filled > 0 ? "; " + std::to_string(filled) + " keys came back from the copy of an earlier save"
                    : "; the missing keys take their first values, the others are kept"));
    told_ = filled > 0 ? LoadNotice::Kind::Restored : LoadNotice::Kind::Unreadable;
    return store.getInt("PlayerScore", -1) >= 0;
}

void Preload::firstRun() {
    auto& store = engine().store();
    // Every key the store still has is kept (a damaged store, or what a second copy
    // of the game wrote after a reset); only the missing ones take their first value.
    auto fillInt = [&](const std::string& key, int32_t v) {
        if (!store.hasKey(key)) store.setInt(key, v);
    };
    auto fillFloat = [&](const std::string& key, float v) {
        if (!store.hasKey(key)) store.setFloat(key, v);
    };
    languageInt = store.hasKey("LangueU") ? store.getInt("LangueU", 0)
                                          : languageIndex(engine().platform().systemLanguage());
    store.setInt("PlayerScore", 0);
    cluesArray.assign(399, 0);
    for (auto* a : {&levelMoreArray1, &levelMoreArray2, &levelMoreArray3, &levelMoreArray4}) a->assign(99, 0);
    for (size_t i = 0; i < cluesArray.size(); ++i) fillInt("cluesItem" + std::to_string(i), 0);
    const std::vector<int32_t>* sets[] = {&levelMoreArray1, &levelMoreArray2, &levelMoreArray3,
                                          &levelMoreArray4};
    for (int n = 1; n <= 4; ++n)
        for (size_t j = 0; j < sets[n - 1]->size(); ++j)
            fillInt("levelMoreArray" + std::to_string(n) + std::to_string(j), 0);
    fillFloat("volume", 0.3f);
    fillFloat("volumesound", 0.3f);
    fillInt("LangueU", languageInt);
    for (int n = 1; n <= 4; ++n) fillInt("Score" + std::to_string(n), 0);
    fillInt("colorBlind", 0);
    for (int n = 1; n <= 4; ++n) fillInt("levelMore" + std::to_string(n), 8);
}

void Preload::update() {
    auto& platform = engine().platform();
    if (platform.targetFrameRate() != target) platform.setTargetFrameRate(target);
    saveNotice.update(engine().store().saveFailing(), languageInt);
    loadNotice.update(languageInt, engine().time());
    // A broken level file is reported at start-up, naming the file and the place, not
    // only when one of its levels is chosen; on the second frame, so reading the four
    // files does not hold back the first picture (the home screen needs no level).
    if (!levelFilesChecked_ && engine().frameCount() >= 2) {
        levelFilesChecked_ = true;
        reportLevelFiles(engine());
    }
}

}  // namespace vulmek
