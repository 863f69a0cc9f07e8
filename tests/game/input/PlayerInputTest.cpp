// One set of actions, every input: scripted keyboard and mouse, and SDL's virtual game controller
// through the real SDL source, each reaching the character's own actions in the fight's arena;
// the sensitivity and invert settings on mouse and pad; the scoreboard and chat keys through the
// HUD's hooks (Return opening only a chat that was closed); the pad's pause; rumble on hits.
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInputSource.h"
#include "engine/platform/RumbleDevice.h"
#include "engine/platform/VibrationService.h"
#include "game/Scripts/Util/Vibration.h"
#include "game/characters/InputMode.h"
#include "game/characters/LocalPlayerInput.h"
#include "game/characters/MainCamera.h"
#include "game/characters/PlayerCameraEntity.h"
#include "tests/game/characters/FightWorld.h"

#include <SDL.h>

using namespace fighttest;
using When = engine::ScriptedInputSource::When;

namespace {

// The counter lives in the test and is reached by pointer, because the device itself is handed
// over to the vibration service. Stop does nothing, so the number moves with calls to Rumble and
// nothing else.
struct CountingRumble : engine::RumbleDevice {
    int* count;
    explicit CountingRumble(int* c) : count(c) {}
    bool CanRumble() override { return true; }
    void Rumble(std::uint32_t) override { ++*count; }
    void Stop() override {}
};

// Each test starts from the same state: the character on the ground at the origin and facing +z,
// the rifle in hand and ready to fire, and the look angles at zero. Input is scheduled on script_
// for coming frames, the frames are run, and the result is read from the character.
class PlayerInputTest : public FightWorld {
protected:
    void SetUp() override {
        FightWorld::SetUp();
        Place(*Me(), glm::vec3(0.0f), 0.0f);
        ASSERT_TRUE(RunUntil([] { return Me()->IsGrounded(); }, 2.0));
        // Pistol, rifle (in hand), sniper rifle.
        Equip(*Me(), {"pistol_viper_p9", "ar_scout_carbine", "sr_longshot"}, {}, 1);
        // A weapon just taken in hand may not be ready to fire yet. Waiting here keeps that delay
        // out of the tests that count rounds after a fixed number of frames.
        ASSERT_TRUE(RunUntil([] { return Me()->GetSelectedWeaponEntity()->CheckFireTime(); }, 3.0));
        // RotationInput gives a reference to the accumulated look angles, pitch in x and yaw in y.
        // Tests write zero through it so that their expected values are the turn of one gesture.
        Me()->RotationInput() = glm::vec2(0.0f);
        Frames(1);
    }
    void TearDown() override {
        // The hooks are set through a static call and the tests' lambdas capture locals by
        // reference, so they are replaced with empty ones first, before the rest of the world is
        // taken down.
        game::LocalPlayerInput::SetHudHooks({});
        game::Vibration::UseService(nullptr);
        FightWorld::TearDown();
    }

    static std::int64_t Frame() { return engine::Time::Get().FrameCount(); }
    // Counted from the current frame, so In(1) is the next frame to run. An event at In(1)
    // followed by Frames(2) gets the frame it happens in and one more for its effect to show.
    static When In(int n) { return When::AtFrame(Frame() + n); }
    // The result is null when there is no current HUD or when it is not a PlayerUI, because of the
    // pointer form of dynamic_cast.
    static game::PlayerUI* Hud() { return dynamic_cast<game::PlayerUI*>(game::MatchHud::Current()); }
    static glm::vec3 Position() { return Me()->GetGameObject().GetTransform().Position(); }
    static game::WeaponEntity* Weapon() { return Me()->GetSelectedWeaponEntity(); }

public:
    using FightWorld::Me;
};

// Two signs are accepted, because upward speed may already be set in a frame where the body still
// counts as grounded. A free function can reach Me() through the fixture's public
// using-declaration.
bool Jumped() {
    auto* me = PlayerInputTest::Me();
    return !me->IsGrounded() || me->VerticalSpeed() > 0.0f;
}

TEST_F(PlayerInputTest, TheKeyboardAndTheMouseReachEveryAction) {
    // Walking: W held for half a second goes forward (+z for a body facing 0).
    const glm::vec3 start = Position();
    // The run of 0.6 seconds outlasts the 0.5 of the key, so the walk has already ended when the
    // distance is read and the input is checked for zero.
    script_->HoldKey(In(1), engine::Key::W, 0.5);
    RunSeconds(0.6);
    EXPECT_GT(Position().z - start.z, 0.5f);
    Frames(2);
    EXPECT_EQ(Me()->MovementInput(), glm::vec2(0.0f)) << "the key let go stops the walk";

    // Looking: 100 pixels right and 40 up turn 0.15 degrees a pixel.
    Me()->RotationInput() = glm::vec2(0.0f);
    // Window y grows downward, so -40 is a movement up, and up is positive pitch. At 0.15 degrees
    // a pixel the gesture gives a yaw of 100 x 0.15 = 15 and a pitch of 40 x 0.15 = 6.
    script_->MoveMouse(In(1), {100.0f, -40.0f});
    Frames(2);
    EXPECT_NEAR(Me()->RotationInput().y, 15.0f, 0.01f);
    EXPECT_NEAR(Me()->RotationInput().x, 6.0f, 0.01f);

    script_->TapKey(In(1), engine::Key::Space);
    Frames(3);
    EXPECT_TRUE(Jumped());
    ASSERT_TRUE(RunUntil([] { return Me()->IsGrounded(); }, 3.0));

    // Fire while the left button is held, not after.
    const int full = Weapon()->GetAmmoInClip();
    script_->PressMouseButton(In(1), engine::MouseButton::Left);
    script_->ReleaseMouseButton(In(20), engine::MouseButton::Left);
    // Two frames more than the release needs, so the count read next is final. Being below full -
    // 1 means at least two rounds went, which tells holding the button from a single click.
    Frames(22);
    const int left = Weapon()->GetAmmoInClip();
    EXPECT_LT(left, full - 1);
    // Long enough for a rifle that was still firing to spend another round, so an unchanged clip
    // shows that the release was noticed.
    RunSeconds(0.4);
    EXPECT_EQ(Weapon()->GetAmmoInClip(), left);

    // Aim is a toggle on the click, not a state held with the button: it stays on after this click
    // has ended and needs a second one to go off.
    script_->ClickMouseButton(In(1), engine::MouseButton::Right);
    Frames(3);
    EXPECT_TRUE(Me()->IsAim()) << "the right button aims";
    script_->ClickMouseButton(In(1), engine::MouseButton::Right);
    Frames(3);
    EXPECT_FALSE(Me()->IsAim()) << "and again leaves the aim";

    // The reload follows the firing, so the clip is short of full here. The wait after it keeps
    // the reload from running into the weapon changes below.
    script_->TapKey(In(1), engine::Key::R);
    Frames(2);
    EXPECT_TRUE(Weapon()->IsReloading());
    ASSERT_TRUE(RunUntil([] { return !Weapon()->IsReloading(); }, 5.0));

    // The rifle is in slot 1 of 0 to 2, so both directions have a neighbour to go to: up gives 2,
    // down gives 1 again, and the key 1 then picks index 0, one less than the number on the key.
    script_->ScrollWheel(In(1), {0.0f, 1.0f});
    Frames(2);
    EXPECT_EQ(Me()->weaponIndex, 2) << "the wheel up: the next weapon";
    script_->ScrollWheel(In(1), {0.0f, -1.0f});
    Frames(2);
    EXPECT_EQ(Me()->weaponIndex, 1) << "down: the one before";
    script_->TapKey(In(1), engine::Key::Digit1);
    Frames(2);
    EXPECT_EQ(Me()->weaponIndex, 0) << "1 to 5 pick the slot";

    ASSERT_TRUE(Me()->isHaveGrenade);
    script_->TapKey(In(1), engine::Key::G);
    Frames(2);
    EXPECT_TRUE(Me()->isThrowingGrenade) << "G throws the grenade";

    EXPECT_EQ(game::InputMode::Last(), game::InputKind::MouseKeyboard);
}

// The mouse turns 0.6 x sensitivity degrees a pixel. At 0.25 that is 0.15, at 0.5 it is 0.3, so
// 100 pixels give 15 or 30 degrees of yaw. Invert X changes the sign of the yaw and invert Y that
// of the pitch, each without touching the other.
TEST_F(PlayerInputTest, SensitivityScalesTheMouseAndTheInvertSettingsFlipIt) {
    struct Case {
        float sensitivity;
        bool invertX;
        bool invertY;
        glm::vec2 expected; // pitch, yaw after 100 pixels right and 40 up
    };
    const Case cases[] = {
        {0.25f, false, false, {6.0f, 15.0f}}, {0.5f, false, false, {12.0f, 30.0f}},
        {0.25f, true, false, {6.0f, -15.0f}}, {0.25f, false, true, {-6.0f, 15.0f}},
        {0.5f, true, true, {-12.0f, -30.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "sensitivity " << c.sensitivity << " invert " << c.invertX << c.invertY);
        game::SettingsManager::SetSensitivity(c.sensitivity);
        game::SettingsManager::SetInvertX(c.invertX);
        game::SettingsManager::SetInvertY(c.invertY);
        // The angles add up from one movement to the next, so each case starts again from zero.
        Me()->RotationInput() = glm::vec2(0.0f);
        script_->MoveMouse(In(1), {100.0f, -40.0f});
        Frames(2);
        EXPECT_NEAR(Me()->RotationInput().x, c.expected.x, 0.01f);
        EXPECT_NEAR(Me()->RotationInput().y, c.expected.y, 0.01f);
    }
    // A broken stored sensitivity neither freezes nor spins the view.
    game::SettingsManager::SetSensitivity(std::numeric_limits<float>::quiet_NaN());
    game::SettingsManager::SetInvertX(false);
    game::SettingsManager::SetInvertY(false);
    Me()->RotationInput() = glm::vec2(0.0f);
    script_->MoveMouse(In(1), {100.0f, 0.0f});
    Frames(2);
    EXPECT_NEAR(Me()->RotationInput().y, 15.0f, 0.01f) << "the default instead";
}

TEST_F(PlayerInputTest, TheScoreboardAndChatKeysGoThroughTheHudAndReturnOpensOnlyAClosedChat) {
    std::vector<bool> scoreboard;
    int opened = 0;
    // The first hook is told each frame whether the scoreboard key is held, the second is called
    // to open the chat. The second one here both counts and really opens the chat, because the
    // steps below depend on the HUD's chat being open.
    game::LocalPlayerInput::SetHudHooks({[&](bool held) { scoreboard.push_back(held); },
                                         [&] {
                                             ++opened;
                                             Hud()->OnClickChatButton();
                                         }});
    script_->HoldKeyFrames(In(1), engine::Key::Tab, 3);
    Frames(6);
    ASSERT_FALSE(scoreboard.empty());
    // One true for each held frame shows that the hook follows the key frame by frame. The last
    // entry must be false, or the scoreboard would stay up after the key is let go.
    EXPECT_EQ(std::count(scoreboard.begin(), scoreboard.end(), true), 3) << "held for three frames";
    EXPECT_FALSE(scoreboard.back());

    script_->TapKey(In(1), engine::Key::T);
    Frames(2);
    EXPECT_EQ(opened, 1);
    ASSERT_TRUE(Hud()->IsChatEnable());
    // Typing in the chat walks nowhere.
    const glm::vec3 before = Position();
    script_->HoldKeyFrames(In(1), engine::Key::W, 10);
    Frames(12);
    EXPECT_NEAR(glm::distance(Position(), before), 0.0f, 1e-3f);
    // Return sends the open chat's line (the match's own key) and does not open it again.
    script_->TapKey(In(1), engine::Key::Return);
    // One press of Return is seen by two readers, the match that closes the chat and the player
    // input that opens it. If the input looked at the chat after it had closed in the same frame,
    // it would open it again and the count would be 2.
    Frames(2);
    EXPECT_FALSE(Hud()->IsChatEnable());
    EXPECT_EQ(opened, 1);
    // With the chat closed, Return opens it.
    script_->TapKey(In(1), engine::Key::Return);
    Frames(2);
    EXPECT_EQ(opened, 2);
    EXPECT_TRUE(Hud()->IsChatEnable());
}

TEST_F(PlayerInputTest, HitsTakenShakeThePadOnlyWithVibrationOn) {
    int rumbles = 0;
    // The service takes ownership of the device, and Vibration takes ownership of the service, so
    // the test keeps no handle on either and reads the counter instead.
    game::Vibration::UseService(
        std::make_unique<engine::VibrationService>(std::make_unique<CountingRumble>(&rumbles)));
    game::SettingsManager::SetVibration(true);
    // The field is lowered directly, with no damage call, so the rumble must come from noticing
    // that the value fell between frames. Armor and health are tried in turn because a hit may
    // cost either.
    Me()->armor -= 10;
    Frames(2);
    EXPECT_EQ(rumbles, 1);
    Me()->health -= 10;
    Frames(2);
    EXPECT_EQ(rumbles, 2);
    // Health stays at its lowered value during these frames. A check against full health would
    // rumble in each of them; a check against the previous value does not.
    Frames(5);
    EXPECT_EQ(rumbles, 2) << "once a hit";
    // Health drops once more, as before, but with the setting off, so the unchanged count is due
    // to the setting alone.
    game::SettingsManager::SetVibration(false);
    Me()->health -= 10;
    Frames(2);
    EXPECT_EQ(rumbles, 2);
}

TEST_F(PlayerInputTest, TheCharactersCameraRidesItsPivotAndTheScopeMovesItBeside) {
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const auto* controller = camera->GetGameObject().GetComponent<game::PlayerCameraEntity>();
    ASSERT_NE(controller, nullptr) << "the spawn bound the camera's controller";
    EXPECT_TRUE(controller->IsBound());
    engine::Transform& view = camera->GetGameObject().GetTransform();
    // With the pivot as its parent, the view's local position is its offset from the pivot, so the
    // checks below hold wherever the character stands and faces.
    EXPECT_EQ(view.GetParent(), &Me()->CameraParent()->GetTransform());
    auto near = [&](glm::vec3 expected) { return glm::distance(view.LocalPosition(), expected) < 1e-3f; };
    EXPECT_TRUE(near({0.05f, 0.0f, -0.05f})) << "first person, just behind the right eye";

    Me()->CallSelectWeapon(2);
    // The sniper rifle has to be ready after the change before the aim is asked for; the aim is
    // then asserted on its own, so a refused aim is not mistaken for a camera fault.
    ASSERT_TRUE(RunUntil([] { return Weapon()->CheckFireTime(); }, 3.0));
    Me()->OnClickAim();
    Frames(3);
    ASSERT_TRUE(Me()->IsAim());
    EXPECT_TRUE(controller->SniperMode());
    // Entering the scope takes z from -0.05 to 0 and leaves x at 0.05. The tolerance of 0.001 is
    // far smaller than that step, so the two places cannot be confused.
    EXPECT_TRUE(near({0.05f, 0.0f, 0.0f})) << "beside the pivot in the scope";
    Me()->CallSelectWeapon(1); // a change of weapon leaves the scope
    Frames(3);
    EXPECT_FALSE(controller->SniperMode());
    EXPECT_TRUE(near({0.05f, 0.0f, -0.05f}));
}

TEST_F(PlayerInputTest, WithoutAMainCameraOneIsMadeFromTheRoomsCameraTemplate) {
    engine::Camera* scene = engine::Camera::Main();
    ASSERT_NE(scene, nullptr);
    scene->GetGameObject().SetActive(false);
    // The scene's camera is still there, only inactive, and it may be the one remembered.
    // Forgetting it forces a new search, which finds no active camera and has to make one.
    game::MainCamera::Forget();
    engine::Camera* made = game::MainCamera::Camera();
    ASSERT_NE(made, nullptr) << "Prefabs/Room/MainCamera";
    EXPECT_NE(made, scene);
    EXPECT_EQ(game::MainCamera::Camera(), made) << "made once";
    // The made camera goes, the scene's own comes back, and the memory is cleared, so that later
    // lookups start from the scene's camera. The frame at the end carries out the destroy.
    engine::Destroy(made->GetGameObject());
    scene->GetGameObject().SetActive(true);
    game::MainCamera::Forget();
    Frames(1);
}

// The real SDL source with SDL's virtual game controller plugged in.
class GamepadInputTest : public PlayerInputTest {
protected:
    void SetUp() override {
        // SDL drops joystick events while the program has no focused window, and a test run may
        // have none. The hint is set before the subsystem starts so that it holds from the
        // beginning.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        PlayerInputTest::SetUp();
        input_->SetSource(std::make_unique<engine::SdlInputSource>());
        // The scripted source is no longer the one in use, so the pointer to it is cleared; these
        // tests drive the pad through Axis, Button and Press instead.
        script_ = nullptr;
        // The result is a device index, negative on failure. It is kept because detaching the
        // device in TearDown needs it, while setting axes and buttons goes through the opened
        // joystick.
        index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                           SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(index_, 0) << SDL_GetError();
        pad_ = SDL_JoystickOpen(index_);
        ASSERT_NE(pad_, nullptr) << SDL_GetError();
        // Triggers read from the bottom of the raw range when released.
        Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
        Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
        // The source learns of the pad while frames run, so the test waits for it to be counted
        // before it sends any input.
        ASSERT_TRUE(RunUntil([] { return engine::Input::State().GamepadsConnected() == 1; }, 2.0));
        Frames(2);
        Me()->RotationInput() = glm::vec2(0.0f);
    }
    void TearDown() override {
        // The game's side is taken down while SDL is still running, then the joystick is closed,
        // the device detached and the subsystem ended. The two checks are needed because a failed
        // assertion in SetUp leaves early, with no joystick or no index, and TearDown still runs.
        PlayerInputTest::TearDown();
        if (pad_ != nullptr)
            SDL_JoystickClose(pad_);
        if (index_ >= 0)
            SDL_JoystickDetachVirtual(index_);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    void Axis(SDL_GameControllerAxis axis, int value) {
        // The clamp comes before the cast because a value outside 16 bits would wrap: 32768 would
        // turn into -32768, full deflection the other way.
        SDL_JoystickSetVirtualAxis(pad_, axis, static_cast<Sint16>(std::clamp(value, -32768, 32767)));
    }
    void Button(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(pad_, button, down ? 1 : 0);
    }
    // Down for a frame, up the next.
    void Press(SDL_GameControllerButton button) {
        // A state set on the virtual pad reaches the game when a frame polls SDL. Without frames
        // between down and up, the press would be overwritten before it was seen.
        Button(button, true);
        Frames(2);
        Button(button, false);
        Frames(2);
    }

    int index_ = -1;
    SDL_Joystick* pad_ = nullptr;
};

TEST_F(GamepadInputTest, AGamepadReachesEveryAction) {
    const glm::vec3 start = Position();
    Axis(SDL_CONTROLLER_AXIS_LEFTY, -32767); // the left stick pushed away: forward
    RunSeconds(0.5);
    EXPECT_GT(Position().z - start.z, 0.5f);
    EXPECT_NEAR(Me()->MovementInput().y, 1.0f, 1e-3f);
    Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    Frames(2);
    EXPECT_EQ(Me()->MovementInput(), glm::vec2(0.0f)) << "the stick let go stops the walk";
    EXPECT_EQ(game::InputMode::Last(), game::InputKind::Gamepad);

    // The right stick: full right for half a second turns 180 degrees a second.
    Me()->RotationInput() = glm::vec2(0.0f);
    Axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    // One frame passes before the first reading, so the stick is already in effect when measuring
    // starts. The 30 frames after it are half a second at 60 a second, and 180 x 0.5 gives the 90
    // degrees.
    Frames(1);
    const float before = Me()->RotationInput().y;
    Frames(30);
    Axis(SDL_CONTROLLER_AXIS_RIGHTX, 0);
    EXPECT_NEAR(Me()->RotationInput().y - before, 90.0f, 1.0f);
    Frames(2);

    Press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_TRUE(Jumped()) << "South jumps";
    ASSERT_TRUE(RunUntil([] { return Me()->IsGrounded(); }, 3.0));

    const int full = Weapon()->GetAmmoInClip();
    Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    Frames(20);
    Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    Frames(2);
    const int left = Weapon()->GetAmmoInClip();
    EXPECT_LT(left, full - 1) << "the right trigger fires while held";
    RunSeconds(0.4);
    EXPECT_EQ(Weapon()->GetAmmoInClip(), left);

    // The trigger is held for ten frames and the aim stays on, so the toggle acts on the pull and
    // not on each held frame. Letting go changes nothing; the second pull turns the aim off.
    Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    Frames(10);
    EXPECT_TRUE(Me()->IsAim()) << "the left trigger aims, once per pull";
    Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
    Frames(2);
    EXPECT_TRUE(Me()->IsAim());
    Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    Frames(2);
    Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
    Frames(2);
    EXPECT_FALSE(Me()->IsAim());

    Press(SDL_CONTROLLER_BUTTON_X);
    EXPECT_TRUE(Weapon()->IsReloading()) << "West reloads";
    ASSERT_TRUE(RunUntil([] { return !Weapon()->IsReloading(); }, 5.0));

    Press(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    EXPECT_EQ(Me()->weaponIndex, 2);
    Press(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    EXPECT_EQ(Me()->weaponIndex, 1);

    Press(SDL_CONTROLLER_BUTTON_Y);
    EXPECT_TRUE(Me()->isThrowingGrenade) << "North throws the grenade";

    std::vector<bool> scoreboard;
    // The second hook, for the chat, is left empty, as nothing below opens the chat. Back is
    // driven with Button and not Press, because the hook has to be read while the button is still
    // down.
    game::LocalPlayerInput::SetHudHooks({[&](bool held) { scoreboard.push_back(held); }, {}});
    Button(SDL_CONTROLLER_BUTTON_BACK, true);
    Frames(2);
    ASSERT_FALSE(scoreboard.empty());
    EXPECT_TRUE(scoreboard.back()) << "Back shows the scoreboard while held";
    Button(SDL_CONTROLLER_BUTTON_BACK, false);
    Frames(2);
    EXPECT_FALSE(scoreboard.back());

    Press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(Hud()->IsPauseMenuShown()) << "Start pauses";
    const glm::vec3 paused = Position();
    // The stick is pushed and let go while the menu is up, so no leftover push can move the
    // character once the second Start resumes the game.
    Axis(SDL_CONTROLLER_AXIS_LEFTY, -32767);
    Frames(20);
    Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    EXPECT_NEAR(glm::distance(Position(), paused), 0.0f, 1e-3f) << "no walking under the menu";
    Press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_FALSE(Hud()->IsPauseMenuShown()) << "and again resumes";
}

// The stick turns at 720 x sensitivity degrees a second: 180 at 0.25 and 90 at 0.125, so 30 frames
// give 90 or 45 degrees for full deflection along one axis.
TEST_F(GamepadInputTest, ThePadLooksBySensitivityWithInvertAndHasADeadZone) {
    struct Case {
        float sensitivity;
        bool invertX;
        bool invertY;
        glm::vec2 expected; // pitch, yaw over 30 frames of the right stick full up and right
    };
    const Case cases[] = {
        {0.25f, false, false, {90.0f, 90.0f}},
        {0.125f, false, false, {45.0f, 45.0f}},
        {0.25f, true, true, {-90.0f, -90.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "sensitivity " << c.sensitivity << " invert " << c.invertX << c.invertY);
        game::SettingsManager::SetSensitivity(c.sensitivity);
        game::SettingsManager::SetInvertX(c.invertX);
        game::SettingsManager::SetInvertY(c.invertY);
        // Up and right at once, each full: the stick's unit circle cuts them to 0.707 each.
        Axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
        Axis(SDL_CONTROLLER_AXIS_RIGHTY, -32767);
        Frames(1);
        // Zeroed after the stick has taken effect, so exactly 30 frames of turning are counted. At
        // a sensitivity of 0.25 one frame on the diagonal is worth about 2.1 degrees, so the
        // tolerance of 1.5 would catch a frame too many.
        Me()->RotationInput() = glm::vec2(0.0f);
        Frames(30);
        Axis(SDL_CONTROLLER_AXIS_RIGHTX, 0);
        Axis(SDL_CONTROLLER_AXIS_RIGHTY, 0);
        Frames(2);
        const float diagonal = std::sqrt(0.5f);
        // The table holds the full one-axis turn and the factor 0.707 is applied here: 90 becomes
        // about 63.6 and 45 about 31.8 on each axis. A stick that was not cut to the circle would
        // give the table's own values and fail.
        EXPECT_NEAR(Me()->RotationInput().x, c.expected.x * diagonal, 1.5f);
        EXPECT_NEAR(Me()->RotationInput().y, c.expected.y * diagonal, 1.5f);
    }
    // A stick resting a little off centre turns nothing.
    game::SettingsManager::SetInvertX(false);
    game::SettingsManager::SetInvertY(false);
    Me()->RotationInput() = glm::vec2(0.0f);
    // 3000 of 32767 is a deflection of about 9 percent. Passed on in proportion, it would turn the
    // view by some 8 degrees in these 30 frames. The checks ask for exact zeros, so the dead zone
    // has to remove the value and not just make it small.
    Axis(SDL_CONTROLLER_AXIS_RIGHTX, 3000);
    Axis(SDL_CONTROLLER_AXIS_LEFTX, -3000);
    Frames(30);
    EXPECT_EQ(Me()->RotationInput(), glm::vec2(0.0f));
    EXPECT_EQ(Me()->MovementInput(), glm::vec2(0.0f));
}

} // namespace
