/*
 * Fills an achievement row by letting the base draw the shared parts and then adding the title.
 */
#include "game/ui/AchievementsEntry.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"

namespace game {

QUARRION_REGISTER_COMPONENT(AchievementsEntry)

AchievementsEntry::~AchievementsEntry() = default;

void AchievementsEntry::Show(const ProgressEntryState& state) {
    ProgressEntry::Show(state);
    ShowText(tiitleText.Get(), state.titleKey, true);
}

void AchievementsEntry::DeclareFields(engine::FieldVisitor& v) {
    // Without the base call the inherited fields would go undeclared.
    ProgressEntry::DeclareFields(v);
    v.Field("tiitleText", tiitleText);
}

} // namespace game
