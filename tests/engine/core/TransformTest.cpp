/*
 * Exercises Transform through game objects in a live engine: axis directions, Euler conversion,
 * parent and child poses, LookAt, child lookup and the world change stamp. The fixture supplies
 * the engine; the tests create objects and compare the results with values worked out by hand.
 * Angles are in degrees, and vectors are compared with a tolerance because rotations leave
 * rounding errors.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A failure is reported at the lines in this helper, whoever called it, so the what text is there
// to name the check.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, const char* what = "") {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

class Transforms : public ::testing::Test {
protected:
    Engine engine;
};

TEST_F(Transforms, AxesFollowTheForwardZConvention) {
    Transform& t = CreateGameObject("T")->GetTransform();
    ExpectNear(t.Forward(), {0, 0, 1});
    t.SetEulerAngles({0, 90, 0}); // positive yaw turns toward the right
    ExpectNear(t.Forward(), {1, 0, 0});
    ExpectNear(t.Right(), {0, 0, -1});
    t.SetEulerAngles({90, 0, 0}); // positive pitch looks down
    ExpectNear(t.Forward(), {0, -1, 0});
}

TEST_F(Transforms, EulerAnglesRoundTripInTheirCanonicalRange) {
    const glm::vec3 cases[] = {{10, 20, 30}, {350, 200, 5}, {45, 0, 0}, {0, 270, 0}, {80, 135, 300}};
    Transform& t = CreateGameObject("T")->GetTransform();
    for (const glm::vec3& e : cases) {
        t.SetEulerAngles(e);
        const glm::vec3 back = t.EulerAngles();
        // Several angle triples describe one rotation, so rotations are compared instead of
        // angles. A quaternion and its negation are the same rotation too, hence the absolute
        // value of the dot product.
        const glm::quat a = Transform::EulerToQuat(e), b = Transform::EulerToQuat(back);
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f) << e.x << " " << e.y << " " << e.z;
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
    }
}

TEST_F(Transforms, ChildrenFollowParentsAndKeepWorldPoseWhenReparented) {
    Transform& parent = CreateGameObject("P")->GetTransform();
    parent.SetPosition({10, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    Transform& child = CreateGameObject("C", &parent)->GetTransform();
    child.SetLocalPosition({0, 0, 1});
    // Local (0, 0, 1) is scaled to (0, 0, 2), yawed by 90 degrees to (2, 0, 0) and moved by the
    // parent's (10, 0, 0).
    ExpectNear(child.Position(), {12, 0, 0}, "forward of a turned, scaled parent");
    ExpectNear(child.InverseTransformPoint(child.Position()), {0, 0, 0});
    ExpectNear(parent.InverseTransformPoint({12, 0, 0}), {0, 0, 1});

    child.SetParent(nullptr); // world pose stays
    ExpectNear(child.Position(), {12, 0, 0});
    ExpectNear(child.LossyScale(), {2, 2, 2});
    child.SetLocalPosition({0, 0, 2});
    child.SetParent(&parent, false); // local values stay
    // The local offset is now 2, so scaling gives 4 along x: 10 + 4 = 14.
    ExpectNear(child.Position(), {14, 0, 0});
}

TEST_F(Transforms, LookAtPointsForwardAtTheTarget) {
    Transform& t = CreateGameObject("T")->GetTransform();
    t.SetPosition({1, 1, 1});
    // The last two lie straight above and below, where forward is parallel to the world's up and
    // that axis cannot settle the roll.
    const glm::vec3 targets[] = {{5, 1, 1}, {1, 1, -3}, {4, 5, 6}, {1, 9, 1}, {1, -9, 1}};
    for (const glm::vec3& target : targets) {
        t.LookAt(target);
        ExpectNear(t.Forward(), glm::normalize(target - glm::vec3(1, 1, 1)), "forward");
        EXPECT_NEAR(glm::dot(t.Up(), t.Forward()), 0.0f, 1e-4f);
    }
    t.LookAt({1, 1, 1}); // itself: no change, no NaN
    EXPECT_FALSE(std::isnan(t.Rotation().w));
}

TEST_F(Transforms, HierarchyLookupsAndCycleRefusal) {
    log::SetSink([](log::Level, std::string_view, std::string_view) {});
    Transform& root = CreateGameObject("Root")->GetTransform();
    Transform& body = CreateGameObject("Body", &root)->GetTransform();
    Transform& hand = CreateGameObject("Hand", &body)->GetTransform();
    EXPECT_EQ(root.Find("Body/Hand"), &hand);
    EXPECT_EQ(root.Find("Hand"), nullptr) << "direct children only";
    EXPECT_EQ(root.GetChild(5), nullptr);
    // Accepting this would close the loop Root, Body, Hand, Root, and a walk up the parents would
    // not end.
    EXPECT_FALSE(root.SetParent(&hand));
    EXPECT_EQ(root.GetParent(), nullptr);
    EXPECT_EQ(&hand.Root(), &root);
    // The sink is not part of the fixture, so the test has to put it back itself.
    log::SetSink({});
}

TEST_F(Transforms, WorldChangeStampMovesWhenAnAncestorMoves) {
    Transform& parent = CreateGameObject("P")->GetTransform();
    Transform& child = CreateGameObject("C", &parent)->GetTransform();
    const auto seen = child.WorldChangeStamp();
    EXPECT_EQ(child.WorldChangeStamp(), seen) << "reading does not change it";
    parent.SetPosition({1, 0, 0});
    const auto afterParent = child.WorldChangeStamp();
    EXPECT_GT(afterParent, seen);
    child.SetParent(nullptr);
    // Detaching counts as a change even though the world pose stays the same.
    EXPECT_GT(child.WorldChangeStamp(), afterParent);
}

} // namespace
