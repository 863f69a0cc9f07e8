// The settings menu as a player uses it: opening it reads the settings without writing any, moving a
// control writes its setting, the licences panel and its way back, the link buttons, the reset of
// progress behind its confirmation, the restore button's message and the back key.
#include "LobbyScene.h"
#include "engine/input/Key.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/Scripts/Manager/CurrencyManager.h"
#include "game/Scripts/Manager/SettingsManager.h"
#include "game/persistence/PersistentData.h"
#include "game/ui/SettingsMenuUI.h"

#include <filesystem>
#include <unistd.h>

using game::SettingsManager;

namespace {

// OpeningShowsTheSettingsAndWritesNone goes through this list to find keys that opening the menu
// has stored. A setting missing from it could be written on opening without failing that test, so
// a new setting needs its key here.
constexpr std::string_view kSettingKeys[] = {
    SettingsManager::SettingsMusicVolumeKey,  SettingsManager::SettingsSoundVolumeKey,
    SettingsManager::SettingsSensitivityKey,  SettingsManager::SettingsVibrationKey,
    SettingsManager::SettingsNotificationKey, SettingsManager::SettingsAutoShootKey,
    SettingsManager::SettingsAutoAimKey,      SettingsManager::SettingsAutoReloadKey,
    SettingsManager::SettingsAutoJumpKey,     SettingsManager::SettingsInvertXKey,
    SettingsManager::SettingsInvertYKey};

// Each test gets a fresh fixture and with it a scene and a menu of its own. The menu is placed but
// not shown, so a test can store values first and then call Open.
class SettingsMenu : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset of progress removes the purchases file: keep it in a folder of this test's own.
        folder = std::filesystem::temp_directory_path() /
                 ("quarrion-lobbyui-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The process id and the test's name in the path keep test processes running at the same
        // time, and tests following one another, out of each other's files.
        std::filesystem::create_directories(folder);
        // The folder is switched before the menu is placed, so whatever the menu does through
        // PersistentData stays inside it.
        game::PersistentData::SetFolder(folder);
        menu = &scene.PlaceView<game::SettingsMenuUI>("Prefabs/UI/Lobby/SettingsMenu");
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Two frames pass before a test looks at the menu, so that work left to the next frame after
    // Show has been done.
    void Open() {
        menu->Show();
        scene.driver.RunFrames(2);
    }
    // The name must belong to an object of the scene that carries a Toggle, as both results are
    // dereferenced unchecked.
    engine::Toggle& SwitchOf(const char* name) { return *scene.Find(name)->GetComponent<engine::Toggle>(); }
    engine::Slider& SliderOf(const engine::Handle<engine::Slider>& slider) { return *slider.Get(); }

    std::filesystem::path folder;
    lobbyui::LobbyScene scene;
    // Not owned here: it points at the view that PlaceView put into the scene.
    game::SettingsMenuUI* menu = nullptr;
};

TEST_F(SettingsMenu, OpeningShowsTheSettingsAndWritesNone) {
    Open();
    // Giving a control its starting value can look like a change made by the player, and the menu
    // would then store defaults nobody chose. No key may exist after opening.
    for (std::string_view key : kSettingKeys)
        EXPECT_FALSE(game::PlayerPrefs::HasKey(key)) << key;
    // With nothing stored, the controls show the defaults: 0.5 for both volumes, 0.25 for the
    // sensitivity, and switches that start on or off depending on the setting.
    EXPECT_FLOAT_EQ(SliderOf(menu->musicVolumeSlider).Value(), 0.5f);
    EXPECT_FLOAT_EQ(SliderOf(menu->soundVolumeSlider).Value(), 0.5f);
    EXPECT_FLOAT_EQ(SliderOf(menu->sensitivitySlider).Value(), 0.25f);
    EXPECT_TRUE(SwitchOf("Vibration").IsOn());
    EXPECT_TRUE(SwitchOf("AutoShoot").IsOn());
    EXPECT_FALSE(SwitchOf("AutoJump").IsOn());
    EXPECT_FALSE(SwitchOf("InvertY").IsOn());
    // Without this check, a menu that never listens to its controls would also pass the checks for
    // unwritten keys.
    EXPECT_TRUE(menu->IsReadingChanges());

    // Stored values come back, and opening again still writes nothing else.
    menu->Hide();
    // These go straight to the settings while the menu is hidden, so the second opening has to
    // read them again: the sound slider must move from 0.5 to 0.8.
    SettingsManager::SetSoundVolume(0.8f);
    SettingsManager::SetInvertY(true);
    Open();
    EXPECT_FLOAT_EQ(SliderOf(menu->soundVolumeSlider).Value(), 0.8f);
    EXPECT_TRUE(SwitchOf("InvertY").IsOn());
    // Only the two settings stored above may have keys now. Music volume and auto jump were shown
    // twice and still have none.
    EXPECT_FALSE(game::PlayerPrefs::HasKey(SettingsManager::SettingsMusicVolumeKey));
    EXPECT_FALSE(game::PlayerPrefs::HasKey(SettingsManager::SettingsAutoJumpKey));
}

TEST_F(SettingsMenu, MovingAControlWritesItsSetting) {
    Open();
    auto* music = menu->musicVolumeSlider->GetGameObject().GetComponent<engine::RectTransform>();
    // The drag goes left from the default 0.5 far enough to reach the lowest value, which is why
    // exactly 0 is expected below.
    ASSERT_TRUE(scene.player->Drag(*music, {-400, 0}));
    scene.driver.RunFrames(1);
    EXPECT_TRUE(game::PlayerPrefs::HasKey(SettingsManager::SettingsMusicVolumeKey));
    // The getter is handed 0.5, so a result of 0 shows that the stored value was used and not the
    // argument.
    EXPECT_FLOAT_EQ(SettingsManager::GetMusicVolume(0.5f), 0.0f);
    // Moving one slider must not store the other one's value as well.
    EXPECT_FALSE(game::PlayerPrefs::HasKey(SettingsManager::SettingsSoundVolumeKey));

    // Pairs a switch's object name with the getter of its setting; before is the value while
    // nothing is stored.
    struct Switch {
        const char* name;
        bool (*get)();
        bool before;
    };
    // Some switches start on and others off, so both directions are covered: Vibration goes from
    // true to false, AutoJump from false to true.
    for (const Switch& s : {Switch{"Vibration", &SettingsManager::GetVibration, true},
                            Switch{"AutoShoot", &SettingsManager::GetAutoShoot, true},
                            Switch{"AutoAim", &SettingsManager::GetAutoAim, true},
                            Switch{"AutoReload", &SettingsManager::GetAutoReload, true},
                            Switch{"AutoJump", &SettingsManager::GetAutoJump, false},
                            Switch{"InvertX", &SettingsManager::GetInvertX, false},
                            Switch{"InvertY", &SettingsManager::GetInvertY, false}}) {
        SCOPED_TRACE(s.name);
        // The starting value is checked first, because a setting already at !before would pass the
        // next checks even if the click did nothing.
        ASSERT_EQ(s.get(), s.before);
        ASSERT_TRUE(scene.ClickNamed(s.name));
        EXPECT_EQ(s.get(), !s.before);
        // The control has to agree with the setting: storing the value without turning the switch,
        // or the reverse, fails here.
        EXPECT_EQ(SwitchOf(s.name).IsOn(), !s.before);
    }
    // The click itself must succeed, so the switch can be reached, yet nothing is stored for it.
    ASSERT_TRUE(scene.ClickNamed("Notifications"));
    EXPECT_FALSE(game::PlayerPrefs::HasKey(SettingsManager::SettingsNotificationKey))
        << "a switch without effect";
}

TEST_F(SettingsMenu, TheLicencesPanelReplacesTheOptionsUntilItsBackButton) {
    Open();
    ASSERT_TRUE(scene.ClickNamed("LicencesButton"));
    EXPECT_FALSE(menu->optionsView->ActiveSelf());
    // The menu's own back button goes away too, so that while the panel is open only the panel's
    // button leads back.
    EXPECT_FALSE(menu->backButton->GetGameObject().ActiveSelf());
    EXPECT_TRUE(menu->licencesDialogView->IsVisible());
    // ActiveInHierarchy also counts the parents, so this covers a button that is out of sight
    // because a parent is switched off.
    EXPECT_EQ(scene.Find("PrivacyPolicyButton")->ActiveInHierarchy(), false);

    ASSERT_TRUE(scene.ClickNamed("NetworkingTerms"));
    ASSERT_TRUE(scene.ClickNamed("AnalyticsTerms"));
    ASSERT_TRUE(scene.ClickNamed("AdvertisingTerms"));
    // The list collects addresses over all three clicks, so the comparison checks their order and
    // that no click opened a second page.
    EXPECT_EQ(scene.opened, (std::vector<std::string>{"https://quarrion.game/terms/networking/",
                                                      "https://quarrion.game/terms/analytics/",
                                                      "https://quarrion.game/terms/advertising/"}));

    // There are two back buttons: this one belongs to the panel and returns to the options with
    // the menu still shown, while the menu's own, clicked last, hides the menu.
    ASSERT_TRUE(scene.Click(*menu->licencesDialogView->backButton));
    EXPECT_FALSE(menu->licencesDialogView->IsVisible());
    EXPECT_TRUE(menu->optionsView->ActiveInHierarchy());
    EXPECT_TRUE(menu->backButton->GetGameObject().ActiveInHierarchy());
    EXPECT_TRUE(menu->IsVisible());

    ASSERT_TRUE(scene.Click(*menu->backButton));
    EXPECT_FALSE(menu->IsVisible());
}

TEST_F(SettingsMenu, ThePolicyButtonsOpenTheirPagesAndTheSupportAndSocialButtonsTheSupportPage) {
    Open();
    const std::pair<const char*, const char*> pages[] = {
        {"PrivacyPolicyButton", "https://quarrion.game/privacy-policy/"},
        {"UserAgreementButton", "https://quarrion.game/user-agreement/"},
        {"SupportButton", "https://quarrion.game/support/"},
        {"FaceBookButton", "https://quarrion.game/support/"},
        {"VKontakteButton", "https://quarrion.game/support/"},
        {"YouTubeButton", "https://quarrion.game/support/"},
        {"InstagramButton", "https://quarrion.game/support/"}};
    for (const auto& [button, address] : pages) {
        SCOPED_TRACE(button);
        // Cleared before each click, so that the comparison proves exactly one page per button,
        // even where several buttons share an address.
        scene.opened.clear();
        ASSERT_TRUE(scene.ClickNamed(button));
        EXPECT_EQ(scene.opened, std::vector<std::string>{address});
    }
}

TEST_F(SettingsMenu, ResettingProgressAsksFirstAndOnlyYesDeletesIt) {
    using CurrencyType = game::CurrencyData::CurrencyType;
    // Gives the reset something to delete: the amount stays 500 after a refusal and becomes 0
    // after consent.
    game::CurrencyManager::SetCurrency(CurrencyType::GOLD, 500);
    Open();
    ASSERT_TRUE(scene.ClickNamed("ResetProgressButton"));
    scene.driver.RunFrames(1);
    // Checked apart from the click, so that a missing confirmation is reported as such and not as
    // a failed click.
    ASSERT_NE(scene.Find("NegativeButton"), nullptr) << "the confirmation";
    ASSERT_TRUE(scene.ClickNamed("NegativeButton"));
    scene.driver.RunFrames(1);
    EXPECT_EQ(game::CurrencyManager::GetCurrency(CurrencyType::GOLD), 500);

    // Asking a second time also shows that a refused reset leaves the button working.
    ASSERT_TRUE(scene.ClickNamed("ResetProgressButton"));
    scene.driver.RunFrames(1);
    ASSERT_TRUE(scene.ClickNamed("PositiveButton"));
    scene.driver.RunFrames(1);
    EXPECT_EQ(game::CurrencyManager::GetCurrency(CurrencyType::GOLD), 0);
}

TEST_F(SettingsMenu, RestoringPurchasesSaysItIsNotAvailableYet) {
    Open();
    ASSERT_TRUE(scene.ClickNamed("RestorePurchaseButton"));
    scene.driver.RunFrames(2);
    ASSERT_NE(scene.Find("DialogView"), nullptr);
    EXPECT_EQ(scene.TextOf("Description"), "Restoring purchases is not available yet.");
    // The message must be open to the player's click, not merely present in the scene.
    ASSERT_TRUE(scene.ClickNamed("OkButton"));
}

TEST_F(SettingsMenu, TheBackKeyHidesTheMenuUnlessTheShopIsShown) {
    Open();
    bool shopShown = true;
    game::SettingsMenuUI::isShopShown = [&] { return shopShown; };
    scene.player->TapKey(engine::Key::Escape);
    scene.driver.RunFrames(1);
    EXPECT_TRUE(menu->IsVisible());
    // The hook stays in place and only its answer changes, so the same key press now hides the
    // menu. This shows that the shop alone held it back.
    shopShown = false;
    scene.player->TapKey(engine::Key::Escape);
    scene.driver.RunFrames(1);
    EXPECT_FALSE(menu->IsVisible());
}

} // namespace
