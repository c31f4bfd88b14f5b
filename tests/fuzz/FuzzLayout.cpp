// Fuzz target: the screen-layout reader with every behaviour of the game
// registered. Any text gives a tree or a list of faults, never an exception.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Layout.h"
#include "shell/Game.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const eng::BehaviourRegistry registry = [] {
        eng::BehaviourRegistry r;
        vulmek::registerBehaviours(r);
        return r;
    }();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<eng::LayoutError> errors;
    auto root = eng::buildLayoutFromText(text, registry, "fuzz.json", errors);
    for (const eng::LayoutError& e : errors) (void)e.str();
    return 0;
}
