// This file holds JavaScript (EM_JS, EM_ASM) that the C++ formatter would break.
// clang-format off
// vulmek.js: the game in the browser. The page (web/index.html) gives the
// canvas; the packaged data is mounted at /data before main runs.
#include <emscripten.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/web/WebPlatform.h"
#include "shell/Game.h"

namespace {

EM_JS(void, vulmek_page_error, (const char* msg), {
    if (Module.onStartError) Module.onStartError(UTF8ToString(msg));
    else console.error("vulmek: " + UTF8ToString(msg));
});

}  // namespace

int main() {
    // They live as long as the page: the browser calls back into them after main returns.
    static eng::WebPlatform platform;
    std::string error;
    if (!platform.open(error)) {
        vulmek_page_error(error.c_str());
        return 1;
    }
    static eng::BehaviourRegistry registry;
    vulmek::registerBehaviours(registry);
    static eng::Engine engine(platform, registry, vulmek::screenTable(), static_cast<uint64_t>(emscripten_get_now()));
    engine.setScreenBuilder(vulmek::screenBuilder(registry));
    engine.boot(0);
    platform.run(engine);
    return 0;
}
