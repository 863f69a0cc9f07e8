/*
 * Loads the catalogue, the settings and the service ids from JSON resources, some the game's own
 * and some written by the fixture, and checks what ends up in memory. Instance() loads on first
 * use and then keeps handing out the same object, so a test has to put its resources in place, and
 * open its LogCapture, before that first call. Faulty input is judged from two sides: the default
 * or gap it leaves in the loaded data, and the text it leaves in the log.
 */
#include "../Util/LogCapture.h"
#include "CatalogueFixture.h"

using game::BodyPartType;
using game::GameDataBase;
using WeaponType = game::WeaponData::WeaponType;
using CurrencyType = game::CurrencyData::CurrencyType;

using CatalogueLoadTest = CatalogueFixture;

TEST_F(CatalogueLoadTest, TheGameCatalogueLoadsWholeWithItsTables) {
    UseGameAssets();
    utiltest::LogCapture log;
    const auto& catalogue = GameDataBase::Instance();
    // The message after << is evaluated only when the expectation fails, and then lines has a
    // front to print; on success front() is not called on the empty list.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    EXPECT_EQ(&catalogue, &GameDataBase::Instance()); // loaded once

    // Weapons by type: the five slot lists, no entry for Other.
    ASSERT_EQ(catalogue.weaponDataDict.size(), 5u);
    EXPECT_EQ(catalogue.weaponDataDict.count(WeaponType::Other), 0u);
    EXPECT_EQ(&catalogue.GetWeaponList(WeaponType::Melee), &catalogue.weaponDataDict.at(WeaponType::Melee));
    // The lists hold pointers, so this compares identity: both must name the same weapon objects
    // in the same order, not merely equal weapons.
    EXPECT_EQ(catalogue.weaponDataDict.at(WeaponType::SniperRifle), catalogue.sniperRifleWeaponDataList);
    for (const auto& [type, list] : catalogue.weaponDataDict) {
        EXPECT_FALSE(list.empty());
        for (const auto& weapon : list)
            EXPECT_EQ(weapon->type, type) << weapon->id;
    }
    ASSERT_EQ(catalogue.armorDataDict.size(), 4u);
    EXPECT_EQ(catalogue.armorDataDict.at(BodyPartType::Hand), catalogue.handsArmorDataList);
    for (const auto& [part, list] : catalogue.armorDataDict)
        for (const auto& armor : list)
            EXPECT_EQ(armor->type, part) << armor->id;

    // The balance sheet's multipliers.
    EXPECT_FLOAT_EQ(catalogue.PartDamage(BodyPartType::Head), 2.0f);
    // x is the lower bound and y the upper one. With the head's base of 2.0, no defense and a
    // penetration of 1.0, the sum 3.0 would be held at 2.6.
    EXPECT_FLOAT_EQ(catalogue.PartDamageCap(BodyPartType::Head).x, 1.0f);
    EXPECT_FLOAT_EQ(catalogue.PartDamageCap(BodyPartType::Head).y, 2.6f);
    EXPECT_FLOAT_EQ(catalogue.PartDamage(BodyPartType::Leg), 0.75f);

    // Skin categories are numbered by position, and every skin points back at its category.
    ASSERT_GE(catalogue.skinDataList.size(), 3u);
    for (std::size_t i = 0; i < catalogue.skinDataList.size(); ++i) {
        const auto& category = catalogue.skinDataList[i];
        EXPECT_EQ(category->SkinCategoryIndex, static_cast<int>(i));
        for (const auto& skin : category->skinsDataList) {
            // The skin refers to its category weakly, as the category already holds the skin and
            // two strong references would keep each other alive. lock() gives null once the
            // category is gone, which would fail here.
            EXPECT_EQ(skin->SkinCategory.lock(), category) << skin->id;
            EXPECT_FALSE(catalogue.GetSkinTexture(skin->CategoryIndex(), skin->SkinIndex).name.empty())
                << skin->id;
        }
    }

    // Records named by several lists are one object: every map's modes are the catalogue's modes.
    for (const auto& map : catalogue.mapsDataList)
        for (const auto& mode : map->avaliableModes)
            EXPECT_EQ(catalogue.FindMode(mode->type), mode);
    EXPECT_EQ(catalogue.GetGrenade()->id, "grenade_data_f1");
    for (const auto type : {CurrencyType::GOLD, CurrencyType::DIAMOND, CurrencyType::KEYS})
        EXPECT_NE(catalogue.GetCurrencyData(type), nullptr);
    EXPECT_GE(catalogue.botNickList.size(), 40u);
    EXPECT_NE(catalogue.rewardVideoData, nullptr);
    EXPECT_GT(catalogue.MaxPossibleTargetDistanceDetection(), 0.0f);
}

TEST_F(CatalogueLoadTest, SettingsAndGameServiceIdsComeFromTheirResources) {
    UseGameAssets();
    const auto& settings = game::GameSettings::Instance();
    ASSERT_NE(settings.testMapData, nullptr);
    ASSERT_NE(settings.testModeData, nullptr);
    EXPECT_TRUE(settings.testMapData->HasMode(*settings.testModeData));
    EXPECT_EQ(settings.gameMode, game::GameSettings::StartMode::Shared);
    EXPECT_EQ(settings.pingDisconnect, 2);
    EXPECT_EQ(settings.afkTimeDisconnect, 120);

    const auto& ids = game::GooglePlayGamesID::Instance();
    for (const auto name : game::GooglePlayGamesID::ConstantNames()) {
        ASSERT_NE(ids.Find(name), nullptr) << name;
        EXPECT_FALSE(ids.Find(name)->empty()) << name;
    }
    EXPECT_EQ(ids.Find("achievement_killer"), &ids.achievement_killer);
    EXPECT_EQ(ids.Find("no_such_constant"), nullptr);
}

TEST_F(CatalogueLoadTest, SettingsLeftOutKeepTheirDefaults) {
    Write("GameSettings", {{"isSniperMode", true}});
    utiltest::LogCapture log;
    const auto& settings = game::GameSettings::Instance();
    // Fields left out of the settings pass without a log line. Weapon records are stricter: a
    // missing zoom is reported in the malformed record test below.
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(settings.testMapData, nullptr);
    EXPECT_FALSE(settings.gameMode.has_value());
    EXPECT_EQ(settings.pingDisconnect, 2);
    EXPECT_EQ(settings.afkTimeDisconnect, 120);
    EXPECT_TRUE(settings.IsBotsUseArmor);
    EXPECT_TRUE(settings.isSniperMode);

    // A wrong value is logged and keeps the default too.
    game::GameSettings::Reset();
    // Each value is wrong in its own way: text for a number, a name the enum does not have, and a
    // number for a flag. The 0 is not taken as false, so IsBotsUseArmor stays true.
    Write("GameSettings", {{"pingDisconnect", "fast"}, {"gameMode", "Sometimes"}, {"IsBotsUseArmor", 0}});
    resources_.ClearCache();
    // Reset() comes before this call, or Instance() would go on returning the settings already
    // loaded. The result gets a new reference, since the earlier one refers to the object from
    // before the reset.
    const auto& wrong = game::GameSettings::Instance();
    EXPECT_EQ(wrong.pingDisconnect, 2);
    EXPECT_FALSE(wrong.gameMode.has_value());
    EXPECT_TRUE(wrong.IsBotsUseArmor);
    for (const char* field :
         {"GameSettings.pingDisconnect", "GameSettings.gameMode", "GameSettings.IsBotsUseArmor"})
        EXPECT_TRUE(log.Contains(field)) << field;

    game::GameSettings::Reset();
    std::filesystem::remove(folder_ / "Resources" / "GameSettings.json");
    EXPECT_EQ(game::GameSettings::Instance().pingDisconnect, 2);
    EXPECT_TRUE(log.Contains("did not load"));
}

TEST_F(CatalogueLoadTest, MalformedRecordsAreLoggedAndLeftOutWithoutStoppingTheLoad) {
    WriteCatalogue({.weaponsPerType = 3});
    WriteText("Data/Weapon/Pistols_1", "{\"id\": \"Pistols_1\", \"damage\": "); // cut short
    WriteText("Data/Weapon/Pistols_2", "[1, 2, 3]");                            // not an object
    // One rifle carries six faults in separate fields, so a single load shows that each is
    // reported and none hides the next.
    auto rifle = *resources_.LoadJson("Data/Weapon/AssaultRifle_1");
    rifle["damage"] = "lots";                    // wrong kind
    rifle["type"] = "Laser";                     // unknown value
    rifle["maxAmmo"] = 1e12;                     // out of range
    rifle["recoil"] = {{"x", 1}};                // half a pair
    rifle["projectile"] = "Data/Weapon/Melee_0"; // a weapon, read before
    rifle.erase("zoom");                         // missing
    Write("Data/Weapon/AssaultRifle_1", rifle);
    auto catalogue = *resources_.LoadJson("GameDataBase");
    catalogue["meleeWeaponDataList"].push_back("Data/Weapon/nowhere"); // no such file
    catalogue["meleeWeaponDataList"].push_back("../../etc/passwd");    // outside the resources
    catalogue["headArmorDataList"].push_back(42);                      // not a name
    catalogue["fireData"] = "fast";                                    // not an object
    Write("GameDataBase", catalogue);
    // LoadJson() has already read some of these records, so the cache is dropped to make the load
    // read the edited files.
    resources_.ClearCache();

    utiltest::LogCapture log;
    const auto& loaded = GameDataBase::Instance();
    // Records that cannot be read at all are dropped: of the three pistols only Pistols_0 is left.
    EXPECT_EQ(loaded.pistolsWeaponDataList.size(), 1u);
    EXPECT_EQ(loaded.meleeWeaponDataList.size(), 3u);
    EXPECT_EQ(loaded.headArmorDataList.size(), 2u);
    // A record with bad fields is kept, unlike one that does not parse, and it keeps its place at
    // index 1.
    const auto broken = loaded.assaultRifleWeaponDataList.at(1);
    EXPECT_EQ(broken->id, "AssaultRifle_1");
    EXPECT_EQ(broken->damage, 0);
    EXPECT_EQ(broken->maxAmmo, 0);
    EXPECT_FLOAT_EQ(broken->zoom, 1.0f);
    // The x that was given is not used by itself: without y the whole pair is refused, and x reads
    // 0 and not 1.
    EXPECT_FLOAT_EQ(broken->recoil.x, 0.0f);
    EXPECT_EQ(broken->projectile, nullptr);
    EXPECT_EQ(broken->fireRate, 0.125f); // the sound fields are read as usual
    EXPECT_EQ(loaded.AimIterations(), 0);
    for (const char* expected :
         {"Data/Weapon/Pistols_1", "Data/Weapon/Pistols_2", "AssaultRifle_1.damage", "AssaultRifle_1.type",
          "AssaultRifle_1.maxAmmo", "AssaultRifle_1.recoil", "AssaultRifle_1.zoom",
          "Data/Weapon/Melee_0 is a WeaponData, not a ProjectileData", "Data/Weapon/nowhere",
          "../../etc/passwd", "headArmorDataList", "GameDataBase.fireData"})
        EXPECT_TRUE(log.Contains(expected)) << expected;
}

TEST_F(CatalogueLoadTest, ItemsInTheWrongListAndSkinsWithoutTextureAreReported) {
    WriteCatalogue({});
    auto catalogue = *resources_.LoadJson("GameDataBase");
    catalogue["pistolsWeaponDataList"].push_back("Data/Weapon/SniperRifle_0");
    catalogue["legsArmorDataList"].push_back("Data/Armor/Head_1");
    Write("GameDataBase", catalogue);
    auto skin = *resources_.LoadJson("Data/Skin/skin_soldiers_2");
    skin["SkinIndex"] = 3; // the category has textures 0 to 2
    Write("Data/Skin/skin_soldiers_2", skin);
    resources_.ClearCache();

    utiltest::LogCapture log;
    GameDataBase::Instance();
    EXPECT_TRUE(log.Contains("SniperRifle_0 is a SniperRifle weapon but listed with the Pistols weapons"));
    EXPECT_TRUE(log.Contains("Head_1 is Head armour but listed with the Leg armour"));
    EXPECT_TRUE(log.Contains("skin_soldiers_2: skin index 3 has no texture in its category"));
    // Exactly three lines: each misplaced item or skin is reported once, and the rest of the
    // catalogue adds nothing.
    EXPECT_EQ(log.lines.size(), 3u);
}

TEST_F(CatalogueLoadTest, AMissingSkinTextureKeepsItsPlaceSoLaterSkinsKeepTheirLook) {
    WriteCatalogue({});
    auto category = *resources_.LoadJson("Data/SkinCategory/soldiers");
    category["skinsList"] = {"Textures/Skins/soldiers/0", nullptr, 7, "Textures/Skins/soldiers/3"};
    Write("Data/SkinCategory/soldiers", category);
    resources_.ClearCache();

    utiltest::LogCapture log;
    const auto& catalogue = GameDataBase::Instance();
    // Were the bad entries dropped, texture 3 would slide down to index 1 and a skin with
    // SkinIndex 3 would find nothing.
    EXPECT_EQ(catalogue.GetSkinTexture(0, 3).name, "Textures/Skins/soldiers/3");
    EXPECT_EQ(catalogue.GetSkinTexture(0, 0).name, "Textures/Skins/soldiers/0");
    EXPECT_TRUE(catalogue.GetSkinTexture(0, 1).name.empty());
    EXPECT_TRUE(catalogue.GetSkinTexture(0, 2).name.empty());
    EXPECT_TRUE(log.Contains("soldiers.skinsList: item 2 should be a resource name"));
}

TEST_F(CatalogueLoadTest, AMissingCatalogueIsAnEmptyOneAndLookupsFindNothing) {
    utiltest::LogCapture log;
    const auto& catalogue = GameDataBase::Instance();
    EXPECT_TRUE(log.Contains("did not load"));
    EXPECT_TRUE(catalogue.modeDataList.empty());
    EXPECT_TRUE(catalogue.GetWeaponList(WeaponType::Pistols).empty());
    EXPECT_EQ(catalogue.GetGrenade(), nullptr);
    // A penetration of 0.5 would lift a base of 0 to 0.5; the result is 0 because the cap of an
    // empty catalogue leaves no room above 0.
    EXPECT_FLOAT_EQ(catalogue.CalculateDamageMultiplier(BodyPartType::Head, 0.0f, 0.5f), 0.0f);
    EXPECT_TRUE(catalogue.GetSkinTexture(0, 1).name.empty());
}

TEST_F(CatalogueLoadTest, OtherHasNoWeaponListAndAskingIsAnError) {
    WriteCatalogue({});
    utiltest::LogCapture log;
    EXPECT_TRUE(GameDataBase::Instance().GetWeaponList(WeaponType::Other).empty());
    EXPECT_TRUE(log.Contains("no weapon list for the type Other"));
    // The log was opened before the load, so it may also hold lines from there; the message from
    // the lookup is the latest one, hence back().
    EXPECT_EQ(log.levels.back(), engine::log::Level::Error);
}

TEST_F(CatalogueLoadTest, LevelRewardsAreFoundByLevel) {
    WriteCatalogue({});
    const auto* reward = GameDataBase::Instance().GetLevelRewards(2);
    ASSERT_NE(reward, nullptr);
    ASSERT_EQ(reward->rewards.size(), 1u);
    EXPECT_EQ(reward->rewards[0].rewardType, CurrencyType::GOLD);
    EXPECT_EQ(reward->rewards[0].reward, 100);
    EXPECT_EQ(GameDataBase::Instance().GetLevelRewards(3), nullptr);
}

TEST_F(CatalogueLoadTest, AnyWrongValueInAnyFieldOfAnyRecordKindStillLoads) {
    WriteCatalogue({});
    // Whatever type a field expects, several of these do not fit it; -1 and 1e300 also try numbers
    // of the right kind but outside the usual ranges.
    const std::vector<nlohmann::json> wrongValues = {
        nullptr, "text", -1, 1e300, true, nlohmann::json::array({1, "a", nullptr}), {{"x", "y"}}};
    const std::vector<std::string> records = {"GameDataBase",
                                              "Data/Weapon/Pistols_0",
                                              "Data/Armor/Head_0",
                                              "Data/Projectile/grenade",
                                              "Data/Mode/DeathMatch",
                                              "Data/Map/Quarry",
                                              "Data/SkinCategory/soldiers",
                                              "Data/Skin/skin_soldiers_1",
                                              "Data/Grenade/grenade_data_f1",
                                              "Data/LevelRewards/LevelRewards",
                                              "Data/Currency/GOLD"};
    utiltest::LogCapture log(engine::log::Level::Off);
    for (const auto& name : records) {
        const nlohmann::json original = *resources_.LoadJson(name);
        for (const auto& [field, value] : original.items()) {
            for (const auto& wrong : wrongValues) {
                // A fresh copy of the original for each round, so that exactly one field is wrong
                // at a time and faults do not add up.
                nlohmann::json changed = original;
                changed[field] = wrong;
                Write(name, changed);
                const auto catalogue = GameDataBase::Load(resources_);
                ASSERT_NE(catalogue, nullptr) << name << "." << field << " = " << wrong.dump();
                // The lookups every caller relies on still answer.
                catalogue->GetWeaponList(WeaponType::Pistols);
                catalogue->CalculateDamageMultiplier(BodyPartType::Torso, 0.1f, 0.1f);
                // The changed field may have cost the catalogue its grenade or the grenade its
                // projectile, so both are tested for null before use.
                if (const auto grenade = catalogue->GetGrenade())
                    if (grenade->projectile != nullptr)
                        grenade->projectile->damageCurve.Evaluate(0.5f);
            }
        }
        // The record is restored before the next one is tried, or its last wrong value would be
        // present in the following rounds as well.
        Write(name, original);
    }
}
