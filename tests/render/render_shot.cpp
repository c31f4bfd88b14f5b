// render-shot LAYOUT.json OUT.png [WIDTH HEIGHT [FRAMES [X Y W H]]]: draws one
// screen layout through the renderer and the filter, off screen, to a PNG
// (optionally only a part of it, from the top-left, to look at pixels closely).
// A tool for looking at layouts while the renderer is worked on.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/render/Offscreen.h"
#include "engine/render/Renderer.h"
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
    if (argc <= 9) {
        if (!eng::saveScreenshot(*scene.engine, argv[2], error)) {
            std::fprintf(stderr, "render-shot: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    eng::Renderer* r = eng::offscreenRenderer(*scene.engine, size, error);
    eng::ImageRgba full, part;
    if (!r) {
        std::fprintf(stderr, "render-shot: %s\n", error.c_str());
        return 1;
    }
    r->draw(*scene.engine, 0);
    r->readOutput(full);
    const int x0 = std::atoi(argv[6]), y0 = std::atoi(argv[7]);
    part.width = std::min(std::atoi(argv[8]), full.width - x0);
    part.height = std::min(std::atoi(argv[9]), full.height - y0);
    for (int y = 0; y < part.height; ++y)
        part.pixels.insert(part.pixels.end(), full.pixels.begin() + ((y0 + y) * full.width + x0) * 4,
                           full.pixels.begin() + ((y0 + y) * full.width + x0 + part.width) * 4);
    if (!eng::writePng(argv[2], part, error)) {
        std::fprintf(stderr, "render-shot: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
