// Registration of the board layer's classes and its part of the runner's dump.
#include "board/BoardRegistration.h"

#include <cmath>

#include "board/BoardModel.h"
#include "board/ElementState.h"
#include "board/GridMaker.h"
#include "board/LevelCatalogue.h"

namespace vulmek {

// Each class is registered under the string given beside it, here its own name. Renaming a class
// therefore leaves the string as it is unless both are changed.
void registerBoardBehaviours(eng::BehaviourRegistry& registry) {
    registry.add<LevelBuild>("LevelBuild");
    registry.add<LevelBuildHard>("LevelBuildHard");
    registry.add<LevelBuild2nd>("LevelBuild2nd");
    registry.add<LevelBuildHard2nd>("LevelBuildHard2nd");
    registry.add<GridMaker>("GridMaker");
    registry.add<GridMakerHard>("GridMakerHard");
}

namespace {

std::string hexOf(const eng::Color& c) {
    return c.hex8();
}

// The kind of a tile, from its flags and its look.
const char* tileKind(const eng::Element& tile) {
    // The tests below form a priority list in which the first match wins, so their order is part
    // of the result. Without a TileState only the body colour decides: white gives "calcul", any
    // other colour "basic".
    const TileState* ts = tile.get<TileState>();
    // A tile without a body counts as white, so it can still reach the white-only kinds further
    // down.
    const eng::Color body = tile.body ? tile.body->color : palette::colorBlanc;
    const std::string label = tile.text ? tile.text->text : std::string();
    if (!ts) return body == palette::colorBlanc ? "calcul" : "basic";
    if (ts->isLerp) return "universal";
    if (ts->isTeleportation) return "teleportation";
    if (ts->isMultiple) return "multiplication";
    // A black body outranks the three colour flags below, but not the three flags above: a black
    // tile with isColor is "black", one with isMultiple is "multiplication".
    if (body == palette::colorBlack) return "black";
    if (ts->isFontColor) return "colourCalcul";
    if (ts->isWhite) return "whiteColour";
    if (ts->isColor) return "colour";
    // The sign flags name a kind only on a white body; a blue tile with isEqual set falls through
    // to "basic".
    if (body == palette::colorBlanc) {
        if (ts->isEqual) return "equal";
        if (ts->isDifferent) return "different";
        if (ts->isIncreasing) return "plus";
        if (ts->isDecreasing) return "minus";
        // The length test keeps a lone "=" out: "=7" is "equalCalcul", while "=" ends as "calcul".
        if (label.size() > 1 && label[0] == '=') return "equalCalcul";
        return "calcul";
    }
    return "basic";
}

nlohmann::ordered_json vec3(const eng::Vec3& v) {
    // Rounds to three decimals so that float noise doesn't show up in the dump. 0.12345 becomes
    // 123.45, then 123, then 0.123. Widening to double first lets the result print as a short
    // decimal.
    auto r = [](float f) { return std::round(static_cast<double>(f) * 1000.0) / 1000.0; };
    return nlohmann::ordered_json::array({r(v.x), r(v.y), r(v.z)});
}

// The text of an element's label: its own text part, or the first one inside it.
const eng::Text* labelText(eng::Element* e) {
    // Null is accepted, so callers can pass optional elements straight in and need only test the
    // result.
    if (!e) return nullptr;
    const eng::Text* found = nullptr;
    e->visit([&](eng::Element& c) {
        // The visit runs on after a hit, so the !found test is what keeps the first text. The
        // pointer refers to the element's own text and must not outlive it.
        if (!found && c.text) found = &*c.text;
    });
    return found;
}

// The selected-level record of a catalogue.
nlohmann::ordered_json recordOf(const LevelCatalogue& c) {
    // ordered_json keeps insertion order, so the order of these assignments is the order of the
    // keys in the dump.
    nlohmann::ordered_json j;
    j["class"] = c.catalogue();
    j["set"] = c.set();
    j["sceneName"] = c.sceneName;
    j["selected"] = c.chosenName;
    j["index"] = c.index;
    j["tuto"] = c.tuto;
    j["titre"] = c.titre;
    j["tutotext"] = c.tutotext;
    j["tutotext1"] = c.tutotext1;
    j["lengths"] = {c.LevelChosen.size(), c.ValueChosen.size(), c.ColorTextChosen.size(),
                    c.ClueChosen.size()};
    j["LevelChosen"] = c.LevelChosen;
    j["ValueChosen"] = c.ValueChosen;
    j["ColorTextChosen"] = c.ColorTextChosen;
    j["ClueChosen"] = c.ClueChosen;
    j["levelmorescore"] = c.levelmorescore;
    j["referencelevelunlock"] = c.referencelevelunlock;
    // True only when the element hangs directly under the survivor root; a deeper descendant gives
    // false.
    j["survives"] = c.element().parent() == &c.engine().survivorRoot();
    return j;
}

// Builder state beyond the board: texts it wrote, tutorial panel and pictures.
nlohmann::ordered_json builderView(BoardBuilder& b) {
    nlohmann::ordered_json j;
    j["class"] = b.hard() ? "GridMakerHard" : "GridMaker";
    j["int1"] = b.int1;
    j["reloaded"] = b.builtFromReload();
    // Counts the copy, the same list that decides in inspectBoard which elements belong to the
    // level. The "appearing" flag there counts activeElements instead.
    j["elements"] = b.activeElementsCopy.size();
    j["tutotext1"] = b.tutotext1;
    const eng::Text* hint = labelText(b.clueTranslate);
    j["hintLabel"] = hint ? hint->text : "";
    auto titles = nlohmann::ordered_json::array();
    for (eng::Element* t : {b.levelText, b.levelText2, b.levelText3}) {
        const eng::Text* l = labelText(t);
        // A missing title still adds an empty string, so the array has three entries and an index
        // means the same title every time.
        titles.push_back(l ? l->text : "");
    }
    j["titles"] = std::move(titles);
    nlohmann::ordered_json tuto;
    tuto["active"] = b.tutoPanel ? b.tutoPanel->activeInHierarchy() : false;
    tuto["scale"] = b.tutoPanel ? vec3(b.tutoPanel->localScale) : vec3({0, 0, 0});
    tuto["text"] = b.tutoText && b.tutoText->text ? b.tutoText->text->text : "";
    tuto["textPosition"] = b.tutoText ? vec3(b.tutoText->localPosition) : vec3({0, 0, 0});
    tuto["fontSize"] = b.tutoText && b.tutoText->text ? b.tutoText->text->fontSize : 0.f;
    tuto["bestFit"] = b.tutoText && b.tutoText->text ? b.tutoText->text->bestFit : false;
    auto shown = nlohmann::ordered_json::array();
    // Slot 0 is skipped and the slot numbers themselves are listed: pictures 1 and 3 switched on
    // give [1, 3]. activeSelf reads the picture's own switch, so it is listed even while a parent
    // is hidden.
    for (size_t k = 1; k < b.schema.size(); ++k)
        if (b.schema[k] && b.schema[k]->activeSelf()) shown.push_back(k);
    tuto["schemas"] = std::move(shown);
    j["tutorial"] = std::move(tuto);
    auto help = nlohmann::ordered_json::object();
    // Unlike the titles, empty slots and panels without a text are left out, so the key carries
    // the slot number and the numbers may have gaps.
    for (size_t k = 1; k < b.panels.size(); ++k)
        if (b.panels[k])
            if (const eng::Text* l = labelText(b.panels[k])) help["panel" + std::to_string(k)] = l->text;
    j["help"] = std::move(help);
    return j;
}

}  // namespace

// Adds keys to out in two stages. The running catalogues are written whatever the screen;
// everything after them needs a builder and a play screen, so a missing "builder" key means that
// one of the two was absent.
void inspectBoard(eng::Engine& engine, nlohmann::ordered_json& out) {
    // The selected-level record of every catalogue that is running.
    auto catalogues = nlohmann::ordered_json::object();
    for (int set = 1; set <= 4; ++set)
        if (const LevelCatalogue* c = LevelCatalogue::ofSet(engine, set))
            catalogues[c->catalogue()] = recordOf(*c);
    if (!catalogues.empty()) out["catalogues"] = std::move(catalogues);

    BoardBuilder* b = currentBoardBuilder(engine);
    // Only filled because the call needs somewhere to write; the returned bool is what matters
    // here.
    BoardSize size;
    if (!b || !boardSizeOfScreen(engine.screenName(), size)) return;
    if (const LevelCatalogue* c = LevelCatalogue::ofPlayScreen(engine, engine.screenName()))
        out["catalogue"] = recordOf(*c);
    out["builder"] = builderView(*b);
    out["level"] = b->indexthislevel;
    out["titre"] = b->myText5;
    out["flags"] = {
        {"tutoOn", b->tutoOn}, {"generationend", b->generationend}, {"appearing", b->activeElements.size()}};

    // The level's elements in layout order (the order of the builder's lists).
    auto inLevel = [&](const eng::Element* e) {
        // Compares addresses, not contents, with a linear search for each tile and circle.
        for (const eng::Element* x : b->activeElementsCopy)
            if (x == e) return true;
        return false;
    };
    auto tiles = nlohmann::ordered_json::array();
    // n is the layout index and keeps counting over skipped tiles: if only slots 0 and 2 are in
    // the level, the array has two entries with "layout" 0 and 2.
    for (size_t n = 0; n < b->AllCaseList.size(); ++n) {
        const eng::Element& t = *b->AllCaseList[n];
        if (!inLevel(&t)) continue;
        const TileState* ts = t.get<TileState>();
        nlohmann::ordered_json j;
        j["layout"] = n;
        // The position held in the state, which can differ from "layout"; the layout index stands
        // in when there is no state.
        j["pos"] = ts ? ts->numberPosition : static_cast<int32_t>(n);
        j["present"] = present(t);
        j["label"] = t.text ? t.text->text : "";
        j["body"] = t.body ? hexOf(t.body->color) : "";
        j["text"] = t.text ? hexOf(t.text->color) : "";
        // The shade drawn around a light label ("" without one).
        j["textOutline"] = t.text && t.text->outline.a > 0 ? hexOf(t.text->outline) : "";
        j["kind"] = tileKind(t);
        j["onIncreasing"] = ts ? ts->onIncreasing : true;
        j["onEqual"] = ts ? ts->onEqual : false;
        j["isInvincible"] = ts ? ts->isInvincible : false;
        j["numToAdd"] = ts ? ts->numToAdd : 0;
        j["fontSize"] = t.text ? t.text->fontSize : 0.f;
        j["bestFit"] = t.text ? t.text->bestFit : false;
        j["bold"] = t.text ? t.text->bold : false;
        j["order"] = t.drawOrder;
        j["picture"] = t.body ? t.body->picture : "";
        j["scale"] = vec3(t.localScale);
        // Left out entirely for a tile without state, which tells that case apart from a state
        // whose flags are all false.
        if (ts) {
            j["flags"] = {{"nothing", ts->nothing},
                          {"isEqual", ts->isEqual},
                          {"isDifferent", ts->isDifferent},
                          {"isIncreasing", ts->isIncreasing},
                          {"isDecreasing", ts->isDecreasing},
                          {"isMultiple", ts->isMultiple},
                          {"isColor", ts->isColor},
                          {"isWhite", ts->isWhite},
                          {"isFontColor", ts->isFontColor},
                          {"isTeleportation", ts->isTeleportation},
                          {"isLerp", ts->isLerp}};
        }
        if (eng::Element* m = t.child("circleTeleportation")) {
            const eng::Text* ml = labelText(m);
            j["marker"] = {{"visible", m->activeInHierarchy()},
                           {"label", ml ? ml->text : ""},
                           {"text", ml ? hexOf(ml->color) : ""}};
        }
        // This is the cell with the tile's layout index, not the one at "pos" or "over". The bound
        // check covers a cell list shorter than the tile list.
        if (n < b->AllGrilleList.size())
            if (const CellState* cell = b->AllGrilleList[n]->get<CellState>())
                j["cellTeleportation"] = cell->isTeleportation;
        j["contact"] = t.contact ? t.contact->enabled : false;
        // The cell the tile is drawn over (within half a unit of its place), -1 between cells.
        int32_t over = -1;
        // The over < 0 condition ends the search at the first matching cell.
        for (size_t k = 0; k < b->AllGrilleList.size() && over < 0; ++k) {
            const eng::Vec3 d = t.localPosition - b->AllGrilleList[k]->localPosition;
            // Strictly less than half a unit on both axes, with z ignored: for a cell at x = 104,
            // a tile at 104.3 matches and one at 104.5 doesn't.
            if (std::abs(d.x) < 0.5f && std::abs(d.y) < 0.5f) over = static_cast<int32_t>(k);
        }
        j["over"] = over;
        tiles.push_back(std::move(j));
    }
    out["tiles"] = std::move(tiles);

    auto circles = nlohmann::ordered_json::array();
    for (size_t n = 0; n < b->AllCircleList.size(); ++n) {
        const eng::Element& c = *b->AllCircleList[n];
        if (!inLevel(&c)) continue;
        const CircleState* cs = c.get<CircleState>();
        nlohmann::ordered_json j;
        // Circles have no "layout" key, so for one with state the list index isn't recorded.
        j["pos"] = cs ? cs->numberPosition : static_cast<int32_t>(n);
        j["present"] = present(c);
        j["label"] = c.text ? c.text->text : "";
        j["body"] = c.body ? hexOf(c.body->color) : "";
        j["text"] = c.text ? hexOf(c.text->color) : "";
        j["modification"] = cs ? cs->isModification : false;
        j["numToAdd"] = cs ? cs->numToAdd : 0;
        j["scale"] = vec3(c.localScale);
        if (eng::Element* m = c.child("minusPlusCircle")) {
            const eng::Text* ml = labelText(m);
            j["modLabel"] = {{"visible", m->activeInHierarchy()},
                             {"label", ml ? ml->text : ""},
                             {"text", ml ? hexOf(ml->color) : ""}};
        }
        if (eng::Element* o = c.child("contourCercle")) j["outline"] = o->activeInHierarchy();
        circles.push_back(std::move(j));
    }
    out["circles"] = std::move(circles);

    // An unset preference reads as 0, so glyphs are dumped only when the setting is stored as 1.
    if (engine.store().getInt("colorBlind", 0) == 1) {
        auto glyphs = nlohmann::ordered_json::object();
        auto add = [&](const eng::Element& e, int32_t pos) {
            if (!present(e) || !e.activeInHierarchy()) return;
            const eng::Element* g = nullptr;
            // Looks at direct children only and has no break, so the last child with the tag is
            // the one used.
            for (auto& c : e.children())
                if (c->tag == "colorblindtext") g = c.get();
            // A glyph counts only if it can be seen: active with its parents, text visible and not
            // empty.
            if (!g || !g->activeInHierarchy() || !g->text || !g->text->visible || g->text->text.empty())
                return;
            glyphs[std::to_string(pos)] = g->text->text;
        };
        for (size_t n = 0; n < b->AllCaseList.size(); ++n) {
            const TileState* ts = b->AllCaseList[n]->get<TileState>();
            add(*b->AllCaseList[n], ts ? ts->numberPosition : static_cast<int32_t>(n));
        }
        // Circles are keyed by list index and added after the tiles in the same object, so for an
        // equal number the circle's glyph is the one kept.
        for (size_t n = 0; n < b->AllCircleList.size(); ++n)
            add(*b->AllCircleList[n], static_cast<int32_t>(n));
        // Written even when empty, so a missing key means that the setting is off.
        out["glyphs"] = std::move(glyphs);
    }
}

}  // namespace vulmek
