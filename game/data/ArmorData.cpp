/*
 * Ties an armour record to the player's saved equipment: equipping stores the id under the piece's
 * body part, and IsEquipped compares that stored id with its own.
 */
#include "game/data/ArmorData.h"

#include "game/Scripts/Localization/CompositeFormat.h"
#include "game/Scripts/Manager/ArmorManager.h"
#include "game/data/ItemPreview.h"
#include "game/data/RecordReader.h"

namespace game {

namespace {

// A format that fails gives an empty string, so the description keeps its two entries.
std::string FormatOne(std::string_view format, FormatArgument arg) {
    return CompositeFormat::Format(format, std::span<const FormatArgument>(&arg, 1)).value_or(std::string());
}

} // namespace

std::vector<std::string> ArmorData::GetDescription() const {
    // Defense is a fraction: 0.25 reads "25.0%".
    return {FormatOne("{0:0.0}%", defense * 100.0f), FormatOne("{0:0.0}", speed)};
}

void ArmorData::Equip() {
    ArmorManager::SavePlayerArmorID(type, id);
    ChangeStatus();
}

bool ArmorData::IsEquipped() const {
    return ArmorManager::GetPlayerArmorID(type) == id;
}

void ArmorData::SelectInArsenalItem() {
    if (ItemPreview* preview = ItemPreview::Current())
        preview->EquipArmor(type, id);
}

void ArmorData::UnEquip() {
    // An empty id marks the part's slot as bare.
    ArmorManager::SavePlayerArmorID(type, "");
    ChangeStatus();
}

void ArmorData::Read(RecordReader& reader) {
    GameItemData::Read(reader);
    reader.Field("model", model);
    reader.Field("type", type);
    reader.Field("defense", defense);
    reader.Field("speed", speed);
}

} // namespace game
