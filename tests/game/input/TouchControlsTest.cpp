// The touch controls in the fight's arena, built as the HUD builds them, played with scripted
// fingers: the stick and the look area at once, the fire button that aims with the same finger,
// a finger leaving its control, controls switched off mid-drag, a second finger on the look area,
// the stick let go, the lobby's turntable; touch looking scaled by the sensitivity, never inverted.
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiTestDriver.h"
#include "game/touch/JoystickTouch.h"
#include "game/touch/MobileFireButton.h"
#include "game/touch/TouchField.h"
#include "game/touch/TouchFieldInLobby.h"
#include "tests/game/characters/FightWorld.h"

using namespace fighttest;
using game::MobileTouch::JoystickTouch;
using game::MobileTouch::MobileFireButton;
using game::MobileTouch::TouchField;
using When = engine::ScriptedInputSource::When;

namespace {

// The fixture puts the three touch controls on a canvas of its own, and fingers are scripted in
// window pixels. What a control does is read from the character's movement and look input, so the
// tests cover the way from a finger to the character.
class TouchControlsTest : public FightWorld {
protected:
    void SetUp() override {
        FightWorld::SetUp();
        Place(*Me(), glm::vec3(0.0f), 0.0f);
        ASSERT_TRUE(RunUntil([] { return Me()->IsGrounded(); }, 2.0));
        canvas_ = engine::UiFactory::MakeCanvas("TouchControls", 900).GetHandle();
        look_ = &TouchField::Build(canvas_->GetTransform());
        stick_ = &JoystickTouch::Build(canvas_->GetTransform());
        fire_ = &MobileFireButton::Build(canvas_->GetTransform());
        Frames(2); // laid out and drawn once, so fingers hit them
        Me()->RotationInput() = glm::vec2(0.0f);
    }

    static std::int64_t Frame() { return engine::Time::Get().FrameCount(); }
    // The script's frame `n` frames from now.
    static When In(int n) { return When::AtFrame(Frame() + n); }
    // A control without a rectangle, or with no centre in the window, is recorded as a failure and
    // the point falls back to (0, 0). EXPECT is used because a function that returns a value
    // cannot leave through ASSERT.
    static glm::vec2 Centre(const engine::Component& control) {
        const auto* rect = control.GetGameObject().GetComponent<engine::RectTransform>();
        const auto centre = rect != nullptr ? engine::UiTestDriver::WindowCenter(*rect) : std::nullopt;
        EXPECT_TRUE(centre.has_value()) << control.GetGameObject().GetName();
        return centre.value_or(glm::vec2(0.0f));
    }
    // The stick's base in window pixels: where a finger pressed it.
    float StickRadiusPixels() const {
        const engine::RectTransform* base = stick_->background.Get();
        // Taken from the rectangle on screen because the fingers move in window pixels. sizeDelta
        // and anchoredPosition are in the canvas's own units and may differ from that by the
        // canvas scale.
        return base->ScreenRect().size.x * 0.5f;
    }
    // 150 pixels above the middle of the look area, as window y grows downward.
    glm::vec2 LookPoint() const { return Centre(*look_) + glm::vec2(0.0f, -150.0f); }
    glm::vec2 StickPoint() const { return Centre(*stick_); }

    engine::Handle<engine::GameObject> canvas_;
    // Plain pointers to components that live under canvas_. Switching the canvas off leaves them
    // valid, so a test can still ask a hidden control for its state.
    TouchField* look_ = nullptr;
    JoystickTouch* stick_ = nullptr;
    MobileFireButton* fire_ = nullptr;
};

TEST_F(TouchControlsTest, TheStickWalksAndTheLookAreaTurnsWithTwoFingersAtOnce) {
    const float radius = StickRadiusPixels();
    ASSERT_GT(radius, 20.0f);
    const glm::vec3 start = Me()->GetGameObject().GetTransform().Position();
    // Finger 0 presses the stick and pushes it full forward; finger 1 swipes 100 pixels right.
    script_->PointerDown(In(1), 0, StickPoint());
    // The press and the push are in separate frames: the press sets the stick's centre and the
    // push is measured from it. Twice the radius is cut back to length 1, so going past the rim
    // gives no extra speed.
    script_->PointerMove(In(2), 0, StickPoint() + glm::vec2(0.0f, -2.0f * radius));
    script_->Drag(In(2), 1, LookPoint(), LookPoint() + glm::vec2(100.0f, 0.0f), 10);
    Frames(14);
    EXPECT_NEAR(Me()->MovementInput().x, 0.0f, 1e-4f);
    EXPECT_NEAR(Me()->MovementInput().y, 1.0f, 1e-4f) << "past the rim: full speed forward";
    EXPECT_NEAR(Me()->RotationInput().y, 100.0f * 0.25f, 0.01f) << "a quarter degree a pixel";
    EXPECT_NEAR(Me()->RotationInput().x, 0.0f, 0.01f);
    // Both sides are in canvas units here, the knob's offset and half the base's width, so the
    // window's scale does not enter into it.
    EXPECT_NEAR(glm::length(stick_->stickUI->anchoredPosition), stick_->background->sizeDelta.x * 0.5f, 0.01f)
        << "the knob stops at the rim";
    RunSeconds(0.5);
    const glm::vec3 moved = Me()->GetGameObject().GetTransform().Position() - start;
    EXPECT_GT(glm::length(glm::vec2(moved.x, moved.z)), 1.0f) << "the character walked";

    // Releasing the stick stops the character at once.
    script_->PointerUp(In(1), 0);
    Frames(2);
    EXPECT_EQ(Me()->MovementInput(), glm::vec2(0.0f));
    EXPECT_EQ(stick_->InputVector(), glm::vec2(0.0f));
    EXPECT_EQ(stick_->stickUI->anchoredPosition, glm::vec2(0.0f));
    // The place is taken after the input has gone to zero and compared ten frames later, so
    // sliding on would show. Height is left out, since the check is about walking.
    const glm::vec3 stopped = Me()->GetGameObject().GetTransform().Position();
    Frames(10);
    const glm::vec3 after = Me()->GetGameObject().GetTransform().Position();
    EXPECT_NEAR(glm::length(glm::vec2(after.x - stopped.x, after.z - stopped.z)), 0.0f, 1e-3f);
}

TEST_F(TouchControlsTest, AHalfPushWalksAtHalfSpeedAndTheBaseJumpsToTheFinger) {
    const float radius = StickRadiusPixels();
    // Pressed away from the stick's middle on purpose. If the push were measured from the resting
    // place, the 40 pixels up would show in y; measured from the press it is half a radius to the
    // right and gives (0.5, 0).
    const glm::vec2 press = StickPoint() + glm::vec2(60.0f, -40.0f);
    const glm::vec2 rest = stick_->background->anchoredPosition;
    script_->PointerDown(In(1), 0, press);
    script_->PointerMove(In(2), 0, press + glm::vec2(0.5f * radius, 0.0f));
    Frames(3);
    EXPECT_NEAR(Me()->MovementInput().x, 0.5f, 0.01f) << "half way to the rim, to the right";
    EXPECT_NEAR(Me()->MovementInput().y, 0.0f, 0.01f);
    EXPECT_NEAR(glm::distance(stick_->background->ScreenRect().Center(), press), 0.0f, 1.0f)
        << "the base under the finger that pressed";
    script_->PointerUp(In(1), 0);
    Frames(2);
    EXPECT_EQ(stick_->background->anchoredPosition, rest) << "back where it rests";
}

TEST_F(TouchControlsTest, TheFireButtonFiresWhileHeldAndTurnsTheViewWithTheSameFinger) {
    game::WeaponEntity* rifle = Hold("ar_scout_carbine");
    ASSERT_NE(rifle, nullptr);
    const int full = rifle->GetAmmoInClip();
    Me()->RotationInput() = glm::vec2(0.0f);
    const glm::vec2 button = Centre(*fire_);
    // Pressed, then dragged 80 pixels right and 40 up over 20 frames, held, lifted.
    script_->Drag(In(1), 3, button, button + glm::vec2(80.0f, -40.0f), 20);
    Frames(8);
    EXPECT_TRUE(fire_->IsPressed());
    EXPECT_LT(rifle->GetAmmoInClip(), full) << "firing while held";
    Frames(16);
    EXPECT_FALSE(fire_->IsPressed());
    // The finger's movement could be applied by the fire button and by the look area as well. That
    // would double the yaw to 40 degrees; 80 x 0.25 = 20 shows that one of them handled it.
    EXPECT_NEAR(Me()->RotationInput().y, 80.0f * 0.25f, 0.01f) << "each movement turns the view once";
    EXPECT_NEAR(Me()->RotationInput().x, 40.0f * 0.25f, 0.01f) << "finger up: the view up";
    const int left = rifle->GetAmmoInClip();
    EXPECT_LT(left, full - 1) << "more than one shot";
    RunSeconds(0.5);
    EXPECT_EQ(rifle->GetAmmoInClip(), left) << "no shot after the finger lifted";
    EXPECT_FALSE(look_->IsTouch()) << "the look area let the finger go";
}

TEST_F(TouchControlsTest, AFingerThatLeavesItsControlKeepsDrivingIt) {
    // A look finger sweeping across the stick's side of the screen still only looks.
    const glm::vec2 from = LookPoint();
    // The height stays that of the look point, so the movement is purely sideways and the expected
    // turn is the distance in pixels times 0.25. A finger belongs to the control it was pressed
    // on, wherever it goes afterwards.
    const glm::vec2 to = {StickPoint().x, from.y};
    script_->Drag(In(1), 0, from, to, 8);
    Frames(11);
    EXPECT_NEAR(Me()->RotationInput().y, (to.x - from.x) * 0.25f, 0.01f);
    EXPECT_EQ(Me()->MovementInput(), glm::vec2(0.0f)) << "the stick was not taken";
    // A stick finger pulled far off to the right half: still full speed to the right, no look.
    script_->PointerDown(In(1), 1, StickPoint());
    // The stick's finger ends exactly on the look point. The length of the input is still 1, cut
    // at the rim, and the yaw must stay what the first finger left.
    script_->PointerMove(In(2), 1, LookPoint());
    Frames(3);
    EXPECT_NEAR(glm::length(Me()->MovementInput()), 1.0f, 1e-4f);
    EXPECT_GT(Me()->MovementInput().x, 0.5f);
    EXPECT_NEAR(Me()->RotationInput().y, (to.x - from.x) * 0.25f, 0.01f) << "no turn from the stick's finger";
    script_->PointerUp(In(1), 1);
    Frames(2);
    EXPECT_EQ(Me()->MovementInput(), glm::vec2(0.0f));
}

TEST_F(TouchControlsTest, AControlSwitchedOffMidDragLetsItsFingerGo) {
    const float radius = StickRadiusPixels();
    const glm::vec2 stick = StickPoint();
    const glm::vec2 look = LookPoint();
    script_->PointerDown(In(1), 0, stick);
    script_->PointerMove(In(2), 0, stick + glm::vec2(0.0f, -radius));
    script_->PointerDown(In(1), 1, look);
    script_->PointerMove(In(2), 1, look + glm::vec2(40.0f, 0.0f));
    Frames(4);
    ASSERT_NEAR(Me()->MovementInput().y, 1.0f, 1e-4f);
    ASSERT_TRUE(look_->IsTouch());
    // The 40 pixels have turned the view by 10 degrees at this point. The value is kept as the
    // reference for the rest of the test.
    const float yaw = Me()->RotationInput().y;

    // The HUD hides its touch controls (a menu, or the keyboard taking over).
    canvas_->SetActive(false);
    // Checked with no frame run since the canvas went off, so the stick has to clear the
    // character's input as it is disabled and cannot leave that to a later update.
    EXPECT_EQ(Me()->MovementInput(), glm::vec2(0.0f)) << "the character stops at once";
    EXPECT_FALSE(look_->IsTouch());
    script_->PointerMove(In(1), 0, stick + glm::vec2(radius, 0.0f));
    script_->PointerMove(In(1), 1, look + glm::vec2(120.0f, 0.0f));
    Frames(3);
    // Shown again while the same fingers are down: they no longer drive anything.
    canvas_->SetActive(true);
    script_->PointerMove(In(1), 0, stick + glm::vec2(0.0f, radius));
    script_->PointerMove(In(1), 1, look + glm::vec2(200.0f, 0.0f));
    Frames(3);
    EXPECT_EQ(Me()->MovementInput(), glm::vec2(0.0f));
    // By now the look finger is 200 pixels from its press and 160 beyond its last counted place.
    // Any of that picked up on showing the controls again would make the view jump.
    EXPECT_FLOAT_EQ(Me()->RotationInput().y, yaw);
    script_->PointerUp(In(1), 0);
    script_->PointerUp(In(1), 1);
    Frames(2);
    // New presses work again.
    script_->Drag(In(1), 0, look, look + glm::vec2(-40.0f, 0.0f), 4);
    Frames(7);
    EXPECT_NEAR(Me()->RotationInput().y, yaw - 10.0f, 0.01f);
}

// The first finger holds the look area until it lifts. The second sweeps 300 pixels to the left,
// worth -75 degrees if it counted, so the 10 degrees of the first would be easy to miss.
TEST_F(TouchControlsTest, ASecondFingerOnTheLookAreaDoesNotTurnTheView) {
    script_->PointerDown(In(1), 0, LookPoint());
    script_->PointerMove(In(2), 0, LookPoint() + glm::vec2(40.0f, 0.0f));
    script_->Drag(In(3), 1, LookPoint() + glm::vec2(0.0f, 200.0f), LookPoint() + glm::vec2(-300.0f, 100.0f),
                  6);
    Frames(12);
    EXPECT_NEAR(Me()->RotationInput().y, 40.0f * 0.25f, 0.01f);
    EXPECT_NEAR(Me()->RotationInput().x, 0.0f, 0.01f);
    EXPECT_EQ(look_->TouchId(), 0);
    script_->PointerUp(In(1), 0);
    Frames(2);
    EXPECT_FALSE(look_->IsTouch());
}

TEST_F(TouchControlsTest, TouchLookingFollowsTheSensitivityAndIgnoresTheInvertSettings) {
    struct Case {
        float sensitivity;
        bool invert;
    };
    // A touch turns by the sensitivity itself in degrees a pixel, so 40 pixels give 10 degrees at
    // 0.25 and 20 at 0.5. The first two cases differ in the invert settings alone and expect the
    // same result.
    for (const Case c : {Case{0.25f, false}, Case{0.25f, true}, Case{0.5f, true}}) {
        SCOPED_TRACE(testing::Message() << "sensitivity " << c.sensitivity << (c.invert ? ", inverted" : ""));
        game::SettingsManager::SetSensitivity(c.sensitivity);
        game::SettingsManager::SetInvertX(c.invert);
        game::SettingsManager::SetInvertY(c.invert);
        Me()->RotationInput() = glm::vec2(0.0f);
        script_->Drag(In(1), 0, LookPoint(), LookPoint() + glm::vec2(40.0f, -20.0f), 4);
        Frames(7);
        EXPECT_NEAR(Me()->RotationInput().y, 40.0f * c.sensitivity, 0.01f);
        EXPECT_NEAR(Me()->RotationInput().x, 20.0f * c.sensitivity, 0.01f);
    }
}

TEST_F(TouchControlsTest, TheLobbyTurntableTurnsThePreviewWithASidewaysDrag) {
    auto preview = engine::CreateGameObject("Preview");
    auto& turntable = game::MobileTouch::TouchFieldInLobby::Build(canvas_->GetTransform());
    turntable.character = preview;
    // The turntable is added after the fixture's own layout frames, so it needs frames of its own
    // before its centre can be found and a finger can hit it.
    Frames(2);
    const glm::vec2 centre = Centre(turntable);
    // The drag goes 30 right and 25 down. The preview's yaw is read back from its forward vector
    // as atan2(x, z), so -30 degrees means about (-0.5, 0, 0.87), and a y of zero shows that the
    // 25 pixels did not tilt it.
    script_->Drag(In(1), 0, centre, centre + glm::vec2(30.0f, 25.0f), 3);
    Frames(6);
    const glm::vec3 forward = preview->GetTransform().Forward();
    EXPECT_NEAR(glm::degrees(std::atan2(forward.x, forward.z)), -30.0f, 0.01f)
        << "the reversed sideways movement, a degree a pixel, about the vertical only";
    EXPECT_NEAR(forward.y, 0.0f, 1e-5f);
}

} // namespace
