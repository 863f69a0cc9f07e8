/*
 * Runs the match HUD: it passes game events on to the views and switches between the play view and
 * the pause, respawn and end menus. Initialize builds the objects, binds the menu records by name
 * and then wires the buttons, in that order. The Show functions share isPanelOpen, which blocks
 * character buttons and a second menu until ShowGameView clears it. Update reads keys and
 * refreshes the vitals, while LateUpdate records which overlays were up for the next frame's
 * Escape. Many events are also told as plain text through Say to one report shared by all HUDs.
 */
#include "game/hud/PlayerUI.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/text/TextMarkup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "game/Scripts/Localization/LocalizationManager.h"
#include "game/Scripts/Util/CursorUtil.h"
#include "game/audio/AudioManager.h"
#include "game/binding/CollectorScript.h"
#include "game/binding/DataTypes.h"
#include "game/characters/InputMode.h"
#include "game/characters/PlayerCharacterEntity.h"
#include "game/data/ExpCalc.h"
#include "game/data/WeaponData.h"
#include "game/hud/BattleMessageViewUI.h"
#include "game/hud/CommonMessageViewUI.h"
#include "game/hud/CrossHireUI.h"
#include "game/hud/DamageViewUI.h"
#include "game/hud/ExitMatchDialog.h"
#include "game/hud/GameLeaderboardManager.h"
#include "game/hud/GameViewBuilder.h"
#include "game/hud/GameViewUI.h"
#include "game/hud/IScoreUpdateView.h"
#include "game/hud/ITimerView.h"
#include "game/hud/MiniMapView.h"
#include "game/hud/PrivateMessageViewUI.h"
#include "game/hud/RespawnViewUI.h"
#include "game/hud/RoomMenusBuilder.h"
#include "game/hud/WeaponBarUI.h"
#include "game/hud/WeaponEntry.h"
#include "game/session/FusionManager.h"
#include "game/session/PhotonTeamUtil.h"
#include "game/session/RemoteText.h"
#include "game/session/RoomPlayersManager.h"
#include "game/session/RoomSceneManager.h"
#include "game/ui/BaseViewUI.h"
#include "game/ui/PlayerInfoView.h"
#include "game/ui/RewardBuilder.h"
#include "game/ui/SettingsMenuUI.h"
#include "game/weapons/WeaponEntity.h"

#include <fmt/format.h>

namespace game {

QUARRION_REGISTER_COMPONENT(PlayerUI)

namespace {

constexpr const char* kChannel = "hud";

// A function-local static: made on first use, so SetReport may be called before a PlayerUI exists,
// and shared by all instances.
PlayerUI::Report& Reporter() {
    static PlayerUI::Report report;
    return report;
}

std::string L(std::string_view key) {
    return LocalizationManager::Localize(key);
}

// The match names its colours (green: the player, blue: allies, red: enemies); on the HUD's dark
// backings they are shown in lighter shades of the same colours.
std::string ReadableOnDark(std::string line) {
    static constexpr std::pair<std::string_view, std::string_view> kShades[] = {
        {"<color=green>", "<color=#5CE65C>"},
        {"<color=blue>", "<color=#6FA8FF>"},
        {"<color=red>", "<color=#FF6B5C>"}};
    // The search resumes after the inserted shade, so replaced text is not scanned again. Only
    // these exact opening tags change; the closing tags still fit, as the shades are colour tags
    // too.
    for (const auto& [named, shade] : kShades)
        for (std::size_t at = line.find(named); at != std::string::npos;
             at = line.find(named, at + shade.size()))
            line.replace(at, named.size(), shade);
    return line;
}

// A handle that no longer resolves counts as not visible, so callers need no null check of their
// own.
bool Visible(const engine::Handle<engine::GameObject>& object) {
    return object && object->ActiveInHierarchy();
}

template <class View> bool ViewVisible(const engine::Handle<View>& view) {
    return view && view->GetGameObject().ActiveInHierarchy();
}

} // namespace

// --- Records ---------------------------------------------------------------------------------------------

void PlayerUI::RoomMenuEndData::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("Panel", Panel);
    visitor.Field("quitButton", quitButton);
    visitor.Field("watchVideoButton", watchVideoButton);
    visitor.Field("playButton", playButton);
    visitor.Field("playerInfoArea", playerInfoArea);
    visitor.Field("gameResultText", gameResultText);
    visitor.Field("rewardText", rewardText);
    visitor.Field("tittleText", tittleText);
    visitor.Field("shopButton", shopButton);
}

void PlayerUI::RoomMenuRespawnData::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("Panel", Panel);
    visitor.Field("levelbar", levelbar);
    visitor.Field("quitButton", quitButton);
    visitor.Field("settingsButton", settingsButton);
    visitor.Field("respawnButton", respawnButton);
    visitor.Field("roomNameText", roomNameText);
    visitor.Field("respawnText", respawnText);
    visitor.Field("enemyNameText", enemyNameText);
    visitor.Field("enemyCharacterModelArea", enemyCharacterModelArea);
    visitor.Field("weaponNameText", weaponNameText);
    visitor.Field("enemyWeaponModelArea", enemyWeaponModelArea);
    visitor.Field("shopButton", shopButton);
}

void PlayerUI::RoomMenuPauseData::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("Panel", Panel);
    visitor.Field("levelbar", levelbar);
    visitor.Field("quitButton", quitButton);
    visitor.Field("settingsButton", settingsButton);
    visitor.Field("resumeButton", resumeButton);
    visitor.Field("roomNameText", roomNameText);
    visitor.Field("shopButton", shopButton);
}

void PlayerUI::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("pausePanel", pausePanel);
    visitor.Field("healthText", healthText);
    visitor.Field("healthSlider", healthSlider);
    visitor.Field("armorText", armorText);
    visitor.Field("armorSlider", armorSlider);
    visitor.Field("levelText", levelText);
    visitor.Field("expText", expText);
    visitor.Field("expSlider", expSlider);
    visitor.Field("grenadeText", grenadeText);
    visitor.Field("targetDistanceText", targetDistanceText);
    visitor.Field("mobileInput", mobileInput);
    visitor.Field("jumpButton", jumpButton);
    visitor.Field("grenadeButton", grenadeButton);
    visitor.Field("aimButton", aimButton);
    visitor.Field("reloadButton", reloadButton);
    visitor.Field("chatButton", chatButton);
    visitor.Field("pauseButton", pauseButton);
    visitor.Field("uiGroup", uiGroup);
    visitor.Field("scopeEnabledGroup", scopeEnabledGroup);
    visitor.Field("scope", scope);
    visitor.Field("scopeSprite", scopeSprite);
    visitor.Field("isPanelOpen", isPanelOpen);
    visitor.Field("lifeTimeHitMarker", lifeTimeHitMarker);
    visitor.Field("emptySoundButtonList", emptySoundButtonList);
    visitor.Field("_roomMenuEndPanel", _roomMenuEndPanel);
    visitor.Field("_roomMenuRespawnPanel", _roomMenuRespawnPanel);
    visitor.Field("_roomMenuPausePanel", _roomMenuPausePanel);
    visitor.Field("_levelbar", _levelbar);
    visitor.Field("roomMenuEndData", roomMenuEndData);
    visitor.Field("roomMenuRespawnData", roomMenuRespawnData);
    visitor.Field("roomMenuPauseData", roomMenuPauseData);
}

// --- Reports and text -------------------------------------------------------------------------------------

void PlayerUI::SetReport(Report report) {
    // Replaces the earlier report; an empty one silences Say.
    Reporter() = std::move(report);
}

// Minutes and seconds with two digits: 125 gives 02:05. Negative input shows 00:00, and whole
// hours are dropped, so 3725 also gives 02:05.
std::string PlayerUI::FormatTime(int seconds) {
    if (seconds < 0)
        seconds = 0;
    return fmt::format("{:02}:{:02}", (seconds / 60) % 60, seconds % 60);
}

std::string PlayerUI::PlainText(const std::string& markedUp) {
    std::string plain;
    // The parser says where each visible character sits in the source, and those bytes are copied
    // as they are, so text of several bytes per character survives while the tags fall away.
    for (const engine::MarkedCodepoint& c : engine::ParseTextMarkup(markedUp, glm::vec4(1.0f), true)) {
        if (c.codepoint == 0x2060)
            continue; // the invisible joiner that escapes markup
        plain.append(markedUp, c.offset, c.length);
    }
    return plain;
}

// Takes marked-up text: tags are removed here, so callers may pass the same string they show on
// screen.
void PlayerUI::Say(const std::string& line) const {
    if (Reporter())
        Reporter()(PlainText(line));
}

// --- Set-up -----------------------------------------------------------------------------------------------

void PlayerUI::Initialize() {
    MatchHud::Register(*this);
    // Build must come before BindMenus, which looks the panels up by name, and BindMenus before
    // WireButtons, which reads the buttons it found.
    Build();
    BindMenus();
    WireButtons();
    SetEnabled(true);
}

void PlayerUI::OnDestroy() {
    // Stopped before the HUD goes, since the routine uses this object again after its wait.
    _hitMarkerCoroutine.Stop();
    MatchHud::Unregister(*this);
}

void PlayerUI::Build() {
    engine::GameObject& canvas = engine::UiFactory::MakeCanvas("HudCanvas", 10);
    // A child of the HUD's own object, so the canvas shares its lifetime.
    canvas.GetTransform().SetParent(&GetGameObject().GetTransform(), false);
    GameViewBuilder::Build(*this, canvas.GetTransform());
    // The respawn view takes the clock and the score when it is made (enabled); the play view's
    // are the ones up first.
    const engine::Handle<engine::Component> playScore = scoreView;
    RoomMenusBuilder::Build(*this, canvas.GetTransform());
    // Runs after the menus are built because the last view handed over wins.
    if (GameViewUI* view = gameView.Get())
        SetTimerView(*view);
    if (engine::Component* score = playScore.Get())
        SetScoreView(*score);
}

void PlayerUI::BindMenus() {
    CollectorScript* collector = CollectorScript::Instance();
    if (collector == nullptr) {
        auto object = engine::CreateGameObject("HudCollector", &GetGameObject().GetTransform());
        collector = &object->AddComponent<CollectorScript>();
    } else {
        // The menu objects were only just made, so a collector that already existed is set up
        // again before the lookups below.
        collector->Reinitialize();
    }
    // Fills one menu record: it names and loads the panel, then looks up the remaining fields
    // under that panel. The level bar's name has to be set before that lookup.
    const auto bind = [](auto& record, const std::string& panel, const std::string* levelbar) {
        record.Panel.m_nameOfObject = panel;
        record.Panel.LoadByName();
        // Checked at compile time, so the same code serves the end menu's record, which has no
        // level bar.
        if constexpr (requires { record.levelbar; })
            if (levelbar != nullptr)
                record.levelbar.m_nameOfObject = *levelbar;
        DataTypes::FindByParentNamesChildren("", DataTypes::FieldsOf(record), panel);
    };
    bind(roomMenuEndData, _roomMenuEndPanel, nullptr);
    bind(roomMenuRespawnData, _roomMenuRespawnPanel, &_levelbar);
    bind(roomMenuPauseData, _roomMenuPausePanel, &_levelbar);
    // A missing panel is only logged; the HUD carries on with the menus it found.
    if (!roomMenuEndData.Panel.gameObject() || !roomMenuRespawnData.Panel.gameObject() ||
        !roomMenuPauseData.Panel.gameObject())
        engine::log::Warning(kChannel, "PlayerUI: BindMenus() a menu panel is missing");
}

void PlayerUI::WireButtons() {
    // Listeners hold a handle instead of this, so a click that arrives after the HUD is gone does
    // nothing.
    const auto self = GetHandleAs<PlayerUI>();
    const auto wire = [&](engine::Button* button, void (PlayerUI::*action)()) {
        if (button != nullptr)
            button->onClick.AddListener([self, action] {
                if (PlayerUI* hud = self.Get())
                    (hud->*action)();
            });
    };
    // Makes a listener for a character action. The character is looked up at the click, since Init
    // can supply or replace it later, and the click is ignored while a panel is open.
    const auto character = [self](void (PlayerCharacterEntity::*action)()) {
        return [self, action] {
            PlayerUI* hud = self.Get();
            PlayerCharacterEntity* me = hud != nullptr ? hud->Character() : nullptr;
            if (me != nullptr && !hud->IsPanelOpen())
                (me->*action)();
        };
    };
    if (engine::Button* button = jumpButton.Get())
        button->onClick.AddListener(character(&PlayerCharacterEntity::OnClickJump));
    if (engine::Button* button = aimButton.Get())
        button->onClick.AddListener(character(&PlayerCharacterEntity::OnClickAim));
    if (engine::Button* button = reloadButton.Get())
        button->onClick.AddListener(character(&PlayerCharacterEntity::OnClickReload));
    if (engine::Button* button = grenadeButton.Get())
        button->onClick.AddListener(character(&PlayerCharacterEntity::OnClickThrowGrenade));
    // wire skips a null button, so menus may leave buttons out.
    wire(chatButton.Get(), &PlayerUI::OnClickChatButton);
    wire(pauseButton.Get(), &PlayerUI::ShowPauseMenu);

    // The menus' buttons.
    wire(roomMenuEndData.quitButton.Get(), &PlayerUI::ShowExitDialog);
    wire(roomMenuEndData.watchVideoButton.Get(), &PlayerUI::OnClickWatchVideoButton);
    wire(roomMenuEndData.playButton.Get(), &PlayerUI::OnClickPlayButton);
    wire(roomMenuPauseData.quitButton.Get(), &PlayerUI::ShowExitDialog);
    wire(roomMenuPauseData.settingsButton.Get(), &PlayerUI::OnClickSettingsButton);
    wire(roomMenuPauseData.resumeButton.Get(), &PlayerUI::OnClickResumeButton);
    wire(roomMenuRespawnData.quitButton.Get(), &PlayerUI::ShowExitDialog);
    wire(roomMenuRespawnData.settingsButton.Get(), &PlayerUI::OnClickSettingsButton);
    wire(roomMenuRespawnData.respawnButton.Get(), &PlayerUI::OnClickRespawnButton);
    // The shop is a lobby menu that the room does not have, nor, when it is not hosted, the settings.
    for (const ButtonString* shop :
         {&roomMenuEndData.shopButton, &roomMenuPauseData.shopButton, &roomMenuRespawnData.shopButton})
        shop->SetActive(false);
    // Nor are adverts: the watch video button would do nothing but log.
    roomMenuEndData.watchVideoButton.SetActive(false);
    // Tested once, here: the settings menu has to be set before the buttons are wired, or both
    // settings buttons stay hidden.
    if (!settingsMenu)
        for (const ButtonString* settings :
             {&roomMenuPauseData.settingsButton, &roomMenuRespawnData.settingsButton})
            settings->SetActive(false);

    // The click sound is a listener of its own beside the button's action, and the audio manager
    // is looked up at each click because it may be absent.
    for (const auto& handle : emptySoundButtonList)
        if (engine::Button* button = handle.Get())
            button->onClick.AddListener([] {
                if (AudioManager* audio = AudioManager::Instance())
                    audio->PlayButtonSound(ButtonType::clickButton);
            });
}

// --- Small interfaces
// ----------------------------------------------------------------------------------------

void PlayerUI::SetTimerView(engine::Component& view) {
    // A component without the timer interface is refused, and the view set before it stays.
    if (dynamic_cast<ITimerView*>(&view) == nullptr)
        return;
    timerView = view.GetHandle();
    // A new view takes over the clock's state at once: hidden if the timer was disabled, else
    // showing the last time without waiting for the next tick.
    if (m_timerDisabled)
        TimerView()->SetActive(false);
    else if (!m_lastTime.empty())
        TimerView()->UpdateTimer(m_lastTime);
}

// Unlike the timer, the new score view is not filled here; it shows the score at the next
// UpdateScore.
void PlayerUI::SetScoreView(engine::Component& view) {
    if (dynamic_cast<IScoreUpdateView*>(&view) != nullptr)
        scoreView = view.GetHandle();
}

// The handle holds a plain component, so the interface is found by a cast on each call. A view
// being destroyed counts as gone, and callers must expect null.
ITimerView* PlayerUI::TimerView() const {
    engine::Component* view = timerView.Get();
    return view != nullptr && !view->IsDestroying() ? dynamic_cast<ITimerView*>(view) : nullptr;
}

IScoreUpdateView* PlayerUI::ScoreView() const {
    engine::Component* view = scoreView.Get();
    return view != nullptr && !view->IsDestroying() ? dynamic_cast<IScoreUpdateView*>(view) : nullptr;
}

// --- The character, the clock, the score
// ----------------------------------------------------------------------

void PlayerUI::Init(PlayerCharacterEntity& character) {
    // May be called again with another character; the mini-map then follows the new one.
    _character = character.GetHandleAs<PlayerCharacterEntity>();
    if (MiniMapView* map = miniMap.Get())
        map->SetTarget(&character.GetGameObject());
}

// Null also while the character is being destroyed, so callers test the result each time instead
// of keeping it.
PlayerCharacterEntity* PlayerUI::Character() const {
    PlayerCharacterEntity* character = _character.Get();
    return character != nullptr && !character->IsDestroying() ? character : nullptr;
}

void PlayerUI::UpdateTimer(int seconds) {
    const std::string time = FormatTime(seconds);
    // Kept even when there is no view, so SetTimerView can show it later.
    m_lastTime = time;
    if (ITimerView* view = TimerView())
        view->UpdateTimer(time);
    const int minute = seconds / 60;
    // The view is updated on each call, but the report speaks only at zero, on a new whole minute,
    // or while no minute has been reported. After minute 3 was told, 179 is silent, 120 speaks,
    // and a second 120 is silent.
    if (seconds == 0 || (seconds % 60 == 0 && minute != m_lastReportedMinute) || m_lastReportedMinute < 0) {
        m_lastReportedMinute = minute;
        Say("clock " + time);
    }
}

void PlayerUI::DisableTimer() {
    // Remembered, so a timer view set later is hidden as well.
    m_timerDisabled = true;
    if (ITimerView* view = TimerView())
        view->SetActive(false);
}

void PlayerUI::UpdateLevel() {
    if (engine::Text* text = levelText.Get(); text != nullptr && Character() != nullptr)
        text->text = fmt::format("{}", Character()->level);
}

void PlayerUI::UpdateExp() {
    const PlayerCharacterEntity* character = Character();
    engine::Slider* slider = expSlider.Get();
    if (character == nullptr || slider == nullptr)
        return;
    const int32_t need = ExpCalc::GetNextExp(character->level);
    // The share of the next level's need: 50 of 200 gives 0.25. A need of zero or less shows an
    // empty bar instead of dividing by it. Setting without notify keeps the slider's change
    // listeners quiet.
    slider->SetValueWithoutNotify(need > 0 ? static_cast<float>(character->exp) / static_cast<float>(need)
                                           : 0.0f);
}

// --- Screens
// --------------------------------------------------------------------------------------------------

void PlayerUI::ResetIdleTimer() const {
    if (RoomSceneManager* room = RoomSceneManager::Existing())
        room->ResetAfkTimer();
}

void PlayerUI::SetPanel(engine::GameObject* panel, bool shown) {
    if (panel != nullptr)
        panel->SetActive(shown);
}

void PlayerUI::SetMiniMap(bool shown) {
    if (MiniMapView* map = miniMap.Get()) {
        if (shown)
            map->Show();
        else
            map->Hide();
    }
}

// Joins the localized map and mode titles with a middle dot. Either may be missing, and the dot
// appears only when a map name stands before the mode.
std::string PlayerUI::RoomName() const {
    std::string name;
    if (const auto& map = FusionManager::CurrentMapData)
        name = L(map->mapName);
    if (const auto& mode = FusionManager::CurrentModeData())
        name += (name.empty() ? "" : "  \u00b7  ") + L(mode->title);
    return name;
}

bool PlayerUI::IsGameViewShown() const {
    return ViewVisible(gameView);
}
bool PlayerUI::IsPauseMenuShown() const {
    // Reads the panel itself, not isPanelOpen, which the respawn and end menus also set.
    return Visible(pausePanel);
}
bool PlayerUI::IsRespawnMenuShown() const {
    return ViewVisible(respawnMenu);
}
bool PlayerUI::IsEndMenuShown() const {
    return roomMenuEndData.Panel.gameObject() != nullptr &&
           roomMenuEndData.Panel.gameObject()->ActiveInHierarchy();
}

// The way back to play from each menu. It closes the menus itself, so callers need not know which
// one was up, and it may be called when none is.
void PlayerUI::ShowGameView() {
    ResetIdleTimer();
    CursorUtil::Hide();
    SetMiniMap(true);
    if (GameViewUI* view = gameView.Get())
        view->Show();
    // Whatever menu was up gives way (a respawn can come while the respawn or the pause menu shows).
    roomMenuEndData.Panel.SetActive(false);
    SetPanel(pausePanel.Get(), false);
    if (RespawnViewUI* respawn = respawnMenu.Get())
        respawn->Hide();
    // Without this ShowPauseMenu would stop at its early return, and the character buttons would
    // stay dead.
    isPanelOpen = false;
    if (GameLeaderboardManager* board = leaderboardManager.Get())
        board->SetAutoUpdate(true);
    if (PlayerCharacterEntity* character = Character()) {
        // The object is made active before its camera is set up.
        character->GetGameObject().SetActive(true);
        character->InitCamera();
    }
    UpdateLeaderboard();
}

// Works as a toggle: with the pause menu up it returns to play. While the exit dialog is visible
// it does nothing, so the dialog stays on top.
void PlayerUI::ShowPauseMenu() {
    if (exitConfirmationsDialog && exitConfirmationsDialog->IsVisible())
        return;
    if (IsPauseMenuShown()) {
        SetPanel(pausePanel.Get(), false);
        ShowGameView();
        return;
    }
    if (PlayerInfoView* levelbar = roomMenuPauseData.levelbar.Value())
        levelbar->UpdatePlayerExp();
    if (GameViewUI* view = gameView.Get())
        view->Hide();
    ResetIdleTimer();
    // Another menu, respawn or end, holds the flag, and the pause menu does not open over it. The
    // play view hidden just above was already hidden by that menu.
    if (isPanelOpen)
        return;
    CursorUtil::Show();
    roomMenuPauseData.roomNameText.setText(RoomName());
    SetPanel(pausePanel.Get(), true);
    isPanelOpen = true;
    // Damage effects from the fight are removed so that they do not linger behind the menu.
    ClearDamage();
    UpdateLeaderboard();
    SetMiniMap(false);
    Say("the pause menu is open");
}

// The killer may be null, for example when there is nobody to name; the nickname is then empty,
// and so is the weapon unless it was a grenade.
void PlayerUI::ShowRespawnMenu(const BaseCharacterEntity* killer, bool isGrenadeKill) {
    if (PlayerInfoView* levelbar = roomMenuRespawnData.levelbar.Value())
        levelbar->UpdatePlayerExp();
    if (GameViewUI* view = gameView.Get())
        view->Hide();
    SetPanel(pausePanel.Get(), false);
    ResetIdleTimer();
    RespawnViewUI* respawn = respawnMenu.Get();
    // Set before Show, so the view already has its start time when it appears.
    if (respawn != nullptr)
        respawn->_startTime = static_cast<float>(engine::Time::Get().CurrentTime());
    CursorUtil::Show();
    roomMenuRespawnData.roomNameText.setText(RoomName());
    roomMenuRespawnData.respawnText.setText(L("You are killed by"));
    if (respawn != nullptr)
        respawn->Show();
    isPanelOpen = true;
    ClearDamage();
    SetMiniMap(false);
    const std::string nick = killer != nullptr ? RemoteText::Nick(killer->GetNick()) : std::string();
    std::string weapon;
    // A grenade kill names the grenade, not the weapon the killer holds at the moment.
    if (isGrenadeKill)
        weapon = "Grenade";
    else if (killer != nullptr)
        weapon = killer->SelectedWeaponTitle();
    // An empty weapon is passed on as it is, so the localizer is not asked for an empty key. The
    // menu gets the localized title, while the report below keeps the key.
    if (respawn != nullptr)
        respawn->SetMessage(nick, weapon.empty() ? std::string() : L(weapon));
    Say("respawn menu: " + L("You are killed by") + " " + nick + (weapon.empty() ? "" : " [" + weapon + "]"));
    UpdateLeaderboard();
}

// Hides the play view, the pause panel and the respawn view before the end panel opens, since the
// match can end during any of them.
void PlayerUI::ShowEndMenu() {
    if (GameViewUI* view = gameView.Get())
        view->Hide();
    SetPanel(pausePanel.Get(), false);
    if (RespawnViewUI* respawn = respawnMenu.Get())
        respawn->Hide();
    ResetIdleTimer();
    CursorUtil::Show();
    roomMenuEndData.tittleText.setText(L("Match over"));
    roomMenuEndData.rewardText.setText(L("Rewards"));
    roomMenuEndData.Panel.SetActive(true);
    isPanelOpen = true;
    ClearDamage();
    SetMiniMap(false);
    std::string result;
    // Only a team match has a victory or a defeat; in other modes the result stays empty, which
    // also wipes the text of an earlier match.
    if (FusionManager::CurrentModeType() == ModeData::ModeType::TeamMatch) {
        const RoomSceneManager* room = RoomSceneManager::Existing();
        const bool won = room != nullptr && room->IsWinner();
        result = "<color=" + std::string(won ? "#C8B30D" : "red") + ">" + L(won ? "Victory" : "Defeat") +
                 "</color>";
    }
    roomMenuEndData.gameResultText.setText(result);
    Say("end of the match" + (result.empty() ? std::string() : ": " + result));
    // Refreshed once more before automatic updates stop, so the board keeps the final standings
    // until ShowGameView starts them again.
    UpdateLeaderboard();
    if (GameLeaderboardManager* board = leaderboardManager.Get())
        board->SetAutoUpdate(false);
}

void PlayerUI::ShowEndMatchReward(const EndMatchReward& reward) {
    RewardBuilder* builder = endMatchRewardBuilder.Get();
    if (builder != nullptr) {
        // Hidden first, so a reward kind that this match does not grant is not left over from the
        // last one.
        builder->HideAll();
        if (reward.showGold)
            builder->SetMoneyReward(reward.gold);
        if (reward.showDiamonds)
            builder->SetDiamondReward(reward.diamonds);
        if (reward.showExperience)
            builder->SetExpReward(reward.experience);
    }
    std::string report;
    // Joins the granted kinds with commas, such as "Gold +50, Experience +120" where the names are
    // not translated. The report is made even when there is no reward builder.
    const auto add = [&](bool shown, const char* key, int amount) {
        if (shown)
            report += (report.empty() ? "" : ", ") + fmt::format("{} +{}", L(key), amount);
    };
    add(reward.showGold, "Gold", reward.gold);
    add(reward.showDiamonds, "Diamonds", reward.diamonds);
    add(reward.showExperience, "Experience", reward.experience);
    Say("rewards: " + (report.empty() ? std::string("none") : report));
}

void PlayerUI::ShowExitDialog() {
    ResetIdleTimer();
    // Leaves isPanelOpen alone: IsPanelOpen asks the dialog itself, so closing it returns to
    // whatever state was there before.
    if (ExitMatchDialog* dialog = exitConfirmationsDialog.Get()) {
        dialog->Show();
        CursorUtil::Show();
        Say("the exit dialog is open");
    }
}

// --- Menu buttons
// -----------------------------------------------------------------------------------------------

void PlayerUI::OnClickPlayButton() {
    // Starting a game is left to the room; without one the click only resets the idle timer.
    ResetIdleTimer();
    if (RoomSceneManager* room = RoomSceneManager::Existing())
        room->StartGame();
}

void PlayerUI::OnClickWatchVideoButton() {
    ResetIdleTimer();
    engine::log::Info(
        kChannel, "PlayerUI: OnClickWatchVideoButton() Wait for implementation of OnClickWatchVideoButton");
}

void PlayerUI::OnClickSettingsButton() {
    ResetIdleTimer();
    if (SettingsMenuUI* settings = settingsMenu.Get())
        settings->Show();
}

void PlayerUI::OnClickResumeButton() {
    // Closed before ShowGameView, which brings back the view, the pointer state and the camera.
    SetPanel(pausePanel.Get(), false);
    ShowGameView();
}

void PlayerUI::OnClickRespawnButton() {
    // Hides the respawn view at once, but isPanelOpen stays set until ShowGameView runs, so the
    // character buttons remain blocked in between.
    if (RespawnViewUI* respawn = respawnMenu.Get())
        respawn->Hide();
    SetMiniMap(true);
    ResetIdleTimer();
    if (PlayerCharacterEntity* character = Character())
        character->CallRespawnRPC();
}

// --- Chat
// -----------------------------------------------------------------------------------------------------------

bool PlayerUI::IsChatEnable() const {
    return ViewVisible(chatView);
}

// Toggles the chat entry. Hiding it this way keeps the typed text, unlike sending, which clears
// the field.
void PlayerUI::OnClickChatButton() {
    ResetIdleTimer();
    BaseViewUI* view = chatView.Get();
    if (view == nullptr)
        return;
    if (view->IsVisible()) {
        view->Hide();
        return;
    }
    // The view is shown before its field is activated, so that the field is on screen when it
    // takes the keyboard.
    view->Show();
    if (engine::InputField* field = chatInputField.Get())
        field->ActivateInputField();
}

void PlayerUI::OnClickSendButton() {
    ResetIdleTimer();
    engine::InputField* field = chatInputField.Get();
    // Copied before the field is cleared below. Without a field the text is empty, and the call
    // merely closes the chat.
    const std::string text = field != nullptr ? field->text : std::string();
    // A line of nothing but blanks says nothing: it is not sent.
    if (text.find_first_not_of(" \t") != std::string::npos)
        if (RoomSceneManager* room = RoomSceneManager::Existing())
            room->ShowChatMessageRpc(BaseCharacterEntity::LocalPlayerId(), text);
    if (field != nullptr) {
        // Cleared for the next line without telling the field's listeners, as nobody typed this
        // change.
        field->SetTextWithoutNotify(std::string());
        field->DeactivateInputField();
    }
    if (BaseViewUI* view = chatView.Get())
        view->Hide();
}

// --- Queries
// -----------------------------------------------------------------------------------------------------------

bool PlayerUI::IsShopOrSettingsOpen() const {
    // The callback is optional, so it is tested before it is called.
    return ViewVisible(settingsMenu) || (shopOrSettingsOpen && shopOrSettingsOpen());
}

// The flag stands for the pause, respawn and end menus. The exit dialog, settings and chat can
// close on their own, so they are asked directly instead of being tracked.
bool PlayerUI::IsPanelOpen() const {
    return isPanelOpen || (exitConfirmationsDialog && exitConfirmationsDialog->IsVisible()) ||
           ViewVisible(settingsMenu) || IsChatEnable();
}

bool PlayerUI::IsTouchControlsShown() const {
    return Visible(mobileInput);
}

// --- Every frame
// ---------------------------------------------------------------------------------------------------------

void PlayerUI::Update() {
    // The back key comes first, so the pointer check at the end already sees a menu that this
    // press opened or closed.
    HandleBackKey();
    // Passes the held state in each frame; ShowScoreboard acts only when it changes.
    ShowScoreboard(engine::Input::GetKey(engine::Key::Tab));
    UpdateVitals();
    UpdateTouchControls();
    // A click in the play view takes the pointer back for mouse look.
    if (!IsPanelOpen() && !CursorUtil::HideRequested() && Character() != nullptr &&
        engine::Input::GetMouseButtonDown(engine::MouseButton::Left))
        CursorUtil::Hide();
}

// Recorded at the end of the frame for the next HandleBackKey. An overlay may close itself on
// Escape before this HUD's Update runs; without the record the same press would also open the
// pause menu.
void PlayerUI::LateUpdate() {
    m_dialogUpLastFrame = exitConfirmationsDialog && exitConfirmationsDialog->IsVisible();
    m_settingsUpLastFrame = ViewVisible(settingsMenu);
    m_chatUpLastFrame = IsChatEnable();
}

// One press closes one thing: exit dialog or settings first, then the chat, and only with none of
// these up does it reach the pause menu.
void PlayerUI::HandleBackKey() {
    if (!engine::Input::GetKeyDown(engine::Key::Escape))
        return;
    // The exit dialog and the settings close themselves on this key; the chat entry closes here.
    if (m_dialogUpLastFrame || m_settingsUpLastFrame ||
        (exitConfirmationsDialog && exitConfirmationsDialog->IsVisible()) || ViewVisible(settingsMenu))
        return;
    // Last frame's state counts too, so a chat that went away on this same press still uses the
    // press up.
    if (m_chatUpLastFrame || IsChatEnable()) {
        if (BaseViewUI* view = chatView.Get())
            view->Hide();
        return;
    }
    // ShowPauseMenu toggles, so Escape also closes the pause menu.
    ShowPauseMenu();
}

// Values are read from the character each frame instead of being pushed by events, and the work is
// skipped while the play view is hidden.
void PlayerUI::UpdateVitals() {
    const PlayerCharacterEntity* character = Character();
    if (character == nullptr || !IsGameViewShown())
        return;
    // Health is taken out of a fixed 100, so 75 fills the bar to 0.75; the text shows the number
    // as it is.
    if (engine::Slider* slider = healthSlider.Get())
        slider->SetValueWithoutNotify(static_cast<float>(character->health) / 100.0f);
    if (engine::Text* text = healthText.Get())
        text->text = fmt::format("{}", character->health);
    // Armor is measured against the character's own maximum. A maximum of zero gives an empty bar
    // instead of a division by zero.
    if (engine::Slider* slider = armorSlider.Get())
        slider->SetValueWithoutNotify(character->maxArmor > 0 ? static_cast<float>(character->armor) /
                                                                    static_cast<float>(character->maxArmor)
                                                              : 0.0f);
    if (engine::Text* text = armorText.Get())
        text->text = fmt::format("{}", character->armor);
}

void PlayerUI::UpdateTouchControls() {
    engine::GameObject* group = mobileInput.Get();
    if (group == nullptr)
        return;
    const bool shown = InputMode::TouchControlsShown();
    // Compared first, so the group is switched only when the input mode changes and not on each
    // frame.
    if (group->ActiveSelf() != shown)
        group->SetActive(shown);
}

} // namespace game

namespace game {

// --- Score, scoreboard and messages ------------------------------------------------------------------------

void PlayerUI::UpdateScore() {
    // Goes to the view last accepted by SetScoreView; with none, the call does nothing.
    if (IScoreUpdateView* view = ScoreView())
        view->UpdateScoreText();
}

// Refreshes the board and then reports the roster. The report does not depend on the board, so it
// is made even when the HUD has none.
void PlayerUI::UpdateLeaderboard() {
    if (GameLeaderboardManager* board = leaderboardManager.Get())
        board->UpdateView();
    RoomPlayersManager* roster = RoomPlayersManager::Existing();
    if (roster == nullptr)
        return;
    const RoomPlayersManager::Player* self = roster->Self();
    const bool teams = FusionManager::CurrentModeType() == ModeData::ModeType::TeamMatch;
    std::string line;
    for (const RoomPlayersManager::Player& player : roster->players) {
        if (!line.empty())
            line += " | ";
        // Players are compared by address with Self(), which works because the loop takes
        // references into the roster instead of copies. The team is added only in a team match.
        line += fmt::format("{} '{}'{}{} kills {} deaths {} score {}", player.ID,
                            RemoteText::Nick(player.nickname), &player == self ? " (you)" : "",
                            teams ? " " + EnumName(player.GetTeam()) : std::string(), player.kills,
                            player.deaths, player.score);
    }
    // Spoken only when the line differs from the last one, since menus and events call this often
    // with nothing changed.
    if (line != m_lastRoster) {
        m_lastRoster = line;
        Say("roster: " + (line.empty() ? std::string("empty") : line));
    }
}

void PlayerUI::ShowScoreboard(bool shown) {
    // Called each frame from Update, so an unchanged state returns at once; otherwise the board
    // would be shown or hidden again and again.
    if (shown == m_scoreboardHeld)
        return;
    m_scoreboardHeld = shown;
    GameLeaderboardManager* board = leaderboardManager.Get();
    if (board == nullptr)
        return;
    if (shown) {
        // Brought up to date before it appears, so old numbers do not flash up.
        board->UpdateView();
        board->Show();
    } else {
        board->Hide();
    }
}

void PlayerUI::ShowCommonMessage(const std::string& text) {
    // The screen gets the lighter shades, while the report gets the original text, from which Say
    // removes the tags.
    if (CommonMessageViewUI* view = commonMessageView.Get())
        view->ShowMessage(ReadableOnDark(text));
    Say("message: " + text);
}

void PlayerUI::ShowPrivateMessage(const std::string& text) {
    if (PrivateMessageViewUI* view = privateMessageView.Get())
        view->ShowMessage(ReadableOnDark(text));
    Say("you: " + text);
}

void PlayerUI::ShowBattleMessage(const std::string& text) {
    if (BattleMessageViewUI* view = battleMessageView.Get())
        view->ShowMessage(ReadableOnDark(text));
    Say("kill: " + text);
}

// Clears the private and battle messages; the common message view is left as it is.
void PlayerUI::ClearMessages() {
    if (PrivateMessageViewUI* view = privateMessageView.Get())
        view->Clear();
    if (BattleMessageViewUI* view = battleMessageView.Get())
        view->Clear();
}

// --- The weapon bar
// -----------------------------------------------------------------------------------------

void PlayerUI::ClearWeaponBar() {
    if (WeaponBarUI* bar = weaponBar.Get())
        bar->Clear();
    // Forgotten as well, so the next report is made even if the refilled bar reads the same.
    m_lastBar.clear();
}

void PlayerUI::AddWeaponEntry(WeaponEntity& weapon) {
    WeaponBarUI* bar = weaponBar.Get();
    BaseCharacterEntity* owner = weapon.owner.Get();
    // The owner is needed to set up the entry, so a weapon without one is not added.
    if (bar == nullptr || owner == nullptr)
        return;
    bar->InitEntry(weapon, *owner);
    // Quiet: filling the bar adds several weapons one after another, and a later selection or ammo
    // change reports the finished line.
    ReportWeaponBar(false);
}

void PlayerUI::SelectWeaponEntry(int index) {
    if (WeaponBarUI* bar = weaponBar.Get())
        bar->SelectEntry(index);
    // Reported even without a bar, in which case the line holds only the grenades.
    ReportWeaponBar(true);
}

void PlayerUI::UnSelectWeaponEntry(int index) {
    if (WeaponBarUI* bar = weaponBar.Get())
        bar->UnSelectEntry(index);
    // Quiet, because a switch of weapons passes through a moment with nothing selected; the
    // selection that follows reports the result.
    ReportWeaponBar(false);
}

// Finds the entry by weapon, so it also suits a weapon that is not in hand; the overload without
// an argument refreshes the selected entry.
void PlayerUI::UpdateAmmo(const WeaponEntity& weapon) {
    if (WeaponBarUI* bar = weaponBar.Get())
        if (WeaponEntry* entry = bar->GetWeaponEntry(weapon))
            entry->UpdateAmmo();
    ReportWeaponBar(true);
}

void PlayerUI::UpdateAmmo() {
    if (WeaponBarUI* bar = weaponBar.Get())
        if (WeaponEntry* entry = bar->GetSelectedWeaponEntry())
            entry->UpdateAmmo();
    ReportWeaponBar(true);
}

void PlayerUI::ShowMaxAmmoAllWeaponEntry() {
    if (WeaponBarUI* bar = weaponBar.Get())
        bar->ShowMaxAmmoAllWeaponEntry();
    ReportWeaponBar(true);
}

void PlayerUI::UpdateGrenadeAmmo(int grenades) {
    // Never below zero, and kept in the member because WeaponBarText reads it even when there is
    // no label.
    m_grenades = std::max(grenades, 0);
    if (engine::Text* text = grenadeText.Get())
        text->text = fmt::format("{}", m_grenades);
    ReportWeaponBar(true);
}

// Builds one line of numbered entries, counted from 1, with the grenades at the end. It changes
// nothing and may be called at any time.
std::string PlayerUI::WeaponBarText() const {
    std::string line;
    const WeaponBarUI* bar = weaponBar.Get();
    const std::vector<WeaponEntry*> entries = bar != nullptr ? bar->Entries() : std::vector<WeaponEntry*>{};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const WeaponEntity* weapon = entries[i]->Weapon();
        const std::string title = weapon != nullptr && weapon->data ? L(weapon->data->title) : std::string();
        std::string item = fmt::format("{} {}", i + 1, RemoteText::Message(title));
        // Melee weapons show no ammo, so such an entry is just its number and title, like "2
        // Knife".
        if (weapon != nullptr && weapon->data && weapon->data->type != WeaponData::WeaponType::Melee)
            item += " " + WeaponEntry::AmmoText(*weapon);
        // The selected entry gets brackets as well as a colour: Say strips the colour tags, and
        // the brackets still mark it in the report.
        if (entries[i]->IsSelected())
            item = "<color=yellow>[" + item + "]</color>";
        line += (line.empty() ? "" : "   ") + item;
    }
    line += fmt::format("   {} {}", L("Grenade"), m_grenades);
    return line;
}

// With report false nothing is said and m_lastBar stays, so the change is still found by the next
// reporting call. Repeated lines, such as an ammo refresh without a change, are dropped.
void PlayerUI::ReportWeaponBar(bool report) {
    const std::string line = WeaponBarText();
    if (report && line != m_lastBar) {
        m_lastBar = line;
        Say("weapons: " + line);
    }
}

// --- Feedback
// -----------------------------------------------------------------------------------------------

engine::GameObject* PlayerUI::HitMarkerObject() const {
    // The marker belongs to the crosshair, so without a crosshair there is none, and callers must
    // expect null.
    const CrossHireUI* crosshair = crossHire.Get();
    return crosshair != nullptr ? crosshair->hitMarker.Get() : nullptr;
}

bool PlayerUI::IsHitMarkerShown() const {
    const engine::GameObject* marker = HitMarkerObject();
    return marker != nullptr && marker->ActiveSelf();
}

engine::Routine PlayerUI::HitMarkerRoutine() {
    if (engine::GameObject* marker = HitMarkerObject())
        marker->SetActive(true);
    if (AudioManager* audio = AudioManager::Instance())
        audio->PlayHitMarkerSound();
    co_await engine::WaitForSeconds(lifeTimeHitMarker);
    // Looked up again after the wait, because the marker may have gone in the meantime; a pointer
    // held across the wait could be stale.
    if (engine::GameObject* marker = HitMarkerObject())
        marker->SetActive(false);
}

void PlayerUI::hitMarkerEnable() {
    // The earlier run is stopped first, or its end would hide the new marker too soon: with a
    // lifetime of 0.2 s and a second hit after 0.15 s, the marker would vanish 0.05 s later.
    _hitMarkerCoroutine.Stop();
    _hitMarkerCoroutine = engine::StartRoutine(*this, HitMarkerRoutine());
}

// Shows the damage without a direction and without a report; the overload with a position adds
// both.
void PlayerUI::GetDamage(int damage) {
    if (DamageViewUI* view = damageView.Get())
        view->GetDamage(static_cast<float>(damage));
}

void PlayerUI::GetDamage(int damage, glm::vec3 attackerPosition) {
    GetDamage(damage);
    if (DamageViewUI* view = damageView.Get())
        view->IndicateDamageDirection(attackerPosition);
    Say(fmt::format("hit for {}", damage));
}

void PlayerUI::ShowDamageNumber(const BaseCharacterEntity& victim, int damage) {
    // Over the victim's head.
    const glm::vec3 where = victim.GetGameObject().GetTransform().Position() + glm::vec3(0.0f, 2.1f, 0.0f);
    // The point lies 2.1 units above the victim's position. The report is made even when there is
    // no damage view.
    if (DamageViewUI* view = damageView.Get())
        view->ShowDamageOnPosition(where, damage);
    Say(fmt::format("you hit {} for {}", RemoteText::Nick(victim.GetNick()), damage));
}

// Called when the pause, respawn or end menu opens, so neither the damage effect nor the direction
// marks stay on screen.
void PlayerUI::ClearDamage() {
    if (DamageViewUI* view = damageView.Get()) {
        view->ResetDamage();
        view->DeactivateAllIndicators();
    }
}

void PlayerUI::KickCrosshair(float force) {
    if (CrossHireUI* crosshair = crossHire.Get())
        crosshair->AddForce(force);
}

void PlayerUI::SetCrosshairEnemy(bool enemy) {
    // Unchanged state returns early, so this may be called each frame without recolouring the
    // crosshair.
    if (enemy == m_crosshairEnemy)
        return;
    m_crosshairEnemy = enemy;
    if (CrossHireUI* crosshair = crossHire.Get())
        crosshair->ChangeCrossFireColor(enemy ? CrossHireUI::kTargetColor : CrossHireUI::kDefaultColor);
}

bool PlayerUI::IsCrosshairEnemy() const {
    return m_crosshairEnemy;
}

void PlayerUI::SetTargetDistance(std::optional<float> metres) {
    engine::Text* label = targetDistanceText.Get();
    if (label == nullptr)
        return;
    // No value hides the label; its old text stays but is overwritten before it is seen again. A
    // distance of 12.34 shows as 12.3m.
    label->GetGameObject().SetActive(metres.has_value());
    if (metres)
        label->text = fmt::format("{:.1f}m", *metres);
}

bool PlayerUI::IsScopeShown() const {
    // Reads the remembered state, not the scope object, so it also answers when the HUD has no
    // scope object.
    return m_scoped;
}

void PlayerUI::SetScoped(bool scoped) {
    m_scoped = scoped;
    if (engine::GameObject* object = scope.Get())
        object->SetActive(scoped);
    // Both groups, scopeEnabledGroup included, are hidden while the scope is up and come back when
    // it goes down, as does the weapon bar below.
    for (const engine::Handle<engine::GameObject>& group : {uiGroup, scopeEnabledGroup})
        if (engine::GameObject* object = group.Get())
            object->SetActive(!scoped);
    if (WeaponBarUI* bar = weaponBar.Get())
        bar->GetGameObject().SetActive(!scoped);
}

void PlayerUI::ShowScope(bool shown, const engine::ResourceRef& sprite) {
    // The picture is changed before the scope appears. An empty name keeps the previous picture,
    // and hiding the scope leaves it alone too.
    if (shown && !sprite.name.empty())
        if (engine::UiImage* image = scopeSprite.Get())
            image->sprite = sprite;
    // Read before SetScoped overwrites it, so that only a real change is reported; the objects are
    // set either way.
    const bool was = m_scoped;
    SetScoped(shown);
    if (was != shown)
        Say(shown ? "scope up" : "scope down");
}

} // namespace game
