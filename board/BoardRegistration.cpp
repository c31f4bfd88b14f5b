// Registration of the board layer's classes and its part of the runner's dump.
#include "board/BoardRegistration.h"

#include "board/BoardModel.h"
#include "board/ElementState.h"
#include "board/GridMaker.h"
#include "board/LevelCatalogue.h"

namespace vulmek {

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
    const TileState* ts = tile.get<TileState>();
    const eng::Color body = tile.body ? tile.body->color : palette::colorBlanc;
    const std::string label = tile.text ? tile.text->text : std::string();
    if (!ts) return body == palette::colorBlanc ? "calcul" : "basic";
    if (ts->isLerp) return "universal";
    if (ts->isTeleportation) return "teleportation";
    if (ts->isMultiple) return "multiplication";
    if (body == palette::colorBlack) return "black";
    if (ts->isFontColor) return "colourCalcul";
    if (ts->isWhite) return "whiteColour";
    if (ts->isColor) return "colour";
    if (body == palette::colorBlanc) {
        if (ts->isEqual) return "equal";
        if (ts->isDifferent) return "different";
        if (ts->isIncreasing) return "plus";
        if (ts->isDecreasing) return "minus";
        if (label.size() > 1 && label[0] == '=') return "equalCalcul";
        return "calcul";
    }
    return "basic";
}

}  // namespace

void inspectBoard(eng::Engine& engine, nlohmann::ordered_json& out) {
    BoardBuilder* b = currentBoardBuilder();
    BoardSize size;
    if (!b || !boardSizeOfScreen(engine.screenName(), size)) return;
    out["level"] = b->indexthislevel;
    out["titre"] = b->myText5;
    out["flags"] = {
        {"tutoOn", b->tutoOn}, {"generationend", b->generationend}, {"appearing", b->activeElements.size()}};

    // The level's elements in layout order (the order of the builder's lists).
    auto inLevel = [&](const eng::Element* e) {
        for (const eng::Element* x : b->activeElementsCopy)
            if (x == e) return true;
        return false;
    };
    auto tiles = nlohmann::ordered_json::array();
    for (size_t n = 0; n < b->AllCaseList.size(); ++n) {
        const eng::Element& t = *b->AllCaseList[n];
        if (!inLevel(&t)) continue;
        const TileState* ts = t.get<TileState>();
        nlohmann::ordered_json j;
        j["layout"] = n;
        j["pos"] = ts ? ts->numberPosition : static_cast<int32_t>(n);
        j["present"] = present(t);
        j["label"] = t.text ? t.text->text : "";
        j["body"] = t.body ? hexOf(t.body->color) : "";
        j["text"] = t.text ? hexOf(t.text->color) : "";
        j["kind"] = tileKind(t);
        j["onIncreasing"] = ts ? ts->onIncreasing : true;
        j["onEqual"] = ts ? ts->onEqual : false;
        j["isInvincible"] = ts ? ts->isInvincible : false;
        tiles.push_back(std::move(j));
    }
    out["tiles"] = std::move(tiles);

    auto circles = nlohmann::ordered_json::array();
    for (size_t n = 0; n < b->AllCircleList.size(); ++n) {
        const eng::Element& c = *b->AllCircleList[n];
        if (!inLevel(&c)) continue;
        const CircleState* cs = c.get<CircleState>();
        nlohmann::ordered_json j;
        j["pos"] = cs ? cs->numberPosition : static_cast<int32_t>(n);
        j["present"] = present(c);
        j["label"] = c.text ? c.text->text : "";
        j["body"] = c.body ? hexOf(c.body->color) : "";
        j["modification"] = cs ? cs->isModification : false;
        circles.push_back(std::move(j));
    }
    out["circles"] = std::move(circles);

    if (engine.store().getInt("colorBlind", 0) == 1) {
        auto glyphs = nlohmann::ordered_json::object();
        auto add = [&](const eng::Element& e, int32_t pos) {
            if (!present(e) || !e.activeInHierarchy()) return;
            const eng::Element* g = nullptr;
            for (auto& c : e.children())
                if (c->tag == "colorblindtext") g = c.get();
            if (!g || !g->activeInHierarchy() || !g->text || !g->text->visible || g->text->text.empty())
                return;
            glyphs[std::to_string(pos)] = g->text->text;
        };
        for (size_t n = 0; n < b->AllCaseList.size(); ++n) {
            const TileState* ts = b->AllCaseList[n]->get<TileState>();
            add(*b->AllCaseList[n], ts ? ts->numberPosition : static_cast<int32_t>(n));
        }
        for (size_t n = 0; n < b->AllCircleList.size(); ++n)
            add(*b->AllCircleList[n], static_cast<int32_t>(n));
        out["glyphs"] = std::move(glyphs);
    }
}

}  // namespace vulmek
