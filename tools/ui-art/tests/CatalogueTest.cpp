/*
 * Checks picture names and the catalogue reader against small JSON trees written to a temporary
 * folder. Each reading test fills a TempResources, passes its root to ReadCatalogue and then looks
 * at the returned requests, the error and the warnings. The two outputs mean different things: an
 * error comes with no requests at all, while a warning drops one entry and lets the rest through.
 */
#include "Catalogue.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class TempResources {
public:
    // The process id keeps parallel test runs apart and the counter keeps apart several folders in
    // one run. Anything left by an earlier process with the same id is removed first.
    TempResources()
        : m_root(fs::temp_directory_path() /
                 ("ui-art-catalogue-" + std::to_string(::getpid()) + "-" + std::to_string(++s_count))) {
        fs::remove_all(m_root);
        fs::create_directories(m_root / "Data");
    }
    ~TempResources() { fs::remove_all(m_root); }
    // A file stream does not create folders, so the parents are made first. The stream is a
    // temporary that closes at the end of the statement, so the text is on disk before the reader
    // opens it.
    void Write(const std::string& relative, const std::string& text) const {
        fs::create_directories((m_root / relative).parent_path());
        std::ofstream(m_root / relative) << text;
    }
    const fs::path& Root() const { return m_root; }

private:
    static inline int s_count = 0;
    fs::path m_root;
};

TEST(UiArtCatalogue, SafePictureNames) {
    for (const char* good : {"Sprites/Icons/ar_ranger", "Sprites/Modes/DeathMatch", "Sprites/UI/a-b_1"})
        EXPECT_TRUE(uiart::IsSafePictureName(good)) << good;
    // Covers empty parts, dot segments, a leading slash, another top folder, a blank, a backslash,
    // an extension and a trailing slash.
    for (const char* bad : {"", "Sprites/", "Sprites//x", "Sprites/../x", "Sprites/./x", "/Sprites/x",
                            "Textures/x", "Sprites/x y", "Sprites/x\\y", "Sprites/x.png", "Sprites/x/"})
        EXPECT_FALSE(uiart::IsSafePictureName(bad)) << bad;
}

TEST(UiArtCatalogue, ReadsKindsTypesAndListPlaces) {
    TempResources res;
    // Position in these lists is what is tested: ar_b is second of two, giving tier 1 and
    // tierCount 2, and legends is second, giving categoryIndex 1.
    res.Write("GameDataBase.json", R"({"assaultRifleWeaponDataList": ["Data/Weapon/ar_a", "Data/Weapon/ar_b"],
        "skinDataList": ["Data/SkinCategory/soldiers", "Data/SkinCategory/legends"]})");
    res.Write("Data/Weapon/ar_a.json",
              R"({"id": "ar_a", "type": "AssaultRifle", "icon": "Sprites/Icons/ar_a"})");
    res.Write("Data/Weapon/ar_b.json",
              R"({"id": "ar_b", "type": "AssaultRifle", "icon": "Sprites/Icons/ar_b"})");
    res.Write("Data/Skin/skin_l_2.json",
              R"({"id": "skin_l_2", "icon": "Sprites/Icons/skin_l_2", "SkinIndex": 2,
        "SkinCategory": "Data/SkinCategory/legends"})");
    res.Write("Data/Purchase/gold_pack_x.json", R"({"id": "gold_pack_x", "icon": "Sprites/Icons/gold_pack_x",
        "currencyData": [{"type": "GOLD", "amount": 5}]})");
    // The name climbs out of Sprites, so this entry must be dropped and cause the only warning.
    res.Write("Data/Weapon/evil.json", R"({"id": "evil", "type": "Melee", "icon": "Sprites/../../outside"})");
    // A map takes its name from previewImage and its type from sceneName.
    res.Write("Data/Map/m.json",
              R"({"sceneName": "Quarry", "previewImage": "Sprites/Maps/M", "icon": null})");

    std::string error;
    std::vector<std::string> warnings;
    const auto requests = uiart::ReadCatalogue(res.Root(), error, warnings);
    ASSERT_EQ(error, "");
    // Six files less the rejected one leave five. The assertion stops the test here on a wrong
    // count, before the fixed indexes below could run past the end.
    ASSERT_EQ(requests.size(), 5u); // sorted by name; the null icon names nothing
    EXPECT_EQ(requests[4].name, "Sprites/Maps/M");
    EXPECT_EQ(requests[4].kind, uiart::IconKind::MapPreview);
    EXPECT_EQ(requests[4].type, "Quarry");
    EXPECT_EQ(requests[0].name, "Sprites/Icons/ar_a");
    EXPECT_EQ(requests[0].kind, uiart::IconKind::Weapon);
    EXPECT_EQ(requests[0].type, "AssaultRifle");
    EXPECT_EQ(requests[1].tier, 1);
    EXPECT_EQ(requests[1].tierCount, 2);
    EXPECT_EQ(requests[2].kind, uiart::IconKind::CurrencyPack);
    EXPECT_EQ(requests[2].type, "GOLD");
    EXPECT_EQ(requests[3].kind, uiart::IconKind::Skin);
    EXPECT_EQ(requests[3].type, "legends");
    EXPECT_EQ(requests[3].skinIndex, 2);
    EXPECT_EQ(requests[3].categoryIndex, 1);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Data/Weapon/evil"), std::string::npos);
}

TEST(UiArtCatalogue, BrokenJsonIsAnErrorNamingTheFile) {
    TempResources res;
    res.Write("GameDataBase.json", "{}");
    res.Write("Data/Weapon/broken.json", R"({"id": "broken", )");
    std::string error;
    std::vector<std::string> warnings;
    EXPECT_TRUE(uiart::ReadCatalogue(res.Root(), error, warnings).empty());
    EXPECT_NE(error.find("broken.json"), std::string::npos);

    // The second half breaks the database file itself, in a fresh folder, so the earlier broken
    // file cannot be the cause.
    TempResources empty;
    std::ofstream(empty.Root() / "GameDataBase.json") << "[";
    EXPECT_TRUE(uiart::ReadCatalogue(empty.Root(), error, warnings).empty());
    EXPECT_NE(error.find("GameDataBase.json"), std::string::npos);
}

} // namespace
