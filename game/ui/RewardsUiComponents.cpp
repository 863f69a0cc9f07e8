/*
 * Puts eight component types into the shared ComponentRegistry by name. Nothing here runs by
 * itself at start-up, so Register() has to be called before a template that uses these types is
 * loaded. The strings are independent of the C++ class names, so renaming a class leaves them as
 * they are.
 */
#include "game/ui/RewardsUiComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/ui/LevelRewardEntry.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/RewardBoxDialog.h"
#include "game/ui/RewardBoxEntity.h"
#include "game/ui/RewardBuilder.h"
#include "game/ui/RewardEntry.h"
#include "game/ui/RewardLevelDialog.h"
#include "game/ui/RewardViewUI.h"

namespace game {

void RewardsUiComponents::Register() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Instance();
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
