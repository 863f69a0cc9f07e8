// The player's own controls on the game clock: the jump pressed shortly before landing, the body
// that turns with the view only when moving or aiming, the zoom, and the crosshair over an enemy
// with its distance label and the automatic fire that only reaches below 100 units.
#include "FightWorld.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "game/hud/PlayerUI.h"

using namespace fighttest;

namespace {

// Drives the local character, Me(), on the game clock, through its click methods or through
// scripted key presses, then reads back its body, view, field of view or HUD. SetUp stands it on
// the ground at the origin with yaw 0, so a case starts from a known place facing +z. The helpers
// turn transforms into yaw angles, time jumps and read the distance label. Checks made straight
// after a click test what the call does at once, while those after Frames or RunSeconds test what
// the game loop does over time.
class PlayerControlTest : public FightWorld {
protected:
    void SetUp() override {
        FightWorld::SetUp();
        Place(*Me(), glm::vec3(0.0f), 0.0f);
        // Jumps are timed from the ground, so a character that never lands fails here and the test
        // body is not run.
        ASSERT_TRUE(RunUntil([] { return Me()->IsGrounded(); }, 2.0));
    }

    static float Yaw(const engine::Transform& t) {
        const glm::vec3 f = t.Forward();
        // With x before z, yaw 0 points along +z and yaw 90 along +x: a forward of (1, 0, 0) gives
        // atan2(1, 0), which is 90 degrees. Results lie between -180 and 180, so a yaw near 180
        // could flip sign.
        return glm::degrees(std::atan2(f.x, f.z));
    }
    static float BodyYaw() { return Yaw(Me()->GetGameObject().GetTransform()); }
    static float ViewYaw() { return Yaw(Me()->CameraParent()->GetTransform()); }

    // Jumps, and how long until the character stands again.
    double MeasureJump() {
        const double start = Now();
        Me()->OnClickJump();
        // Leaving the ground is awaited first, since the landing check below could otherwise hold
        // while the character has yet to take off.
        EXPECT_TRUE(RunUntil([] { return !Me()->IsGrounded(); }, 0.5)) << "off the ground";
        EXPECT_TRUE(RunUntil([] { return Me()->IsGrounded(); }, 3.0)) << "down again";
        return Now() - start;
    }
    // Jumps, presses jump again `early` seconds before it lands; did it jump again on landing?
    bool JumpsAgainWhenPressed(double airtime, double early) {
        RunSeconds(0.3);
        const double start = Now();
        Me()->OnClickJump();
        // The airtime was measured from the click, so start + airtime is the expected landing. It
        // must be longer than `early`, or the second press would come at once.
        EXPECT_TRUE(RunUntil([&] { return Now() >= start + airtime - early; }, 3.0));
        EXPECT_FALSE(Me()->IsGrounded()) << "still in the air";
        Me()->OnClickJump();
        EXPECT_TRUE(RunUntil([] { return Me()->IsGrounded(); }, 3.0));
        RunSeconds(0.1);
        // Either sign counts as a new jump: already off the ground, or still flagged as grounded
        // but moving up.
        return !Me()->IsGrounded() || Me()->VerticalSpeed() > 0.0f;
    }

    // Null when the current HUD is of another type.
    static game::PlayerUI* Combat() { return dynamic_cast<game::PlayerUI*>(game::MatchHud::Current()); }
    // The distance label under the crosshair, when it is shown.
    static std::optional<std::string> DistanceLabel() {
        // Hidden labels have to be found too, so that a label switched off can be told from one
        // that does not exist.
        for (const engine::Text* text : engine::FindObjectsOfType<engine::Text>(true))
            if (text->GetGameObject().GetName() == "TargetDistance")
                return text->GetGameObject().ActiveSelf() ? std::optional<std::string>(text->text)
                                                          : std::nullopt;
        // The failure is recorded because the empty result alone would look like a hidden label
        // and satisfy a check for one.
        ADD_FAILURE() << "no distance label";
        return std::nullopt;
    }
};

TEST_F(PlayerControlTest, AJumpPressedJustBeforeLandingJumpsOnLanding) {
    const double airtime = MeasureJump();
    ASSERT_GT(airtime, 0.4) << "a jump long enough to press during";
    EXPECT_NEAR(MeasureJump(), airtime, 0.02) << "every jump alike";
    EXPECT_TRUE(JumpsAgainWhenPressed(airtime, 0.15));
    // Wait for that jump to end.
    ASSERT_TRUE(RunUntil([] { return Me()->IsGrounded(); }, 3.0));
    // Together with the press at 0.15 s, this places the time a press is remembered between 0.15
    // and 0.25 s.
    EXPECT_FALSE(JumpsAgainWhenPressed(airtime, 0.25)) << "too early: the press is forgotten";
}

TEST_F(PlayerControlTest, AutoJumpClimbsAOneBlockStepButNotATallWall) {
    game::SettingsManager::SetAutoJump(true);
    Wall({0.0f, 0.5f, 2.5f}, {3.0f, 1.0f, 2.0f});  // a step one block high, from z = 1.5
    // It spans x from 8.5 to 11.5 and the step x from -1.5 to 1.5, so each walk straight along z
    // meets one of them.
    Wall({10.0f, 1.5f, 2.5f}, {3.0f, 3.0f, 2.0f}); // a wall three blocks high
    Frames(2);
    auto walkForward = [&](glm::vec3 from) {
        Place(*Me(), from, 0.0f);
        Me()->RotationInput() = {0.0f, 0.0f};
        Frames(2);
        float highest = from.y;
        script_->PressKey(engine::ScriptedInputSource::When::AtTime(Now()), engine::Key::W);
        const double until = Now() + 1.5;
        while (Now() < until) {
            Frames(1);
            // The peak is taken frame by frame, because the character may have come down again by
            // the end of the walk.
            highest = std::max(highest, Me()->GetGameObject().GetTransform().Position().y);
        }
        // A key left down would carry the walk on into the next one.
        script_->ReleaseKey(engine::ScriptedInputSource::When::AtTime(Now()), engine::Key::W);
        Frames(2);
        return highest;
    };
    EXPECT_GT(walkForward({0.0f, 0.0f, 0.0f}), 1.0f) << "jumped the step";
    EXPECT_GT(Me()->GetGameObject().GetTransform().Position().z, 1.6f) << "and went on over it";
    EXPECT_LT(walkForward({10.0f, 0.0f, 0.0f}), 0.3f) << "no jump at a wall it cannot clear";
    EXPECT_LT(Me()->GetGameObject().GetTransform().Position().z, 1.5f);

    game::SettingsManager::SetAutoJump(false);
    EXPECT_LT(walkForward({0.0f, 0.0f, 0.0f}), 0.4f) << "the setting off: stopped by the step";
}

TEST_F(PlayerControlTest, TheBodyTurnsWithTheViewOnlyWhenMovingOrAiming) {
    ASSERT_NE(Hold("ar_scout_carbine"), nullptr);
    Me()->RotationInput() = {0.0f, 90.0f};
    Frames(3);
    EXPECT_NEAR(ViewYaw(), 90.0f, 0.5f);
    EXPECT_NEAR(BodyYaw(), 0.0f, 0.5f) << "standing still: the body stays";

    script_->PressKey(engine::ScriptedInputSource::When::AtTime(Now()), engine::Key::W);
    RunSeconds(0.2);
    script_->ReleaseKey(engine::ScriptedInputSource::When::AtTime(Now()), engine::Key::W);
    EXPECT_NEAR(BodyYaw(), 90.0f, 0.5f) << "moving: the body follows";
    const glm::vec3 moved = Me()->GetGameObject().GetTransform().Position();
    EXPECT_GT(moved.x, 0.3f) << "walked along the view";
    // The walk has to be over before the view turns again, or the body would follow because of the
    // movement.
    RunSeconds(0.2);

    Me()->RotationInput().y = 45.0f;
    Frames(3);
    EXPECT_NEAR(BodyYaw(), 90.0f, 0.5f);
    Me()->OnClickAim();
    Frames(2);
    EXPECT_TRUE(Me()->IsAim());
    EXPECT_NEAR(BodyYaw(), 45.0f, 0.5f) << "aiming: the body follows";
}

TEST_F(PlayerControlTest, ZoomingHalvesTheFieldOfViewAtTheAimingSpeedAndBack) {
    // With zoom 2 the view narrows from 70 to 35 degrees, which at 100 degrees a second takes 0.35
    // s.
    ASSERT_NE(Hold("ar_scout_carbine", [](game::WeaponData& r) { r.zoom = 2.0f; }), nullptr);
    ASSERT_FLOAT_EQ(Me()->defaultFieldOfViewCamera, kFieldOfView);
    ASSERT_FLOAT_EQ(Me()->aimingSpeed, 100.0f);
    ASSERT_FLOAT_EQ(Me()->FieldOfView(), 70.0f);

    const double start = Now();
    Me()->OnClickAim();
    EXPECT_TRUE(Me()->IsAim());
    float last = Me()->FieldOfView();
    while (Now() < start + 0.2) {
        Frames(1);
        // Equal values are allowed, as a frame need not narrow the view.
        EXPECT_LE(Me()->FieldOfView(), last);
        last = Me()->FieldOfView();
    }
    // 100 degrees a second: about 20 degrees in 0.2 s.
    EXPECT_NEAR(Me()->FieldOfView(), 50.0f, 2.0f);
    // This makes 0.4 s in all, past the 0.35 s needed, so the value must have stopped exactly at
    // 35.
    RunSeconds(0.2);
    EXPECT_FLOAT_EQ(Me()->FieldOfView(), 35.0f);
    RunSeconds(0.5);
    EXPECT_FLOAT_EQ(Me()->FieldOfView(), 35.0f) << "held there";

    Me()->OnClickAim();
    EXPECT_FALSE(Me()->IsAim());
    RunSeconds(0.2);
    // Widening runs at the same rate: 35 + 100 * 0.2 = 55.
    EXPECT_NEAR(Me()->FieldOfView(), 55.0f, 2.0f);
    RunSeconds(0.2);
    EXPECT_FLOAT_EQ(Me()->FieldOfView(), 70.0f);
}

TEST_F(PlayerControlTest, AScopedWeaponAimsAtOnceThroughItsScopeAndAWeaponChangeLeavesIt) {
    Equip(*Me(), {"ar_scout_carbine", "sr_longshot"}, {}, 1);
    ASSERT_TRUE(RunUntil([] { return Me()->GetSelectedWeaponEntity()->CheckFireTime(); }, 2.0));
    game::WeaponEntity* sniper = Me()->GetSelectedWeaponEntity();
    ASSERT_FALSE(sniper->data->scopeSprite.name.empty());

    Me()->OnClickAim();
    EXPECT_TRUE(Me()->IsAim());
    // No frame has run since the click, so the call itself must have set the view.
    EXPECT_FLOAT_EQ(Me()->FieldOfView(), kFieldOfView / sniper->data->zoom) << "at once, no zoom";
    EXPECT_TRUE(Combat()->IsScopeShown());
    Me()->OnClickAim();
    EXPECT_FALSE(Me()->IsAim());
    EXPECT_FLOAT_EQ(Me()->FieldOfView(), kFieldOfView);
    EXPECT_FALSE(Combat()->IsScopeShown());

    // Up again, then a change to the rifle: the scope goes and the view is whole again.
    Me()->OnClickAim();
    ASSERT_TRUE(Combat()->IsScopeShown());
    Me()->CallSelectWeapon(0);
    Frames(1);
    EXPECT_FALSE(Me()->IsAim());
    EXPECT_FALSE(Combat()->IsScopeShown());
    EXPECT_FLOAT_EQ(Me()->FieldOfView(), kFieldOfView);
}

TEST_F(PlayerControlTest, NoZoomWhileReloadingAndAReloadEndsTheZoom) {
    game::WeaponEntity* rifle = Hold("ar_scout_carbine", [](game::WeaponData& r) { r.zoom = 2.0f; });
    ASSERT_NE(rifle, nullptr);
    Me()->OnClickAim();
    RunSeconds(0.5);
    ASSERT_FLOAT_EQ(Me()->FieldOfView(), 35.0f);
    rifle->SetAmmo(5, 50);
    Me()->OnClickReload();
    EXPECT_FALSE(Me()->IsAim());
    // Back to 70 with no frame run: a reload drops the zoom at once instead of widening step by
    // step.
    EXPECT_FLOAT_EQ(Me()->FieldOfView(), 70.0f);
    Me()->OnClickAim();
    // Had the click been accepted, 0.2 s would have narrowed the view to about 50.
    RunSeconds(0.2);
    EXPECT_FALSE(Me()->IsAim()) << "not while reloading";
    EXPECT_FLOAT_EQ(Me()->FieldOfView(), 70.0f);
}

TEST_F(PlayerControlTest, TheCrosshairTurnsRedOverAnEnemyAndShowsTheDistanceBeyondReach) {
    game::PlayerCharacterEntity* enemy = SpawnOther(7, {0.0f, 0.0f, 30.0f});
    ASSERT_NE(enemy, nullptr);
    const game::BodyPart* part = Part(*enemy, game::BodyPartType::Torso);
    game::PlayerUI* combat = Combat();
    ASSERT_TRUE(part && combat);

    // The distance is passed in, so the enemy's real place at 30 does not matter. The label shows
    // what lies beyond 100: 120 - 100 gives "20.0m". The crosshair turns red even though the
    // result is false.
    EXPECT_FALSE(Me()->ChangeAimIndicator(part, 120.0f));
    EXPECT_TRUE(combat->IsCrosshairEnemy());
    EXPECT_EQ(DistanceLabel(), std::optional<std::string>("20.0m"));

    EXPECT_TRUE(Me()->ChangeAimIndicator(part, 99.9f)) << "an enemy in range";
    EXPECT_TRUE(combat->IsCrosshairEnemy());
    EXPECT_EQ(DistanceLabel(), std::nullopt);

    // Our own body, nothing, or a dead enemy: white, no label, nothing in range.
    const game::BodyPart* notEnemies[] = {Part(*Me(), game::BodyPartType::Torso), nullptr};
    for (const game::BodyPart* other : notEnemies) {
        // Turns the crosshair red and shows the label first, so each pass proves that the next
        // call clears them.
        Me()->ChangeAimIndicator(part, 120.0f);
        // 50 is well within range, so the refusal comes from the target and not from the distance.
        EXPECT_FALSE(Me()->ChangeAimIndicator(other, 50.0f));
        EXPECT_FALSE(combat->IsCrosshairEnemy());
        EXPECT_EQ(DistanceLabel(), std::nullopt);
    }
    enemy->CallDie(enemy->OwnerID());
    Frames(1);
    EXPECT_FALSE(Me()->ChangeAimIndicator(part, 50.0f));
    EXPECT_FALSE(combat->IsCrosshairEnemy());
}

TEST_F(PlayerControlTest, AutomaticFireReachesOnlyEnemiesBelowOneHundredUnits) {
    game::SettingsManager::SetAutoShoot(true);
    game::PlayerCharacterEntity* enemy = SpawnOther(7, {0.0f, 0.0f, 120.0f});
    ASSERT_NE(enemy, nullptr);
    game::WeaponEntity* rifle = Hold("ar_scout_carbine");
    ASSERT_NE(rifle, nullptr);
    const glm::vec3 chest{0.0f, 1.2f, 120.0f};
    LookAt(chest);
    Frames(5);
    ASSERT_TRUE(Combat()->IsCrosshairEnemy()) << "the aiming ray reaches it";
    const auto far = DistanceLabel();
    ASSERT_TRUE(far.has_value());
    EXPECT_EQ(far->back(), 'm');
    // std::stof reads the leading number and stops at the 'm'. The tolerance leaves room for the
    // ray meeting the body's surface rather than its centre.
    EXPECT_NEAR(std::stof(*far), 20.0f, 0.5f) << *far;
    const int clip = rifle->GetAmmoInClip();
    RunSeconds(0.5);
    EXPECT_EQ(rifle->GetAmmoInClip(), clip) << "out of reach: no automatic fire";

    Place(*enemy, {0.0f, 0.0f, 50.0f});
    // The chest is now nearer and so at another angle from the eye, which means the view must be
    // aimed afresh.
    LookAt({0.0f, 1.2f, 50.0f});
    RunSeconds(0.5);
    EXPECT_EQ(DistanceLabel(), std::nullopt);
    // No fire click was sent, so the rounds missing from the clip were fired automatically.
    EXPECT_LT(rifle->GetAmmoInClip(), clip) << "in reach: it fires by itself";
}

} // namespace
