/*
 * Keeps the worn skin as two PlayerPrefs integers, the skin index and the category index, which
 * equipping and unequipping write together and save before calling ChangeStatus. Whether a skin is
 * worn is read back from those integers, so no flag in the record has to be kept in step. The
 * category is reached through a weak pointer that is locked at each use.
 */
#include "game/data/SkinData.h"

#include "game/Scripts/Localization/CompositeFormat.h"
#include "game/data/ItemPreview.h"
#include "game/data/PlayerProfileKeys.h"
#include "game/data/RecordLoader.h"
#include "game/data/SkinCategoryData.h"
#include "game/persistence/PlayerPrefs.h"

namespace game {

std::string SkinData::GetTitle() const {
    const auto category = SkinCategory.lock();
    const FormatArgument args[] = {category != nullptr ? category->SkinCategory : std::string(), SkinIndex};
    return CompositeFormat::Format("{0} - {1}", args).value_or(std::string());
}

int32_t SkinData::CategoryIndex() const {
    const auto category = SkinCategory.lock();
    return category != nullptr ? category->SkinCategoryIndex : -1;
}

void SkinData::Equip() {
    PlayerPrefs::SetInt(PlayerProfileKeys::PlayerSkinKey, SkinIndex);
    PlayerPrefs::SetInt(PlayerProfileKeys::PlayerSkinTypeKey, CategoryIndex());
    PlayerPrefs::Save();
    // There may be no preview at the moment; the choice is already saved by then, so equipping
    // does not depend on one.
    if (ItemPreview* preview = ItemPreview::Current())
        preview->SetViewSkin(CategoryIndex(), SkinIndex);
    ChangeStatus();
}

bool SkinData::IsEquipped() const {
    // Both numbers must match, because skin indices repeat between categories: skin 2 of category
    // 0 is not skin 2 of category 1.
    return PlayerPrefs::GetInt(PlayerProfileKeys::PlayerSkinKey, PlayerProfileKeys::kDefaultSkinIndex) ==
               SkinIndex &&
           PlayerPrefs::GetInt(PlayerProfileKeys::PlayerSkinTypeKey, PlayerProfileKeys::kDefaultSkinType) ==
               CategoryIndex();
}

void SkinData::SelectInArsenalItem() {
    if (ItemPreview* preview = ItemPreview::Current())
        preview->SetViewSkin(CategoryIndex(), SkinIndex);
}

void SkinData::UnEquip() {
    PlayerPrefs::SetInt(PlayerProfileKeys::PlayerSkinKey, PlayerProfileKeys::kNoSkin);
    PlayerPrefs::SetInt(PlayerProfileKeys::PlayerSkinTypeKey, PlayerProfileKeys::kNoSkin);
    PlayerPrefs::Save();
    ChangeStatus();
}

void SkinData::Read(RecordReader& reader) {
    GameItemData::Read(reader);
    reader.Field("SkinIndex", SkinIndex);
    reader.Reference("SkinCategory", SkinCategory);
}

} // namespace game
