// The loading view: a hint, the joined map's picture and name or the lobby picture, the bar filled
// over one second of physics steps, and the cancel button that abandons the join.
#include "LobbyScene.h"
#include "engine/net/NetworkRunner.h"
#include "engine/ui/UiImage.h"
#include "game/data/GameDataBase.h"
#include "game/session/FusionManager.h"
#include "game/ui/LoadingViewUI.h"

#include <set>

namespace {

// Runs the loading view in a headless lobby built anew for each test. The fixture places the
// template, then a test stores a catalogue map in the static CurrentMapData or leaves it unset,
// calls Show and steps the driver before it reads widgets. The map has to be stored before Show,
// since it decides the picture, the name label, the cancel button and whether the bar fills by
// time. CatalogueMap returns null for a name the catalogue lacks.
std::shared_ptr<game::MapData> CatalogueMap(std::string_view name) {
    for (const auto& map : game::GameDataBase::Instance().mapsDataList)
        if (map && map->mapName == name)
            return map;
    return nullptr;
}

class LoadingView : public ::testing::Test {
protected:
    void SetUp() override { view = &scene.PlaceView<game::LoadingViewUI>("Prefabs/UI/Lobby/LoadingView"); }
    std::string Background() const { return view->backgroundImage->sprite.name; }

    lobbyui::LobbyScene scene;
    game::LoadingViewUI* view = nullptr;
};

TEST_F(LoadingView, JoiningAMapShowsItsPictureAndNameAHintAndFillsTheBarInAboutOneSecond) {
    game::FusionManager::CurrentMapData = CatalogueMap("Foundry");
    ASSERT_NE(game::FusionManager::CurrentMapData, nullptr);
    EXPECT_FALSE(view->IsVisible());
    view->Show();
    scene.driver.RunFrames(1);
    EXPECT_EQ(Background(), "Sprites/Maps/FoundryLoading");
    EXPECT_TRUE(view->labelNameMap->ActiveInHierarchy());
    EXPECT_EQ(view->nameMapText->text, "Foundry");
    EXPECT_TRUE(view->cancelButton->GetGameObject().ActiveInHierarchy());
    std::set<std::string> hints;
    // The hint is picked at random, so the test accepts whichever of the 14 translated hints turns
    // up.
    for (int i = 1; i <= 14; ++i)
        hints.insert(game::LocalizationManager::Localize("hint" + std::to_string(i)));
    EXPECT_EQ(hints.count(view->hintText->text), 1u) << view->hintText->text;

    // One frame of 1/30 s leaves the bar near 0.03. The runs of 0.5, 0.4 and 0.2 s bring it to
    // about 0.53, 0.93 and past 1, where it stops at exactly 1. The 0.06 tolerance covers that
    // first frame and step rounding.
    EXPECT_LT(view->Progress(), 0.1f);
    scene.driver.RunSeconds(0.5);
    EXPECT_NEAR(view->Progress(), 0.5f, 0.06f);
    scene.driver.RunSeconds(0.4);
    EXPECT_LT(view->Progress(), 1.0f);
    scene.driver.RunSeconds(0.2);
    EXPECT_FLOAT_EQ(view->Progress(), 1.0f);
}

TEST_F(LoadingView, WithoutAMapTheLobbyPictureShowsAndTheStartSceneDrivesTheBar) {
    view->Show();
    scene.driver.RunFrames(1);
    EXPECT_EQ(Background(), view->lobbyLoadingBackground.name);
    // Two empty names would also compare equal above, so the template's picture must have a name.
    EXPECT_FALSE(view->lobbyLoadingBackground.name.empty());
    EXPECT_FALSE(view->labelNameMap->ActiveInHierarchy());
    EXPECT_FALSE(view->cancelButton->GetGameObject().ActiveInHierarchy()) << "no join to abandon";
    view->SetProgressView(0.3f);
    // Longer than the one second fill, so a timed fill would have reached 1 by now.
    scene.driver.RunSeconds(1.5);
    EXPECT_FLOAT_EQ(view->Progress(), 0.3f) << "no timed fill of its own";
    // Values above 1 are clamped.
    view->SetProgressView(4.0f);
    EXPECT_FLOAT_EQ(view->Progress(), 1.0f);
}

TEST_F(LoadingView, EveryShowingPicksAHintAtRandom) {
    std::set<std::string> seen;
    for (int i = 0; i < 60; ++i) {
        view->Show();
        // Read with no frame in between, so Show itself has to pick the hint.
        seen.insert(view->hintText->text);
        view->Hide();
    }
    EXPECT_GE(seen.size(), 5u);
}

TEST_F(LoadingView, CancelDestroysTheRunnersObjectAndHidesTheView) {
    game::FusionManager* fusion = game::FusionManager::Instance();
    ASSERT_NE(fusion, nullptr);
    engine::GameObject* runnerObject = engine::CreateGameObject(game::FusionManager::kRunnerObjectName).Get();
    auto& runner = runnerObject->AddComponent<engine::net::NetworkRunner>();
    fusion->SetRunner(runner);
    // Taken before the click: a handle tests false once its object is destroyed, while the raw
    // pointer would dangle.
    const engine::Handle<engine::GameObject> runnerHandle = runnerObject->GetHandle();
    // Without a map the cancel button stays inactive and Click would return false.
    game::FusionManager::CurrentMapData = CatalogueMap("Quarry");
    view->Show();
    ASSERT_TRUE(scene.Click(*view->cancelButton));
    scene.driver.RunFrames(1);
    EXPECT_FALSE(runnerHandle) << "the runner's object is gone";
    EXPECT_EQ(fusion->Runner(), nullptr);
    EXPECT_FALSE(view->IsVisible());
}

} // namespace
