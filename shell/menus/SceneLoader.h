// The loader of every screen: fills the screen's texts in the current
// language when the screen starts, shows the score, the colour-blind and
// language toggles, starts the filter's screen effects, and offers the
// handlers the buttons call: navigation, back, reload, language, colour-blind
// mode and the reset of progress.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Element.h"

namespace vulmek {

// The back map: the screen that back leads to from `from`, or -1 for none.
int backDestination(int from);
// Play screens refuse back and reload while hints are shown.
bool isPlayScreenNumber(int screen);

class SceneLoader : public eng::Behaviour {
  public:
    static constexpr std::string_view kInstanceName = "SceneLoader";

    std::string sceneName;
    int32_t sceneindex = -1;
    int32_t sceneindexnext = -1;
    int32_t scoreint = 0;
    int32_t colorblindVariable = 0;

    eng::Element* m_Toggle = nullptr;
    eng::Element *m_ToggleEn = nullptr, *m_ToggleFr = nullptr, *m_ToggleDe = nullptr, *m_ToggleEs = nullptr;
    eng::Element* resetpanel = nullptr;
    eng::Element *score = nullptr, *scoreText = nullptr, *backtranslate = nullptr;

    SceneLoader();
    void start() override;

    // Navigation: static on, request the screen, click.
    void go(int screen);
    void back();
    void Reload();
    void setLanguage(int32_t language);
    void colorBlindMode();
    void resetFunction();
    void noReset();
    void reset();

  private:
    void fillTexts(int32_t language);
    void showLanguageToggles(int32_t language);
    eng::TaskId panelTask_ = 0;
    bool toggleShown_ = false;  // the colour-blind toggle as the loader last set it
};

// Answers the device back key every frame by the back map.
class Escape : public eng::Behaviour {
  public:
    int32_t sceneindex = -1;
    int32_t sceneindexnext = -1;
    void start() override;
    void update() override;
};

}  // namespace vulmek
