/*
 * Runs an animator over small controllers built by hand and checks the states it reaches, the pose
 * it writes and the events it fires. A clip names the child it turns by its path below the
 * animated body. Advance moves the time, follows transitions and poses those children, and the
 * tests then read the pitch back from the transforms. Parameters therefore have to be set before
 * the Advance that should see them. The fixture installs a character's controller, which several
 * tests replace with one of their own, and the last test counts memory allocations over many
 * frames.
 */
#include "engine/render/Animator.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "tests/engine/render/AllocationCounter.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace engine {
namespace {

using Mode = AnimatorCondition::Mode;

// With a path, the clip turns that child about x evenly from 0 to the given degrees, so the pitch
// tells the time: 10 degrees over 2 s reads 5 after 1 s. Without a path it has a length but poses
// nothing.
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

// The clips here turn about the x axis alone, so the pitch gives back the angle their keys hold,
// in degrees.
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
    // An empty source name lets the jump start from whatever state is playing. Leaving Jump takes
    // two things: one full pass of its clip (the exit time of 1) and standing on the ground.
    base.transitions = {{"", "Jump", {{"Jump", Mode::If}}},
                        {"Idle", "Run", {{"Speed", Mode::Greater, 0.1f}}},
                        {"Run", "Idle", {{"Speed", Mode::Less, 0.1f}}},
                        {"Jump", "Idle", {{"isGrounded", Mode::If}}, true, 1.0f}};
    AnimatorLayer upper{"UpperBody", {}, "Empty", {}, 1.0f};
    // Empty has no clip, so while it plays the upper layer poses nothing and the base layer shows.
    upper.states = {{"Empty", nullptr},
                    {"Melee Attack", Clip("Melee Attack", 0.6f, false, "Arm", -90.0f)},
                    {"Reload", Clip("Reload", 1.4f, true)}};
    // No conditions: the end of the strike alone leads back to Empty.
    upper.transitions = {{"Melee Attack", "Empty", {}, true, 1.0f}};
    c->layers = {base, upper};
    return c;
}

// Members are initialised in the order they are declared: the engine comes first, then the body,
// the arm as its child and the animator on the body. Keep that order, as the later ones use the
// earlier ones.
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
    // NaN is stored as 0, so it cannot get into comparisons or blend weights.
    animator.SetFloat("Speed", std::nanf(""));
    EXPECT_EQ(animator.GetFloat("Speed"), 0.0f);
    // Setting an unknown name creates no parameter: reading it back still gives 0.
    animator.SetFloat("Nope", 1.0f);
    EXPECT_EQ(animator.GetFloat("Nope"), 0.0f);
    animator.Play("No Such State");
    EXPECT_TRUE(animator.GetCurrentStateInfo(0).IsName("Idle"));
    // The controller has two layers; asking for one beyond them gives a blank state, not an error.
    EXPECT_EQ(animator.GetCurrentStateInfo(7).name, "");
    EXPECT_EQ(animator.GetLayerIndex("UpperBody"), 1);
}

TEST_F(AnimatorFixture, TransitionsFollowParametersTriggersAndExitTimes) {
    animator.Advance(0.1f);
    EXPECT_TRUE(animator.GetCurrentStateInfo(0).IsName("Idle"));
    animator.SetFloat("Speed", 2.0f);
    animator.Advance(0.1f);
    EXPECT_TRUE(animator.GetCurrentStateInfo(0).IsName("Run"));

    // Cleared before the jump because it is true by default, and would let Jump end as soon as its
    // clip has run.
    animator.SetBool("isGrounded", false);
    animator.SetTrigger("Jump");
    animator.Advance(0.1f);
    EXPECT_TRUE(animator.GetCurrentStateInfo(0).IsName("Jump"));
    EXPECT_FALSE(animator.GetBool("Jump")) << "the transition uses the trigger up";
    // Past the 0.4 s clip, so the exit time is met and just the ground condition holds the state.
    animator.Advance(0.5f);
    EXPECT_TRUE(animator.GetCurrentStateInfo(0).IsName("Jump")) << "not grounded yet";
    animator.SetBool("isGrounded", true);
    // A step of zero length checks the transitions without moving the time.
    animator.Advance(0.0f);
    // Speed is still 2, enough to start Run from Idle, so finding Idle here also shows that this
    // Advance took one transition and not two in a row.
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

    // The arguments are the state, the layer and the starting point as a fraction of the clip.
    animator.Play("Melee Attack", 1, 0.0f);
    // Half of the 0.6 s strike gives half of its -90 degrees. The base layer's Idle turns the same
    // arm, but the later layer overrides it.
    animator.Advance(0.3f);
    EXPECT_NEAR(PitchOf(arm), -45.0f, 0.01f) << "the upper layer's track wins";
    const auto info = animator.GetCurrentStateInfo(1);
    EXPECT_TRUE(info.IsName("Melee Attack"));
    EXPECT_NEAR(info.normalizedTime, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(info.length, 0.6f);
    // Now 0.7 s into a 0.6 s clip. The zero step after it gives the exit transition a check once
    // the end has passed.
    animator.Advance(0.4f);
    animator.Advance(0.0f);
    EXPECT_TRUE(animator.GetCurrentStateInfo(1).IsName("Empty")) << "back to Empty when the strike ends";

    // Holding a looping state at a chosen point, as a reload does every frame.
    animator.Play("Reload", 1, 0.25f);
    animator.Advance(0.0f);
    EXPECT_NEAR(animator.GetCurrentStateInfo(1).normalizedTime, 0.25f, 1e-4f);
    // One full length of the clip later, 0.25 has become 1.25: the whole part counts the passes
    // and the fraction is the place in the clip.
    animator.Advance(1.4f);
    EXPECT_NEAR(animator.GetCurrentStateInfo(1).normalizedTime, 1.25f, 1e-4f) << "whole passes count on";
}

TEST_F(AnimatorFixture, EventsFireOncePerPassAndTheEngineDrivesTheAnimator) {
    auto clip = std::make_shared<AnimationClip>(*Clip("Wave", 1.0f, true));
    clip->events = {{0.5f, "ChangeWeapon"}};
    auto ctrl = std::make_shared<AnimatorController>();
    // With no default state named, the layer starts in its first one.
    ctrl->layers = {{"Base", {{"Wave", clip}}, "", {}, 1.0f}};
    animator.SetController(ctrl);
    std::vector<std::string> seen;
    animator.onEvent = [&](const std::string& e) { seen.push_back(e); };
    animator.Advance(0.4f);
    EXPECT_TRUE(seen.empty());
    animator.Advance(0.2f);
    EXPECT_EQ(seen.size(), 1u);
    // The time goes from 0.6 to 2.6 and passes the event at 1.5 and 2.5. A long step must fire it
    // for both passes, not just once.
    animator.Advance(2.0f); // two more passes at once
    EXPECT_EQ(seen.size(), 3u);

    // Nobody calls Advance here; the engine's own frames have to move the animator on.
    for (int i = 0; i < 50; ++i)
        engine.Frame(0.02); // one second of frames: from 2.6 s past 3.5 s
    EXPECT_EQ(seen.size(), 4u);
}

// A looping clip that holds one part at a pitch.
std::shared_ptr<AnimationClip> Hold(std::string name, float degrees, float length = 1.0f,
                                    std::string path = "Arm") {
    // Clip gets no path and so adds no track; the one pushed here has a single key, which holds
    // the pitch for the whole clip.
    auto c = Clip(std::move(name), length, true);
    c->tracks.push_back({std::move(path), {{0.0f, {degrees, 0.0f, 0.0f}}}, {}});
    return c;
}

TEST_F(AnimatorFixture, BlendStatesWeighTheirClipsByAParameterAndKeepPace) {
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->parameters = {{"Speed", AnimatorParameterType::Float},
                        {"Pace", AnimatorParameterType::Float, 1.0f}};
    AnimatorState move;
    move.name = "Move";
    move.blendParameter = "Speed";
    move.speedParameter = "Pace";
    // The number beside each clip is the Speed at which it plays alone: Slow at 2 and Fast at 4.
    // Fast lasts half as long, so it makes two passes a second to Slow's one.
    move.motions = {{Hold("Fast", 40.0f, 0.5f), 4.0f}, {Hold("Slow", 0.0f, 1.0f), 2.0f}}; // any order
    ctrl->layers = {{"Base", {move}, "", {}, 1.0f}};
    animator.SetController(ctrl);

    struct Case {
        float speed, pitch, rate; // rate: passes a second, the clips' rates weighed
    };
    // Speed 3 lies half way between the clips: the pitch is (0 + 40) / 2 = 20 and the rate (1 + 2)
    // / 2 = 1.5. Below 2 and above 4 the nearest clip plays alone; nothing is extrapolated.
    for (const Case& c : {Case{0.0f, 0.0f, 1.0f}, Case{2.0f, 0.0f, 1.0f}, Case{3.0f, 20.0f, 1.5f},
                          Case{4.0f, 40.0f, 2.0f}, Case{9.0f, 40.0f, 2.0f}}) {
        SCOPED_TRACE(c.speed);
        animator.SetFloat("Speed", c.speed);
        // Starts again from 0, so that the time read below comes from this case's rate alone.
        animator.Play("Move", 0, 0.0f);
        animator.Advance(0.1f);
        EXPECT_NEAR(PitchOf(arm), c.pitch, 0.01f);
        const auto info = animator.GetCurrentStateInfo(0);
        EXPECT_NEAR(info.normalizedTime, 0.1f * c.rate, 1e-5f);
        // The reported length is that of the blend: at 1.5 passes a second it is about 0.67 s.
        EXPECT_NEAR(info.length, 1.0f / c.rate, 1e-5f);
        EXPECT_TRUE(info.loop);
    }
    // Speed is still 9, so the clips run at 2 passes a second. Three times that for 0.1 s gives
    // 0.6.
    animator.SetFloat("Pace", 3.0f);
    animator.Play("Move", 0, 0.0f);
    animator.Advance(0.1f);
    EXPECT_NEAR(animator.GetCurrentStateInfo(0).normalizedTime, 0.6f, 1e-5f) << "the pace parameter scales";
    animator.SetFloat("Pace", -1.0f);
    animator.Advance(0.1f);
    EXPECT_NEAR(animator.GetCurrentStateInfo(0).normalizedTime, 0.6f, 1e-5f) << "and never runs time back";
    // Even an absurd pace must leave a finite time and a proper pose, still that of Fast.
    animator.SetFloat("Pace", 1e30f);
    animator.Advance(60.0f);
    EXPECT_TRUE(std::isfinite(animator.GetCurrentStateInfo(0).normalizedTime));
    EXPECT_NEAR(PitchOf(arm), 40.0f, 0.01f);
}

TEST_F(AnimatorFixture, CrossFadesCarryTheOldPoseIntoTheNewAndPlayCutsThem) {
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->parameters = {{"Go", AnimatorParameterType::Bool}};
    AnimatorLayer base{"Base", {{"A", Hold("A", 0.0f)}, {"B", Hold("B", 40.0f)}}, "A", {}, 1.0f};
    // The last number is the length of the fade in seconds. The false turns the exit time off, so
    // the condition alone starts the transition.
    base.transitions = {{"A", "B", {{"Go", Mode::If}}, false, 1.0f, 0.2f},
                        {"B", "A", {{"Go", Mode::IfNot}}, false, 1.0f, 0.2f}};
    ctrl->layers = {base};
    animator.SetController(ctrl);
    animator.Advance(0.0f);
    animator.SetBool("Go", true);
    // The fade starts here with no time spent on it: the state already reads as B while the pose
    // is still entirely A's.
    animator.Advance(0.0f);
    EXPECT_TRUE(animator.GetCurrentStateInfo(0).IsName("B"));
    EXPECT_TRUE(animator.IsInTransition(0));
    EXPECT_NEAR(PitchOf(arm), 0.0f, 0.01f);
    animator.Advance(0.1f);
    EXPECT_NEAR(PitchOf(arm), 20.0f, 0.01f) << "half way through the fade";
    animator.Advance(0.1f);
    EXPECT_NEAR(PitchOf(arm), 40.0f, 0.01f);
    EXPECT_FALSE(animator.IsInTransition(0));

    animator.SetBool("Go", false);
    // The change of state and its first 0.05 s happen in one step: a quarter of the fade takes 40
    // down to 30.
    animator.Advance(0.05f);
    EXPECT_NEAR(PitchOf(arm), 30.0f, 0.01f);
    // Called in the middle of the fade, which has to be dropped and not finished from the new
    // state.
    animator.Play("A", 0);
    animator.Advance(0.0f);
    EXPECT_FALSE(animator.IsInTransition(0));
    EXPECT_NEAR(PitchOf(arm), 0.0f, 0.01f) << "Play cuts";
}

// Three layers: a base that poses arm, hand and leg, an upper one limited to the arm, and an
// additive one that adds to the hand and the tail.
TEST_F(AnimatorFixture, MasksLimitALayerAndAdditiveLayersAddOnceToAFreshPose) {
    Transform& hand = CreateGameObject("Hand", &arm)->GetTransform();
    Transform& leg = CreateGameObject("Leg", &body.GetTransform())->GetTransform();
    Transform& tail = CreateGameObject("Tail", &body.GetTransform())->GetTransform();
    const auto clip = [](std::string name, float armDeg, float handDeg, float legDeg) {
        auto c = Hold(std::move(name), armDeg);
        c->tracks.push_back({"Arm/Hand", {{0.0f, {handDeg, 0, 0}}}, {}});
        c->tracks.push_back({"Leg", {{0.0f, {legDeg, 0, 0}}}, {}});
        return c;
    };
    // The tail appears in no other clip, which makes it the hard case: no lower layer writes a
    // fresh pose for the offset to go on.
    auto lean = Clip("Lean", 1.0f, true);
    lean->tracks = {{"Arm/Hand", {{0.0f, {5, 0, 0}}}, {}},
                    {"Tail", {{0.0f, {5, 0, 0}}}, {{0.0f, {0, 0.1f, 0}}}}};
    auto ctrl = std::make_shared<AnimatorController>();
    AnimatorLayer upper{"Upper", {{"Wave", clip("Wave", 50, 60, 70)}}, "", {}, 1.0f};
    // The mask covers the named path and what hangs below it, so the hand is included and the
    // leg's 70 degrees are left out.
    upper.mask = {"Arm"};
    AnimatorLayer add{"Lean", {{"Lean", lean}}, "", {}, 1.0f};
    add.additive = true;
    ctrl->layers = {{"Base", {{"Stand", clip("Stand", 10, 20, 30)}}, "", {}, 1.0f}, upper, add};
    animator.SetController(ctrl);

    // Repeated because an offset added to last frame's result would pass the first time and then
    // show 10 and 15 degrees on the tail. The hand is 60 from the upper layer plus 5.
    for (int i = 0; i < 3; ++i) {
        animator.Advance(0.1f);
        EXPECT_NEAR(PitchOf(arm), 50.0f, 0.01f) << "inside the mask";
        EXPECT_NEAR(PitchOf(hand), 65.0f, 0.01f) << "below a masked path, plus the offset";
        EXPECT_NEAR(PitchOf(leg), 30.0f, 0.01f) << "outside the mask: the base shows";
        EXPECT_NEAR(PitchOf(tail), 5.0f, 0.01f) << "nothing else poses it: the offset is not added again";
        EXPECT_NEAR(tail.LocalPosition().y, 0.1f, 1e-5f);
    }
    // The new angle replaces the pose with the offset in it and becomes what the offset is added
    // to: 20 + 5 = 25.
    tail.SetLocalEulerAngles({20, 0, 0}); // a script turns it
    animator.Advance(0.1f);
    EXPECT_NEAR(PitchOf(tail), 25.0f, 0.01f);
}

TEST_F(AnimatorFixture, ASteadyFrameAllocatesNothing) {
    // Every kind of work a character's animator does each frame: a blended locomotion whose speed
    // is a parameter, transitions checked (with long parameter names), cross-fades, events, an
    // upper-body layer and an additive one.
    auto ctrl = std::make_shared<AnimatorController>();
    // Longer than the buffer common std::string implementations keep inside the object, so a
    // temporary copy of a name would allocate and be counted.
    const std::string speed = "LocomotionSpeedParameter", grounded = "CharacterIsStandingOnGround";
    ctrl->parameters = {{speed, AnimatorParameterType::Float}, {grounded, AnimatorParameterType::Bool, 1.0f}};
    AnimatorState move;
    move.name = "Move";
    move.blendParameter = speed;
    move.speedParameter = speed;
    move.motions = {{Hold("Walk", 10.0f), 1.0f}, {Hold("Jog", 20.0f), 2.0f}, {Hold("Run", 30.0f), 4.0f}};
    for (AnimatorBlendMotion& m : move.motions) { // a footstep on every clip: the heaviest one fires
        auto clip = std::make_shared<AnimationClip>(*m.clip);
        clip->events = {{0.1f, "Step"}, {0.6f, "Step"}};
        m.clip = clip;
    }
    AnimatorLayer base{"Base", {{"Stand", Hold("Stand", 0.0f)}, move}, "Stand", {}, 1.0f};
    base.transitions = {
        {"Stand", "Move", {{speed, Mode::Greater, 0.5f}, {grounded, Mode::If}}, false, 1.0f, 0.2f},
        {"Move", "Stand", {{speed, Mode::Less, 0.5f}}, false, 1.0f, 0.2f}};
    AnimatorLayer add{"Lean", {{"Lean", Hold("Lean", 5.0f)}}, "", {}, 1.0f};
    add.additive = true;
    ctrl->layers = {base, add};
    animator.SetController(ctrl);
    int steps = 0;
    // The handler just counts; anything that allocates in here would be charged to the animator.
    animator.onEvent = [&](const std::string&) { ++steps; };

    // The speed climbs over 80 frames and then drops back, so each round crosses the 0.5 that
    // separates Stand from Move and runs through the blend between the clips.
    const auto frame = [&](int i) {
        animator.SetFloat(speed, 0.4f + 0.05f * static_cast<float>(i % 80)); // 0.4 to 4.35: stand, blend, run
        animator.Advance(0.02f);
    };
    // One whole round before counting, so that what is set up on first use, in either state, is
    // already there.
    for (int i = 0; i < 80; ++i)
        frame(i); // the first frames find the posed transforms
    // Between start and stop nothing but the frames may run, as a test assertion could allocate
    // too. The 400 frames are five more rounds.
    testing::StartCountingAllocations();
    for (int i = 0; i < 400; ++i)
        frame(i);
    EXPECT_EQ(testing::StopCountingAllocations(), 0u);
    EXPECT_GT(steps, 0) << "the events fired meanwhile";
}

} // namespace
} // namespace engine
