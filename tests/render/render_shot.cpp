// render-shot LAYOUT.json OUT.png [WIDTH HEIGHT [FRAMES]]: draws one screen
// layout through the renderer and the filter, off screen, to a PNG. A tool
// for looking at layouts while the renderer is worked on.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/render/Screenshot.h"
#include "tests/render/RenderTestSupport.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: render-shot LAYOUT.json OUT.png [WIDTH HEIGHT [FRAMES]]\n");
        return 2;
    }
    auto text = eng::readFile(argv[1]);
    if (!text) {
        std::fprintf(stderr, "render-shot: cannot read %s\n", argv[1]);
        return 1;
    }
    const eng::IVec2 size{argc > 4 ? std::atoi(argv[3]) : 771, argc > 4 ? std::atoi(argv[4]) : 1714};
    rendertest::Scene scene(*text, size);
    for (auto& e : scene.errors) std::fprintf(stderr, "%s\n", e.str().c_str());
    scene.frames(argc > 5 ? std::atoi(argv[5]) : 30);
    std::string error;
    if (!eng::saveScreenshot(*scene.engine, argv[2], error)) {
        std::fprintf(stderr, "render-shot: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
