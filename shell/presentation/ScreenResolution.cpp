// The screen-width readout.
#include "shell/presentation/ScreenResolution.h"

#include <string>

#include "engine/Element.h"
#include "engine/Engine.h"

namespace vulmek {

void ScreenResolution::start() {
    w = static_cast<float>(engine().platform().screenSize().x);
    textText = engine().findWithTag("case");
    if (!textText || !textText->text) return;
    // The screen is a whole number of pixels wide, and reads as one ("w: 771").
    textText->text->text = "w: " + std::to_string(engine().platform().screenSize().x);
}

}  // namespace vulmek
