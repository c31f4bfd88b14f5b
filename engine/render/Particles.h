// The particle system: bursts and sparkles of ParticleEffect parts, simulated
// on the CPU and drawn by the renderer as small glowing quads.
//
// It has its own random generator, so particles never draw from the engine's
// (the game's randomness stays reproducible whether or not anything is drawn).
#pragma once

#include <cstdint>

namespace eng {

class Element;
struct ParticleEffect;

// Advances every effect of the active part of a tree by dt seconds: emits
// (a burst all at once after play(), a loop at burstCount per second),
// moves, ages and removes particles. An effect seen for the first time while
// playing is warmed up, so a looping sparkle shows at once (screenshots taken
// from the headless runner, which draws nothing in between, show it too).
void advanceParticles(Element& root, float dt);

// One effect, positioned at its element's world position and scale.
void advanceEffect(ParticleEffect& fx, const Element& owner, float dt);

// Reseeds the particle generator (tests and screenshots that must repeat).
void seedParticles(uint64_t seed);

}  // namespace eng
