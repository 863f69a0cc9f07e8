/*
 * Assembles the lobby scene in code: services, camera and backdrop, the UI prefabs on one canvas,
 * and finally the LobbySceneManager that ties them together. Placed prefabs are kept as pointers
 * that may be null, and the steps that use them check for that, so the lobby is still built when
 * one of them is absent. The manager is wired last because its fields are handles to components
 * inside the prefabs placed before it.
 */
#include "game/scenes/LobbySceneBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/Scripts/Manager/AchievementsManager.h"
#include "game/Scripts/Manager/DailyRewardManager.h"
#include "game/Scripts/Manager/LuckyBoxManager.h"
#include "game/Scripts/Manager/OffersManager.h"
#include "game/Scripts/Manager/QuestManager.h"
#include "game/Scripts/Manager/RewardBoxManager.h"
#include "game/Scripts/Manager/TimeManager.h"
#include "game/Scripts/Manager/TimeRewardManager.h"
#include "game/Scripts/Util/CoroutineActions.h"
#include "game/binding/CollectorScript.h"
#include "game/scenes/LobbyBackdrop.h"
#include "game/scenes/MapSceneBuilder.h"
#include "game/scenes/SceneParts.h"
#include "game/session/LobbySceneManager.h"
#include "game/ui/ConnectionFailedViewUI.h"
#include "game/ui/CurrencyViewUI.h"
#include "game/ui/ExitGameDialog.h"
#include "game/ui/LoadingViewUI.h"
#include "game/ui/QuestViewUI.h"
#include "game/ui/RewardBoxEntity.h"
#include "game/ui/RewardLevelDialog.h"
#include "game/ui/SettingsMenuUI.h"

namespace game {
namespace {

// Gives an empty handle when the object is null or holds no such component, so callers can pass on
// the result of Place unchecked.
template <class T> engine::Handle<T> ComponentOf(engine::GameObject* object) {
    T* component = object != nullptr ? object->GetComponentInChildren<T>(true) : nullptr;
    return component != nullptr ? component->template GetHandleAs<T>() : engine::Handle<T>{};
}

// A widget of one of the lobby's side columns (right or left), `fromTop` units below the top.
void PlaceAtTheSide(engine::GameObject* object, bool right, float fromTop) {
    auto* rect = object != nullptr ? object->GetComponent<engine::RectTransform>() : nullptr;
    if (rect == nullptr)
        return;
    const float x = right ? 1.0f : 0.0f;
    // Anchors and pivot share the same top corner, so the offset runs from the canvas corner to
    // the widget's own corner. On the right, fromTop 200 gives (-40, -200): 40 units in from the
    // edge and 200 down.
    rect->anchorMin = rect->anchorMax = glm::vec2(x, 1.0f);
    rect->pivot = glm::vec2(x, 1.0f);
    rect->anchoredPosition = glm::vec2(right ? -40.0f : 40.0f, -fromTop);
}

// Sets up the main camera with its orbit, and the arena it looks at.
void BuildBackdrop() {
    auto arena = MapSceneBuilder::Arena(std::string(LobbySceneBuilder::kBackdropArena));
    auto camera = engine::CreateGameObject("Main Camera");
    camera->SetTag(std::string(engine::Camera::kMainCameraTag));
    camera->AddComponent<engine::Camera>().fieldOfView = 55.0f;
    auto& backdrop = camera->AddComponent<LobbyBackdrop>();
    // The camera already exists at this point, so a lobby whose arena does not load still has one,
    // circling with LobbyBackdrop's default values.
    if (!arena)
        return;
    ArenaSceneBuilder::Build(*arena);
    const glm::vec3 size(arena->arena.Size());
    // Fits the orbit to the arena, taken to start at the origin. A size of 40 x 10 x 30 gives the
    // centre (20, 2, 15), a radius of 40 * 0.62 = 24.8 and a height of 16, which puts the camera
    // at y = 18 because the height is added to the centre. The factor 0.62 is more than half, so
    // the circle passes outside the middle of the arena's longer sides.
    backdrop.centre = glm::vec3(size.x * 0.5f, 2.0f, size.z * 0.5f);
    backdrop.radius = std::max(size.x, size.z) * 0.62f;
    backdrop.height = size.y * 1.6f;
}

} // namespace

// Order matters in three places: services come before the UI, widgets are placed before they are
// searched for or moved, and the LobbySceneManager comes after everything it refers to.
void LobbySceneBuilder::Build(engine::Scene&) {
    // The services first: the timers before anything that reads them.
    auto services = engine::CreateGameObject("Services");
    services->AddComponent<TimeManager>();
    services->AddComponent<CoroutineActions>();
    services->AddComponent<DailyRewardManager>();
    services->AddComponent<TimeRewardManager>();
    services->AddComponent<RewardBoxManager>();
    services->AddComponent<QuestManager>();
    services->AddComponent<AchievementsManager>();
    services->AddComponent<OffersManager>();
    services->AddComponent<LuckyBoxManager>();

    BuildBackdrop();

    engine::GameObject& canvas = SceneParts::MakeCanvas();
    engine::Transform& root = canvas.GetTransform();
    engine::GameObject* mainMenu = SceneParts::Place(kMainMenu, root);
    engine::GameObject* rewardBox = SceneParts::Place("Prefabs/UI/Rewards/RewardBox", root);
    engine::GameObject* luckyBoxButton = SceneParts::Place("Prefabs/UI/LuckyBox/LuckyBoxObject", root);
    SceneParts::Place("Prefabs/UI/Offers/OffersMenu", root);
    // Searched for by name in the whole canvas, so this has to follow the placing of the prefab
    // that contains it.
    if (engine::GameObject* offers = SceneParts::FindInTree(canvas, "OpenOffers"))
        PlaceAtTheSide(offers, true, 200.0f);
    // The three side widgets are spaced by hand: 200 and 440 below the top on the right, 540 on
    // the left. A change in the size of one may call for new offsets.
    PlaceAtTheSide(luckyBoxButton, true, 440.0f);
    PlaceAtTheSide(rewardBox, false, 540.0f);

    SceneParts::Place(kMapMenu, root);
    SceneParts::Place(kProfileMenu, root);
    engine::GameObject* settings = SceneParts::Place(kSettingsMenu, root);
    SceneParts::Place("Prefabs/UI/Rewards/RewardView", root);
    engine::GameObject* quests = SceneParts::Place("Prefabs/UI/Quests/QuestView", root);
    SceneParts::Place("Prefabs/UI/Quests/AchievementsMenu", root);
    // Opened by its lobby button.
    if (engine::GameObject* luckyBox = SceneParts::Place("Prefabs/UI/LuckyBox/LuckyBox", root))
        luckyBox->SetActive(false);
    SceneParts::Place("Prefabs/UI/Rewards/RewardBoxDialog", root);
    engine::GameObject* levelDialog = SceneParts::Place("Prefabs/UI/Rewards/RewardLevelDialog", root);
    engine::GameObject* exitDialog = SceneParts::Place(kExitGameDialog, root);
    engine::GameObject* failed = SceneParts::Place(kConnectionFailedView, root);
    engine::GameObject* loading = SceneParts::Place(kLoadingView, root);
    // Placed under the canvas like the others and then detached, so it ends up as a root object of
    // its own.
    if (auto dialogs = SceneParts::Place("Prefabs/UI/DialogSystem", root); dialogs != nullptr)
        dialogs->GetTransform().SetParent(nullptr, false);
    services->AddComponent<CollectorScript>();

    // The manager receives handles, which simply stay empty for a view that could not be placed.
    auto& lobby = engine::CreateGameObject("LobbySceneManager")->AddComponent<LobbySceneManager>();
    lobby.rewardLevelDialog = ComponentOf<RewardLevelDialog>(levelDialog);
    lobby.exitDialog = ComponentOf<ExitGameDialog>(exitDialog);
    lobby.loadingView = ComponentOf<LoadingViewUI>(loading);
    lobby.connectionFailedView = ComponentOf<ConnectionFailedViewUI>(failed);
    lobby.settingsMenu = ComponentOf<SettingsMenuUI>(settings);
    lobby.rewardBox = ComponentOf<RewardBoxEntity>(rewardBox);
    // All the buttons below live inside the main menu, so without it none of them can be looked up
    // and the manager's button fields keep their defaults.
    if (mainMenu != nullptr) {
        lobby.mainMenu = mainMenu->GetHandle();
        lobby.battleButton = SceneParts::FindButton(*mainMenu, "BattleButton");
        lobby.mapButton = SceneParts::FindButton(*mainMenu, "MapButton");
        lobby.profileButton = SceneParts::FindButton(*mainMenu, "ProfileButton");
        lobby.settingsButton = SceneParts::FindButton(*mainMenu, "SettingsButton");
        lobby.rewardsButton = SceneParts::FindButton(*mainMenu, "RewardsButton");
        lobby.achievementsButton = SceneParts::FindButton(*mainMenu, "AchievementsButton");
        lobby.leaderboardButton = SceneParts::FindButton(*mainMenu, "LeaderboardButton");
        lobby.exitButton = SceneParts::FindButton(*mainMenu, "ExitButton");
        auto questsButton = SceneParts::FindButton(*mainMenu, "QuestsButton");
        // Needs both the quest view and the button; with just one of them the two are left
        // unconnected.
        if (auto* view = quests != nullptr ? quests->GetComponent<QuestViewUI>() : nullptr;
            view && questsButton)
            view->SetOpenButton(*questsButton);
        // The arsenal, the shop and the leaderboard come with their own menus; until then their
        // buttons are not offered.
        for (const char* name : {"ArsenalButton", "ShopButton", "LeaderboardButton"})
            if (engine::GameObject* button = SceneParts::FindInTree(*mainMenu, name))
                button->SetActive(false);
        // The currency display has a shop button of its own, hidden as long as no openShopAction
        // is set. The test is made once, while the scene is built, so an action set afterwards
        // does not bring the button back here.
        if (auto* currency = mainMenu->GetComponentInChildren<CurrencyViewUI>(true))
            if (engine::Button* shop = currency->shopButton.Get();
                shop != nullptr && !CurrencyViewUI::openShopAction)
                shop->GetGameObject().SetActive(false);
    } else {
        // Reported as an error but not fatal: the services, the backdrop and the other views are
        // already in place.
        engine::log::Error("scenes", "the lobby has no main menu");
    }
}

} // namespace game
