// Hints: the hint panel's questions, the paid mark, the choice of circles by
// hint rank and the task that shows them one after another.
#include "play/ClueScript.h"

#include <algorithm>

#include "board/BoardModel.h"
#include "board/GridMaker.h"
#include "board/LevelCatalogue.h"
#include "board/Settings.h"
#include "board/Sound.h"
#include "engine/Engine.h"
#include "play/CircleScript.h"
#include "play/LevelModes.h"
#include "play/PlayController.h"
#include "play/PlayPanels.h"

namespace vulmek {

namespace {

// The settings holder's hint request, per engine.
struct ClueRequest {
    // Not owned: the holder's field has to stay alive until unbindClueVar() is called with the
    // same pointer. Null means that own is used.
    bool* bound = nullptr;
    // Binding a holder does not copy this value across.
    bool own = false;
};

// The language numbers are also the indexes of the tables in question(). For other numbers the
// null result makes setButtonLabel() keep the present text.
const char* hintsLabel(int32_t language) {
    switch (language) {
        case 0:
            return "HINTS";
        case 1:
            return "INDICeS";
        case 2:
            return "INDIZeS";
        case 3:
            return "PISTAS";
        default:
            return nullptr;
    }
}

// Keeps the paid marks of the screens apart, as long as level indexes stay below 100.
int32_t clueOffset(std::string_view screen) {
    if (screen == "NotEasyGrid") return 100;
    if (screen == "EasyGrid2nd") return 200;
    if (screen == "NotEasyGrid2nd") return 300;
    return 0;
}

// Level index 12 on "NotEasyGrid" gives clueIndex 112 and the key "cluesItem112".
std::string paidKey(int32_t clueIndex) {
    return "cluesItem" + std::to_string(clueIndex);
}

// Hints describe the level as it starts: once a circle is gone they need a reload.
// The count tells at once; the 7 x 9 board's flag only when its shake has ended.
bool circleErased(const PlayController* gm) {
    return gm && (gm->reload() || gm->numberCircle() < gm->numberCircleStatic());
}

}  // namespace

int32_t readHintMark(eng::SettingsStore& store, int32_t clueIndex) {
    const std::string key = paidKey(clueIndex);
    const int32_t mark = store.getInt(key, 0);
    if (mark == 0) return 0;
    // Only 0 and 1 are ever written; anything else is a damaged store, read as paid
    // (the player keeps the hints and the level still opens the next) and mended.
    if (mark != 1) store.setInt(key, 1);
    return 1;
}

void bindClueVar(eng::Engine& engine, bool* clueVar) {
    engine.state<ClueRequest>().bound = clueVar;
}
void unbindClueVar(eng::Engine& engine, const bool* clueVar) {
    ClueRequest& r = engine.state<ClueRequest>();
    // Compared first, so a holder that goes away late cannot drop the binding of one that has
    // replaced it.
    if (r.bound == clueVar) r.bound = nullptr;
}
// Returns a reference, so callers both read and clear the request in whichever place currently
// holds it. Take it afresh rather than keeping it across a bind or unbind.
bool& clueVarRequest(eng::Engine& engine) {
    ClueRequest& r = engine.state<ClueRequest>();
    return r.bound ? *r.bound : r.own;
}

void ClueScript::onDestroy() {
    if (engine().instance<ClueScript>() != this) return;
    engine().clearInstance(kInstanceName, this);
    // The next screen starts with hint mode off.
    LevelModes::of(engine()).reset(engine());
    flags().clueIndex = -1;
}

// The result is the highest hint rank shown, not a number of circles, since several circles can
// share a rank. Eight circles give 4, ten to fourteen give 6, and 5 is not a possible result.
int32_t ClueScript::stepsFor(int32_t circles) {
    if (circles <= 0) return 0;
    if (circles <= 3) return 1;
    if (circles <= 5) return 2;
    if (circles <= 7) return 3;
    if (circles <= 9) return 4;
    if (circles <= 14) return 6;
    return 7;
}

const char* ClueScript::question(bool reloadNeeded, int32_t paid, int32_t language) {
    // Has to come before the tables are indexed, because language is used as the index without
    // another check.
    if (language < 0 || language > 3 || (paid != 0 && paid != 1)) return nullptr;
    // Neighbouring literals join into one string, so each piece needs its own space at the break.
    // A hex escape runs on through following hex digits: "\xBBt" is fine, but a letter from a to f
    // right after the escape would be absorbed into it.
    static const char* const kReloadUnpaid[4] = {
        "To get hints you need to reload the level. Do you want to use the hint function to see the first "
        "circle(s) "
        "to destroy appears in black? It will reload the level and cost you 1 point.",
        "Pour obtenir des astuces, vous devez relancer le niveau. Voulez-vous utiliser la fonction d'indice "
        "pour voir "
        "les premiers cercles a detruire apparaitrent en noir? Le niveau se rechargera et vous "
        "co\xC3\xBBtera 1 point.",
        "Um Hinweise zu erhalten, mussen Sie das Niveau neu laden.Mochten Sie die Hinweisfunktion verwenden, "
        "um den "
        "ersten Kreis zu sehen, der Zerstorungen in Schwarz erscheint? es wird das Niveau neu laden und Sie "
        "1 Punkt "
        "kosten.",
        "Para obtener sugerencias, necesita volver a cargar el nivel. \xC2\xBFQuieres usar la funci\xC3\xB3n "
        "de "
        "sugerencia para ver el primer circulo (s) para destruir aparece en negro? Se volvera a cargar el "
        "nivel y le "
        "costara 1 punto.",
    };
    static const char* const kReloadPaid[4] = {
        "To get hints you need to reload the level. Do you want to use the hint function? Black circle(s) "
        "will show "
        "you the first circles to destroy.",
        "Pour obtenir des astuces, vous devez relancer le niveau. Voulez- vous utiliser la fonction "
        "d'indice? Des "
        "cercles noir(s) vous montrerons les premiers cercles a detruire.",
        "Um Hinweise zu erhalten, mussen Sie das Niveau neu laden. Mochten Sie die Hinweisfunktion "
        "verwenden? Black "
        "Circle(s) zeigen Ihnen die ersten Kreise, um zu zerstoren",
        "Para obtener sugerencias, necesita volver a cargar el nivel. \xC2\xBFQuieres usar la funci\xC3\xB3n "
        "de "
        "sugerencia? Circulo negro(s) te mostrara los primeros circulos para destruir.",
    };
    static const char* const kUnpaid[4] = {
        "Do you want to use the hint function to see the first circle(s) to destroy appears in black? It "
        "will cost "
        "you 1 point.",
        "Voulez-vous utiliser la fonction d'indice pour voir les premiers cercles a detruire apparaitrent en "
        "noir? "
        "Cela vous co\xC3\xBBtera 1 point.",
        "Mochten Sie die Hinweisfunktion verwenden, um den ersten Kreis zu sehen, der Zerstorungen in "
        "Schwarz "
        "erscheint? es kostet Sie 1 Punkt.",
        "\xC2\xBFQuieres usar la funci\xC3\xB3n de sugerencia para ver el primer circulo(s) para destruir "
        "aparece en "
        "negro? Te costara 1 punto.",
    };
    static const char* const kPaid[4] = {
        "Do you want to use the hint function? Black circles will show you the first circles to destroy.",
        "Voulez-vous utiliser la fonction d'indice? Les cercles noirs vous montreront les premiers cercles a "
        "detruire.",
        "Mochten Sie die Hinweisfunktion verwenden? Schwarze Kreise zeigen Ihnen die ersten Kreise, um zu "
        "zerstoren.",
        "\xC2\xBFQuieres usar la funci\xC3\xB3n de sugerencia? Los circulos negros te mostraran los primeros "
        "circulos "
        "para destruir.",
    };
    const auto l = static_cast<size_t>(language);
    if (reloadNeeded) return paid == 0 ? kReloadUnpaid[l] : kReloadPaid[l];
    return paid == 0 ? kUnpaid[l] : kPaid[l];
}

void ClueScript::awake() {
    engine().setInstance(kInstanceName, this);
    LevelModes::of(engine()).reset(engine());
    handler("GetClue", [this] { GetClue(); });
    handler("clueYes", [this] { clueYes(); });
    handler("clueNo", [this] { clueNo(); });
}

void ClueScript::start() {
    eng::Engine& eng = engine();
    eng.setInstance(kInstanceName, this);
    sceneisreload_ = false;
    reloadYes_ = false;
    clueend = false;
    cluePanel_ = eng.findWithTag("cluepanel", true);
    if (cluePanel_) cluePanel_->setActive(false);
    clueButton = eng.findWithTag("cluebutton", true);
    textClue_ = eng.findWithTag("accueilindice", true);
    if (!textClue_ && clueButton)
        for (auto& c : clueButton->children())
            if (c->text) textClue_ = c.get();
    AllCircleArray = eng.findAllWithTag("rond", true);
    AllCircleList.clear();
    ArrayToList(AllCircleArray, AllCircleList);
    const std::string& screen = eng.screenName();
    if (LevelCatalogue* cat = LevelCatalogue::ofPlayScreen(engine(), screen)) {
        levelIndex = cat->index;
        clueList = cat->ClueChosen;
    }
    flags().clueIndex = levelIndex + clueOffset(screen);
    // The hint panel's question can be long: it shrinks to fit its box.
    if (eng::Text* t = textPart(cluePanel_)) {
        if (!t->bestFit) t->bestFitMax = t->fontSize;
        t->bestFit = true;
    }
}

void ClueScript::update() {
    reloadHint();
    // A circle erased while the question is up (a move still under way when it was
    // asked, or one let through after a second press of the hint button): yes will
    // reload the level first, and the question says so.
    if (LevelModes::of(engine()).question() != LevelModes::Question::Hidden && !reloadYes_ &&
        circleErased(PlayController::current(engine()))) {
        reloadYes_ = true;
        if (const char* q = question(true, clueVariable_, currentLanguage(engine())))
            if (eng::Text* t = textPart(cluePanel_)) t->text = q;
    }
}

void ClueScript::reloadHint() {
    bool& request = clueVarRequest(engine());
    if (!request || sceneisreload_) return;
    const BoardBuilder* b = currentBoardBuilder(engine());
    if (!b || !b->generationend) return;
    request = false;
    PlayController* gm = PlayController::current(engine());
    nombreRond_ = gm ? gm->numberCircleStatic() : 0;
    nombreClue_ = stepsFor(nombreRond_);
    startHints();
}

void ClueScript::setButtonLabel(const char* text) {
    if (eng::Text* t = textPart(textClue_); t && text) t->text = text;
}

void ClueScript::GetClue() {
    playSound(engine(), "click");
    const BoardBuilder* b = currentBoardBuilder(engine());
    PlayController* gm = PlayController::current(engine());
    tutoOn = b && b->tutoOn;
    const PlayPanels* panels = engine().instance<PlayPanels>();
    helpOn = panels && panels->helpOn();
    reloadOnBool = panels && panels->reloadOn();

    LevelModes& modes = LevelModes::of(engine());
    if (flags().clueOn) {
        // Hint mode off: a question stays up (its yes and no still answer it), a
        // display ends at the end of the circle it shows.
        modes.hintSwitchedOff(engine());
        clueend = true;
        for (eng::Element* c : ClueCircle)
            if (c->contact && !c->contact->enabled) c->localScale = {0, 0, 0};
        setButtonLabel(hintsLabel(currentLanguage(engine())));
        return;
    }
    if (tutoOn || helpOn || reloadOnBool) return;

    modes.hintAsked(engine());
    clueVariable_ = readHintMark(engine().store(), flags().clueIndex);
    nombreRond_ = gm ? gm->numberCircleStatic() : 0;
    reloadYes_ = circleErased(gm);
    nombreClue_ = stepsFor(nombreRond_);
    if (cluePanel_) cluePanel_->setActive(true);
    if (const char* q = question(reloadYes_, clueVariable_, currentLanguage(engine())))
        if (eng::Text* t = textPart(cluePanel_)) t->text = q;
}

void ClueScript::clueNo() {
    playSound(engine(), "click");
    LevelModes::of(engine()).hintDeclined(engine());
    setButtonLabel(hintsLabel(currentLanguage(engine())));
    if (cluePanel_) cluePanel_->setActive(false);
}

void ClueScript::clueYes() {
    // The question was chosen when the panel opened; a second press of the hint
    // button leaves the panel up and lets moves through, and a move under way may
    // erase its circle after the panel opened (the 7 x 9 board sets `reload` only
    // once its shake ends). Hints describe the level as it starts: a circle erased
    // by now, by the flag or by the count, needs the reload too.
    if (circleErased(PlayController::current(engine()))) reloadYes_ = true;
    if (reloadYes_) {
        // Hints describe the level as it starts: reload it; the reloaded screen shows them.
        LevelModes::of(engine()).hintReload(engine());
        sceneisreload_ = true;
        clueVarRequest(engine()) = true;
        reloadRequest(engine()) = true;
        engine().loadScreen(engine().screenNumber());
        return;
    }
    startHints();
}

void ClueScript::stopShowing() {
    // A display still finishing its circle after a stop: end it now and give the
    // circle back its own look, so two displays never paint the same circles.
    if (showTask_ && taskRunning(showTask_)) {
        stopTask(showTask_);
        if (current_) {
            setBodyColour(*current_, firstColor);
            setLabelColour(*current_, palette::colorBlack);
            setLabel(*current_, firstNumber);
        }
        for (eng::Element* c : ClueCircle)
            if (c->contact && !c->contact->enabled) c->localScale = {0, 0, 0};
    }
    showTask_ = 0;
    current_ = nullptr;
    LevelModes::of(engine()).displayEnded(engine());
}

void ClueScript::startHints() {
    stopShowing();
    // 1. paid once
    if (clueVariable_ == 0) engine().store().setInt(paidKey(flags().clueIndex), 1);
    // 2.
    playSound(engine(), "click");
    setButtonLabel("OK");
    ClueCircle.clear();
    clueend = true;
    if (cluePanel_) cluePanel_->setActive(false);
    // 3. the circles of the first ranks, rank by rank, each rank in cell order
    for (iPlus = 1; iPlus <= nombreClue_; ++iPlus)
        for (size_t i = 0; i < clueList.size(); ++i)
            if (clueList[i] == iPlus)
                if (eng::Element* c = at(AllCircleList, static_cast<int32_t>(i))) ClueCircle.push_back(c);
    // 4. shown in hint mode, however the question was answered: the button's OK ends it
    clueend = false;
    shown_.clear();
    LevelModes::of(engine()).hintsShowing(engine());
    showTask_ = startTask(ClueSwitchOn());
}

eng::Task ClueScript::ClueSwitchOn() {
    while (true) {
        if (clueend) {
            clueend = false;
            break;
        }
        for (eng::Element* c : ClueCircle)
            if (c->contact && !c->contact->enabled) c->localScale = {1, 1, 1};
        const size_t count = ClueCircle.size();
        for (size_t i = 0; i < count; ++i) {
            eng::Element* c = ClueCircle[i];
            firstNumber = labelOf(*c);
            firstColor = bodyColour(*c);
            current_ = c;
            setBodyColour(*c, palette::colorBlack);
            setLabelColour(*c, palette::colorBlanc);
            setLabel(*c, std::to_string(i + 1));
            const int32_t cellNumber = numberPositionOf(*c);
            if (std::find(shown_.begin(), shown_.end(), cellNumber) == shown_.end())
                shown_.push_back(cellNumber);
            co_await eng::wait(1.5);
            setBodyColour(*c, firstColor);
            setLabelColour(*c, palette::colorBlack);
            setLabel(*c, firstNumber);
            current_ = nullptr;
            if (count == 1) co_await eng::wait(1.0);
            if (clueend) {
                LevelModes::of(engine()).displayEnded(engine());
                break;
            }
        }
        // Nothing to show: look again next frame rather than spin.
        if (count == 0) co_await eng::nextFrame();
    }
    // Ended by the hint button: moves are allowed again (also when nothing was shown).
    LevelModes::of(engine()).displayEnded(engine());
    showTask_ = 0;
    shown_.clear();
}

}  // namespace vulmek
