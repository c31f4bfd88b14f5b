// The screen-width readout.
#include "shell/presentation/ScreenResolution.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/Element.h"
#include "engine/Engine.h"

namespace vulmek {

void ScreenResolution::start() {
    w = static_cast<float>(engine().platform().screenSize().x);
    textText = engine().findWithTag("case");
    if (!textText || !textText->text) return;
    // A whole number of pixels reads as one ("w: 771"), not as "771.000000".
    char buf[32];
    if (std::floor(w) == w && std::fabs(w) < 1e9f)
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(w));
    else
        std::snprintf(buf, sizeof buf, "%g", static_cast<double>(w));
    textText->text->text = std::string("w: ") + buf;
}

}  // namespace vulmek
