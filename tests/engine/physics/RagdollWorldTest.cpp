// What the physics world offers rag-dolls: hinge and cone-twist joints centred on a rest pose,
// collision groups, and sleep settings.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace engine {
namespace {

using Id = PhysicsWorld::Id;
constexpr float kDt = 0.02f;

struct LimbWorld : ::testing::Test {
    PhysicsWorld world;
    // Everything Body() has made since the last Clear(), so that a test with several cases can
    // empty the world between them.
    std::vector<Id> bodies, colliders;

    // Makes a body with one box collider centred on it. The default is a limb 1 m long, so its
    // ends lie half a metre above and below its position.
    Id Body(glm::vec3 position, bool kinematic, glm::vec3 size = {0.2f, 1.0f, 0.2f},
            glm::quat rotation = glm::quat(1, 0, 0, 0)) {
        PhysicsWorld::BodyDesc b;
        b.position = position;
        b.rotation = rotation;
        b.kinematic = kinematic;
        Id id = world.AddBody(b);
        PhysicsWorld::ColliderDesc d;
        d.shape = ColliderShape::Box(size);
        d.body = id;
        colliders.push_back(world.AddCollider(d));
        bodies.push_back(id);
        return id;
    }
    // Takes every body and its collider out of the world.
    void Clear() {
        for (Id id : bodies)
            world.RemoveBody(id);
        for (Id id : colliders)
            world.RemoveCollider(id);
        // The lists are emptied as well, otherwise the next Clear() would remove the same ids a
        // second time.
        bodies.clear();
        colliders.clear();
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            world.Step(kDt);
    }
    // The limb's turn about +X, in degrees.
    float TurnAboutX(Id body) const {
        // A turn by t about X is the quaternion with x = sin(t/2) and w = cos(t/2), so twice
        // atan2(x, w) gives t back with its sign. For 60 degrees, x = 0.5 and w = 0.866 give 30,
        // doubled to 60.
        glm::quat q = world.BodyRotation(body);
        return glm::degrees(2.0f * std::atan2(q.x, q.w));
    }
};

TEST_F(LimbWorld, HingeTurnsOnlyBetweenItsLimitsRightHandedAboutItsAxis) {
    struct Case {
        std::string what;
        float spin;    // rad/s about +X
        float reaches; // degrees it turns at least
    };
    const std::vector<Case> cases = {
        {"spun forward, it turns as far as its upper limit", 3.0f, 50.0f},
        {"spun backward, it stops at its lower limit", -3.0f, 0.0f},
    };
    // With no gravity, only the starting spin and the joint move the shin, so the angles reached
    // are the work of the limits.
    world.SetGravity({0, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The thigh is kinematic and holds the knee still. It spans 4.5 to 5.5 and the shin 3.5 to
        // 4.5, so the anchor at 4.5 is where their ends meet.
        Id thigh = Body({0, 5, 0}, true);
        Id shin = Body({0, 4, 0}, false);
        PhysicsWorld::JointDesc j;
        j.kind = PhysicsWorld::JointKind::Hinge;
        j.bodyA = shin;
        j.bodyB = thigh;
        j.anchor = {0, 4.5f, 0};
        j.axis = {1, 0, 0};
        j.lowerLimitDegrees = 0.0f;
        j.upperLimitDegrees = 60.0f;
        ASSERT_NE(world.AddJoint(j), PhysicsWorld::kNone);
        world.SetAngularVelocity(shin, {c.spin, 0, 0}); // about the knee, half a metre above its centre
        // To turn about the knee, the centre has to move along at spin x arm. For a spin of 3 that
        // is (3, 0, 0) x (0, -0.5, 0) = (0, 0, -1.5). Without it the shin would start turning
        // about its own centre and pull at the joint.
        world.SetVelocity(shin, glm::cross(glm::vec3(c.spin, 0, 0), glm::vec3(0, -0.5f, 0)));
        float lowest = 0.0f, highest = 0.0f;
        // At 3 rad/s the shin would turn 172 degrees in this second, far past 60, so it is sure to
        // meet a limit. The extremes are taken at each step to catch an overshoot that swings
        // back.
        for (int i = 0; i < 50; ++i) {
            world.Step(kDt);
            lowest = std::min(lowest, TurnAboutX(shin));
            highest = std::max(highest, TurnAboutX(shin));
        }
        EXPECT_GT(lowest, -5.0f) << "never (much) past the lower limit";
        EXPECT_LT(highest, 65.0f) << "never (much) past the upper limit";
        // The highest angle starts at 0, so this bound matters for the forward case; the backward
        // case rests on the lower limit checked above.
        EXPECT_GE(highest, c.reaches);
        glm::vec3 p = world.BodyPosition(shin);
        EXPECT_NEAR(glm::length(p - glm::vec3(0, 4.5f, 0)), 0.5f, 0.05f) << "still hangs from the knee";
        EXPECT_LE(std::abs(p.x), 0.01f) << "a hinge does not swing sideways";
        Clear();
    }
}

TEST_F(LimbWorld, RestPoseCentresTheLimitsWhereverTheBodiesAreWhenJoined) {
    world.SetGravity({0, 0, 0});
    Id torso = Body({0, 5, 0}, true);
    // The arm is joined while turned 40 degrees away from the pose its joint is centred on.
    Id arm =
        Body({0, 4, 0}, false, {0.2f, 1.0f, 0.2f}, glm::angleAxis(glm::radians(40.0f), glm::vec3(1, 0, 0)));
    PhysicsWorld::JointDesc j;
    j.bodyA = arm;
    j.bodyB = torso;
    j.anchor = {0, 4.5f, 0};
    j.axis = {0, -1, 0};
    j.swingLimitDegrees = 5.0f;
    j.twistLimitDegrees = 5.0f;
    j.hasRestPose = true;
    // Where bodyB sits as seen from bodyA in the rest pose: the torso at 5 is 1 above the arm at
    // 4.
    j.restPosition = {0, 1, 0}; // the torso straight above the arm, unturned
    ASSERT_NE(world.AddJoint(j), PhysicsWorld::kNone);
    Steps(200);
    // There is no gravity and no starting velocity, so limits centred on the pose at joining would
    // leave the arm at 40 degrees. Ending under 8, the limit of 5 plus some slack, shows that the
    // rest pose is the centre.
    EXPECT_LT(std::abs(TurnAboutX(arm)), 8.0f) << "pulled back within its limits around the rest pose";
    // The same description with one coordinate that is not a number must be refused and give no
    // joint.
    j.restPosition = {0, std::numeric_limits<float>::quiet_NaN(), 0};
    EXPECT_EQ(world.AddJoint(j), PhysicsWorld::kNone);
}

TEST_F(LimbWorld, BodiesOfOneGroupPassThroughEachOtherButNotThroughOthers) {
    struct Case {
        std::string what;
        std::uint32_t groupA, groupB;
        bool collide;
    };
    // Group 0 stands for no group: two bodies that both have 0 still collide, while two that share
    // 7 do not.
    const std::vector<Case> cases = {
        {"no groups", 0, 0, true},
        {"one rag-doll", 7, 7, false},
        {"two rag-dolls", 7, 8, true},
    };
    world.SetGravity({0, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Id a = Body({0, 0, 0}, false, {1, 1, 1});
        Id b = Body({0.5f, 0, 0}, false, {1, 1, 1}); // overlapping by half
        // The groups are set before the first step, since a single step with the overlap would
        // already start to push the boxes apart.
        world.SetBodyGroup(a, c.groupA);
        world.SetBodyGroup(b, c.groupB);
        Steps(20);
        // Boxes 1 m wide stop overlapping when their centres are 1 m apart. Left alone they stay
        // at the starting 0.5, so 0.9 tells the two outcomes apart.
        bool pushedApart = world.BodyPosition(b).x - world.BodyPosition(a).x > 0.9f;
        EXPECT_EQ(pushedApart, c.collide);
        Clear();
    }
    // A character's capsule in the group does not shove a rag-doll part out of itself.
    PhysicsWorld::ColliderDesc capsule;
    // This collider has no body, so it gets its group directly instead of through SetBodyGroup.
    // The part sits 0.1 from its axis, well inside the radius of 0.4, where a capsule outside the
    // group would push it.
    capsule.shape = ColliderShape::Capsule(0.4f, 1.8f);
    capsule.character = true;
    Id cc = world.AddCollider(capsule);
    world.SetColliderGroup(cc, 9);
    Id part = Body({0.1f, 0, 0}, false, {0.3f, 0.3f, 0.3f});
    world.SetBodyGroup(part, 9);
    Steps(20);
    EXPECT_LT(glm::length(world.BodyPosition(part) - glm::vec3(0.1f, 0, 0)), 0.01f);
}

TEST_F(LimbWorld, BodiesSleepAfterTheDeactivationTimeBelowTheirThresholds) {
    world.SetGravity({0, 0, 0});
    EXPECT_FLOAT_EQ(world.DeactivationTime(), 0.8f);
    Id drifting = Body({0, 0, 0}, false, {1, 1, 1});
    Id tuned = Body({5, 0, 0}, false, {1, 1, 1});
    world.SetSleepThresholds(tuned, 1.6f, 2.5f);
    // Both bodies get the same speed, and only their thresholds differ. At 1.2 m/s one counts as
    // resting and the other does not, so one falls asleep while still drifting.
    for (Id id : {drifting, tuned})
        world.SetVelocity(id, {0, 0, 1.2f}); // over the default 0.8 m/s, under 1.6
    // The first check comes before the 0.8 s are over and the second after them, which brackets
    // the delay: 30 steps are 0.6 s, and 20 more make 1.0 s.
    Steps(30);                               // 0.6 s
    EXPECT_FALSE(world.IsSleeping(tuned));
    Steps(20); // 1.0 s
    EXPECT_TRUE(world.IsSleeping(tuned));
    EXPECT_FALSE(world.IsSleeping(drifting));

    world.SetDeactivationTime(0.0f); // never
    // The body is asleep from the part above and has to be woken first. At 0.1 m/s it then stays
    // far below its threshold for 2 s, more than twice the old delay, and still must not sleep.
    world.WakeUp(tuned);
    world.SetVelocity(tuned, {0, 0, 0.1f});
    Steps(100);
    EXPECT_FALSE(world.IsSleeping(tuned));
}

} // namespace
} // namespace engine
