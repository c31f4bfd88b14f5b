// vulmek.js: the game in the browser. The page (web/index.html) gives the
// canvas; the packaged data is mounted at /data before main runs.
#include <emscripten.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/web/WebPlatform.h"
#include "shell/Game.h"

int main() {
    // They live as long as the page: the browser calls back into them after main returns.
    static eng::WebPlatform platform;
    std::string error;
    if (!platform.open(error)) {
        eng::WebPlatform::reportStartError(error);
        return 1;
    }
    static eng::BehaviourRegistry registry;
    vulmek::registerBehaviours(registry);
    static eng::Engine engine(platform, registry, vulmek::screenTable(),
                              static_cast<uint64_t>(emscripten_get_now()));
    engine.setScreenBuilder(vulmek::screenBuilder(registry));
    engine.boot(0);
    platform.run(engine);
    return 0;
}
