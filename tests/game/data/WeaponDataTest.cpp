/*
 * Checks the values a weapon derives from its projectile, the texts made for weapons and armour,
 * the weapon generated from a grenade, and the experience needed for the next level. The table of
 * projectile cases puts the same numbers into each projectile, so results differ only through the
 * type and the detonate flag. Only the grenade test needs a catalogue, which it writes before
 * reading GameDataBase::Instance(); the others work on values of their own.
 */
#include "game/data/WeaponData.h"

#include "CatalogueFixture.h"
#include "game/data/ExpCalc.h"

using game::ProjectileData;
using game::WeaponData;

TEST(WeaponDataTest, ProjectileQueriesFollowTheProjectileType) {
    struct Case {
        const char* name;
        bool hasProjectile;
        ProjectileData::ProjectileType type;
        bool detonateFlag;
        bool detonates;
        float area;
        float lifetime;
        float shootAngle;
        float knockback;
    };
    using T = ProjectileData::ProjectileType;
    // A bullet detonates although its flag is false, and it ignores the area of 6 and the lifetime
    // of 3, giving -1 and kBulletLifetime just as a weapon without a projectile does. The missile
    // and the grenade follow their flag and use both numbers, and only the grenade uses the throw
    // angle of 15.
    for (const Case c :
         {Case{"melee", false, T::Bullet, false, false, -1.0f, WeaponData::kBulletLifetime, 0, 0},
          Case{"bullet", true, T::Bullet, false, true, -1.0f, WeaponData::kBulletLifetime, 0, 10},
          Case{"missile", true, T::Missile, true, true, 6.0f, 3.0f, 0, 10},
          Case{"grenade", true, T::Grenade, false, false, 6.0f, 3.0f, 15, 10}}) {
        WeaponData weapon;
        weapon.SetDistance(40);
        // For melee the projectile stays null, and every query below still has to answer.
        if (c.hasProjectile) {
            weapon.projectile = std::make_shared<ProjectileData>();
            weapon.projectile->type = c.type;
            weapon.projectile->isDetonateOnCollision = c.detonateFlag;
            weapon.projectile->damageArea = 6.0f;
            weapon.projectile->lifeTime = 3.0f;
            weapon.projectile->throwAngle = 15.0f;
            weapon.projectile->ragdollKnockback = 10.0f;
        }
        EXPECT_EQ(weapon.IsDetonateOnCollision(), c.detonates) << c.name;
        EXPECT_FLOAT_EQ(weapon.GetDamageArea(), c.area) << c.name;
        EXPECT_FLOAT_EQ(weapon.GetLifetime(), c.lifetime) << c.name;
        EXPECT_FLOAT_EQ(weapon.GetShootAngle(), c.shootAngle) << c.name;
        EXPECT_FLOAT_EQ(weapon.RagdollKnockback(), c.knockback) << c.name;
        EXPECT_FLOAT_EQ(weapon.GetNoPhysicDistance(), 40.0f) << c.name;
    }
}

TEST(WeaponDataTest, DescriptionsAndTitlesUseTheirFormats) {
    WeaponData weapon;
    weapon.title = "Ranger AR";
    weapon.damage = 19;
    weapon.maxAmmo = 30;
    weapon.maxReserveAmmo = 120;
    weapon.fireRate = 0.12f;
    weapon.SetDistance(65);
    EXPECT_EQ(weapon.GetTitle(), "Ranger AR");
    EXPECT_EQ(weapon.GetDescription(), (std::vector<std::string>{"19", "30/120", "0.12", "65"}));

    game::ArmorData armor;
    armor.defense = 0.15f;
    armor.speed = -0.25f;
    // Defense is a share shown as a percentage, 0.15 as 15.0%. Speed keeps one decimal and a half
    // rounds away from zero: -0.25 becomes -0.3, where rounding to even would give -0.2.
    EXPECT_EQ(armor.GetDescription(), (std::vector<std::string>{"15.0%", "-0.3"}));
}

using GrenadeTest = CatalogueFixture;

TEST_F(GrenadeTest, TheFirstGrenadeBecomesAWeaponOfTypeOther) {
    WriteCatalogue({});
    const auto& catalogue = game::GameDataBase::Instance();
    const auto grenade = catalogue.GetGrenade();
    ASSERT_NE(grenade, nullptr);
    const auto weapon = grenade->GenerateWeaponData();
    EXPECT_EQ(weapon->id, "grenade_data_f1");
    EXPECT_EQ(weapon->title, "Grenade");
    EXPECT_EQ(weapon->type, WeaponData::WeaponType::Other);
    EXPECT_EQ(weapon->damage, 100);
    EXPECT_FLOAT_EQ(weapon->penetration, 0.2f);
    EXPECT_EQ(weapon->speed, 15);
    // The projectile is shared, not copied: a change made through the weapon's projectile also
    // reaches the grenade's record.
    EXPECT_EQ(weapon->projectile, grenade->projectile);
    EXPECT_FLOAT_EQ(weapon->GetShootAngle(), 15.0f);
    EXPECT_NE(weapon, grenade->GenerateWeaponData()); // a new record each time
}

TEST(ExpCalcTest, NextLevelNeedsOneHundredMorePerLevel) {
    // The need is 100 x (level + 1), so level 9 gives 1000. For the largest int that sum would
    // overflow, and the result stops at the largest int instead.
    EXPECT_EQ(game::ExpCalc::GetNextExp(0), 100);
    EXPECT_EQ(game::ExpCalc::GetNextExp(1), 200);
    EXPECT_EQ(game::ExpCalc::GetNextExp(9), 1000);
    EXPECT_EQ(game::ExpCalc::GetNextExp(2147483647), 2147483647); // bounded, not wrapped
}
