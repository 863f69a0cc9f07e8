// Sweeps that start touching or inside a collider, and zero-length sweeps: what a projectile's
// per-step sphere sweep meets at its very start.
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace engine {
namespace {

using Id = PhysicsWorld::Id;

// The fixture is built anew for each test, so a test gets a fresh world with these four colliders.
// Along the z axis the block spans 4 to 6, the limb -2.2 to -1.8 and the wall -5.1 to -4.9; the
// expected distances below are worked out from those faces, so moving a collider changes them.
struct SweepWorld : ::testing::Test {
    PhysicsWorld world;
    Id block = PhysicsWorld::kNone; // 2 m cube around (0, 0, 5)
    Id wall = PhysicsWorld::kNone;  // behind the start points, at z = -5
    Id floor = PhysicsWorld::kNone; // a triangle-mesh floor at y = 0 around x = 20
    Id limb = PhysicsWorld::kNone;  // a kinematic body part around (0, 0, -2)

    void SetUp() override {
        block = Box({0, 0, 5}, {2, 2, 2});
        wall = Box({0, 0, -5}, {4, 4, 0.2f});
        MeshData mesh;
        // The floor and the upright wall have their own four vertices each, with the two along
        // their common edge repeated. Positions are local: the collider sits at x = 20, so local x
        // = 5 is the wall at x = 25.
        mesh.positions = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5},
                          {5, 0, -5},  {5, 2, -5}, {5, 2, 5}, {5, 0, 5}};
        // The winding matters: 0, 2, 1 gives a normal pointing up and 4, 6, 5 one pointing to -x,
        // towards the sphere that rolls at the wall.
        mesh.submeshes = {{0, 2, 1, 0, 3, 2, 4, 6, 5, 4, 7, 6}}; // the floor and a wall at x = 25
        PhysicsWorld::ColliderDesc m;
        m.shape = ColliderShape::Mesh(mesh);
        m.position = {20, 0, 0};
        floor = world.AddCollider(m);
        PhysicsWorld::BodyDesc b;
        b.position = {0, 0, -2};
        b.kinematic = true;
        Id body = world.AddBody(b);
        PhysicsWorld::ColliderDesc part;
        part.shape = ColliderShape::Box({0.4f, 0.4f, 0.4f});
        part.body = body;
        part.layer = Layers::kBodyPart;
        limb = world.AddCollider(part);
    }

    Id Box(glm::vec3 center, glm::vec3 size) {
        PhysicsWorld::ColliderDesc d;
        d.shape = ColliderShape::Box(size);
        d.position = center;
        return world.AddCollider(d);
    }
};

// A collider touched at the start counts as a hit at distance 0, with the normal of the nearest
// way out, unless the sweep heads out along that normal or the contact is a mere graze. In those
// cases the sweep goes on to what lies beyond.
TEST_F(SweepWorld, SphereStartingInOrOnAColliderHitsItAtOnceUnlessItLeavesOrGrazes) {
    struct Case {
        std::string what;
        glm::vec3 origin, direction;
        float distance;
        Id expected;
        float expectedDistance;
        glm::vec3 expectedNormal; // zero: any
    };
    // The radius is 0.2 throughout. At x = 0.6 the block's nearest face is x = 1, hence the normal
    // (1, 0, 0) even when moving along z. From z = 3.9 to the limb's face at -1.8 the centre stops
    // at -1.6, after 5.5. From -2.3 to the wall's face at -4.9 it stops at -4.7, after 2.4. The
    // graze dips 5 mm into the floor, then meets the wall at 25 - 0.2 - 20 = 4.8.
    const std::vector<Case> cases = {
        {"deep in the block, moving on", {0.6f, 0, 5}, {0, 0, 1}, 10, block, 0, {1, 0, 0}},
        {"deep in the block, moving back", {0.6f, 0, 5}, {0, 0, -1}, 10, block, 0, {1, 0, 0}},
        {"deep in the block, heading out of its nearest face",
         {0.6f, 0, 5},
         {1, 0, 0},
         10,
         PhysicsWorld::kNone,
         0,
         {0, 0, 0}},
        {"dipping into the block's face, moving in", {0, 0, 3.9f}, {0, 0, 1}, 10, block, 0, {0, 0, -1}},
        {"dipping into the block's face, leaving it for the limb",
         {0, 0, 3.9f},
         {0, 0, -1},
         20,
         limb,
         5.5f,
         {0, 0, 1}},
        {"dipping into the limb's back, leaving it for the wall",
         {0, 0, -2.3f},
         {0, 0, -1},
         20,
         wall,
         2.4f,
         {0, 0, 1}},
        {"inside the limb, moving sideways", {0, 0.1f, -2}, {0, 0, -1}, 20, limb, 0, {0, 1, 0}},
        {"grazing the mesh floor toward its wall", {20, 0.195f, 0}, {1, 0, 0}, 20, floor, 4.8f, {-1, 0, 0}},
        {"dipping into the mesh floor, moving down", {20, 0.1f, 0}, {0, -1, 0}, 20, floor, 0, {0, 1, 0}},
        {"zero distance inside the block", {0, 0, 3.9f}, {0, 0, 1}, 0, block, 0, {0, 0, -1}},
        {"zero direction inside the block", {0, 0, 3.9f}, {0, 0, 0}, 5, block, 0, {0, 0, -1}},
        {"zero distance in open air", {0, 0, 2}, {0, 0, 1}, 0, PhysicsWorld::kNone, 0, {0, 0, 0}},
    };
    PhysicsWorld::QueryFilter filter;
    // The limb is on the body-part layer, so the mask has to name that layer beside the default
    // one for the limb cases to hit.
    filter.mask = Layers::GetMask("Default", "BodyPart");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto hit = world.SphereCast(c.origin, 0.2f, c.direction, c.distance, filter);
        if (c.expected == PhysicsWorld::kNone) {
            EXPECT_FALSE(hit);
            continue;
        }
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider, c.expected);
        EXPECT_NEAR(hit->distance, c.expectedDistance, 0.02f);
        EXPECT_NEAR(glm::length(hit->normal), 1.0f, 1e-4f);
        if (c.expectedNormal != glm::vec3(0.0f)) {
            // Both vectors have unit length, so this allows the normal to tilt by about 8 degrees.
            EXPECT_GT(glm::dot(hit->normal, c.expectedNormal), 0.99f);
        }
    }
}

TEST_F(SweepWorld, CapsuleStartingInsideHitsAtOnceAndBadInputFindsNothing) {
    // The lower end point, y = 0.9, is already under the block's top at y = 1, and the sweep
    // pushes further down, so the hit comes at distance 0 with an upward normal.
    auto hit =
        world.CapsuleCast({0, 0.9f, 5}, {0, 1.6f, 5}, 0.3f, {0, -1, 0}, 10.0f); // its foot in the block
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, block);
    EXPECT_FLOAT_EQ(hit->distance, 0.0f);
    EXPECT_GT(hit->normal.y, 0.99f);
    // Equal end points leave a plain sphere, which must still be found, and the block must be
    // listed once.
    EXPECT_EQ(world.OverlapCapsule({0.5f, 0, 5}, {0.5f, 0, 5}, 0.2f), std::vector<Id>{block})
        << "zero-length";
    EXPECT_EQ(world.ColliderLayer(block), Layers::kDefault);
    // These sweeps start inside the block, where a valid one hits at once, so an empty result can
    // come only from the refused input and not from a miss.
    EXPECT_FALSE(world.SphereCast({0, 0, 5}, 0.2f, {0, 0, 1}, -1.0f)) << "a negative distance is refused";
    EXPECT_FALSE(world.SphereCast({0, 0, 5}, 0.2f, {0, 0, 1}, std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE(
        world.CapsuleCast({0, 0, 5}, {0, 1, 5}, 0.2f, {0, std::numeric_limits<float>::infinity(), 0}, 1.0f));
}

} // namespace
} // namespace engine
