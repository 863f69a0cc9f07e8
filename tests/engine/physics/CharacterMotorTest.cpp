/*
 * Walks a simulated character through a real PhysicsWorld and checks the position, grounded state
 * and contact flags that CharacterMotor::Move returns. The Walker fixture carries position,
 * vertical speed and grounded from one Frame to the next, so each test is a sequence: place
 * colliders, run some frames to settle on the floor, then push in a direction and look at where
 * the character ended up. Tests that loop over cases share one world, so they reset the walker and
 * remove the case's collider between rounds.
 */
#include "engine/physics/CharacterMotor.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>
#include <gtest/gtest.h>

namespace engine {
namespace {

using Id = PhysicsWorld::Id;
constexpr float kDt = 0.02f;
constexpr float kGravity = -9.81f;

// A character walking the way the game drives it: horizontal speed from input, and a vertical
// speed that gravity keeps pulling down (capped at one gravity unit per second). Every case runs
// twice: among box colliders, and among the same boxes as triangle meshes (as the arena's chunks
// are), whose sweeps take the exact triangle tests instead of Bullet's cast.
struct Walker : ::testing::TestWithParam<bool> {
    PhysicsWorld world;
    CharacterMotor::Settings settings;
    PhysicsWorld::QueryFilter solid;
    glm::vec3 position{0.0f, 0.2f, 0.0f};
    // Frame does not clear this on landing, so a standing character keeps pressing down by up to
    // 9.81 * 0.02 = 0.196 m per frame.
    float vertical = 0.0f;
    bool grounded = false;
    std::uint32_t flags = 0;
    // Gathers the flags of every frame, so a brief touch still shows later; flags holds the last
    // frame alone.
    std::uint32_t allFlags = 0;

    Walker() {
        settings.center = {0.0f, 1.0f, 0.0f}; // position is at the feet
        settings.stepOffset = 0.5f;
        // The floor's top is at y = 0, since the box is 1 high and centred at -0.5.
        Box({0, -0.5f, 0}, {60, 1, 60});
    }

    // The test parameter is already set when the fixture is constructed, so the floor follows it
    // too.
    static bool Meshes() { return GetParam(); }

    Id Box(glm::vec3 center, glm::vec3 size, glm::quat rotation = glm::quat(1, 0, 0, 0)) {
        PhysicsWorld::ColliderDesc d;
        d.shape = Meshes() ? BoxMesh(size * 0.5f) : ColliderShape::Box(size);
        d.position = center;
        d.rotation = rotation;
        return world.AddCollider(d);
    }

    // The box's six faces as twelve triangles.
    static ColliderShape BoxMesh(glm::vec3 h) {
        ColliderShape shape;
        shape.type = ColliderShape::Type::Mesh;
        // Bits 0, 1 and 2 of the index pick the sign of x, y and z: corner 5 is (+x, -y, +z).
        for (int i = 0; i < 8; ++i)
            shape.vertices.push_back({i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z});
        // Each row walks round the edge of one face, in the order -x, +x, -y, +y, -z, +z, which
        // lets the diagonal from its first to its third corner split it into two triangles.
        const std::uint32_t faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                           {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
        for (const auto& f : faces)
            shape.indices.insert(shape.indices.end(), {f[0], f[1], f[2], f[0], f[2], f[3]});
        return shape;
    }

    void Frame(glm::vec3 horizontalVelocity) {
        glm::vec3 motion = horizontalVelocity * kDt;
        motion.y = vertical * kDt;
        // Gravity is added after the motion is taken, so a jump speed set by a test moves the
        // first frame in full. Each frame takes off 0.3924 m/s, reaching the cap from rest in 25
        // frames.
        vertical += kDt * 2.0f * kGravity;
        if (vertical <= kGravity)
            vertical = kGravity;
        auto r = CharacterMotor::Move(world, settings, position, motion, grounded, solid);
        position = r.position;
        grounded = r.grounded;
        flags = r.flags;
        allFlags |= r.flags;
    }

    void Frames(int n, glm::vec3 velocity = glm::vec3(0.0f)) {
        for (int i = 0; i < n; ++i)
            Frame(velocity);
    }
};

TEST_P(Walker, SettlesOnTheFloorAndStaysGrounded) {
    position = {0, 2, 0};
    Frames(60);
    EXPECT_TRUE(grounded);
    EXPECT_TRUE(flags & CharacterMotor::kBelow);
    EXPECT_NEAR(position.y, settings.skinWidth, 0.02f);
    Frames(30, {3, 0, 0});
    EXPECT_TRUE(grounded);
    EXPECT_NEAR(position.x, 3.0f * 30 * kDt, 0.01f);
    EXPECT_NEAR(position.y, settings.skinWidth, 0.02f);
}

TEST_P(Walker, ClimbsLedgesUpToTheStepOffsetOnly) {
    struct Case {
        float height;
        bool climbs;
    } cases[] = {{0.25f, true}, {0.45f, true}, {0.7f, false}, {1.0f, false}};
    for (const auto& c : cases) {
        // The ledge's front face is at x = 2. A free walk of 100 frames covers 2 * 100 * 0.02 = 4
        // m, enough to reach it with time left to climb.
        Id ledge = Box({3.0f, c.height * 0.5f, 0}, {2, c.height, 4});
        position = {0, 0.1f, 0};
        vertical = 0.0f;
        grounded = false;
        allFlags = 0;
        Frames(20);
        Frames(100, {2, 0, 0});
        if (c.climbs) {
            EXPECT_GT(position.x, 2.0f) << "ledge " << c.height;
            EXPECT_NEAR(position.y, c.height + settings.skinWidth, 0.05f) << "ledge " << c.height;
            EXPECT_TRUE(grounded) << "ledge " << c.height;
        } else {
            // A blocked capsule stops with its centre one radius short of the face.
            EXPECT_LT(position.x, 2.0f - settings.radius + 0.01f) << "ledge " << c.height;
            EXPECT_LT(position.y, 0.2f) << "ledge " << c.height;
            EXPECT_TRUE(allFlags & CharacterMotor::kSides) << "ledge " << c.height;
        }
        world.RemoveCollider(ledge);
    }
}

TEST_P(Walker, SlidesAlongAWallWithoutPassingIt) {
    Box({0, 1.5f, 3}, {20, 3, 1}); // wall face at z = 2.5
    Frames(10);
    Frames(100, {1, 0, 2}); // into the wall at an angle
    EXPECT_LT(position.z, 2.5f - settings.radius + 0.01f);
    // Unhindered, z would reach 4, so the lower bound shows the walker got to the wall instead of
    // sticking on the way.
    EXPECT_GT(position.z, 1.8f);
    EXPECT_GT(position.x, 1.5f) << "kept sliding sideways";
    EXPECT_TRUE(allFlags & CharacterMotor::kSides);
    EXPECT_TRUE(grounded);
    // This is 0.6 m per frame, far more than the gap left, so the motion has to be swept and not
    // just tested at its end.
    Frames(50, {0, 0, 30}); // fast, head on
    EXPECT_LT(position.z, 2.5f - settings.radius + 0.01f);
}

TEST_P(Walker, JumpsLandsAndIsGroundedAgain) {
    Frames(20);
    ASSERT_TRUE(grounded);
    float ground = position.y;
    vertical = 5.0f;
    Frame({0, 0, 0});
    EXPECT_FALSE(grounded);
    float peak = position.y;
    int airborne = 1;
    // The rise lasts 13 frames and peaks about 0.69 m up; the limit of 200 ends the loop if
    // landing is never reported.
    while (!grounded && airborne < 200) {
        Frame({0, 0, 0});
        peak = std::max(peak, position.y);
        ++airborne;
    }
    EXPECT_GT(peak, ground + 0.5f);
    EXPECT_GT(airborne, 10);
    EXPECT_TRUE(grounded);
    EXPECT_NEAR(position.y, ground, 0.02f);
}

TEST_P(Walker, HeadHitsTheCeiling) {
    Box({0, 2.7f, 0}, {4, 0.2f, 4}); // ceiling underside at 2.6
    Frames(20);
    // allFlags is never cleared here, so a touch while settling would make the later kAbove check
    // meaningless.
    ASSERT_FALSE(allFlags & CharacterMotor::kAbove);
    vertical = 8.0f;
    float top = 0.0f;
    for (int i = 0; i < 20; ++i) {
        Frame({0, 0, 0});
        top = std::max(top, position.y + 2.0f);
    }
    EXPECT_TRUE(allFlags & CharacterMotor::kAbove);
    EXPECT_LT(top, 2.6f);
    EXPECT_GT(top, 2.4f);
}

TEST_P(Walker, WalksUpGentleSlopesAndNotSteepOnes) {
    struct Case {
        float degrees;
        bool climbs;
    } cases[] = {{25.0f, true}, {60.0f, false}};
    for (const auto& c : cases) {
        // A long ramp rising toward +x from x = 2.
        float a = glm::radians(c.degrees);
        glm::quat tilt = glm::angleAxis(a, glm::vec3(0, 0, 1));
        glm::vec3 half(5.0f, 0.5f, 3.0f);
        // Places the middle of the ramp's low top edge exactly at (2, 0, 0), so the slope starts
        // flush with the floor and leaves no lip to step over.
        glm::vec3 center = glm::vec3(2.0f, 0.0f, 0.0f) + tilt * glm::vec3(half.x, -half.y, 0.0f);
        Id ramp = Box(center, half * 2.0f, tilt);
        position = {0, 0.1f, 0};
        vertical = 0.0f;
        grounded = false;
        Frames(20);
        Frames(120, {2, 0, 0});
        if (c.climbs) {
            EXPECT_GT(position.y, 1.0f) << c.degrees;
        } else {
            EXPECT_LT(position.y, 0.6f) << c.degrees;
            EXPECT_LT(position.x, 2.5f) << c.degrees;
        }
        world.RemoveCollider(ramp);
    }
}

TEST_P(Walker, StartingInsideABoxIsPushedOut) {
    Frames(5);
    Id crate = Box({0.3f, 0.5f, 0}, {1, 1, 1}); // overlaps the capsule
    Frames(5);
    glm::vec3 lo, hi;
    ASSERT_TRUE(world.ColliderBounds(crate, lo, hi));
    // Being pushed out sideways or up onto the crate are both accepted, each with 5 cm of slack.
    bool outside = position.x + settings.radius <= lo.x + 0.05f || position.y >= hi.y - 0.05f;
    EXPECT_TRUE(outside) << position.x << " " << position.y;
}

TEST_P(Walker, SkippedCollidersDoNotBlock) {
    Id ghost = Box({2, 1, 0}, {1, 2, 4});
    // The ghost fills x from 1.5 to 2.5, across the walker's path, so passing 3.5 means walking
    // through it.
    solid.skip = [ghost](Id id) { return id == ghost; };
    Frames(10);
    Frames(100, {2, 0, 0});
    EXPECT_GT(position.x, 3.5f);
}

TEST_P(Walker, BadInputLeavesItWhereItIs) {
    Frames(10);
    glm::vec3 before = position;
    auto r = CharacterMotor::Move(world, settings, position, {std::nanf(""), 0, 0}, true, solid);
    EXPECT_EQ(r.position, before);
    CharacterMotor::Settings odd;
    odd.radius = -3.0f;
    odd.height = std::nanf("");
    // A usable capsule needs a positive radius and a height no less than its diameter, even from
    // negative or NaN settings.
    auto s = CharacterMotor::Sanitized(odd);
    EXPECT_GT(s.radius, 0.0f);
    EXPECT_GE(s.height, 2.0f * s.radius);
}

INSTANTIATE_TEST_SUITE_P(BoxesAndMeshes, Walker, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return std::string(param.param ? "AmongMeshes" : "AmongBoxes");
                         });

} // namespace
} // namespace engine
