/*
 * Checks which weapon ids players and bots get in each slot, and how ids are turned into records.
 * Each test writes a small catalogue whose ids are the type name and a list position, such as
 * Pistols_1, so an expected id can be worked out from its slot. Player choices live in the
 * profile's store, and bot choices follow from a level.
 */
#include "game/Scripts/Manager/WeaponManager.h"

#include "tests/game/data/CatalogueFixture.h"

using game::WeaponManager;
using WeaponType = game::WeaponData::WeaponType;

using WeaponManagerTest = CatalogueFixture;

TEST_F(WeaponManagerTest, FirstLobbyEntryWritesTheFirstWeaponOfEverySlot) {
    WriteCatalogue({.weaponsPerType = 3});
    EXPECT_EQ(WeaponManager::GetPlayerWeaponID(WeaponType::Pistols), "Pistols_0"); // default, not stored
    EXPECT_FALSE(Store().HasKey("PLAYER_WEAPON_KEY_Pistols"));

    WeaponManager::InitPlayerDefaultWeapons();
    for (const char* type : {"Melee", "Pistols", "AssaultRifle", "SniperRifle", "RocketLauncher"})
        EXPECT_EQ(Store().GetString(std::string("PLAYER_WEAPON_KEY_") + type), std::string(type) + "_0")
            << type;
    EXPECT_FALSE(Store().HasKey("PLAYER_WEAPON_KEY_Other"));
    // The new ids are already saved when the call returns, with no write left waiting.
    EXPECT_FALSE(Store().HasPendingWrites());
}

TEST_F(WeaponManagerTest, AnUnequippedSlotStaysEmptyUntilTheNextLobbyEntry) {
    WriteCatalogue({.weaponsPerType = 3});
    WeaponManager::InitPlayerDefaultWeapons();
    WeaponManager::SavePlayerWeaponID(WeaponType::Melee, "Melee_2");
    // An emptied slot differs from one never written: it gives an empty id, while the unwritten
    // Pistols slot in the test above gives its default.
    game::GameDataBase::Instance().sniperRifleWeaponDataList.at(0)->UnEquip();
    EXPECT_EQ(WeaponManager::GetPlayerWeaponID(WeaponType::SniperRifle), "");
    EXPECT_EQ(WeaponManager::GetWeaponIDArray(),
              (std::vector<std::string>{"Melee_2", "Pistols_0", "AssaultRifle_0", "", "RocketLauncher_0"}));

    WeaponManager::InitPlayerDefaultWeapons();
    EXPECT_EQ(WeaponManager::GetPlayerWeaponID(WeaponType::SniperRifle), "SniperRifle_0");
    EXPECT_EQ(WeaponManager::GetPlayerWeaponID(WeaponType::Melee), "Melee_2"); // a held choice is kept
}

TEST_F(WeaponManagerTest, BotWeaponsStepDownOneListPositionPerSlot) {
    struct Case {
        int perType;
        int level;
        std::vector<int> positions;
    };
    // Slot n gets list position level - n, held between 0 and the last position. Level 5 with four
    // weapons gives 5, 4, 3, 2, 1, cut to 3, 3, 3, 2, 1; level -3 gives 0 throughout.
    for (const Case& c :
         {Case{3, 2, {2, 1, 0, 0, 0}}, Case{4, 10, {3, 3, 3, 3, 3}}, Case{4, 0, {0, 0, 0, 0, 0}},
          Case{4, 5, {3, 3, 3, 2, 1}}, Case{2, -3, {0, 0, 0, 0, 0}}}) {
        WriteCatalogue({.weaponsPerType = c.perType});
        // Drops the records loaded for the previous case, so that the ids come from the catalogue
        // just written.
        ResetLoaded();
        const auto ids = WeaponManager::GetBotWeaponIDArray(c.level);
        ASSERT_EQ(ids.size(), WeaponManager::WeaponCount);
        for (std::size_t slot = 0; slot < ids.size(); ++slot)
            EXPECT_EQ(ids[slot],
                      game::EnumName(WeaponManager::SlotType(slot)) + "_" + std::to_string(c.positions[slot]))
                << "level " << c.level << " slot " << slot;
    }
    EXPECT_EQ(WeaponManager::GetSimpleGrenade(), "grenade_data_f1");
}

TEST_F(WeaponManagerTest, RecordsAreFoundByTypeAndIdAndMissingOnesGiveNone) {
    WriteCatalogue({.weaponsPerType = 2});
    EXPECT_EQ(WeaponManager::GetWeaponData(WeaponType::Pistols, "Pistols_1")->id, "Pistols_1");
    EXPECT_EQ(WeaponManager::GetWeaponData(WeaponType::Melee, "Pistols_1"), nullptr);
    EXPECT_EQ(WeaponManager::GetWeaponData(WeaponType::Pistols, "pistols_1"), nullptr); // ordinal comparison

    // Ids as they arrive from another peer: one unknown, one slot short.
    const auto records =
        WeaponManager::GetWeaponDataList({"Melee_1", "nope", "AssaultRifle_0", "SniperRifle_1"});
    // The result has one place per slot whatever the input length. An unknown id leaves its own
    // place null and does not shift the ones after it.
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[0]->id, "Melee_1");
    EXPECT_EQ(records[1], nullptr);
    EXPECT_EQ(records[2]->id, "AssaultRifle_0");
    EXPECT_EQ(records[3]->id, "SniperRifle_1");
    EXPECT_EQ(records[4], nullptr);

    for (const auto& id : WeaponManager::GetRandomWeaponIDArray())
        EXPECT_TRUE(id.ends_with("_0") || id.ends_with("_1")) << id;
    // Guards the loop above, which would also pass on an empty array.
    EXPECT_EQ(WeaponManager::GetRandomWeaponIDArray().size(), 5u);
}
