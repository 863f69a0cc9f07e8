/*
 * Builds box-limbed characters under a root object and checks their hierarchy, size, colours and
 * walking motion. `CharacterRig::Build` creates the parts, which the tests then reach through
 * `GetPart` to read transforms, meshes and materials. The walk cycle sits on the same root as the
 * rig and is driven by its `speed` and by `Engine::Frame`; its effect is read back from the local
 * rotations of the limbs. Each test makes its `Engine` before it creates an object.
 */
#include "engine/render/CharacterRig.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/CharacterWalkCycle.h"
#include "engine/render/MeshRenderer.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace engine {
namespace {

using Part = CharacterRig::Part;

// The root stands off the origin and is turned, so world-space checks have to include its
// transform: the feet belong at y = 2, not 0.
TEST(CharacterRig, BuildsANamedHumanoidOfTheRightSize) {
    Engine engine;
    GameObject& root = *CreateGameObject("Player");
    root.GetTransform().SetPosition({5, 2, 0});
    root.GetTransform().SetEulerAngles({0, 90, 0}); // facing +X
    root.SetLayer(8);
    CharacterRig& rig = CharacterRig::Build(root);

    for (const char* path : {"Hips/Spine/Head", "Hips/Spine/RightUpperArm/RightLowerArm/RightHand",
                             "Hips/Spine/LeftUpperArm/LeftLowerArm/LeftHand",
                             "Hips/LeftUpperLeg/LeftLowerLeg", "Hips/RightUpperLeg/RightLowerLeg"})
        EXPECT_NE(root.GetTransform().Find(path), nullptr) << path;
    EXPECT_EQ(rig.FindPart("RightHand"), rig.GetPart(Part::RightHand));
    // The spine also answers to the name "Torso", while an unknown name gives null instead of some
    // default part.
    EXPECT_EQ(rig.FindPart("Torso"), rig.GetPart(Part::Spine));
    EXPECT_EQ(rig.FindPart("Tail"), nullptr);
    EXPECT_EQ(rig.GetPart(Part::Head)->GetGameObject().GetLayer(), 8) << "parts share the root's layer";

    // Starts as an empty box, so the first renderer's bounds set it and the origin is not drawn
    // into the result.
    Bounds all;
    for (MeshRenderer* mr : rig.Renderers())
        all.Encapsulate(mr->WorldBounds());
    EXPECT_EQ(rig.Renderers().size(), 11u) << "every part but the two hands";
    EXPECT_NEAR(all.min.y, 2.0f, 1e-3f) << "feet on the root";
    EXPECT_NEAR(all.max.y, 2.0f + CharacterRig::kHeight, 1e-3f);

    // Facing +X, the character's right hand is towards -Z; its feet point along +X.
    const glm::vec3 right = rig.GetPart(Part::RightHand)->Position();
    const glm::vec3 left = rig.GetPart(Part::LeftHand)->Position();
    EXPECT_LT(right.z, left.z);
    EXPECT_NEAR(right.y, 2.9f, 0.05f) << "hands hang at about half height";

    // The collider boxes match what is drawn.
    for (std::size_t i = 0; i < CharacterRig::kPartCount; ++i) {
        // The cast relies on the part values running from 0 to `kPartCount` - 1 without gaps.
        const auto part = static_cast<Part>(i);
        const auto* mr = rig.GetPart(part)->GetGameObject().GetComponent<MeshRenderer>();
        if (mr == nullptr)
            continue;
        // Both boxes are in the part's own space, so the root's position and turn play no role in
        // the comparison.
        const Bounds drawn = mr->GetMesh()->LocalBounds();
        EXPECT_LT(glm::length(CharacterRig::PartBox(part).min - drawn.min), 1e-5f)
            << CharacterRig::PartName(part);
        EXPECT_LT(glm::length(CharacterRig::PartBox(part).max - drawn.max), 1e-5f)
            << CharacterRig::PartName(part);
    }
    EXPECT_FALSE(CharacterRig::PartBox(Part::RightHand).valid);

    // A second `Build` must return the same component, and the single child shows that no second
    // set of parts was hung under the root.
    EXPECT_EQ(&CharacterRig::Build(root), &rig) << "building again keeps the one rig";
    EXPECT_EQ(root.GetTransform().ChildCount(), 1u);
}

TEST(CharacterRig, SkinsColourTheBodyRegions) {
    Engine engine;
    GameObject& root = *CreateGameObject("Bot");
    CharacterSkin skin;
    skin.shirt = {1, 0, 0, 1};
    skin.skin = {0, 1, 0, 1};
    CharacterRig& rig = CharacterRig::Build(root, skin);
    auto colour = [&](Part p) {
        return rig.GetPart(p)->GetGameObject().GetComponent<MeshRenderer>()->GetMaterial().color;
    };
    EXPECT_EQ(colour(Part::Spine), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(colour(Part::Head), glm::vec4(0, 1, 0, 1));

    auto tex = Texture::FromPixels(1, 1, {9, 9, 9, 255});
    // The rig already exists here, so `ApplySkin` has to reach the materials in use; changing the
    // local `skin` alone does nothing visible.
    skin.shirt = {0, 0, 1, 1};
    skin.texture = tex;
    rig.ApplySkin(skin);
    EXPECT_EQ(colour(Part::LeftUpperArm), glm::vec4(0, 0, 1, 1)) << "shared by every shirt part";
    for (MeshRenderer* mr : rig.Renderers())
        for (const auto& m : mr->materials)
            EXPECT_EQ(m->mainTexture, tex);
    rig.SetMainTexture(nullptr);
    EXPECT_EQ(rig.Renderers().front()->GetMaterial().mainTexture, nullptr);
}

// Turns the limb's resting direction, straight down, by its local rotation and measures the angle
// in the y-z plane. Down turned to (0, -0.7, -0.7) gives atan2(0.7, 0.7) = 45 degrees, which is
// backwards for a character facing +Z.
float PitchDegrees(const Transform* t) {
    const glm::vec3 down = t->LocalRotation() * glm::vec3(0, -1, 0);
    return glm::degrees(std::atan2(-down.z, -down.y)); // > 0: the limb's end swings backwards
}

TEST(CharacterWalkCycle, SwingsLimbsInOppositionAndSettlesWhenStopped) {
    Engine engine;
    GameObject& root = *CreateGameObject("Walker");
    CharacterRig& rig = CharacterRig::Build(root);
    auto& walk = root.AddComponent<CharacterWalkCycle>();
    const Transform* leftLeg = rig.GetPart(Part::LeftUpperLeg);
    const Transform* rightLeg = rig.GetPart(Part::RightUpperLeg);
    const Transform* leftArm = rig.GetPart(Part::LeftUpperArm);

    for (int i = 0; i < 10; ++i)
        engine.Frame(0.02);
    EXPECT_NEAR(PitchDegrees(leftLeg), 0.0f, 1e-4f) << "standing still keeps the rest pose";

    walk.speed = 3.0f;
    float widest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        engine.Frame(0.02);
        const float l = PitchDegrees(leftLeg), r = PitchDegrees(rightLeg), a = PitchDegrees(leftArm);
        EXPECT_NEAR(l, -r, 1e-3f) << "legs swing opposite each other";
        // Close to the crossing point both angles are near zero and the sign of their product
        // means little, so the arm is compared only once the leg is more than a degree out.
        if (std::abs(l) > 1.0f) {
            EXPECT_LT(l * a, 0.0f) << "each arm swings against its leg";
        }
        widest = std::max(widest, std::abs(l));
        EXPECT_GE(PitchDegrees(rig.GetPart(Part::LeftLowerLeg)), -1e-3f) << "knees bend only backwards";
    }
    EXPECT_GT(widest, 15.0f);
    EXPECT_LE(widest, walk.maxSwingDegrees + 1e-3f);

    walk.speed = 0.0f;
    // Two seconds of frames, because the swing fades out over time rather than stopping at once.
    for (int i = 0; i < 100; ++i)
        engine.Frame(0.02);
    EXPECT_NEAR(PitchDegrees(leftLeg), 0.0f, 0.05f) << "eases back to the rest pose";
    EXPECT_NEAR(rig.GetPart(Part::Hips)->LocalPosition().y, rig.RestPosition(Part::Hips).y, 1e-3f);

    // `Step` is called directly to feed it a time step that is not a number; neither that nor the
    // speed may stick in the phase or the amplitude.
    walk.speed = std::nanf("");
    walk.Step(std::nanf(""));
    EXPECT_TRUE(std::isfinite(walk.Phase()) && std::isfinite(walk.Amplitude()));
}

} // namespace
} // namespace engine
