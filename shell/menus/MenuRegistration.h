// Behaviour classes and runner views of the menus: screens, navigation,
// level selection and the level-unlock bonus.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/Engine.h"

namespace vulmek {

void registerMenuBehaviours(eng::BehaviourRegistry& registry);
// The runner's dump fields of the menus, on every screen:
//   labels       every active text: {name, tag, text, fontSize, bestFit, bestFitMax}, in tree order
//   buttons      every active button: {name, tag, pressable, text} (its own text or its first child's)
//   toggles      {name: isOn}, sliders {name: value}
//   menuClicks   click sounds the menus have asked for in this run
//   loadPending  a screen has been requested and is not loaded yet
//   sceneLoader  {sceneindex, sceneindexnext, colorblindVariable}
//   filter       the retro-TV filter: {static, scanLines, scanLineCount, fringe, fringeStrength}
// and where they exist: resetPanel {active, scale}; on level selection
// levels [{n, pressable, textColor, imageColor, scale}], scrollOffset and
// bonus {set, levelmorescore, referencelevelunlock, button, label, panel,
// message, yes, no, ok}; scorePanel {clickOn, textColor, imageColor}.
void inspectMenus(eng::Engine& engine, nlohmann::ordered_json& out);
// The level button of the current screen whose text is n, scrolled into view
// so that a tap on it reaches it; nullptr when there is none.
eng::Element* findLevelButton(eng::Engine& engine, int n);

}  // namespace vulmek
