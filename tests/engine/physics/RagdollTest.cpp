// The rag-doll of a box humanoid in a running engine: animated while alive, falling and coming to
// rest when dead, pushed by blasts, hit by rays either way, and taken apart safely.
#include "engine/physics/Ragdoll.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace engine {
namespace {

// A character of ten boxes standing on its root at the root's origin, facing +Z: hips (the root
// part), head, upper and lower arms, thighs and shins, each part's origin at its joint.
struct Humanoid {
    GameObject* root = nullptr;
    Ragdoll* doll = nullptr;
    // Kept in the order the parts are added, so an index here is also the index used by
    // Ragdoll::Part::parent and Ragdoll::PartBody: 0 is the hips, 1 the head, 2 the left arm.
    std::vector<GameObject*> parts;

    // Throws on an unknown name, so a misspelt part ends the test with that name instead of
    // handing back a null to dereference.
    GameObject& Part(const char* name) const {
        for (GameObject* p : parts)
            if (p->GetName() == name)
                return *p;
        throw std::runtime_error(name);
    }
};

// Builds the object tree first and the rag-doll last, because Setup takes handles to parts that
// must already hang under the root. The caller gets the character still animated; a test makes it
// fall with SetSimulated(true).
Humanoid MakeHumanoid(glm::vec3 position, const std::string& name = "Character") {
    Humanoid h;
    h.root = CreateGameObject(name).Get();
    h.root->SetLayer(Layers::kPlayer);
    h.root->GetTransform().SetPosition(position);
    auto& cc = h.root->AddComponent<CharacterController>(); // stays on: it must not fight its rag-doll
    cc.SetCenter({0, 0.9f, 0});
    cc.SetRadius(0.35f);
    cc.SetHeight(1.8f);
    std::vector<Ragdoll::Part> list;
    // Adds one part to the object tree and to the rag-doll's list in the same call, which keeps
    // both in one order. The parent is an index into the parts added so far, so a parent must come
    // before its children; -1 hangs the part on the root itself. The position is local to the
    // parent, while the box's centre is local to the part.
    auto add = [&](const char* partName, int parent, glm::vec3 at, glm::vec3 center, glm::vec3 size,
                   float mass, Ragdoll::Joint joint) {
        Transform* under =
            parent < 0 ? &h.root->GetTransform() : &h.parts[static_cast<std::size_t>(parent)]->GetTransform();
        GameObject& go = *CreateGameObject(partName, under);
        go.GetTransform().SetLocalPosition(at);
        go.SetLayer(Layers::kBodyPart);
        go.SetTag("BodyPart");
        h.parts.push_back(&go);
        Ragdoll::Part p;
        p.object = go.GetHandle();
        p.center = center;
        p.size = size;
        p.mass = mass;
        p.parent = parent;
        p.joint = joint;
        list.push_back(p);
    };
    // The heights add up along the chain. The hips' joint is 0.95 above the root, so the head's
    // joint is at 0.95 + 0.62 = 1.57, a figure checked further down. A shin's box ends at 0.95 -
    // 0.02 - 0.45 - 0.23 - 0.21 = 0.04, just clear of the ground.
    add("Hips", -1, {0, 0.95f, 0}, {0, 0.3f, 0}, {0.4f, 0.6f, 0.25f}, 15.0f, {});
    add("Head", 0, {0, 0.62f, 0}, {0, 0.13f, 0}, {0.22f, 0.25f, 0.22f}, 4.0f, Ragdoll::Joint::Neck());
    add("ArmL", 0, {-0.29f, 0.58f, 0}, {0, -0.15f, 0}, {0.1f, 0.3f, 0.1f}, 2.0f, Ragdoll::Joint::Shoulder());
    // Parent 2 is ArmL, the third part added. The numbers 2, 4, 6 and 8 in this list depend on the
    // order of the calls, so a part inserted in the middle shifts the ones after it.
    add("ForearmL", 2, {0, -0.31f, 0}, {0, -0.14f, 0}, {0.09f, 0.28f, 0.09f}, 1.5f, Ragdoll::Joint::Elbow());
    add("ArmR", 0, {0.29f, 0.58f, 0}, {0, -0.15f, 0}, {0.1f, 0.3f, 0.1f}, 2.0f, Ragdoll::Joint::Shoulder());
    add("ForearmR", 4, {0, -0.31f, 0}, {0, -0.14f, 0}, {0.09f, 0.28f, 0.09f}, 1.5f, Ragdoll::Joint::Elbow());
    add("ThighL", 0, {-0.11f, -0.02f, 0}, {0, -0.22f, 0}, {0.14f, 0.42f, 0.14f}, 7.0f, Ragdoll::Joint::Hip());
    add("ShinL", 6, {0, -0.45f, 0}, {0, -0.23f, 0}, {0.12f, 0.42f, 0.12f}, 4.0f, Ragdoll::Joint::Knee());
    add("ThighR", 0, {0.11f, -0.02f, 0}, {0, -0.22f, 0}, {0.14f, 0.42f, 0.14f}, 7.0f, Ragdoll::Joint::Hip());
    add("ShinR", 8, {0, -0.45f, 0}, {0, -0.23f, 0}, {0.12f, 0.42f, 0.12f}, 4.0f, Ragdoll::Joint::Knee());
    h.doll = &h.root->AddComponent<Ragdoll>();
    // An EXPECT and not an ASSERT, since GoogleTest's fatal assertions only compile in functions
    // that return void.
    EXPECT_TRUE(h.doll->Setup(list));
    return h;
}

struct RagdollScene : ::testing::Test {
    Engine engine;
    // Declared after the engine it is built from, so it is also destroyed before it.
    PhysicsSystem physics{engine};

    RagdollScene() {
        GameObject& floor = *CreateGameObject("Floor");
        // The floor box is 1 thick and centred at -0.5, which puts its top at y = 0; the height
        // checks below count on that.
        floor.GetTransform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<BoxCollider>().SetSize({50, 1, 50});
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(0.02);
    }
    // The lowest point of any part's box.
    static float Lowest(const Humanoid& h) {
        // Starting at infinity lets the first box with bounds win. Parts whose Bounds call returns
        // false are left out.
        float lowest = std::numeric_limits<float>::infinity();
        for (GameObject* p : h.parts) {
            glm::vec3 lo, hi;
            if (p->GetComponent<BoxCollider>()->Bounds(lo, hi))
                lowest = std::min(lowest, lo.y);
        }
        return lowest;
    }
};

TEST_F(RagdollScene, DroppedHumanoidComesToRestOnTheFloorAndFallsAsleep) {
    Humanoid h = MakeHumanoid({0, 1.0f, 0}); // a metre up
    Steps(1);
    h.doll->SetSimulated(true);
    // Part 0 is the hips. A positive turn about Z tips the body sideways, toward -X; without it
    // the doll could sink straight down and the check that it fell over would mean less.
    h.doll->PartBody(0)->SetAngularVelocity({0, 0, 2}); // topple it
    float lowestEver = std::numeric_limits<float>::infinity();
    int asleepAt = -1;
    // 200 frames of 0.02 s make the 4 s. The loop ends at the first frame in which the whole doll
    // sleeps; if that never comes, asleepAt stays -1 and the assertion below stops the test.
    for (int i = 1; i <= 200 && asleepAt < 0; ++i) { // 4 s
        Steps(1);
        // Taken after each frame, so a part that dips into the floor and comes back up still
        // counts. The later calls to Lowest look only at the final pose.
        lowestEver = std::min(lowestEver, Lowest(h));
        if (h.doll->IsAsleep())
            asleepAt = i;
    }
    ASSERT_GT(asleepAt, 0) << "asleep within 4 s";
    EXPECT_GT(lowestEver, -0.1f) << "no part sank through the floor";
    EXPECT_GT(Lowest(h), -0.03f) << "it rests on the floor";
    EXPECT_LT(Lowest(h), 0.05f);
    glm::vec3 hips = h.Part("Hips").GetTransform().Position();
    EXPECT_LT(hips.y, 0.5f) << "it fell over";
    // The controller's capsule is still enabled and stands where the body falls. The doll starts
    // at x = z = 0, so this length is how far it has drifted over the ground.
    EXPECT_LT(glm::length(glm::vec2(hips.x, hips.z)), 1.5f) << "the capsule did not shove it away";
    for (GameObject* p : h.parts) // the joints held the limbs together
        EXPECT_LT(glm::length(p->GetTransform().Position() - hips), 1.2f) << p->GetName();

    std::vector<glm::vec3> resting;
    for (GameObject* p : h.parts)
        resting.push_back(p->GetTransform().Position());
    // Two more seconds asleep. The positions are compared exactly, without a tolerance, because a
    // sleeping part must not creep at all.
    Steps(100);
    for (std::size_t i = 0; i < h.parts.size(); ++i)
        EXPECT_EQ(h.parts[i]->GetTransform().Position(), resting[i]) << "lies where it fell";
}

TEST_F(RagdollScene, AnimatedPartsFollowTheirTransformsAndRaysHitThemAliveAndDead) {
    Humanoid h = MakeHumanoid({0, 0, 0});
    GameObject& head = h.Part("Head");
    Rigidbody* headBody = head.GetComponent<Rigidbody>();
    ASSERT_TRUE(headBody && headBody->IsKinematic());
    EXPECT_EQ(head.GetLayer(), Layers::kBodyPart) << "its own layer and tag stay";
    EXPECT_EQ(head.GetTag(), "BodyPart");

    // Only transforms are written here, the root's and the forearm's. The kinematic bodies take up
    // the new pose during the next frame, so that frame has to run before they are compared.
    h.root->GetTransform().SetPosition({3, 0, 1}); // the character walks
    h.Part("ForearmR")
        .GetTransform()
        .SetLocalRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)));
    Steps(1);
    EXPECT_LT(glm::length(headBody->Position() - head.GetTransform().Position()), 1e-4f);
    Rigidbody* forearm = h.Part("ForearmR").GetComponent<Rigidbody>();
    // The absolute value is needed because q and -q are the same rotation. A dot product of 0.9999
    // allows an angle of 2 * acos(0.9999), about 1.6 degrees.
    EXPECT_GT(std::abs(glm::dot(forearm->Rotation(), h.Part("ForearmR").GetTransform().Rotation())), 0.9999f);

    const LayerMask parts = Layers::GetMask("BodyPart");
    RaycastHit hit;
    // The box's centre lies 0.13 above the head's joint. With the root at (3, 0, 1) that is (3,
    // 1.70, 1), above the tops of the arms, so the ray along Z meets the head first.
    glm::vec3 headCentre = head.GetTransform().TransformPoint({0, 0.13f, 0});
    ASSERT_TRUE(Physics::Raycast(headCentre + glm::vec3(0, 0, -5), {0, 0, 1}, hit, 10.0f, parts));
    EXPECT_EQ(hit.gameObject.Get(), &head);
    EXPECT_EQ(hit.rigidbody.Get(), headBody);
    // The sphere starts wholly inside the box: 0.05 off centre plus its radius of 0.05 is 0.10,
    // under the half width of 0.11. Such a cast must report the part at distance 0 and not pass
    // through it.
    glm::vec3 inHead = headCentre + glm::vec3(-0.05f, 0, 0); // a shot fired from inside the head
    ASSERT_TRUE(Physics::SphereCast(inHead, 0.05f, {0, 0, 1}, hit, 5.0f, parts));
    EXPECT_EQ(hit.gameObject.Get(), &head);
    EXPECT_FLOAT_EQ(hit.distance, 0.0f);
    EXPECT_FALSE(Physics::SphereCast(inHead, 0.05f, {0, 0, 1}, hit, 5.0f, parts,
                                     QueryTriggerInteraction::Ignore, h.root))
        << "the shooter's own parts are left out when asked";

    h.doll->SetSimulated(true);
    Steps(150);
    glm::vec3 hips = h.Part("Hips").GetTransform().TransformPoint({0, 0.3f, 0});
    // Aimed at the middle of the hips' box from 3 m above. An arm or a leg may have come to lie on
    // top, so only the tag is checked and not which part was hit.
    ASSERT_TRUE(Physics::Raycast(hips + glm::vec3(0, 3, 0), {0, -1, 0}, hit, 10.0f, parts));
    EXPECT_TRUE(hit.gameObject.Get()->CompareTag("BodyPart"));
    auto touching = Physics::OverlapCapsule(hips, hips + glm::vec3(0, 0.1f, 0), 0.2f, parts);
    EXPECT_FALSE(touching.empty());
}

TEST_F(RagdollScene, PushChangesTheFirstBodysVelocityOnlyWhenSimulated) {
    Humanoid h = MakeHumanoid({0, 0, 0});
    Steps(1);
    h.doll->Push({0, 0, 8}); // alive: nothing
    Steps(5);
    EXPECT_FLOAT_EQ(h.Part("Hips").GetTransform().Position().z, 0.0f);
    h.doll->SetSimulated(true);
    // The velocity is read before any frame runs, so the joints have not yet shared the push with
    // the other parts and the hips still have the full 8 m/s.
    h.doll->Push({0, 0, 8});
    EXPECT_NEAR(h.doll->PartBody(0)->Velocity().z, 8.0f, 1e-3f);
    Steps(10);
    glm::vec3 hips = h.Part("Hips").GetTransform().Position();
    // Free hips would cover 8 * 0.2 = 1.6 m in these ten frames. Spread over all 48 kg, the push
    // on the 15 kg hips is worth 8 * 15 / 48 = 2.5 m/s, or 0.5 m, so 0.4 leaves some room for
    // friction.
    EXPECT_GT(hips.z, 0.4f) << "carried along the push, dragging the rest of the body";
    EXPECT_LT(std::abs(hips.x), 0.2f);
}

TEST_F(RagdollScene, BackToAnimatedTheBodiesFollowTheRespawnedCharacterAgain) {
    Humanoid h = MakeHumanoid({0, 0, 0});
    Steps(1);
    h.doll->SetSimulated(true);
    h.doll->Push({0, 0, 3});
    Steps(60);
    ASSERT_LT(h.Part("Hips").GetTransform().Position().y, 0.6f) << "lying down";
    // Switched back before the root moves, so that the parts are animated again when the character
    // is placed at its respawn point.
    h.doll->SetSimulated(false);
    h.root->GetTransform().SetPosition({10, 0, -4}); // the respawn point
    Steps(1);
    for (GameObject* p : h.parts) {
        Rigidbody* rb = p->GetComponent<Rigidbody>();
        EXPECT_TRUE(rb->IsKinematic());
        EXPECT_LT(glm::length(rb->Position() - p->GetTransform().Position()), 1e-4f) << p->GetName();
    }
    // The test never resets the limbs itself. Hips exactly 0.95 above the new root position mean
    // that their local pose from before the fall was restored, not the one they were lying in.
    EXPECT_LT(glm::length(h.Part("Hips").GetTransform().Position() - glm::vec3(10, 0.95f, -4)), 1e-4f)
        << "back in the pose it was built in";
    Steps(50);
    EXPECT_NEAR(h.Part("Head").GetTransform().Position().y, 1.57f, 1e-4f) << "standing, not falling";
    h.root->GetTransform().SetPosition({12, 0, -4});
    Steps(1);
    // The head has no sideways offset from the root, so its body must be at the root's own x of
    // 12.
    EXPECT_NEAR(h.doll->PartBody(1)->Position().x, 12.0f, 1e-4f);
    h.doll->SetSimulated(true); // and it dies again
    h.doll->Push({0, 0, -3});
    Steps(60);
    EXPECT_LT(h.Part("Hips").GetTransform().Position().y, 0.6f);
}

TEST_F(RagdollScene, DisablingOrDestroyingMidFallTakesBodiesAndJointsAwaySafely) {
    // Counted before there are characters, so the checks below only measure what the rag-dolls add
    // and take away.
    const std::size_t staticBodies = physics.World().BodyCount();
    Humanoid first = MakeHumanoid({0, 2, 0});
    Humanoid second = MakeHumanoid({3, 2, 0}, "Other");
    Steps(1);
    // Ten bodies for each of the two characters; their controllers add nothing to this count.
    EXPECT_EQ(physics.World().BodyCount(), staticBodies + 20);
    for (Humanoid* h : {&first, &second}) {
        h->doll->SetSimulated(true);
        h->doll->Push({0, 0, 3});
    }
    Steps(10);

    first.doll->SetEnabled(false);
    // Checked without a frame in between: disabling must take the ten bodies out at once, in the
    // middle of the fall, and leave the other doll's ten alone.
    EXPECT_EQ(physics.World().BodyCount(), staticBodies + 10);
    RaycastHit hit;
    glm::vec3 hips = first.Part("Hips").GetTransform().TransformPoint({0, 0.3f, 0});
    EXPECT_TRUE(
        Physics::Raycast(hips + glm::vec3(0, 0, -5), {0, 0, 1}, hit, 10.0f, Layers::GetMask("BodyPart")))
        << "the colliders stay as hit zones";
    // Neither Setup nor SetSimulated is called again, so the component has to keep its part list
    // and its simulated state while disabled.
    first.doll->SetEnabled(true); // back, simulated, joints made again
    EXPECT_EQ(physics.World().BodyCount(), staticBodies + 20);
    Steps(100);
    glm::vec3 again = first.Part("Hips").GetTransform().Position();
    EXPECT_LT(again.y, 0.6f);
    EXPECT_LT(glm::length(first.Part("Head").GetTransform().Position() - again), 1.2f) << "still jointed";

    // Unlike disabling, destroying gets a frame to take effect before the bodies are counted.
    Destroy(*second.root); // mid-fall
    Steps(1);
    EXPECT_EQ(physics.World().BodyCount(), staticBodies + 10);
    Destroy(*first.root);
    Steps(5);
    EXPECT_EQ(physics.World().BodyCount(), staticBodies);
}

TEST_F(RagdollScene, CopiesOfACharacterBringTheirOwnRagdoll) {
    Humanoid h = MakeHumanoid({0, 0, 0});
    GameObject& copy = *Instantiate(*h.root, glm::vec3(4, 0, 0), glm::quat(1, 0, 0, 0)).Get();
    Ragdoll* doll = copy.GetComponent<Ragdoll>();
    ASSERT_TRUE(doll);
    ASSERT_EQ(doll->PartCount(), 10u);
    Rigidbody* hips = doll->PartBody(0);
    ASSERT_TRUE(hips);
    // The part list holds handles to objects. In the copy they must lead to the copied limbs, or
    // simulating the copy would throw the original to the ground.
    EXPECT_TRUE(hips->GetTransform().IsChildOf(copy.GetTransform())) << "its parts, not the original's";
    Steps(1);
    doll->SetSimulated(true);
    doll->Push({0, 0, 3});
    Steps(60);
    EXPECT_LT(hips->GetTransform().Position().y, 0.6f);
    EXPECT_NEAR(h.Part("Hips").GetTransform().Position().y, 0.95f, 1e-4f) << "the original stands";
}

TEST_F(RagdollScene, SetupRefusesPartListsItCannotBuild) {
    Humanoid h = MakeHumanoid({0, 0, 0});
    GameObject& stranger = *CreateGameObject("Stranger");
    // Sets only the object and the parent. The remaining fields keep their defaults, which the
    // last Setup in this test shows to be valid.
    auto part = [](GameObject& go, int parent) {
        Ragdoll::Part p;
        p.object = go.GetHandle();
        p.parent = parent;
        return p;
    };
    GameObject& hips = h.Part("Hips");
    GameObject& head = h.Part("Head");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        std::string what;
        std::vector<Ragdoll::Part> parts;
    };
    std::vector<Case> cases = {
        {"no parts", {}},
        {"a part outside the character", {part(hips, -1), part(stranger, 0)}},
        {"an object twice", {part(hips, -1), part(hips, 0)}},
        {"a parent out of range", {part(hips, -1), part(head, 5)}},
        {"parents in a loop", {part(hips, 1), part(head, 0)}},
        {"its own parent", {part(hips, 0)}},
        {"a flat box", {part(hips, -1)}},
        {"no mass", {part(hips, -1)}},
        {"a joint that is not a number", {part(hips, -1), part(head, 0)}},
    };
    // The last three lists are sound as written, and each gets one bad field here, so that field
    // alone can be the reason for the refusal. The indices follow the order of the cases above.
    cases[6].parts[0].size = {0.2f, 0.0f, 0.2f};
    cases[7].parts[0].mass = 0.0f;
    cases[8].parts[1].joint.swingLimit = nan;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A refused list must leave the doll untouched, so each case starts from the same ten
        // parts.
        EXPECT_FALSE(h.doll->Setup(c.parts));
        EXPECT_EQ(h.doll->PartCount(), 10u) << "keeps the rag-doll it had";
    }
    // The same kind of list without a bad field is accepted and replaces the ten parts by two.
    EXPECT_TRUE(h.doll->Setup({part(hips, -1), part(head, 0)}));
    EXPECT_EQ(h.doll->PartCount(), 2u);
}

} // namespace
} // namespace engine
