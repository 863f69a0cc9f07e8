// A weapon in our player's hands on the game clock: the rate of fire, the magazine and the
// reserve, reloads and their arithmetic, the automatic reload, a weapon change during a reload and
// the change animation that blocks fire, unlimited ammunition, and the muzzle inside a wall.
#include "../characters/FightWorld.h"
#include "engine/input/Input.h"
#include "engine/render/Animator.h"
#include "game/characters/CharacterAnimation.h"

using namespace fighttest;

namespace {

class WeaponTest : public FightWorld {
protected:
    void SetUp() override {
        FightWorld::SetUp();
        Place(*Me(), glm::vec3(0.0f), 0.0f);
        // Aimed at the open sky: shots fly off without hitting anything.
        Me()->RotationInput() = {30.0f, 0.0f};
        Frames(1);
    }

    // A rifle with round numbers: 30 in the magazine, 50 in reserve, one shot per 0.1 s.
    game::WeaponEntity* Rifle(const std::function<void(game::WeaponData&)>& tune = {}) {
        return Hold("ar_scout_carbine", [&](game::WeaponData& record) {
            record.fireRate = 0.1f;
            record.maxAmmo = 30;
            record.maxReserveAmmo = 50;
            record.reloadDuration = 2.0f;
            if (tune)
                tune(record);
        });
    }

    std::string UpperBodyState() const {
        const engine::Animator* body = Me()->animator.Get();
        return body != nullptr ? body->GetCurrentStateInfo(game::CharacterAnimation::kUpperBodyLayer).name
                               : std::string();
    }

    // Holds the fire button for `seconds`, frame by frame; the times at which a round left the
    // magazine, and the most rounds one frame used.
    struct Burst {
        std::vector<double> shots;
        int mostInOneFrame = 0;
    };
    Burst HoldFire(game::WeaponEntity& weapon, double seconds) {
        Burst burst;
        script_->PressMouseButton(engine::ScriptedInputSource::When::AtTime(Now()),
                                  engine::MouseButton::Left);
        const double until = Now() + seconds;
        int before = weapon.GetAmmoInClip();
        while (Now() < until) {
            Frames(1);
            const int used = before - weapon.GetAmmoInClip();
            before = weapon.GetAmmoInClip();
            burst.mostInOneFrame = std::max(burst.mostInOneFrame, used);
            for (int i = 0; i < used; ++i)
                burst.shots.push_back(Now());
        }
        script_->ReleaseMouseButton(engine::ScriptedInputSource::When::AtTime(Now()),
                                    engine::MouseButton::Left);
        Frames(1);
        return burst;
    }
};

TEST_F(WeaponTest, HoldingFireShootsAtMostOncePerFireRateAndOncePerFrame) {
    game::WeaponEntity* rifle = Rifle([](game::WeaponData& r) { r.maxAmmo = 100; });
    ASSERT_NE(rifle, nullptr);
    const Burst steady = HoldFire(*rifle, 1.0);
    // Frames of 1/60 s: a shot as soon as 0.1 s have passed, never sooner.
    ASSERT_GE(steady.shots.size(), 8u);
    EXPECT_LE(steady.shots.size(), 10u);
    for (std::size_t i = 1; i < steady.shots.size(); ++i)
        EXPECT_GE(steady.shots[i] - steady.shots[i - 1], 0.1 - 1e-9) << "shot " << i;
    EXPECT_EQ(steady.mostInOneFrame, 1);
    EXPECT_EQ(rifle->GetAmmoInReserve(), 50) << "firing never touches the reserve";

    // Frames of 0.25 s: more than two shots' worth of time each, still one shot a frame.
    driver_.SetFrameSeconds(0.25);
    const Burst slow = HoldFire(*rifle, 1.5);
    EXPECT_EQ(slow.mostInOneFrame, 1);
    EXPECT_GE(slow.shots.size(), 5u);
    EXPECT_LE(slow.shots.size(), 6u);

    // Even a weapon without any delay fires once a frame, however often it is asked.
    Retune(*rifle, [](game::WeaponData& r) { r.fireRate = 0.0f; });
    Frames(1);
    const int clip = rifle->GetAmmoInClip();
    for (int i = 0; i < 3; ++i)
        Me()->OnClickAttack();
    EXPECT_EQ(rifle->GetAmmoInClip(), clip - 1);
    Frames(1);
    Me()->OnClickAttack();
    EXPECT_EQ(rifle->GetAmmoInClip(), clip - 2);
}

TEST_F(WeaponTest, ShotsEmptyTheMagazineAndAutomaticReloadRefillsIt) {
    game::SettingsManager::SetAutoReload(true);
    game::WeaponEntity* rifle = Rifle([](game::WeaponData& r) { r.maxAmmo = 3; });
    ASSERT_NE(rifle, nullptr);
    const Burst burst = HoldFire(*rifle, 0.35);
    ASSERT_EQ(burst.shots.size(), 3u);
    EXPECT_EQ(rifle->GetAmmoInClip(), 0);
    EXPECT_EQ(rifle->GetAmmoInReserve(), 50);
    EXPECT_TRUE(rifle->IsReloading()) << "the last round started a reload";
    // Fire is ignored while it lasts; it ends 2 s after the last round.
    const int flying = Flying();
    rifle->Attack();
    EXPECT_EQ(Flying(), flying);
    ASSERT_TRUE(RunUntil([&] { return Now() >= burst.shots.back() + 1.9; }));
    EXPECT_TRUE(rifle->IsReloading());
    ASSERT_TRUE(RunUntil([&] { return !rifle->IsReloading(); }, 0.2));
    EXPECT_EQ(rifle->GetAmmoInClip(), 3);
    EXPECT_EQ(rifle->GetAmmoInReserve(), 47);
}

TEST_F(WeaponTest, WithoutAutomaticReloadAnEmptyMagazineStaysEmpty) {
    game::SettingsManager::SetAutoReload(false);
    game::WeaponEntity* rifle = Rifle([](game::WeaponData& r) { r.maxAmmo = 2; });
    ASSERT_NE(rifle, nullptr);
    HoldFire(*rifle, 0.5);
    EXPECT_EQ(rifle->GetAmmoInClip(), 0);
    EXPECT_FALSE(rifle->IsReloading());
    // Dry fire: nothing flies, nothing reloads, the magazine stays at 0.
    RunSeconds(0.2);
    const int flying = Flying();
    rifle->Attack();
    EXPECT_EQ(Flying(), flying);
    EXPECT_EQ(rifle->GetAmmoInClip(), 0);
    EXPECT_FALSE(rifle->IsReloading());
    EXPECT_FALSE(rifle->IsAmmoEmpty()) << "the reserve still holds rounds";
    // The player's reload button still works.
    Me()->OnClickReload();
    ASSERT_TRUE(RunUntil([&] { return rifle->GetAmmoInClip() == 2; }, 2.5));
    EXPECT_EQ(rifle->GetAmmoInReserve(), 48);
}

TEST_F(WeaponTest, AReloadMovesTheMagazineBackAndRefillsItFromTheReserve) {
    game::SettingsManager::SetAutoReload(false);
    struct Case {
        int clip, reserve, maxAmmo;
        int expectedClip, expectedReserve;
    };
    for (const Case c : {Case{0, 5, 30, 5, 0}, Case{10, 50, 30, 30, 30}, Case{29, 1, 30, 30, 0},
                         Case{12, 10, 30, 22, 0}, Case{0, 30, 30, 30, 0}, Case{30, 50, 30, 30, 50}}) {
        game::WeaponEntity* rifle = Rifle([&](game::WeaponData& r) { r.maxAmmo = c.maxAmmo; });
        ASSERT_NE(rifle, nullptr);
        rifle->SetAmmo(c.clip, c.reserve);
        Me()->OnClickReload();
        RunSeconds(2.1);
        EXPECT_FALSE(rifle->IsReloading());
        EXPECT_EQ(rifle->GetAmmoInClip(), c.expectedClip) << c.clip << "/" << c.reserve;
        EXPECT_EQ(rifle->GetAmmoInReserve(), c.expectedReserve) << c.clip << "/" << c.reserve;
    }
}

TEST_F(WeaponTest, AReloadTakesItsDurationAndLoopsTheAnimationOncePerStartedCycle) {
    game::SettingsManager::SetAutoReload(false);
    // The reload animation's normalised time a quarter of the way through: cycles of 1.4 s, as
    // many as the reload needs rounded up, spread over the reload.
    struct Case {
        float duration;
        float quarterTime; // frac(0.25 x cycles)
    };
    for (const Case c : {Case{2.8f, 0.5f}, Case{1.5f, 0.5f}, Case{1.4f, 0.25f}, Case{4.5f, 0.0f}}) {
        game::WeaponEntity* rifle = Rifle([&](game::WeaponData& r) { r.reloadDuration = c.duration; });
        ASSERT_NE(rifle, nullptr);
        rifle->SetAmmo(0, 50);
        Me()->OnClickReload();
        EXPECT_TRUE(rifle->IsReloading());
        EXPECT_EQ(UpperBodyState(), game::CharacterAnimation::kReload);
        RunSeconds(static_cast<double>(c.duration) * 0.25);
        const engine::Animator* body = Me()->animator.Get();
        ASSERT_NE(body, nullptr);
        float held = body->GetCurrentStateInfo(game::CharacterAnimation::kUpperBodyLayer).normalizedTime;
        held -= std::floor(held);
        const float off = std::abs(held - c.quarterTime);
        EXPECT_LT(std::min(off, 1.0f - off), 0.06f) << c.duration << " s: " << held;
        RunSeconds(static_cast<double>(c.duration) * 0.75 - 0.1);
        EXPECT_TRUE(rifle->IsReloading()) << c.duration;
        ASSERT_TRUE(RunUntil([&] { return !rifle->IsReloading(); }, 0.15)) << c.duration;
        EXPECT_EQ(rifle->GetAmmoInClip(), 30);
    }
}

TEST_F(WeaponTest, AReloadWithAnEmptyReserveOnlyPlaysTheAnimation) {
    game::SettingsManager::SetAutoReload(false);
    game::WeaponEntity* rifle = Rifle();
    ASSERT_NE(rifle, nullptr);
    rifle->SetAmmo(4, 0);
    Me()->OnClickReload();
    EXPECT_EQ(UpperBodyState(), game::CharacterAnimation::kReload);
    EXPECT_FALSE(rifle->IsReloading());
    RunSeconds(2.5);
    EXPECT_EQ(rifle->GetAmmoInClip(), 4);
    EXPECT_EQ(rifle->GetAmmoInReserve(), 0);
    // After a refill of the reserve a reload works again.
    rifle->FillClip();
    EXPECT_EQ(rifle->GetAmmoInReserve(), 50);
    Me()->OnClickReload();
    EXPECT_TRUE(rifle->IsReloading());
    RunSeconds(2.1);
    EXPECT_EQ(rifle->GetAmmoInClip(), 30);
    EXPECT_EQ(rifle->GetAmmoInReserve(), 24);
}

TEST_F(WeaponTest, TheTwoRefillsFillWhatTheirNamesDoNotSay) {
    game::WeaponEntity* rifle = Rifle();
    ASSERT_NE(rifle, nullptr);
    rifle->SetAmmo(3, 7);
    rifle->FillClip();
    EXPECT_EQ(rifle->GetAmmoInClip(), 3);
    EXPECT_EQ(rifle->GetAmmoInReserve(), 50) << "FillClip refills the reserve";
    rifle->SetAmmo(3, 7);
    rifle->FillReserve();
    EXPECT_EQ(rifle->GetAmmoInClip(), 30) << "FillReserve refills the magazine";
    EXPECT_EQ(rifle->GetAmmoInReserve(), 7);
}

TEST_F(WeaponTest, ChangingWeaponsDuringAReloadEndsItWithoutMovingRounds) {
    game::SettingsManager::SetAutoReload(false);
    Equip(*Me(), {"pistol_viper_p9", "ar_scout_carbine"}, {}, 1);
    ASSERT_TRUE(RunUntil([&] { return Me()->GetSelectedWeaponEntity()->CheckFireTime(); }, 2.0));
    game::WeaponEntity* rifle = Me()->GetSelectedWeaponEntity();
    ASSERT_EQ(rifle->data->id, "ar_scout_carbine");
    rifle->SetAmmo(10, 50);
    Me()->OnClickReload();
    RunSeconds(1.0);
    ASSERT_TRUE(rifle->IsReloading());
    Me()->CallSelectWeapon(0);
    Frames(1);
    EXPECT_EQ(Me()->weaponIndex, 0);
    EXPECT_FALSE(rifle->IsReloading());
    RunSeconds(static_cast<double>(rifle->data->reloadDuration) + 0.5);
    EXPECT_EQ(rifle->GetAmmoInClip(), 10);
    EXPECT_EQ(rifle->GetAmmoInReserve(), 50);
    // Back to the rifle: a magazine with rounds is not reloaded by itself, and a reload works.
    Me()->CallSelectWeapon(1);
    Frames(1);
    EXPECT_FALSE(rifle->IsReloading());
    Me()->OnClickReload();
    RunSeconds(static_cast<double>(rifle->data->reloadDuration) + 0.1);
    EXPECT_EQ(rifle->GetAmmoInClip(), rifle->data->maxAmmo);
}

TEST_F(WeaponTest, TheChangeAnimationBlocksFireForItsLength) {
    Equip(*Me(), {"pistol_viper_p9", "ar_scout_carbine"}, {}, 0);
    RunSeconds(1.0);
    const double changedAt = Now();
    Me()->CallSelectWeapon(1);
    game::WeaponEntity* rifle = Me()->GetSelectedWeaponEntity();
    ASSERT_NE(rifle, nullptr);
    EXPECT_EQ(UpperBodyState(), game::CharacterAnimation::kChangeWeapon);
    EXPECT_NEAR(rifle->NextFireTime() - changedAt,
                static_cast<double>(game::CharacterAnimation::kChangeWeaponLength), 1e-4);
    const int clip = rifle->GetAmmoInClip();
    while (Now() < changedAt + static_cast<double>(game::CharacterAnimation::kChangeWeaponLength) - 0.02) {
        Me()->OnClickAttack();
        Frames(1);
    }
    EXPECT_EQ(rifle->GetAmmoInClip(), clip) << "no shot while the weapon comes up";
    RunSeconds(0.05);
    Me()->OnClickAttack();
    EXPECT_EQ(rifle->GetAmmoInClip(), clip - 1);
}

TEST_F(WeaponTest, UnlimitedAmmunitionKeepsFiringFromAnEmptyMagazine) {
    game::SettingsManager::SetAutoReload(true);
    game::WeaponEntity* rifle = Rifle([](game::WeaponData& r) {
        r.unlimitAmmo = true;
        r.maxAmmo = 2;
        r.maxReserveAmmo = 0;
    });
    ASSERT_NE(rifle, nullptr);
    rifle->SetAmmo(0, 0);
    EXPECT_FALSE(rifle->IsAmmoEmpty());
    EXPECT_TRUE(rifle->IsEnoughAmmo());
    int fired = 0;
    for (int i = 0; i < 5; ++i) {
        const int before = Flying();
        Me()->OnClickAttack();
        fired += Flying() - before;
        EXPECT_EQ(rifle->GetAmmoInClip(), 0);
        RunSeconds(0.12);
    }
    EXPECT_EQ(fired, 5);
    EXPECT_EQ(Me()->GetSelectedWeaponEntity(), rifle) << "never changed for an empty one";
}

TEST_F(WeaponTest, AmmunitionQueries) {
    struct Case {
        int clip, reserve;
        bool unlimited;
        bool empty, enough;
    };
    for (const Case c : {Case{0, 0, false, true, false}, Case{0, 5, false, false, false},
                         Case{3, 0, false, false, true}, Case{0, 0, true, false, true}}) {
        game::WeaponEntity* rifle = Rifle([&](game::WeaponData& r) { r.unlimitAmmo = c.unlimited; });
        ASSERT_NE(rifle, nullptr);
        rifle->SetAmmo(c.clip, c.reserve);
        EXPECT_EQ(rifle->IsAmmoEmpty(), c.empty) << c.clip << "/" << c.reserve << " " << c.unlimited;
        EXPECT_EQ(rifle->IsEnoughAmmo(), c.enough) << c.clip << "/" << c.reserve << " " << c.unlimited;
    }
}

TEST_F(WeaponTest, AMuzzleInsideAWallCountsAsStuckForAShortWhile) {
    game::WeaponEntity* rifle = Rifle();
    ASSERT_NE(rifle, nullptr);
    const glm::vec3 muzzle = rifle->Muzzle().GetTransform().Position();
    EXPECT_FALSE(rifle->CheckStuckInWall()) << "in the open";
    // Only the world's own layer counts: a box on the characters' layer is no wall.
    engine::GameObject& body = Wall(muzzle, glm::vec3(0.3f));
    body.SetLayer(engine::Layers::kPlayer);
    Frames(2);
    EXPECT_FALSE(rifle->CheckStuckInWall()) << "not a wall";
    engine::Destroy(body);

    engine::GameObject& wall = Wall(muzzle, glm::vec3(0.3f));
    Frames(2);
    ASSERT_TRUE(rifle->CheckStuckInWall());
    const double stuckAt = Now();
    // The wall goes; until 0.06 s after the test found it the muzzle still counts as inside.
    engine::Destroy(wall);
    Frames(2);
    ASSERT_LT(Now() - stuckAt, 0.06);
    EXPECT_TRUE(rifle->CheckStuckInWall()) << "latched";
    RunSeconds(0.05);
    EXPECT_FALSE(rifle->CheckStuckInWall());
}

} // namespace
