// Test helpers: an engine on the headless platform showing one layout (a
// screens/ file or inline JSON), with the engine's own behaviours registered.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Layout.h"
#include "engine/Store.h"
#include "engine/headless/HeadlessPlatform.h"
#include "engine/render/FilterControl.h"

namespace rendertest {

struct Scene {
    eng::BehaviourRegistry registry;
    eng::HeadlessPlatform platform;
    std::unique_ptr<eng::Engine> engine;
    std::vector<eng::LayoutError> errors;

    // `layout` is JSON text; `screen` the rendering resolution.
    explicit Scene(std::string layout, eng::IVec2 screen = {514, 1143})
        : platform(std::make_unique<eng::MemoryStoreBackend>(), screen) {
        platform.echoLog = false;
        platform.resources.setRoot(VULMEK_SOURCE_DIR);
        eng::registerEngineBehaviours(registry);
        engine =
            std::make_unique<eng::Engine>(platform, registry, std::vector<eng::ScreenInfo>{{0, "Test", ""}});
        engine->setScreenBuilder([this, layout](eng::Engine&, const eng::ScreenInfo&) {
            return eng::buildLayoutFromText(layout, registry, "test.json", errors);
        });
        engine->boot(0);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->frame();
    }
};

inline std::string screenFile(const std::string& name) {
    auto text = eng::readFile(std::string(VULMEK_SOURCE_DIR) + "/screens/" + name);
    return text ? *text : std::string();
}

}  // namespace rendertest
