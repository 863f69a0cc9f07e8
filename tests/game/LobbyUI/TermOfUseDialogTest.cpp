// The terms-of-use consent of the first start: shown until accepted, never again afterwards (until a
// reset of progress), the start carried on once per request, and its two pages.
#include "game/ui/TermOfUseDialog.h"

#include "LobbyScene.h"
#include "game/persistence/PlayerPrefs.h"

namespace {

class TermsOfUse : public ::testing::Test {
protected:
    // May be called more than once in a test. Every dialog placed raises the same counter, so
    // completed is a running total over the starts a test plays through.
    game::TermOfUseDialog& Place() {
        auto& placed = scene.PlaceView<game::TermOfUseDialog>("Prefabs/UI/Lobby/TermOfUseDialog");
        placed.OnCompleteAction = [this] { ++completed; };
        return placed;
    }
    lobbyui::LobbyScene scene;
    int completed = 0;
};

TEST_F(TermsOfUse, TheFirstStartWaitsForConsentAndLaterStartsPassAtOnce) {
    game::TermOfUseDialog& dialog = Place();
    EXPECT_FALSE(game::TermOfUseDialog::UserIsConsent());
    dialog.Request();
    scene.driver.RunFrames(2);
    EXPECT_TRUE(dialog.IsVisible());
    EXPECT_EQ(completed, 0) << "loading waits";
    EXPECT_EQ(dialog.titleText->text, "Terms of Use");
    EXPECT_EQ(dialog.descriptionText->text, game::LocalizationManager::Localize("termOfUseDescription"));
    EXPECT_EQ(dialog.userAgreementText->text, "User Agreement");
    EXPECT_EQ(dialog.privacyPolicyText->text, "Privacy Policy");

    ASSERT_TRUE(scene.Click(*dialog.accept));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(dialog.IsVisible());
    EXPECT_TRUE(game::TermOfUseDialog::UserIsConsent());
    EXPECT_TRUE(scene.store->HasKey(game::TermOfUseDialog::TERM_OF_USE_KEY));
    // No separate save may be needed: consent lost after the click would bring the dialog back at
    // the next start.
    EXPECT_FALSE(scene.store->HasPendingWrites()) << "consent is durable at once";

    // Completion belongs to a request and not to the click, so the count stays at 1.
    dialog.OnClickAccept(); // a second accept with no request waiting
    EXPECT_EQ(completed, 1);

    // The next start (a new start scene over the same store).
    engine::Destroy(dialog.GetGameObject());
    // A frame passes so that the destroyed dialog is gone before its successor is placed.
    scene.driver.RunFrames(1);
    game::TermOfUseDialog& next = Place();
    next.Request();
    scene.driver.RunFrames(1);
    // One from the accepted dialog and one from this request, which completes without a click
    // because consent is already stored.
    EXPECT_EQ(completed, 2);
    EXPECT_FALSE(next.IsVisible());
}

TEST_F(TermsOfUse, AResetOfProgressAsksAgain) {
    game::TermOfUseDialog& dialog = Place();
    dialog.Request();
    dialog.OnClickAccept();
    game::PlayerPrefs::DeleteAll();
    // The same dialog is asked again, so it has to look at the store on each request and not
    // remember the earlier consent. The count of 1 comes from the first request; the second one
    // waits.
    dialog.Request();
    EXPECT_TRUE(dialog.IsVisible());
    EXPECT_EQ(completed, 1);
}

TEST_F(TermsOfUse, TheLinkButtonsOpenTheAgreementAndThePolicy) {
    game::TermOfUseDialog& dialog = Place();
    dialog.Request();
    ASSERT_TRUE(scene.Click(*dialog.userAgreementButton));
    ASSERT_TRUE(scene.Click(*dialog.privacyPolicyButton));
    EXPECT_EQ(scene.opened, (std::vector<std::string>{"https://quarrion.game/user-agreement/",
                                                      "https://quarrion.game/privacy-policy/"}));
    // Reading the pages is not consent: the start still waits and the dialog stays open.
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(dialog.IsVisible());
}

} // namespace
