/*
 * Puts four component types into the engine's ComponentRegistry, each under its class name as a
 * string, so Register() has to run before anything looks one of these names up there.
 */
#include "game/ui/LuckyBoxUiComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/Scripts/Manager/LuckyBoxEntity.h"
#include "game/Scripts/Manager/LuckyBoxManager.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/LuckyBoxUI.h"

namespace game {

void LuckyBoxUiComponents::Register() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Instance();
    registry.Register<LuckyBoxManager>("LuckyBoxManager");
    registry.Register<LuckyBoxUI>("LuckyBoxUI");
    registry.Register<LuckyBoxEntity>("LuckyBoxEntity");
    registry.Register<LocalizedText>("LocalizedText");
}

} // namespace game
