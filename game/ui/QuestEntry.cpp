/*
 * Registers QuestEntry as a component and gives it its destructor.
 */
#include "game/ui/QuestEntry.h"

#include "engine/core/ComponentRegistry.h"

namespace game {

QUARRION_REGISTER_COMPONENT(QuestEntry)

QuestEntry::~QuestEntry() = default;

} // namespace game
