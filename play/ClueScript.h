// The hint controller of a play screen (on the hint button, tag "cluebutton"),
// found as engine.instance<ClueScript>(). Asked through the hint panel, it shows
// the first circles to erase one after another, each as a black disc carrying
// its place in the order, taken from the level record's hint ranks. The first
// use of a level's hints is paid with the saved mark "cluesItem" + clueIndex;
// when a circle has already been erased, the level is reloaded first and the
// reloaded screen shows the hints by itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Element.h"
#include "engine/Store.h"
#include "play/PlayCommon.h"

namespace vulmek {

class ClueScript : public eng::Behaviour {
  public:
    static constexpr std::string_view kInstanceName = "ClueScript";
    // The gates the input step, the message, undo and the menus read. They live
    // in the play layer's hint flags of this engine, so the play code reads them
    // without this class and the runner's hint mode sets the same flags:
    // clueOn, the hint panel is open or hints are being shown; clueFinish, the
    // showing task is not running (moves are allowed); clueIndex.
    HintFlags& flags() const { return hintFlags(engine()); }

    // The hint panel and the hint button's label.
    const eng::Element* cluePanel() const { return cluePanel_; }
    const eng::Element* textClue() const { return textClue_; }
    // For the runner's dump: the saved first-use mark read at the press, the circles the
    // level started with and the hint steps for them, whether the level must be reloaded
    // first, and whether this screen is that reload.
    int32_t clueVariable() const { return clueVariable_; }
    int32_t nombreRond() const { return nombreRond_; }
    int32_t nombreClue() const { return nombreClue_; }
    bool reloadYes() const { return reloadYes_; }
    bool sceneisreload() const { return sceneisreload_; }

    // Button handlers.
    void GetClue();
    void clueYes();
    void clueNo();

    // Hint steps shown for a level that starts with this many circles.
    static int32_t stepsFor(int32_t circles);
    // The question of the hint panel; nullptr when the situation has none.
    static const char* question(bool reloadNeeded, int32_t paid, int32_t language);

    // The cells of the circles the current display has shown, in the order first shown.
    const std::vector<int32_t>& showing() const { return shown_; }

    eng::Task ClueSwitchOn();

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

  private:
    std::vector<eng::Element*> AllCircleArray, AllCircleList;
    std::vector<int32_t> clueList;
    std::vector<eng::Element*> ClueCircle;
    int32_t levelIndex = 0;
    int32_t clueVariable_ = 0;
    int32_t nombreRond_ = 0, nombreClue_ = 0, iPlus = 0;
    eng::Element* cluePanel_ = nullptr;
    eng::Element *clueButton = nullptr, *textClue_ = nullptr;
    bool clueend = false;
    bool reloadYes_ = false;
    bool sceneisreload_ = false;
    bool tutoOn = false, helpOn = false, reloadOnBool = false;
    std::string firstNumber;
    eng::Color firstColor;

    void startHints();
    void reloadHint();
    void setButtonLabel(const char* text);
    void stopShowing();

    eng::TaskId showTask_ = 0;
    eng::Element* current_ = nullptr;  // the circle being shown right now
    std::vector<int32_t> shown_;
};

// The saved hint mark of a level ("cluesItem" + clueIndex): 1 when its hints are
// paid, else 0. Any mark other than 0 reads as paid and is saved again as 1.
int32_t readHintMark(eng::SettingsStore& store, int32_t clueIndex);

// The settings holder's one-shot request "show hints once the reloaded board is
// built" (Preload::clueVar). The holder binds its field here; until it does the
// request lives in the play layer.
void bindClueVar(eng::Engine& engine, bool* clueVar);
void unbindClueVar(eng::Engine& engine, const bool* clueVar);
bool& clueVarRequest(eng::Engine& engine);

}  // namespace vulmek
