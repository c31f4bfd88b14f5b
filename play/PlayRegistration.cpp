// Registration of the play layer's classes and its part of the runner's dump.
#include "play/PlayRegistration.h"

#include <cmath>

#include "board/GridMaker.h"
#include "play/Cancel.h"
#include "play/CaseScript.h"
#include "play/CircleScript.h"
#include "play/ClueScript.h"
#include "play/KeyboardFocus.h"
#include "play/LevelModes.h"
#include "play/PlayCommon.h"
#include "play/PlayController.h"
#include "play/PlayPanels.h"
#include "play/PositionScript.h"

namespace vulmek {

// Registers the play layer's behaviour classes under their string names and writes the state of a
// running level into a JSON object. inspectPlay goes through the controller, the board elements
// and the undo records first, then hands over to inspectPanels when a PlayPanels instance exists.
// That helper adds two nested objects, "panels" and "hints", from the panels, the hint controller
// and the LevelModes state. Both only read the game. An instance that is not there leaves its keys
// out or gives them an empty value, so a reader of the dump has to allow for both.
void registerPlayBehaviours(eng::BehaviourRegistry& registry) {
    registry.add<CaseScript>("CaseScript");
    registry.add<CircleScript>("CircleScript");
    registry.add<PositionScript>("PositionScript");
    registry.add<GameManager>("GameManager");
    registry.add<GameManagerHard>("GameManagerHard");
    registry.add<PlayPanels>("PlayPanels");
    registry.add<Cancel>("Cancel");
    registry.add<ClueScript>("ClueScript");
    registry.add<KeyboardFocus>("KeyboardFocus");
}

namespace {

// The in-level panels and the hint display.
void inspectPanels(eng::Engine& engine, const PlayController& gm, const PlayPanels& pp,
                   nlohmann::ordered_json& out) {
    // Null counts as closed, so a layout without one of these panels still gets a plain false.
    auto open = [](const eng::Element* e) { return e && e->activeInHierarchy(); };
    // Gives the text of the first direct child that has one. Grandchildren are not searched, so
    // putting another text child ahead of the question in a layout would change the dump.
    auto questionOf = [](const eng::Element* panel) -> std::string {
        if (!panel) return {};
        for (auto& c : panel->children())
            if (c->text) return c->text->text;
        return {};
    };
    // The hint controller may be absent. Each use below checks for that, and the keys then read as
    // a closed panel, an empty label or an empty list.
    const ClueScript* clue = gm.engine().instance<ClueScript>();
    const eng::Element* cluePanel = clue ? clue->cluePanel() : nullptr;
    const BoardBuilder* builder = currentBoardBuilder(gm.engine());
    nlohmann::ordered_json panels;
    panels["help"] = pp.helpOn();
    panels["confirm"] = pp.reloadOn();
    panels["clue"] = open(cluePanel);
    panels["win"] = open(pp.winPanel());
    panels["winScore"] = pp.winScore() ? labelOf(*pp.winScore()) : std::string();
    panels["winMoves"] = gm.winMoves();
    panels["tutorial"] = builder && builder->tutoOn;
    std::string question;
    // The confirmation comes before the hint panel when both are open, and it needs both its flag
    // and its panel to be up. With neither open the question stays "".
    if (pp.reloadOn() && open(pp.reloadpanel()))
        question = questionOf(pp.reloadpanel());
    else if (open(cluePanel))
        question = questionOf(cluePanel);
    panels["question"] = question;
    // The translated labels as shown, and the font sizes the languages change.
    auto label = [&](const eng::Element* e) {
        const eng::Text* t = textPart(e);
        return t ? t->text : std::string();
    };
    nlohmann::ordered_json labels;
    labels["reload"] = label(pp.labels().reload);
    labels["help"] = label(pp.labels().help);
    labels["help1"] = label(pp.labels().help1);
    labels["yes"] = label(pp.labels().yes);
    labels["yes1"] = label(pp.labels().yes1);
    labels["no"] = label(pp.labels().no);
    labels["no1"] = label(pp.labels().no1);
    labels["helpButton"] = label(pp.labels().helpButton);
    labels["hintButton"] = label(clue ? clue->textClue() : nullptr);
    panels["labels"] = std::move(labels);
    nlohmann::ordered_json sizes;
    // An element without a text part gives a JSON null, so the key is still present but holds no
    // object.
    auto size = [&](const eng::Element* e) {
        const eng::Text* t = textPart(e);
        return t ? nlohmann::ordered_json{{"fontSize", t->fontSize},
                                          {"bestFit", t->bestFit},
                                          {"bestFitMax", t->bestFitMax}}
                 : nlohmann::ordered_json();
    };
    sizes["reload"] = size(pp.labels().reload);
    sizes["yes"] = size(pp.labels().yes);
    sizes["yes1"] = size(pp.labels().yes1);
    panels["fontSizes"] = std::move(sizes);
    panels["confirmScale"] = pp.reloadpanel() ? pp.reloadpanel()->localScale.x : 0.f;
    panels["transitionOn"] = pp.transitionOn();
    // The question the open confirmation asks, by the button that opened it.
    const LevelModes& modes = LevelModes::of(engine);
    const LevelModes::Confirm asks = modes.confirm();
    panels["asks"] = asks == LevelModes::Confirm::Reload  ? "reload"
                     : asks == LevelModes::Confirm::Back  ? "back"
                     : asks == LevelModes::Confirm::Blank ? "nothing"
                                                          : "";
    // The help's list: how far it has scrolled, and which of its entries lie
    // wholly inside the panel's view as drawn now (entries 1 … N, by their tags).
    if (pp.helpPanel() && pp.helpPanel()->scroll) {
        // Rounded to three decimals in double: an offset of 12.34567 becomes 12346 / 1000 =
        // 12.346. Without the cast the float's own inexact digits would show up in the dump.
        panels["helpScroll"] =
            std::round(static_cast<double>(pp.helpPanel()->scroll->offset) * 1000.0) / 1000.0;
        panels["helpScrolls"] = pp.helpPanel()->scroll->enabled;
        const eng::Vec3 c = pp.helpPanel()->worldPosition();
        // World y grows upwards, so the top edge is the larger value. The absolute size keeps top
        // above bottom even for a negative height.
        const float top = c.y + std::fabs(pp.helpPanel()->size.y) * 0.5f,
                    bottom = c.y - std::fabs(pp.helpPanel()->size.y) * 0.5f;
        auto shown = nlohmann::ordered_json::array();
        for (int k = 1; k <= 15; ++k) {
            const eng::Element* entry = engine.findWithTag("panel" + std::to_string(k), true);
            // A number without an entry is skipped and does not end the search, so gaps in the
            // numbering are allowed.
            if (!entry) continue;
            const eng::Vec3 p = entry->worldPosition();
            const float half = std::fabs(entry->size.y * entry->worldScale().y) * 0.5f;
            // Half a unit of slack absorbs float error at the edges, and the x test drops entries
            // that are not centred on the panel. With a panel centred at y 0 and 800 high, top is
            // 400: an entry 100 high at y 350 reaches 400 and is listed, while one at 351 reaches
            // 401, past 400.5, and is not.
            if (p.y + half <= top + 0.5f && p.y - half >= bottom - 0.5f && std::fabs(p.x - c.x) < 1)
                shown.push_back(k);
        }
        panels["helpShown"] = std::move(shown);
    }
    // The help's pictures: the entries whose picture sits in their text's gap, and
    // whether their colour-blind letters show.
    auto inText = nlohmann::ordered_json::array();
    // One flag for all the pictures together: a single active "helpglyph" in any of them makes it
    // true, and nothing sets it back.
    bool letters = false;
    for (int k = 1; k <= 15; ++k)
        if (eng::Element* pic = engine.find("helpPicture" + std::to_string(k), true)) {
            if (pic->inlineHost) inText.push_back(k);
            pic->visit(
                [&](eng::Element& e) { letters = letters || (e.tag == "helpglyph" && e.activeSelf()); });
        }
    panels["helpInText"] = std::move(inText);
    panels["helpLetters"] = letters;
    // The dark plate under the board (it slides with the board) and the win panel's beating cue.
    if (const eng::Element* plate = engine.findWithTag("boardplate", true))
        panels["boardPlateX"] = std::round(static_cast<double>(plate->localPosition.x) * 1000.0) / 1000.0;
    // Like "boardPlateX" above, this key is missing, not zero, when the tagged element is not
    // found.
    if (const eng::Element* cue = engine.findWithTag("wincue", true))
        panels["winCue"] = std::round(static_cast<double>(cue->localScale.x) * 1000.0) / 1000.0;
    // The object is moved out here, so any new panel field has to be written before this line.
    out["panels"] = std::move(panels);

    nlohmann::ordered_json hints;
    // These flags belong to the engine's hint state and are read even when there is no ClueScript;
    // the counters further down need one.
    hints["clueOn"] = hintFlags(gm.engine()).clueOn;
    hints["clueFinish"] = hintFlags(gm.engine()).clueFinish;
    auto showing = nlohmann::ordered_json::array();
    if (clue)
        for (int32_t n : clue->showing()) showing.push_back(n);
    hints["showing"] = std::move(showing);
    hints["clueIndex"] = hintFlags(gm.engine()).clueIndex;
    // The hint question (hidden, asking, or left up once hint mode was switched off) and
    // the display (none, showing, ending at the end of its circle).
    const LevelModes::Question q = modes.question();
    hints["question"] = q == LevelModes::Question::Asking   ? "asking"
                        : q == LevelModes::Question::LeftUp ? "leftUp"
                                                            : "hidden";
    const LevelModes::Display s = modes.display();
    hints["display"] = s == LevelModes::Display::Showing  ? "showing"
                       : s == LevelModes::Display::Ending ? "ending"
                                                          : "none";
    // These five keys exist only while a ClueScript does, unlike "showing", which is then an empty
    // array.
    if (clue) {
        hints["clueVariable"] = clue->clueVariable();
        hints["nombreRond"] = clue->nombreRond();
        hints["nombreClue"] = clue->nombreClue();
        hints["reloadYes"] = clue->reloadYes();
        hints["sceneisreload"] = clue->sceneisreload();
    }
    out["hints"] = std::move(hints);
}

}  // namespace

void inspectPlay(eng::Engine& engine, nlohmann::ordered_json& out) {
    PlayController* gm = PlayController::current(engine);
    // Nothing has been written yet at this point, so without a started level the caller's object
    // stays as it was and none of the play fields appear.
    if (!gm || !gm->started()) return;
    out["numberCircle"] = gm->numberCircle();
    out["levelIsend"] = gm->levelEnded();
    out["teleportationIsWorking"] = gm->teleporting();
    out["triggerOn"] = gm->reachesElement();
    out["reload"] = gm->reload();
    out["shake"] = engine.camera().getBool("Shake");
    auto cells = nlohmann::ordered_json::array();
    // Lists the numbers of the cells whose caseOnGrille is set, in the controller's order and not
    // sorted. An element that is no cell gives null and is passed over.
    for (eng::Element* e : gm->cells())
        if (PositionScript* c = cellOf(e); c && c->caseOnGrille) cells.push_back(c->numberPosition);
    out["cells"] = std::move(cells);
    nlohmann::ordered_json message;
    message["text"] = gm->message() ? labelOf(*gm->message()) : std::string();
    message["visible"] = gm->messageVisible();
    message["shown"] = gm->messagesShown();
    out["message"] = std::move(message);
    // The picked tile, by the cell it stands on (-1 = none, -2 = a circle or a cell).
    int32_t picked = -1;
    if (eng::Element* pick = gm->pickedTile()) {
        const CaseScript* t = tileOf(pick);
        picked = t ? t->numberPosition : -2;
    }
    out["picked"] = picked;
    // Keyboard play: the focused tile by its cell (-1 = none), the panel button in focus, the ring.
    if (const KeyboardFocus* f = engine.instance<KeyboardFocus>()) {
        out["focus"] = {{"cell", f->tile() ? numberPositionOf(*f->tile()) : -1},
                        {"button", f->button() ? f->button()->name : std::string()},
                        {"visible", f->visible()}};
    }
    // The mode icons of the present tiles, by the cell they stand on.
    auto icons = nlohmann::ordered_json::object();
    for (eng::Element* e : gm->tiles()) {
        CaseScript* t = tileOf(e);
        // Tiles with neither icon are left out, while a tile with just one gets false for the
        // other. The cell number is the key, so if two present tiles gave the same number the
        // later one would replace the earlier.
        if (!t || !present(*e) || (!t->egalicon() && !t->moinsicon())) continue;
        icons[std::to_string(t->numberPosition)] = {
            {"egalicon", t->egalicon() && t->egalicon()->activeSelf()},
            {"moinsicon", t->moinsicon() && t->moinsicon()->activeSelf()}};
    }
    out["icons"] = std::move(icons);
    if (Cancel* c = engine.instance<Cancel>()) {
        nlohmann::ordered_json undo;
        const auto& records = c->records();
        undo["moves"] = records.size();
        // Turns one property of the move records into an array in record order, so the same index
        // means the same move in every column. Two moves from cells 5 and 9, of which only the
        // second has reaches set, give indexArray [5, 9] and indexDestroy [0, 1].
        auto column = [&](auto value) {
            auto a = nlohmann::ordered_json::array();
            for (const Cancel::MoveRecord& r : records) a.push_back(value(r));
            return a;
        };
        // The yes/no columns are written as 1 and 0, not as JSON booleans; a new column of this
        // kind should follow suit.
        undo["indexDestroy"] = column([](const Cancel::MoveRecord& r) { return r.reaches ? 1 : 0; });
        undo["indexArray"] = column([](const Cancel::MoveRecord& r) { return r.startCell; });
        undo["numTile"] = column([](const Cancel::MoveRecord& r) { return r.number; });
        undo["fontColor"] = column([](const Cancel::MoveRecord& r) { return r.ontoColourCalcul ? 1 : 0; });
        undo["cancelIncreasing"] = column([](const Cancel::MoveRecord& r) { return r.onIncreasing ? 1 : 0; });
        undo["cancelEqual"] = column([](const Cancel::MoveRecord& r) { return r.onEqual ? 1 : 0; });
        undo["cancelLerp"] = column([](const Cancel::MoveRecord& r) { return r.universal ? 1 : 0; });
        undo["colorTile"] = column([](const Cancel::MoveRecord& r) { return r.colour.hex8(); });
        undo["teleported"] = column([](const Cancel::MoveRecord& r) { return r.teleported; });
        // One flat list over all moves: a move with two contacts followed by a move with one gives
        // three entries, with nothing to mark where the second move begins.
        auto touched = nlohmann::ordered_json::array();
        for (const Cancel::MoveRecord& r : records)
            for (const Cancel::Contact& k : r.contacts) {
                nlohmann::ordered_json t;
                // Tag and position are read from the element as it is now, while the colour is the
                // one kept in the record. The element pointer is followed unchecked, so a recorded
                // contact must still exist when the dump is made.
                t["tag"] = k.element->tag;
                t["pos"] = numberPositionOf(*k.element);
                t["colour"] = k.colour.hex8();
                touched.push_back(std::move(t));
            }
        undo["contacts"] = std::move(touched);
        undo["colorLerpList"] = c->universalMerges();
        // The same count as "moves" above. Both names stay, because the dump's fields are not to
        // be renamed or dropped.
        undo["records"] = records.size();
        undo["cancelActive"] = c->cancelActive();
        undo["cancelOn"] = c->cancelOn();
        out["undo"] = std::move(undo);
    }
    // Without a PlayPanels instance "hints" is missing as well as "panels", even if a ClueScript
    // is there.
    if (const PlayPanels* p = engine.instance<PlayPanels>()) inspectPanels(engine, *gm, *p, out);
}

}  // namespace vulmek
