/*
 * Checks that equipping an item writes its slot's key to the store and flushes it at once, that
 * IsEquipped() answers from that state, and that Equip() and UnEquip() each raise OnChangeStatus
 * once. What the lobby character would show goes to a recording preview instead. The tests read
 * the store's keys by their literal names, so renaming a key breaks them as it would break saved
 * profiles.
 */
#include "CatalogueFixture.h"
#include "game/Scripts/Manager/ArmorManager.h"
#include "game/Scripts/Manager/WeaponManager.h"

using game::BodyPartType;
using WeaponType = game::WeaponData::WeaponType;

namespace {

// Writes down each preview call as a line of text, so a test can compare both the calls and their
// order.
class RecordingPreview : public game::ItemPreview {
public:
    void ShowArsenalWeapon(const engine::ResourceRef& weaponPrefab) override {
        calls.push_back("weapon " + weaponPrefab.name);
    }
    void EquipArmor(BodyPartType part, std::string_view id) override {
        calls.push_back("armor " + game::EnumName(part) + " " + std::string(id));
    }
    void SetViewSkin(int categoryIndex, int skinIndex) override {
        calls.push_back("skin " + std::to_string(categoryIndex) + " " + std::to_string(skinIndex));
    }
    std::vector<std::string> calls;
};

} // namespace

class ItemEquipTest : public CatalogueFixture {
protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        WriteCatalogue({});
        game::ItemPreview::Use(&preview_);
    }
    // The handler holds this, so the item must not raise its event after the fixture is gone.
    void CountRaises(game::GameItemData& item) {
        item.OnChangeStatus.Subscribe([this] { ++raised_; });
    }
    RecordingPreview preview_;
    int raised_ = 0;
};

TEST_F(ItemEquipTest, WeaponsEquipAndUnequipTheirSlotKeyDurably) {
    const auto& catalogue = game::GameDataBase::Instance();
    auto sniper = catalogue.sniperRifleWeaponDataList.at(1);
    auto firstSniper = catalogue.sniperRifleWeaponDataList.at(0);
    CountRaises(*sniper);
    EXPECT_TRUE(firstSniper->IsEquipped()); // a slot never written reads as its first weapon
    EXPECT_FALSE(sniper->IsEquipped());

    sniper->Equip();
    EXPECT_EQ(Store().GetString("PLAYER_WEAPON_KEY_SniperRifle"), "SniperRifle_1");
    EXPECT_FALSE(Store().HasPendingWrites());
    EXPECT_TRUE(sniper->IsEquipped());
    EXPECT_FALSE(firstSniper->IsEquipped());

    sniper->UnEquip();
    // Unequipping stores an empty string and keeps the key. Removing the key would make the slot
    // read as never written, and the first weapon would count as equipped again.
    EXPECT_TRUE(Store().HasKey("PLAYER_WEAPON_KEY_SniperRifle"));
    EXPECT_EQ(Store().GetString("PLAYER_WEAPON_KEY_SniperRifle", "?"), "");
    EXPECT_FALSE(Store().HasPendingWrites());
    EXPECT_FALSE(sniper->IsEquipped());
    EXPECT_FALSE(firstSniper->IsEquipped());
    EXPECT_EQ(raised_, 2);

    sniper->SelectInArsenalItem();
    EXPECT_EQ(preview_.calls, (std::vector<std::string>{"weapon "})); // the fixture's weapons have no model
}

TEST_F(ItemEquipTest, ArmourEquipsItsBodyPartKey) {
    auto helmet = game::GameDataBase::Instance().headArmorDataList.at(1);
    CountRaises(*helmet);
    EXPECT_FALSE(helmet->IsEquipped());
    helmet->Equip();
    EXPECT_EQ(Store().GetString("PLAYER_ARMOR_KEY_Head"), "Head_1");
    EXPECT_FALSE(Store().HasPendingWrites());
    EXPECT_TRUE(helmet->IsEquipped());
    // One entry per body part, head first. Parts never written read as empty, with no first item
    // worn by default as there is for weapons.
    EXPECT_EQ(game::ArmorManager::GetArmorIDArray(), (std::vector<std::string>{"Head_1", "", "", ""}));
    helmet->UnEquip();
    EXPECT_EQ(Store().GetString("PLAYER_ARMOR_KEY_Head", "?"), "");
    EXPECT_FALSE(helmet->IsEquipped());
    EXPECT_EQ(raised_, 2);
    helmet->SelectInArsenalItem();
    EXPECT_EQ(preview_.calls, (std::vector<std::string>{"armor Head Head_1"}));
}

TEST_F(ItemEquipTest, SkinsStoreTheirIndexAndCategoryAndUnequipToNone) {
    const auto& category = game::GameDataBase::Instance().skinDataList.at(0);
    auto skin = category->skinsDataList.at(2);
    auto defaultSkin = category->skinsDataList.at(1);
    CountRaises(*skin);
    EXPECT_EQ(skin->GetTitle(), "Soldiers - 2");
    EXPECT_TRUE(skin->GetDescription().empty());
    EXPECT_TRUE(defaultSkin->IsEquipped()); // a new profile wears category 0, skin 1

    skin->Equip();
    EXPECT_EQ(Store().GetInt("PLAYER_SKIN_KEY"), 2);
    // 0 is also a valid category, so the odd fallback -7 shows that the value was really written.
    EXPECT_EQ(Store().GetInt("PLAYER_SKIN_TYPE_KEY", -7), 0);
    EXPECT_FALSE(Store().HasPendingWrites());
    EXPECT_TRUE(skin->IsEquipped());
    EXPECT_FALSE(defaultSkin->IsEquipped());
    // A skin is shown by Equip() itself; the armour test above sees a preview call only from
    // SelectInArsenalItem().
    EXPECT_EQ(preview_.calls, (std::vector<std::string>{"skin 0 2"}));

    skin->UnEquip();
    EXPECT_EQ(Store().GetInt("PLAYER_SKIN_KEY"), -1);
    EXPECT_EQ(Store().GetInt("PLAYER_SKIN_TYPE_KEY"), -1);
    // The stored -1 is not the same as a new profile: even the default skin 1 no longer counts as
    // worn.
    for (const auto& any : category->skinsDataList)
        EXPECT_FALSE(any->IsEquipped()) << any->id;
    EXPECT_EQ(raised_, 2);
}

TEST_F(ItemEquipTest, WithoutALobbyCharacterBrowsingShowsNothingAndFailsNothing) {
    game::ItemPreview::Use(nullptr);
    const auto& catalogue = game::GameDataBase::Instance();
    catalogue.meleeWeaponDataList.at(0)->SelectInArsenalItem();
    catalogue.legsArmorDataList.at(0)->SelectInArsenalItem();
    catalogue.skinDataList.at(0)->skinsDataList.at(0)->Equip();
    EXPECT_TRUE(preview_.calls.empty());
    EXPECT_EQ(Store().GetInt("PLAYER_SKIN_KEY"), 0);
}
