// Placeholder until the renderer lands: reports plainly that there is no renderer.
#include "engine/render/Screenshot.h"

namespace eng {

bool saveScreenshot(Engine&, const std::string&, std::string& error) {
    error = "this build has no renderer yet, so no screenshot can be taken";
    return false;
}

}  // namespace eng
