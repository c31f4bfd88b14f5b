// The particle system: bursts, loops, lifetimes, inactive emitters, and its
// own random generator (drawing particles must not change the game's draws).
#include <gtest/gtest.h>

#include "engine/Element.h"
#include "engine/Random.h"
#include "engine/render/Particles.h"
#include "tests/render/RenderTestSupport.h"

namespace {

std::unique_ptr<eng::Element> emitter(bool loop, int count, float lifetime) {
    auto e = std::make_unique<eng::Element>("fx");
    e->size = {80, 80};
    eng::ParticleEffect fx;
    fx.loop = loop;
    fx.burstCount = count;
    fx.lifetime = lifetime;
    fx.warmed = true;  // these tests drive time themselves
    e->particles = fx;
    return e;
}

TEST(Particles, BurstEmitsItsCountOnceThenDiesOut) {
    auto e = emitter(false, 24, 0.5f);
    e->particles->startColor = {0.98f, 0.82f, 0.36f, 1};
    e->particles->play();
    eng::advanceParticles(*e, 1.0f / 30);
    EXPECT_EQ(e->particles->particles.size(), 24u);
    for (auto& p : e->particles->particles) {
        EXPECT_NEAR(p.color.a, 1.0f, 1e-6f);
        EXPECT_GT(p.life, 0);
    }
    eng::advanceParticles(*e, 1.0f / 30);
    EXPECT_EQ(e->particles->particles.size(), 24u) << "a burst emits once";
    for (int i = 0; i < 30; ++i) eng::advanceParticles(*e, 1.0f / 30);  // 1 s > longest life (0.575 s)
    EXPECT_TRUE(e->particles->particles.empty());
    EXPECT_FALSE(e->particles->playing);
}

TEST(Particles, LoopEmitsAtItsRateAndStopLetsTheLastOnesFade) {
    auto e = emitter(true, 20, 5.0f);
    e->particles->play();
    for (int i = 0; i < 30; ++i) eng::advanceParticles(*e, 1.0f / 30);
    const size_t n = e->particles->particles.size();
    EXPECT_GE(n, 19u);
    EXPECT_LE(n, 21u);
    e->particles->stop();
    eng::advanceParticles(*e, 1.0f / 30);
    EXPECT_LE(e->particles->particles.size(), n);
    for (int i = 0; i < 300; ++i) eng::advanceParticles(*e, 1.0f / 30);
    EXPECT_TRUE(e->particles->particles.empty());
}

TEST(Particles, BurstsMoveOutAndAFirstSeenLoopIsWarmedUp) {
    auto e = emitter(false, 10, 1.0f);
    e->localPosition = {100, 50, 0};
    e->particles->play();
    eng::advanceParticles(*e, 1.0f / 30);
    for (int i = 0; i < 5; ++i) eng::advanceParticles(*e, 1.0f / 30);
    for (auto& p : e->particles->particles) {
        const float dx = p.pos.x - 100, dy = p.pos.y - 50;
        EXPECT_GT(dx * dx + dy * dy, 1.0f) << "a burst particle left the centre";
    }
    auto loop = emitter(true, 30, 1.0f);
    loop->particles->warmed = false;
    loop->particles->play();
    eng::advanceParticles(*loop, 0);
    EXPECT_GT(loop->particles->particles.size(), 10u);
}

TEST(Particles, InactiveEmittersStandStillAndTheVanishedStillBurst) {
    auto root = std::make_unique<eng::Element>("root");
    auto* fx = root->addChild(emitter(false, 12, 1.0f));
    fx->particles->play();
    fx->setActive(false);
    eng::advanceParticles(*root, 1.0f / 30);
    EXPECT_TRUE(fx->particles->particles.empty());
    fx->setActive(true);
    // A tile used up by a merge is scaled to 0, and its burst still shows.
    root->localScale = {0, 0, 0};
    eng::advanceParticles(*root, 1.0f / 30);
    ASSERT_EQ(fx->particles->particles.size(), 12u);
    EXPECT_GT(fx->particles->particles[0].size, 0);
}

TEST(Particles, NeverDrawFromTheEnginesRandomGenerator) {
    rendertest::Scene a(R"({"elements": [{"name": "fx", "size": [50, 50],
        "particles": {"loop": true, "count": 50, "playOnStart": true}}]})");
    rendertest::Scene b(R"({"elements": [{"name": "fx", "size": [50, 50],
        "particles": {"loop": true, "count": 50, "playOnStart": true}}]})");
    for (int i = 0; i < 20; ++i) {
        eng::advanceParticles(a.engine->screenRoot(), 1.0f / 30);
        a.engine->frame();
        b.engine->frame();
    }
    EXPECT_FALSE(a.engine->find("fx")->particles->particles.empty());
    EXPECT_EQ(a.engine->random().next(), b.engine->random().next());
}

}  // namespace

// Whether an effect emits, by its kind and the scales of its element and of
// the element's parent: a looping sparkle under something scaled to 0 (a
// hidden circle) emits nothing, while the burst of a tile that vanishes into
// a merge in the very frame it is played still shows whole.
struct EmitCase {
    const char* label;
    bool loop;
    eng::Vec3 ownScale, parentScale;
    bool emits;
};

class ParticlesByScale : public testing::TestWithParam<EmitCase> {};

TEST_P(ParticlesByScale, OnlyWhatIsThereSparkles) {
    const auto& c = GetParam();
    auto root = std::make_unique<eng::Element>("circle");
    root->localScale = c.parentScale;
    auto* fx = root->addChild(emitter(c.loop, 30, 1.0f));
    fx->localScale = c.ownScale;
    fx->particles->play();
    for (int i = 0; i < 10; ++i) eng::advanceParticles(*root, 1.0f / 30);
    if (!c.emits) {
        EXPECT_TRUE(fx->particles->particles.empty())
            << fx->particles->particles.size() << " stray particles";
        return;
    }
    // A burst is its whole count; a loop at 30 a second has made about 10 in a third of a second.
    if (c.loop)
        EXPECT_GE(fx->particles->particles.size(), 8u);
    else
        EXPECT_EQ(fx->particles->particles.size(), 30u);
}

INSTANTIATE_TEST_SUITE_P(Cases, ParticlesByScale,
                         testing::Values(EmitCase{"loopShown", true, {1, 1, 1}, {1, 1, 1}, true},
                                         EmitCase{"loopUnderHiddenParent", true, {1, 1, 1}, {0, 0, 0}, false},
                                         EmitCase{"loopHiddenItself", true, {0, 0, 0}, {1, 1, 1}, false},
                                         EmitCase{"loopFlattenedInX", true, {1, 1, 1}, {0, 1, 1}, false},
                                         EmitCase{"loopFlattenedInY", true, {1, 0, 1}, {1, 1, 1}, false},
                                         EmitCase{"loopHalfGrown", true, {1, 1, 1}, {0.5f, 0.5f, 1}, true},
                                         EmitCase{"burstOfAVanishedTile", false, {1, 1, 1}, {0, 0, 0}, true},
                                         EmitCase{"burstShown", false, {1, 1, 1}, {1, 1, 1}, true}),
                         [](const testing::TestParamInfo<EmitCase>& i) {
                             return std::string(i.param.label);
                         });

TEST(Particles, AHiddenSparkleLetsItsLastParticlesFadeAndResumesWhenShown) {
    auto root = std::make_unique<eng::Element>("circle");
    auto* fx = root->addChild(emitter(true, 30, 1.0f));
    fx->particles->play();
    for (int i = 0; i < 15; ++i) eng::advanceParticles(*root, 1.0f / 30);
    const size_t shown = fx->particles->particles.size();
    ASSERT_GT(shown, 5u);
    root->localScale = {0, 0, 0};  // the circle is erased
    eng::advanceParticles(*root, 1.0f / 30);
    EXPECT_GT(fx->particles->particles.size(), 0u)
        << "particles already out fade, they do not vanish at once";
    EXPECT_LE(fx->particles->particles.size(), shown);
    for (int i = 0; i < 45; ++i) eng::advanceParticles(*root, 1.0f / 30);
    EXPECT_TRUE(fx->particles->particles.empty());
    EXPECT_TRUE(fx->particles->playing);  // still playing: it only has nothing to sparkle on
    root->localScale = {1, 1, 1};         // brought back by undo
    for (int i = 0; i < 10; ++i) eng::advanceParticles(*root, 1.0f / 30);
    EXPECT_GE(fx->particles->particles.size(), 8u);
}

// A sparkle first seen while its circle is hidden is warmed up to nothing.
TEST(Particles, WarmUpOfAHiddenSparkleEmitsNothing) {
    auto root = std::make_unique<eng::Element>("circle");
    root->localScale = {0, 0, 0};
    auto* fx = root->addChild(emitter(true, 50, 1.0f));
    fx->particles->warmed = false;
    fx->particles->play();
    eng::advanceParticles(*root, 0);
    EXPECT_TRUE(fx->particles->particles.empty());
}
