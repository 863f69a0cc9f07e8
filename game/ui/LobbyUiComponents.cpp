/*
 * Registers the lobby's view components, and LocalizedText with them, in the shared component
 * registry under fixed names. Everything happens in one call, which has to come before the first
 * lobby template is loaded in a program that names none of these types itself.
 */
#include "game/ui/LobbyUiComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/ui/ConnectionFailedViewUI.h"
#include "game/ui/CurrencyViewUI.h"
#include "game/ui/ExitGameDialog.h"
#include "game/ui/LicencesDialogUI.h"
#include "game/ui/LoadingViewUI.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/MainMenuUI.h"
#include "game/ui/MapEntry.h"
#include "game/ui/MapMenuUI.h"
#include "game/ui/ModeEntry.h"
#include "game/ui/PlayerInfoView.h"
#include "game/ui/ProfileEntry.h"
#include "game/ui/ProfileMenuUI.h"
#include "game/ui/SelectedMapCard.h"
#include "game/ui/SettingsMenuUI.h"
#include "game/ui/TermOfUseDialog.h"

namespace game {

void LobbyUiComponents::Register() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Instance();
    // The string is the name a template knows the component by, so it has to stay the same when a
    // class is renamed. A new lobby view needs its own line here, or its template depends on some
    // other code registering the type.
    registry.Register<MainMenuUI>("MainMenuUI");
    registry.Register<SelectedMapCard>("SelectedMapCard");
    registry.Register<PlayerInfoView>("PlayerInfoView");
    registry.Register<CurrencyViewUI>("CurrencyViewUI");
    registry.Register<ProfileMenuUI>("ProfileMenuUI");
    registry.Register<ProfileEntry>("ProfileEntry");
    registry.Register<SettingsMenuUI>("SettingsMenuUI");
    registry.Register<LicencesDialogUI>("LicencesDialogUI");
    registry.Register<ExitGameDialog>("ExitGameDialog");
    registry.Register<MapMenuUI>("MapMenuUI");
    registry.Register<ModeEntry>("ModeEntry");
    registry.Register<MapEntry>("MapEntry");
    registry.Register<LoadingViewUI>("LoadingViewUI");
    registry.Register<ConnectionFailedViewUI>("ConnectionFailedViewUI");
    registry.Register<TermOfUseDialog>("TermOfUseDialog");
    registry.Register<LocalizedText>("LocalizedText");
}

} // namespace game
