// The settings holder: created by the first screen, kept for the whole run.
// It fixes the display resolution and frame rate, sends the player to the
// home screen, writes every saved key on a first run and holds the language
// and the two one-shot requests (reload, show hints) between screens.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Behaviour.h"
#include "shell/SaveNotice.h"

namespace vulmek {

class Preload : public eng::Behaviour {
  public:
    static constexpr std::string_view kInstanceName = "Preload";

    int32_t target = 30;
    float w = 0, h = 0, wOk = 0, hOk = 0;
    int32_t wInt = 0, hInt = 0;
    int32_t playerscoreint = -1;
    int32_t languageInt = 0;
    bool reloadOn = false;
    bool clueVar = false;
    std::vector<int32_t> cluesArray;
    std::vector<int32_t> levelMoreArray1, levelMoreArray2, levelMoreArray3, levelMoreArray4;
    // Shown on every screen while the saved settings cannot be written.
    SaveNotice saveNotice;
    // Shown for a few seconds at a start that found the saved progress damaged.
    LoadNotice loadNotice;

    ~Preload() override;
    void awake() override;
    void start() override;
    void update() override;

    // 0 English, 1 French, 2 German, 3 Spanish; any other language is English.
    static int32_t languageIndex(std::string_view code);

  private:
    void firstRun();
    // Mends a store that holds keys but no "PlayerScore" (a key or a section renamed
    // by hand, a lost part): true when the copy of an earlier save gave back the score.
    bool mendDamaged();
    LoadNotice::Kind told_ = LoadNotice::Kind::None;
    bool levelFilesChecked_ = false;
};

}  // namespace vulmek
