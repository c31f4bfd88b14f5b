// The behaviour of every circle (tag "rond"): the erasure when the mover
// reaches it (burst, growth, fade, then absent), the calcul circle's burst,
// the sparkle's colour every frame and the colour-blind glyph at start-up.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "board/ElementState.h"
#include "engine/Behaviour.h"
#include "engine/Element.h"
#include "engine/Parts.h"

namespace vulmek {

class PositionScript;

class CircleScript : public eng::Behaviour, public CircleState {
  public:
    eng::Color colorDisapear{1, 1, 1, 0};
    eng::Color colorBlanc{1, 1, 1, 1};
    eng::Color colorBlue, colorGreen, colorOrange, colorPurple, colorRed;
    std::string color1;
    eng::Element* colorBlindObject = nullptr;
    eng::ParticleEffect* particleSystem = nullptr;   // erase burst
    eng::ParticleEffect* particleSystem1 = nullptr;  // sparkle
    PositionScript* positionScript = nullptr;
    std::string sceneName;

    std::vector<eng::Element*> AllGrilleArray, AllGrilleList;

    // Timed tasks of the erasure.
    eng::Task ScaleUpAnimation(float time);
    eng::Task ColorAnimation(float time);
    eng::Task ColorAnimation1(float time);
    eng::Task StopParticle();
    eng::Task bugSolution();

    // An undo brings the circle back: what still runs of its erasure (the growth and
    // the fades) stops, so that the look the undo gives it holds, and it waits at scale 0
    // until the undo shows it again.
    void eraseTakenBack();

    void configure(eng::Fields& fields) override;
    void start() override;
    void update() override;
    void onContactBegin(eng::Element& other) override;
};

}  // namespace vulmek
