/*
 * Reads the fields shared by all items; derived records call this Read first.
 */
#include "game/data/BaseItemData.h"

#include "game/data/RecordReader.h"

namespace game {

void BaseItemData::Read(RecordReader& reader) {
    reader.Field("id", id);
    reader.Field("title", title);
    reader.Field("texture", texture);
    reader.Field("icon", icon);
}

} // namespace game
