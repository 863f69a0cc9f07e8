/*
 * Builds the match's plain interface under one canvas and keeps it in step with what the room
 * tells it. Awake registers the object as the MatchHud and then builds the widgets, whose handles
 * the later calls look up and test before use. ShowGameView, ShowRespawnMenu and ShowEndMenu
 * switch between the play view and the menus, changing panels, fight view and pointer together.
 * Calls about weapons, damage and aiming go on to CombatHudView. Events also pass through Say,
 * which strips markup and hands the line to one report function shared by the whole program.
 */
#include "game/hud/MatchTextHud.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/text/TextMarkup.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "game/Scripts/Localization/LocalizationManager.h"
#include "game/Scripts/Util/CursorUtil.h"
#include "game/characters/PlayerCharacterEntity.h"
#include "game/hud/CombatHudView.h"
#include "game/hud/ExitMatchDialog.h"
#include "game/session/FusionManager.h"
#include "game/session/PhotonTeamUtil.h"
#include "game/session/RemoteText.h"
#include "game/session/RoomPlayersManager.h"
#include "game/session/RoomSceneManager.h"

#include <fmt/format.h>

namespace game {

QUARRION_REGISTER_COMPONENT(MatchTextHud)

namespace {

// A static inside a function is created at its first use, so SetReport may run before a HUD
// exists. The one function serves each MatchTextHud.
MatchTextHud::Report& Reporter() {
    static MatchTextHud::Report report;
    return report;
}

std::string L(std::string_view key) {
    return LocalizationManager::Localize(key);
}

// Positions count from the bottom centre of the parent. Two buttons at x -200 and 200, each 360
// wide, leave a gap of 40 between them.
engine::Button& MakeButton(engine::Transform& parent, const char* name, const std::string& label,
                           glm::vec2 position, glm::vec4 colour) {
    engine::Button& button = engine::UiFactory::MakeButton(
        parent, name, label, engine::UiPlacement::At({0.5f, 0.0f}, position, {360, 90}), colour);
    if (auto* image = button.GetGameObject().GetComponent<engine::UiImage>())
        image->color = colour;
    return button;
}

// The text starts empty, so a label shows nothing until Build or a later update writes to it.
engine::Text& MakeLabel(engine::Transform& parent, const char* name, const engine::UiPlacement& place,
                        float size, engine::TextAnchor alignment) {
    engine::Text& text = engine::UiFactory::MakeText(parent, name, "", place, size);
    text.alignment = alignment;
    return text;
}

// Green is for going on (respawn, play), red for leaving and blue for cancelling.
constexpr glm::vec4 kGreen{0.25f, 0.62f, 0.3f, 1.0f};
constexpr glm::vec4 kRed{0.72f, 0.22f, 0.2f, 1.0f};
constexpr glm::vec4 kBlue{0.26f, 0.52f, 0.86f, 1.0f};

} // namespace

// Replaces the earlier report; an empty function turns reporting off, since Say tests it before
// each call.
void MatchTextHud::SetReport(Report report) {
    Reporter() = std::move(report);
}

// Negative time is held at zero, and whole hours drop out: 3725 seconds is 62 minutes and 5
// seconds, 62 % 60 is 2, so the text is "02:05".
std::string MatchTextHud::FormatTime(int seconds) {
    if (seconds < 0)
        seconds = 0;
    return fmt::format("{:02}:{:02}", (seconds / 60) % 60, seconds % 60);
}

std::string MatchTextHud::PlainText(const std::string& markedUp) {
    std::string plain;
    // The parser gives each visible codepoint with its place in the source. Copying those bytes,
    // not encoding the codepoint again, keeps the original UTF-8: "<color=red>Defeat</color>"
    // becomes "Defeat".
    for (const engine::MarkedCodepoint& c : engine::ParseTextMarkup(markedUp, glm::vec4(1.0f), true)) {
        if (c.codepoint == 0x2060)
            continue; // the invisible joiner that escapes markup
        plain.append(markedUp, c.offset, c.length);
    }
    return plain;
}

// Tests the report first, so without one no markup is parsed. Callers may pass the same coloured
// text they show on screen.
void MatchTextHud::Say(const std::string& line) const {
    if (Reporter())
        Reporter()(PlainText(line));
}

// Registration comes before Build, so the widget handles may still be empty when the room can
// already find this object. That is one reason the methods test a handle before writing through
// it.
void MatchTextHud::Awake() {
    MatchHud::Register(*this);
    Build();
}

// Pairs with the registration in Awake; without it the room would keep a reference to a destroyed
// HUD.
void MatchTextHud::OnDestroy() {
    MatchHud::Unregister(*this);
}

// Runs once, from Awake. Creation order matters: the fight view is made before the panels so that
// they cover it, and the exit dialog is made last so that it lies over the respawn and end menus
// from which it can be opened. Widgets are kept as handles, and the panels are hidden at the end,
// so the match starts with no menu showing.
void MatchTextHud::Build() {
    engine::GameObject& canvas = engine::UiFactory::MakeCanvas("HudCanvas", 10);
    canvas.GetTransform().SetParent(&GetGameObject().GetTransform(), false);
    m_canvas = canvas.GetHandle();
    engine::Transform& root = canvas.GetTransform();

    m_timer = MakeLabel(root, "Timer", engine::UiPlacement::At({0.5f, 1.0f}, {0, -20}, {400, 70}), 52,
                        engine::TextAnchor::UpperCenter)
                  .GetHandleAs<engine::Text>();
    m_score = MakeLabel(root, "Score", engine::UiPlacement::At({0.0f, 1.0f}, {30, -24}, {760, 120}), 34,
                        engine::TextAnchor::UpperLeft)
                  .GetHandleAs<engine::Text>();
    m_feed = MakeLabel(root, "KillFeed", engine::UiPlacement::At({1.0f, 1.0f}, {-30, -24}, {820, 260}), 30,
                       engine::TextAnchor::UpperRight)
                 .GetHandleAs<engine::Text>();
    m_private = MakeLabel(root, "PrivateMessage", engine::UiPlacement::At({0.5f, 1.0f}, {0, -120}, {900, 60}),
                          40, engine::TextAnchor::UpperCenter)
                    .GetHandleAs<engine::Text>();
    m_messages = MakeLabel(root, "Messages", engine::UiPlacement::At({0.0f, 0.0f}, {30, 30}, {1100, 300}), 30,
                           engine::TextAnchor::LowerLeft)
                     .GetHandleAs<engine::Text>();

    // The fight: under the menus, which cover it.
    auto combat = engine::CreateGameObject("Combat", &root);
    auto& view = combat->AddComponent<CombatHudView>();
    // The callback holds a plain pointer to this HUD, so the view must not call it once the HUD is
    // destroyed. It lets the fight's lines go through the same Say as the rest.
    view.Build(root, [this](const std::string& line) { Say(line); });
    m_combat = view.GetHandleAs<CombatHudView>();

    // The respawn menu.
    engine::UiImage& respawn = engine::UiFactory::MakePanel(root, "RespawnMenu", engine::UiPlacement::Fill(),
                                                            glm::vec4(0.05f, 0.02f, 0.02f, 0.72f));
    m_respawnMenu = respawn.GetGameObject().GetHandle();
    m_respawnText =
        MakeLabel(respawn.GetTransform(), "RespawnText", engine::UiPlacement::Center({1400, 160}, {0, 160}),
                  54, engine::TextAnchor::MiddleCenter)
            .GetHandleAs<engine::Text>();
    auto& respawnButton =
        MakeButton(respawn.GetTransform(), "RespawnButton", L("Respawn"), {-200, 300}, kGreen);
    auto& respawnQuit = MakeButton(respawn.GetTransform(), "QuitButton", L("Leave match"), {200, 300}, kRed);

    // The end-of-match menu.
    engine::UiImage& end = engine::UiFactory::MakePanel(root, "EndMenu", engine::UiPlacement::Fill(),
                                                        glm::vec4(0.02f, 0.03f, 0.06f, 0.8f));
    m_endMenu = end.GetGameObject().GetHandle();
    auto& endTitle =
        MakeLabel(end.GetTransform(), "Title", engine::UiPlacement::Center({1200, 120}, {0, 300}), 72,
                  engine::TextAnchor::MiddleCenter);
    endTitle.text = L("Match over");
    m_endResult = MakeLabel(end.GetTransform(), "Result", engine::UiPlacement::Center({1200, 100}, {0, 190}),
                            60, engine::TextAnchor::MiddleCenter)
                      .GetHandleAs<engine::Text>();
    m_endRewards = MakeLabel(end.GetTransform(), "Rewards", engine::UiPlacement::Center({1000, 220}, {0, 20}),
                             44, engine::TextAnchor::MiddleCenter)
                       .GetHandleAs<engine::Text>();
    auto& playButton = MakeButton(end.GetTransform(), "PlayButton", L("Play"), {-200, 200}, kGreen);
    auto& endQuit = MakeButton(end.GetTransform(), "QuitButton", L("Leave match"), {200, 200}, kRed);

    // The exit confirmation.
    engine::UiImage& exit = engine::UiFactory::MakePanel(root, "ExitDialog", engine::UiPlacement::Fill(),
                                                         glm::vec4(0.0f, 0.0f, 0.0f, 0.6f));
    engine::UiImage& window =
        engine::UiFactory::MakePanel(exit.GetTransform(), "Window", engine::UiPlacement::Center({900, 420}));
    auto& question =
        MakeLabel(window.GetTransform(), "Question", engine::UiPlacement::Center({800, 120}, {0, 90}), 52,
                  engine::TextAnchor::MiddleCenter);
    question.text = L("Leave the match?");
    auto& yes = engine::UiFactory::MakeButton(window.GetTransform(), "ExitMatchButton", L("Yes"),
                                              engine::UiPlacement::Center({300, 100}, {-180, -100}), kRed);
    auto& no = engine::UiFactory::MakeButton(window.GetTransform(), "CancelButton", L("No"),
                                             engine::UiPlacement::Center({300, 100}, {180, -100}), kBlue);
    // The dialog component gets its two buttons from here; what they do on a click is the dialog's
    // own affair, so no listener is added to them below.
    auto& dialog = exit.GetGameObject().AddComponent<ExitMatchDialog>();
    dialog.exitButton = yes.GetHandleAs<engine::Button>();
    dialog.cancelButton = no.GetHandleAs<engine::Button>();
    m_exitDialog = dialog.GetHandleAs<ExitMatchDialog>();

    // The listeners capture a handle rather than this, so a click that arrives after the HUD is
    // gone finds null and does nothing.
    auto self = GetHandleAs<MatchTextHud>();
    respawnButton.onClick.AddListener([self] {
        MatchTextHud* hud = self.Get();
        if (hud == nullptr)
            return;
        // Only the menu closes here. The fight view, hidden by ShowRespawnMenu, comes back when
        // ShowGameView is called.
        hud->SetPanel(hud->m_respawnMenu.Get(), false);
        if (RoomSceneManager* room = RoomSceneManager::Instance())
            room->ResetAfkTimer();
        if (PlayerCharacterEntity* character = hud->Character())
            character->CallRespawnRPC();
    });
    // Needs nothing from the HUD, so it captures nothing. The end menu stays up until ShowGameView
    // or ShowRespawnMenu closes it.
    playButton.onClick.AddListener([] {
        if (RoomSceneManager* room = RoomSceneManager::Instance()) {
            room->ResetAfkTimer();
            room->StartGame();
        }
    });
    // Both leave buttons only ask for confirmation; leaving itself is up to the dialog.
    for (engine::Button* quit : {&respawnQuit, &endQuit})
        quit->onClick.AddListener([self] {
            if (MatchTextHud* hud = self.Get())
                hud->ShowExitDialog();
        });

    SetPanel(m_respawnMenu.Get(), false);
    SetPanel(m_endMenu.Get(), false);
    exit.GetGameObject().SetActive(false);
}

// Accepts null so that callers can pass the result of a handle's Get directly.
void MatchTextHud::SetPanel(engine::GameObject* panel, bool shown) {
    if (panel != nullptr)
        panel->SetActive(shown);
}

// A panel whose handle is empty counts as closed. Update relies on this answer to keep a click on
// a menu from capturing the pointer.
bool MatchTextHud::IsPanelOpen() const {
    const auto open = [](const engine::Handle<engine::GameObject>& panel) {
        return panel && panel->ActiveSelf();
    };
    const ExitMatchDialog* dialog = m_exitDialog.Get();
    return open(m_respawnMenu) || open(m_endMenu) || (dialog != nullptr && dialog->IsVisible());
}

// The shared way in for Escape, the two leave buttons and ShowPauseMenu. The pointer is freed here
// because the dialog can open over the play view, where it is hidden for mouse look.
void MatchTextHud::ShowExitDialog() {
    if (ExitMatchDialog* dialog = m_exitDialog.Get()) {
        dialog->Show();
        CursorUtil::Show();
        Say("the exit dialog is open");
    }
}

void MatchTextHud::Update() {
    if (engine::Input::GetKeyDown(engine::Key::Escape)) {
        // Escape only opens the dialog; while it is visible, the key does nothing here.
        if (ExitMatchDialog* dialog = m_exitDialog.Get(); dialog != nullptr && !dialog->IsVisible())
            ShowExitDialog();
    }
    // A left click takes the pointer back for mouse look after it was freed. It needs a character
    // to control, no open panel, and a pointer that is not already asked to be hidden.
    if (!IsPanelOpen() && !CursorUtil::HideRequested() &&
        engine::Input::GetMouseButtonDown(engine::MouseButton::Left) && m_character)
        CursorUtil::Hide();
    // Zero means that no private line is waiting to expire. Unscaled time is used so that the line
    // still goes away when game time is slowed or stopped.
    if (m_privateUntil > 0.0 && engine::Time::Get().UnscaledTime() > m_privateUntil) {
        m_privateUntil = 0.0;
        if (engine::Text* text = m_private.Get())
            text->text.clear();
    }
}

// Called again with a new character, it simply replaces the old one. Only a handle is kept, so
// users of Character() must check for null.
void MatchTextHud::Init(PlayerCharacterEntity& character) {
    m_character = character.GetHandleAs<PlayerCharacterEntity>();
}

PlayerCharacterEntity* MatchTextHud::Character() const {
    return m_character.Get();
}

void MatchTextHud::UpdateTimer(int seconds) {
    const std::string time = FormatTime(seconds);
    if (engine::Text* text = m_timer.Get())
        text->text = time;
    const int minute = seconds / 60;
    // Reports are thinned to one a minute, while the label changes on each call. The first call
    // always reports, because the stored minute starts at -1. Starting at 125 gives "clock 02:05"
    // and stores 2; 120 is then silent, as its minute is still 2; 60 gives "clock 01:00". Each
    // call with 0 reports.
    if (seconds == 0 || (seconds % 60 == 0 && minute != m_lastReportedMinute) || m_lastReportedMinute < 0) {
        m_lastReportedMinute = minute;
        Say("clock " + time);
    }
}

// Hides the label's object, not its text. Nothing in this class shows it again, and UpdateTimer
// goes on writing and reporting.
void MatchTextHud::DisableTimer() {
    if (engine::Text* text = m_timer.Get())
        text->GetGameObject().SetActive(false);
}

// Writes the whole label anew from the roster and team scores, so it can be called after any
// change. If the label or the roster is absent, the old text stays.
void MatchTextHud::UpdateScore() {
    engine::Text* text = m_score.Get();
    RoomPlayersManager* roster = RoomPlayersManager::Instance();
    if (text == nullptr || roster == nullptr)
        return;
    const RoomPlayersManager::Player* self = roster->Self();
    // Without an own player in the roster the first row is empty, but the team row below still
    // begins with a line break and so keeps its place.
    std::string line = self != nullptr ? fmt::format("{} {}   {} {}   {} {}", L("Kills"), self->kills,
                                                     L("Deaths"), self->deaths, L("Score"), self->score)
                                       : std::string();
    if (FusionManager::CurrentModeType() == ModeData::ModeType::TeamMatch)
        line += fmt::format("\n<color=#5C9BFF>{} {}</color> : <color=#FF6B5C>{} {}</color>", L("Blue Team"),
                            PhotonTeamUtil::blueTeamScore, PhotonTeamUtil::redTeamScore, L("Red Team"));
    text->text = line;
}

// This HUD has no table on screen; the roster goes only to the report, as one line with " | "
// between players.
void MatchTextHud::UpdateLeaderboard() {
    RoomPlayersManager* roster = RoomPlayersManager::Instance();
    if (roster == nullptr)
        return;
    const RoomPlayersManager::Player* self = roster->Self();
    std::string line;
    for (const RoomPlayersManager::Player& player : roster->players) {
        if (!line.empty())
            line += " | ";
        // The own player is found by address, so Self() has to point into this same list for "
        // (you)" to appear. The team's name is added only in a team match.
        line += fmt::format("{} '{}'{}{} kills {} deaths {} score {}", player.ID,
                            RemoteText::Nick(player.nickname), &player == self ? " (you)" : "",
                            FusionManager::CurrentModeType() == ModeData::ModeType::TeamMatch
                                ? " " + EnumName(player.GetTeam())
                                : std::string(),
                            player.kills, player.deaths, player.score);
    }
    // Repeated calls with an unchanged roster stay silent. The stored line starts empty, so
    // "roster: empty" is reported only after a roster with players has emptied.
    if (line != m_lastRoster) {
        m_lastRoster = line;
        Say("roster: " + (line.empty() ? std::string("empty") : line));
    }
}

// Rebuilds the label from the queue, oldest line first. The break is added only once the label
// holds text, so there is none at the start or the end.
void MatchTextHud::RefreshLines(engine::Text* text, const std::deque<std::string>& lines) {
    if (text == nullptr)
        return;
    text->text.clear();
    for (const std::string& line : lines) {
        if (!text->text.empty())
            text->text += '\n';
        text->text += line;
    }
}

void MatchTextHud::ShowCommonMessage(const std::string& text) {
    m_messageLines.push_back(text);
    // Keeps the newest kMessageLines lines: with 6 allowed, the seventh message pushes out the
    // first.
    while (m_messageLines.size() > kMessageLines)
        m_messageLines.pop_front();
    RefreshLines(m_messages.Get(), m_messageLines);
    Say("message: " + text);
}

void MatchTextHud::ShowPrivateMessage(const std::string& text) {
    if (engine::Text* label = m_private.Get())
        label->text = text;
    // A newer message replaces the text and starts the time afresh. Shown at 10.0, it gets the
    // deadline 12.5, and the first Update after that clears it.
    m_privateUntil = engine::Time::Get().UnscaledTime() + kPrivateSeconds;
    Say("you: " + text);
}

// Works as ShowCommonMessage does, with its own queue and the shorter limit kFeedLines. The text
// may carry markup, which the label receives unchanged and Say removes.
void MatchTextHud::ShowBattleMessage(const std::string& text) {
    m_feedLines.push_back(text);
    while (m_feedLines.size() > kFeedLines)
        m_feedLines.pop_front();
    RefreshLines(m_feed.Get(), m_feedLines);
    Say("kill: " + text);
}

// The way back to play from either menu: closes both, clears old damage signs before the fight
// view is shown again, and restarts the idle timer.
void MatchTextHud::ShowGameView() {
    SetPanel(m_respawnMenu.Get(), false);
    SetPanel(m_endMenu.Get(), false);
    if (CombatHudView* view = Combat()) {
        view->ClearDamage();
        view->SetVisible(true);
    }
    if (RoomSceneManager* room = RoomSceneManager::Existing())
        room->ResetAfkTimer();
    if (PlayerCharacterEntity* character = Character()) {
        // The character's object is switched on before its camera is set up. Without a character
        // the pointer stays free, as there is no view to turn with it.
        character->GetGameObject().SetActive(true);
        character->InitCamera();
        CursorUtil::Hide();
    }
    UpdateLeaderboard();
}

// Swaps the fight view for the menu and frees the pointer for its buttons. The killer may be null;
// the name is then left empty.
void MatchTextHud::ShowRespawnMenu(const BaseCharacterEntity* killer, bool isGrenadeKill) {
    SetPanel(m_endMenu.Get(), false);
    if (CombatHudView* view = Combat())
        view->SetVisible(false);
    SetPanel(m_respawnMenu.Get(), true);
    CursorUtil::Show();
    if (RoomSceneManager* room = RoomSceneManager::Existing())
        room->ResetAfkTimer();
    const std::string nick = killer != nullptr ? RemoteText::Nick(killer->GetNick()) : std::string();
    // A grenade kill names the grenade and not the weapon in the killer's hands. The result reads
    // like "You are killed by Nick [Grenade]"; with no weapon title the brackets are left out.
    const std::string weapon = isGrenadeKill
                                   ? std::string("Grenade")
                                   : (killer != nullptr ? killer->SelectedWeaponTitle() : std::string());
    const std::string line =
        L("You are killed by") + " " + nick + (weapon.empty() ? "" : " [" + weapon + "]");
    if (engine::Text* text = m_respawnText.Get())
        text->text = line;
    Say("respawn menu: " + line);
    UpdateLeaderboard();
}

// Can follow either play or the respawn menu, so it closes that menu too. The rewards are not
// written here; ShowEndMatchReward fills their label in a separate call.
void MatchTextHud::ShowEndMenu() {
    SetPanel(m_respawnMenu.Get(), false);
    if (CombatHudView* view = Combat()) {
        // The scope is turned off on its own before the view is hidden, so a match that ends while
        // the player is aiming does not leave it switched on for the next one.
        view->ShowScope(false, {});
        view->SetVisible(false);
    }
    SetPanel(m_endMenu.Get(), true);
    CursorUtil::Show();
    if (RoomSceneManager* room = RoomSceneManager::Existing())
        room->ResetAfkTimer();
    // Only a team match has a result. In other modes the text stays empty, which clears the label
    // and shortens the report to "end of the match". With no room object the player counts as not
    // having won.
    std::string result;
    if (FusionManager::CurrentModeType() == ModeData::ModeType::TeamMatch) {
        const bool won = RoomSceneManager::Existing() != nullptr && RoomSceneManager::Existing()->IsWinner();
        result = "<color=" + std::string(won ? "#C8B30D" : "red") + ">" + L(won ? "Victory" : "Defeat") +
                 "</color>";
    }
    if (engine::Text* text = m_endResult.Get())
        text->text = result;
    Say("end of the match" + (result.empty() ? std::string() : ": " + result));
    UpdateLeaderboard();
}

// Builds two texts from the same entries, one per row for the panel and one with commas for the
// report. Gold 50 and experience 20 give "Gold +50" above "Experience +20", and "Gold +50,
// Experience +20". The show flags decide, not the amounts, so a shown reward of 0 appears as "+0".
// With none shown, the label is cleared and "none" is reported.
void MatchTextHud::ShowEndMatchReward(const EndMatchReward& reward) {
    std::string lines;
    std::string report;
    const auto add = [&](bool shown, const char* key, int amount) {
        if (!shown)
            return;
        const std::string line = fmt::format("{} +{}", L(key), amount);
        lines += (lines.empty() ? "" : "\n") + line;
        report += (report.empty() ? "" : ", ") + line;
    };
    add(reward.showGold, "Gold", reward.gold);
    add(reward.showDiamonds, "Diamonds", reward.diamonds);
    add(reward.showExperience, "Experience", reward.experience);
    if (engine::Text* text = m_endRewards.Get())
        text->text = lines;
    Say("rewards: " + (report.empty() ? std::string("none") : report));
}

} // namespace game

namespace game {

CombatHudView* MatchTextHud::Combat() const {
    return m_combat.Get();
}

// Empties the private line and the kill feed. The deadline is reset along with the text, so Update
// has nothing left to expire. The queue of room messages is not touched.
void MatchTextHud::ClearMessages() {
    if (engine::Text* text = m_private.Get())
        text->text.clear();
    m_privateUntil = 0.0;
    m_feedLines.clear();
    RefreshLines(m_feed.Get(), m_feedLines);
}

// Forwards one call to the fight view and drops it when the view is absent. The macro brings its
// own semicolon and an open if, so use it as the sole statement of a body and never before an
// else. Commas inside the call's parentheses do not split the argument.
#define QUARRION_COMBAT(call)                                                                                \
    if (CombatHudView* view = Combat())                                                                      \
        view->call;

void MatchTextHud::ClearWeaponBar() {
    QUARRION_COMBAT(ClearWeaponBar())
}
void MatchTextHud::AddWeaponEntry(WeaponEntity& weapon) {
    QUARRION_COMBAT(AddWeaponEntry(weapon))
}
void MatchTextHud::SelectWeaponEntry(int index) {
    QUARRION_COMBAT(SelectWeaponEntry(index))
}
void MatchTextHud::UnSelectWeaponEntry(int index) {
    QUARRION_COMBAT(UnSelectWeaponEntry(index))
}
void MatchTextHud::UpdateAmmo(const WeaponEntity& weapon) {
    QUARRION_COMBAT(UpdateAmmo(weapon))
}
void MatchTextHud::ShowMaxAmmoAllWeaponEntry() {
    QUARRION_COMBAT(ShowMaxAmmoAllWeaponEntry())
}
void MatchTextHud::UpdateGrenadeAmmo(int grenades) {
    QUARRION_COMBAT(UpdateGrenadeAmmo(grenades))
}
void MatchTextHud::ShowHitMarker() {
    QUARRION_COMBAT(ShowHitMarker())
}
void MatchTextHud::GetDamage(int damage, glm::vec3 attackerPosition) {
    QUARRION_COMBAT(GetDamage(damage, attackerPosition))
}
void MatchTextHud::ShowDamageNumber(const BaseCharacterEntity& victim, int damage) {
    QUARRION_COMBAT(ShowDamageNumber(victim, damage))
}
void MatchTextHud::ClearDamage() {
    QUARRION_COMBAT(ClearDamage())
}
void MatchTextHud::KickCrosshair(float force) {
    QUARRION_COMBAT(KickCrosshair(force))
}
void MatchTextHud::SetCrosshairEnemy(bool enemy) {
    QUARRION_COMBAT(SetCrosshairEnemy(enemy))
}
void MatchTextHud::SetTargetDistance(std::optional<float> metres) {
    QUARRION_COMBAT(SetTargetDistance(metres))
}
void MatchTextHud::ShowScope(bool shown, const engine::ResourceRef& scopeSprite) {
    QUARRION_COMBAT(ShowScope(shown, scopeSprite))
}

#undef QUARRION_COMBAT

} // namespace game
