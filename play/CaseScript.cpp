// Tile contact rules and per-frame upkeep.
//
// Both elements of a contact run their rule, each with the other as argument,
// in an order the engine does not promise. Every rule below only changes the
// tile that runs it or the other element in a way the other's own rule does
// not look at again, so both orders give the same board.
#include "play/CaseScript.h"

#include <nlohmann/json.hpp>

#include "board/Sound.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "play/Cancel.h"
#include "play/CircleScript.h"
#include "play/PlayCommon.h"
#include "play/PlayController.h"
#include "play/PositionScript.h"

namespace vulmek {

namespace {

bool startsWith(const std::string& s, std::string_view p) {
    return s.compare(0, p.size(), p) == 0;
}

}  // namespace

eng::Task WhiteFont(eng::Element* element, float time) {
    if (!element || !element->text) co_return;
    eng::Engine* engine = element->engine();
    const eng::Color white = palette::colorBlanc, black = palette::colorBlack, red{1, 0, 0, 1};
    eng::Color from, to;
    if (element->text->color == black) {
        from = white;
        to = black;
    } else if (element->text->color == white) {
        from = red;
        to = white;
    } else {
        co_return;
    }
    element->text->color = from;
    // Every frame, the first in the frame the flash starts: i grows, then the blend.
    float i = 0;
    while (i < 1) {
        i += engine->deltaTime() * (0.1f / time);
        element->text->color = eng::lerp(from, to, eng::clamp01(i));
        co_await eng::nextFrame();
    }
}

void CaseScript::configure(eng::Fields& fields) {
    fields.read("numberPosition", numberPosition);
    fields.read("colorLerp", colorLerp);
    fields.read("iconBlackColor", iconBlackColor);
}

void CaseScript::start() {
    // 1. the screen and the two controllers
    sceneName = engine().screenName();
    gamemanager = PlayController::current(engine());
    cancel = engine().instance<Cancel>();
    // 2. counter mode and burst
    onEqual = false;
    onIncreasing = true;
    particleSystem = firstChildParticles(element(), {"circleTeleportation"});
    if (particleSystem) particleSystem->stop();
    // 3. glyph label (the last child tagged "colorblindtext") and the setting
    colorBlindObject = nullptr;
    for (auto& c : element().children())
        if (c->tag == "colorblindtext") colorBlindObject = c.get();
    colorBlindBool = engine().store().getInt("colorBlind", 0);
    // 4. hex string of the body colour
    color1 = bodyColour(element()).hex8();
    // 5. the glyph chosen at start-up (the "C-" glyphs only here), hidden until a frame shows it
    if (colorBlindObject) {
        if (colorBlindBool == 1) {
            const std::string g = tileGlyph(bodyColour(element()), labelColour(element()), isTeleportation,
                                            isFontColor && !isInvincible, isLerp);
            if (!g.empty() && colorBlindObject->text) {
                colorBlindObject->text->text = g;
                colorBlindObject->text->color = glyphColour(bodyColour(element()));
                colorBlindObject->text->bold = false;
            }
        }
        colorBlindObject->setActive(false);
    }
    // 6. the lists
    gatherLists(engine(), AllGrilleArray, AllGrilleList, AllCaseArray, AllCaseList, AllCircleArray,
                AllCircleList);
    // 7. icons and the teleport marker, by child number: on the part 2 screens child 2
    // is the teleport marker, 3 the equal-mode icon and 4 the minus-mode icon; on the
    // part 1 screens child 2 is the equal-mode icon and 3 the minus-mode icon.
    {
        auto child = [&](size_t n) -> eng::Element* {
            const auto& c = element().children();
            return n < c.size() ? c[n].get() : nullptr;
        };
        const bool part2 = sceneName == "EasyGrid2nd" || sceneName == "NotEasyGrid2nd";
        circleTeleportation = part2 ? child(2) : nullptr;
        egalicon_ = child(part2 ? 3 : 2);
        moinsicon_ = child(part2 ? 4 : 3);
        particleSystem1 = circleTeleportation && circleTeleportation->particles
                              ? &*circleTeleportation->particles
                              : nullptr;
    }
    // 8. the teleportation partner
    findTeleportationBrother();
}

void CaseScript::findTeleportationBrother() {
    if (!isTeleportation) return;
    for (eng::Element* e : AllCaseList) {
        CaseScript* t = tileOf(e);
        if (!t || t == this || !t->isTeleportation || t->numToAdd != numToAdd) continue;
        teleportationBrother = e;  // the last one found wins
        caseScript5 = t;
    }
}

void CaseScript::refreshTeleportOccupancy() {
    if (!isTeleportation) return;
    // The flag is worked out from the tiles' cells rather than kept up by contacts:
    // contacts begin and end in an order that can leave it clear while a tile stands
    // on the pair (a tile merging into a black tile that was teleported there), and a
    // second tile would then be teleported onto the first.
    auto standsOn = [&](int32_t cell) {
        for (eng::Element* e : AllCaseList) {
            const CaseScript* t = tileOf(e);
            if (t && !t->isTeleportation && present(*e) && t->numberPosition == cell) return true;
        }
        return false;
    };
    caseOnTeleportation_ = standsOn(numberPosition) || (caseScript5 && standsOn(caseScript5->numberPosition));
}

void CaseScript::refreshGlyph() {
    if (!colorBlindObject) return;
    const eng::Color body = bodyColour(element());
    const std::string letter = colourLetter(body);
    if (colorBlindObject->text) {
        if (!letter.empty()) {
            colorBlindObject->text->text = letter;
            colorBlindObject->text->color = palette::colorBlack;
        } else if (isBlackColour(body) && !isTeleportation) {
            colorBlindObject->text->text = "D";
            colorBlindObject->text->color = palette::colorBlanc;
        }
    }
    colorBlindObject->setActive(!isInvincible);
}

void CaseScript::update() {
    eng::Element& self = element();
    refreshTeleportOccupancy();
    // 1. a grown tile: contact area, teleport marker, glyph
    if (self.localScale.y > 0.7f) {
        if (!isFontColor) setContact(self, true);
        if (isTeleportation) {
            if (particleSystem1 && !particleSystem1->playing) particleSystem1->play();
        }
        if (colorBlindBool == 1) refreshGlyph();
    }
    // 2. the universal look
    if (isInvincible) {
        setBodyColour(self, colorLerp);
        if (self.body) self.body->picture = "lerp";
        setLabelColour(self, palette::colorBlanc);
    }
    // 3. the mode icons
    const bool black = isBlackColour(bodyColour(self));
    if (egalicon_) {
        egalicon_->setActive(onEqual);
        if (onEqual && black && egalicon_->text) egalicon_->text->color = iconBlackColor;
    }
    if (moinsicon_) {
        moinsicon_->setActive(!onIncreasing);
        if (!onIncreasing && black && moinsicon_->text) moinsicon_->text->color = iconBlackColor;
    }
}

bool CaseScript::startsWithInterdit(const std::string& label) const {
    for (auto& c : interditChar)
        if (startsWith(label, c)) return true;
    return false;
}

void CaseScript::cancelFunction(eng::Element* mooveObject, eng::Element* triggerObject) {
    if (!triggerObject || (triggerObject->tag != "case" && triggerObject->tag != "rond")) return;
    if (!gamemanager || !gamemanager->isMoving(mooveObject)) return;
    if (triggerObject == &element()) return;
    if (Cancel* c = engine().instance<Cancel>())
        c->appendContact(mooveObject, triggerObject, bodyColour(*triggerObject));
}

void CaseScript::flash() {
    startTask(WhiteFont(&element(), 0.04f));
}

eng::Task CaseScript::StopParticle() {
    co_await eng::wait(1.0);
    if (particleSystem) particleSystem->stop();
}

void CaseScript::onContactBegin(eng::Element& other) {
    if (!gamemanager) gamemanager = PlayController::current(engine());
    // 1. the play controller's mover: the tile a move carries into this contact (a
    // press since its release has changed the pick, not the move)
    auto moving = [&](eng::Element* e) {
        return (gamemanager && gamemanager->isMoving(e)) ||
               (engine().instance<Cancel>() && engine().instance<Cancel>()->puttingBack(e));
    };
    objectGameManager = moving(&element()) ? &element()
                        : moving(&other)   ? &other
                        : gamemanager      ? gamemanager->pickedTile()
                                           : nullptr;
    // 2. teleportation occupancy: a tile has come onto the pair
    if (isTeleportation && other.tag == "case") {
        refreshTeleportOccupancy();
        if (caseScript5) caseScript5->refreshTeleportOccupancy();
    }
    // 3. nothing more before the first accepted press
    if (!objectGameManager) return;
    // 4. undo record
    cancelFunction(&element(), &other);
    // 5. own number
    const std::string& selfLabel = labelOf(element());
    if (!isLerp && !selfLabel.empty() && !startsWithInterdit(selfLabel) && selfLabel != "-") {
        if (auto n = parseLabel(selfLabel)) numCase3 = *n;
    }
    // 6. entering a cell
    if (other.tag == "grille") {
        if (PositionScript* cell = cellOf(&other)) numberPosition = cell->numberPosition;
    }
    // 7. and 8. meeting a tile
    if (other.tag == "case") {
        mergeWithTile(other);
        CaseScript* o = tileOf(&other);
        if (isWhiteColour(bodyColour(element())) && !isFontColor) {
            vanish(element());
            if (o)
                if (PositionScript* cell = cellOf(at(AllGrilleList, o->numberPosition)))
                    cell->caseOnGrille = true;
            if (particleSystem) particleSystem->play();
            startTask(StopParticle());
            playSound(engine(), "fusion");
        }
    }
    // 9. meeting a circle
    if (other.tag == "rond") {
        playSound(engine(), "destroy");
        CircleScript* c = circleOf(&other);
        const bool calcul = c && c->isModification;
        if (!calcul) {
            vanish(element());
        } else if (!(engine().instance<Cancel>() && engine().instance<Cancel>()->cancelOn())) {
            vanish(other);
        }
    }
}

void CaseScript::mergeWithTile(eng::Element& other) {
    CaseScript* o = tileOf(&other);
    if (!o) return;
    eng::Element& self = element();
    const eng::Color selfBody = bodyColour(self), otherBody = bodyColour(other);
    const std::string otherLabel = labelOf(other);
    // Put back by an undo (the tile is switched on again on its start cell at the
    // end of the put-back, after cancelOn has cleared): it takes nothing again.
    const bool undoing = engine().instance<Cancel>() && (engine().instance<Cancel>()->cancelOn() ||
                                                         engine().instance<Cancel>()->puttingBack(&self));

    // 7.1 the universal tile
    if (o->isLerp) {
        vanish(other);
        isInvincible = true;
        playSound(engine(), "fusion");
        return;
    }
    // 7.2 the white colour tile
    if (o->isWhite) {
        setLabel(self, "");
        isWhite = false;
        isColor = true;
        o->isColor = true;
        numberPosition = o->numberPosition;
        vanish(other);
        return;
    }
    // 7.3 a colour tile repaints; not the tile an undo puts back: a tile that took a
    // white colour tile's mark shows no number until its put-back gives it back, and
    // it would repaint the teleport tile it goes back onto.
    if (!isWhiteColour(otherBody) && otherLabel.empty()) {
        const Cancel* cancel = engine().instance<Cancel>();
        if (!o->isTeleportation && !isWhite && !(cancel && cancel->puttingBack(&other))) {
            setBodyColour(self, otherBody);
            vanish(other);
            playSound(engine(), "fusion");
        }
        return;
    }
    // 7.4 a black tile adds its number
    if (!isWhiteColour(otherBody) && !otherLabel.empty() && isBlackColour(otherBody)) {
        if (isWhiteColour(selfBody) || isTeleportation || o->isTeleportation) return;
        // Both tiles of a contact run this rule: when two black tiles meet, each makes
        // the other vanish, so both leave the board whichever rule runs first.
        // A black tile with a symbol label has no number: it gives its mode, as a
        // white symbol tile does.
        if (o->isEqual || o->isDifferent || o->isIncreasing || o->isDecreasing) {
            flash();
            if (o->isEqual) {
                onEqual = true;
                onIncreasing = true;
            } else if (o->isDifferent) {
                onEqual = false;
            } else if (o->isIncreasing) {
                onIncreasing = true;
                onEqual = false;
            } else {
                onIncreasing = false;
                onEqual = false;
            }
            vanish(other);
            return;
        }
        std::optional<int32_t> operand;
        if (startsWith(otherLabel, "+")) {
            const std::string rest = otherLabel.substr(1);
            setLabel(self, rest);
            operand = parseLabel(rest);
            playSound(engine(), "fusion");
        } else {
            operand = parseLabel(otherLabel);
        }
        // The own number is the one read at this contact (numCase3); the result is
        // written in plain decimal.
        numCaseResultat = saturate(int64_t{operand.value_or(0)} + numCase3);
        setLabel(self, basicLabel(numCaseResultat));
        vanish(other);
        flash();
        return;
    }
    // 7.5 a white special tile (not a multiplication tile)
    if (isWhiteColour(otherBody) && !o->isMultiple) {
        if (startsWith(otherLabel, "=") && otherLabel.size() > 1) {
            // The value as the tile shows it, on a black mover too ("=7" gives "7").
            setLabel(self, otherLabel.substr(1));
        }
        if (o->isEqual) {
            flash();
            onEqual = true;
            onIncreasing = true;
        } else if (o->isDifferent) {
            flash();
            onEqual = false;
        } else if (o->isIncreasing) {
            flash();
            onIncreasing = true;
            onEqual = false;
        } else if (o->isDecreasing) {
            flash();
            onIncreasing = false;
            onEqual = false;
        } else if (o->nothing && !isWhiteColour(selfBody)) {
            numCase = o->numToAdd;
            numCase2 = gamemanager ? gamemanager->numCase1() : 0;
            numCaseResultat = saturate(int64_t{numCase2} + numCase);
            flash();
            // A black symbol tile has no number to add to: its label stays.
            const bool numbered = parseLabel(labelOf(self)).has_value();
            if (numbered && !undoing) setLabel(self, basicLabel(numCaseResultat));
            if (numbered && !undoing && isBlackColour(selfBody) && numCaseResultat >= 0)
                setLabel(self, "+" + basicLabel(numCaseResultat));
        }
    }
    // 7.6 anything else: nothing here
}

void CaseScript::onContactEnd(eng::Element& other) {
    if (isTeleportation && other.tag == "case") {
        refreshTeleportOccupancy();
        if (caseScript5) caseScript5->refreshTeleportOccupancy();
    }
}

}  // namespace vulmek
