/*
 * Fills a currency amount from its record, type and number.
 */
#include "game/data/Currency.h"

#include "game/data/RecordReader.h"

namespace game {

void Currency::Read(RecordReader& reader) {
    reader.Field("type", type);
    reader.Field("amount", amount);
}

} // namespace game
