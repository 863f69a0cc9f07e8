#include "engine/render/Animator.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace engine {
namespace {

using Mode = AnimatorCondition::Mode;

std::shared_ptr<AnimationClip> Clip(std::string name, float length, bool loop, std::string path = {},
                                    float degrees = 0.0f) {
    auto c = std::make_shared<AnimationClip>();
    c->name = std::move(name);
    c->length = length;
    c->loop = loop;
    if (!path.empty())
        c->tracks.push_back({std::move(path), {{0.0f, {0, 0, 0}}, {length, {degrees, 0, 0}}}, {}});
    return c;
}

float PitchOf(const Transform& t) {
    return glm::degrees(glm::pitch(t.LocalRotation()));
}

// A character's controller: base layer Idle / Run / Jump, upper-body layer Empty / Melee Attack / Reload.
std::shared_ptr<AnimatorController> CharacterController() {
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"Speed", AnimatorParameterType::Float},
                     {"isGrounded", AnimatorParameterType::Bool, 1.0f},
                     {"Jump", AnimatorParameterType::Trigger},
                     {"IdleIndex", AnimatorParameterType::Int}};
    AnimatorLayer base{"Base", {}, "Idle", {}, 1.0f};
    base.states = {{"Idle", Clip("Idle", 2.0f, true, "Arm", 10.0f)},
                   {"Run", Clip("Run", 0.5f, true, "Arm", 40.0f)},
                   {"Jump", Clip("Jump", 0.4f, false)}};
    base.transitions = {{"", "Jump", {{"Jump", Mode::If}}},
                        {"Idle", "Run", {{"Speed", Mode::Greater, 0.1f}}},
                        {"Run", "Idle", {{"Speed", Mode::Less, 0.1f}}},
                        {"Jump", "Idle", {{"isGrounded", Mode::If}}, true, 1.0f}};
    AnimatorLayer upper{"UpperBody", {}, "Empty", {}, 1.0f};
    upper.states = {{"Empty", nullptr},
                    {"Melee Attack", Clip("Melee Attack", 0.6f, false, "Arm", -90.0f)},
                    {"Reload", Clip("Reload", 1.4f, true)}};
    upper.transitions = {{"Melee Attack", "Empty", {}, true, 1.0f}};
    c->layers = {base, upper};
    return c;
}

struct AnimatorFixture : ::testing::Test {
    Engine engine;
    GameObject& body = *CreateGameObject("Body");
    Transform& arm = CreateGameObject("Arm", &body.GetTransform())->GetTransform();
    Animator& animator = body.AddComponent<Animator>();
    void SetUp() override { animator.SetController(CharacterController()); }
};

TEST_F(AnimatorFixture, ParametersKeepTheirTypesAndUnknownNamesAreHarmless) {
    EXPECT_TRUE(animator.GetBool("isGrounded")) << "default value";
    animator.SetFloat("Speed", 3.5f);
    animator.SetInteger("IdleIndex", 1);
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 3.5f);
    EXPECT_EQ(animator.GetInteger("IdleIndex"), 1);
    animator.SetFloat("Speed", std::nanf(""));
    EXPECT_EQ(animator.GetFloat("Speed"), 0.0f);
    animator.SetFloat("Nope", 1.0f);
    EXPECT_EQ(animator.GetFloat("Nope"), 0.0f);
    animator.Play("No Such State");
    EXPECT_TRUE(animator.GetCurrentStateInfo(0).IsName("Idle"));
    EXPECT_EQ(animator.GetCurrentStateInfo(7).name, "");
    EXPECT_EQ(animator.GetLayerIndex("UpperBody"), 1);
}

TEST_F(AnimatorFixture, TransitionsFollowParametersTriggersAndExitTimes) {
    animator.Advance(0.1f);
    EXPECT_TRUE(animator.GetCurrentStateInfo(0).IsName("Idle"));
    animator.SetFloat("Speed", 2.0f);
    animator.Advance(0.1f);
    EXPECT_TRUE(animator.GetCurrentStateInfo(0).IsName("Run"));

    animator.SetBool("isGrounded", false);
    animator.SetTrigger("Jump");
    animator.Advance(0.1f);
    EXPECT_TRUE(animator.GetCurrentStateInfo(0).IsName("Jump"));
    EXPECT_FALSE(animator.GetBool("Jump")) << "the transition uses the trigger up";
    animator.Advance(0.5f);
    EXPECT_TRUE(animator.GetCurrentStateInfo(0).IsName("Jump")) << "not grounded yet";
    animator.SetBool("isGrounded", true);
    animator.Advance(0.0f);
    EXPECT_TRUE(animator.GetCurrentStateInfo(0).IsName("Idle")) << "landed after the jump's end";

    // A reset trigger fires nothing.
    animator.SetFloat("Speed", 0.0f);
    animator.SetTrigger("Jump");
    animator.ResetTrigger("Jump");
    animator.Advance(0.1f);
    EXPECT_TRUE(animator.GetCurrentStateInfo(0).IsName("Idle"));
}

TEST_F(AnimatorFixture, UpperLayerOverridesTheBaseAndTimeIsNormalised) {
    animator.Advance(1.0f); // half of Idle: the arm at 5 degrees
    EXPECT_NEAR(PitchOf(arm), 5.0f, 0.01f);

    animator.Play("Melee Attack", 1, 0.0f);
    animator.Advance(0.3f);
    EXPECT_NEAR(PitchOf(arm), -45.0f, 0.01f) << "the upper layer's track wins";
    const auto info = animator.GetCurrentStateInfo(1);
    EXPECT_TRUE(info.IsName("Melee Attack"));
    EXPECT_NEAR(info.normalizedTime, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(info.length, 0.6f);
    animator.Advance(0.4f);
    animator.Advance(0.0f);
    EXPECT_TRUE(animator.GetCurrentStateInfo(1).IsName("Empty")) << "back to Empty when the strike ends";

    // Holding a looping state at a chosen point, as a reload does every frame.
    animator.Play("Reload", 1, 0.25f);
    animator.Advance(0.0f);
    EXPECT_NEAR(animator.GetCurrentStateInfo(1).normalizedTime, 0.25f, 1e-4f);
    animator.Advance(1.4f);
    EXPECT_NEAR(animator.GetCurrentStateInfo(1).normalizedTime, 1.25f, 1e-4f) << "whole passes count on";
}

TEST_F(AnimatorFixture, EventsFireOncePerPassAndTheEngineDrivesTheAnimator) {
    auto clip = std::make_shared<AnimationClip>(*Clip("Wave", 1.0f, true));
    clip->events = {{0.5f, "ChangeWeapon"}};
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->layers = {{"Base", {{"Wave", clip}}, "", {}, 1.0f}};
    animator.SetController(ctrl);
    std::vector<std::string> seen;
    animator.onEvent = [&](const std::string& e) { seen.push_back(e); };
    animator.Advance(0.4f);
    EXPECT_TRUE(seen.empty());
    animator.Advance(0.2f);
    EXPECT_EQ(seen.size(), 1u);
    animator.Advance(2.0f); // two more passes at once
    EXPECT_EQ(seen.size(), 3u);

    for (int i = 0; i < 50; ++i)
        engine.Frame(0.02); // one second of frames: from 2.6 s past 3.5 s
    EXPECT_EQ(seen.size(), 4u);
}

} // namespace
} // namespace engine
