// Screenshots: the current frame drawn off screen, through the filter, to PNG.
#include "engine/render/Screenshot.h"

#include "engine/Engine.h"
#include "engine/render/Offscreen.h"
#include "engine/render/Renderer.h"

namespace eng {

bool saveScreenshot(Engine& engine, const std::string& path, std::string& error) {
    const IVec2 size = engine.platform().screenSize();
    Renderer* r = offscreenRenderer(engine, size, error);
    if (!r) return false;
    // No time passes for a screenshot: particles are only warmed up.
    r->draw(engine, 0);
    ImageRgba img;
    if (!r->readOutput(img)) {
        error = "the frame could not be read back";
        return false;
    }
    return writePng(path, img, error);
}

}  // namespace eng
