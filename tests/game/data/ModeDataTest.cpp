/*
 * Checks how a mode picks the reward row for a finishing place, and how modes and maps are matched
 * to each other. Two helpers build bare reward rows and modes, so the first tests need no
 * catalogue. The later tests use the catalogue fixture: they load the game's assets or write a
 * catalogue, and only then ask GameDataBase::Instance() for modes and maps. A mode is matched by
 * its type, so a record built in a test can stand for the catalogue's own.
 */
#include "game/data/ModeData.h"

#include "CatalogueFixture.h"
#include "game/data/MapData.h"

using game::ModeData;

namespace {

// Both ends of the range count: Row(2, 3, 200) covers places 2 and 3.
ModeData::EndMatchReward Row(int best, int worst, int gold) {
    ModeData::EndMatchReward row;
    row.placeToReach = {best, worst};
    row.goldRewad = gold;
    return row;
}

std::shared_ptr<ModeData> Mode(ModeData::ModeType type) {
    auto mode = std::make_shared<ModeData>();
    mode->type = type;
    return mode;
}

} // namespace

TEST(ModeDataTest, RewardRowSearchTakesTheFirstCoveringRowElseTheDefault) {
    ModeData mode;
    // The rows overlap: place 1 fits the first and the last, and the earlier one wins with 300.
    // Place 4 fits only the last and pays 50, while 11, 0 and -1 fit none and get the default's 7.
    mode.matchRewards = {Row(1, 1, 300), Row(2, 3, 200), Row(1, 10, 50)};
    mode.defaultReward = Row(0, 0, 7);
    struct Case {
        int place;
        int gold;
    };
    for (const Case c : {Case{1, 300}, Case{2, 200}, Case{3, 200}, Case{4, 50}, Case{5, 50}, Case{10, 50},
                         Case{11, 7}, Case{0, 7}, Case{-1, 7}}) {
        EXPECT_EQ(mode.GetEndMatchRewardData(c.place).goldRewad, c.gold) << "place " << c.place;
    }
}

TEST(ModeDataTest, LoserRowsAreSearchedApartAndAnEmptyListPaysTheDefault) {
    ModeData mode;
    mode.matchRewards = {Row(1, 16, 300)};
    mode.defaultReward = Row(0, 0, 7);
    // The winner rows would pay 300 for place 1, so 7 shows that the loser search does not fall
    // back on them.
    EXPECT_EQ(mode.GetEndMatchLoserRewardData(1).goldRewad, 7);
    mode.loserRewards = {Row(1, 2, 20)};
    EXPECT_EQ(mode.GetEndMatchLoserRewardData(2).goldRewad, 20);
    EXPECT_EQ(mode.GetEndMatchLoserRewardData(3).goldRewad, 7);
}

TEST(ModeDataTest, ModesAreEqualByTypeSoAMapListingEitherRecordOffersBoth) {
    const auto listed = Mode(ModeData::ModeType::TeamMatch);
    const auto other = Mode(ModeData::ModeType::TeamMatch);
    EXPECT_TRUE(other->Equals(*listed));
    EXPECT_FALSE(other->Equals(nullptr));
    EXPECT_TRUE(other->IsTeammatch());
    EXPECT_FALSE(Mode(ModeData::ModeType::DeathMatch)->IsTeammatch());

    game::MapData map;
    map.maxPlayersCount = 8;
    map.avaliableModes = {listed};
    // The map holds `listed` and is asked about `other`, a separate object, so only the type can
    // make them match.
    EXPECT_TRUE(map.HasMode(*other));
    EXPECT_FALSE(map.HasMode(*Mode(ModeData::ModeType::DuelMatch)));
    // One past the player limit: 8 + 1.
    EXPECT_EQ(map.FirstBotId(), 9);
}

using ModeLookupTest = CatalogueFixture;

TEST_F(ModeLookupTest, ModesAreFoundByTypeAndMapsByTheModesTheyPlay) {
    UseGameAssets();
    const auto& catalogue = game::GameDataBase::Instance();
    const auto team = catalogue.FindMode(ModeData::ModeType::TeamMatch);
    ASSERT_NE(team, nullptr);
    EXPECT_EQ(team->type, ModeData::ModeType::TeamMatch);
    // A record of its own with the same type finds the maps listing the catalogue's record: exactly
    // those, in menu order.
    const auto offered = catalogue.GetMapsForMode(*Mode(ModeData::ModeType::TeamMatch));
    // Built by comparing pointers with the catalogue's record, in the order of mapsDataList, so
    // the comparison below also fails on a map that is repeated or out of order.
    std::vector<std::shared_ptr<game::MapData>> expected;
    for (const auto& map : catalogue.mapsDataList)
        for (const auto& mode : map->avaliableModes)
            if (mode == team)
                expected.push_back(map);
    EXPECT_FALSE(offered.empty());
    // Fewer than all the maps, so a lookup that ignored the mode would fail here.
    EXPECT_LT(offered.size(), catalogue.mapsDataList.size());
    EXPECT_EQ(offered, expected);

    // Reading back the record loaded from the assets: the deathmatch winner row of the balance sheet.
    const auto deathmatch = catalogue.FindMode(ModeData::ModeType::DeathMatch);
    ASSERT_NE(deathmatch, nullptr);
    const auto& winner = deathmatch->GetEndMatchRewardData(1);
    EXPECT_EQ(winner.goldRewad, 300);
    EXPECT_EQ(winner.diamondReward, 5);
    EXPECT_EQ(winner.expReward, 150);
}

TEST_F(ModeLookupTest, ATypeNoRecordCarriesFindsNoMode) {
    WriteCatalogue({});
    EXPECT_EQ(game::GameDataBase::Instance().FindMode(ModeData::ModeType::BossRaid), nullptr);
    // A number outside the records' types gets the same null answer; callers have to check for it.
    EXPECT_EQ(game::GameDataBase::Instance().FindMode(static_cast<ModeData::ModeType>(42)), nullptr);
}
