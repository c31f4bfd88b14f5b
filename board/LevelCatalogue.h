// The four level catalogues (LevelBuild, LevelBuildHard, LevelBuild2nd,
// LevelBuildHard2nd): each holds the selected-level record of its set and one
// filling operation per level (Level1 ... and the extra and "old" levels),
// callable by name. The levels themselves are read from leveldata/<Catalogue>.json.
//
// A catalogue is created on its set's level-selection screen ("Easy", "NotEasy",
// "Easy 1", "NotEasy 1"), removes the one carried over from an earlier screen,
// and survives the next screen changes, so the play screen, its builder and its
// hint controller read the level the player picked.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/LevelFormat.h"
#include "engine/Behaviour.h"
#include "engine/Element.h"
#include "engine/Engine.h"

namespace vulmek {

class LevelCatalogue : public eng::Behaviour {
  public:
    // ---- the selected-level record
    std::vector<int32_t> LevelChosen, ValueChosen, ColorTextChosen, ClueChosen;
    int32_t index = 0;
    bool tuto = false;
    std::string titre;
    std::string tutotext, tutotext1;
    std::string chosenName;  // the filling operation that filled the record, "" = none yet

    // ---- start-up (the bonus handlers are not part of this class)
    std::string sceneName;
    std::vector<eng::Element*> objs;
    int32_t levelmorescore = 0;
    int32_t referencelevelunlock = 0;
    eng::Element* levelmorebutton = nullptr;
    eng::Element* levelmorebuttontext = nullptr;
    eng::Element* levelmorepanel = nullptr;
    eng::Element* levelmorepaneltext = nullptr;
    eng::Element *levelmoreyes = nullptr, *levelmoreno = nullptr, *levelmoreok = nullptr;
    eng::Element *yestranslate = nullptr, *notranslate = nullptr;

    const std::string& catalogue() const { return catalogue_; }
    int set() const { return set_; }
    const std::string& ownScreen() const { return ownScreen_; }
    // True once a level has been filled.
    bool hasSelection() const { return !chosenName.empty(); }
    // The records read from the level file (empty when the file is missing or broken).
    const levels::LevelFile& levelFile() const { return file_; }

    // Fills the record from the level `name`. A level of the catalogue that the file
    // does not hold (the file is missing or broken) is filled with an empty board, its
    // number, title and tutorial flag. A name that is no level of the catalogue is
    // reported in the log and leaves the record as it was; returns false then.
    bool fill(std::string_view name);

    void awake() override;
    void start() override;
    void update() override;

    // The catalogue of a set (1..4) or of a play screen's set; each registers
    // with its engine under its catalogue name ("LevelBuild", ...) as it starts.
    static LevelCatalogue* ofSet(eng::Engine& engine, int set);
    static LevelCatalogue* ofPlayScreen(eng::Engine& engine, std::string_view screenName);

  protected:
    LevelCatalogue(std::string catalogue, int set, std::string ownScreen);
    // Wait before the bonus button grows (0.6 s on set 2, 0.2 s elsewhere).
    virtual double bonusButtonDelay() const { return 0.2; }

  private:
    void loadFile();
    void ownScreenStartUp();
    eng::Task growBonusButton();

    std::string catalogue_;
    int set_;
    std::string ownScreen_;
    levels::LevelFile file_;
    bool onOwnScreen_ = false;
    uint64_t loadsAtStart_ = 0;
};

class LevelBuild : public LevelCatalogue {
  public:
    static constexpr std::string_view kInstanceName = "LevelBuild";
    LevelBuild() : LevelCatalogue("LevelBuild", 1, "Easy") {}
};

class LevelBuildHard : public LevelCatalogue {
  public:
    static constexpr std::string_view kInstanceName = "LevelBuildHard";
    LevelBuildHard() : LevelCatalogue("LevelBuildHard", 2, "NotEasy") {}

  protected:
    double bonusButtonDelay() const override { return 0.6; }
};

class LevelBuild2nd : public LevelCatalogue {
  public:
    static constexpr std::string_view kInstanceName = "LevelBuild2nd";
    LevelBuild2nd() : LevelCatalogue("LevelBuild2nd", 3, "Easy 1") {}
};

class LevelBuildHard2nd : public LevelCatalogue {
  public:
    static constexpr std::string_view kInstanceName = "LevelBuildHard2nd";
    LevelBuildHard2nd() : LevelCatalogue("LevelBuildHard2nd", 4, "NotEasy 1") {}
};

// Creates the catalogue behaviour of a set (1..4) by its class; nullptr outside 1..4.
std::unique_ptr<LevelCatalogue> makeCatalogue(int set);

// Reads and checks the four level files and logs every fault (file, level, field).
// The catalogues do this themselves when they are created; start-up code may call
// it to report a broken file at once. Returns the number of faults.
int reportLevelFiles(eng::Engine& engine);

}  // namespace vulmek
