// Particle systems headless: emission over time, the cycle, space, shapes, forces, templates, and
// what the cameras are given to draw.
#include "engine/render/ParticleSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ParticleBatcher.h"
#include "engine/render/RenderSubsystem.h"
#include "tests/engine/render/AllocationCounter.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 50.0f; // 0.02 s: whole particles per frame at 50 per second

// Each test gets a fresh engine, a null renderer and a driver that advances time by kFrame per
// frame. The camera stands at z = -10 looking along +Z, so effects near the origin are in view.
class ParticleSystemTest : public ::testing::Test {
protected:
    ParticleSystemTest() : render(engine, std::make_unique<NullRenderer>()), driver(engine, kFrame) {
        GameObject& cam = *CreateGameObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<Camera>();
        cam.GetTransform().SetPosition({0, 0, -10});
    }

    // A system on its own object; speed 0 and a point shape unless a test says otherwise.
    ParticleSystem& Make(const char* name = "Effect", glm::vec3 position = {0, 0, 0}) {
        GameObject& go = *CreateGameObject(name);
        go.GetTransform().SetPosition(position);
        auto& ps = go.AddComponent<ParticleSystem>();
        // Start values are ranges given as lowest and highest; equal ends take the randomness out.
        ps.startSpeed = {0, 0};
        // A fixed seed keeps the random shapes and ranges the same from run to run.
        ps.SetRandomSeed(7);
        return ps;
    }

    // Rounds to whole frames, since kFrame isn't exact in binary: 0.38 s gives 19 frames, and a
    // quotient just under a whole number doesn't lose one.
    void RunSeconds(double seconds) { driver.RunFrames(std::llround(seconds / static_cast<double>(kFrame))); }

    // Declared first because the other two are constructed with it; members are built in this
    // order and destroyed in reverse.
    Engine engine;
    RenderSubsystem render;
    HeadlessDriver driver;
};

TEST_F(ParticleSystemTest, RateEmissionFillsUpToRateTimesLifetimeAndHoldsThere) {
    ParticleSystem& ps = Make();
    ps.looping = true;
    ps.duration = 5.0f;
    ps.emissionRate = 50.0f;
    ps.startLifetime = {1.0f, 1.0f};
    ps.Play();
    // Nothing has reached its 1 s lifetime yet, so the count is simply 50 x 0.5 = 25; from 1 s on
    // it levels off at 50 x 1 = 50.
    RunSeconds(0.5);
    EXPECT_NEAR(static_cast<double>(ps.ParticleCount()), 25.0, 1.0);
    RunSeconds(1.5);
    EXPECT_NEAR(static_cast<double>(ps.ParticleCount()), 50.0, 1.0) << "births and deaths balance";
    RunSeconds(4.0);
    EXPECT_NEAR(static_cast<double>(ps.ParticleCount()), 50.0, 1.0) << "the loop keeps emitting";
    EXPECT_TRUE(ps.IsEmitting());

    ps.maxParticles = 20; // a cap stops births, not lives
    // Longer than one lifetime, so all the particles above the cap have died and new ones have
    // been born only up to 20.
    RunSeconds(1.5);
    EXPECT_EQ(ps.ParticleCount(), 20u);
}

TEST_F(ParticleSystemTest, BurstsFireAtTheirTimeOncePerCycle) {
    ParticleSystem& ps = Make();
    ps.looping = true;
    ps.duration = 1.0f;
    ps.startLifetime = {0.3f, 0.3f};
    // Each burst is a time within the cycle and a number of particles.
    ps.bursts = {{0.0f, 10.0f}, {0.5f, 4.0f}};
    ps.Play();
    driver.RunFrames(1);
    EXPECT_EQ(ps.ParticleCount(), 10u) << "the burst at 0 fires on the first frame";
    RunSeconds(0.38); // t = 0.40: the first burst has died, the second not yet fired
    EXPECT_EQ(ps.ParticleCount(), 0u);
    RunSeconds(0.2); // t = 0.60
    EXPECT_EQ(ps.ParticleCount(), 4u);
    // The four born at 0.5 died at 0.8, so the ten seen here all come from the second cycle's
    // burst at 0.
    RunSeconds(0.42); // t = 1.02: the next cycle
    EXPECT_EQ(ps.ParticleCount(), 10u);

    ps.Play(); // restarts the cycle: the burst at 0 fires again at once
    // The second cycle's ten are at most 0.04 s old against a life of 0.3 s, so they are still
    // there to be counted with the new ten.
    driver.RunFrames(1);
    EXPECT_EQ(ps.ParticleCount(), 20u) << "Play keeps the particles alive and fires the burst again";
}

TEST_F(ParticleSystemTest, NonLoopingSystemStopsEmittingAfterItsDurationAndPlaysUntilTheLastDies) {
    ParticleSystem& ps = Make();
    ps.duration = 0.5f;
    // 20 a second for 0.5 s gives the ten particles expected below; looping is left at its
    // default, which this test needs to be off.
    ps.emissionRate = 20.0f;
    ps.startLifetime = {1.0f, 1.0f};
    EXPECT_FALSE(ps.IsPlaying());
    ps.Play();
    RunSeconds(0.4);
    EXPECT_TRUE(ps.IsEmitting());
    RunSeconds(0.2);
    EXPECT_FALSE(ps.IsEmitting());
    // Playing outlasts emitting: it stays true as long as a particle is alive.
    EXPECT_TRUE(ps.IsPlaying());
    EXPECT_NEAR(static_cast<double>(ps.ParticleCount()), 10.0, 1.0);
    RunSeconds(1.0); // t = 1.6: the last one, born at 0.5, died at 1.5
    EXPECT_EQ(ps.ParticleCount(), 0u);
    EXPECT_FALSE(ps.IsPlaying());
}

TEST_F(ParticleSystemTest, StopClearAndTheEmissionGate) {
    ParticleSystem& ps = Make();
    ps.looping = true;
    ps.emissionRate = 50.0f;
    ps.startLifetime = {1.0f, 1.0f};
    ps.Play();
    RunSeconds(0.5);
    const std::size_t alive = ps.ParticleCount();
    ASSERT_GT(alive, 20u);

    ps.Stop(); // the live ones finish their lives
    EXPECT_FALSE(ps.IsEmitting());
    EXPECT_TRUE(ps.IsPlaying());
    // The oldest particle is at most 0.5 s old at Stop and 0.7 s after this, still short of its 1
    // s life, so the count must not change.
    RunSeconds(0.2);
    EXPECT_EQ(ps.ParticleCount(), alive) << "none born, none old enough to die";
    RunSeconds(1.0);
    EXPECT_EQ(ps.ParticleCount(), 0u);
    EXPECT_FALSE(ps.IsPlaying());

    ps.Play();
    RunSeconds(0.2);
    ps.Stop(true);
    EXPECT_EQ(ps.ParticleCount(), 0u) << "Stop(true) empties at once";
    EXPECT_FALSE(ps.IsPlaying());

    ps.Play();
    RunSeconds(0.2);
    ps.Clear();
    EXPECT_EQ(ps.ParticleCount(), 0u) << "Clear empties at once";
    EXPECT_TRUE(ps.IsEmitting()) << "and emission goes on";
    // Counting starts again from empty: 50 x 0.2 = 10.
    RunSeconds(0.2);
    EXPECT_NEAR(static_cast<double>(ps.ParticleCount()), 10.0, 1.0);

    ps.SetEmissionEnabled(false);
    ps.bursts = {{0.0f, 30.0f}};
    ps.Clear();
    // Restarting the cycle makes the burst at 0 due again, so the zero below shows the gate at
    // work and not a burst already spent.
    ps.Play();
    RunSeconds(0.3);
    EXPECT_EQ(ps.ParticleCount(), 0u) << "neither the rate nor the burst emits while the gate is shut";
    ps.Emit(5);
    EXPECT_EQ(ps.ParticleCount(), 5u) << "Emit is never gated";
    // A negative count is ignored; it neither removes particles nor wraps round to a huge number.
    ps.Emit(-3);
    EXPECT_EQ(ps.ParticleCount(), 5u);
}

TEST_F(ParticleSystemTest, InactiveSystemsNeitherSimulateNorDraw) {
    ParticleSystem& ps = Make();
    ps.looping = true;
    ps.emissionRate = 50.0f;
    ps.Play();
    RunSeconds(0.2);
    ASSERT_GT(ps.ParticleCount(), 0u);
    // The frame draws what it has just simulated, so the published count matches the live one
    // exactly.
    EXPECT_EQ(render.LastFrameStats().particlesDrawn, ps.ParticleCount());

    ps.GetGameObject().SetActive(false);
    EXPECT_EQ(ps.ParticleCount(), 0u) << "going inactive stops and empties the system";
    EXPECT_FALSE(ps.IsPlaying());
    // Both calls are made while the object is inactive, and neither may leave anything behind.
    ps.Play();
    ps.Emit(10);
    RunSeconds(0.2);
    EXPECT_EQ(ps.ParticleCount(), 0u);
    EXPECT_EQ(render.LastFrameStats().particlesDrawn, 0u);

    ps.playOnAwake = true; // plays each time it becomes active again
    // No Play call is needed here: with playOnAwake set, activation starts a fresh cycle, and 0.2
    // s at 50 a second gives ten.
    ps.GetGameObject().SetActive(true);
    EXPECT_TRUE(ps.IsPlaying());
    RunSeconds(0.2);
    EXPECT_NEAR(static_cast<double>(ps.ParticleCount()), 10.0, 1.0);

    ps.SetEnabled(false);
    EXPECT_EQ(ps.ParticleCount(), 0u) << "a disabled component is off too";
}

TEST_F(ParticleSystemTest, WorldParticlesStayBehindAMovingObjectLocalOnesTravelWithIt) {
    ParticleSystem& local = Make("Local");
    ParticleSystem& world = Make("World");
    // The other system keeps the default space, which is local to its object.
    world.simulationSpace = ParticleSystem::kWorld;
    for (ParticleSystem* ps : {&local, &world}) {
        ps->startLifetime = {10.0f, 10.0f};
        // Emitted while both objects are at the origin and with zero speed, so any later
        // difference comes from moving the objects.
        ps->Emit(5);
    }
    driver.RunFrames(1);
    for (ParticleSystem* ps : {&local, &world})
        ps->GetTransform().SetPosition({5, 0, 0});
    driver.RunFrames(1);
    EXPECT_NEAR(local.WorldBounds().Center().x, 5.0f, 1e-3f);
    EXPECT_NEAR(world.WorldBounds().Center().x, 0.0f, 1e-3f);

    // What the camera is handed follows the same rule.
    Camera& cam = *Camera::Main();
    const CameraView view = cam.View();
    ParticleBatcher batcher;
    WorldBatch batch;
    batcher.Append(view, Frustum::FromViewProjection(view.ViewProjection()), -1, batch);
    // Two systems of five particles, four corners each: 2 x 5 x 4 = 40.
    ASSERT_EQ(batch.vertices.size(), 40u);
    int nearFive = 0, nearZero = 0;
    for (const WorldVertex& v : batch.vertices) {
        // The 0.2 margin is there because these are quad corners, which lie a little off the
        // particle's centre.
        if (std::abs(v.position.x - 5.0f) < 0.2f)
            ++nearFive;
        else if (std::abs(v.position.x) < 0.2f)
            ++nearZero;
    }
    EXPECT_EQ(nearFive, 20);
    EXPECT_EQ(nearZero, 20);
}

TEST_F(ParticleSystemTest, WorldSpaceBirthsSpreadAlongTheWayTheObjectMovedDuringAFrame) {
    ParticleSystem& ps = Make();
    ps.simulationSpace = ParticleSystem::kWorld;
    ps.looping = true;
    ps.emissionRate = 500.0f; // ten a frame
    ps.startLifetime = {5.0f, 5.0f};
    ps.Play();
    // One frame at rest first, so the object has a previous position to spread from; its ten
    // particles all sit at x = 0.
    driver.RunFrames(1);
    for (int frame = 1; frame <= 10; ++frame) {
        ps.GetTransform().SetPosition({static_cast<float>(frame), 0, 0}); // 50 m/s
        driver.RunFrames(1);
    }
    std::set<int> centimetres;
    float lowest = 1e9f, highest = -1e9f;
    for (const ParticleSystem::Particle& p : ps.Particles()) {
        // Rounding to centimetres counts distinct places. Ten births over each 1 m step are about
        // 10 cm apart, so eleven frames give roughly a hundred places; births only at the frame's
        // end would give eleven.
        centimetres.insert(static_cast<int>(std::lround(p.position.x * 100.0f)));
        lowest = std::min(lowest, p.position.x);
        highest = std::max(highest, p.position.x);
    }
    EXPECT_GT(centimetres.size(), 90u) << "a trail, not eleven clumps";
    // Births must lie between the old and new positions, never ahead of the object or behind its
    // start.
    EXPECT_GE(lowest, -1e-3f);
    EXPECT_LE(highest, 10.0f + 1e-3f);
}

TEST_F(ParticleSystemTest, GravityPullsDownInTheWorldAndDragSlows) {
    ParticleSystem& falling = Make("Falling");
    falling.gravityModifier = 1.0f;
    falling.startLifetime = {5.0f, 5.0f};
    // Turned on its side: gravity must still pull towards world -Y.
    falling.GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    falling.Emit(1);
    // Simulate steps this one system directly, without the driver: 100 x 0.01 = 1 s.
    for (int i = 0; i < 100; ++i)
        falling.Simulate(0.01f);
    // Particles of a local system are stored in the object's space, so the turned transform must
    // be applied before looking at world axes.
    const glm::vec3 worldPos = falling.GetTransform().TransformPoint(falling.Particles().front().position);
    // Free fall for 1 s is 4.905 m. Stepping velocity and then position overshoots by about 0.05 m
    // at this step size, hence the wide tolerance.
    EXPECT_NEAR(worldPos.y, -0.5f * 9.81f, 0.1f);
    EXPECT_NEAR(worldPos.x, 0.0f, 1e-3f);

    ParticleSystem& slowed = Make("Slowed");
    slowed.startSpeed = {10.0f, 10.0f};
    slowed.drag = 1.0f;
    slowed.startLifetime = {5.0f, 5.0f};
    slowed.Emit(1);
    for (int i = 0; i < 100; ++i)
        slowed.Simulate(0.01f);
    // The tolerance calls for true exponential decay, 10 x e^-1 = 3.679. Multiplying by 1 - drag x
    // dt each step would end at 3.660 and fail.
    EXPECT_NEAR(glm::length(slowed.Particles().front().velocity), 10.0f * std::exp(-1.0f), 1e-3f);
}

TEST_F(ParticleSystemTest, ShapesBearParticlesWhereAndWhitherTheySay) {
    struct Case {
        int shape;
        const char* what;
    };
    for (const Case c : {Case{ParticleSystem::kPoint, "point"}, Case{ParticleSystem::kSphere, "sphere"},
                         Case{ParticleSystem::kHemisphere, "hemisphere"}, Case{ParticleSystem::kCone, "cone"},
                         Case{ParticleSystem::kBox, "box"}}) {
        SCOPED_TRACE(c.what);
        ParticleSystem& ps = Make(c.what);
        ps.shape = c.shape;
        ps.shapeRadius = 2.0f;
        ps.shapeAngle = 20.0f;
        ps.shapeBox = {1, 2, 3};
        ps.startSpeed = {1.0f, 1.0f};
        // The cap must admit all 500 at once, as Emit is held to it.
        ps.maxParticles = 500;
        ps.Emit(500);
        ASSERT_EQ(ps.ParticleCount(), 500u);
        float minY = 1e9f;
        for (const ParticleSystem::Particle& p : ps.Particles()) {
            // Speed is exactly 1, so the velocity doubles as the direction.
            const glm::vec3 dir = p.velocity;
            EXPECT_NEAR(glm::length(dir), 1.0f, 1e-4f);
            switch (c.shape) {
            case ParticleSystem::kPoint:
                EXPECT_LT(glm::length(p.position), 1e-6f);
                break;
            case ParticleSystem::kSphere:
            case ParticleSystem::kHemisphere:
                EXPECT_LE(glm::length(p.position), 2.0f + 1e-4f);
                // Slightly below zero is allowed for rounding when a particle is born almost at
                // the centre.
                EXPECT_GT(glm::dot(dir, p.position), -1e-4f) << "outwards";
                if (c.shape == ParticleSystem::kHemisphere) {
                    // The dome opens towards the object's +Y.
                    EXPECT_GE(dir.y, 0.0f);
                }
                break;
            case ParticleSystem::kCone:
                // cos 20 degrees is about 0.940; a unit direction with at least that much z lies
                // inside the cone.
                EXPECT_GE(dir.z, std::cos(glm::radians(20.0f)) - 1e-4f) << "within the half-angle of +Z";
                // The cone's particles start on a flat disc of radius 2 in the XY plane, not
                // inside the cone.
                EXPECT_LE(glm::length(glm::vec2(p.position)), 2.0f + 1e-4f);
                EXPECT_NEAR(p.position.z, 0.0f, 1e-6f);
                break;
            case ParticleSystem::kBox:
                // shapeBox holds full edge lengths, so 1, 2, 3 bounds the positions at 0.5, 1 and
                // 1.5 from the centre.
                EXPECT_LE(std::abs(p.position.x), 0.5f);
                EXPECT_LE(std::abs(p.position.y), 1.0f);
                EXPECT_LE(std::abs(p.position.z), 1.5f);
                EXPECT_EQ(dir, glm::vec3(0, 0, 1));
                break;
            default:
                break;
            }
            // Tracks the most downward direction. Spread evenly over a sphere, one direction in
            // twenty has y below -0.9, about 25 of the 500, so the check after the loop isn't left
            // to luck.
            minY = std::min(minY, dir.y);
        }
        if (c.shape == ParticleSystem::kPoint || c.shape == ParticleSystem::kSphere) {
            EXPECT_LT(minY, -0.9f) << "directions cover the whole sphere";
        }
    }
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
    const auto positions = [&](int seed) {
        // Every call builds a new system, so equal results must come from the seed and not from
        // generator state carried over.
        ParticleSystem& ps = Make();
        ps.shape = ParticleSystem::kSphere;
        ps.startSpeed = {1.0f, 3.0f};
        ps.SetRandomSeed(seed);
        ps.Emit(20);
        std::vector<glm::vec3> out;
        for (const auto& p : ps.Particles())
            out.push_back(p.position + p.velocity);
        return out;
    };
    EXPECT_EQ(positions(3), positions(3));
    EXPECT_NE(positions(3), positions(4));
}

TEST_F(ParticleSystemTest, ColourAndSizeFollowTheLifetime) {
    ParticleSystem& ps = Make();
    ps.startColor = {1, 0, 0, 1};
    EXPECT_EQ(ps.ColorAt(0.7f), ps.startColor) << "no end colour: the start colour throughout";
    ps.endColor = {0, 0, 1, 0};
    // Halfway between red, opaque and blue, transparent; alpha is blended along with the colours.
    EXPECT_EQ(ps.ColorAt(0.5f), glm::vec4(0.5f, 0, 0.5f, 0.5f));
    ps.sizeOverLifetime = {1.0f, 3.0f};
    // 1 + (3 - 1) x 0.5 = 2; the result multiplies the start size.
    EXPECT_FLOAT_EQ(ps.SizeFactorAt(0.5f), 2.0f);

    // Halfway through a 1 s life the quad is twice as wide as at birth.
    ps.startSize = {0.2f, 0.2f};
    ps.Emit(1);
    ps.Simulate(0.5f);
    const CameraView view = Camera::Main()->View();
    ParticleBatcher batcher;
    WorldBatch batch;
    batcher.Append(view, Frustum::FromViewProjection(view.ViewProjection()), -1, batch);
    ASSERT_EQ(batch.vertices.size(), 4u);
    // Corners 0 and 1 share an edge, whose length is 0.2 x 2 = 0.4.
    EXPECT_NEAR(glm::length(batch.vertices[1].position - batch.vertices[0].position), 0.4f, 1e-3f);
    const glm::u8vec4 c = batch.vertices[0].color;
    // Half of 255 is 127.5, so either way of rounding is accepted.
    EXPECT_NEAR(c.r, 128, 1);
    EXPECT_EQ(c.g, 0);
    EXPECT_NEAR(c.b, 128, 1);
    EXPECT_NEAR(c.a, 128, 1);
}

TEST_F(ParticleSystemTest, StretchedQuadsLieAlongTheVelocity) {
    ParticleSystem& ps = Make();
    ps.renderMode = ParticleSystem::kStretched;
    ps.stretch = 0.1f;
    ps.startSize = {0.1f, 0.1f};
    ps.startSpeed = {10.0f, 10.0f};
    ps.shape = ParticleSystem::kBox;
    // A box of no size puts every birth at the origin yet keeps the fixed +Z direction, which the
    // point shape doesn't have.
    ps.shapeBox = {0, 0, 0};
    // Velocity along +X runs across the camera's view; left along +Z it would point straight away
    // from the camera.
    ps.GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0))); // +Z to +X
    ps.Emit(1);
    const CameraView view = Camera::Main()->View();
    ParticleBatcher batcher;
    WorldBatch batch;
    batcher.Append(view, Frustum::FromViewProjection(view.ViewProjection()), -1, batch);
    ASSERT_EQ(batch.vertices.size(), 4u);
    const glm::vec3 along = batch.vertices[3].position - batch.vertices[0].position; // tail to head
    const glm::vec3 across = batch.vertices[1].position - batch.vertices[0].position;
    // 0.1 + 0.1 x 10 = 1.1 long, while the width stays at the plain size of 0.1.
    EXPECT_NEAR(along.x, 0.1f + 0.1f * 10.0f, 1e-3f) << "size plus stretch times speed, along +X";
    EXPECT_NEAR(glm::length(across), 0.1f, 1e-4f);
    EXPECT_NEAR(across.x, 0.0f, 1e-4f);
}

TEST_F(ParticleSystemTest, SystemsSharingTextureAndBlendShareADrawAndAlphaOnesGoBackToFront) {
    auto make = [&](const char* name, glm::vec3 at, int blend, const char* texture) {
        ParticleSystem& ps = Make(name, at);
        ps.blend = blend;
        ps.texture.name = texture;
        ps.startLifetime = {5, 5};
        ps.Emit(3);
        return &ps;
    };
    // Installed before the systems are made and kept until the frame is done, so the report about
    // the missing picture is swallowed whenever it comes.
    log::SetSink([](log::Level, std::string_view, std::string_view) {}); // missing pictures are reported
    make("SparksA", {-2, 0, 0}, ParticleSystem::kAdditive, "");
    make("SparksB", {2, 0, 0}, ParticleSystem::kAdditive, "");
    make("SmokeNear", {0, 0, 0}, ParticleSystem::kAlpha, "");
    make("SmokeFar", {0, 0, 20}, ParticleSystem::kAlpha, "Effects/NoSuchPicture");
    make("Behind", {0, 0, -30}, ParticleSystem::kAdditive, "");
    ParticleSystem* otherLayer = make("OtherLayer", {0, 1, 0}, ParticleSystem::kAdditive, "");
    otherLayer->GetGameObject().SetLayer(5);
    // Every layer bit set except 5, the layer given to the last system.
    Camera::Main()->cullingMask = ~(1 << 5);
    driver.RunFrames(1);
    log::SetSink({});
    const RenderStats& stats = render.LastFrameStats();
    EXPECT_EQ(stats.particleSystemsDrawn, 4u) << "one behind the camera, one on a layer it does not draw";
    // Four visible systems of three particles each.
    EXPECT_EQ(stats.particlesDrawn, 12u);
    EXPECT_EQ(stats.worldDrawCalls, 2u) << "both alpha systems fall back to the dot: one draw; sparks: one";

    const CameraView view = Camera::Main()->View();
    ParticleBatcher batcher;
    WorldBatch batch;
    batcher.Append(view, Frustum::FromViewProjection(view.ViewProjection()), -1, batch);
    ASSERT_GE(batch.commands.size(), 2u);
    EXPECT_EQ(batch.commands.front().blend, WorldBlend::Alpha) << "alpha first";
    // From z = -10 the far smoke is 30 away and the near 10. It was created later, so creation
    // order alone would put it second.
    EXPECT_NEAR(batch.vertices.front().position.z, 20.0f, 0.2f) << "the far smoke before the near";
    EXPECT_EQ(batch.commands.back().blend, WorldBlend::Additive);
}

TEST_F(ParticleSystemTest, SteadySimulationAndBatchingAllocateNothing) {
    std::vector<ParticleSystem*> systems;
    for (int i = 0; i < 4; ++i) {
        ParticleSystem& ps = Make("Steady", {static_cast<float>(i), 0, 0});
        ps.looping = true;
        ps.emissionRate = 200.0f;
        ps.bursts = {{0.1f, 20.0f}};
        // The four systems cover both blends with both render modes; simulation space changes
        // along with blend.
        ps.blend = i % 2;
        ps.renderMode = i / 2;
        ps.startSpeed = {1, 2};
        ps.simulationSpace = i % 2;
        ps.Play();
        systems.push_back(&ps);
    }
    const CameraView view = Camera::Main()->View();
    const Frustum frustum = Frustum::FromViewProjection(view.ViewProjection());
    // Batcher and batch live outside both loops so that their storage is reused; building them per
    // frame would allocate each time.
    ParticleBatcher batcher;
    WorldBatch batch;
    // Lets the particle and vertex buffers grow to their largest size, bursts included, before
    // counting begins.
    for (int frame = 0; frame < 250; ++frame) { // warm up: five whole cycles
        ParticleSystem::SimulateAll(kFrame);
        batch.Clear();
        batcher.Append(view, frustum, -1, batch);
    }
    // Only the code under test may run between start and stop; a test assertion in there could
    // allocate and be counted.
    testing::StartCountingAllocations();
    for (int frame = 0; frame < 100; ++frame) {
        ParticleSystem::SimulateAll(kFrame);
        batch.Clear();
        batcher.Append(view, frustum, -1, batch);
    }
    const std::size_t allocations = testing::StopCountingAllocations();
    // Shows that there was real work in the last frame, since an empty batch would also allocate
    // nothing.
    EXPECT_GT(batch.QuadCount(), 500u);
    EXPECT_EQ(allocations, 0u);
}

TEST_F(ParticleSystemTest, TemplatesNameTheTypeAndItsFieldsAndBadValuesAreTamed) {
    // Nearly every field is extreme on purpose: a looping cycle of zero length, a lifetime range
    // written high to low, a burst far above the cap, a huge rate and a shape number outside the
    // known ones.
    const nlohmann::json doc = nlohmann::json::parse(R"({
        "name": "Explosion",
        "components": [{"type": "ParticleSystem", "fields": {
            "duration": 0.0, "looping": true, "playOnAwake": true, "maxParticles": 64,
            "startLifetime": [2.0, 0.5], "bursts": [[0.0, 1000.0]], "emissionRate": 1e9,
            "shape": 42, "blend": 1, "randomSeed": 9}}]})");
    std::vector<std::string> warnings;
    // The sink holds a reference to the local list, so it has to be replaced before the test ends.
    log::SetSink([&](log::Level level, std::string_view, std::string_view line) {
        if (level >= log::Level::Warning)
            warnings.emplace_back(line);
    });
    const Handle<GameObject> root = Instantiate(Template::FromJson(doc));
    log::SetSink({});
    ASSERT_TRUE(root);
    ParticleSystem* ps = root->GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->bursts, std::vector<glm::vec2>{glm::vec2(0, 1000)});
    EXPECT_EQ(ps->blend, ParticleSystem::kAdditive);
    EXPECT_TRUE(ps->IsPlaying()) << "playOnAwake";
    // One warning in all, and it names the template so that its writer can find it.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Explosion"), std::string::npos);

    RunSeconds(1.0); // a zero-length looping cycle and an absurd rate neither hang nor overflow
    // The rate and the burst of 1000 both ask for far more, so the count sits exactly at
    // maxParticles.
    EXPECT_EQ(ps->ParticleCount(), 64u);
    for (const auto& p : ps->Particles()) {
        // The reversed range still gives lifetimes between its two ends.
        EXPECT_GE(p.lifetime, 0.5f);
        EXPECT_LE(p.lifetime, 2.0f);
    }
}

} // namespace
} // namespace engine
