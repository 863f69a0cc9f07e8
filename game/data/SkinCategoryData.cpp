/*
 * Reads a category record and hands out its skin textures by index; an index outside the list gets
 * an empty reference.
 */
#include "game/data/SkinCategoryData.h"

#include "game/data/RecordLoader.h"
#include "game/data/SkinData.h"

namespace game {

engine::ResourceRef SkinCategoryData::GetSkinTexture(int skinIndex) const {
    // With three textures, indices 0 to 2 are answered; -1 and 3 give none.
    if (skinIndex < 0 || static_cast<std::size_t>(skinIndex) >= skinsList.size())
        return {};
    return skinsList[static_cast<std::size_t>(skinIndex)];
}

void SkinCategoryData::Read(RecordReader& reader) {
    reader.Field("SkinCategory", SkinCategory);
    reader.Field("SkintCategoryIcon", SkintCategoryIcon);
    reader.References("skinsDataList", skinsDataList);
    reader.Field("skinsList", skinsList);
}

} // namespace game
