// The physics components in a running engine: bodies, colliders, contacts, queries and the
// character controller as the game's scripts use them.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace engine {
namespace {

// Writes down every contact call its object receives.
struct ContactLog : Component {
    std::vector<std::string> calls;
    // Filled together with calls, so the same index in both lists belongs to the same event.
    std::vector<Contact> contacts;
    void Note(const char* what, const Contact& c) {
        GameObject* other = c.other.Get();
        // Gives entries such as "CollisionEnter:Floor", which the tests compare as whole lists. An
        // object that no longer exists is written as a question mark.
        calls.push_back(std::string(what) + ":" + (other ? other->GetName() : "?"));
        contacts.push_back(c);
    }
    void OnTriggerEnter(const Contact& c) override { Note("TriggerEnter", c); }
    void OnTriggerExit(const Contact& c) override { Note("TriggerExit", c); }
    void OnCollisionEnter(const Contact& c) override { Note("CollisionEnter", c); }
    void OnCollisionExit(const Contact& c) override { Note("CollisionExit", c); }
};

struct PhysicsScene : ::testing::Test {
    Engine engine;
    // Needs the engine above it to exist first and is destroyed before it; swapping the two
    // members would break both.
    PhysicsSystem physics{engine};

    // The object has no collider yet. Tests add colliders and bodies themselves, because the order
    // in which they are added is part of what is tried here.
    GameObject& Object(const std::string& name, glm::vec3 position, int layer = Layers::kDefault) {
        GameObject& go = *CreateGameObject(name);
        go.GetTransform().SetPosition(position);
        go.SetLayer(layer);
        return go;
    }
    BoxCollider& Box(GameObject& go, glm::vec3 size, bool trigger = false) {
        auto& box = go.AddComponent<BoxCollider>();
        box.SetSize(size);
        box.SetIsTrigger(trigger);
        return box;
    }
    GameObject& Floor() {
        // With a thickness of 1 the top lies at y = 0, so a resting object's height is simply half
        // its own.
        GameObject& floor = Object("Floor", {0, -0.5f, 0});
        Box(floor, {40, 1, 40});
        return floor;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(0.02);
    }
};

TEST_F(PhysicsScene, RigidbodyFallsRestsAndBothSidesHearTheCollisionOnce) {
    GameObject& floor = Floor();
    auto& floorLog = floor.AddComponent<ContactLog>();
    GameObject& crate = Object("Crate", {0, 3, 0});
    Box(crate, {1, 1, 1});
    auto& rb = crate.AddComponent<Rigidbody>(); // after its collider: the collider joins the body
    auto& crateLog = crate.AddComponent<ContactLog>();
    // The crate drops 2.5 m, which takes about 0.7 s. The rest of the 3 s is for it to settle and
    // fall asleep.
    Steps(150);
    EXPECT_NEAR(crate.GetTransform().Position().y, 0.5f, 0.05f);
    EXPECT_TRUE(rb.IsSleeping());
    // The whole list is compared, so a repeated enter while the crate rests, or an exit when it
    // falls asleep, would fail as well.
    EXPECT_EQ(crateLog.calls, std::vector<std::string>{"CollisionEnter:Floor"});
    EXPECT_EQ(floorLog.calls, std::vector<std::string>{"CollisionEnter:Crate"});
    ASSERT_EQ(crateLog.contacts.size(), 1u);
    EXPECT_GT(crateLog.contacts[0].normal.y, 0.9f) << "points from the floor toward the crate";
    // Each side gets the normal pointing toward itself, so the floor sees the same contact with
    // the opposite sign.
    EXPECT_LT(floorLog.contacts[0].normal.y, -0.9f);
    // The velocity is the other object's as seen from the receiver: the floor's 0 minus the
    // crate's downward speed comes out positive.
    EXPECT_GT(crateLog.contacts[0].relativeVelocity.y, 1.0f) << "the floor rushed up at the falling crate";
}

TEST_F(PhysicsScene, TriggerEnterAndExitReachBothObjects) {
    GameObject& zone = Object("Zone", {0, 0, 0});
    Box(zone, {2, 2, 2}, true);
    auto& zoneLog = zone.AddComponent<ContactLog>();
    GameObject& mover = Object("Mover", {5, 0, 0});
    Box(mover, {0.5f, 0.5f, 0.5f});
    // Kinematic, so that the test can place it by its transform and gravity does not pull it out
    // of line with the zone.
    mover.AddComponent<Rigidbody>().SetIsKinematic(true);
    auto& moverLog = mover.AddComponent<ContactLog>();
    Steps(2);
    mover.GetTransform().SetPosition({0, 0, 0});
    Steps(2);
    mover.GetTransform().SetPosition({-5, 0, 0});
    Steps(2);
    // The extra parentheses keep the commas in the braced list from being read as separate macro
    // arguments.
    EXPECT_EQ(zoneLog.calls, (std::vector<std::string>{"TriggerEnter:Mover", "TriggerExit:Mover"}));
    EXPECT_EQ(moverLog.calls, (std::vector<std::string>{"TriggerEnter:Zone", "TriggerExit:Zone"}));
    EXPECT_TRUE(zoneLog.contacts[0].otherCollider);
}

TEST_F(PhysicsScene, ObjectDestroyedInsideATriggerGetsNoMoreCallsAndNeitherDoesTheZone) {
    GameObject& zone = Object("Zone", {0, 0, 0});
    Box(zone, {2, 2, 2}, true);
    auto& zoneLog = zone.AddComponent<ContactLog>();
    GameObject& visitor = Object("Visitor", {0, 0, 0});
    Box(visitor, {0.5f, 0.5f, 0.5f});
    // Without gravity the visitor stays inside the zone, so no exit can come from it falling out.
    visitor.AddComponent<Rigidbody>().SetUseGravity(false);
    Steps(2);
    ASSERT_EQ(zoneLog.calls, std::vector<std::string>{"TriggerEnter:Visitor"});
    // Taken before the object is destroyed, because the reference cannot be used afterwards while
    // the handle can still be asked whether the object exists.
    Handle<GameObject> gone = visitor.GetHandle();
    Destroy(visitor);
    Steps(5);
    EXPECT_FALSE(gone);
    // Still just the one enter: an object destroyed inside the zone does not produce an exit.
    EXPECT_EQ(zoneLog.calls.size(), 1u);
    GameObject& next = Object("Next", {0, 0, 0});
    Box(next, {0.5f, 0.5f, 0.5f});
    next.AddComponent<Rigidbody>().SetUseGravity(false);
    Steps(2);
    // The zone must not be left thinking it is occupied, so a new object at the same place is
    // announced again.
    EXPECT_EQ(zoneLog.calls.back(), "TriggerEnter:Next");
}

TEST_F(PhysicsScene, RaycastNamesColliderObjectAndBodyAndFollowsLayers) {
    GameObject& wall = Object("Wall", {0, 0, 5});
    Box(wall, {2, 2, 1});
    GameObject& limb = Object("Limb", {0, 0, 3}, Layers::kBodyPart);
    auto& limbBox = Box(limb, {0.5f, 0.5f, 0.5f});
    auto& limbBody = limb.AddComponent<Rigidbody>();
    limbBody.SetIsKinematic(true);

    RaycastHit hit;
    // No frame has run yet, so colliders must be found by queries as soon as they are added.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, Layers::GetMask("Default", "BodyPart")));
    EXPECT_EQ(hit.collider.Get(), &limbBox);
    EXPECT_EQ(hit.gameObject.Get(), &limb);
    EXPECT_EQ(hit.rigidbody.Get(), &limbBody);
    // The limb's centre is at 3 and its box is 0.5 deep, so the near face is at 2.75. The wall's
    // near face at 4.5 lies behind it.
    EXPECT_NEAR(hit.distance, 2.75f, 1e-3f);

    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, Layers::GetMask("Default")));
    EXPECT_EQ(hit.gameObject.Get(), &wall);
    // The same hit object was filled by the ray before, so the limb's body must not be left in it
    // when the wall, which has none, is hit.
    EXPECT_FALSE(hit.rigidbody);

    limb.SetLayer(Layers::kDefault); // picked up at the next step
    Steps(1);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, Layers::GetMask("Default")));
    EXPECT_EQ(hit.gameObject.Get(), &limb);

    // The line to 4 crosses the limb's face at 2.75; the one to 2 ends before it.
    EXPECT_TRUE(Physics::Linecast({0, 0, 0}, {0, 0, 4}));
    EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {0, 0, 2}));
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}).size(), 2u);
}

TEST_F(PhysicsScene, QueriesSeeTriggersUnlessToldNot) {
    GameObject& pickup = Object("Pickup", {0, 0, 3});
    Box(pickup, {1, 1, 1}, true);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, Layers::kDefaultRaycast,
                                  QueryTriggerInteraction::Ignore));
    // This changes the default for queries that do not say how to treat triggers. An explicit
    // argument still wins, as the next two rays show.
    Physics::SetQueriesHitTriggers(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, Layers::kDefaultRaycast,
                                 QueryTriggerInteraction::Collide));
    // Has to be back on before the overlap query below, which goes by the default and must find
    // the trigger.
    Physics::SetQueriesHitTriggers(true);
    auto found = Physics::OverlapSphere({0, 0, 3}, 0.2f);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(&found[0]->GetGameObject(), &pickup);
    EXPECT_TRUE(Physics::OverlapCapsule({0, 0, 0}, {0, 2, 0}, 0.3f).empty());
}

TEST_F(PhysicsScene, StaticCollidersFollowScriptsAndScale) {
    GameObject& door = Object("Door", {0, 0, 3});
    Box(door, {1, 1, 1});
    door.GetTransform().SetPosition({0, 0, 8});
    door.GetTransform().SetLocalScale({1, 1, 4});
    // A collider without a body takes over a moved or scaled transform during a frame, so one has
    // to run before the ray.
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // The scale of 4 makes the box 4 deep around z = 8, so its near face is at 8 - 2 = 6.
    EXPECT_NEAR(hit.distance, 6.0f, 1e-3f);
    // Unlike the move, switching the object off and on must show in queries at once, with no frame
    // in between.
    door.SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    door.SetActive(true);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
}

TEST_F(PhysicsScene, RagdollLimbSwitchesFromKinematicToSimulated) {
    Floor();
    GameObject& limb = Object("Limb", {0, 3, 0}, Layers::kBodyPart);
    limb.AddComponent<CapsuleCollider>().SetHeight(1.0f);
    auto& rb = limb.AddComponent<Rigidbody>();
    rb.SetIsKinematic(true);
    Steps(20);
    // 20 frames in the air without sinking: gravity does not act on the limb while it is
    // kinematic.
    EXPECT_FLOAT_EQ(limb.GetTransform().Position().y, 3.0f);
    limb.GetTransform().SetPosition({1, 2, 0}); // animation moves it
    Steps(1);
    EXPECT_NEAR(rb.Position().x, 1.0f, 1e-4f);
    rb.SetIsKinematic(false);
    // A velocity change does not depend on the mass, so the limb starts at 2 m/s along Z. It needs
    // about half a second to fall, which carries it well past the 0.5 checked below.
    rb.AddForce({0, 0, 2}, ForceMode::VelocityChange);
    Steps(100);
    EXPECT_LT(limb.GetTransform().Position().y, 1.0f);
    EXPECT_GT(limb.GetTransform().Position().z, 0.5f);
}

TEST_F(PhysicsScene, ChildCollidersJoinTheirParentsBody) {
    Floor();
    GameObject& cart = Object("Cart", {0, 4, 0});
    cart.AddComponent<Rigidbody>();
    GameObject& wheel = *CreateGameObject("Wheel", &cart.GetTransform());
    wheel.GetTransform().SetLocalPosition({0, -1, 0});
    auto& sphere = wheel.AddComponent<SphereCollider>();
    sphere.SetRadius(0.5f);
    // The wheel has no Rigidbody of its own, so its collider belongs to the nearest one above it,
    // the cart's.
    EXPECT_EQ(sphere.AttachedRigidbody().Get(), cart.GetComponent<Rigidbody>());
    Steps(150);
    EXPECT_NEAR(wheel.GetTransform().Position().y, 0.5f, 0.1f) << "the child rests on the floor";
    // The cart has no collider and is held up by its wheel alone: the radius of 0.5 plus the
    // offset of 1 gives 1.5.
    EXPECT_NEAR(cart.GetTransform().Position().y, 1.5f, 0.1f);
}

TEST_F(PhysicsScene, CharacterControllerWalksAndIgnoresItsOwnBodyParts) {
    Floor();
    GameObject& hero = Object("Hero", {0, 0.1f, 0}, Layers::kPlayer);
    hero.SetTag("Player");
    auto& cc = hero.AddComponent<CharacterController>();
    cc.SetCenter({0, 1, 0});
    GameObject& head = *CreateGameObject("Head", &hero.GetTransform());
    head.SetLayer(Layers::kBodyPart);
    // The head's box stands in the way of the walking capsule. If the controller did not ignore
    // it, the hero would be blocked by his own head.
    head.GetTransform().SetLocalPosition({0, 1.7f, 0.3f}); // sticks out in front
    Box(head, {0.3f, 0.3f, 0.3f});
    head.AddComponent<Rigidbody>().SetIsKinematic(true);

    for (int i = 0; i < 50; ++i) {
        // Each frame asks for 2 * 0.02 = 0.04 m forward, 2 m after 50 frames. The downward part
        // presses the capsule onto the floor, which keeps it grounded.
        cc.Move(glm::vec3(0, -9.81f, 2) * 0.02f);
        engine.Frame(0.02);
    }
    EXPECT_TRUE(cc.IsGrounded());
    EXPECT_NEAR(hero.GetTransform().Position().z, 2.0f, 0.05f);
    EXPECT_NEAR(head.GetTransform().Position().z, 2.3f, 0.05f) << "the body part came along";

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-5, 1, 2}, {1, 0, 0}, hit, 100.0f, Layers::GetMask("Player")));
    // The controller is itself a collider, found on its object's layer. The next ray, with another
    // layer, passes the same spot and hits nothing.
    EXPECT_EQ(hit.collider.Get(), &cc);
    EXPECT_FALSE(Physics::Raycast({-5, 1, 2}, {1, 0, 0}, hit, 100.0f, Layers::GetMask("Default")));
}

TEST_F(PhysicsScene, DisabledCharacterControllerCanBeTeleported) {
    Floor();
    GameObject& hero = Object("Hero", {0, 0.1f, 0}, Layers::kPlayer);
    auto& cc = hero.AddComponent<CharacterController>();
    cc.SetCenter({0, 1, 0});
    GameObject& wall = Object("Wall", {0, 1, 3});
    Box(wall, {10, 2, 1});
    cc.SetEnabled(false);
    // A disabled controller does not move its object and reports no contact; it is gone from the
    // queries below as well.
    EXPECT_EQ(cc.Move({0, 0, 1}), CharacterMotor::kNone);
    EXPECT_FLOAT_EQ(hero.GetTransform().Position().z, 0.0f);
    EXPECT_FALSE(Physics::Raycast({-5, 1, 0}, {1, 0, 0}, 100.0f, Layers::GetMask("Player")));
    // The wall reaches from 2.5 to 3.5, so this spot is on its far side. A Move there would have
    // been stopped by the wall.
    hero.GetTransform().SetPosition({0, 0.1f, 6}); // past the wall
    cc.SetEnabled(true);
    // Asked before any frame runs: the capsule must be back at the new place as soon as it is
    // enabled, not where it was switched off.
    EXPECT_TRUE(Physics::Raycast({-5, 1, 6}, {1, 0, 0}, 100.0f, Layers::GetMask("Player")));
    cc.Move({0, -0.2f, 1});
    EXPECT_GT(hero.GetTransform().Position().z, 6.5f);
    // From about 7 the full move would end near 2, on the other side of the wall. The capsule has
    // to stop with its axis one radius away from the face at 3.5.
    cc.Move({0, 0, -5}); // back toward the wall: stops at it
    EXPECT_GT(hero.GetTransform().Position().z, 3.5f + cc.Radius() - 0.01f);
}

TEST_F(PhysicsScene, CharacterEnteringATriggerIsHeardByTheZone) {
    Floor();
    GameObject& zone = Object("DeathZone", {0, 1, 3});
    Box(zone, {4, 2, 1}, true);
    auto& zoneLog = zone.AddComponent<ContactLog>();
    GameObject& hero = Object("Hero", {0, 0.1f, 0}, Layers::kPlayer);
    auto& cc = hero.AddComponent<CharacterController>();
    cc.SetCenter({0, 1, 0});
    // 60 moves of 0.1 m are 6 m in all, enough to go in at one side of the zone, at 2.5, and out
    // at the other, at 3.5.
    for (int i = 0; i < 60; ++i) {
        cc.Move(glm::vec3(0, -1, 5) * 0.02f);
        engine.Frame(0.02);
    }
    EXPECT_GT(hero.GetTransform().Position().z, 5.0f) << "a trigger does not block";
    EXPECT_EQ(zoneLog.calls, (std::vector<std::string>{"TriggerEnter:Hero", "TriggerExit:Hero"}));
}

TEST_F(PhysicsScene, MeshColliderBuildsTheArenaFloor) {
    GameObject& chunk = Object("Chunk", {0, 0, 0});
    auto& mesh = chunk.AddComponent<MeshCollider>();
    EXPECT_FALSE(mesh.WorldId()) << "no triangles yet";
    MeshData data;
    data.positions = {{-8, 1, -8}, {8, 1, -8}, {8, 1, 8}, {-8, 1, 8}};
    // Two triangles that share the diagonal from corner 0 to corner 2, both wound so that their
    // normals point up.
    data.submeshes = {{0, 2, 1, 0, 3, 2}};
    mesh.SetMesh(data);
    EXPECT_TRUE(mesh.WorldId());
    RaycastHit hit;
    // At x = z = 2 the ray comes down exactly on the shared diagonal, so there must be no gap
    // between the two triangles.
    ASSERT_TRUE(Physics::Raycast({2, 5, 2}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
    EXPECT_EQ(hit.collider.Get(), &mesh);
}

TEST_F(PhysicsScene, JointedLimbHangsFromTheTorsoUntilTheTorsoIsGone) {
    GameObject& torso = Object("Torso", {0, 5, 0}, Layers::kBodyPart);
    Box(torso, {0.6f, 1, 0.4f});
    torso.AddComponent<Rigidbody>().SetIsKinematic(true);
    GameObject& arm = Object("Arm", {0.8f, 4.5f, 0}, Layers::kBodyPart);
    arm.AddComponent<CapsuleCollider>().SetRadius(0.15f);
    auto& armBody = arm.AddComponent<Rigidbody>();
    auto& joint = arm.AddComponent<CharacterJoint>();
    // In the arm's own space. The arm's centre is at 4.5, so the joint sits at (0.8, 5, 0), the
    // point used as the shoulder below.
    joint.SetAnchor({0, 0.5f, 0}); // the shoulder, at the top of the arm
    joint.SetAxis({0, -1, 0});
    joint.SetConnectedBody(torso.GetHandle());
    EXPECT_TRUE(joint.IsConnected());
    armBody.AddForce({0, 0, 3}, ForceMode::VelocityChange);
    Steps(150);
    glm::vec3 shoulder(0.8f, 5.0f, 0);
    // However the arm swings after the push, its centre must keep the anchor's distance of 0.5
    // from the shoulder.
    EXPECT_NEAR(glm::length(arm.GetTransform().Position() - shoulder), 0.5f, 0.1f);
    Destroy(torso);
    // One second of free fall is almost 5 m, so the arm ends well below 3 once nothing holds it.
    // The joint has to let go by itself, as the test does not touch it.
    Steps(50);
    EXPECT_FALSE(joint.IsConnected());
    EXPECT_LT(arm.GetTransform().Position().y, 3.0f) << "falls once the torso is gone";
}

TEST(PhysicsWithoutSystem, QueriesFindNothingAndComponentsStayQuiet) {
    Engine engine;
    GameObject& go = *CreateGameObject("Lonely");
    go.AddComponent<BoxCollider>();
    auto& rb = go.AddComponent<Rigidbody>();
    // There is no body in any world to push, so the force is dropped and the velocity reads as
    // zero.
    rb.AddForce({1, 0, 0});
    EXPECT_EQ(rb.Velocity(), glm::vec3(0.0f));
    EXPECT_FALSE(Physics::Raycast({0, 0, -5}, {0, 0, 1}));
    engine.Frame(0.02);
    {
        // Lives only in this inner block. Objects made before the system must get their bodies
        // when it is built, and lose them when it goes while the engine carries on.
        PhysicsSystem physics(engine); // joins what is already in the scene
        EXPECT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}));
        EXPECT_TRUE(rb.BodyId());
    }
    EXPECT_FALSE(rb.BodyId());
    // A frame after the system is gone must still run with the components left in the scene.
    engine.Frame(0.02);
}

} // namespace
} // namespace engine
