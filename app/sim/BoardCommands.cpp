// The runner's commands that belong to the board layer.
//
//   play SET LEVEL   go to the set's level-selection screen (sets 1-4: "Easy",
//                    "NotEasy", "Easy 1", "NotEasy 1"), select level LEVEL there
//                    ("13", "92old") through the catalogue's Level<LEVEL> operation,
//                    as a level button does but without checking that the level is
//                    open, load the set's play screen and run frames until the board
//                    has finished appearing.
#include <string>

#include "app/sim/Sim.h"
#include "board/GridMaker.h"
#include "board/LevelCatalogue.h"
#include "board/LevelFormat.h"

namespace vulmek {

namespace {

const char* selectionScreen(int set) {
    static const char* const kScreens[] = {"Easy", "NotEasy", "Easy 1", "NotEasy 1"};
    return set >= 1 && set <= 4 ? kScreens[set - 1] : nullptr;
}

bool runUntilScreen(Sim& sim, const std::string& name) {
    for (int i = 0; i < 120 && sim.engine().screenName() != name; ++i) sim.frames(1);
    if (sim.engine().screenName() != name) return false;
    sim.frames(1);  // its components start
    return true;
}

// The catalogue of the set on the current screen or among the survivors.
LevelCatalogue* findCatalogue(eng::Engine& engine, int set) {
    LevelCatalogue* found = nullptr;
    auto look = [&](eng::Element& root) {
        root.visit([&](eng::Element& e) {
            if (found) return;
            for (auto& b : e.behaviours())
                if (auto* c = dynamic_cast<LevelCatalogue*>(b.get()); c && c->set() == set && c->enabled)
                    found = c;
        });
    };
    look(engine.screenRoot());
    if (!found) look(engine.survivorRoot());
    return found;
}

bool appearing(const BoardBuilder& b) {
    if (!b.generationend || !b.activeElements.empty()) return true;
    for (const eng::Element* e : b.activeElementsCopy)
        if (e->localScale.x < 1) return true;
    if (b.tutoOn && b.tutoPanel && b.tutoPanel->activeInHierarchy() && b.tutoPanel->localScale.x < 1)
        return true;
    return false;
}

bool play(Sim& sim, const std::vector<std::string>& args, std::string& error) {
    if (args.size() != 2) {
        error = "usage: play SET LEVEL (SET 1-4, LEVEL such as 13 or 92old)";
        return false;
    }
    int set = 0;
    try {
        size_t used = 0;
        set = std::stoi(args[0], &used);
        if (used != args[0].size()) set = 0;
    } catch (const std::exception&) {
        set = 0;
    }
    const char* screen = selectionScreen(set);
    if (!screen) {
        error = "usage: play SET LEVEL: SET is 1, 2, 3 or 4, not \"" + args[0] + "\"";
        return false;
    }
    auto& engine = sim.engine();
    engine.loadScreen(screen);
    if (!runUntilScreen(sim, screen)) {
        error = std::string("play: the screen \"") + screen + "\" did not load";
        return false;
    }
    LevelCatalogue* cat = findCatalogue(engine, set);
    if (!cat) {
        // No level-selection screen with its catalogue yet: bring one, as that screen would.
        auto e = std::make_unique<eng::Element>(std::string(levels::catalogueName(set)));
        e->tag = "levelbuild";
        e->addBehaviour(makeCatalogue(set));
        engine.instantiate(std::move(e));
        sim.frames(1);
        cat = findCatalogue(engine, set);
    }
    if (!cat) {
        error = "play: no catalogue for set " + args[0];
        return false;
    }
    const std::string operation = "Level" + args[1];
    if (!engine.sendMessage(cat->element(), operation)) {
        error = "play: " + cat->catalogue() + " has no operation " + operation;
        return false;
    }
    if (cat->chosenName != operation)
        sim.out() << "play: " << operation << " is not in " << cat->catalogue() << "'s level file; selected: "
                  << (cat->hasSelection() ? cat->chosenName : std::string("none")) << "\n";
    const std::string playScreen(levels::playScreenName(cat->catalogue()));
    engine.loadScreen(playScreen);
    if (!runUntilScreen(sim, playScreen)) {
        error = "play: the screen \"" + playScreen + "\" did not load";
        return false;
    }
    for (int i = 0; i < 30 * 60; ++i) {
        BoardBuilder* b = currentBoardBuilder(engine);
        if (!b || !appearing(*b)) break;
        sim.frames(1);
    }
    return true;
}

}  // namespace

void registerBoardCommands() {
    Sim::addCommand("play", play);
}

}  // namespace vulmek
