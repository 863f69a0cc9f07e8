#pragma once
// A tab of skins: its title and icon, the buyable skins and the character textures they index.
// SkinCategoryIndex is the category's position in the catalogue's skinDataList, set when the
// catalogue loads (-1 for a category the catalogue does not list).

#include "engine/core/FieldVisitor.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class RecordReader;
class SkinData;

class SkinCategoryData {
public:
    static constexpr std::string_view kKind = "SkinCategoryData";

    std::string SkinCategory; // localization key of the tab title
    int32_t SkinCategoryIndex = -1;
    engine::ResourceRef SkintCategoryIcon;
    std::vector<std::shared_ptr<SkinData>> skinsDataList;
    std::vector<engine::ResourceRef> skinsList; // by skin index

    // The texture of skin `skinIndex`, or none outside the list.
    engine::ResourceRef GetSkinTexture(int skinIndex) const;

    void Read(RecordReader& reader);
};

} // namespace game
