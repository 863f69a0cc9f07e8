/*
 * Registers the component types of the rewards UI, together with LocalizedText, in one explicit
 * call on the shared component registry.
 */
#include "game/rewardsui/RewardsUiComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/rewardsui/LevelRewardEntry.h"
#include "game/rewardsui/RewardBoxDialog.h"
#include "game/rewardsui/RewardBoxEntity.h"
#include "game/rewardsui/RewardBuilder.h"
#include "game/rewardsui/RewardEntry.h"
#include "game/rewardsui/RewardLevelDialog.h"
#include "game/rewardsui/RewardViewUI.h"
#include "game/ui/LocalizedText.h"

namespace game {

void RewardsUiComponents::Register() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Instance();
    // The names are plain strings that the compiler does not compare with the types, so a renamed
    // class needs its string here looked at as well.
    registry.Register<RewardViewUI>("RewardViewUI");
    registry.Register<RewardEntry>("RewardEntry");
    registry.Register<RewardBoxEntity>("RewardBoxEntity");
    registry.Register<RewardBoxDialog>("RewardBoxDialog");
    registry.Register<RewardLevelDialog>("RewardLevelDialog");
    registry.Register<LevelRewardEntry>("LevelRewardEntry");
    registry.Register<RewardBuilder>("RewardBuilder");
    registry.Register<LocalizedText>("LocalizedText");
}

} // namespace game
