// Queued message boxes and the wait overlay, played through the scripted player.
#include "game/ui/DialogView.h"

#include "DialogScene.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/UiImage.h"
#include "game/ui/BaseViewUI.h"
#include "game/ui/WaitViewManager.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

using uitest::DialogScene;

namespace {

// The routine's frame keeps only a reference to answers, so the vector must outlive it. Each
// co_await suspends until its box is answered, so the second box is asked for only after the first
// answer is stored.
engine::Routine AskTwice(std::vector<bool>& answers) {
    answers.push_back(co_await game::DialogView::ShowDialog("Connection failed", "Reconnect"));
    answers.push_back(co_await game::DialogView::ShowDialog("Ok", "Loading..."));
}

} // namespace

TEST(QueuedDialog, BoxesShowOneAfterTheOtherWithTheirAnswers) {
    DialogScene scene;
    std::optional<bool> first;
    std::optional<bool> second;
    game::DialogView::ShowDialog("Dialog purchaseRestoredTitle", "DialogPurchaseRestoredDescription",
                                 [&](bool ok) { first = ok; });
    // The second caller uses the returned answer object instead of passing a callback; Then
    // attaches the listener after the box is already queued.
    const game::DialogAnswer secondAnswer = game::DialogView::ShowDialog("Ok", "Connection failed");
    secondAnswer.Then([&](bool ok) { second = ok; });
    scene.driver.RunFrames(2);

    ASSERT_EQ(scene.collector->GetSceneGameObjects("DialogView").size(), 0u); // not indexed yet
    // The lookup works from an index built earlier, so without rebuilding it the count would stay
    // 0 even with a box on screen. After the rebuild, 1 rather than 2 shows that the second
    // request waits.
    scene.collector->Reinitialize();
    EXPECT_EQ(scene.collector->GetSceneGameObjects("DialogView").size(), 1u) << "only the first is shown";
    EXPECT_EQ(scene.TextOf("Description"),
              game::LocalizationManager::Localize("DialogPurchaseRestoredDescription"));
    EXPECT_EQ(scene.TextOf("Label"), game::LocalizationManager::Localize("Ok"));

    ASSERT_TRUE(scene.Click("OkButton"));
    EXPECT_EQ(first, true);
    EXPECT_FALSE(second.has_value());
    // The answer arrives during the click, but the next box needs frames to take the place of the
    // first.
    scene.driver.RunFrames(2);
    EXPECT_EQ(scene.TextOf("Description"), game::LocalizationManager::Localize("Connection failed"));
    ASSERT_TRUE(scene.Click("CloseButton"));
    EXPECT_EQ(second, false);
    EXPECT_TRUE(secondAnswer.IsReady());
    scene.driver.RunFrames(1);
    EXPECT_EQ(scene.Find("DialogView"), nullptr);
    EXPECT_EQ(game::DialogView::QueuedCount(), 0u);
}

TEST(QueuedDialog, TheCanvasIsMadeOnceOverEverythingAndKeptAcrossScenes) {
    DialogScene scene;
    game::DialogView::ShowDialog("Ok", "Loading...");
    scene.driver.RunFrames(1);
    engine::GameObject* canvas = game::DialogView::DontDestroyCanvas();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->GetName(), "DialogCanvas");
    EXPECT_EQ(canvas->GetComponent<engine::Canvas>()->sortingOrder, 999);
    EXPECT_NE(canvas->GetComponent<engine::GraphicRaycaster>(), nullptr);
    const auto* scaler = canvas->GetComponent<engine::CanvasScaler>();
    EXPECT_EQ(scaler->uiScaleMode, engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    EXPECT_EQ(scaler->referenceResolution, glm::vec2(1920.0f, 1080.0f));
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 0.5f);
    // Belonging to the kept scene is what lets the canvas survive a scene change; no scene is
    // actually changed here.
    EXPECT_EQ(canvas->GetScene(), &scene.engine.Scenes().KeptScene());
    ASSERT_TRUE(scene.Click("OkButton"));
    game::DialogView::ShowDialog("Ok", "Loading...");
    scene.driver.RunFrames(2);
    EXPECT_EQ(game::DialogView::DontDestroyCanvas(), canvas);
    ASSERT_TRUE(scene.Click("OkButton"));
}

TEST(QueuedDialog, RoutinesAwaitTheAnswers) {
    DialogScene scene;
    std::vector<bool> answers;
    engine::StartRoutine(AskTwice(answers));
    scene.driver.RunFrames(2);
    ASSERT_TRUE(scene.Click("CloseButton"));
    // These frames let the routine resume with the first answer, queue its second box and get it
    // on screen; clicking sooner could find no button.
    scene.driver.RunFrames(3);
    ASSERT_TRUE(scene.Click("OkButton"));
    scene.driver.RunFrames(2);
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
}

TEST(QueuedDialog, ABoxThatVanishesUnansweredAnswersFalseAndFreesTheQueue) {
    DialogScene scene;
    std::optional<bool> first;
    std::optional<bool> second;
    game::DialogView::ShowDialog("Ok", "Loading...", [&](bool ok) { first = ok; });
    game::DialogView::ShowDialog("Ok", "Reconnect", [&](bool ok) { second = ok; });
    scene.driver.RunFrames(2);
    engine::Destroy(*game::DialogView::DontDestroyCanvas()); // takes the shown box with it
    scene.driver.RunFrames(3);
    // The callback runs with false even though no button was pressed, so a caller is not left
    // waiting.
    EXPECT_EQ(first, false);
    EXPECT_EQ(scene.TextOf("Description"), game::LocalizationManager::Localize("Reconnect"));
    ASSERT_TRUE(scene.Click("OkButton"));
    EXPECT_EQ(second, true);
}

TEST(QueuedDialog, AnEngineStoppedMidQueueLeavesNothingBehind) {
    // Declared outside the block because the callback writes to it while the scene is being torn
    // down.
    std::optional<bool> answer;
    {
        DialogScene scene;
        game::DialogView::ShowDialog("Ok", "Loading...");
        game::DialogView::ShowDialog("Ok", "Reconnect", [&](bool ok) { answer = ok; });
        scene.driver.RunFrames(1);
        // The count takes in the box on screen as well as the waiting one: 1 shown + 1 waiting =
        // 2.
        EXPECT_EQ(game::DialogView::QueuedCount(), 2u);
    }
    // The second box was never shown, yet its caller is answered false when the engine stops.
    EXPECT_EQ(answer, false);
    EXPECT_EQ(game::DialogView::QueuedCount(), 0u);
    // The queue is reached through static calls, so a second engine in the same process checks
    // that no leftover entry blocks its first box.
    DialogScene next;
    game::DialogView::ShowDialog("Ok", "Loading...");
    next.driver.RunFrames(2);
    EXPECT_TRUE(next.Click("OkButton"));
}

TEST(WaitOverlay, ASecondShowKeepsOneOverlayAndHideFreesTheScreen) {
    DialogScene scene;
    engine::GameObject* play = engine::CreateGameObject("Play", &scene.canvas->GetTransform()).Get();
    play->AddComponent<engine::RectTransform>().sizeDelta = {400.0f, 120.0f};
    play->AddComponent<engine::UiImage>();
    int plays = 0;
    play->AddComponent<engine::Button>().onClick.AddListener([&] { ++plays; });

    game::WaitViewManager::Show();
    game::WaitViewManager::Show();
    scene.driver.RunFrames(1);
    scene.collector->Reinitialize();
    EXPECT_EQ(scene.collector->GetSceneGameObjects("WaitView").size(), 1u);
    EXPECT_EQ(scene.TextOf("Title"), game::LocalizationManager::Localize("Please wait..."));
    // Click reports true although the button's listener stays silent, so plays is what shows
    // whether the press got through.
    EXPECT_TRUE(scene.Click("Play"));
    EXPECT_EQ(plays, 0) << "the overlay blocks the screen";

    // One Hide undoes two Shows: calls are not counted.
    game::WaitViewManager::Hide();
    scene.driver.RunFrames(1);
    EXPECT_EQ(scene.Find("WaitView"), nullptr);
    EXPECT_TRUE(scene.Click("Play"));
    EXPECT_EQ(plays, 1);
    game::WaitViewManager::Hide(); // nothing left to hide
}

TEST(WaitOverlay, WithoutARootCanvasNothingIsShown) {
    DialogScene scene;
    engine::Destroy(*scene.canvas);
    // Destruction takes effect with the frame, so Show must come after it to find no root canvas.
    scene.driver.RunFrames(1);
    game::WaitViewManager::Show();
    EXPECT_EQ(game::WaitViewManager::Current(), nullptr);
}

TEST(BaseView, ShowAndHideNotify) {
    DialogScene scene;
    auto& view = engine::CreateGameObject("SettingsMenu", &scene.canvas->GetTransform())
                     ->AddComponent<game::BaseViewUI>();
    std::vector<std::string> heard;
    // The listeners come after AddComponent, so a notice raised while the view is created would
    // not be recorded.
    view.onShow.AddListener([&] { heard.push_back("show"); });
    view.onHide.AddListener([&] { heard.push_back("hide"); });
    view.Hide();
    EXPECT_FALSE(view.IsVisible());
    view.Show();
    EXPECT_TRUE(view.IsVisible());
    EXPECT_EQ(heard, (std::vector<std::string>{"hide", "show"}));
}
