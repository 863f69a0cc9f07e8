/*
 * Fills one currency's record: type, starting amount and icon reference.
 */
#include "game/data/CurrencyData.h"

#include "game/data/RecordReader.h"

namespace game {

void CurrencyData::Read(RecordReader& reader) {
    reader.Field("type", type);
    reader.Field("initAmount", initAmount);
    reader.Field("icon", icon);
}

} // namespace game
