// The game's wiring: behaviour classes, screen table and screen building.
#include "shell/Game.h"

#include "engine/Layout.h"
#include "engine/render/FilterControl.h"
#include "shell/Preload.h"
#include "shell/Registration.h"

namespace vulmek {

// Supplies what a front end needs to run the game: the behaviour classes by name, the numbered
// screens, and a function that turns a screen's layout file into a tree of elements. The builder
// uses the registry while it builds a layout, so the classes have to be registered before the
// first screen is built. Trouble with a layout goes to the engine's log.
void registerBehaviours(eng::BehaviourRegistry& registry) {
    eng::registerEngineBehaviours(registry);
    registry.add<Preload>("Preload");
    registerLayers(registry);
}

// A name need not match its file: screen 16 is "fake" but its layout is Demo.json, so find the
// file through the layout field.
std::vector<eng::ScreenInfo> screenTable() {
    return {
        {0, "Preload", "Preload.json"},
        {1, "Accueil", "Accueil.json"},
        {2, "Options", "Options.json"},
        {3, "Mode", "Mode.json"},
        {4, "Difficulty", "Difficulty.json"},
        {5, "Easy", "Easy.json"},
        {6, "EasyGrid", "EasyGrid.json"},
        {7, "NotEasy", "NotEasy.json"},
        {8, "NotEasyGrid", "NotEasyGrid.json"},
        {9, "Difficulty 1", "Difficulty 1.json"},
        {10, "Easy 1", "Easy 1.json"},
        {11, "NotEasy 1", "NotEasy 1.json"},
        {12, "EasyGrid2nd", "EasyGrid2nd.json"},
        {13, "NotEasyGrid2nd", "NotEasyGrid2nd.json"},
        {14, "Credits", "Credits.json"},
        {15, "colorblind mode", "colorblind mode.json"},
        {16, "fake", "Demo.json"},
    };
}

// The returned function holds a reference to the registry, not a copy, so the registry must
// outlive the builder.
eng::ScreenBuilder screenBuilder(const eng::BehaviourRegistry& registry) {
    return [&registry](eng::Engine& engine, const eng::ScreenInfo& info) -> std::unique_ptr<eng::Element> {
        const std::string path = "screens/" + info.layout;
        auto text = engine.platform().readResource(path);
        if (!text) {
            engine.log("screen " + std::to_string(info.number) + " \"" + info.name + "\": no layout file " +
                       path + "; the screen starts empty");
            return nullptr;
        }
        std::vector<eng::LayoutError> errors;
        auto root = eng::buildLayoutFromText(*text, registry, path, errors);
        // Errors do not decide the result: the root is returned as the layout code gave it.
        for (auto& e : errors) engine.log("layout error: " + e.str());
        return root;
    };
}

}  // namespace vulmek
