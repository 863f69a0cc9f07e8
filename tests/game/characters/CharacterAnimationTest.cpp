// The fighters' animation on a real box rig, headless: what the game asks of it (the states it plays,
// the parameters it sets) and what a player would see wrong (sliding feet, a weapon that does not
// follow the view, legs moved by an upper-body action).
#include "game/characters/CharacterAnimation.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/render/CharacterRig.h"
#include "engine/render/CharacterWalkCycle.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace game {
namespace {

using Part = engine::CharacterRig::Part;
using C = CharacterAnimation;

struct Fighter {
    engine::GameObject& root;
    engine::CharacterRig& rig;
    engine::Animator& animator;

    explicit Fighter(const std::string& name = "Fighter")
        : root(*engine::CreateGameObject(name)), rig(engine::CharacterRig::Build(root)),
          animator(CharacterAnimation::Build(root)) {}

    engine::Transform& Get(Part part) const { return *rig.GetPart(part); }
    glm::vec3 At(Part part) const { return Get(part).Position(); }
    // The sole under a lower leg, in the world.
    glm::vec3 Sole(Part lowerLeg) const {
        return Get(lowerLeg).TransformPoint({0.0f, engine::CharacterRig::PartBox(lowerLeg).min.y, 0.0f});
    }
    // Degrees above the horizon of a part's forward (+Z) axis.
    float Elevation(Part part) const {
        return glm::degrees(std::asin(std::clamp(Get(part).Forward().y, -1.0f, 1.0f)));
    }
    // Moves the root forward at `speed` for `seconds`, in small steps, telling the animator the speed.
    void Walk(float speed, float seconds, const std::function<void()>& eachStep = {}) {
        constexpr float kStep = 1.0f / 240.0f;
        for (float t = 0.0f; t < seconds; t += kStep) {
            root.GetTransform().Translate({0.0f, 0.0f, speed * kStep});
            animator.SetFloat(C::kSpeed, speed);
            animator.Advance(kStep);
            if (eachStep)
                eachStep();
        }
    }
};

struct CharacterAnimationTest : ::testing::Test {
    engine::Engine engine;
};

// Degrees of the turn from one rotation to the other (exact near zero, unlike acos).
float Angle(const glm::quat& a, const glm::quat& b) {
    const glm::quat d = glm::inverse(a) * b;
    return glm::degrees(2.0f * std::atan2(glm::length(glm::vec3(d.x, d.y, d.z)), std::abs(d.w)));
}

TEST_F(CharacterAnimationTest, BuildsTheLayersStatesAndParametersTheGameUses) {
    engine::GameObject& root = *engine::CreateGameObject("Player");
    engine::CharacterRig::Build(root);
    auto& walk = root.AddComponent<engine::CharacterWalkCycle>();
    engine::Animator& animator = CharacterAnimation::Build(root);
    EXPECT_FALSE(walk.IsEnabled()) << "the animator moves the limbs now";
    EXPECT_EQ(&CharacterAnimation::Build(root), &animator) << "built again, the same animator";
    EXPECT_EQ(animator.Controller(), CharacterAnimation::Controller()) << "one controller for all";

    EXPECT_EQ(animator.GetLayerIndex("Base"), C::kBaseLayer);
    EXPECT_EQ(animator.GetLayerIndex("UpperBody"), C::kUpperBodyLayer);
    EXPECT_TRUE(animator.GetCurrentStateInfo(C::kBaseLayer).IsName(C::kIdle));
    EXPECT_TRUE(animator.GetCurrentStateInfo(C::kUpperBodyLayer).IsName(C::kEmpty));
    EXPECT_TRUE(animator.GetBool(C::kIsGrounded)) << "a fresh character stands";
    EXPECT_FLOAT_EQ(animator.GetFloat(C::kSpineBlend), 0.5f) << "and looks ahead";
    EXPECT_EQ(animator.GetInteger(C::kIdleIndex), 0);
    EXPECT_FLOAT_EQ(animator.GetFloat(C::kSpeed), 0.0f);

    EXPECT_FLOAT_EQ(CharacterAnimation::SpineBlendFor(45.0f), 0.0f);
    EXPECT_FLOAT_EQ(CharacterAnimation::SpineBlendFor(0.0f), 0.5f);
    EXPECT_FLOAT_EQ(CharacterAnimation::SpineBlendFor(-80.0f), 1.0f);
    EXPECT_FLOAT_EQ(CharacterAnimation::SpineBlendFor(std::nanf("")), 0.5f);
}

// Every upper-body state the game plays runs from its start to normalised time 1 in its length,
// moves the arms on the way, and hands back to "Empty".
TEST_F(CharacterAnimationTest, EveryUpperBodyStatePlaysToItsEndInItsLength) {
    struct Case {
        std::string_view state;
        float length;
        Part moves; // a hand that leaves the hold
    };
    const Case cases[] = {{C::kFireStay, 0.15f, Part::RightHand},
                          {C::kReload, 1.4f, Part::LeftHand},
                          {C::kChangeWeapon, 0.5f, Part::RightHand},
                          {C::kMeleeAttack, 0.5f, Part::RightHand},
                          {C::kThrowGrenade, 0.9f, Part::LeftHand}};
    Fighter f;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state));
        f.animator.Play(C::kEmpty, C::kUpperBodyLayer);
        f.animator.Advance(0.0f);
        const glm::vec3 held = f.At(c.moves);
        f.animator.Play(c.state, C::kUpperBodyLayer, 0.0f);
        f.animator.Advance(0.0f); // what the game does for the weapon change
        auto info = f.animator.GetCurrentStateInfo(C::kUpperBodyLayer);
        ASSERT_TRUE(info.IsName(c.state));
        EXPECT_NEAR(info.length, c.length, 1e-4f);
        EXPECT_FALSE(info.loop);

        float farthest = 0.0f;
        constexpr int kSteps = 50;
        for (int i = 0; i < kSteps; ++i) {
            f.animator.Advance(c.length / kSteps);
            farthest = std::max(farthest, glm::distance(f.At(c.moves), held));
        }
        EXPECT_GT(farthest, 0.04f) << "the hand moves";
        info = f.animator.GetCurrentStateInfo(C::kUpperBodyLayer);
        EXPECT_TRUE(info.IsName(c.state));
        EXPECT_NEAR(info.normalizedTime, 1.0f, 1e-3f);
        EXPECT_LT(glm::distance(f.At(c.moves), held), 0.02f) << "and ends holding the weapon again";
        f.animator.Advance(0.01f);
        f.animator.Advance(0.0f);
        EXPECT_TRUE(f.animator.GetCurrentStateInfo(C::kUpperBodyLayer).IsName(C::kEmpty));
    }
}

TEST_F(CharacterAnimationTest, HeldReloadPosesThatPointOfTheCycle) {
    Fighter held("Held");
    Fighter played("Played");
    played.animator.Play(C::kReload, C::kUpperBodyLayer, 0.0f);
    played.animator.Advance(0.7f);
    // The reload routine sets the time every frame, then the animator advances by the frame.
    for (int frame = 0; frame < 30; ++frame) {
        held.animator.Play(C::kReload, C::kUpperBodyLayer, 0.5f);
        held.animator.Advance(0.0f);
    }
    const auto info = held.animator.GetCurrentStateInfo(C::kUpperBodyLayer);
    EXPECT_TRUE(info.IsName(C::kReload)) << "held, the reload never ends by itself";
    EXPECT_NEAR(info.normalizedTime, 0.5f, 1e-5f);
    for (Part part : {Part::LeftUpperArm, Part::LeftLowerArm, Part::RightUpperArm, Part::RightLowerArm,
                      Part::RightHand, Part::Head})
        EXPECT_LT(Angle(held.Get(part).LocalRotation(), played.Get(part).LocalRotation()), 0.01f)
            << engine::CharacterRig::PartName(part);
    EXPECT_GT(glm::distance(held.At(Part::LeftHand), Fighter("Still").At(Part::LeftHand)), 0.15f)
        << "mid-reload the left hand is away from the fore end";
}

TEST_F(CharacterAnimationTest, UpperBodyStatesMoveTheArmsButNeverTheLegs) {
    Fighter plain("Plain");
    Fighter striking("Striking");
    striking.animator.Play(C::kMeleeAttack, C::kUpperBodyLayer);
    float armApart = 0.0f;
    const auto compare = [&] {
        for (Part part :
             {Part::Hips, Part::LeftUpperLeg, Part::LeftLowerLeg, Part::RightUpperLeg, Part::RightLowerLeg})
            ASSERT_LT(Angle(plain.Get(part).LocalRotation(), striking.Get(part).LocalRotation()), 1e-3f)
                << engine::CharacterRig::PartName(part);
        armApart = std::max(armApart, Angle(plain.Get(Part::RightUpperArm).LocalRotation(),
                                            striking.Get(Part::RightUpperArm).LocalRotation()));
    };
    for (int i = 0; i < 60; ++i) {
        for (Fighter* f : {&plain, &striking}) {
            f->animator.SetFloat(C::kSpeed, 3.0f);
            f->animator.Advance(1.0f / 120.0f);
        }
        compare();
    }
    EXPECT_GT(armApart, 30.0f) << "the strike swings the right arm";
}

// The legs swing more the faster the character goes; standing, they do not swing at all.
TEST_F(CharacterAnimationTest, SpeedBlendsIdleWalkAndRun) {
    struct Swing {
        float thigh = 0.0f; // degrees between the thigh's farthest forward and back
        float lift = 0.0f;  // metres the foot rises
        std::string state;
    };
    const auto swing = [](float speed) {
        Fighter f;
        f.Walk(speed, 0.5f); // into the state, the fade over
        Swing s;
        float forward = 1e9f, back = -1e9f;
        f.Walk(speed, 1.2f, [&] {
            const glm::vec3 down = f.Get(Part::LeftUpperLeg).LocalRotation() * glm::vec3(0, -1, 0);
            const float angle = glm::degrees(std::atan2(-down.z, -down.y)); // < 0: forward
            forward = std::min(forward, angle);
            back = std::max(back, angle);
            s.lift = std::max(s.lift, f.Sole(Part::LeftLowerLeg).y);
        });
        s.thigh = back - forward;
        s.state = f.animator.GetCurrentStateInfo(C::kBaseLayer).name;
        return s;
    };
    const Swing still = swing(0.0f);
    const Swing walk = swing(C::kWalkSpeed);
    const Swing between = swing(3.5f);
    const Swing run = swing(C::kRunSpeed);
    EXPECT_EQ(still.state, C::kIdle);
    EXPECT_EQ(walk.state, C::kLocomotion);
    EXPECT_LT(still.thigh, 4.0f) << "breathing only";
    EXPECT_LT(still.lift, 0.01f);
    EXPECT_GT(walk.thigh, 25.0f);
    EXPECT_GT(walk.lift, 0.05f);
    EXPECT_GT(between.thigh, walk.thigh);
    EXPECT_GT(run.thigh, between.thigh + 10.0f);
    EXPECT_GT(run.lift, walk.lift + 0.1f);
}

// A foot on the ground stays where it was put down while the body goes on, at any ground speed.
TEST_F(CharacterAnimationTest, PlantedFeetDoNotSlide) {
    for (float speed : {1.0f, C::kWalkSpeed, 3.5f, C::kRunSpeed, 7.0f}) {
        SCOPED_TRACE(speed);
        Fighter f;
        f.Walk(speed, 0.6f);
        float worst = 0.0f;
        int plantings = 0;
        for (Part leg : {Part::LeftLowerLeg, Part::RightLowerLeg}) {
            bool down = false;
            glm::vec3 where{0.0f};
            Fighter* self = &f;
            f.Walk(speed, 2.0f, [&] {
                const glm::vec3 sole = self->Sole(leg);
                if (sole.y > 0.01f) {
                    down = false;
                    return;
                }
                if (!down) {
                    down = true;
                    where = sole;
                    ++plantings;
                }
                worst =
                    std::max(worst, glm::distance(glm::vec2(sole.x, sole.z), glm::vec2(where.x, where.z)));
            });
        }
        EXPECT_GE(plantings, 4);
        EXPECT_LT(worst, 0.025f) << "metres a planted sole slid";
    }
}

// The weapon in the right hand points where the character looks: the spine, arms and head bend
// with SpineBlend, standing, walking and in the hold every upper-body move starts from.
TEST_F(CharacterAnimationTest, TheWeaponAndTheHeadFollowTheViewsPitch) {
    Fighter f;
    for (float speed : {0.0f, C::kWalkSpeed, C::kRunSpeed})
        for (float pitch : {45.0f, 20.0f, 0.0f, -45.0f}) {
            SCOPED_TRACE(testing::Message() << "speed " << speed << " pitch " << pitch);
            f.animator.SetFloat(C::kSpineBlend, CharacterAnimation::SpineBlendFor(pitch));
            f.Walk(speed, 0.45f);
            EXPECT_NEAR(f.Elevation(Part::RightHand), pitch, 4.0f);
            EXPECT_NEAR(f.Elevation(Part::Head), pitch, 4.0f);
            EXPECT_LT(std::abs(f.Get(Part::RightHand).Right().y), 0.1f) << "the weapon is upright";
            EXPECT_GT(f.Get(Part::RightHand).Up().y, 0.65f);
            if (pitch == 0.0f) {
                const float chest = f.At(Part::RightHand).y - f.root.GetTransform().Position().y;
                EXPECT_GT(chest, 1.1f);
                EXPECT_LT(chest, 1.4f);
            }
        }
    f.animator.SetFloat(C::kSpineBlend, 1.0f);
    f.animator.Play(C::kReload, C::kUpperBodyLayer, 0.0f);
    f.animator.Advance(0.0f);
    EXPECT_NEAR(f.Elevation(Part::RightHand), -45.0f, 4.0f) << "the view bends the upper-body moves too";
    EXPECT_NEAR(f.Elevation(Part::Spine), -30.0f, 4.0f) << "the spine takes most of it";
}

TEST_F(CharacterAnimationTest, JumpTucksTheLegsUntilLanding) {
    Fighter f;
    const auto soleHeight = [&] {
        return std::min(f.Sole(Part::LeftLowerLeg).y, f.Sole(Part::RightLowerLeg).y) -
               f.root.GetTransform().Position().y;
    };
    EXPECT_NEAR(soleHeight(), 0.0f, 0.02f) << "standing on the ground";
    f.animator.SetTrigger(C::kJump);
    f.animator.Advance(0.0f);
    EXPECT_TRUE(f.animator.GetCurrentStateInfo(C::kBaseLayer).IsName(C::kJump));
    f.animator.SetBool(C::kIsGrounded, false);
    f.animator.Advance(0.35f);
    EXPECT_GT(soleHeight(), 0.25f) << "legs tucked";
    f.animator.Advance(0.3f);
    f.animator.Advance(0.0f);
    EXPECT_TRUE(f.animator.GetCurrentStateInfo(C::kBaseLayer).IsName(C::kFall)) << "still in the air";
    f.animator.SetBool(C::kIsGrounded, true);
    f.animator.SetFloat(C::kSpeed, 4.0f);
    f.animator.Advance(0.0f);
    EXPECT_TRUE(f.animator.GetCurrentStateInfo(C::kBaseLayer).IsName(C::kLocomotion)) << "landed running";

    // A hop onto a block lands before the jump's end: back on the ground at once.
    f.animator.SetTrigger(C::kJump);
    f.animator.Advance(0.0f);
    f.animator.Advance(0.05f);
    EXPECT_TRUE(f.animator.GetCurrentStateInfo(C::kBaseLayer).IsName(C::kJump)) << "not cut at take-off";
    f.animator.Advance(0.15f);
    f.animator.SetFloat(C::kSpeed, 0.0f);
    f.animator.Advance(0.0f);
    EXPECT_TRUE(f.animator.GetCurrentStateInfo(C::kBaseLayer).IsName(C::kIdle));
    f.animator.Advance(0.5f);
    EXPECT_NEAR(soleHeight(), 0.0f, 0.02f);
}

TEST_F(CharacterAnimationTest, LobbyIdlesHoldTheWeaponUpOrDown) {
    Fighter f;
    const auto handAfter = [&](int index) {
        f.animator.SetInteger(C::kIdleIndex, index);
        f.animator.Advance(0.5f);
        return f.At(Part::RightHand);
    };
    const glm::vec3 up = handAfter(0);
    const glm::vec3 down = handAfter(1);
    EXPECT_GT(up.y - down.y, 0.15f) << "IDLE_HAND_DOWN lowers the weapon";
    EXPECT_LT(f.Elevation(Part::RightHand), -30.0f) << "pointing at the ground ahead";
    EXPECT_LT(glm::distance(up, handAfter(2)), 0.1f) << "looking around keeps it up";
    // Breathing: standing still is not a frozen pose.
    const glm::quat before = f.Get(Part::Spine).LocalRotation();
    f.animator.Advance(0.75f);
    EXPECT_GT(Angle(before, f.Get(Part::Spine).LocalRotation()), 0.5f);
    EXPECT_NEAR(f.Sole(Part::LeftLowerLeg).y, 0.0f, 0.02f) << "the feet stay on the ground";
}

} // namespace
} // namespace game
