/*
 * Gives catalogue tests a private world by pointing the game's shared services at a store,
 * resources and folders owned by the fixture. SetUp installs them and drops whatever was loaded;
 * TearDown detaches what points into the fixture and deletes the folder. The JSON builders feed
 * WriteCatalogue, which writes one file per record and then a root record listing them by resource
 * path. Loading happens later, when a test asks for the data, so files must be written, or the
 * loaded data reset, before that.
 */
#pragma once
// Every test starts with an empty in-memory key-value store, an empty owned-item list, a data
// folder of its own and a resource folder of its own from which the catalogue, the settings and
// the game-services identifiers load (nothing loaded yet). Builders write small catalogues:
//
//   WriteCatalogue({.weaponsPerType = 3, .armorsPerPart = 2});
//   auto& catalogue = game::GameDataBase::Instance();
//
// Weapon ids are "<type>_<index>" ("Pistols_1"), armour ids "<part>_<index>" ("Head_0").

#include "engine/core/Resources.h"
#include "engine/store/KeyValueStore.h"
#include "game/Scripts/Monetization/Purchase/PurchaseManager.h"
#include "game/data/CatalogueResources.h"
#include "game/data/GameDataBase.h"
#include "game/data/GameSettings.h"
#include "game/data/GooglePlayGamesID.h"
#include "game/data/ItemPreview.h"
#include "game/persistence/PersistentData.h"
#include "game/persistence/PlayerPrefs.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>
#include <vector>

class CatalogueFixture : public ::testing::Test {
protected:
    // The counts apply per type and per part: the defaults give 5 * 2 = 10 weapons and 4 * 2 = 8
    // armour pieces. A count of zero still writes the lists, but empty.
    struct Layout {
        int weaponsPerType = 2;
        int armorsPerPart = 2;
        bool botsUseArmor = true;
    };

    void SetUp() override {
        static std::atomic<int> counter{0};
        // The process id separates test programs running at once, and the counter separates tests
        // inside one process, so no two fixtures share a folder.
        folder_ = std::filesystem::temp_directory_path() /
                  ("quarrion-catalogue-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(folder_ / "Resources");
        std::filesystem::create_directories(folder_ / "save");
        game::PersistentData::SetFolder(folder_ / "save");
        // The fixture keeps its own reference to the store it hands to PlayerPrefs, so a test can
        // look through Store() at what the game saved.
        store_ = std::shared_ptr<engine::KeyValueStore>(engine::KeyValueStore::InMemory());
        game::PlayerPrefs::UseStore(store_);
        // Purchases are held statically and would otherwise carry over from an earlier test, as
        // would a store service it had installed.
        game::PurchaseManager::Clear();
        game::PurchaseManager::UseStoreService(nullptr);
        resources_.SetRoots({folder_ / "Resources"});
        // This hands over the address of a member, so TearDown has to replace it with null before
        // the fixture is destroyed.
        game::CatalogueResources::Use(&resources_);
        // Resetting comes last, once the new root is in place, so whatever loads from here on is
        // read from this test's folder.
        ResetLoaded();
    }

    void TearDown() override {
        // Loaded data is dropped while the resources it came from are still installed.
        ResetLoaded();
        game::CatalogueResources::Use(nullptr);
        game::PurchaseManager::Clear();
        game::PurchaseManager::UseStoreService(nullptr);
        // SetUp doesn't install a preview, but a test may have, so it is removed here.
        game::ItemPreview::Use(nullptr);
        std::error_code ec;
        // The error_code overload reports trouble through ec instead of throwing, so a failed
        // clean-up doesn't fail the test.
        std::filesystem::remove_all(folder_, ec);
    }

    // Catalogue, settings and identifiers are reset together, so a test can't mix records from an
    // old root with records from a new one.
    static void ResetLoaded() {
        game::GameDataBase::Reset();
        game::GameSettings::Reset();
        game::GooglePlayGamesID::Reset();
    }

    // Loads from the game's own assets instead of the test's folder.
    void UseGameAssets() {
        // Roots change before the reset, in the same order as in SetUp. Files already written to
        // the test's folder are no longer looked up after this.
        resources_.SetRoots(engine::Resources::DefaultRoots());
        ResetLoaded();
    }

    void Write(const std::string& name, const nlohmann::json& document) { WriteText(name, document.dump(2)); }
    void WriteText(const std::string& name, const std::string& text) {
        // The name is the resource path without its extension: "Data/Weapon/Pistols_1" becomes
        // Resources/Data/Weapon/Pistols_1.json. Missing folders are created on the way.
        const auto path = folder_ / "Resources" / (name + ".json");
        std::filesystem::create_directories(path.parent_path());
        // Truncating lets a test replace a single record after WriteCatalogue. The temporary
        // stream closes at the end of the statement, so the text is in the file before the next
        // line runs. WriteText doesn't check the JSON, which makes it the way to write a malformed
        // record.
        std::ofstream(path, std::ios::trunc) << text;
    }

    static nlohmann::json Price(const char* type, int amount) { return {{"type", type}, {"amount", amount}}; }

    // The fields that weapons, armour and skins have in common; each caller adds its own with
    // update. The title repeats the id, so either one identifies the record.
    static nlohmann::json Item(const std::string& id, bool locked, const nlohmann::json& price) {
        return {{"id", id},        {"title", id},        {"texture", nullptr},
                {"icon", nullptr}, {"isLocked", locked}, {"currencyData", price}};
    }

    // A complete weapon record; `projectile` names a projectile record or is null.
    static nlohmann::json Weapon(const std::string& id, const char* type, const nlohmann::json& projectile) {
        // Weapons start out locked at 100 gold, so a test that needs an owned one has to unlock it
        // or rewrite the record.
        nlohmann::json weapon = Item(id, true, Price("GOLD", 100));
        // The stats are the same for every weapon, leaving id, type and projectile to tell them
        // apart. Prefab, sprite and effect references are null or empty, so no asset files have to
        // exist beside the records.
        weapon.update({{"weaponPrefab", nullptr},
                       {"type", type},
                       {"damage", 20},
                       {"distance", 50},
                       {"fireRate", 0.125},
                       {"penetration", 0.1},
                       {"projectile", projectile},
                       {"speed", 300},
                       {"zoom", 1.5},
                       {"scopeSprite", nullptr},
                       {"reloadDuration", 2.0},
                       {"unlimitAmmo", false},
                       {"maxAmmo", 30},
                       {"maxReserveAmmo", 90},
                       {"recoil", {{"x", -1.0}, {"y", 0.5}}},
                       {"spread", {{"x", 0.01}, {"y", 0.02}}},
                       {"attackFx", nlohmann::json::array()},
                       {"changeFx", nullptr},
                       {"clipOutFx", nullptr},
                       {"clipInFx", nullptr},
                       {"emptyFx", nullptr},
                       {"zoomFx", nullptr}});
        return weapon;
    }

    // The curve is an array of Key records and may be empty, as it is for the bullet, whose area
    // is 0.
    static nlohmann::json Projectile(const std::string& id, const char* type, double area,
                                     const nlohmann::json& curve) {
        return {{"id", id},
                {"lifeTime", 3.0},
                {"isDetonateOnCollision", false},
                {"damageArea", area},
                {"damageCurve", curve},
                {"throwAngle", 15.0},
                {"ragdollKnockback", 10.0},
                {"type", type},
                {"model", nullptr},
                {"instanceEffect", nullptr},
                {"projectileEffect", nullptr},
                {"impactEffect", nullptr},
                {"instanceSound", nullptr},
                {"projectileSound", nullptr},
                {"impactSound", nullptr}};
    }

    // Tangents default to zero, so a key is flat on both sides unless a test says otherwise.
    static nlohmann::json Key(double time, double value, double inTangent = 0.0, double outTangent = 0.0) {
        return {{"time", time}, {"value", value}, {"inTangent", inTangent}, {"outTangent", outTangent}};
    }

    // A catalogue with the given list lengths, damage tuning of the game's shape, one skin
    // category "Soldiers" of three skins, a grenade, the three currencies and one mode and map.
    void WriteCatalogue(const Layout& layout) {
        // The arrays are read in pairs by index: type 1, "Pistols", fills "pistolsWeaponDataList".
        // A new type needs an entry at the same place in both, and a higher bound in the loop
        // below.
        static const char* kWeaponTypes[] = {"Melee", "Pistols", "AssaultRifle", "SniperRifle",
                                             "RocketLauncher"};
        static const char* kWeaponLists[] = {"meleeWeaponDataList", "pistolsWeaponDataList",
                                             "assaultRifleWeaponDataList", "sniperRifleWeaponDataList",
                                             "rocketLauncherWeaponDataList"};
        // Paired by index in the same way. The part names are singular in ids and types
        // ("Hand_0"), while the list is called "handsArmorDataList".
        static const char* kParts[] = {"Head", "Torso", "Hand", "Leg"};
        static const char* kArmorLists[] = {"headArmorDataList", "torsoArmorDataList", "handsArmorDataList",
                                            "legsArmorDataList"};
        nlohmann::json catalogue;
        // One bullet record serves all the weapons that shoot.
        Write("Data/Projectile/bullet", Projectile("bullet", "Bullet", 0.0, nlohmann::json::array()));
        for (int t = 0; t < 5; ++t) {
            // Assigning an array first makes the list exist even when no weapons are asked for; a
            // key left null would not be an empty list. The reference is used only within this
            // pass.
            auto& list = catalogue[kWeaponLists[t]] = nlohmann::json::array();
            for (int i = 0; i < layout.weaponsPerType; ++i) {
                const std::string id = std::string(kWeaponTypes[t]) + "_" + std::to_string(i);
                // Type 0 is Melee and gets a null projectile; the others name the bullet. For t =
                // 1 and i = 0 this writes Data/Weapon/Pistols_0, the same path that is then added
                // to the list.
                Write("Data/Weapon/" + id,
                      Weapon(id, kWeaponTypes[t],
                             t == 0 ? nlohmann::json() : nlohmann::json("Data/Projectile/bullet")));
                list.push_back("Data/Weapon/" + id);
            }
        }
        for (int p = 0; p < 4; ++p) {
            auto& list = catalogue[kArmorLists[p]] = nlohmann::json::array();
            for (int i = 0; i < layout.armorsPerPart; ++i) {
                const std::string id = std::string(kParts[p]) + "_" + std::to_string(i);
                nlohmann::json armor = Item(id, true, Price("GOLD", 50));
                // All pieces carry the same defence and speed values, so an expected figure in a
                // test depends on how many are worn and not on which.
                armor.update({{"model", nullptr}, {"type", kParts[p]}, {"defense", 0.15}, {"speed", -0.25}});
                Write("Data/Armor/" + id, armor);
                list.push_back("Data/Armor/" + id);
            }
        }
        nlohmann::json category = {
            {"SkinCategory", "Soldiers"},
            {"SkintCategoryIcon", nullptr},
            {"skinsDataList", nlohmann::json::array()},
            {"skinsList",
             {"Textures/Skins/soldiers/0", "Textures/Skins/soldiers/1", "Textures/Skins/soldiers/2"}}};
        for (int i = 0; i < 3; ++i) {
            const std::string id = "skin_soldiers_" + std::to_string(i);
            // Only skin 1 is unlocked; 0 and 2 are locked at 5 diamonds, so both cases are at
            // hand.
            nlohmann::json skin = Item(id, i != 1, Price("DIAMOND", 5));
            // The skin names its category and the category lists the skin, so the two paths have
            // to be changed together.
            skin.update({{"SkinIndex", i}, {"SkinCategory", "Data/SkinCategory/soldiers"}});
            Write("Data/Skin/" + id, skin);
            category["skinsDataList"].push_back("Data/Skin/" + id);
        }
        // Written after the loop, because the loop fills its list of skins.
        Write("Data/SkinCategory/soldiers", category);
        // The grenade's damage curve has two keys, from 1 at time 0 down to 0 at time 1, over an
        // area of 6.
        Write("Data/Projectile/grenade",
              Projectile("grenade", "Grenade", 6.0, {Key(0.0, 1.0), Key(1.0, 0.0)}));
        Write("Data/Grenade/grenade_data_f1", {{"id", "grenade_data_f1"},
                                               {"title", "Grenade"},
                                               {"damage", 100},
                                               {"penetration", 0.2},
                                               {"projectile", "Data/Projectile/grenade"},
                                               {"speed", 15}});
        nlohmann::json currencies = nlohmann::json::array();
        // The currency type doubles as the file name: "GOLD" goes to Data/Currency/GOLD with an
        // initial amount of 500.
        for (const auto& [type, amount] : {std::pair{"GOLD", 500}, {"DIAMOND", 10}, {"KEYS", 2}}) {
            Write(std::string("Data/Currency/") + type,
                  {{"type", type}, {"initAmount", amount}, {"icon", std::string("Sprites/Icons/") + type}});
            currencies.push_back(std::string("Data/Currency/") + type);
        }
        // The same row serves as the only match reward and as the default reward, so both give 300
        // gold, 5 diamonds and 150 experience. The loser list stays empty.
        const nlohmann::json row = {{"placeToReach", {{"x", 1}, {"y", 1}}},
                                    {"goldRewad", 300},
                                    {"diamondReward", 5},
                                    {"expReward", 150}};
        Write("Data/Mode/DeathMatch", {{"title", "Deathmatch"},
                                       {"description", "modeDeathMatchDescription"},
                                       {"type", "DeathMatch"},
                                       {"icon", nullptr},
                                       {"matchTime", 300},
                                       {"enable", true},
                                       {"matchRewards", {row}},
                                       {"loserRewards", nlohmann::json::array()},
                                       {"defaultReward", row}});
        // The map refers to the mode by path, so renaming the mode record means changing it here
        // and in modeDataList as well.
        Write("Data/Map/Quarry", {{"mapName", "Quarry"},
                                  {"sceneName", "Quarry"},
                                  {"scenePath", "Scenes/Maps/Quarry"},
                                  {"previewImage", nullptr},
                                  {"loadingImage", nullptr},
                                  {"maxPlayersCount", 8},
                                  {"maxBotsCount", 6},
                                  {"avaliableModes", {"Data/Mode/DeathMatch"}}});
        // The doubled braces matter: the outer pair makes a list and the inner pair a record,
        // giving one level entry (level 2) with one reward of 100 gold.
        Write("Data/LevelRewards/LevelRewards",
              {{"levelRewardData",
                {{{"reachLevel", 2}, {"rewards", {{{"rewardType", "GOLD"}, {"reward", 100}}}}}}}});
        // update merges by key, so the weapon and armour lists gathered above stay in place. The
        // shop lists are present but empty, and the rest is fixed whatever the layout.
        catalogue.update({{"mapsDataList", {"Data/Map/Quarry"}},
                          {"modeDataList", {"Data/Mode/DeathMatch"}},
                          {"skinDataList", {"Data/SkinCategory/soldiers"}},
                          {"grenadeDataList", {"Data/Grenade/grenade_data_f1"}},
                          {"currencyList", currencies},
                          {"levelRewardsData", "Data/LevelRewards/LevelRewards"},
                          {"goldPurchaseList", nlohmann::json::array()},
                          {"diamondPurchaseList", nlohmann::json::array()},
                          {"offersPurchaseList", nlohmann::json::array()},
                          {"moneysPurchaseList", nlohmann::json::array()},
                          {"rewardVideoData", nullptr},
                          {"botNickList", {"Ace", "Bolt"}},
                          {"weaponSpreadEffect", 120.0},
                          {"playerPrefab", "Prefabs/Player"},
                          {"botPrefab", "Prefabs/Bot"},
                          {"baseDamage",
                           {{"baseHeadDamageMul", 2.0},
                            {"baseTorsoDamageMul", 1.0},
                            {"baseArmDamageMul", 0.8},
                            {"baseLegDamageMul", 0.75}}},
                          {"capDamage",
                           {{"capHeadDamageMul", {{"x", 0.5}, {"y", 1.5}}},
                            {"capTorsoDamageMul", {{"x", 0.5}, {"y", 1.4}}},
                            {"capArmDamageMul", {{"x", 0.4}, {"y", 1.1}}},
                            {"capLegDamageMul", {{"x", 0.4}, {"y", 1.0}}}}},
                          {"fireData",
                           {{"maxPossibleTargetDistanceDetection", 100.0},
                            {"raycastDistanceOffset", 2.0},
                            {"aimIterations", 3},
                            {"aimHelperValue", 8.0},
                            {"maxAimingTime", 1.5},
                            {"autoAimAngle", 10.0}}}});
        // The root record comes last because its lists are collected along the way. Nothing is
        // reset here, so a test that writes a second catalogue after loading the first should call
        // ResetLoaded.
        Write("GameDataBase", catalogue);
        Write("GameSettings", {{"IsBotsUseArmor", layout.botsUseArmor}});
    }

    engine::KeyValueStore& Store() { return *store_; }
    // This only builds the path inside the save folder given to PersistentData; the file may not
    // exist yet.
    std::filesystem::path PurchasesFile() const { return folder_ / "save" / "gamesave.save"; }

    std::shared_ptr<engine::KeyValueStore> store_;
    engine::Resources resources_;
    std::filesystem::path folder_;
};
