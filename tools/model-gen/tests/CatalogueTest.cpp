// The catalogue reader on small fixtures: what each kind of record asks for, list places, and the
// names it refuses.
#include "tools/model-gen/Catalogue.h"

#include "tools/model-gen/ModelGenerator.h"
#include "tools/model-gen/tests/ModelTestSupport.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace modelgen {
namespace {

namespace fs = std::filesystem;

// All tests but the first lay out a small Resources tree of JSON text in a scratch folder, run the
// reader or the whole generator on it, and compare names, tiers and warnings with what is
// expected. The fixtures must be on disk before ReadCatalogue or GenerateModels is called. Names
// reduces requests to strings so that one assertion compares a whole list, order included, and
// Mentions looks for a fragment in the warnings, so the tests do not depend on their full wording.
// The last two tests also check what lands in the output folder.
void Write(const fs::path& root, const std::string& relative, const std::string& text) {
    fs::create_directories((root / relative).parent_path());
    std::ofstream(root / relative) << text;
}

std::vector<std::string> Names(const std::vector<ModelRequest>& requests) {
    std::vector<std::string> out;
    for (const auto& r : requests)
        out.push_back(r.name);
    return out;
}

bool Mentions(const std::vector<std::string>& warnings, const std::string& text) {
    return std::any_of(warnings.begin(), warnings.end(),
                       [&](const std::string& w) { return w.find(text) != std::string::npos; });
}

TEST(ModelGenCatalogue, SafeNamesStayInTheirFolder) {
    for (const char* good : {"Prefabs/Weapons/ar_ranger", "Prefabs/Weapons/Sub/a-b_1"})
        EXPECT_TRUE(IsSafeResourceName(good, kWeaponFolder)) << good;
    // Prefabs/WeaponsX/y starts with the same letters as the weapon folder but lies in another
    // one, so comparing the letters without the closing slash would let it through.
    for (const char* bad :
         {"", "Prefabs/Weapons/", "Prefabs/Weapons//x", "Prefabs/Weapons/../x", "Prefabs/Weapons/./x",
          "/Prefabs/Weapons/x", "Prefabs/Armor/x", "Prefabs/UI/MainMenu", "Prefabs/Weapons/x y",
          "Prefabs/Weapons/x\\y", "Prefabs/Weapons/x.json", "Prefabs/Weapons/x/", "Prefabs/WeaponsX/y"})
        EXPECT_FALSE(IsSafeResourceName(bad, kWeaponFolder)) << bad;
    EXPECT_TRUE(IsSafeResourceName("Textures/Skins/soldiers/0", kSkinFolder));
    // Every character here is allowed and the folder is right; the name of 215 characters is
    // refused for its length alone.
    EXPECT_FALSE(IsSafeResourceName("Textures/Skins/" + std::string(200, 'a'), kSkinFolder));
}

TEST(ModelGenCatalogue, ReadsEveryKindWithItsTierAndRefusesBadNames) {
    const fs::path res = test::ScratchFolder("catalogue");
    // The place in a list is the tier, counted from 0: ar_b is second of two, so tier 1 of
    // tierCount 2. The soldiers category has no record in this fixture but still holds place 0,
    // which leaves categoryIndex 1 for legends.
    Write(res, "GameDataBase.json",
          R"({"assaultRifleWeaponDataList": ["Data/Weapon/ar_a", "Data/Weapon/ar_b"],
        "skinDataList": ["Data/SkinCategory/soldiers", "Data/SkinCategory/legends"]})");
    Write(res, "Data/Weapon/ar_a.json",
          R"({"id": "ar_a", "type": "AssaultRifle", "weaponPrefab": "Prefabs/Weapons/ar_a"})");
    Write(res, "Data/Weapon/ar_b.json",
          R"({"id": "ar_b", "type": "AssaultRifle", "weaponPrefab": "Prefabs/Weapons/ar_b",
        "fx": {"deep": ["Prefabs/Effects/MuzzleFlashRifle"]}})");
    Write(res, "Data/Weapon/evil.json",
          R"({"id": "evil", "type": "Melee", "weaponPrefab": "Prefabs/Weapons/../../out"})");
    Write(res, "Data/Weapon/shadow.json",
          R"({"id": "shadow", "type": "Melee", "weaponPrefab": "Prefabs/UI/MainMenu"})");
    Write(res, "Data/Weapon/authored.json",
          R"({"id": "authored", "type": "Melee", "weaponPrefab": "Prefabs/Weapons/authored"})");
    // A template of the same name already stands in the assets tree, so the record that names it
    // must yield a warning and no request.
    Write(res, "Prefabs/Weapons/authored.json", R"({"name": "authored"})");
    Write(res, "Data/Armor/leg_x.json", R"({"id": "leg_x", "type": "Leg", "model": "Prefabs/Armor/leg_x"})");
    // One record feeds two lists: its effect is kept on the projectile and also becomes an effect
    // request. The null impactEffect must be passed over without an error.
    Write(res, "Data/Projectile/p.json", R"({"id": "p", "type": "Missile", "model": "Prefabs/Projectiles/P",
        "projectileEffect": "Prefabs/Effects/RocketSmokeTrail", "projectileSound": "Sounds/Flight",
        "impactEffect": null})");
    // The 7 is not a name and gives no skin, but it still takes place 1, so the next valid entry
    // has skinIndex 2.
    Write(res, "Data/SkinCategory/legends.json", R"({"skinsList": ["Textures/Skins/legends/0", 7,
        "Textures/Skins/legends/1", "Textures/Skins/../../x"]})");

    std::string error;
    std::vector<std::string> warnings;
    const ModelCatalogue c = ReadCatalogue(res, error, warnings);
    ASSERT_EQ(error, "");

    EXPECT_EQ(Names(c.weapons), (std::vector<std::string>{"Prefabs/Weapons/ar_a", "Prefabs/Weapons/ar_b"}));
    EXPECT_EQ(c.weapons[1].type, "AssaultRifle");
    EXPECT_EQ(c.weapons[1].tier, 1);
    EXPECT_EQ(c.weapons[1].tierCount, 2);
    EXPECT_TRUE(Mentions(warnings, "Prefabs/Weapons/../../out"));
    EXPECT_TRUE(Mentions(warnings, "Prefabs/UI/MainMenu"))
        << "a record may not shadow another folder's template";
    EXPECT_TRUE(Mentions(warnings, "Prefabs/Weapons/authored is authored")) << "an authored model wins";

    ASSERT_EQ(c.armor.size(), 1u);
    EXPECT_EQ(c.armor[0].type, "Leg");
    ASSERT_EQ(c.projectiles.size(), 1u);
    EXPECT_EQ(c.projectiles[0].projectileEffect, "Prefabs/Effects/RocketSmokeTrail");
    EXPECT_EQ(c.projectiles[0].projectileSound, "Sounds/Flight");

    // Effects from any field at any depth, plus the two the game always plays.
    EXPECT_EQ(Names(c.effects),
              (std::vector<std::string>{"Prefabs/Effects/HitEffect", "Prefabs/Effects/MuzzleFlashRifle",
                                        "Prefabs/Effects/RocketSmokeTrail", "Prefabs/Effects/WaterSplash"}));
    // The effects come out sorted by name, which makes index 1 MuzzleFlashRifle; the id is the
    // last segment of the resource name.
    EXPECT_EQ(c.effects[1].id, "MuzzleFlashRifle");

    ASSERT_EQ(Names(c.skins),
              (std::vector<std::string>{"Textures/Skins/legends/0", "Textures/Skins/legends/1"}));
    EXPECT_EQ(c.skins[1].type, "legends");
    EXPECT_EQ(c.skins[1].skinIndex, 2) << "the index is the place in skinsList";
    EXPECT_EQ(c.skins[1].categoryIndex, 1);
    EXPECT_TRUE(Mentions(warnings, "Textures/Skins/../../x"));
}

TEST(ModelGenCatalogue, BrokenJsonStopsWithTheFileName) {
    const fs::path res = test::ScratchFolder("broken");
    Write(res, "GameDataBase.json", "{}");
    Write(res, "Data/Weapon/bad.json", R"({"id": "bad", )");
    std::string error;
    std::vector<std::string> warnings;
    const ModelCatalogue c = ReadCatalogue(res, error, warnings);
    EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
    EXPECT_TRUE(c.weapons.empty());

    const fs::path out = test::ScratchFolder("broken-out");
    // GenerateModels reports the same failure by returning false, before it has created anything
    // below the output folder.
    EXPECT_FALSE(GenerateModels(res, out, warnings, error));
    EXPECT_TRUE(fs::is_empty(out)) << "nothing is written when the catalogue cannot be read";
}

TEST(ModelGenCatalogue, HostileRecordsWriteOnlyInsideTheOutputAndUnknownKindsGetStandIns) {
    const fs::path res = test::ScratchFolder("hostile");
    // The database is an array and lists nothing, yet the records below are still found, because
    // the Data folder itself is read.
    Write(res, "GameDataBase.json", "[]");
    Write(res, "Data/Weapon/a.json", R"({"id": "a", "type": "Laser", "weaponPrefab": "Prefabs/Weapons/a"})");
    Write(res, "Data/Weapon/b.json", R"({"weaponPrefab": "Prefabs/Weapons/../../../escaped"})");
    Write(res, "Data/Armor/c.json", R"({"id": "c", "type": "Tail", "model": "Prefabs/Armor/c"})");
    Write(res, "Data/Projectile/d.json", R"({"id": "d", "type": "Arrow", "model": "Prefabs/Projectiles/D",
        "projectileEffect": "Prefabs/Effects/Sparkles"})");
    Write(res, "Data/SkinCategory/pirates.json", R"({"skinsList": ["Textures/Skins/pirates/0"]})");
    Write(res, "Data/Other/e.json", R"([1, 2, {"weaponPrefab": "Prefabs/Weapons/e"}])");

    // The output sits one level below the scratch folder and the walk starts at that scratch
    // folder. From Resources/Prefabs/Weapons the three steps up in b.json would end beside
    // Resources, where the walk would find the file.
    const fs::path out = test::ScratchFolder("hostile-out") / "Resources";
    std::vector<std::string> warnings;
    std::string error;
    ASSERT_TRUE(GenerateModels(res, out, warnings, error)) << error;
    std::vector<std::string> written;
    for (const auto& entry : fs::recursive_directory_iterator(out.parent_path()))
        if (entry.is_regular_file())
            written.push_back(fs::relative(entry.path(), out.parent_path()).generic_string());
    // Directory iteration has no fixed order, so the list is sorted before it is compared.
    std::sort(written.begin(), written.end());
    // The list is exact: a, c and D are written although their types are unknown, b and the array
    // record e leave no file, and HitEffect and WaterSplash appear without a record naming them.
    EXPECT_EQ(written,
              (std::vector<std::string>{
                  "Resources/Prefabs/Armor/c.json", "Resources/Prefabs/Effects/HitEffect.json",
                  "Resources/Prefabs/Effects/Sparkles.json", "Resources/Prefabs/Effects/WaterSplash.json",
                  "Resources/Prefabs/ModelGen.json", "Resources/Prefabs/Projectiles/D.json",
                  "Resources/Prefabs/Weapons/a.json", "Resources/Textures/Skins/pirates/0.png"}));
    for (const char* expected : {"escaped", "\"Laser\" is unknown", "\"Tail\" is unknown",
                                 "\"Arrow\" is unknown", "Sparkles: no effect of that name"})
        EXPECT_TRUE(Mentions(warnings, expected)) << expected;
}

} // namespace
} // namespace modelgen
