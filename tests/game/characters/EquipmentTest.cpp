// A fighter's equipment built from item identifiers: the weapons in slot order (unknown ones
// skipped), each full and hidden but the one in hand; the armour's defense per body part, its
// speed bonus and its models at their places; and a second equipment that replaces the first.
#include "FightWorld.h"

using namespace fighttest;
using game::BodyPartType;

namespace {

class EquipmentTest : public FightWorld {
protected:
    static std::size_t Models(const game::BaseCharacterEntity& c, BodyPartType part) {
        std::size_t count = 0;
        for (engine::GameObject* place : c.ArmorPlaces(part))
            count += place->GetTransform().ChildCount();
        return count;
    }
};

TEST_F(EquipmentTest, WeaponsAndArmourFromTheirIdentifiers) {
    game::PlayerCharacterEntity* c = SpawnOther(7, {0.0f, 0.0f, 5.0f});
    ASSERT_NE(c, nullptr);
    c->armor = 20;
    // The rifle's slot holds an id the catalogue does not know: the sniper rifle moves down.
    c->ApplyEquipment({"melee_combat_knife", "pistol_viper_p9", "no_such_rifle", "sr_longshot", ""},
                      {"head_field_cap", "torso_light_vest", "hand_combat_bracers", "no_such_legs"}, 1);
    Frames(1);
    ASSERT_EQ(c->_weaponEntityList.size(), 3u);
    const char* ids[] = {"melee_combat_knife", "pistol_viper_p9", "sr_longshot"};
    for (std::size_t i = 0; i < 3; ++i) {
        game::WeaponEntity* weapon = c->_weaponEntityList[i].Get();
        ASSERT_NE(weapon, nullptr);
        EXPECT_EQ(weapon->data->id, ids[i]);
        EXPECT_EQ(weapon->GetAmmoInClip(), weapon->data->maxAmmo) << ids[i];
        EXPECT_EQ(weapon->GetAmmoInReserve(), weapon->data->maxReserveAmmo) << ids[i];
        EXPECT_EQ(weapon->model->ActiveSelf(), i == 1) << "only the weapon in hand is shown: " << ids[i];
    }
    EXPECT_EQ(c->weaponIndex, 1);
    EXPECT_EQ(c->GetSelectedWeaponData()->id, "pistol_viper_p9");

    EXPECT_FLOAT_EQ(c->GetPartDefense(BodyPartType::Head), 0.05f);
    EXPECT_FLOAT_EQ(c->GetPartDefense(BodyPartType::Torso), 0.05f);
    EXPECT_FLOAT_EQ(c->GetPartDefense(BodyPartType::Hand), 0.14f);
    EXPECT_FLOAT_EQ(c->GetPartDefense(BodyPartType::Leg), 0.0f);
    EXPECT_FLOAT_EQ(c->ArmorSpeed(), 0.1f + 0.2f);
    EXPECT_EQ(Models(*c, BodyPartType::Head), 1u);
    EXPECT_EQ(Models(*c, BodyPartType::Hand), 2u) << "one on each arm";
    EXPECT_EQ(Models(*c, BodyPartType::Leg), 0u);
    EXPECT_EQ(c->armor, c->maxArmor) << "the armour is full afterwards";

    // Another equipment replaces it all, the slot's new weapon shown.
    c->ApplyEquipment({"melee_machete", "pistol_warden_45", "ar_ranger", "", ""},
                      {"", "torso_juggernaut_armor", "", "leg_cargo_pants"}, 1);
    Frames(2);
    ASSERT_EQ(c->_weaponEntityList.size(), 3u);
    EXPECT_EQ(c->GetSelectedWeaponData()->id, "pistol_warden_45");
    EXPECT_TRUE(c->GetSelectedWeaponEntity()->model->ActiveSelf());
    EXPECT_EQ(c->weaponTransform->GetTransform().ChildCount(), 3u) << "the old weapons are gone";
    EXPECT_FLOAT_EQ(c->GetPartDefense(BodyPartType::Head), 0.0f);
    EXPECT_FLOAT_EQ(c->GetPartDefense(BodyPartType::Hand), 0.0f);
    EXPECT_FLOAT_EQ(c->GetPartDefense(BodyPartType::Torso), 0.3f);
    EXPECT_FLOAT_EQ(c->GetPartDefense(BodyPartType::Leg), 0.04f);
    EXPECT_FLOAT_EQ(c->ArmorSpeed(), -0.3f + 0.2f);
    EXPECT_EQ(Models(*c, BodyPartType::Head), 0u);
    EXPECT_EQ(Models(*c, BodyPartType::Hand), 0u);
    EXPECT_EQ(Models(*c, BodyPartType::Torso), 1u);
    EXPECT_EQ(Models(*c, BodyPartType::Leg), 2u);
}

TEST_F(EquipmentTest, AnEmptyEquipmentLeavesNothingInHand) {
    game::PlayerCharacterEntity* c = SpawnOther(7, {0.0f, 0.0f, 5.0f});
    ASSERT_NE(c, nullptr);
    c->ApplyEquipment({"melee_combat_knife", "pistol_viper_p9"}, {"head_field_cap"}, 1);
    c->ApplyEquipment({}, {}, 1);
    Frames(2);
    EXPECT_TRUE(c->_weaponEntityList.empty());
    EXPECT_EQ(c->GetSelectedWeaponEntity(), nullptr);
    EXPECT_EQ(c->weaponTransform->GetTransform().ChildCount(), 0u);
    EXPECT_FLOAT_EQ(c->GetPartDefense(BodyPartType::Head), 0.0f);
    EXPECT_EQ(Models(*c, BodyPartType::Head), 0u);
    EXPECT_FLOAT_EQ(c->ArmorSpeed(), 0.0f);
    // Nothing to fire, nothing to throw with: the calls do nothing.
    c->SpawnProjectileRPC({0.0f, 1.5f, 5.0f}, {0.0f, 0.0f, 1.0f}, "pistol_viper_p9", 7);
    EXPECT_EQ(Flying(), 0);
}

} // namespace
