// CPU particles for bursts (merges, erases, wins) and looping sparkles.
#include "engine/render/Particles.h"

#include <algorithm>
#include <cmath>

#include "engine/Element.h"

namespace eng {

namespace {

// xorshift64*: small, fast, and nobody else's.
uint64_t g_state = 0x9e3779b97f4a7c15ull;

float frand() {
    g_state ^= g_state >> 12;
    g_state ^= g_state << 25;
    g_state ^= g_state >> 27;
    const uint64_t r = g_state * 0x2545f4914f6cdd1dull;
    return static_cast<float>(r >> 40) / static_cast<float>(1ull << 24);
}
float frange(float a, float b) {
    return a + (b - a) * frand();
}

constexpr float kPi = 3.14159265f;
constexpr float kStep = 1.0f / 30.0f;

void spawn(ParticleEffect& fx, const Element& owner, bool sparkle) {
    // Particles follow the emitter's own scale only, not its parents': a tile
    // that vanishes (scale 0) still plays its burst at full size. A burst is
    // emitted whole by play(), in the very frame its tile vanishes into a
    // merge, so only looping emitters look at the world scale (see step).
    const Vec3 wp = owner.worldPosition();
    const Vec3 ws = owner.localScale;
    const float scale = std::max(std::fabs(ws.x), std::fabs(ws.y));
    Particle p;
    const float angle = frange(0, 2 * kPi);
    if (sparkle) {
        // Sparkles twinkle over the element's area and drift gently.
        const float hw = std::max(std::fabs(owner.size.x * ws.x) * 0.5f, fx.size * 2);
        const float hh = std::max(std::fabs(owner.size.y * ws.y) * 0.5f, fx.size * 2);
        p.pos = {wp.x + frange(-hw, hw), wp.y + frange(-hh, hh)};
        const float sp = fx.speed * frange(0.05f, 0.25f) * scale;
        p.vel = {std::cos(angle) * sp, std::sin(angle) * sp * 0.5f + fx.speed * 0.15f * scale};
        p.maxLife = fx.lifetime * frange(0.6f, 1.2f);
        p.size = fx.size * frange(0.5f, 1.2f) * scale;
    } else {
        // A burst flies out from the centre, fastest particles smallest.
        const float k = frange(0.35f, 1.0f);
        const float sp = fx.speed * k * scale;
        p.pos = {wp.x, wp.y};
        p.vel = {std::cos(angle) * sp, std::sin(angle) * sp};
        p.maxLife = fx.lifetime * frange(0.7f, 1.15f);
        p.size = fx.size * frange(0.6f, 1.3f) * (1.3f - 0.5f * k) * scale;
    }
    p.life = p.maxLife;
    const float shade = frange(0.85f, 1.15f);
    const Color c = fx.startColor;
    p.color = {std::min(1.0f, c.r * shade), std::min(1.0f, c.g * shade), std::min(1.0f, c.b * shade), c.a};
    fx.particles.push_back(p);
}

void step(ParticleEffect& fx, const Element& owner, float dt) {
    if (dt <= 0) return;
    // Age and move.
    for (auto& p : fx.particles) {
        p.life -= dt;
        p.vel.y -= fx.gravity * dt;
        // A little drag so bursts slow down and hang before fading.
        const float drag = std::exp(-2.2f * dt);
        p.vel = p.vel * drag;
        p.pos = p.pos + p.vel * dt;
    }
    fx.particles.erase(std::remove_if(fx.particles.begin(), fx.particles.end(),
                                      [](const Particle& p) { return p.life <= 0; }),
                       fx.particles.end());
    if (!fx.playing) return;
    if (fx.loop) {
        // A looping sparkle on something that is not there (its element or
        // a parent scaled to 0, as hidden circles are) emits nothing: it
        // would show as stray dots in empty cells. Those already out fade.
        const Vec3 ws = owner.worldScale();
        if (ws.x == 0 || ws.y == 0) {
            fx.emitCarry = 0;
            return;
        }
        fx.emitCarry += static_cast<float>(std::max(0, fx.burstCount)) * dt;
    }
    int n = static_cast<int>(fx.emitCarry);
    n = std::min(n, 2000);
    fx.emitCarry -= static_cast<float>(n);
    for (int i = 0; i < n; ++i) spawn(fx, owner, fx.loop);
    if (!fx.loop) {
        fx.emitCarry = 0;
        // A burst has been emitted; it stays "playing" until its last particle fades.
        if (fx.particles.empty() && n == 0) fx.playing = false;
    }
}

}  // namespace

void seedParticles(uint64_t seed) {
    g_state = seed ? seed : 0x9e3779b97f4a7c15ull;
}

void advanceEffect(ParticleEffect& fx, const Element& owner, float dt) {
    if (!fx.warmed) {
        fx.warmed = true;
        if (fx.playing) {
            // Fill a loop to its steady state; show a burst just after its start.
            const float warm = fx.loop ? std::min(fx.lifetime * 1.2f, 2.0f) : 0.12f;
            for (float t = 0; t < warm; t += kStep) step(fx, owner, kStep);
        }
    }
    // Long frames are split so particles do not jump.
    while (dt > kStep * 1.5f) {
        step(fx, owner, kStep);
        dt -= kStep;
    }
    step(fx, owner, dt);
}

void advanceParticles(Element& root, float dt) {
    root.visit(
        [&](Element& e) {
            if (e.particles) advanceEffect(*e.particles, e, dt);
        },
        false);
}

}  // namespace eng
