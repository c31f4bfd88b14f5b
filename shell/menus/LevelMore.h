// The level-unlock bonus of a level-selection screen: the button that shows
// how many bonuses are left, the panel that offers one (or explains why
// none can be spent), and spending one: the highest open level is marked as
// skipped and the level after it opens, for no points.
#pragma once

#include <cstdint>

#include "engine/Behaviour.h"
#include "engine/Element.h"

namespace vulmek {

class LevelMore : public eng::Behaviour {
  public:
    int set = 0;  // 1 to 4; 0 = from the screen's name
    int32_t levelmorescore = 0;
    int32_t referencelevelunlock = 0;
    eng::Element *levelmorebutton = nullptr, *levelmorebuttontext = nullptr;
    eng::Element *levelmorepanel = nullptr, *levelmorepaneltext = nullptr;
    eng::Element *levelmoreyes = nullptr, *levelmoreno = nullptr, *levelmoreok = nullptr;
    eng::Element *yestranslate = nullptr, *notranslate = nullptr;

    LevelMore();
    void configure(eng::Fields& fields) override;
    void start() override;

    void levelMore();
    void yeslevelMore();
    void nolevelMore();

    // Seconds the bonus button waits before growing in, and the panel's shrink time.
    float buttonWait() const { return set == 2 ? 0.6f : 0.2f; }
    float panelShrink() const { return set >= 3 ? 0.2f : 0.4f; }

  private:
    eng::TaskId panelTask_ = 0;
    void setLabel(eng::Element* e, const std::string& text);
};

}  // namespace vulmek
