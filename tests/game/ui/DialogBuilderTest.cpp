// Built dialogs played through the scripted player: buttons found by name through the collector
// and clicked with pointer events.
#include "DialogScene.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "tests/game/Util/LogCapture.h"

#include <gtest/gtest.h>

using uitest::DialogScene;

// Dialogs are built through the director or directly through a builder, then read and clicked by
// widget name, and the effect is checked on counters, texts and the presence of the dialog's root
// object. Click lays out, indexes the scene again and runs a frame after the press, so a closed
// dialog is gone when the next line looks for it. Tests that read texts or sizes without clicking
// run a frame themselves first. Pointers taken from the scene hold only while their objects live,
// which matters where a test destroys the builder or the director.
TEST(AreYouSure, NoClosesWithoutTheActionAndYesRunsItOnce) {
    DialogScene scene;
    int resets = 0;
    scene.director->AreYouSure([&] { ++resets; }, "You will lost all saved data!");
    scene.driver.RunFrames(1);
    EXPECT_EQ(scene.TextOf("Title"), "Are you sure?");
    EXPECT_EQ(scene.TextOf("TextLine"), game::LocalizationManager::Localize("You will lost all saved data!"));
    ASSERT_TRUE(scene.Click("NegativeButton"));
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(scene.Find("DialogHyper"), nullptr);

    scene.director->AreYouSure([&] { ++resets; }, "You will lost all saved data!");
    ASSERT_TRUE(scene.Click("PositiveButton"));
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(scene.Find("DialogHyper"), nullptr);
    EXPECT_FALSE(scene.Click("PositiveButton")); // gone: a second click cannot run it again
    EXPECT_EQ(resets, 1);
}

TEST(AreYouSure, ButtonsShowTheirTranslatedLabelsInOrder) {
    DialogScene scene;
    // The language is set before the dialog is built, so its labels are made in Russian.
    scene.store->SetString("LanguageKey", "Russian");
    scene.director->AreYouSure([] {}, "You will lost all saved data!");
    scene.driver.RunFrames(1);
    engine::GameObject* buttons = scene.Find("Buttons");
    ASSERT_NE(buttons, nullptr);
    ASSERT_EQ(buttons->GetTransform().ChildCount(), 2u);
    const auto labelOf = [&](std::size_t i) {
        return buttons->GetTransform()
            .GetChild(i)
            ->GetGameObject()
            .GetComponentInChildren<engine::Text>()
            ->text;
    };
    // Child order is the order on screen, so No has to be built before Yes.
    EXPECT_EQ(labelOf(0), game::LocalizationManager::Localize("No"));
    EXPECT_EQ(labelOf(1), game::LocalizationManager::Localize("Yes"));
    // Without this the two checks above would also pass if Localize merely gave back its key.
    EXPECT_NE(labelOf(1), "Yes");
    EXPECT_EQ(scene.Find("Close"), nullptr); // not cancelable: no close cross
}

TEST(DialogBuilder, APositiveButtonThatDoesNotCloseLeavesTheDialogOpen) {
    DialogScene scene;
    int presses = 0;
    scene.builder->ResetDialogWindow();
    scene.builder->SetTitle("Shop");
    // The last argument decides whether a press closes the dialog. With false, the second click
    // still finds the button and the count reaches 2.
    scene.builder->SetPositiveButton(
        "Buy", [&] { ++presses; }, 300, false);
    scene.builder->Build();
    ASSERT_TRUE(scene.Click("PositiveButton"));
    ASSERT_TRUE(scene.Click("PositiveButton"));
    EXPECT_EQ(presses, 2);
    EXPECT_NE(scene.Find("DialogHyper"), nullptr);
    scene.builder->Close();
    // Close is called directly here, without the frame that Click adds, so one is run before the
    // dialog is looked for.
    scene.driver.RunFrames(1);
    EXPECT_EQ(scene.Find("DialogHyper"), nullptr);
}

TEST(DialogBuilder, ButtonsTakeTheirWidthAndTheWindowItsLook) {
    DialogScene scene;
    scene.builder->ResetDialogWindow();
    scene.builder->SetNeutralButton("Back", {}, 420);
    scene.builder->HidePanel();
    scene.builder->SetCancelable(true);
    scene.builder->Build();
    scene.driver.RunFrames(1);
    engine::GameObject* neutral = scene.Find("NeutralButton");
    ASSERT_NE(neutral, nullptr);
    // Rect is in canvas units, not pixels. At 1280 x 720 the canvas scale is 2/3, so these 420
    // units cover 280 pixels on screen.
    EXPECT_FLOAT_EQ(neutral->GetComponent<engine::RectTransform>()->Rect().size.x, 420.0f);
    EXPECT_EQ(scene.Find("Panel"), nullptr);
    const game::DialogBase* dialog = scene.builder->LastDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->background->color, glm::vec4(0.0f)); // no background asked: fully transparent
    // The cross exists because of SetCancelable(true); the "Are you sure?" dialog goes without it.
    ASSERT_TRUE(scene.Click("Close"));
    EXPECT_EQ(scene.Find("DialogHyper"), nullptr);
}

TEST(DialogBuilder, CentringPutsTheContentInTheMiddleAndTheBackgroundStays) {
    DialogScene scene;
    scene.director->AreYouSure([] {}, "You will lost all saved data!");
    scene.driver.RunFrames(1);
    const game::DialogBase* dialog = scene.builder->LastDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->content->pivot, glm::vec2(0.5f));
    const engine::UiRect screen = dialog->content->ScreenRect();
    // ScreenRect is in window pixels, so the middle is half of the scene's default 1280 x 720.
    EXPECT_NEAR(screen.Center().x, 640.0f, 1.0f);
    EXPECT_NEAR(screen.Center().y, 360.0f, 1.0f);
    EXPECT_GT(dialog->background->color.a, 0.0f);
}

TEST(DialogBuilder, ThePlainBuilderHasNoDescriptionLinesAndSaysSo) {
    DialogScene scene;
    // A second builder beside the scene's own, so it needs its own canvas handle before it can
    // build.
    auto& plain = scene.canvas->AddComponent<game::DialogBuilder>();
    plain.canvas = scene.canvas->GetHandle();
    // The capture has to be alive before the builder is used, or the warning would be missed.
    utiltest::LogCapture log;
    plain.ResetDialogWindow();
    plain.SetTitle("Premium");
    plain.SetDescription("Remove advertising and get twice as many rewards!");
    plain.AddDescription("hint1", false, {});
    plain.SetPositiveButton("Ok", {}, 300, true);
    plain.Build();
    EXPECT_TRUE(log.Contains("DialogBuilder has no description lines"));
    // The refused line must leave the description set before it as it was.
    EXPECT_EQ(plain.Window().description, "Remove advertising and get twice as many rewards!");
    scene.driver.RunFrames(1);
    // The plain builder's text is an object named Description, while the hyper builder names its
    // lines TextLine.
    EXPECT_EQ(scene.TextOf("Description"),
              game::LocalizationManager::Localize("Remove advertising and get twice as many rewards!"));
    EXPECT_NE(scene.Find("PositiveButton"), nullptr);
}

TEST(DialogBuilder, HyperLinesComeBeforeTheButtonsAndLinksRunTheirAction) {
    DialogScene scene;
    int opened = 0;
    scene.builder->ResetDialogWindow();
    scene.builder->SetTitle("termOfUseTitle");
    scene.builder->AddDescription("termOfUseDescription", false, {});
    // True makes the line a link, found as LinkLine and run by a click; the line above passes
    // false and an empty action.
    scene.builder->AddDescription("privacyPolicy", true, [&] { ++opened; });
    scene.builder->SetPositiveButton("Accept", {}, 300, true);
    scene.builder->Build();
    scene.driver.RunFrames(1);
    engine::GameObject* buttons = scene.Find("Buttons");
    ASSERT_NE(buttons, nullptr);
    // Second to last among its siblings: with 5 children the index is 3. The lines therefore stand
    // before the buttons, and one more child follows them.
    EXPECT_EQ(buttons->GetTransform().GetSiblingIndex(),
              buttons->GetTransform().GetParent()->ChildCount() - 2);
    ASSERT_TRUE(scene.Click("LinkLine"));
    EXPECT_EQ(opened, 1);
    EXPECT_NE(scene.Find("DialogHyper"), nullptr); // a link does not close the dialog
}

TEST(DialogDirector, ReadyMadeDialogsNeedABuilder) {
    DialogScene scene;
    // Both the director's reference and the component itself go, so no builder is left to be
    // found. The frame lets the destruction take effect, and scene.builder must not be used after
    // it.
    scene.director->_dialogBuilderObject.Reset();
    engine::Destroy(*scene.builder);
    scene.driver.RunFrames(1);
    utiltest::LogCapture log;
    scene.director->RewardResult("Completed!");
    EXPECT_TRUE(log.Contains("has no dialog builder"));
}

TEST(DialogDirector, RewardAndPremiumDialogs) {
    DialogScene scene;
    int collected = 0;
    scene.director->RewardResult("Completed!", [&] { ++collected; });
    scene.driver.RunFrames(1);
    EXPECT_EQ(scene.TextOf("Title"), "Congratulations!");
    // The reward dialog asks for no background, unlike "Are you sure?", whose background has an
    // alpha above zero.
    EXPECT_EQ(scene.builder->LastDialog()->background->color, glm::vec4(0.0f));
    ASSERT_TRUE(scene.Click("PositiveButton"));
    EXPECT_EQ(collected, 1);

    // The action is optional: the press has nothing to run but must still close the dialog.
    scene.director->RewardResult("Completed!"); // without an action
    ASSERT_TRUE(scene.Click("PositiveButton"));
    EXPECT_EQ(scene.Find("DialogHyper"), nullptr);

    scene.director->PremiumDialog();
    scene.driver.RunFrames(1);
    EXPECT_EQ(scene.TextOf("TextLine"),
              game::LocalizationManager::Localize("Remove advertising and get twice as many rewards!"));
    ASSERT_TRUE(scene.Click("Close"));
    EXPECT_EQ(scene.Find("DialogHyper"), nullptr);
}

TEST(DialogDirector, CustomSettingsBuildTheAuthoredWindow) {
    DialogScene scene;
    scene.director->customSettings.title = "Exit the game?";
    // In order: the type, the label, the width, the action and whether a press closes the dialog.
    scene.director->customSettings.buttonDataList.push_back(
        {game::DialogWindow::ButtonData::Type::Negative, "Cancel", 260.0f, {}, true});
    scene.director->FromCustomSettings();
    scene.driver.RunFrames(1);
    EXPECT_EQ(scene.TextOf("Title"), "Exit the game?");
    // With a single button there is only one Label, so the search by name cannot hit another
    // button's text.
    EXPECT_EQ(scene.TextOf("Label"), "Cancel");
}

TEST(DialogDirector, TheSceneTemplateBuildsUnderTheInterfaceRoot) {
    DialogScene scene;
    // The old director has to be gone before the template is instantiated, so that Instance gives
    // the new one. From here scene.director is dangling, hence the local pointer.
    engine::Destroy(scene.director->GetGameObject()); // the scene's own comes from the template
    scene.driver.RunFrames(1);
    const auto source = engine::Template::Load("Prefabs/UI/DialogSystem");
    ASSERT_TRUE(source);
    engine::Instantiate(*source);
    game::DialogDirector* director = game::DialogDirector::Instance();
    ASSERT_NE(director, nullptr);
    int sure = 0;
    director->AreYouSure([&] { ++sure; }, "You will lost all saved data!");
    scene.driver.RunFrames(1);
    engine::GameObject* dialog = scene.Find("DialogHyper");
    ASSERT_NE(dialog, nullptr);
    // The test hands the template no canvas, so the dialog can only land here if the interface
    // root was found by itself.
    EXPECT_EQ(dialog->GetTransform().GetParent(), &scene.canvas->GetTransform());
    ASSERT_TRUE(scene.Click("PositiveButton"));
    EXPECT_EQ(sure, 1);
}

TEST(DialogDirector, AnAuthoredWindowShowsNoLinesLeftFromTheDialogBefore) {
    DialogScene scene;
    // This leaves a text line in the builder's window data, which the authored window must not
    // show again.
    scene.director->AreYouSure([] {}, "You will lost all saved data!");
    ASSERT_TRUE(scene.Click("NegativeButton"));
    scene.director->customSettings.title = "Exit the game?";
    scene.director->customSettings.description = "Your progress is saved.";
    scene.director->FromCustomSettings();
    scene.driver.RunFrames(1);
    // The list is read straight from the collector, without Find or TextOf to index the scene
    // again, so that is done here.
    scene.collector->Reinitialize();
    const auto lines = scene.collector->GetSceneGameObjects<engine::Text>("TextLine");
    // A line kept from the first dialog would make this two.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines.front()->text, game::LocalizationManager::Localize("Your progress is saved."));
}
