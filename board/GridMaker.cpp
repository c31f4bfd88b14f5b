// Board construction: from the selected level to the visible board.
#include "board/GridMaker.h"

#include <algorithm>

#include "board/BoardModel.h"
#include "board/ElementState.h"
#include "board/HelpTexts.h"
#include "board/LevelCatalogue.h"
#include "board/LevelFormat.h"
#include "board/Settings.h"

namespace vulmek {

// Looks for the plain builder first, so if both are registered that one is returned; the hard one
// is only asked for when the first lookup gives null. The result is whatever the second lookup
// gives, so callers must be ready for no builder at all.
BoardBuilder* currentBoardBuilder(eng::Engine& engine) {
    if (auto* b = engine.instance<BoardBuilder>(GridMaker::kInstanceName)) return b;
    return engine.instance<BoardBuilder>(GridMakerHard::kInstanceName);
}

namespace {

using palette::colorBlack;
using palette::colorBlanc;

// Tutorial levels: picture shown with the first page, and which text position.
enum class TextAt { Laid, Pos, Pos1, Pos2 };
// One row is picked by screen name and level together, and the row only takes effect when the
// level has its tutorial switched on. The picture number is an index into schema, which counts
// from 1, so 0 is free to mean no picture.
struct TutoPicture {
    const char* screen;
    int level;
    TextAt at;
    int picture;  // 0 = none
};
// Each screen and level pair occurs once, so at most one row applies to a board. The last row uses
// Laid and 0, which moves no text and shows no picture: that tutorial appears exactly as laid out.
constexpr TutoPicture kTutorialPictures[] = {
    {"EasyGrid", 1, TextAt::Pos, 2},          {"EasyGrid", 11, TextAt::Pos, 3},
    {"EasyGrid", 36, TextAt::Pos, 4},         {"EasyGrid", 46, TextAt::Pos, 6},
    {"EasyGrid", 56, TextAt::Pos, 5},         {"EasyGrid", 66, TextAt::Pos, 7},
    {"EasyGrid2nd", 1, TextAt::Pos1, 2},      {"EasyGrid2nd", 16, TextAt::Pos1, 14},
    {"EasyGrid2nd", 46, TextAt::Pos1, 19},    {"EasyGrid2nd", 76, TextAt::Pos2, 12},
    {"NotEasyGrid", 1, TextAt::Pos, 2},       {"NotEasyGrid", 21, TextAt::Pos, 8},
    {"NotEasyGrid", 41, TextAt::Pos, 10},     {"NotEasyGrid", 76, TextAt::Pos, 11},
    {"NotEasyGrid2nd", 1, TextAt::Pos1, 2},   {"NotEasyGrid2nd", 26, TextAt::Pos1, 15},
    {"NotEasyGrid2nd", 51, TextAt::Pos1, 16}, {"NotEasyGrid2nd", 76, TextAt::Pos1, 18},
    {"NotEasyGrid2nd", 100, TextAt::Laid, 0},
};

// Two-page tutorials besides level 1: the first OK swaps the pictures.
struct TutoSwap {
    const char* screen;
    int level;
    int hide, show;
};
// The hide number must equal the picture that kTutorialPictures shows for the same screen and
// level, or the first picture would stay visible under the second. For EasyGrid2nd level 46,
// picture 19 opens the tutorial and the first OK replaces it with 20.
constexpr TutoSwap kTutorialSwaps[] = {
    {"EasyGrid2nd", 46, 19, 20},
    {"EasyGrid2nd", 76, 12, 13},
    {"NotEasyGrid2nd", 51, 16, 17},
    {"NotEasyGrid2nd", 76, 18, 21},
};

// Highest panel number to look up on each screen. An unlisted screen gives 0, so its help panels
// are not searched for. The largest count has to stay below the 16 slots that writeHelpPanels
// allocates.
int helpPanelCount(std::string_view screen) {
    if (screen == "EasyGrid") return 6;
    if (screen == "EasyGrid2nd") return 12;
    if (screen == "NotEasyGrid") return 9;
    if (screen == "NotEasyGrid2nd") return 15;
    return 0;
}

// The text label of an element: its own text part, or the first one inside it.
eng::Element* labelOf(eng::Element* e) {
    if (!e) return nullptr;
    eng::Element* found = nullptr;
    // The visit runs on after a match, so the test on found is what keeps the first text part
    // instead of the last one.
    e->visit([&](eng::Element& c) {
        if (!found && c.text) found = &c;
    });
    return found;
}

// This setter and the two after it do nothing when the element lacks the part concerned, so the
// decoders can call them without testing first.
void setLabel(eng::Element& e, const std::string& s) {
    if (e.text) e.text->text = s;
}
void setLabelColour(eng::Element& e, const eng::Color& c) {
    if (e.text) e.text->color = c;
}
void setBody(eng::Element& e, const eng::Color& c) {
    if (e.body) e.body->color = c;
}

// to_string already writes the minus sign, so only positive numbers need a prefix: 3 gives "+3",
// -2 gives "-2" and 0 stays "0".
std::string signedLabel(int v) {
    return v > 0 ? "+" + std::to_string(v) : std::to_string(v);
}

}  // namespace

// Text positions differ by board size because tutorialPictures moves the tutorial text to one of
// them. textPosition2 is set only for the smaller board; the one row that asks for it belongs to
// EasyGrid2nd. The handler binds the name "Oktuto" to the method that turns or closes the tutorial
// pages.
BoardBuilder::BoardBuilder(bool hard) : hard_(hard) {
    if (hard) {
        textPosition = {0, -63, 0};
        textPosition1 = {0, -53, 0};
    } else {
        textPosition = {0, -50, 0};
        textPosition1 = {0, -65, 0};
        textPosition2 = {0, -48, 0};
    }
    handler("Oktuto", [this] { Oktuto(); });
}

eng::Element* BoardBuilder::child(eng::Element& parent, const char* name) const {
    return parent.child(name);
}

// The step order matters. The catalogue must be read before the tutorial pictures, which depend on
// tutoOn and indexthislevel. The element lists must be sorted before decoding, since index i of
// the level arrays is matched with entry i of each list. Decoding fills activeElements, which the
// last step either animates or shows at once.
void BoardBuilder::start() {
    auto& eng = engine();
    const char* me = hard_ ? "GridMakerHard" : "GridMaker";

    // 1.
    engine().setInstance(hard_ ? GridMakerHard::kInstanceName : GridMaker::kInstanceName, this);
    // Stays false until the elements have been brought in, either at the end of TileGeneration or
    // directly on a reload.
    generationend = false;
    sceneName = eng.screenName();
    part2_ = sceneName == "EasyGrid2nd" || sceneName == "NotEasyGrid2nd";
    tutoPanel = eng.findWithTag("tutopanel", true);
    tutoText = nullptr;
    if (tutoPanel) {
        tutoText = labelOf(tutoPanel->child("tutotext"));
        if (!tutoText) tutoText = labelOf(tutoPanel);
    }
    levelText = eng.find("LevelText", true);
    levelText2 = eng.find("LevelText2", true);
    levelText3 = eng.find("LevelText3", true);
    clueTranslate = eng.findWithTag("accueilindice", true);
    int1 = 0;

    // 2.
    const int32_t language = currentLanguage(eng);
    static const char* const kHints[] = {"HINTS", "INDICeS", "INDIZeS", "PISTAS"};
    // A language outside 0 to 3 has no entry in the table, so the label then keeps its laid-out
    // text.
    if (eng::Element* l = labelOf(clueTranslate); l && language >= 0 && language <= 3)
        l->text->text = kHints[language];

    // 3.
    writeHelpPanels(language);

    // 4.
    LevelCatalogue* cat = LevelCatalogue::ofPlayScreen(engine(), sceneName);
    // Without a selection the method only logs and carries on: with no level data the decode loop
    // has nothing to do, and the generation task finishes without waiting, still setting
    // generationend.
    if (!cat || !cat->hasSelection()) {
        // Works back from the screen name to the catalogue that should feed it, trying numbers 1
        // to 4. The name is used for the log message only.
        const std::string_view wanted = [&]() -> std::string_view {
            for (int s = 1; s <= 4; ++s)
                if (levels::playScreenName(levels::catalogueName(s)) == sceneName)
                    return levels::catalogueName(s);
            return "a catalogue";
        }();
        eng.log(std::string(me) + ": no level is selected on \"" + sceneName + "\" (" +
                (cat ? std::string(wanted) + " has no level filled"
                     : "no " + std::string(wanted) + " is running") +
                "); the board stays empty");
    } else {
        // The level data is appended, not assigned, so these vectors must be empty when start
        // runs; otherwise index i would still point at older data.
        actualGrid.insert(actualGrid.end(), cat->LevelChosen.begin(), cat->LevelChosen.end());
        actualValue.insert(actualValue.end(), cat->ValueChosen.begin(), cat->ValueChosen.end());
        actualColorText.insert(actualColorText.end(), cat->ColorTextChosen.begin(),
                               cat->ColorTextChosen.end());
        tutoOn = cat->tuto;
        if (tutoText) tutoText->text->text = cat->tutotext;
        for (eng::Element* t : {levelText, levelText2, levelText3})
            if (eng::Element* l = labelOf(t)) l->text->text = cat->titre;
        myText5 = cat->titre;
        indexthislevel = cat->index;
    }

    // 5.
    tutorialPictures();
    // Only level 1 takes its second page of text from the catalogue; Oktuto shows it on the first
    // OK. The other two-page tutorials change pictures and keep their text.
    if (indexthislevel == 1 && cat && cat->hasSelection()) tutotext1 = cat->tutotext1;

    // 6.
    if (!hard_ && tutoPanel) tutoPanel->setActive(false);

    // 7.
    AllGrilleArray = eng.findAllWithTag("grille", true);
    AllCircleArray = eng.findAllWithTag("rond", true);
    AllCaseArray = eng.findAllWithTag("case", true);
    AllGrilleList.clear();
    AllCircleList.clear();
    AllCaseList.clear();
    ArrayToList(AllGrilleArray, AllGrilleList);
    ArrayToList(AllCircleArray, AllCircleList);
    ArrayToList(AllCaseArray, AllCaseList);
    // Without their behaviours (not registered) the elements carry no position:
    // the layout lays them out in position order, so that order stands in.
    for (auto [array, list, tag] : {std::tuple{&AllGrilleArray, &AllGrilleList, "grille"},
                                    std::tuple{&AllCircleArray, &AllCircleList, "rond"},
                                    std::tuple{&AllCaseArray, &AllCaseList, "case"}})
        if (list->size() != array->size()) {
            // The size test catches more than missing states. With positions 0, 0, 2 the sort
            // takes one element for 0, none for 1 and one for 2, giving two of three; the whole
            // list is then replaced by layout order instead of leaving later indices shifted.
            eng.log(std::string(me) + ": the \"" + tag +
                    "\" elements carry no numberPosition; using layout order");
            *list = *array;
        }

    // The signs of tile and circle labels ("=", "≠", "+2", "x2", "-3") read as large as their digits.
    for (const auto* list : {&AllCaseList, &AllCircleList})
        for (eng::Element* e : *list) {
            if (e->text) e->text->signsAtDigitHeight = true;
            for (auto& part : e->children())
                if (part->text && part->name == "minusPlusCircle") part->text->signsAtDigitHeight = true;
        }

    // 8.
    if (hard_ && tutoPanel) tutoPanel->setActive(tutoOn);

    // 9.
    for (size_t i = 0; i < actualGrid.size(); ++i) decode(static_cast<int>(i));

    // 10.
    activeElementsCopy.insert(activeElementsCopy.end(), activeElements.begin(), activeElements.end());

    // 11.
    bool& reload = reloadRequest(engine());
    // reload is a reference to the shared request, so clearing it below makes it count for one
    // build only. A reload skips the staggered appearance: decoding has set the scales to 0, and
    // they go straight to 1.
    if (!reload) {
        startTask(TileGeneration(activeElements));
    } else {
        builtFromReload_ = true;
        for (eng::Element* e : activeElements) e->localScale = {1, 1, 1};
        if (tutoOn) showTutorialPanelNow();
        generationend = true;
        activeElements.clear();
        reload = false;
    }
}

// The panel is activated before the animation starts and grows from whatever scale it has at that
// moment. Both ways of finishing a board, animated or reloaded, end here when a tutorial is on.
void BoardBuilder::showTutorialPanelNow() {
    if (!tutoPanel) return;
    tutoPanel->setActive(true);
    startTask(ScaleUpAnimation(tutoPanel, 0.4f));
}

void BoardBuilder::writeHelpPanels(int language) {
    const int count = helpPanelCount(sceneName);
    // Sixteen slots let panel k sit at index k up to 15; slot 0 is unused. Slots past the screen's
    // count stay null, as the array is refilled on each call.
    panels.assign(16, nullptr);
    for (int k = 1; k <= count; ++k) {
        panels[static_cast<size_t>(k)] = engine().findWithTag("panel" + std::to_string(k), true);
        if (const char* text = helpPanelText(k, language))
            if (eng::Element* l = labelOf(panels[static_cast<size_t>(k)])) l->text->text = text;
    }
}

// Hides the pictures first, then shows the one that belongs to the current level. It needs tutoOn
// and indexthislevel to be set already; with the tutorial off it stops after the hiding.
void BoardBuilder::tutorialPictures() {
    auto& eng = engine();
    const int last = sceneName == "NotEasyGrid2nd" ? 21 : 20;
    schema.assign(22, nullptr);
    for (int k = 1; k <= 21; ++k) {
        const std::string name = "schema" + std::to_string(k);
        // Only the first two pictures are looked up by tag, with the name as fallback; the others
        // are looked up by name alone. A picture that is not found stays null and is skipped
        // wherever schema is used.
        eng::Element* e = k <= 2 ? eng.findWithTag(name, true) : nullptr;
        if (!e) e = eng.find(name, true);
        schema[static_cast<size_t>(k)] = e;
        // Outside NotEasyGrid2nd the limit is 20, so a picture 21 found on another screen is
        // recorded but left in its laid-out state.
        if (e && k <= last) e->setActive(false);
    }
    if (!tutoOn) return;
    for (const TutoPicture& t : kTutorialPictures) {
        if (sceneName != t.screen || indexthislevel != t.level) continue;
        if (tutoText) {
            if (t.at == TextAt::Pos) tutoText->localPosition = textPosition;
            if (t.at == TextAt::Pos1) tutoText->localPosition = textPosition1;
            if (t.at == TextAt::Pos2) tutoText->localPosition = textPosition2;
            if (sceneName == "EasyGrid" && t.level == 46) tutoText->text->setFontSize(7);
        }
        if (t.picture)
            if (eng::Element* p = schema[static_cast<size_t>(t.picture)]) p->setActive(true);
    }
}

// Called by the tile decoders other than the teleportation one, which needs the marker to show its
// pair number. It acts on the second-part screens only.
void BoardBuilder::hideMarker(eng::Element& tile) {
    if (!part2_) return;
    if (eng::Element* m = tile.child("circleTeleportation")) {
        m->setActive(false);
        if (sceneName == "NotEasyGrid2nd")
            m->visit([](eng::Element& c) {
                // Particles anywhere inside the marker are stopped as well as the marker being
                // switched off, on this screen only.
                if (c.particles) c.particles->stop();
            });
    }
}

// Call this only for the counting-mode symbols: a value that matches none of the first three gets
// the label "-" but sets no flag unless it is the minus value. The flags are combined with their
// old state, so one that is already true stays true.
void BoardBuilder::tileSymbol(eng::Element& tile, int value, bool blackTile) {
    TileState* ts = tile.get<TileState>();
    const char* label = value == value::Equal       ? "="
                        : value == value::Different ? "≠"
                        : value == value::Plus      ? "+"
                                                    : "-";
    setLabel(tile, label);
    if (ts) {
        ts->isEqual = ts->isEqual || value == value::Equal;
        ts->isDifferent = ts->isDifferent || value == value::Different;
        ts->isIncreasing = ts->isIncreasing || value == value::Plus;
        ts->isDecreasing = ts->isDecreasing || value == value::Minus;
        ts->nothing = false;
    }
    if (!tile.text) return;
    // White tiles on the smaller board use 20, or 15 for "≠". Black tiles and the larger board use
    // 17, while "≠" there keeps its laid-out size.
    if (!hard_ && !blackTile) {
        tile.text->setFontSize(value == value::Different ? 15.f : 20.f);
    } else if (value != value::Different) {
        tile.text->setFontSize(17.f);
    }
}

void BoardBuilder::CaseGenerator(const eng::Color& color, int y) {
    eng::Element& tile = *AllCaseList[static_cast<size_t>(y)];
    TileState* ts = tile.get<TileState>();
    const int value = actualValue[static_cast<size_t>(y)];
    // The ColourTile value is a marker and not a number to display: it leaves the label blank and
    // sets isColor. Other values are written without a plus sign, so 5 reads "5".
    if (value != value::ColourTile) {
        setLabel(tile, std::to_string(value));
        setBody(tile, color);
    } else {
        setLabel(tile, "");
        setBody(tile, color);
        if (ts) {
            ts->isTeleportation = false;
            ts->isColor = true;
        }
    }
}

void BoardBuilder::CircleGenerator(const eng::Color& color, int y) {
    eng::Element& circle = *AllCircleList[static_cast<size_t>(y)];
    const int value = actualValue[static_cast<size_t>(y)];
    setLabel(circle, std::to_string(value));
    setBody(circle, color);
    if (hard_)
        if (CircleState* cs = circle.get<CircleState>()) cs->numToAdd = value;
}

// One position of the level being decoded: the tile and circle laid out there,
// their states, and the level's value and text colour code for it.
struct BoardBuilder::Place {
    // The references are bound once decode has checked that both lists reach this index. The two
    // state pointers can still be null when an element has no such behaviour, which is why the
    // decoders test them before writing.
    int i;
    size_t u;
    eng::Element& tile;
    eng::Element& circle;
    TileState* ts;
    CircleState* cs;
    int value;
    int textCode;
    bool symbol;  // the value is a counting-mode symbol (=, ≠, +, -)
};

// Shows the position's tile or circle (to appear with the others) and hides the other.
void BoardBuilder::show(const Place& p, eng::Element& which) {
    // Setting both scales to 0 makes neither element present for now. The chosen one becomes
    // visible later, when TileGeneration grows it or a reload sets its scale. Calling this once
    // per position keeps elements from being listed twice in activeElements.
    p.circle.localScale = {0, 0, 0};
    p.tile.localScale = {0, 0, 0};
    activeElements.push_back(&which);
}

// A colour-calcul tile: its label in the colour it calculates with, drawn above the tile on it.
void BoardBuilder::labelColourOf(const Place& p) {
    // A text code that is not a play colour leaves the label colour, the isFontColor flag and the
    // draw order untouched.
    if (!isPlayColour(p.textCode)) return;
    const eng::Color c = colourOfCode(p.textCode);
    setLabelColour(p.tile, c);
    // The label keeps the exact palette colour the rules compare; a deep shade of
    // it around the glyphs lets a light colour (orange, green) read on the white tile.
    if (p.tile.text) {
        p.tile.text->bold = true;
        p.tile.text->outline = {c.r * 0.45f, c.g * 0.45f, c.b * 0.45f, 1};
    }
    if (p.ts) p.ts->isFontColor = true;
    p.tile.drawOrder = 2;
}

// A white or black tile's amount, and its label: the number as written, or the
// counting-mode symbol its value stands for.
void BoardBuilder::numberOrSymbol(const Place& p, const std::string& number, bool blackTile) {
    // The amount is stored before the symbol test, so a symbol tile also carries its raw level
    // value in numToAdd. What tells the two apart is nothing: true for a plain number, false for a
    // symbol.
    if (p.ts) p.ts->numToAdd = p.value;
    if (p.symbol) {
        tileSymbol(p.tile, p.value, blackTile);
        return;
    }
    setLabel(p.tile, number);
    if (p.ts) p.ts->nothing = true;
}

// Turns one entry of the level into an element: the code picks the kind, the value gives the
// number or symbol, and the text code gives the label colour. An index beyond the laid-out tiles
// or circles is ignored, so a level longer than the board loses its tail.
void BoardBuilder::decode(int i) {
    const size_t u = static_cast<size_t>(i);
    if (u >= AllCaseList.size() || u >= AllCircleList.size()) return;
    const int value = u < actualValue.size() ? actualValue[u] : 0;
    const Place p{i,
                  u,
                  *AllCaseList[u],
                  *AllCircleList[u],
                  AllCaseList[u]->get<TileState>(),
                  AllCircleList[u]->get<CircleState>(),
                  value,
                  u < actualColorText.size() ? actualColorText[u] : 0,
                  std::find(interditNumber.begin(), interditNumber.end(), value) != interditNumber.end()};
    const int code = actualGrid[u];
    switch (code) {
        case cell::Empty:
            return decodeEmpty(p);
        case cell::BlueTile:
        case cell::GreenTile:
        case cell::RedTile:
        case cell::PurpleTile:
        case cell::OrangeTile:
            return decodeColourTile(p, code);
        case cell::WhiteTile:
            return decodeWhiteTile(p);
        case cell::EqualCalcul:
            return decodeEqualCalcul(p);
        case cell::BlackTile:
            return decodeBlackTile(p);
        case cell::Multiplication:
            return decodeMultiplication(p);
        case cell::WhiteCircle:
        case cell::BlueCircle:
        case cell::GreenCircle:
        case cell::RedCircle:
        case cell::PurpleCircle:
        case cell::OrangeCircle:
            return decodeCircle(p, code);
        case cell::CalculCircle:
            return decodeCalculCircle(p);
        case cell::Teleportation:
            return decodeTeleportation(p);
        case cell::Universal:
            return decodeUniversal(p);
        default:
            return;  // unknown codes leave the position as laid out
    }
}

// Nothing here: both hidden; on the 6 x 6 board their contact areas go off too.
void BoardBuilder::decodeEmpty(const Place& p) {
    p.circle.localScale = {0, 0, 0};
    p.tile.localScale = {0, 0, 0};
    // The larger board leaves here, so its empty positions keep their contact areas enabled even
    // though nothing is shown.
    if (hard_) return;
    if (p.tile.contact) p.tile.contact->enabled = false;
    if (p.circle.contact) p.circle.contact->enabled = false;
}

// A basic tile (or a colour tile) of one of the five play colours.
void BoardBuilder::decodeColourTile(const Place& p, int code) {
    show(p, p.tile);
    CaseGenerator(colourOfCode(code), p.i);
    hideMarker(p.tile);
}

// A white tile: a calcul tile (a signed number), a symbol tile, or on the 7 x 9
// board a white colour tile; its label may be in a colour (colour calcul).
void BoardBuilder::decodeWhiteTile(const Place& p) {
    show(p, p.tile);
    // The label is written as a number or symbol first, and the white colour tile then blanks it,
    // so this call has to come before the test that follows. numToAdd keeps the level value in
    // either case.
    numberOrSymbol(p, p.value == 0 ? std::string("0") : signedLabel(p.value), false);
    if (hard_ && p.value == value::WhiteColourTile) {
        setLabel(p.tile, "");
        if (p.ts) p.ts->isWhite = true;
    }
    setBody(p.tile, colorBlanc);
    labelColourOf(p);
    hideMarker(p.tile);
}

// An equal-calcul tile "=n" (its label in a colour on the 6 x 6 board).
void BoardBuilder::decodeEqualCalcul(const Place& p) {
    show(p, p.tile);
    if (p.ts) p.ts->numToAdd = p.value;
    setBody(p.tile, colorBlanc);
    // The number follows the sign as it is, without a plus: 4 gives "=4" and -4 gives "=-4".
    setLabel(p.tile, "=" + std::to_string(p.value));
    if (!hard_) labelColourOf(p);
    hideMarker(p.tile);
}

// A black tile: a signed number, or a symbol.
void BoardBuilder::decodeBlackTile(const Place& p) {
    show(p, p.tile);
    // Zero takes the plus branch here and reads "+0", unlike on a white tile, where it reads "0".
    numberOrSymbol(p, p.value < 0 ? std::to_string(p.value) : "+" + std::to_string(p.value), true);
    setBody(p.tile, colorBlack);
    setLabelColour(p.tile, colorBlanc);
    hideMarker(p.tile);
}

// A multiplication tile "xn".
void BoardBuilder::decodeMultiplication(const Place& p) {
    show(p, p.tile);
    if (p.ts) {
        // numToAdd holds the factor here, and isMultiple marks it as one: a value of 3 is labelled
        // "x3".
        p.ts->numToAdd = p.value;
        p.ts->isMultiple = true;
    }
    setBody(p.tile, colorBlanc);
    setLabelColour(p.tile, colorBlack);
    setLabel(p.tile, "x" + std::to_string(p.value));
    hideMarker(p.tile);
}

// A circle of a play colour, or white.
void BoardBuilder::decodeCircle(const Place& p, int code) {
    show(p, p.circle);
    // The level's circle code is first mapped to the matching colour code, because colourOfCode
    // works on those.
    CircleGenerator(colourOfCode(cell::colourOf(code)), p.i);
    if (part2_)
        if (eng::Element* m = p.circle.child("minusPlusCircle")) m->setActive(false);
}

// A calcul circle: white, its signed amount on its own label.
void BoardBuilder::decodeCalculCircle(const Place& p) {
    show(p, p.circle);
    // The circle's own label is blanked so that the amount appears once, on the child. Zero and
    // negatives are written as they are and positives get a plus: 0 gives "0", 2 gives "+2".
    setLabel(p.circle, "");
    if (eng::Element* m = p.circle.child("minusPlusCircle")) {
        m->setActive(true);
        if (m->text) {
            m->text->color = colorBlanc;
            m->text->text = p.value < 1 ? std::to_string(p.value) : "+" + std::to_string(p.value);
        }
    }
    if (p.cs) {
        p.cs->numToAdd = p.value;
        p.cs->isModification = true;
    }
    setBody(p.circle, colorBlanc);
    if (hard_)
        if (eng::Element* o = p.circle.child("contourCercle")) o->setActive(false);
}

// A teleportation tile: black, its pair's number on its marker; its cell knows it.
void BoardBuilder::decodeTeleportation(const Place& p) {
    // The marker stays visible here, and the pair number goes on the marker's label while the
    // tile's own label is blank. The cell is flagged too, so the information remains with the
    // position and not only with the tile. teleportationBrother is not linked at this step.
    show(p, p.tile);
    p.tile.drawOrder = 2;
    setLabelColour(p.tile, colorBlack);
    setLabel(p.tile, "");
    if (eng::Element* m = p.tile.child("circleTeleportation")) {
        eng::Element* l = labelOf(m);
        if (l) {
            l->text->color = colorBlack;
            l->text->text = std::to_string(p.value);
        }
    }
    if (p.ts) {
        p.ts->numToAdd = p.value;
        p.ts->isTeleportation = true;
    }
    if (p.u < AllGrilleList.size())
        if (CellState* c = AllGrilleList[p.u]->get<CellState>()) c->isTeleportation = true;
    setBody(p.tile, colorBlack);
}

// The universal tile "#" (7 x 9 board only): its picture on a white body.
void BoardBuilder::decodeUniversal(const Place& p) {
    // The return comes before show, so on the smaller board this code leaves the position as laid
    // out, like an unknown code.
    if (!hard_) return;
    show(p, p.tile);
    setLabel(p.tile, "#");
    setLabelColour(p.tile, colorBlanc);
    if (p.ts) {
        p.ts->numToAdd = p.value;
        p.ts->isLerp = true;
    }
    if (p.tile.body) {
        p.tile.body->color = {1, 1, 1, 1};
        p.tile.body->picture = "lerp";
    }
    hideMarker(p.tile);
}

// Brings the elements in one by one in random order, starting one every 0.1 s. The list is taken
// by reference and emptied on the way, so it must outlive the task; start passes the
// activeElements member and saves activeElementsCopy beforehand.
eng::Task BoardBuilder::TileGeneration(std::vector<eng::Element*>& tileList) {
    // The count is taken once because the list shrinks by one on each pass; comparing with the
    // live size would stop about halfway.
    const size_t n = tileList.size();
    for (size_t k = 0; k < n; ++k) {
        // The upper bound is the current size, which drops after each erase. The pick is used
        // directly as an index, so it must stay below that size.
        const int pick = engine().random().range(0, static_cast<int>(tileList.size()));
        choiceElement = tileList[static_cast<size_t>(pick)];
        startTask(ScaleUpAnimation(choiceElement, 0.4f));
        tileList.erase(tileList.begin() + pick);
        co_await eng::wait(0.1);
    }
    // This is reached about 0.1 s after the last element started, while its 0.4 s growth is still
    // running. Thirty elements take about 3 s to get here.
    generationend = true;
    if (tutoOn) showTutorialPanelNow();
}

// Moves the scale in a straight line from its value when the task starts, by elapsed time over
// duration. With 0.4 s and frames of 0.02 s each step adds 0.05, so about 20 frames. The target
// has z at 0, which does not affect present, as that looks at x alone.
eng::Task BoardBuilder::ScaleUpAnimation(eng::Element* e, float duration) {
    const eng::Vec3 from = e->localScale;
    const eng::Vec3 to{1, 1, 0};
    float p = 0;
    while (p < 1) {
        p += engine().deltaTime() / duration;
        // The cap at 1 stops a long last frame from overshooting, so the scale ends exactly on the
        // target.
        e->localScale = from + (to - from) * std::min(p, 1.0f);
        co_await eng::nextFrame();
    }
}

eng::Task BoardBuilder::ScaleDownAnimation(eng::Element* e, float duration) {
    const eng::Vec3 from = e->localScale;
    const eng::Vec3 to{0, 0, 0};
    float p = 0;
    while (p < 1) {
        p += engine().deltaTime() / duration;
        e->localScale = from + (to - from) * std::min(p, 1.0f);
        co_await eng::nextFrame();
    }
    // The tutorial panel is switched off at the end whatever element was passed in, so use this
    // animation only for closing that panel.
    if (tutoPanel) tutoPanel->setActive(false);
}

// Handles an OK press on the tutorial. int1 is the page: on a two-page tutorial 0 means the first
// page is showing, so the press turns it, and 1 means the second is showing, so the press closes
// the panel. Level 1 is tested first because it changes text and picture, while the table rows
// change pictures only.
void BoardBuilder::Oktuto() {
    if (!tutoPanel) return;
    auto show = [&](int k, bool on) {
        // A picture number beyond schema, or one whose element was not found, is passed over
        // silently.
        if (eng::Element* p =
                schema.size() > static_cast<size_t>(k) ? schema[static_cast<size_t>(k)] : nullptr)
            p->setActive(on);
    };
    auto closeSlowly = [&] {
        startTask(ScaleDownAnimation(tutoPanel, 0.4f));
        tutoOn = false;
    };
    if (indexthislevel == 1) {
        if (int1 == 0) {
            int1 = 1;
            if (tutoText) tutoText->text->text = tutotext1;
            // Level 1 opens with picture 2 on all four screens, so the second page hides 2 and
            // shows 1.
            show(2, false);
            show(1, true);
        } else if (int1 == 1) {
            closeSlowly();
        }
        return;
    }
    for (const TutoSwap& s : kTutorialSwaps) {
        if (sceneName != s.screen || indexthislevel != s.level) continue;
        if (int1 == 0) {
            show(s.hide, false);
            show(s.show, true);
            int1 = 1;
        } else if (int1 == 1) {
            closeSlowly();
        }
        return;
    }
    // A one-page tutorial closes at once.
    startTask(ScaleDownAnimation(tutoPanel, 2.0f));
    tutoPanel->setActive(false);
    tutoOn = false;
}

}  // namespace vulmek
