// The board builders of the play screens: GridMaker on the 6 x 6 screens
// ("EasyGrid", "EasyGrid2nd"), GridMakerHard on the 7 x 9 screens ("NotEasyGrid",
// "NotEasyGrid2nd"). When the screen starts, before any other component of it,
// the builder reads the selected level of the screen's catalogue, writes the
// screen's texts, shows, colours and labels the tiles and circles the level uses
// and lets them appear one by one in random order (or at once on a reload). It
// also owns the tutorial panel and its OK button (Oktuto).
#pragma once

#include <string>
#include <vector>

#include "board/Vocabulary.h"
#include "engine/Behaviour.h"
#include "engine/Element.h"
#include "engine/Engine.h"

namespace vulmek {

class LevelCatalogue;

class BoardBuilder : public eng::Behaviour {
  public:
    // ---- read by the play controller, the tiles, circles and the hint controller
    std::vector<eng::Element*> activeElements;      // emptied by the appearance task
    std::vector<eng::Element*> activeElementsCopy;  // the elements of the level, kept
    bool generationend = false;
    bool tutoOn = false;
    std::string myText5;  // the level title
    int32_t indexthislevel = 0;

    // ---- working fields
    std::vector<int32_t> actualGrid, actualValue, actualColorText;
    std::vector<int32_t> interditNumber{value::Equal, value::Different, value::Plus, value::Minus};
    int32_t int1 = 0;
    std::string tutotext1;
    std::string sceneName;
    eng::Element* tutoPanel = nullptr;
    eng::Element* tutoText = nullptr;  // the tutorial panel's text label
    eng::Element* clueTranslate = nullptr;
    eng::Element *levelText = nullptr, *levelText2 = nullptr, *levelText3 = nullptr;
    std::vector<eng::Element*> schema;  // schema[k] = picture "schemak", k from 1; [0] unused
    std::vector<eng::Element*> panels;  // panels[k] = help panel "panelk", k from 1; [0] unused
    eng::Element* choiceElement = nullptr;
    eng::Vec3 textPosition, textPosition1, textPosition2;

    std::vector<eng::Element*> AllGrilleArray, AllCaseArray, AllCircleArray;
    std::vector<eng::Element*> AllGrilleList, AllCaseList, AllCircleList;

    bool hard() const { return hard_; }
    // True when the level on this screen was built from a reload (no appearance).
    bool builtFromReload() const { return builtFromReload_; }

    // Build runs in start, before every other component of the screen.
    int startPriority() const override { return -1000; }
    void start() override;

    // Shows position y as a basic tile (or a colour tile for value 105) of the colour.
    void CaseGenerator(const eng::Color& color, int y);
    // Shows position y as a circle of the colour.
    void CircleGenerator(const eng::Color& color, int y);
    eng::Task TileGeneration(std::vector<eng::Element*>& tileList);
    eng::Task ScaleUpAnimation(eng::Element* e, float duration);
    eng::Task ScaleDownAnimation(eng::Element* e, float duration);
    void Oktuto();

  protected:
    explicit BoardBuilder(bool hard);

  private:
    // Decoding one position of the level, by cell-code family (board/Vocabulary.h).
    struct Place;
    void decode(int i);
    void show(const Place& p, eng::Element& which);
    void labelColourOf(const Place& p);
    void numberOrSymbol(const Place& p, const std::string& number, bool blackTile);
    void decodeEmpty(const Place& p);
    void decodeColourTile(const Place& p, int code);
    void decodeWhiteTile(const Place& p);
    void decodeEqualCalcul(const Place& p);
    void decodeBlackTile(const Place& p);
    void decodeMultiplication(const Place& p);
    void decodeCircle(const Place& p, int code);
    void decodeCalculCircle(const Place& p);
    void decodeTeleportation(const Place& p);
    void decodeUniversal(const Place& p);
    void tileSymbol(eng::Element& tile, int value, bool blackTile);
    void hideMarker(eng::Element& tile);
    void writeHelpPanels(int language);
    void tutorialPictures();
    void showTutorialPanelNow();
    eng::Element* child(eng::Element& parent, const char* name) const;

    bool hard_;
    bool builtFromReload_ = false;
    bool part2_ = false;
};

class GridMaker : public BoardBuilder {
  public:
    static constexpr std::string_view kInstanceName = "GridMaker";
    GridMaker() : BoardBuilder(false) {}
};

class GridMakerHard : public BoardBuilder {
  public:
    static constexpr std::string_view kInstanceName = "GridMakerHard";
    GridMakerHard() : BoardBuilder(true) {}
};

// The builder of the current play screen, whichever board it has; nullptr elsewhere.
BoardBuilder* currentBoardBuilder(eng::Engine& engine);

}  // namespace vulmek
