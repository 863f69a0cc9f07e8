// Grenades and blasts: the throw's wind-up and the fire it blocks, a weapon change that calls the
// throw off, the detonator that ignores its thrower, and a blast that hurts everyone within its
// radius, the one who caused it included, and nobody at the radius itself.
#include "../characters/FightWorld.h"
#include "game/weapons/DetonatorOnCollision.h"
#include "game/weapons/GrenadeManager.h"

#include <set>

using namespace fighttest;

namespace {

class GrenadeTest : public FightWorld {
protected:
    void SetUp() override {
        FightWorld::SetUp();
        Place(*Me(), glm::vec3(0.0f), 0.0f);
        Equip(*Me(), {"pistol_viper_p9", "ar_scout_carbine"}, {}, 1);
        ASSERT_TRUE(RunUntil([&] { return Me()->GetSelectedWeaponEntity()->CheckFireTime(); }, 2.0));
        LookAt({0.0f, 3.0f, 12.0f});
    }
    static int GrenadesFlying() {
        int count = 0;
        const auto grenade = game::GrenadeManager::GrenadeDataCache();
        for (const game::ProjectileEntity* p : engine::FindObjectsOfType<game::ProjectileEntity>())
            count += p->IsFlying() && grenade && p->Id() == grenade->id ? 1 : 0;
        return count;
    }
    static bool Hurt(const game::BaseCharacterEntity& c) { return c.health + c.armor < 200; }
};

TEST_F(GrenadeTest, AThrowWindsUpForPointEightSecondsAndBlocksFireForOne) {
    game::WeaponEntity* rifle = Me()->GetSelectedWeaponEntity();
    const double thrown = Now();
    Me()->OnClickThrowGrenade();
    EXPECT_FALSE(Me()->isHaveGrenade);
    EXPECT_TRUE(Me()->isThrowingGrenade);
    EXPECT_NEAR(rifle->NextFireTime() - thrown, game::GrenadeManager::kFireBlockSeconds, 1e-4);
    // A second press during the throw does nothing.
    Me()->OnClickThrowGrenade();
    const int clip = rifle->GetAmmoInClip();
    while (Now() < thrown + 0.78) {
        Me()->OnClickAttack();
        EXPECT_EQ(GrenadesFlying(), 0) << "still winding up at " << Now() - thrown;
        Frames(1);
    }
    ASSERT_TRUE(RunUntil([] { return GrenadesFlying() == 1; }, 0.05));
    EXPECT_NEAR(Now() - thrown, 0.8, 0.02);
    EXPECT_FALSE(Me()->isThrowingGrenade);
    while (Now() < thrown + 0.98) {
        Me()->OnClickAttack();
        Frames(1);
    }
    EXPECT_EQ(rifle->GetAmmoInClip(), clip) << "no shot for a second";
    RunSeconds(0.03);
    Me()->OnClickAttack();
    EXPECT_EQ(rifle->GetAmmoInClip(), clip - 1);
    // The grenade comes back with ammunition, and with it the next throw.
    EXPECT_FALSE(Me()->isHaveGrenade);
    Me()->CallAddClipAmmo();
    EXPECT_TRUE(Me()->isHaveGrenade);
}

TEST_F(GrenadeTest, ChangingWeaponsDuringTheWindUpCallsTheThrowOffAndKeepsTheGrenade) {
    Me()->OnClickThrowGrenade();
    RunSeconds(0.4);
    Me()->CallSelectWeapon(0);
    RunSeconds(0.6);
    EXPECT_EQ(GrenadesFlying(), 0);
    EXPECT_TRUE(Me()->isHaveGrenade);
    EXPECT_FALSE(Me()->isThrowingGrenade);
    // The next throw goes.
    Me()->OnClickThrowGrenade();
    EXPECT_FALSE(Me()->isHaveGrenade);
    ASSERT_TRUE(RunUntil([] { return GrenadesFlying() == 1; }, 1.0));
}

TEST_F(GrenadeTest, DyingDuringTheWindUpCallsTheThrowOff) {
    Me()->OnClickThrowGrenade();
    RunSeconds(0.3);
    Me()->CallDie(Me()->OwnerID());
    RunSeconds(0.7);
    EXPECT_TRUE(Me()->isDead);
    EXPECT_EQ(GrenadesFlying(), 0);
    EXPECT_FALSE(Me()->isThrowingGrenade);
}

TEST_F(GrenadeTest, TheDetonatorIgnoresItsThrowersBodyAndGoesOffOnce) {
    game::PlayerCharacterEntity* other = SpawnOther(7, {3.0f, 0.0f, 3.0f});
    ASSERT_NE(other, nullptr);
    auto holder = engine::CreateGameObject("Grenade");
    auto& detonator = holder->AddComponent<game::DetonatorOnCollision>();
    detonator.ownerId = Me()->OwnerID();
    int raised = 0;
    detonator.AddListener([&] { ++raised; });
    detonator.Touch(&Part(*Me(), game::BodyPartType::Head)->GetGameObject());
    detonator.Touch(&Part(*Me(), game::BodyPartType::Leg)->GetGameObject());
    EXPECT_EQ(raised, 0) << "not on its thrower";
    EXPECT_FALSE(detonator.isBlowed);
    detonator.Touch(&Part(*other, game::BodyPartType::Torso)->GetGameObject());
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(detonator.isBlowed);
    detonator.Touch(&Part(*other, game::BodyPartType::Head)->GetGameObject());
    detonator.Touch(nullptr);
    EXPECT_EQ(raised, 1) << "once";
    // The world (no body part) sets it off too.
    detonator.isBlowed = false;
    detonator.Touch(&Wall({0.0f, 0.0f, 40.0f}, glm::vec3(1.0f)));
    EXPECT_EQ(raised, 2);
}

TEST_F(GrenadeTest, AGrenadeAtTheThrowersFeetHurtsTheThrower) {
    LookAt({0.0f, 0.0f, 1.5f});
    Me()->OnClickThrowGrenade();
    ASSERT_TRUE(RunUntil([] { return GrenadesFlying() == 1; }, 1.0));
    ASSERT_TRUE(RunUntil([] { return GrenadesFlying() == 0; }, 4.0));
    Frames(2);
    EXPECT_TRUE(Hurt(*Me()));
}

TEST_F(GrenadeTest, ABlastHurtsEveryoneWithinItsRadiusAndNobodyAtIt) {
    ASSERT_NE(Hold("rl_bazooka"), nullptr);
    const float radius = Me()->GetSelectedWeaponData()->GetDamageArea();
    ASSERT_GT(radius, 3.0f);
    // The blast goes off 2 units beside us: one more character at 3, one at the radius, one past it.
    const glm::vec3 at{2.0f, 0.0f, 0.0f};
    game::PlayerCharacterEntity* within = SpawnOther(7, at + glm::vec3(0.0f, 0.0f, 3.0f));
    game::PlayerCharacterEntity* edge = SpawnOther(8, at + glm::vec3(radius, 0.0f, 0.0f));
    game::PlayerCharacterEntity* beyond = SpawnOther(9, at + glm::vec3(0.0f, 0.0f, -(radius + 0.1f)));
    ASSERT_TRUE(within && edge && beyond);
    Me()->SpawnProjectileRPC(at, {0.0f, 1.0f, 0.0f}, Me()->GetSelectedWeaponData()->id, LocalId());
    for (game::ProjectileEntity* p : engine::FindObjectsOfType<game::ProjectileEntity>())
        if (p->IsFlying())
            p->SetLifetime(Now()); // goes off where it is at the next physics step
    ASSERT_TRUE(RunUntil([] { return Flying() == 0; }, 0.05));
    Frames(2);
    EXPECT_TRUE(Hurt(*Me())) << "the shooter is within the blast too";
    EXPECT_TRUE(Hurt(*within));
    EXPECT_GT(200 - Me()->health - Me()->armor, 200 - within->health - within->armor) << "nearer, harder";
    EXPECT_FALSE(Hurt(*edge)) << "exactly at the radius";
    EXPECT_FALSE(Hurt(*beyond));
}

} // namespace
