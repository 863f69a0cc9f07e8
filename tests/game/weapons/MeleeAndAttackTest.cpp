// Our player's attacks by kind: the melee strike over the room's roster, the ranged shot's
// direction from the muzzle, and the attack that changes to a lower slot when the weapon in hand
// is out of ammunition.
#include "../characters/FightWorld.h"
#include "game/weapons/WeaponAttacks.h"

using namespace fighttest;

namespace {

class MeleeTest : public FightWorld {
protected:
    static constexpr glm::vec3 kMe{0.0f, 0.0f, 0.0f};

    void SetUp() override {
        FightWorld::SetUp();
        Place(*Me(), kMe, 0.0f); // facing +z
        knife = Hold("melee_combat_knife");
        ASSERT_NE(knife, nullptr);
        reach = knife->data->GetNoPhysicDistance();
        ASSERT_GT(reach, 1.0f);
    }

    game::PlayerCharacterEntity* Stand(PlayerId owner, glm::vec3 at) {
        game::PlayerCharacterEntity* other = SpawnOther(owner, at, 180.0f, "Fighter" + std::to_string(owner));
        EXPECT_NE(other, nullptr);
        return other;
    }
    void Strike() {
        RunSeconds(static_cast<double>(knife->data->fireRate) + 0.05);
        Me()->OnClickAttack();
        Frames(2);
    }
    static bool Struck(const game::BaseCharacterEntity& character) {
        return character.health + character.armor < 200;
    }

    game::WeaponEntity* knife = nullptr;
    float reach = 0.0f;
};

TEST_F(MeleeTest, OnlyTheFirstQualifyingRosterEntryIsStruck) {
    game::PlayerCharacterEntity* first = Stand(7, {0.3f, 0.0f, 1.5f});
    game::PlayerCharacterEntity* second = Stand(8, {-0.3f, 0.0f, 1.2f}); // nearer, but later in the roster
    ASSERT_TRUE(first && second);
    Strike();
    EXPECT_EQ(first->armor, 100 - knife->data->damage);
    EXPECT_FALSE(Struck(*second));
    EXPECT_FALSE(Struck(*Me())) << "never oneself";
}

TEST_F(MeleeTest, ACharacterExactlyBehindIsPassedOverAndTheNextOneStruck) {
    game::PlayerCharacterEntity* behind = Stand(7, kMe - glm::vec3(0.0f, 0.0f, 1.0f));
    game::PlayerCharacterEntity* front = Stand(8, kMe + glm::vec3(0.0f, 0.0f, reach * 0.5f));
    ASSERT_TRUE(behind && front);
    Strike();
    EXPECT_FALSE(Struck(*behind));
    EXPECT_TRUE(Struck(*front)) << "half the reach in front";
}

TEST_F(MeleeTest, TheDeadAndThoseOutOfReachAreNotStruck) {
    game::PlayerCharacterEntity* dead = Stand(7, kMe + glm::vec3(0.0f, 0.0f, 1.0f));
    game::PlayerCharacterEntity* far = Stand(8, kMe + glm::vec3(0.0f, 0.0f, reach + 1.0f));
    ASSERT_TRUE(dead && far);
    dead->CallDie(dead->OwnerID());
    Frames(2);
    ASSERT_TRUE(dead->isDead);
    Strike();
    EXPECT_FALSE(Struck(*far));
    EXPECT_EQ(dead->health, 100) << "a dead character takes no further hit";
    // A side-on character within reach is struck (only exactly behind fails the angle).
    game::PlayerCharacterEntity* beside = Stand(9, kMe + glm::vec3(1.2f, 0.0f, 0.0f));
    ASSERT_NE(beside, nullptr);
    Strike();
    EXPECT_TRUE(Struck(*beside));
}

TEST(WeaponAttacksTest, AShotGoesToTheAimedPointOnlyWhenItLiesAheadOfTheMuzzle) {
    const glm::vec3 muzzle{0.3f, 1.2f, 0.3f};
    const glm::vec3 eye{0.0f, 1.6f, 0.0f};
    const glm::vec3 ahead{0.0f, 0.0f, 1.0f};
    const float reach = 64.0f;
    auto near = [](glm::vec3 a, glm::vec3 b) { return glm::length(a - b) < 1e-4f; };
    // A hit in front: toward it.
    const glm::vec3 hit{0.0f, 1.6f, 20.0f};
    EXPECT_TRUE(near(game::WeaponAttacks::ShotDirection(muzzle, eye, ahead, reach, &hit),
                     glm::normalize(hit - muzzle)));
    // No hit: toward the ray's far end.
    const glm::vec3 end = eye + ahead * reach;
    EXPECT_TRUE(near(game::WeaponAttacks::ShotDirection(muzzle, eye, ahead, reach, nullptr),
                     glm::normalize(end - muzzle)));
    // A hit beside the muzzle, more than 75 degrees off the ray: toward the far end instead.
    const glm::vec3 beside{2.0f, 1.2f, 0.35f};
    EXPECT_TRUE(near(game::WeaponAttacks::ShotDirection(muzzle, eye, ahead, reach, &beside),
                     glm::normalize(end - muzzle)));
}

TEST_F(MeleeTest, TheHorizontalAngleIgnoresHeightAndIsExactlyHalfATurnBehind) {
    const engine::Transform& t = Me()->GetGameObject().GetTransform(); // at the origin, facing +z
    EXPECT_NEAR(game::WeaponAttacks::Angle(t, {0.0f, 5.0f, 3.0f}), 0.0f, 1e-3f);
    EXPECT_NEAR(game::WeaponAttacks::Angle(t, {3.0f, -2.0f, 0.0f}), 90.0f, 1e-3f);
    EXPECT_FALSE(game::WeaponAttacks::Angle(t, {0.0f, 0.0f, -3.0f}) < 180.0f) << "exactly behind";
    EXPECT_LT(game::WeaponAttacks::Angle(t, {0.01f, 0.0f, -3.0f}), 180.0f);
    EXPECT_EQ(game::WeaponAttacks::Angle(t, {0.0f, 4.0f, 0.0f}), 0.0f) << "straight above";
}

class EmptyWeaponTest : public FightWorld {
protected:
    void Empty(int slot) {
        game::WeaponEntity* weapon = Me()->_weaponEntityList[static_cast<std::size_t>(slot)].Get();
        ASSERT_NE(weapon, nullptr);
        weapon->SetAmmo(0, 0);
    }
    void SelectAndWait(int slot) {
        Me()->CallSelectWeapon(slot);
        ASSERT_TRUE(RunUntil([&] { return Me()->GetSelectedWeaponEntity()->CheckFireTime(); }, 2.0));
    }
};

TEST_F(EmptyWeaponTest, AnEmptyWeaponChangesToTheNearestLowerSlotWithAmmunition) {
    game::SettingsManager::SetAutoReload(false);
    Equip(*Me(), {"melee_combat_knife", "pistol_viper_p9", "ar_scout_carbine", "sr_longshot"}, {}, 0);
    SelectAndWait(3);
    Empty(3);
    Empty(2);
    Me()->OnClickAttack();
    Frames(1);
    EXPECT_EQ(Me()->weaponIndex, 1) << "past the empty rifle to the pistol";
    EXPECT_EQ(Me()->_weaponEntityList[3]->GetAmmoInClip(), 0);

    // Every ranged weapon empty: the knife in slot 0, which never runs out.
    Empty(1);
    Me()->OnClickAttack();
    Frames(1);
    EXPECT_EQ(Me()->weaponIndex, 0);
}

TEST_F(EmptyWeaponTest, WithEverythingEmptyItChangesToSlotZero) {
    game::SettingsManager::SetAutoReload(false);
    Equip(*Me(), {"pistol_viper_p9", "ar_scout_carbine", "sr_longshot"}, {}, 0);
    SelectAndWait(2);
    for (int slot = 0; slot < 3; ++slot)
        Empty(slot);
    Me()->OnClickAttack();
    Frames(1);
    EXPECT_EQ(Me()->weaponIndex, 0);
    // An empty weapon with rounds in reserve is not "out of ammunition": it stays in hand.
    SelectAndWait(1);
    Me()->_weaponEntityList[1]->SetAmmo(0, 10);
    Me()->OnClickAttack();
    Frames(1);
    EXPECT_EQ(Me()->weaponIndex, 1);
}

} // namespace
