// The match interface as the local player sees it during a scripted deathmatch or team match: the
// game peer's player against other players' characters (protocol peers) that hit it, kill it and
// chat; what the play view and the three menus show is read from their widgets, the way a player
// reads them.
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Localization/LocalizationManager.h"
#include "game/Scripts/Manager/PlayerManager.h"
#include "game/Scripts/Manager/SettingsManager.h"
#include "game/characters/InputMode.h"
#include "game/hud/CommonMessageViewUI.h"
#include "game/hud/CrossHireUI.h"
#include "game/hud/ExitMatchDialog.h"
#include "game/hud/GameViewUI.h"
#include "game/hud/MessageEntry.h"
#include "game/hud/MiniMapView.h"
#include "game/hud/ParameterWeaponEntry.h"
#include "game/hud/RespawnViewUI.h"
#include "game/hud/WeaponBarUI.h"
#include "game/hud/WeaponEntry.h"
#include "game/ui/BaseViewUI.h"
#include "game/ui/RewardBuilder.h"
#include "game/weapons/WeaponEntity.h"
#include "tests/game/session/RoomTestSupport.h"

#include <fmt/format.h>

using namespace roomtest;
namespace calls = game::CharacterCalls;

namespace {

// Our reference point on the mini-map test's map; Ben's spawn point shares x and y and lies 6
// units further along z, so the two stand on one straight line.
constexpr glm::vec3 kHere{24.0f, 3.0f, 14.0f};
constexpr glm::vec3 kThere{24.0f, 3.0f, 20.0f};

// Packs the numbers as RPC integer arguments in the order given. The order is the wire contract:
// Ints({ben->Id(), 130}) puts the hitter's id first and the damage second, and swapping them would
// send a hit for "id" points.
std::vector<std::uint8_t> Ints(std::initializer_list<int> values) {
    engine::net::RpcArgsWriter args;
    for (int v : values)
        args.Int(v);
    return args.Take();
}

// Meet() must run before a test touches ben or calls KilledByBen(), because ben stays null until
// then; the clock test joins alone and never uses it.
class PlayerUITest : public RoomTest {
protected:
    // The game peer in a room with Ben, whose character stands in front of ours.
    void Meet(ModeData::ModeType mode = ModeData::ModeType::DeathMatch) {
        // With both aids off, a character facing Ben does not start firing by itself, so
        // ammunition and hits change through the test's own calls.
        game::SettingsManager::SetAutoShoot(false);
        game::SettingsManager::SetAutoAim(false);
        // gtest's fatal ASSERT macros can stand only in functions returning void, which is why the
        // helpers that use them return nothing.
        ASSERT_TRUE(JoinAndSpawn(mode));
        ben = &AddPeer(mode);
        ben->SpawnCharacter("Ben", PlayerTeam::None, kThere);
        // Ben holds a pistol.
        engine::net::RpcArgsWriter equipment;
        equipment.StringArray(std::vector<std::string>{"melee_combat_knife", "pistol_viper_p9"})
            .StringArray(std::vector<std::string>{});
        // The equipment call follows the spawn because it is addressed to Ben's character. The
        // respawn test later reads the title of the weapon he holds.
        ben->CharacterCall(calls::InitEquipmentRpc, equipment.Take());
        // Two separate waits: Ben's character has to arrive on our peer, and our own has to finish
        // its setup. Reading either earlier would give a null copy or a HUD that is not filled
        // yet.
        ASSERT_TRUE(RunUntil([&] { return Copy(*ben) != nullptr; }));
        ASSERT_TRUE(RunUntil([&] { return LocalCharacter()->IsSetUp(); }));
        Settle(20);
    }
    // Our peer's view of another player's character, not the peer's own object. It is null while
    // there is no roster, no entry for that id or no entity in the entry, so tests poll it with
    // RunUntil before using it.
    game::BaseCharacterEntity* Copy(const ProtocolPeer& peer) const {
        auto* entry = Roster() != nullptr ? Roster()->GetPlayerByID(peer.Id()) : nullptr;
        return entry != nullptr ? entry->baseEntity.Get() : nullptr;
    }
    NetObjectId OurObject() const { return LocalCharacter()->Object()->NetworkId(); }
    // Sends from the other peer's runner but addresses our character's network object, so hits and
    // deaths reach the HUD over the same route as those of a real opponent.
    void Tell(ProtocolPeer& from, std::uint16_t call, std::vector<std::uint8_t> payload) {
        from.runner.SendRpc({OurObject(), call, payload, engine::net::RpcTarget::All(), false, true});
    }
    // Ben kills us: all our health and armour, then the death call (a blast one for a grenade).
    void KilledByBen(bool grenade) {
        // The pointer is kept for both waits, since our character stays the same object from the
        // hit to the death call.
        game::PlayerCharacterEntity* me = LocalCharacter();
        // 250 is more than armour and health together. The health test shows 130 damage taking 100
        // armour and 30 of 100 health, so 200 would be enough and the rest is surplus; health is
        // expected to stop at exactly 0.
        Tell(*ben, calls::AddDamagePartRpc, Ints({ben->Id(), 250}));
        // The death call is held back until the damage has landed, so the two cannot be seen in
        // the wrong order.
        ASSERT_TRUE(RunUntil([&] { return me->health == 0; }));
        if (grenade) {
            // The blast call carries more than the plain one: the killer's id, then a vector, then
            // a flag, written in that order.
            engine::net::RpcArgsWriter args;
            args.Int(ben->Id()).Vec3({0, 5, 0}).Bool(true);
            Tell(*ben, calls::CallDieByExplosionRPC, args.Take());
        } else {
            Tell(*ben, calls::CallDieRPC, Ints({ben->Id()}));
        }
        ASSERT_TRUE(RunUntil([&] { return me->isDead; }));
        // Two more frames let the HUD react to the death before the caller looks for the respawn
        // menu.
        driver_.RunFrames(2);
    }

    // Fetches the singleton anew on each call, so no test holds on to a HUD reference.
    static game::PlayerUI& Hud() { return *game::PlayerUI::Instance(); }
    // The active widget of that name under an object (the menus share button names).
    template <class T = engine::GameObject> static T* Under(engine::GameObject* root, std::string_view name) {
        // A null root gives null, so a panel that was not found can be passed straight in from
        // Panel().
        if (root == nullptr)
            return nullptr;
        // Find gets the first try; the walk below runs when it returns nothing, for widgets nested
        // deeper in a menu.
        engine::Transform* found = root->GetTransform().Find(name);
        if (found == nullptr) {
            // Depth-first walk with an explicit stack. The root's own name is not compared, and
            // neither is the active state: a hidden widget is returned too, which lets tests
            // assert that a button exists but has ActiveSelf() false.
            std::vector<engine::Transform*> open{&root->GetTransform()};
            while (!open.empty() && found == nullptr) {
                engine::Transform* t = open.back();
                open.pop_back();
                // The scan of one parent's children does not stop at a match, so among siblings of
                // the same name the last one wins; the outer loop then ends.
                for (std::size_t i = 0; i < t->ChildCount(); ++i) {
                    engine::Transform* child = t->GetChild(i);
                    if (child->GetGameObject().GetName() == name)
                        found = child;
                    open.push_back(child);
                }
            }
        }
        if (found == nullptr)
            return nullptr;
        // A GameObject is not a component of itself, so it is returned directly. For other types
        // the result is also null when the object exists without that component.
        if constexpr (std::is_same_v<T, engine::GameObject>)
            return &found->GetGameObject();
        else
            return found->GetGameObject().GetComponent<T>();
    }
    // A missing label yields a readable text instead of null, so a comparison fails with, for
    // example, "<missing ScoreText>" in the report rather than crashing the test.
    static std::string TextOf(engine::GameObject* root, std::string_view name) {
        const engine::Text* text = Under<engine::Text>(root, name);
        return text != nullptr ? text->text : "<missing " + std::string(name) + ">";
    }
    // Invokes the click handler directly, without pointer input or hit testing. A button hidden by
    // itself or by a parent counts as not pressable and gives false, so ASSERT_TRUE(Press(...))
    // also proves that the button is on screen.
    static bool Press(engine::GameObject* root, std::string_view name) {
        engine::Button* button = Under<engine::Button>(root, name);
        if (button == nullptr || !button->GetGameObject().ActiveInHierarchy())
            return false;
        button->onClick.Invoke();
        return true;
    }
    static engine::GameObject* Panel(const std::string& name) { return engine::FindGameObject(name); }

    ProtocolPeer* ben = nullptr;
};

// --- The clock ------------------------------------------------------------------------------------------

TEST(PlayerUITime, ShowsMinutesAndSecondsOfTheSpan) {
    // 125 is 2 * 60 + 5. 3725 is 62 minutes and 5 seconds, and the minutes start over at the hour,
    // giving 02:05 again. A negative span reads as zero.
    const std::pair<int, const char*> cases[] = {{125, "02:05"}, {59, "00:59"},   {600, "10:00"},
                                                 {0, "00:00"},   {3725, "02:05"}, {-3, "00:00"}};
    for (const auto& [seconds, shown] : cases)
        EXPECT_EQ(game::PlayerUI::FormatTime(seconds), shown) << seconds;
}

TEST_F(PlayerUITest, TheClockRunsInTheTimerAndAFreePlayMatchHidesIt) {
    ASSERT_TRUE(JoinAndSpawn(ModeData::ModeType::DeathMatch));
    // Two and a half seconds are enough for the clock to have ticked at least twice, which the
    // check of the reported lines below depends on.
    RunSeconds(2.5);
    game::GameViewUI* view = Hud().gameView.Get();
    ASSERT_NE(view, nullptr);
    const int left = Room()->_currentTime;
    ASSERT_GT(left, 0);
    EXPECT_EQ(view->_timerText->text, game::PlayerUI::FormatTime(left));
    EXPECT_TRUE(view->_timerView->ActiveInHierarchy());
    // Either offset is accepted because the number of ticks depends on where in a second the run
    // stopped. If the clock now reads 297, a line for 299 or for 300 will do.
    EXPECT_TRUE(HasLine("clock " + game::PlayerUI::FormatTime(Room()->_currentTime + 2)) ||
                HasLine("clock " + game::PlayerUI::FormatTime(Room()->_currentTime + 3)))
        << "the first second of the match is reported";

    // Hides the clock of the view that is registered at this moment, which is still the play view.
    Hud().DisableTimer();
    EXPECT_FALSE(view->_timerView->ActiveSelf());
    // The respawn menu's clock, registered last, is the one hidden now and shows the time.
    Hud().ShowRespawnMenu(nullptr, false);
    // The time is pushed by hand, so the expected text does not depend on the room's clock: 61
    // seconds is 01:01. It goes to whichever view registered itself last.
    Hud().UpdateTimer(61);
    game::RespawnViewUI* respawn = Hud().respawnMenu.Get();
    EXPECT_EQ(respawn->timerTextText->text, "01:01");
    EXPECT_EQ(Hud().TimerView(), static_cast<game::ITimerView*>(respawn));
    Hud().ShowGameView();
    EXPECT_EQ(Hud().TimerView(), static_cast<game::ITimerView*>(view))
        << "the play view takes the clock back";
}

// --- Health, armour, ammunition, weapon bar --------------------------------------------------------------

TEST_F(PlayerUITest, HealthAndArmourFollowTheHitsTaken) {
    Meet();
    game::PlayerCharacterEntity* me = LocalCharacter();
    // The play view copies the character's values into its widgets once a frame, so a frame has to
    // pass between a change and the check.
    driver_.RunFrames(1);
    EXPECT_FLOAT_EQ(Hud().healthSlider->Value(), 1.0f);
    EXPECT_EQ(Hud().armorText->text, fmt::format("{}", me->armor));

    EXPECT_EQ(TextOf(Panel("ScoreView"), "ScoreText"), "#1 Score: 0") << "the score panel is filled at once";
    // Armour absorbs first. The slider shows 1.0 at the start and 0.70 at 70, so full health is
    // 100; of the 130 points 30 come off health and the other 100 are taken by the armour.
    Tell(*ben, calls::AddDamagePartRpc, Ints({ben->Id(), 130}));
    ASSERT_TRUE(RunUntil([&] { return me->health == 70 && me->armor == 0; }, 3.0));
    driver_.RunFrames(1);
    EXPECT_FLOAT_EQ(Hud().healthSlider->Value(), 0.70f);
    EXPECT_EQ(Hud().healthText->text, "70");
    EXPECT_FLOAT_EQ(Hud().armorSlider->Value(), 0.0f);
    EXPECT_EQ(Hud().armorText->text, "0");
    EXPECT_TRUE(HasLine("hit for 130"));

    // The design's own figures: 45 health, 30 armour of 120.
    me->health = 45;
    me->armor = 30;
    // A maximum other than 100 proves that the slider divides by maxArmor: 30 / 120 is 0.25, where
    // a fixed 100 would give 0.30.
    me->maxArmor = 120;
    driver_.RunFrames(1);
    EXPECT_FLOAT_EQ(Hud().healthSlider->Value(), 0.45f);
    EXPECT_FLOAT_EQ(Hud().armorSlider->Value(), 0.25f);
    EXPECT_EQ(Hud().healthText->text, "45");
    EXPECT_EQ(Hud().armorText->text, "30");

    // Under a menu the play view is not refreshed.
    Hud().ShowPauseMenu();
    // The field really changes to 10 here; the label still reading 45 after a frame shows that the
    // refresh itself was skipped.
    me->health = 10;
    driver_.RunFrames(1);
    EXPECT_EQ(Hud().healthText->text, "45");
}

TEST_F(PlayerUITest, TheWeaponBarFollowsShotsReloadsAndWeaponChanges) {
    Meet();
    game::PlayerCharacterEntity* me = LocalCharacter();
    game::WeaponBarUI* bar = Hud().weaponBar.Get();
    ASSERT_NE(bar, nullptr);
    // The entry pointers are taken once and used to the end of the test, so they rely on the bar
    // keeping its slots when the weapon changes.
    const std::vector<game::WeaponEntry*> entries = bar->Entries();
    // Fatal, because the loop below indexes both lists with the same i.
    ASSERT_EQ(entries.size(), me->_weaponEntityList.size()) << "one slot per weapon";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i]->Index(), static_cast<int>(i));
        EXPECT_EQ(entries[i]->Weapon(), me->_weaponEntityList[i].Get());
        EXPECT_EQ(entries[i]->iconImage->sprite.name, entries[i]->Weapon()->data->icon.name) << "its icon";
    }
    // Index of the one slot whose frame is on. No frame or several frames give -1, so a bar that
    // forgets to clear the old frame fails just like one that never sets the new one.
    const auto selected = [&] {
        int frames = 0, at = -1;
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i]->frameImage->GetGameObject().ActiveSelf()) {
                ++frames;
                at = static_cast<int>(i);
            }
        return frames == 1 ? at : -1;
    };
    EXPECT_EQ(selected(), me->weaponIndex);

    // The rifle: its ammunition counts down with the shots and comes back with a reload.
    me->CallSelectWeapon(2);
    // The change of weapon is given time to finish before the frame, the ammunition and the shots
    // are checked.
    RunSeconds(0.7);
    ASSERT_EQ(selected(), 2) << "the frame moved to the rifle";
    game::WeaponEntity* rifle = me->GetSelectedWeaponEntity();
    ASSERT_EQ(rifle->data->type, game::WeaponData::WeaponType::AssaultRifle);
    engine::Text* ammo = entries[2]->ammoText.Get();
    // The count before the first shot is the baseline for the condition below; with a clip of 30,
    // the wait ends at 27 or fewer.
    const int clip = rifle->GetAmmoInClip();
    EXPECT_EQ(ammo->text, fmt::format("{}/{}", clip, rifle->GetAmmoInReserve()));
    // The condition has a side effect: each time it is evaluated it presses attack again. Presses
    // that do not fire a round are harmless, and "<=" accepts a frame that uses more than one.
    ASSERT_TRUE(RunUntil(
        [&] {
            me->OnClickAttack();
            return rifle->GetAmmoInClip() <= clip - 3;
        },
        5.0));
    EXPECT_EQ(ammo->text, fmt::format("{}/{}", rifle->GetAmmoInClip(), rifle->GetAmmoInReserve()));
    EXPECT_TRUE(HasLine(fmt::format("{}/{}]", rifle->GetAmmoInClip(), rifle->GetAmmoInReserve())))
        << "the bar is reported with the selected slot in brackets";

    me->OnClickReload();
    // Five frames put the check in the middle of the reload, where the progress must lie strictly
    // between 0 and 1. Waiting until the end would show just the full bar.
    driver_.RunFrames(5);
    ASSERT_TRUE(rifle->IsReloading());
    const float part = entries[2]->reloadSlider->Value();
    EXPECT_GT(part, 0.0f);
    EXPECT_LT(part, 1.0f) << "the reload bar shows the progress";
    ASSERT_TRUE(RunUntil([&] { return !rifle->IsReloading(); }, 6.0));
    // The wait ends as soon as the weapon stops reloading; one more frame lets the bar show the
    // new count.
    driver_.RunFrames(1);
    EXPECT_EQ(rifle->GetAmmoInClip(), rifle->data->maxAmmo);
    EXPECT_EQ(ammo->text, fmt::format("{}/{}", rifle->GetAmmoInClip(), rifle->GetAmmoInReserve()));
    EXPECT_FLOAT_EQ(entries[2]->reloadSlider->Value(), 1.0f) << "full while selected";

    // A slot's button selects its weapon; the melee slot shows no ammunition.
    entries[0]->button->onClick.Invoke();
    // The same pause as for the first change of weapon, since the button starts a change too.
    RunSeconds(0.7);
    EXPECT_EQ(me->weaponIndex, 0);
    EXPECT_EQ(selected(), 0);
    EXPECT_EQ(entries[0]->ammoText->text, "");
    EXPECT_FLOAT_EQ(entries[2]->reloadSlider->Value(), 0.0f) << "an unselected slot's bar is empty";
}

// --- Screens
// ------------------------------------------------------------------------------------------------

TEST_F(PlayerUITest, PauseTogglesAndDoesNotOpenOverAnotherMenu) {
    Meet();
    ASSERT_TRUE(Hud().IsGameViewShown());
    Hud().ShowPauseMenu();
    EXPECT_TRUE(Hud().IsPauseMenuShown());
    EXPECT_FALSE(Hud().IsGameViewShown());
    EXPECT_TRUE(Hud().isPanelOpen);
    // With no settings menu in the room, its reference is empty, and the button that would open it
    // must not be offered.
    EXPECT_FALSE(Hud().settingsMenu) << "the room hosts no settings menu";
    EXPECT_FALSE(Under(Panel("PauseMenu"), "SettingsButton")->ActiveSelf()) << "so its button is hidden";
    EXPECT_FALSE(Under(Panel("PauseMenu"), "ShopButton")->ActiveSelf());
    // Value() is the level bar found inside this particular menu. Comparing it with the respawn
    // menu's catches a lookup by name that returns the first match in the whole scene for both.
    game::PlayerInfoView* level = Hud().roomMenuPauseData.levelbar.Value();
    ASSERT_NE(level, nullptr) << "the pause menu's level bar is bound by name";
    EXPECT_EQ(level->levelText->text, std::to_string(game::PlayerManager::GetLevel()));
    EXPECT_NE(Hud().roomMenuRespawnData.levelbar.Value(), level) << "each menu binds its own";
    // The same call opens and closes: from the play view it shows the pause, from the pause it
    // returns to play.
    Hud().ShowPauseMenu();
    EXPECT_FALSE(Hud().IsPauseMenuShown());
    EXPECT_TRUE(Hud().IsGameViewShown()) << "twice is back in the play view";
    EXPECT_FALSE(Hud().isPanelOpen);

    // Escape does the same, and the resume button closes it.
    script_->TapKey(engine::ScriptedInputSource::When::AtFrame(engine::Time::Get().FrameCount() + 1),
                    engine::Key::Escape);
    // The key is scheduled for the next frame, so the first of these frames delivers it and the
    // others leave room for the menu to respond.
    driver_.RunFrames(3);
    EXPECT_TRUE(Hud().IsPauseMenuShown());
    ASSERT_TRUE(Press(Panel("PauseMenu"), "ResumeButton"));
    EXPECT_TRUE(Hud().IsGameViewShown());

    // Leaving goes through the confirmation; Escape closes that and the pause stays.
    Hud().ShowPauseMenu();
    ASSERT_TRUE(Press(Panel("PauseMenu"), "QuitButton"));
    ASSERT_TRUE(Hud().exitConfirmationsDialog->IsVisible());
    // Called on an open pause menu this would normally close it, so the menu still being shown
    // proves that the toggle is ignored under the dialog.
    Hud().ShowPauseMenu();
    EXPECT_TRUE(Hud().IsPauseMenuShown()) << "nothing while the exit dialog is up";
    script_->TapKey(engine::ScriptedInputSource::When::AtFrame(engine::Time::Get().FrameCount() + 1),
                    engine::Key::Escape);
    // One Escape closes one layer: the dialog goes and the pause menu below it must survive the
    // same key press.
    driver_.RunFrames(3);
    EXPECT_FALSE(Hud().exitConfirmationsDialog->IsVisible());
    EXPECT_TRUE(Hud().IsPauseMenuShown());
    // Closes the pause, so the respawn part starts from the play view and a later pause can come
    // only from the call being tested.
    Hud().ShowPauseMenu();

    // Over the respawn menu the pause does not open.
    Hud().ShowRespawnMenu(nullptr, false);
    Hud().ShowPauseMenu();
    EXPECT_FALSE(Hud().IsPauseMenuShown());
    EXPECT_TRUE(Hud().IsRespawnMenuShown());
}

TEST_F(PlayerUITest, TheRespawnMenuNamesTheKillerAndTheWeaponAndRespawns) {
    Meet();
    // Taken before the death, because the expected weapon title is read from our copy of the
    // killer, the one the menu can know about.
    game::BaseCharacterEntity* killer = Copy(*ben);
    KilledByBen(false);
    ASSERT_TRUE(Hud().IsRespawnMenuShown());
    EXPECT_FALSE(Hud().IsGameViewShown());
    engine::GameObject* menu = Panel("RespawnMenu");
    EXPECT_EQ(TextOf(menu, "EnemyNameText"), "Ben");
    const std::string weapon = killer->SelectedWeaponTitle();
    // An empty title would let the comparison below pass with an empty label, so it is ruled out
    // first.
    ASSERT_FALSE(weapon.empty());
    EXPECT_EQ(TextOf(menu, "WeaponNameText"), game::LocalizationManager::Localize(weapon));
    // The reported line holds the weapon's raw title, while the label on screen holds the
    // localized one.
    EXPECT_TRUE(HasLine("respawn menu: " + game::LocalizationManager::Localize("You are killed by") +
                        " Ben [" + weapon + "]"))
        << [&] {
               // Collects the HUD lines for the failure message; gtest evaluates what is streamed
               // into an EXPECT only when it fails.
               std::string all;
               for (const auto& l : hudLines)
                   all += l + "\n";
               return all;
           }();

    // Our own weapon's first three values, under their names; the fourth row hidden.
    const game::WeaponData* ours = LocalCharacter()->GetSelectedWeaponData();
    ASSERT_NE(ours, nullptr);
    const std::vector<std::string> values = ours->GetDescription();
    // Both lists are fixed at four before indexing; the loop then covers rows 0 to 2, and row 3
    // must be hidden although a fourth value exists.
    ASSERT_EQ(values.size(), 4u);
    const auto& rows = Hud().respawnMenu->parameterWeaponEntries;
    ASSERT_EQ(rows.size(), 4u);
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(rows[i]->GetGameObject().ActiveSelf()) << i;
        EXPECT_EQ(rows[i]->parameterValue->text, values[i]) << i;
        EXPECT_EQ(rows[i]->parameterName->text,
                  game::LocalizationManager::Localize(game::RespawnViewUI::kWeaponParameterNames[i]));
    }
    EXPECT_FALSE(rows[3]->GetGameObject().ActiveSelf());
    EXPECT_FALSE(Under(menu, "TeamScorePanel")->ActiveSelf()) << "no teams in a deathmatch";

    ASSERT_TRUE(Press(menu, "RespawnButton"));
    // The click only starts the respawn; the character's state is polled, and two more frames let
    // the menus switch.
    ASSERT_TRUE(RunUntil([&] { return !LocalCharacter()->isDead; }));
    driver_.RunFrames(2);
    EXPECT_FALSE(Hud().IsRespawnMenuShown());
    EXPECT_TRUE(Hud().IsGameViewShown());
    EXPECT_FALSE(Hud().isPanelOpen);
}

TEST_F(PlayerUITest, AGrenadeKillNamesTheGrenadeAndTheTeamScoresShowInATeamMatch) {
    Meet(ModeData::ModeType::TeamMatch);
    EXPECT_EQ(TextOf(Panel("ScoreView"), "ScoreText"), "#1 Score: 0");
    // Ben still holds the weapons from Meet(), so the label reading "Grenade" must come from the
    // kind of death call and not from his selected weapon.
    KilledByBen(true);
    ASSERT_TRUE(Hud().IsRespawnMenuShown());
    engine::GameObject* menu = Panel("RespawnMenu");
    EXPECT_EQ(TextOf(menu, "WeaponNameText"), game::LocalizationManager::Localize("Grenade"));
    EXPECT_TRUE(HasLine("[Grenade]"));
    EXPECT_TRUE(Under(menu, "TeamScorePanel")->ActiveSelf());
    // The expected scores are read from the shared team counters, so the test does not depend on
    // how many points this kill brought.
    EXPECT_EQ(TextOf(menu, "RedTeamScore"), fmt::format("{}", game::PhotonTeamUtil::redTeamScore));
    EXPECT_EQ(TextOf(menu, "BlueTeamScore"), fmt::format("{}", game::PhotonTeamUtil::blueTeamScore));
}

TEST_F(PlayerUITest, TheEndMenuShowsTheResultAndTheRewardsAndPlayStartsAgain) {
    // The room decides which team we are on, so the lead is given to whichever one it turned out
    // to be.
    Meet(ModeData::ModeType::TeamMatch);
    // Our team leads when the clock runs out.
    if (LocalCharacter()->team == PlayerTeam::Red)
        game::PhotonTeamUtil::redTeamScore = 3;
    else
        game::PhotonTeamUtil::blueTeamScore = 3;
    Self()->kills = 2;
    // The end is triggered directly instead of waiting for the match clock to run down.
    Room()->EndMatchEvent();
    driver_.RunFrames(2);
    ASSERT_TRUE(Hud().IsEndMenuShown());
    EXPECT_TRUE(Hud().isPanelOpen);
    EXPECT_FALSE(Hud().IsGameViewShown());
    engine::GameObject* menu = Panel("EndMenu");
    // The label holds rich text, so the colour tag is part of the expected string, while the
    // reported line carries the bare word.
    EXPECT_EQ(TextOf(menu, "GameResultText"),
              "<color=#C8B30D>" + game::LocalizationManager::Localize("Victory") + "</color>");
    EXPECT_TRUE(HasLine("end of the match: Victory"));
    game::RewardBuilder* rewards = Hud().endMatchRewardBuilder.Get();
    ASSERT_NE(rewards, nullptr);
    EXPECT_TRUE(rewards->money.IsShown());
    EXPECT_TRUE(rewards->experience.IsShown());
    // rfind with start position 0 can match only at the very beginning, so a result of 0 means the
    // text starts with "+".
    EXPECT_EQ(rewards->money.text->text.rfind('+', 0), 0u) << rewards->money.text->text;
    EXPECT_TRUE(HasLine("rewards: "));
    EXPECT_FALSE(Under(menu, "WatchVideoButton")->ActiveSelf()) << "no adverts in the room yet";

    Hud().ShowPauseMenu();
    EXPECT_FALSE(Hud().IsPauseMenuShown()) << "no pause over the end menu";

    ASSERT_TRUE(Press(menu, "PlayButton"));
    // The return to play is not immediate, so it is polled for up to 3 seconds.
    ASSERT_TRUE(RunUntil([&] { return Hud().IsGameViewShown(); }, 3.0));
    EXPECT_FALSE(Hud().IsEndMenuShown());
    EXPECT_FALSE(Hud().isPanelOpen);
}

TEST_F(PlayerUITest, ALostTeamMatchReadsDefeatInRed) {
    Meet(ModeData::ModeType::TeamMatch);
    // The mirror image of the victory test: the point goes to the team we are not on.
    if (LocalCharacter()->team == PlayerTeam::Red)
        game::PhotonTeamUtil::blueTeamScore = 1;
    else
        game::PhotonTeamUtil::redTeamScore = 1;
    Room()->EndMatchEvent();
    driver_.RunFrames(2);
    EXPECT_EQ(TextOf(Panel("EndMenu"), "GameResultText"),
              "<color=red>" + game::LocalizationManager::Localize("Defeat") + "</color>");
}

// --- Chat and feedback
// ------------------------------------------------------------------------------------------

TEST_F(PlayerUITest, ChatOpensTakesTheLineAndShowsAPeersMarkupAsText) {
    Meet();
    EXPECT_FALSE(Hud().IsChatEnable());
    ASSERT_TRUE(Hud().chatButton);
    // The click handler is invoked directly, and the checks follow without a frame in between, so
    // opening, focus and the input block must all happen inside it.
    Hud().chatButton->onClick.Invoke();
    ASSERT_TRUE(Hud().IsChatEnable());
    EXPECT_TRUE(Hud().chatInputField->IsFocused()) << "the field takes the focus";
    EXPECT_TRUE(Hud().IsPanelOpen()) << "the character ignores game input while typing";

    Hud().chatInputField->SetText("hello room");
    Hud().OnClickSendButton();
    EXPECT_FALSE(Hud().IsChatEnable());
    // The field is emptied on sending; otherwise the old line would be waiting when the chat is
    // next opened.
    EXPECT_EQ(Hud().chatInputField->text, "");
    // Our own line is polled for as well, because it need not be reported in the frame in which it
    // was sent.
    ASSERT_TRUE(RunUntil([&] { return HasLine(": hello room"); }, 3.0));

    // A peer's line with markup in it: shown as the characters typed, not as colours.
    engine::net::RpcArgsWriter args;
    // The payload is the sender's id followed by the raw text, with the markup left in, exactly as
    // another peer could send it.
    args.Int(static_cast<int>(ben->Id())).String("<color=red>red</color> text");
    ben->RoomCall(game::RoomCalls::ShowChatMessageRpc, args.Take());
    ASSERT_TRUE(RunUntil([&] { return HasLine("<color=red>red</color> text"); }, 3.0));
    std::string shown;
    // Joins the visible lines without their markup. Had the peer's tags been taken as colours,
    // PlainText would drop them and the search below would not find them.
    for (const game::MessageEntry* line : Hud().commonMessageView->Lines())
        shown += game::PlayerUI::PlainText(line->messageText->text) + "\n";
    EXPECT_NE(shown.find("Ben: <color=red>red</color> text"), std::string::npos) << shown;

    // A blank line is not sent.
    const std::size_t before = hudLines.size();
    Hud().chatButton->onClick.Invoke();
    Hud().chatInputField->SetText("   ");
    // Goes through the same send handler as the real line, so the blank text is refused there and
    // not by the test.
    Hud().OnClickSendButton();
    Settle(10);
    // Compares the number of message lines now with the number among the first "before" lines.
    // Other HUD lines may arrive meanwhile: growing from 12 lines to 14 is fine as long as none of
    // the new ones is a message.
    EXPECT_EQ(CountLines("message: "),
              static_cast<std::size_t>(std::count_if(
                  hudLines.begin(), hudLines.begin() + static_cast<std::ptrdiff_t>(before),
                  [](const std::string& l) { return l.find("message: ") != std::string::npos; })));
}

TEST_F(PlayerUITest, TheHitMarkerStaysHalfASecondAfterTheLastHit) {
    Meet();
    ASSERT_NE(Hud().crossHire->hitMarker.Get(), nullptr);
    EXPECT_FALSE(Hud().IsHitMarkerShown());
    Hud().hitMarkerEnable();
    EXPECT_TRUE(Hud().IsHitMarkerShown());
    RunSeconds(0.3);
    // The second hit restarts the half second: hits at 0 and 0.3 s keep the marker until 0.8 s.
    // The looks at 0.65 s and 0.85 s fall on either side; without the restart it would be gone at
    // 0.5 s and the first look would fail.
    Hud().hitMarkerEnable();
    RunSeconds(0.35);
    EXPECT_TRUE(Hud().IsHitMarkerShown()) << "0.65 s after the first hit, 0.35 s after the second";
    RunSeconds(0.2);
    EXPECT_FALSE(Hud().IsHitMarkerShown()) << "0.55 s after the second";
}

// --- The mini-map and the touch controls ----------------------------------------------------------------

TEST_F(PlayerUITest, TheMiniMapFollowsThePlayerAndMarksAlliesOnly) {
    Meet(ModeData::ModeType::TeamMatch);
    ProtocolPeer& cleo = AddPeer(ModeData::ModeType::TeamMatch);
    // Cleo gets our team, whichever it is, and stands 3 units from the spot we are moved to, well
    // inside the window set below.
    cleo.SpawnCharacter("Cleo", LocalCharacter()->team, kHere + glm::vec3(3.0f, 0.0f, 0.0f));
    ASSERT_TRUE(RunUntil([&] { return Copy(cleo) != nullptr; }));
    // Ben is on the other team.
    ASSERT_NE(Copy(*ben)->team, LocalCharacter()->team);
    // The controller is switched off while the position is written, so the jump is a plain
    // placement and the controller does not work against it. The two frames let the map catch up.
    const auto move = [&](glm::vec3 to) {
        game::PlayerCharacterEntity* me = LocalCharacter();
        me->characterController->SetEnabled(false);
        me->GetGameObject().GetTransform().SetPosition(to);
        me->characterController->SetEnabled(true);
        driver_.RunFrames(2);
    };
    game::MiniMapView* map = Hud().miniMap.Get();
    ASSERT_NE(map, nullptr);
    // A narrow window makes both outcomes certain: an ally 3 units away is inside it, and one left
    // 30 units behind is outside.
    map->blocksAcross = 16.0f;
    move(kHere);
    ASSERT_TRUE(map->mapImage->GetTexture()) << "the arena is drawn";
    const glm::vec4 window = map->Window();
    EXPECT_GT(window.z, 0.0f);
    EXPECT_LT(window.z, 1.0f) << "a window around the player, not the whole arena";
    EXPECT_EQ(map->mapImage->uvRect, window);
    EXPECT_EQ(map->VisibleAllyCount(), 1u) << "Cleo, not Ben";
    EXPECT_TRUE(map->playerMarker->GetGameObject().ActiveSelf());
    // The marker is compared with the map's own projection of the position, with half a unit of
    // tolerance for rounding and for small movement of the character after the placement.
    EXPECT_NEAR(glm::length(map->playerMarker->anchoredPosition - map->MapPoint(kHere)), 0.0f, 0.5f);

    // Walking away moves the window; Cleo falls out of it.
    move(kHere + glm::vec3(0.0f, 0.0f, 30.0f));
    EXPECT_NE(map->Window(), window);
    EXPECT_EQ(map->VisibleAllyCount(), 0u);

    // The map is off under a menu.
    Hud().ShowPauseMenu();
    EXPECT_FALSE(map->IsVisible());
    // Closes the pause again; the map has to return with the play view.
    Hud().ShowPauseMenu();
    EXPECT_TRUE(map->IsVisible());
}

TEST_F(PlayerUITest, TheTouchControlsShowForTouchAndTheirButtonsAct) {
    Meet();
    // Starting from the mouse proves that the controls appear because of the change to touch and
    // not because they were on already.
    game::InputMode::Set(game::InputKind::MouseKeyboard);
    driver_.RunFrames(1);
    EXPECT_FALSE(Hud().IsTouchControlsShown());
    game::InputMode::Set(game::InputKind::Touch);
    driver_.RunFrames(1);
    ASSERT_TRUE(Hud().IsTouchControlsShown());
    engine::GameObject* controls = Hud().mobileInput.Get();
    for (const char* name :
         {"FireButton", "Joystick", "TouchField", "JumpButton", "AimButton", "ReloadButton", "GrenadeButton"})
        EXPECT_NE(Under(controls, name), nullptr) << name;

    game::PlayerCharacterEntity* me = LocalCharacter();
    me->CallSelectWeapon(2);
    RunSeconds(0.7);
    game::WeaponEntity* rifle = me->GetSelectedWeaponEntity();
    // A partly used clip with rounds in reserve gives the reload button something to do.
    rifle->SetAmmo(5, 50);
    ASSERT_TRUE(Press(controls, "ReloadButton"));
    // Checked without running a frame: the button must start the reload inside its click handler.
    EXPECT_TRUE(rifle->IsReloading());
    ASSERT_TRUE(RunUntil([&] { return !rifle->IsReloading(); }, 6.0));
    ASSERT_TRUE(me->isHaveGrenade);
    ASSERT_TRUE(Press(controls, "GrenadeButton"));
    EXPECT_FALSE(me->isHaveGrenade) << "thrown";
    // Not while a menu is open.
    Hud().ShowPauseMenu();
    EXPECT_FALSE(Hud().IsTouchControlsShown());
    // The input kind is static and outlives the test, so it is cleared for the tests that follow.
    game::InputMode::Reset();
}

} // namespace
