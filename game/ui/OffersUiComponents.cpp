/*
 * Adds three component types to the shared registry under fixed names; call Register() before
 * loading anything that looks these types up by name.
 */
#include "game/ui/OffersUiComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/Scripts/Manager/OffersManager.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/OffersMenuUI.h"

namespace game {

void OffersUiComponents::Register() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Instance();
    registry.Register<OffersManager>("OffersManager");
    registry.Register<OffersMenuUI>("OffersMenuUI");
    registry.Register<LocalizedText>("LocalizedText");
}

} // namespace game
