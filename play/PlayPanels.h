// The panels of a play screen, beside its play controller (on the element
// tagged "easygrid"), found as engine.instance<PlayPanels>(): the translated
// labels, the help panel that slides in while the board slides out, the
// confirmation panel asked before a reload or a return to the set's level
// list, and the win panel that appears once every circle is gone.
//
// Every frame, after the controller's step: the help's entries follow its
// scroll offset while it is open, and the win panel's cue beats.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/Behaviour.h"
#include "engine/Element.h"
#include "play/LevelModes.h"

namespace vulmek {

class PlayController;

class PlayPanels : public eng::Behaviour {
  public:
    static constexpr std::string_view kInstanceName = "PlayPanels";

    // ---- help panel
    bool helpOn() const { return modes().helpOpen(); }
    // The help button is held off while the panel and the board slide (2 s from a press).
    bool transitionOn() const { return transitionOn_; }
    const eng::Element* helpPanel() const { return helpPanel_; }
    const eng::Element* levelText() const { return levelText_; }
    // How far the board slides away while the help shows, and where the help panel
    // stands open and closed (layout fields "mooveCase", "mooveHelpPanel", "HelpPanelStart").
    eng::Vec3 mooveCase() const { return mooveCase_; }
    eng::Vec3 mooveHelpPanel() const { return mooveHelpPanel_; }
    eng::Vec3 HelpPanelStart() const { return HelpPanelStart_; }
    // How far the help slides have carried an element away from its place on the board
    // (zero when they never moved it). A tile that moves while the board slides moves
    // by its own step on top of this, and is recorded for undo at its place on the board.
    eng::Vec3 helpShift(const eng::Element* e) const {
        auto it = helpShift_.find(e);
        return it == helpShift_.end() ? eng::Vec3{0, 0, 0} : it->second;
    }

    // ---- confirmation panel
    bool reloadOn() const { return modes().confirmOpen(); }  // the panel is open
    // Which question the open panel asks: a reload (the reload button) or a return to
    // the list (back). Neither while it is closed: a press it refused leaves no mark.
    bool reloadbutton() const { return modes().confirm() == LevelModes::Confirm::Reload; }
    bool backbutton() const { return modes().confirm() == LevelModes::Confirm::Back; }
    const eng::Element* reloadpanel() const { return reloadpanel_; }

    // ---- the translated labels, as the runner's dump shows them
    struct Labels {
        const eng::Element *reload, *help, *help1, *yes, *yes1, *no, *no1, *helpButton;
    };
    Labels labels() const {
        return {reloadtranslate_, helptranslate_, helptranslate1_, yestranslate_,
                yestranslate1_,   notranslate_,   notranslate1_,   textHelp_};
    }

    // ---- win panel
    const eng::Element* winPanel() const { return WinPanel_; }
    // The level's end, as the controller sees it each frame while no circle is left:
    // the win texts take `success` (none: as laid out) and, after 0.4 s, the panel
    // appears and its texts blend to their colours (the first to `textColour`).
    void showWin(const char* success, eng::Color textColour);
    // What the win earned, on the panel's score line (tag "winscore"); "" leaves it as laid out.
    void showWinScore(const std::string& text);
    const eng::Element* winScore() const { return winScore_; }
    // The win panel has appeared whole: a tap leaves the level.
    bool winShown() const { return winShown_; }

    // Button handlers.
    void exclamation();
    void reloadbuttonfonction();
    void backbuttonfonction();
    void reloadpanelfonction();
    void yesreloadpanel();
    void noreloadpanel();

    void configure(eng::Fields& fields) override;
    void awake() override;
    void start() override;
    void update() override;

  private:
    LevelModes& modes() const { return LevelModes::of(engine()); }
    bool hard() const;
    void findLabels();
    void translateLabels();
    void setUpHelpPictures();
    void followHelpScroll();
    void pulseWinCue();
    void slideBoard(eng::Vec3 by);

    // ---- timed tasks
    eng::Task MoveCaseToPos(eng::Element* object, eng::Vec3 end);
    eng::Task Pause();
    eng::Task ScaleAnimationPanel(eng::Element* panel, eng::Vec3 to, float time);
    eng::Task Partyend(float time, eng::Color textColour);

    PlayController* controller_ = nullptr;

    // ---- help panel
    bool transitionOn_ = false;
    eng::Element *helpButton_ = nullptr, *textHelp_ = nullptr, *helpPanel_ = nullptr, *panelSlide_ = nullptr;
    eng::Element* levelText_ = nullptr;
    eng::Element* boardPlate_ = nullptr;  // the dark plate under the board, which slides with it
    float panelSlideBaseY_ = 0;           // the help's content at the top of its list
    std::unordered_map<const eng::Element*, eng::Vec3> helpShift_;
    // The layout's offsets; what it leaves out is the board's own default (given_ says which).
    eng::Vec3 mooveCase_{1000, 0, 0}, mooveHelpPanel_{0, 0, 0}, HelpPanelStart_{450, 0, 0};
    eng::Vec3 mooveHelpPanelSlide_{0, 0, 0}, mooveHelpPanelSlide2nd_{634.2f, 0, 0};
    struct Given {
        bool mooveHelpPanel = false, HelpPanelStart = false, mooveHelpPanelSlide = false,
             mooveHelpPanelSlide2nd = false;
    } given_;

    // ---- confirmation panel and the translated labels
    eng::Element *reloadpanel_ = nullptr, *reloadpaneltext_ = nullptr, *reloadtranslate_ = nullptr;
    eng::Element *helptranslate_ = nullptr, *helptranslate1_ = nullptr;
    eng::Element *yestranslate_ = nullptr, *yestranslate1_ = nullptr, *notranslate_ = nullptr,
                 *notranslate1_ = nullptr;

    // ---- win panel
    eng::Element* WinPanel_ = nullptr;
    eng::Element* winCue_ = nullptr;  // the win panel's sign that a tap goes on
    eng::Element* winScore_ = nullptr;
    eng::Element *myendText_ = nullptr, *myendText1_ = nullptr, *myendText2_ = nullptr;
    eng::Color colorWin1_{1, 0.85f, 0.3f, 1}, colorWin2_{0.55f, 0.9f, 1, 1};
    bool winShown_ = false;
};

}  // namespace vulmek
