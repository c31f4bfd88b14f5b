// Circle erasure, sparkle colour and glyph.
#include "play/CircleScript.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "board/GridMaker.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "play/Cancel.h"
#include "play/PlayCommon.h"
#include "play/PlayController.h"
#include "play/PositionScript.h"

namespace vulmek {

// Drives a circle from rest to erasure as the mover reaches it. Start-up caches the particle
// effects, the list of cells and the glyph label, which the later steps rely on. A contact either
// plays a burst, on a modification circle, or settles the erasure at once and leaves its look to
// five overlapping timed tasks. Those tasks share the element's scale and colours and the cell
// found at contact, so their delays matter to each other. The per-frame update only steers the
// sparkle, and an undo cancels whatever is still running.
void CircleScript::configure(eng::Fields& fields) {
    fields.read("numberPosition", numberPosition);
    fields.read("colorDisapear", colorDisapear);
    fields.read("colorBlanc", colorBlanc);
}

void CircleScript::start() {
    // 1. effects
    sceneName = engine().screenName();
    particleSystem = element().particles ? &*element().particles : nullptr;
    // A "burst" child with particles takes precedence over the circle's own effect.
    if (eng::Element* burst = element().child("burst"); burst && burst->particles)
        particleSystem = &*burst->particles;
    eng::Element* sparkle = element().child("sparkle");
    particleSystem1 = sparkle && sparkle->particles ? &*sparkle->particles : nullptr;
    if (particleSystem) {
        particleSystem->startColor = colorBlanc;
        particleSystem->stop();
    }
    if (particleSystem1) particleSystem1->stop();
    // 2. the cells
    AllGrilleArray = engine().findAllWithTag("grille", true);
    AllGrilleList.clear();
    ArrayToList(AllGrilleArray, AllGrilleList);
    // 3. glyph label and setting
    colorBlindObject = nullptr;
    for (auto& c : element().children())
        if (c->tag == "colorblindtext") colorBlindObject = c.get();
    colorBlindBool = engine().store().getInt("colorBlind", 0);
    // 4. palette and hex strings
    eng::Color::fromHex("#6CBDCF", colorBlue);
    eng::Color::fromHex("#8FE250", colorGreen);
    eng::Color::fromHex("#FAD15B", colorOrange);
    eng::Color::fromHex("#9986C1", colorPurple);
    eng::Color::fromHex("#E55E5E", colorRed);
    color1 = bodyColour(element()).hex8();
    // 5. and 6. the glyph
    if (colorBlindObject) {
        // The setting is sampled once, at start-up. Values other than 0 and 1 leave the label as
        // it was built.
        if (colorBlindBool == 0) {
            colorBlindObject->setActive(false);
        } else if (colorBlindBool == 1) {
            const std::string g = circleGlyph(bodyColour(element()), isModification);
            if (!g.empty() && colorBlindObject->text) {
                colorBlindObject->text->text = g;
                colorBlindObject->text->color = glyphColour(bodyColour(element()));
                colorBlindObject->text->bold = false;
            }
        }
        // Comes after the setting is applied, so a modification circle hides its label whatever
        // the setting says.
        if (isModification) colorBlindObject->setActive(false);
    }
}

void CircleScript::onContactBegin(eng::Element& other) {
    if (other.tag != "case") return;
    // Only the tile a move carries erases (not one an undo is putting back).
    PlayController* gm = PlayController::current(engine());
    if (!gm || !gm->isMoving(&other)) return;
    if (engine().instance<Cancel>() && engine().instance<Cancel>()->puttingBack(&other)) return;
    if (isModification) {
        // This burst keeps the colorBlanc set in start(); only an erasure recolours it.
        if (particleSystem) particleSystem->play();
        startTask(StopParticle());
        return;
    }
    // Erased once: the count of circles to erase follows the erasures themselves
    // (undo adds the circle back when it brings it back).
    if (!element().contact || !element().contact->enabled || !present(element())) return;
    gm->circleErased();
    if (particleSystem) {
        // The colour is taken now, before the fades start to change it.
        particleSystem->startColor = bodyColour(element());
        particleSystem->play();
    }
    if (particleSystem1) particleSystem1->stop();
    setContact(element(), false);
    // Found before the tasks start, because three of them clear the flag on this cell.
    positionScript = cellOf(at(AllGrilleList, numberPosition));
    startTask(ScaleUpAnimation(0.1f));
    startTask(ColorAnimation(0.05f));
    startTask(ColorAnimation1(0.1f));
    startTask(StopParticle());
    startTask(bugSolution());
}

// Stopping the tasks also cancels StopParticle, so the burst is stopped by hand. The scale is
// zeroed last, when no growth step can overwrite it.
void CircleScript::eraseTakenBack() {
    stopAllTasks();
    if (particleSystem) particleSystem->stop();
    element().localScale = {0, 0, 0};
}

eng::Task CircleScript::ScaleUpAnimation(float time) {
    const eng::Vec3 from = element().localScale, to{2, 2, 0};
    float t = 0;
    // With time 0.1 the growth lasts about 0.07 s, ending near scale 1.7 from 1. It is over before
    // the 0.1 s wait of ColorAnimation1, which later sets the scale to zero.
    while (t < 0.7f) {
        t += engine().deltaTime() / time;
        element().localScale = eng::lerp(from, to, eng::clamp01(t));
        co_await eng::nextFrame();
    }
}

eng::Task CircleScript::ColorAnimation(float time) {
    co_await eng::wait(0.1);
    setLabelColour(element(), colorDisapear);
    float t = 0;
    while (t < 0.7f) {
        // With time 0.05, t gains 2 per second, so this fade runs about 0.35 s and goes on after
        // ColorAnimation1 has hidden the circle.
        t += engine().deltaTime() * 0.1f / time;
        const float k = eng::clamp01(t);
        setBodyColour(element(), eng::lerp(bodyColour(element()), colorBlanc, k));
        setLabelColour(element(), eng::lerp(labelColour(element()), colorBlanc, k));
        co_await eng::nextFrame();
    }
}

eng::Task CircleScript::ColorAnimation1(float time) {
    co_await eng::wait(0.1);
    if (positionScript) positionScript->caseOnGrille = false;
    float t = 0;
    while (true) {
        t += engine().deltaTime() / time;
        const float k = eng::clamp01(t);
        // Blends from the current colour, not the starting one, so steps compound: k of 0.1 then
        // 0.2 leaves 0.72 of the original.
        setBodyColour(element(), eng::lerp(bodyColour(element()), colorDisapear, k));
        setLabelColour(element(), eng::lerp(labelColour(element()), colorDisapear, k));
        // With time 0.1 this comes about 0.05 s after the wait, and the circle vanishes before the
        // fade completes.
        if (t >= 0.5f) {
            element().localScale = {0, 0, 0};
            break;
        }
        co_await eng::nextFrame();
    }
}

eng::Task CircleScript::StopParticle() {
    co_await eng::wait(0.3);
    if (positionScript) positionScript->caseOnGrille = false;
    if (particleSystem) particleSystem->stop();
}

eng::Task CircleScript::bugSolution() {
    co_await eng::wait(2.0);
    // Overwrites any true written to the flag since StopParticle cleared it at 0.3 s.
    if (positionScript) positionScript->caseOnGrille = false;
}

void CircleScript::update() {
    const BoardBuilder* builder = currentBoardBuilder(engine());
    const bool belongs =
        builder && std::find(builder->activeElementsCopy.begin(), builder->activeElementsCopy.end(),
                             &element()) != builder->activeElementsCopy.end();
    if (!particleSystem1) return;
    if (!belongs || isModification) {
        particleSystem1->stop();
        return;
    }
    const float sy = element().localScale.y;
    // The sparkle plays on a circle at rest; the erasure stops it for good.
    const bool resting = present(element()) && element().contact && element().contact->enabled;
    // The playing test keeps the effect from being restarted every frame.
    if (resting && sy > 0.5f && !particleSystem1->playing) particleSystem1->play();
    // At exactly 0.5 the sparkle keeps its previous colour.
    if (sy < 0.5f)
        particleSystem1->startColor = colorDisapear;
    else if (sy > 0.5f)
        particleSystem1->startColor = bodyColour(element());
}

}  // namespace vulmek
