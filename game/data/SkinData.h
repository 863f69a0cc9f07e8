#pragma once
// A buyable character look: texture SkinIndex of its category. Equipping stores (skin index,
// category index) in the profile; unequipping stores -1 for both.

#include "game/data/GameItemData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class RecordReader;
class SkinCategoryData;

class SkinData : public GameItemData {
public:
    static constexpr std::string_view kKind = "SkinData";

    int32_t SkinIndex = 0;
    std::weak_ptr<SkinCategoryData> SkinCategory; // the category lists its skins; this points back

    // The category key and the skin index, "{0} - {1}".
    std::string GetTitle() const override;
    std::vector<std::string> GetDescription() const override { return {}; }
    void Equip() override;
    bool IsEquipped() const override;
    void SelectInArsenalItem() override;
    void UnEquip() override;

    // The category's index, -1 without a category.
    int32_t CategoryIndex() const;

    void Read(RecordReader& reader);
};

} // namespace game
