/*
 * Checks which armour the player and the bots wear, using a small catalogue written by each test,
 * with the player's choice kept in the store by body part.
 */
#include "game/Scripts/Manager/ArmorManager.h"

#include "tests/game/data/CatalogueFixture.h"

using game::ArmorManager;
using game::BodyPartType;

using ArmorManagerTest = CatalogueFixture;

TEST_F(ArmorManagerTest, EveryPartStartsBareAndTheLobbyPutsOnTheFirstPiece) {
    WriteCatalogue({.armorsPerPart = 3});
    // The slots come in the order head, torso, hand, leg, and an empty id means nothing is worn.
    EXPECT_EQ(ArmorManager::GetArmorIDArray(), (std::vector<std::string>{"", "", "", ""}));
    ArmorManager::InitPlayerDefaultArmors();
    EXPECT_EQ(ArmorManager::GetArmorIDArray(),
              (std::vector<std::string>{"Head_0", "Torso_0", "Hand_0", "Leg_0"}));
    EXPECT_EQ(Store().GetString("PLAYER_ARMOR_KEY_Leg"), "Leg_0");
    // The defaults are already flushed, without a separate save.
    EXPECT_FALSE(Store().HasPendingWrites());

    ArmorManager::SavePlayerArmorID(BodyPartType::Torso, "Torso_2");
    // A second call fills only bare slots, so the chosen Torso_2 stays.
    ArmorManager::InitPlayerDefaultArmors();
    const auto records = ArmorManager::GetArmorDataList(ArmorManager::GetArmorIDArray());
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[1]->id, "Torso_2");
    // The lookup goes by part as well as id: a torso piece asked for as a head is not found.
    EXPECT_EQ(ArmorManager::GetArmorData(BodyPartType::Head, "Torso_2"), nullptr);
}

TEST_F(ArmorManagerTest, BotArmourFollowsTheLevelOnlyWhenTheSettingSaysSo) {
    struct Case {
        bool byLevel;
        int level;
        std::vector<int> positions;
    };
    // With three pieces per part the highest position is 2. At level 3 the expected ids are
    // Head_2, Torso_2, Hand_1 and Leg_0; with the setting off, even level 10 gives the first
    // pieces.
    for (const Case& c : {Case{true, 3, {2, 2, 1, 0}}, Case{true, 1, {1, 0, 0, 0}},
                          Case{false, 3, {0, 0, 0, 0}}, Case{false, 10, {0, 0, 0, 0}}}) {
        WriteCatalogue({.armorsPerPart = 3, .botsUseArmor = c.byLevel});
        // The catalogue has just been rewritten, so the data loaded for the previous case is
        // dropped.
        ResetLoaded();
        const auto ids = ArmorManager::GetBotArmorIDArray(c.level);
        ASSERT_EQ(ids.size(), ArmorManager::ArmorCount);
        for (std::size_t slot = 0; slot < ids.size(); ++slot)
            EXPECT_EQ(ids[slot],
                      game::EnumName(ArmorManager::SlotType(slot)) + "_" + std::to_string(c.positions[slot]))
                << "level " << c.level << (c.byLevel ? " by level" : " first pieces");
    }
}
