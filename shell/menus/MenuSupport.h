// Small services the menu components share: the click sound, the retro-TV
// filter calls of a screen change, whether the hint controller blocks leaving
// a play screen, the panel and button scale animations, and text helpers.
#pragma once

#include <string>
#include <string_view>

#include "engine/Behaviour.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Task.h"

namespace vulmek {

// Plays the click effect and counts the request (the runner shows the count).
void menuClick(eng::Engine& engine);
int menuClicks();

// The static flash of a screen change, and the start effects of a screen.
// Kept here so every menu component reaches the filter in one place.
void menuStaticOn(eng::Engine& engine);
void menuStaticOff(eng::Engine& engine);
void menuScreenStartEffects(eng::Behaviour& owner);

// True while the hint panel is open or hints are being shown on a play screen.
bool hintsShowing(eng::Engine& engine);

// The text part an element shows: its own, or its first child's.
eng::Text* labelOf(eng::Element* e);
// Sets the text of the first element with that tag (inactive ones included).
eng::Element* setTaggedText(eng::Engine& engine, std::string_view tag, const std::string& text);
// Reads a label as a decimal integer; false when it is not one.
bool labelNumber(eng::Element* e, int& out);

// Grows an element from its current scale to (1, 1) over `seconds`, after an optional wait.
eng::Task ScaleUpAnimation(eng::Engine& engine, eng::Element* e, float seconds, float waitFirst = 0);
// Shrinks an element from its current scale to 0 over `seconds`, then deactivates it.
eng::Task ScaleDownAnimation(eng::Engine& engine, eng::Element* e, float seconds);

}  // namespace vulmek
