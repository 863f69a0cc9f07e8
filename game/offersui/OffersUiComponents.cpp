/*
 * Registers the offers manager, the offers menu and the localized text with the component
 * registry, each under the name by which it can be looked up.
 */
#include "game/offersui/OffersUiComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/Scripts/Manager/OffersManager.h"
#include "game/offersui/OffersMenuUI.h"
#include "game/ui/LocalizedText.h"

namespace game {

void OffersUiComponents::Register() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Instance();
    registry.Register<OffersManager>("OffersManager");
    registry.Register<OffersMenuUI>("OffersMenuUI");
    registry.Register<LocalizedText>("LocalizedText");
}

} // namespace game
