/*
 * Fills the component registry with the types that templates look up by name. Register() first
 * lets the rewards, lucky box, offers and lobby groups add their own types, then adds the dialog,
 * quest, achievement and match room types directly. It has to run before a template that refers to
 * these names is built.
 */
#include "game/scenes/SceneComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/Scripts/Util/CanvasUtil.h"
#include "game/hud/ExitMatchDialog.h"
#include "game/hud/PlayerUI.h"
#include "game/session/RoomPlayersManager.h"
#include "game/session/RoomSceneManager.h"
#include "game/session/SpawnAreaEntity.h"
#include "game/ui/AchievementsEntry.h"
#include "game/ui/AchievementsMenuUI.h"
#include "game/ui/DialogBase.h"
#include "game/ui/DialogBaseHyper.h"
#include "game/ui/DialogBuilderHyper.h"
#include "game/ui/DialogDirector.h"
#include "game/ui/DialogView.h"
#include "game/ui/LobbyUiComponents.h"
#include "game/ui/LuckyBoxUiComponents.h"
#include "game/ui/OffersUiComponents.h"
#include "game/ui/QuestEntry.h"
#include "game/ui/QuestViewUI.h"
#include "game/ui/RewardsUiComponents.h"
#include "game/ui/WaitView.h"

namespace game {

void SceneComponents::Register() {
    RewardsUiComponents::Register();
    LuckyBoxUiComponents::Register();
    OffersUiComponents::Register();
    LobbyUiComponents::Register();
    // Each string is the lookup key and has to match the name written in the templates; renaming a
    // class does not require changing its key, but changing a key breaks the templates that use
    // the old one. A new component used by a template needs an entry here, in one of the groups
    // above, or its own registration.
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<DialogBase>("DialogBase");
    registry.Register<DialogBaseHyper>("DialogBaseHyper");
    registry.Register<DialogBuilderHyper>("DialogBuilderHyper");
    registry.Register<DialogDirector>("DialogDirector");
    registry.Register<DialogView>("DialogView");
    registry.Register<WaitView>("WaitView");
    registry.Register<QuestViewUI>("QuestViewUI");
    registry.Register<QuestEntry>("QuestEntry");
    registry.Register<AchievementsMenuUI>("AchievementsMenuUI");
    registry.Register<AchievementsEntry>("AchievementsEntry");
    registry.Register<CanvasUtil>("CanvasUtil");
    registry.Register<RoomSceneManager>("RoomSceneManager");
    registry.Register<RoomPlayersManager>("RoomPlayersManager");
    registry.Register<SpawnAreaEntity>("SpawnAreaEntity");
    registry.Register<PlayerUI>("PlayerUI");
    registry.Register<ExitMatchDialog>("ExitMatchDialog");
}

} // namespace game
