// What a player sees of the reward views, drawn by the GL renderer at 1280 x 720 (under Xvfb in the
// test run): the rewards view with both lists, the lobby's reward box with its dialog open, and the
// level-up dialog. The pictures go to shots/ in the build folder.
#include "ProfileFixture.h"
#include "RewardsScene.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/Window.h"
#include "game/Scripts/Manager/PlayerManager.h"
#include "game/ui/RewardBoxDialog.h"
#include "game/ui/RewardBoxEntity.h"
#include "game/ui/RewardLevelDialog.h"
#include "game/ui/RewardViewUI.h"

#include <chrono>
#include <filesystem>
#include <string>

using namespace std::chrono_literals;

namespace {

// Judges rendered pictures by counting pixels of a kind inside a widget's rectangle instead of
// comparing whole images. The fixture opens a real window and hands its GL renderer to the scene;
// each test brings a view into a state, calls Shoot to save and reload a picture, and passes it to
// Count with RectOf and a colour test. Most checks are minimum counts, so they tolerate small
// changes in drawing, but they depend on the widgets' sizes and colours at 1280 x 720.
int Luma(glm::u8vec4 p) {
    // The weights add up to 10, so the result stays within 0 to 255: white gives 255, pure green
    // 153 and pure blue 25.
    return (p.r * 3 + p.g * 6 + p.b) / 10;
}

engine::UiRect RectOf(const engine::Component& part) {
    return part.GetGameObject().GetComponent<engine::RectTransform>()->ScreenRect();
}

// Pixels of the rectangle (window pixels) that pass the test.
template <class Test> int Count(const engine::Image& shot, const engine::UiRect& r, Test test) {
    int n = 0;
    // Edges are cut to whole pixels and the far edge is left out, so a span from 10.6 to 14.2
    // covers pixels 10 to 13. Parts outside the picture are skipped, not counted.
    for (int y = static_cast<int>(r.position.y); y < static_cast<int>(r.Max().y); ++y)
        for (int x = static_cast<int>(r.position.x); x < static_cast<int>(r.Max().x); ++x)
            if (x >= 0 && y >= 0 && x < shot.Width() && y < shot.Height() && test(shot.At(x, y)))
                ++n;
    return n;
}
bool Bright(glm::u8vec4 p) {
    return Luma(p) >= 200;
}
bool Golden(glm::u8vec4 p) {
    // Red must also lead blue clearly: (230, 180, 60) passes, while white fails on its blue and
    // (185, 130, 100) fails because 185 is not above 190.
    return p.r > 180 && p.g > 120 && p.b < 110 && p.r > p.b + 90;
}
bool Greenish(glm::u8vec4 p) {
    // Compares channels with each other, not with a fixed brightness, so a darker green such as
    // (60, 160, 70) passes while white and greys fail.
    return p.g > p.r + 30 && p.g > p.b + 20;
}

class RewardsScreenshot : public rewardsui::ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        // The size is fixed because Shoot expects pictures of exactly 1280 x 720 and Count uses
        // screen rectangles directly as pixel positions.
        window = engine::Window::Create(
            {.title = "rewards test", .width = 1280, .height = 720, .resizable = false});
        ASSERT_TRUE(window) << "no window could be opened";
        auto renderer = engine::GlRenderer::Create(*window);
        ASSERT_TRUE(renderer);
        scene = std::make_unique<rewardsui::RewardsScene>(store_, std::move(renderer));
        StartLobby();
    }
    void TearDown() override {
        scene.reset();
        // The scene owns the renderer made from this window, so the window is released only after
        // the scene.
        window.reset();
        ProfileTest::TearDown();
    }

    // Returns the picture as loaded back from disk, or an empty optional when loading fails. It
    // uses EXPECT because ASSERT cannot be used in a function that returns a value, so callers
    // must check the result before dereferencing it.
    std::optional<engine::Image> Shoot(const std::string& name) {
        scene->driver.RunFrames(2);
        const auto path = std::filesystem::current_path() / "shots" / (name + ".png");
        std::filesystem::create_directories(path.parent_path());
        // A picture left by an earlier run would otherwise load and pass for the new one.
        std::filesystem::remove(path);
        scene->render->RequestScreenshot(path, 1);
        // The request is only noted above; these frames draw the scene and carry it out.
        scene->driver.RunFrames(2);
        EXPECT_TRUE(scene->render->Screenshot() && scene->render->Screenshot()->Succeeded());
        auto shot = engine::Image::Load(path);
        EXPECT_TRUE(shot);
        if (shot) {
            EXPECT_EQ(shot->Width(), 1280);
            EXPECT_EQ(shot->Height(), 720);
        }
        return shot;
    }

    std::unique_ptr<engine::Window> window;
    std::unique_ptr<rewardsui::RewardsScene> scene;
};

TEST_F(RewardsScreenshot, TheRewardsViewShowsBothListsWithTheirCaptionsIconsAndButtons) {
    engine::GameObject& placed = scene->Place("Prefabs/UI/Rewards/RewardView");
    placed.GetComponent<game::RewardViewUI>()->openButton = scene->openButton->GetHandleAs<engine::Button>();
    game::RewardViewUI* view = game::RewardViewUI::Instance();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(scene->Click(*scene->openButton));
    scene->Frame(5min + 1s); // day 1 and the first timed reward can be collected
    ASSERT_TRUE(scene->Click(*view->DailyEntries()[0]->getButton));
    scene->Frame();
    const auto shot = Shoot("rewards");
    ASSERT_TRUE(shot);
    // Day 1 taken: its check mark is drawn, day 2's box is empty.
    const auto ink = [&](const game::RewardEntry& row) {
        return Count(*shot, RectOf(*row.toggle), [](glm::u8vec4 p) { return Luma(p) > 120; });
    };
    // Both toggles are measured the same way, so the box itself cancels out and the margin of 100
    // bright pixels has to come from the check mark.
    EXPECT_GT(ink(*view->DailyEntries()[0]), ink(*view->DailyEntries()[1]) + 100);
    EXPECT_LT(Count(*shot, RectOf(*view->DailyEntries()[0]->getButton), Greenish),
              Count(*shot, RectOf(*view->TimeEntries()[0]->getButton), Greenish))
        << "a taken row's button is dimmed";

    ASSERT_FALSE(view->DailyEntries().empty());
    ASSERT_FALSE(view->TimeEntries().empty());
    // Day 1 is already taken here, yet its button must still reach 500 green pixels: dimmed, but
    // not gone.
    for (const auto* list : {&view->DailyEntries(), &view->TimeEntries()}) {
        const game::RewardEntry& first = *list->front();
        EXPECT_GT(Count(*shot, RectOf(*first.time), Bright), 40) << first.time->text;
        EXPECT_GT(Count(*shot, RectOf(*first.reward), Golden), 40) << first.reward->text;
        EXPECT_GT(Count(*shot, RectOf(*first.getButton), Greenish), 500)
            << "a collectable row's green button";
        // Index 0 is the gold coin, so this holds only while the first row of both lists pays
        // gold.
        const engine::UiRect icon = RectOf(*first.iconList[0]);
        EXPECT_GT(Count(*shot, icon, Golden), 200) << "the gold coin";
    }
    EXPECT_GT(Count(*shot, RectOf(*view->TimeEntries()[0]->getButton), Greenish), 500)
        << "a collectable row's green button";
    // Every row of the chain is on screen, inside the window.
    const engine::UiRect frame = RectOf(*scene->Find("Window")->GetComponent<engine::RectTransform>());
    for (const auto& row : view->DailyEntries()) {
        const engine::UiRect rect = RectOf(*row);
        // Testing two opposite corners is enough to place the whole rectangle inside the window.
        EXPECT_TRUE(frame.Contains(rect.position) && frame.Contains(rect.Max()));
    }
}

TEST_F(RewardsScreenshot, TheRewardBoxOpensItsDialogOverTheLobby) {
    auto* box = scene->Place("Prefabs/UI/Rewards/RewardBox").GetComponent<game::RewardBoxEntity>();
    auto* dialog = scene->Place("Prefabs/UI/Rewards/RewardBoxDialog").GetComponent<game::RewardBoxDialog>();
    box->Launch();
    // A newly launched box has no wait before its first reward, so one millisecond is enough to
    // make it due.
    scene->Frame(1ms);
    const auto due = Shoot("reward-box-due");
    ASSERT_TRUE(due);
    EXPECT_GT(Count(*due, RectOf(*box->titleText), Golden), 60) << "the golden title";
    ASSERT_TRUE(scene->Click(*box));
    const auto shot = Shoot("reward-box");
    ASSERT_TRUE(shot);
    ASSERT_TRUE(dialog->IsVisible());
    EXPECT_GT(Count(*shot, RectOf(*dialog->rewardText), Golden), 100) << dialog->rewardText->text;
    EXPECT_GT(Count(*shot, RectOf(*dialog->watchButton), Greenish), 2000);
    EXPECT_GT(Count(*shot, RectOf(*dialog->watchButton), Bright), 100) << "the button's label";
    EXPECT_GT(Count(*shot, RectOf(*dialog->rewardIcon), Golden), 500) << "the gold coin";

    ASSERT_TRUE(scene->Click(*dialog->watchButton));
    scene->Frame(1s);
    const auto waiting = Shoot("reward-box-waiting");
    ASSERT_TRUE(waiting);
    EXPECT_FALSE(dialog->IsVisible());
    // Collecting starts a wait of 30 minutes, and one second of it has passed: 30:00 - 0:01 =
    // 29:59.
    EXPECT_EQ(box->timerText->text, "00:29:59");
    EXPECT_GT(Count(*waiting, RectOf(*box->timerText), Bright), 80) << "the time left";
    EXPECT_EQ(Count(*waiting, RectOf(*box->timerText), Golden), 0) << "the golden title is gone";
}

TEST_F(RewardsScreenshot, TheLevelUpDialogShowsTheLevelAndItsRewards) {
    auto* dialog =
        scene->Place("Prefabs/UI/Rewards/RewardLevelDialog").GetComponent<game::RewardLevelDialog>();
    game::PlayerManager::SetLevel(2);
    // Opens the dialog directly, without the lobby's check; level 2 with a difference of 1 shows 2
    // - 1 + 1 = 2.
    dialog->SetReward(2, 1);
    const auto shot = Shoot("level-up");
    ASSERT_TRUE(shot);
    ASSERT_TRUE(dialog->IsVisible());
    EXPECT_GT(Count(*shot, RectOf(*dialog->levelText), Golden), 200) << dialog->levelText->text;
    ASSERT_FALSE(dialog->Entries().empty());
    // Each entry must have golden text and a visible icon, so level 2 may list only gold and
    // diamonds; other currencies leave their entry empty. The icon is tested for brightness
    // because a diamond need not be golden.
    for (const auto& entry : dialog->Entries()) {
        EXPECT_GT(Count(*shot, RectOf(*entry->text), Golden), 60) << entry->text->text;
        EXPECT_GT(Count(*shot, RectOf(*entry->icon), [](glm::u8vec4 p) { return Luma(p) > 90; }), 500);
    }
    EXPECT_GT(Count(*shot, RectOf(*dialog->acceptButton), Greenish), 2000);
}

} // namespace
