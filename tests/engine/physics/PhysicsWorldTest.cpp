/*
 * Exercises PhysicsWorld directly: ray, sphere and capsule queries first, then rigid bodies and
 * forces, then triggers, contacts and joints. WorldFixture gives each test an empty world and
 * helpers that add static boxes or dynamic bodies and return their ids, which the tests compare
 * with what queries and events report. Queries are checked straight after a change, without a
 * step, while motion and contact events need Step, usually through StepAll. Expected numbers come
 * from plain geometry or from free fall at 50 steps per second.
 */
#include "engine/physics/PhysicsWorld.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>
#include <gtest/gtest.h>
#include <limits>

namespace engine {
namespace {

using Id = PhysicsWorld::Id;
using Kind = PhysicsWorld::ContactEvent::Kind;
constexpr float kDt = 0.02f;

struct WorldFixture : ::testing::Test {
    PhysicsWorld world;

    // No body is set, so the collider is static; center and size are the box's middle and full
    // extents.
    Id Box(glm::vec3 center, glm::vec3 size, int layer = Layers::kDefault, bool trigger = false) {
        PhysicsWorld::ColliderDesc d;
        d.shape = ColliderShape::Box(size);
        d.position = center;
        d.layer = layer;
        d.isTrigger = trigger;
        return world.AddCollider(d);
    }

    // The top lies at y = 0, so a 1 m box at rest on it has its centre at 0.5.
    Id Floor() { return Box({0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f}); }

    // A dynamic body with one box collider; returns the body id, the collider id in `collider`.
    Id DynamicBox(glm::vec3 position, Id* collider = nullptr, int layer = Layers::kDefault,
                  float mass = 1.0f) {
        PhysicsWorld::BodyDesc b;
        b.position = position;
        b.mass = mass;
        Id body = world.AddBody(b);
        PhysicsWorld::ColliderDesc d;
        d.shape = ColliderShape::Box({1.0f, 1.0f, 1.0f});
        // The collider's own position is left at its default, centring the box on the body. The
        // layer belongs to the collider, not to the body.
        d.body = body;
        d.layer = layer;
        Id c = world.AddCollider(d);
        if (collider)
            *collider = c;
        return body;
    }

    std::vector<PhysicsWorld::ContactEvent> StepAll(int steps) {
        std::vector<PhysicsWorld::ContactEvent> all;
        for (int i = 0; i < steps; ++i) {
            world.Step(kDt);
            // Events are copied after each step because the exact counts in the tests need each
            // one gathered once, from the step that raised it.
            all.insert(all.end(), world.Events().begin(), world.Events().end());
        }
        return all;
    }

    static int Count(const std::vector<PhysicsWorld::ContactEvent>& events, Kind kind) {
        int n = 0;
        for (const auto& e : events)
            n += e.kind == kind;
        return n;
    }
};

// --- queries ---

TEST_F(WorldFixture, RaycastReportsNearestHitWithPointNormalAndDistance) {
    // The front face is at 5 - 1 = 4, which gives the distance of 4 below and makes a limit of 3.9
    // fall just short. The normal points back at the ray.
    Id near = Box({0, 0, 5}, {2, 2, 2});
    Box({0, 0, 10}, {2, 2, 2});
    auto hit = world.Raycast({0, 0, 0}, {0, 0, 1}, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, near);
    EXPECT_EQ(hit->body, PhysicsWorld::kNone);
    EXPECT_NEAR(hit->distance, 4.0f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 4.0f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, 3.9f)) << "box beyond max distance";
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, -1}, 100.0f));
}

// A collider is hit exactly when its own layer is in the mask, whatever the layer of anything
// else: Bullet's own two-way group/mask test must not leak into queries.
TEST_F(WorldFixture, RaycastMaskTestsOnlyTheTargetLayer) {
    // Three boxes in a row on different layers, so the nearest one left by the mask shows exactly
    // which layers were let through: Default and Player together must give the wall at 6, not the
    // player at 9.
    Id bodyPart = Box({0, 0, 3}, {1, 1, 1}, Layers::kBodyPart);
    Id wall = Box({0, 0, 6}, {1, 1, 1}, Layers::kDefault);
    Id player = Box({0, 0, 9}, {1, 1, 1}, Layers::kPlayer);
    struct Case {
        LayerMask mask;
        Id expected;
    } cases[] = {
        {Layers::kAll, bodyPart},
        {Layers::GetMask("Default", "BodyPart"), bodyPart},
        {Layers::GetMask("Default"), wall},
        {Layers::GetMask("Player"), player},
        {Layers::GetMask("Default", "Player"), wall},
        {Layers::GetMask("Water"), PhysicsWorld::kNone},
        {0u, PhysicsWorld::kNone},
    };
    for (const auto& c : cases) {
        PhysicsWorld::QueryFilter f;
        f.mask = c.mask;
        auto hit = world.Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, f);
        EXPECT_EQ(hit ? hit->collider : PhysicsWorld::kNone, c.expected) << "mask " << c.mask;
        // The sphere of radius 0.2 fits well within each box's 0.5 half width, so it must meet the
        // same box as the ray.
        auto sweep = world.SphereCast({0, 0, 0}, 0.2f, {0, 0, 1}, 100.0f, f);
        EXPECT_EQ(sweep ? sweep->collider : PhysicsWorld::kNone, c.expected) << "sphere, mask " << c.mask;
    }
}

// A long tilted slab has bounds that the ray enters first, but a box behind those bounds is nearer.
TEST_F(WorldFixture, RaycastFindsTheTrueNearestWhenBoundsOverlap) {
    PhysicsWorld::ColliderDesc slab;
    slab.shape = ColliderShape::Box({0.2f, 30, 30});
    slab.position = {0, 0, 15};
    // Turned by 30 degrees, the slab reaches about 15 * cos 30 = 13 m either way in z, so its
    // bounds begin near z = 2. That is before the small box's face at 4.5, although the slab
    // itself crosses the ray only near 15. Stopping at the first bounds entered would return the
    // wrong collider.
    slab.rotation = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
    Id tilted = world.AddCollider(slab);
    Id small = Box({0, 0, 5}, {1, 1, 1});
    auto hit = world.Raycast({0, 0, 0}, {0, 0, 1}, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, small);
    // With the small box gone the slab must be found, which shows it was a real candidate in the
    // first cast.
    world.RemoveCollider(small);
    hit = world.Raycast({0, 0, 0}, {0, 0, 1}, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, tilted);
    EXPECT_NEAR(hit->distance, 15.0f, 0.2f);
}

TEST_F(WorldFixture, IgnoreRaycastLayerIsLeftOutOfTheDefaultMask) {
    // This box would win at distance 2.5 if the default filter covered its layer.
    Box({0, 0, 3}, {1, 1, 1}, Layers::kIgnoreRaycast);
    Id behind = Box({0, 0, 6}, {1, 1, 1});
    auto hit = world.Raycast({0, 0, 0}, {0, 0, 1}, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, behind);
}

TEST_F(WorldFixture, TriggersAreSeenOnlyWhenAsked) {
    Id trigger = Box({0, 0, 3}, {1, 1, 1}, Layers::kDefault, true);
    Id wall = Box({0, 0, 6}, {1, 1, 1});
    // The default filter passes over triggers; Collide makes them count like solid colliders, for
    // rays, sweeps and overlaps alike.
    PhysicsWorld::QueryFilter with;
    with.triggers = PhysicsWorld::TriggerInteraction::Collide;
    EXPECT_EQ(world.Raycast({0, 0, 0}, {0, 0, 1}, 100.0f)->collider, wall);
    EXPECT_EQ(world.Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, with)->collider, trigger);
    EXPECT_EQ(world.SphereCast({0, 0, 0}, 0.3f, {0, 0, 1}, 100.0f)->collider, wall);
    EXPECT_EQ(world.SphereCast({0, 0, 0}, 0.3f, {0, 0, 1}, 100.0f, with)->collider, trigger);
    EXPECT_TRUE(world.OverlapSphere({0, 0, 3}, 0.2f).empty());
    EXPECT_EQ(world.OverlapSphere({0, 0, 3}, 0.2f, with), std::vector<Id>{trigger});
}

TEST_F(WorldFixture, RaycastAllListsEveryHitNearestFirst) {
    // The farthest box is added first, so the expected order can only come from sorting by
    // distance, not from the order of creation.
    Id c = Box({0, 0, 9}, {1, 1, 1});
    Id a = Box({0, 0, 3}, {1, 1, 1});
    Id b = Box({0, 0, 6}, {1, 1, 1}, Layers::kBodyPart);
    auto hits = world.RaycastAll({0, 0, 0}, {0, 0, 1}, 100.0f);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider, a);
    EXPECT_EQ(hits[1].collider, b);
    EXPECT_EQ(hits[2].collider, c);
    EXPECT_NEAR(hits[1].distance, 5.5f, 1e-3f);
    PhysicsWorld::QueryFilter f;
    f.mask = Layers::GetMask("Default");
    // The mask takes away b alone, the one box on another layer.
    EXPECT_EQ(world.RaycastAll({0, 0, 0}, {0, 0, 1}, 100.0f, f).size(), 2u);
}

TEST_F(WorldFixture, SphereCastHitsWhatTheThinRayMisses) {
    // The box starts at x = 0.35, so it lies beyond a ray or a 0.2 sphere along x = 0 but within
    // reach of a 0.5 sphere.
    Box({0.6f, 0, 5}, {0.5f, 0.5f, 0.5f});
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, 100.0f));
    auto hit = world.SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 100.0f);
    ASSERT_TRUE(hit);
    // The distance is how far the sphere's centre travels. It touches the near edge at (0.35,
    // 4.75), so it stops at 4.75 - sqrt(0.5^2 - 0.35^2), about 4.39, and not at the face's own
    // 4.75.
    EXPECT_GT(hit->distance, 4.0f);
    EXPECT_LT(hit->distance, 4.75f);
    EXPECT_FALSE(world.SphereCast({0, 0, 0}, 0.2f, {0, 0, 1}, 100.0f));
}

TEST_F(WorldFixture, OverlapCapsuleFindsTouchedCollidersByMask) {
    Id wall = Box({0, 1, 1}, {2, 2, 0.2f});
    Id part = Box({0, 3, 0}, {0.4f, 0.4f, 0.4f}, Layers::kBodyPart);
    Box({5, 1, 0}, {1, 1, 1}); // far away
    PhysicsWorld::QueryFilter all;
    all.mask = Layers::kAll;
    // The capsule's axis runs at z = 0.5, which is 0.4 from the wall's face at 0.9 and 0.3 from
    // the part's at 0.2, both under the 0.5 radius.
    auto found = world.OverlapCapsule({0, 0.5f, 0.5f}, {0, 3, 0.5f}, 0.5f, all);
    // The test does not depend on the order of overlap results, so they are sorted; the wall was
    // created first and is expected to have the lower id.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<Id>{wall, part}));
    PhysicsWorld::QueryFilter onlyDefault;
    onlyDefault.mask = Layers::GetMask("Default");
    EXPECT_EQ(world.OverlapCapsule({0, 0.5f, 0.5f}, {0, 3, 0.5f}, 0.5f, onlyDefault), std::vector<Id>{wall});
    EXPECT_TRUE(world.OverlapCapsule({0, 0.5f, -2}, {0, 3, -2}, 0.5f, all).empty());

    // The yes-or-no form answers the same by mask, triggers and bad input.
    PhysicsWorld::QueryFilter onlyParts;
    onlyParts.mask = Layers::GetMask("BodyPart");
    EXPECT_TRUE(world.CheckCapsule({0, 0.5f, 0.5f}, {0, 3, 0.5f}, 0.5f, onlyDefault));
    EXPECT_TRUE(world.CheckCapsule({0, 0.5f, 0.5f}, {0, 3, 0.5f}, 0.5f, onlyParts));
    // Lowering the upper end to 1.5 puts the capsule's top at y = 2, below the part's underside at
    // 2.8.
    EXPECT_FALSE(world.CheckCapsule({0, 0.5f, 0.5f}, {0, 1.5f, 0.5f}, 0.5f, onlyParts)) << "the wall only";
    EXPECT_TRUE(world.CheckCapsule({0, 0.5f, 0.5f}, {0, 1.5f, 0.5f}, 0.5f, onlyDefault));
    EXPECT_FALSE(world.CheckCapsule({0, 0.5f, -2}, {0, 3, -2}, 0.5f, all));
    EXPECT_FALSE(world.CheckCapsule({0, 0.5f, 0.5f}, {0, 3, 0.5f}, -1.0f, all));
    Box({0, 1, -4}, {1, 1, 1}, Layers::kDefault, true); // a trigger
    EXPECT_FALSE(world.CheckCapsule({0, 0.5f, -4}, {0, 2, -4}, 0.3f, all)) << "triggers ignored";
    all.triggers = QueryTriggerInteraction::Collide;
    EXPECT_TRUE(world.CheckCapsule({0, 0.5f, -4}, {0, 2, -4}, 0.3f, all));
}

TEST_F(WorldFixture, SkipFilterHidesChosenColliders) {
    Id own = Box({0, 0, 3}, {1, 1, 1});
    Id other = Box({0, 0, 6}, {1, 1, 1});
    PhysicsWorld::QueryFilter f;
    // Returning true from skip hides that collider, and the query goes on to what lies behind it.
    f.skip = [own](Id id) { return id == own; };
    EXPECT_EQ(world.Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, f)->collider, other);
}

TEST_F(WorldFixture, MeshColliderIsHitAndBadTrianglesAreDropped) {
    MeshData mesh;
    mesh.positions = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    // Index 99 is past the four positions, and 1, 1, 2 repeats a corner, so that triangle has no
    // area. The two good triangles still make a 10 by 10 square.
    mesh.submeshes = {{0, 2, 1, 0, 3, 2, 0, 1, 99, 1, 1, 2}}; // the last two triangles are invalid
    PhysicsWorld::ColliderDesc d;
    d.shape = ColliderShape::Mesh(mesh);
    d.position = {0, 1, 0};
    Id id = world.AddCollider(d);
    ASSERT_NE(id, PhysicsWorld::kNone);
    auto hit = world.Raycast({1, 10, 1}, {0, -1, 0}, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, id);
    EXPECT_NEAR(hit->point.y, 1.0f, 1e-3f);
    // Just the size of the normal's y is compared, so either side of the flat mesh may count as
    // its front.
    EXPECT_NEAR(std::abs(hit->normal.y), 1.0f, 1e-3f);

    MeshData broken;
    broken.positions = {{0, 0, 0}, {1, 0, 0}};
    // Index 2 is out of range for two positions, which leaves no valid triangle, and a mesh
    // without any is refused as a collider.
    broken.submeshes = {{0, 1, 2}};
    d.shape = ColliderShape::Mesh(broken);
    EXPECT_EQ(world.AddCollider(d), PhysicsWorld::kNone);
}

TEST_F(WorldFixture, BadInputFindsNothingAndCreatesNothing) {
    Box({0, 0, 3}, {1, 1, 1});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(world.Raycast({nan, 0, 0}, {0, 0, 1}, 100.0f));
    // A zero direction has no heading to normalise, so the ray finds nothing instead of producing
    // NaN.
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 0}, 100.0f));
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, nan, 1}, 100.0f));
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, -1.0f));
    EXPECT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, inf)) << "an endless ray is cut, not refused";
    EXPECT_FALSE(world.SphereCast({0, 0, 0}, -1.0f, {0, 0, 1}, 10.0f));
    EXPECT_TRUE(world.OverlapSphere({0, 0, 3}, nan).empty());
    PhysicsWorld::ColliderDesc d;
    d.position = {nan, 0, 0};
    EXPECT_EQ(world.AddCollider(d), PhysicsWorld::kNone);
    d.position = {0, 0, 0};
    d.body = 12345;
    EXPECT_EQ(world.AddCollider(d), PhysicsWorld::kNone);
    // These calls have nothing to check afterwards: it is enough that bad time steps and unknown
    // ids come back without a crash.
    world.Step(nan);
    world.Step(-1.0f);
    world.RemoveCollider(999);
    world.RemoveBody(999);
    world.SetVelocity(999, {1, 0, 0});
}

TEST_F(WorldFixture, HitsOnABodyNameTheChildColliderAndTheBody) {
    PhysicsWorld::BodyDesc b;
    b.position = {0, 0, 5};
    b.kinematic = true;
    Id body = world.AddBody(b);
    PhysicsWorld::ColliderDesc d;
    d.body = body;
    d.shape = ColliderShape::Box({1, 1, 1});
    // A collider's position is relative to its body, so the head is at (0, 2, 5) in the world. The
    // torso reaches up to y = 0.5, which keeps it clear of the ray at y = 2.
    d.position = {0, 2, 0};
    d.layer = Layers::kBodyPart;
    Id head = world.AddCollider(d);
    d.position = {0, 0, 0};
    d.layer = Layers::kDefault;
    Id torso = world.AddCollider(d);
    auto hit = world.Raycast({0, 2, 0}, {0, 0, 1}, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, head);
    EXPECT_EQ(hit->body, body);
    EXPECT_EQ(world.Raycast({0, 0, 0}, {0, 0, 1}, 100.0f)->collider, torso);
    PhysicsWorld::QueryFilter onlyDefault;
    onlyDefault.mask = Layers::GetMask("Default");
    // Layers are tested per collider, so the body's torso being on Default does not make its head
    // visible.
    EXPECT_FALSE(world.Raycast({0, 2, 0}, {0, 0, 1}, 100.0f, onlyDefault)) << "head is a BodyPart";

    // Removing one child must leave its sibling on the same body in place and still hit.
    world.RemoveCollider(head);
    EXPECT_FALSE(world.Raycast({0, 2, 0}, {0, 0, 1}, 100.0f));
    EXPECT_EQ(world.Raycast({0, 0, 0}, {0, 0, 1}, 100.0f)->collider, torso);
}

TEST_F(WorldFixture, MovedAndDisabledStaticCollidersAreQueriedWhereTheyAre) {
    Id box = Box({0, 0, 3}, {1, 1, 1});
    // No step is run in this test, so each change of pose, enabled state or layer must reach
    // queries at once. The new distance is 8 - 0.5 = 7.5.
    world.SetColliderPose(box, {0, 0, 8}, glm::quat(1, 0, 0, 0));
    EXPECT_NEAR(world.Raycast({0, 0, 0}, {0, 0, 1}, 100.0f)->distance, 7.5f, 1e-3f);
    world.SetColliderEnabled(box, false);
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, 100.0f));
    world.SetColliderEnabled(box, true);
    EXPECT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, 100.0f));
    world.SetColliderLayer(box, Layers::kWater);
    PhysicsWorld::QueryFilter f;
    f.mask = Layers::GetMask("Default");
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, f));
}

// --- bodies ---

TEST_F(WorldFixture, DynamicBoxFallsRestsOnTheFloorAndSleeps) {
    Id floor = Floor();
    Id collider = 0;
    Id body = DynamicBox({0, 3, 0}, &collider);
    // Six simulated seconds, enough to fall 2.5 m, come to rest and be put to sleep.
    auto events = StepAll(300);
    EXPECT_NEAR(world.BodyPosition(body).y, 0.5f, 0.05f);
    EXPECT_NEAR(glm::length(world.Velocity(body)), 0.0f, 0.05f);
    EXPECT_TRUE(world.IsSleeping(body));
    // One enter and no exit over all the steps mean the resting contact is not lost and found
    // again.
    ASSERT_EQ(Count(events, Kind::CollisionEnter), 1);
    EXPECT_EQ(Count(events, Kind::CollisionExit), 0);
    for (const auto& e : events)
        if (e.kind == Kind::CollisionEnter) {
            // Either collider may be reported as a or b, so the pair is compared without regard to
            // order.
            EXPECT_EQ(std::minmax(e.a, e.b), std::minmax(floor, collider));
            EXPECT_GT(std::abs(e.normal.y), 0.9f);
        }
}

TEST_F(WorldFixture, KinematicBodyHoldsStillUntilSwitchedToDynamic) {
    Id body = DynamicBox({0, 5, 0});
    world.SetKinematic(body, true);
    StepAll(50);
    EXPECT_FLOAT_EQ(world.BodyPosition(body).y, 5.0f);
    world.SetKinematic(body, false);
    // Half a second of free fall is about 1.2 m, which takes the body from 5 to below 4.
    StepAll(25);
    EXPECT_LT(world.BodyPosition(body).y, 4.0f);
    world.SetKinematic(body, true);
    // Read after the switch back to kinematic: the speed gained while falling must not carry the
    // body on.
    float y = world.BodyPosition(body).y;
    StepAll(25);
    EXPECT_FLOAT_EQ(world.BodyPosition(body).y, y);
    world.MoveKinematic(body, {2, y, 0}, glm::quat(1, 0, 0, 0));
    // The move is given as a target, and the step that follows is expected to reach it in full.
    world.Step(kDt);
    EXPECT_FLOAT_EQ(world.BodyPosition(body).x, 2.0f);
}

TEST_F(WorldFixture, KinematicBodyPushesDynamicOnes) {
    Floor();
    PhysicsWorld::BodyDesc k;
    k.kinematic = true;
    k.position = {-2, 0.5f, 0};
    Id pusher = world.AddBody(k);
    PhysicsWorld::ColliderDesc d;
    d.shape = ColliderShape::Box({1, 1, 1});
    d.body = pusher;
    world.AddCollider(d);
    Id box = DynamicBox({0, 0.5f, 0});
    StepAll(10);
    for (int i = 1; i <= 50; ++i) {
        // The pusher advances 0.05 m per step, or 2.5 m/s, and ends at x = 0.5 with its front face
        // at 1. The box, 0.5 from centre to face, must therefore have been driven to about 1.5 or
        // further.
        world.MoveKinematic(pusher, {-2 + 0.05f * i, 0.5f, 0}, glm::quat(1, 0, 0, 0));
        world.Step(kDt);
    }
    EXPECT_GT(world.BodyPosition(box).x, 0.8f);
}

TEST_F(WorldFixture, ForceModesChangeVelocityAsTheirNamesSay) {
    // Without gravity, the push is the one thing that can change the velocity.
    world.SetGravity({0, 0, 0});
    struct Case {
        PhysicsWorld::ForceMode mode;
        float expected; // velocity after one step for a push of 4 on a mass of 2
    } cases[] = {
        {PhysicsWorld::ForceMode::Force, 4.0f / 2.0f * kDt},
        {PhysicsWorld::ForceMode::Acceleration, 4.0f * kDt},
        {PhysicsWorld::ForceMode::Impulse, 4.0f / 2.0f},
        {PhysicsWorld::ForceMode::VelocityChange, 4.0f},
    };
    float x = 0.0f;
    for (const auto& c : cases) {
        Id body = DynamicBox({x, 0, 0}, nullptr, Layers::kDefault, 2.0f);
        // Bodies from earlier cases stay in the world, so each new one is put 10 m away to keep
        // them from touching.
        x += 10.0f;
        world.AddForce(body, {0, 0, 4}, c.mode);
        world.Step(kDt);
        EXPECT_NEAR(world.Velocity(body).z, c.expected, 1e-4f) << static_cast<int>(c.mode);
        // Force and Acceleration act through the step, giving 0.04 and 0.08 here, and must be
        // cleared after it. Left in place, they would double on this second step.
        world.Step(kDt);
        EXPECT_NEAR(world.Velocity(body).z, c.expected, 1e-4f) << "a force lasts one step only";
    }
}

TEST_F(WorldFixture, ExplosionPushesAwayWithinItsRadiusOnly) {
    world.SetGravity({0, 0, 0});
    Id near = DynamicBox({2, 0, 0});
    Id far = DynamicBox({20, 0, 0});
    world.AddExplosionForce(near, 10.0f, {0, 0, 0}, 5.0f, 0.0f, PhysicsWorld::ForceMode::VelocityChange);
    world.AddExplosionForce(far, 10.0f, {0, 0, 0}, 5.0f, 0.0f, PhysicsWorld::ForceMode::VelocityChange);
    // The push fades linearly with distance: 10 * (1 - 2 / 5) = 6 at 2 m, and nothing at 20 m. No
    // step is needed, as a velocity change shows at once.
    EXPECT_NEAR(world.Velocity(near).x, 10.0f * (1.0f - 2.0f / 5.0f), 1e-4f);
    EXPECT_EQ(world.Velocity(far), glm::vec3(0.0f));
    Id lifted = DynamicBox({0, 0, 2});
    // The body lies straight along +z from the centre, so without the modifier of 2 it would get
    // no upward speed at all.
    world.AddExplosionForce(lifted, 10.0f, {0, 0, 0}, 5.0f, 2.0f, PhysicsWorld::ForceMode::VelocityChange);
    EXPECT_GT(world.Velocity(lifted).y, 1.0f) << "the upwards modifier lifts";
}

TEST_F(WorldFixture, FrozenRotationIgnoresTorqueAndGravitySwitchWorks) {
    Id body = DynamicBox({0, 10, 0});
    world.SetConstraints(body, PhysicsWorld::kFreezeRotation);
    world.SetUseGravity(body, false);
    // A large impulse that would spin a free body; with rotation frozen, none of it may appear as
    // angular velocity.
    world.AddTorque(body, {0, 50, 0}, PhysicsWorld::ForceMode::Impulse);
    StepAll(10);
    EXPECT_NEAR(glm::length(world.AngularVelocity(body)), 0.0f, 1e-5f);
    EXPECT_NEAR(world.BodyPosition(body).y, 10.0f, 1e-4f);
    world.SetUseGravity(body, true);
    // Ten steps of gravity drop the body about 0.2 m, just enough to tell from the 9.9 limit.
    StepAll(10);
    EXPECT_LT(world.BodyPosition(body).y, 9.9f);
}

// --- triggers and contacts ---

TEST_F(WorldFixture, BodyFallingThroughATriggerEntersAndExitsOnce) {
    Id trigger = Box({0, 5, 0}, {4, 1, 4}, Layers::kWater, true);
    Id collider = 0;
    Id body = DynamicBox({0, 8, 0}, &collider);
    // The trigger fills y from 4.5 to 5.5 and there is no floor, so 1.6 s of falling carries the
    // box right through and out below.
    auto events = StepAll(80);
    EXPECT_LT(world.BodyPosition(body).y, 2.0f) << "a trigger does not stop anything";
    ASSERT_EQ(Count(events, Kind::TriggerEnter), 1);
    ASSERT_EQ(Count(events, Kind::TriggerExit), 1);
    EXPECT_EQ(Count(events, Kind::CollisionEnter), 0);
    EXPECT_EQ(events[0].kind, Kind::TriggerEnter);
    EXPECT_EQ(std::minmax(events[0].a, events[0].b), std::minmax(trigger, collider));
}

TEST_F(WorldFixture, StaticTriggerSeesACharacterCapsuleButNotAnotherStaticCollider) {
    Box({0, 0, 0}, {4, 4, 4}, Layers::kDefault, true);
    Box({0, 0, 0}, {1, 1, 1}); // static inside the trigger: no event
    PhysicsWorld::ColliderDesc cc;
    cc.shape = ColliderShape::Capsule(0.5f, 2.0f);
    // The capsule has no body either; this flag is what sets it apart from the static box, whose
    // overlap with the trigger is expected to stay silent.
    cc.character = true;
    cc.layer = Layers::kPlayer;
    cc.position = {10, 0, 0};
    Id capsule = world.AddCollider(cc);
    EXPECT_TRUE(StepAll(3).empty());
    // Moving the pose raises nothing by itself; the next steps find the overlap. Two steps with a
    // single event also show that enter is not repeated while the capsule stays inside.
    world.SetColliderPose(capsule, {1, 0, 0}, glm::quat(1, 0, 0, 0));
    auto in = StepAll(2);
    ASSERT_EQ(in.size(), 1u);
    EXPECT_EQ(in[0].kind, Kind::TriggerEnter);
    world.SetColliderPose(capsule, {10, 0, 0}, glm::quat(1, 0, 0, 0));
    auto out = StepAll(2);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, Kind::TriggerExit);
}

TEST_F(WorldFixture, LayerMatrixStopsCollisionsAndTheirEvents) {
    Floor();
    Id body = DynamicBox({0, 2, 0}, nullptr, Layers::kProjectile);
    // Both colliders already exist, so the change has to apply to them and not just to ones added
    // later.
    world.SetLayerCollision(Layers::kProjectile, Layers::kDefault, false);
    EXPECT_FALSE(world.GetLayerCollision(Layers::kDefault, Layers::kProjectile)) << "the matrix is symmetric";
    EXPECT_TRUE(world.GetLayerCollision(Layers::kProjectile, Layers::kProjectile));
    auto events = StepAll(60);
    EXPECT_LT(world.BodyPosition(body).y, -1.0f) << "fell through the floor";
    EXPECT_TRUE(events.empty());
}

TEST_F(WorldFixture, RemovedColliderGetsNoExitAndTheOtherSideCarriesOn) {
    Id trigger = Box({0, 0, 0}, {4, 4, 4}, Layers::kDefault, true);
    world.SetGravity({0, 0, 0});
    Id c1 = 0, c2 = 0;
    DynamicBox({0, 0, 0}, &c1);
    DynamicBox({1, 0, 0}, &c2);
    // Only trigger events are counted, because the two boxes sit face to face at x = 0.5 and may
    // touch each other as well.
    EXPECT_EQ(Count(StepAll(2), Kind::TriggerEnter), 2);
    world.RemoveCollider(c1);
    auto after = StepAll(5);
    // Ids of removed colliders must not turn up in later events, where a listener could no longer
    // look them up.
    for (const auto& e : after)
        EXPECT_TRUE(e.a != c1 && e.b != c1);
    EXPECT_TRUE(after.empty()) << "the other box is still inside";
    // The same holds from the other side: removing the trigger with a box still inside sends that
    // box no exit.
    world.RemoveCollider(trigger);
    EXPECT_TRUE(StepAll(2).empty());
}

TEST_F(WorldFixture, RemovingABodyKeepsItsCollidersAsStaticOnes) {
    Id collider = 0;
    Id body = DynamicBox({0, 0, 5}, &collider);
    // The collider outlives its body and stays where the body was, so the ray still meets it near
    // z = 5.
    world.RemoveBody(body);
    EXPECT_FALSE(world.HasBody(body));
    EXPECT_EQ(world.ColliderBody(collider), PhysicsWorld::kNone);
    auto hit = world.Raycast({0, 0, 0}, {0, 0, 1}, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, collider);
}

TEST_F(WorldFixture, JointKeepsALimbHangingFromItsAnchor) {
    PhysicsWorld::BodyDesc a;
    a.position = {0, 5, 0};
    a.kinematic = true;
    Id torso = world.AddBody(a);
    Id arm = DynamicBox({0, 3.5f, 0});
    PhysicsWorld::JointDesc j;
    j.bodyA = torso;
    j.bodyB = arm;
    // The anchor is a point in the world, 0.5 m below the torso's centre and 1 m above the arm's.
    // That 1 m is the length the joint must keep.
    j.anchor = {0, 4.5f, 0};
    j.axis = {0, -1, 0};
    Id joint = world.AddJoint(j);
    ASSERT_NE(joint, PhysicsWorld::kNone);
    // A sideways shove sets the arm swinging. Its position after 200 steps is hard to predict, so
    // the distance to the anchor is checked instead.
    world.AddForce(arm, {3, 0, 0}, PhysicsWorld::ForceMode::VelocityChange);
    StepAll(200);
    glm::vec3 p = world.BodyPosition(arm);
    EXPECT_NEAR(glm::length(p - glm::vec3(0, 4.5f, 0)), 1.0f, 0.1f) << "stays at arm's length";
    world.RemoveBody(torso); // takes the joint with it
    EXPECT_FALSE(world.HasJoint(joint));
    // One second of free fall is nearly 5 m, well past the 1 m asked for.
    StepAll(50);
    EXPECT_LT(world.BodyPosition(arm).y, p.y - 1.0f) << "falls once free";
}

} // namespace
} // namespace engine
