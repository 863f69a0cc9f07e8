#pragma once
// How an item row of the arsenal shows an item. Selected is a menu highlight only; the others are
// derived from the owned list and the equipped slots (GameItemData::GetEntryState).

#include <cstdint>

namespace game {

enum class EntryState : int32_t { Default = 0, Purchased = 1, Selected = 2, Equipped = 3 };

} // namespace game
