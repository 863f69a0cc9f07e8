// The quest view and the achievements menu drawn by the GL renderer into a 1280 x 720 window (under
// Xvfb in the test run), written to the build's shots/ folder and checked for what a player sees:
// the framed window over the dimmed lobby, its title, rows with their currency icons, green collect
// buttons on reached goals and greyed ones on open goals.
#include "engine/render/GlRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/Window.h"
#include "game/Scripts/Manager/PlayerManager.h"
#include "tests/game/QuestsUI/QuestsLobby.h"

#include <filesystem>
#include <gtest/gtest.h>

using game::PlayerManager;
using namespace std::chrono_literals;
using namespace questsui;

namespace {

// Takes the sibling of the generated folder: "build/generated" gives "build/shots". A trailing
// slash in the macro would put it inside that folder instead.
std::filesystem::path ShotsFolder() {
    return std::filesystem::path(QUARRION_GENERATED_DIR).parent_path() / "shots";
}

// The object must have a RectTransform; the result is not checked for null.
engine::UiRect RectOf(const engine::GameObject& object) {
    return object.GetComponent<engine::RectTransform>()->ScreenRect();
}
engine::UiRect RectOf(const engine::Component& component) {
    return RectOf(component.GetGameObject());
}

// Pixels of the shot inside the rectangle that pass the test.
template <class Test> int Count(const engine::Image& shot, const engine::UiRect& rect, Test test) {
    // The rectangle is cut to the image and its right and bottom edges are left out: a span from
    // -5 to 10 reads pixels 0 to 9. One wholly outside the shot counts 0.
    int count = 0;
    for (int y = std::max(0, static_cast<int>(rect.position.y));
         y < std::min(shot.Height(), static_cast<int>(rect.Max().y)); ++y)
        for (int x = std::max(0, static_cast<int>(rect.position.x));
             x < std::min(shot.Width(), static_cast<int>(rect.Max().x)); ++x)
            count += test(shot.At(x, y)) ? 1 : 0;
    return count;
}

bool Light(glm::u8vec4 p) {
    return p.r > 200 && p.g > 200 && p.b > 200;
}
// A lower bar than Light(), for the smaller text of the rows; a pixel that is Light is also Pale.
bool Pale(glm::u8vec4 p) {
    return p.r > 160 && p.g > 160 && p.b > 160;
}
// Green has to lead the other channels, so grey fails however bright it is. (90, 140, 80) passes;
// (120, 140, 80) fails because 140 is not above 160.
bool Green(glm::u8vec4 p) {
    return p.g > 120 && p.g > p.r + 40 && p.g > p.b + 30;
}
// The cap on blue keeps white text out: (220, 170, 60) passes, (255, 255, 255) does not.
bool Golden(glm::u8vec4 p) {
    return p.r > 170 && p.g > 120 && p.b < 110;
}

class QuestsScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        window =
            engine::Window::Create({.title = "quests", .width = 1280, .height = 720, .resizable = false});
        // A fatal failure in SetUp() keeps the test body from running, so Renderer() can use the
        // window without a check.
        ASSERT_TRUE(window) << "no window could be opened";
    }
    std::unique_ptr<engine::Renderer> Renderer() { return engine::GlRenderer::Create(*window); }

    std::optional<engine::Image> Shoot(QuestsLobby& lobby, const std::string& name) {
        const auto path = ShotsFolder() / name;
        std::filesystem::create_directories(path.parent_path());
        // A picture from an earlier run is removed first, so that it cannot be loaded in place of
        // one that was not written.
        std::filesystem::remove(path);
        lobby.driver.RunFrames(2);
        lobby.render->RequestScreenshot(path, 1);
        lobby.driver.RunFrames(1);
        // Covers both a request that has no result yet and one that failed. On success the picture
        // is read back from disk, so the checks see the file that was written.
        if (!lobby.render->Screenshot() || !lobby.render->Screenshot()->Succeeded())
            return std::nullopt;
        return engine::Image::Load(path);
    }

    // A reached row shows a green button, an open one a dull one; every row shows one icon.
    static void ExpectRows(const engine::Image& shot, game::ProgressListView& view) {
        int reached = 0, open = 0;
        for (std::size_t i = 0; i < view.EntryCount(); ++i) {
            game::ProgressEntry& row = *view.EntryAt(i);
            const engine::UiRect rect = RectOf(row);
            // Stops at the first row that ends more than 560 pixels below the container's top:
            // with the top at 100, a row ending at 670 ends the loop. Leaving the loop instead of
            // skipping relies on rows running from top to bottom.
            if (rect.Max().y > RectOf(*view.container).position.y + 560.0f)
                break; // below the list's fold
            SCOPED_TRACE("row " + std::to_string(i));
            const engine::UiRect button = RectOf(*row.getButton);
            // A whole percentage: 2400 green pixels on a 120 x 40 button give 50. The lower bound
            // of 1 avoids a division by zero for a button without area.
            const int greenShare = Count(shot, button, Green) * 100 /
                                   std::max(1, static_cast<int>(button.size.x * button.size.y));
            // The button's own state decides which colour is expected, so the picture is held
            // against the logic. The gap between 10 and 40 percent leaves room for labels and
            // edges.
            if (row.getButton->IsInteractable()) {
                ++reached;
                EXPECT_GT(greenShare, 40) << "a collect button the player can press is green";
            } else {
                ++open;
                EXPECT_LT(greenShare, 10) << "a button that cannot be pressed is greyed";
            }
            EXPECT_GT(Count(shot, RectOf(*row.descriptionText), Pale), 40) << "the row's text";
            for (const auto& icon : row.iconList) {
                if (!icon->GetGameObject().ActiveInHierarchy())
                    continue;
                const auto coloured = [](glm::u8vec4 p) { return p.r > 150 || p.b > 150; };
                EXPECT_GT(Count(shot, RectOf(*icon), coloured), 200) << "the reward's currency icon";
            }
        }
        // Without both kinds in view, one of the colour checks would never have run; an empty list
        // fails here too.
        EXPECT_GT(reached, 0);
        EXPECT_GT(open, 0);
    }

    // A fixture member, so it outlives the lobby in the test body, whose renderer draws into it.
    std::unique_ptr<engine::Window> window;
};

} // namespace

TEST_F(QuestsScreenshot, QuestViewShowsItsRowsOverTheLobby) {
    QuestsLobby lobby({}, {}, Renderer());
    ASSERT_TRUE(lobby.ClickMenu("QuestsButton"));
    // From 10:00 this reaches 00:01 on 1 February. The kills and games are added after it, so they
    // fall into the new day.
    lobby.Wait(14h + 1min); // the day's cycle starts while the quests are open
    PlayerManager::AddKillsCount(7);
    PlayerManager::AddTotalGamesCount(3);
    // The rebuilt view starts closed, which is why the menu button is clicked a second time.
    lobby.ReloadLobby();
    ASSERT_TRUE(lobby.ClickMenu("QuestsButton"));
    ASSERT_TRUE(
        lobby.ClickCollect(*lobby.questView, 2)); // "Play 3 matches." collected, "Get 5 kills." not yet

    const auto shot = Shoot(lobby, "quests.png");
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->Width(), 1280);
    ASSERT_EQ(shot->Height(), 720);
    // The close button's parent is taken as the window's frame; the title is looked for in its top
    // 40 pixels.
    const engine::UiRect frame =
        RectOf(lobby.questView->closeButton->GetGameObject().GetTransform().GetParent()->GetGameObject());
    EXPECT_GT(Count(*shot, {{frame.position.x, frame.position.y}, {frame.size.x, 40}}, Light), 150)
        << "the title";
    // The corner has 80 x 80 = 6400 pixels, so about 94 percent of them must be dark.
    EXPECT_GT(
        Count(*shot, {{0, 0}, {80, 80}}, [](glm::u8vec4 p) { return p.r < 160 && p.g < 160 && p.b < 160; }),
        6000)
        << "the lobby behind is dimmed";
    ExpectRows(*shot, *lobby.questView);
}

TEST_F(QuestsScreenshot, AchievementsMenuShowsItsRowsOverTheLobby) {
    QuestsLobby lobby({}, {}, Renderer());
    // The progress is set before the menu opens, and row 0 must have reached its goal by it, as
    // its reward is collected below.
    PlayerManager::SetKillsCount(12);
    PlayerManager::SetLevel(5);
    PlayerManager::SetMaxMoneyAmount(1200);
    ASSERT_TRUE(lobby.ClickMenu("AchievementsButton"));
    ASSERT_TRUE(lobby.ClickCollect(*lobby.achievementsMenu, 0));
    // ClickCollect() only brings the button inside the list; this brings in the whole row, whose
    // title is checked in the picture.
    lobby.ScrollIntoView(
        *lobby.achievementsMenu,
        *lobby.achievementsMenu->EntryAt(0)->GetGameObject().GetComponent<engine::RectTransform>());

    const auto shot = Shoot(lobby, "achievements.png");
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->Width(), 1280);
    // A cast to a reference throws if the row is of another type, so a wrong row fails the test
    // here.
    auto& first = dynamic_cast<game::AchievementsEntry&>(*lobby.achievementsMenu->EntryAt(0));
    EXPECT_GT(Count(*shot, RectOf(*first.tiitleText), Golden), 40) << "the achievement's golden title";
    ExpectRows(*shot, *lobby.achievementsMenu);
}
