/*
 * Checks how PoolManager parks objects under a name and hands them out again. Pool deactivates an
 * object and queues it; Spawn takes the oldest usable one, activates and places it, or returns
 * null, since the pool creates no objects itself. The manager is a singleton shared by all tests,
 * while the objects belong to the engine of a single test. Destruction completes at the end of a
 * frame, so the tests cover objects already gone as well as those only marked.
 */
#include "game/Scripts/Util/PoolManager.h"

#include "engine/core/Engine.h"
#include "engine/core/HeadlessDriver.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

using game::PoolManager;

namespace {

// glm takes the w part first, so this is the rotation by zero degrees.
const glm::quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

class Pools : public ::testing::Test {
protected:
    void SetUp() override { pool.ClearDict(); }
    // Clearing here happens before the fixture's engine is destroyed, so the shared manager keeps
    // no entries for objects of this test.
    void TearDown() override { pool.ClearDict(); }

    // The handle is temporary, but the object stays alive in the engine, so the returned reference
    // holds until the object is destroyed.
    engine::GameObject& Make(const char* name) { return *engine::CreateGameObject(name); }

    engine::Engine engine;
    engine::HeadlessDriver driver{engine};
    PoolManager& pool = PoolManager::Instance();
};

} // namespace

TEST_F(Pools, UnknownOrEmptyPoolSpawnsNothing) {
    const std::size_t before = engine::Object::LiveCount();
    EXPECT_EQ(pool.Spawn("Projectile_ak", {}, kIdentity, nullptr), nullptr);
    EXPECT_FALSE(pool.HasPool("Projectile_ak"));
    // An unchanged count shows that asking an unknown pool creates no object as a substitute.
    EXPECT_EQ(engine::Object::LiveCount(), before);

    engine::GameObject& a = Make("a");
    pool.Pool("x", a);
    EXPECT_EQ(pool.Spawn("x", {}, kIdentity, nullptr), &a);
    EXPECT_EQ(pool.Spawn("x", {}, kIdentity, nullptr), nullptr); // known, nothing parked
}

TEST_F(Pools, FirstParkedIsFirstReused) {
    engine::GameObject& a = Make("a");
    engine::GameObject& b = Make("b");
    pool.Pool("x", a);
    pool.Pool("x", b);
    EXPECT_FALSE(a.ActiveSelf());
    EXPECT_FALSE(b.ActiveSelf());
    EXPECT_EQ(pool.Spawn("x", {}, kIdentity, nullptr), &a);
    EXPECT_EQ(pool.Spawn("x", {}, kIdentity, nullptr), &b);
    EXPECT_EQ(pool.Spawn("x", {}, kIdentity, nullptr), nullptr);
    EXPECT_EQ(pool.HandedOutCount("x"), 2u);

    pool.Pool("x", b); // back from duty
    // Parking an object that was handed out moves it from one count to the other: 2 out and 0
    // parked become 1 and 1.
    EXPECT_EQ(pool.HandedOutCount("x"), 1u);
    EXPECT_EQ(pool.ParkedCount("x"), 1u);
}

TEST_F(Pools, SpawnActivatesPlacesAndParents) {
    engine::GameObject& parent = Make("parent");
    // The parent is shifted by 10 so that world and local positions differ. Spawn takes world
    // coordinates: x must read 1 afterwards, not 11.
    parent.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    engine::GameObject& shot = Make("shot");
    pool.Pool("Projectile_ak", shot);

    const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    engine::GameObject* out = pool.Spawn("Projectile_ak", {1.0f, 2.0f, 3.0f}, turned, &parent.GetTransform());
    ASSERT_EQ(out, &shot);
    EXPECT_TRUE(shot.ActiveSelf());
    EXPECT_EQ(shot.GetTransform().GetParent(), &parent.GetTransform());
    const glm::vec3 p = shot.GetTransform().Position();
    EXPECT_NEAR(p.x, 1.0f, 1e-5f);
    EXPECT_NEAR(p.y, 2.0f, 1e-5f);
    EXPECT_NEAR(p.z, 3.0f, 1e-5f);
    // The dot product of two unit quaternions is 1 when they are equal, so one number compares the
    // whole rotation.
    EXPECT_NEAR(glm::dot(shot.GetTransform().Rotation(), turned), 1.0f, 1e-5f);

    pool.Pool("Projectile_ak", shot);
    ASSERT_EQ(pool.Spawn("Projectile_ak", {}, kIdentity, nullptr), &shot);
    EXPECT_EQ(shot.GetTransform().GetParent(), nullptr); // no parent: detached
}

TEST_F(Pools, ParkingTwiceDoesNotHandTheObjectOutTwice) {
    engine::GameObject& a = Make("a");
    pool.Pool("x", a);
    pool.Pool("x", a);
    // An object can be parked in one pool only; the refused attempt does not even create the pool
    // "other".
    pool.Pool("other", a); // parked already, in any pool
    EXPECT_EQ(pool.ParkedCount("x"), 1u);
    EXPECT_FALSE(pool.HasPool("other"));
    EXPECT_EQ(pool.Spawn("x", {}, kIdentity, nullptr), &a);
    EXPECT_EQ(pool.Spawn("x", {}, kIdentity, nullptr), nullptr);
}

TEST_F(Pools, DestroyedParkedObjectsAreSkipped) {
    engine::GameObject& gone = Make("gone");
    engine::GameObject& dying = Make("dying");
    engine::GameObject& alive = Make("alive");
    pool.Pool("x", gone);
    pool.Pool("x", dying);
    pool.Pool("x", alive);
    engine::Destroy(gone);
    driver.RunFrames(1);    // gone for good
    engine::Destroy(dying); // still there until the end of the frame
    // A single call has to pass over two unusable entries, one already destroyed and one only
    // marked, before it reaches the third.
    EXPECT_EQ(pool.Spawn("x", {}, kIdentity, nullptr), &alive);
    EXPECT_EQ(pool.Spawn("x", {}, kIdentity, nullptr), nullptr);
}

TEST_F(Pools, ObjectsOfAnUnloadedSceneAreNeverHandedOut) {
    engine.Scenes().RegisterScene("Room");
    pool.Pool("HitEffect", Make("effect"));
    ASSERT_TRUE(engine.Scenes().LoadScene("Room"));
    // The scene change is carried out during this frame and removes the parked object along with
    // its old scene, while the pool entry may still exist.
    driver.RunFrames(1);
    EXPECT_EQ(pool.Spawn("HitEffect", {}, kIdentity, nullptr), nullptr);
}

TEST_F(Pools, ClearDictForgetsEveryPool) {
    pool.Pool("x", Make("a"));
    pool.Pool("y", Make("b"));
    pool.ClearDict();
    EXPECT_FALSE(pool.HasPool("x"));
    EXPECT_FALSE(pool.HasPool("y"));
    EXPECT_EQ(pool.Spawn("x", {}, kIdentity, nullptr), nullptr);
}

TEST_F(Pools, ParkingADestroyedObjectIsIgnored) {
    engine::GameObject& a = Make("a");
    // No frame follows, so the reference is still valid here; the object is merely marked, and
    // that is enough for Pool to refuse it.
    engine::Destroy(a);
    pool.Pool("x", a);
    EXPECT_FALSE(pool.HasPool("x"));
}
