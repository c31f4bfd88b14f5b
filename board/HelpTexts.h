// The help panels' texts (panel1 basic tile ... panel15 universal tile).
#pragma once

#include <array>

namespace vulmek {

// The text of help panel `panel` (1..15) in a language (0..3); nullptr outside those.
const char* helpPanelText(int panel, int languageIndex);

}  // namespace vulmek
