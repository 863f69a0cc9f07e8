/*
 * Plays one whole session as a state machine advanced once per Update. Each phase waits for what
 * it needs on screen or in the session, acts, and moves on through Enter, which restarts the phase
 * clock and the step counter. Clicks and keys are queued in the script for coming frames, so their
 * effect shows only in a later Update, and m_nextAction spaces the actions out. In the room the
 * fighter works frame by frame on top of a walk queued in advance. Fail and the normal end both go
 * through Finish, which stops the engine; they differ only in the exit status.
 */
#include "apps/quarrion/HeadlessPlayer.h"

#include "apps/quarrion/HeadlessScript.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/net/NetworkRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTestDriver.h"
#include "game/Scripts/Manager/CurrencyManager.h"
#include "game/Scripts/Manager/PlayerManager.h"
#include "game/data/ExpCalc.h"
#include "game/session/FusionManager.h"
#include "game/session/LobbySceneManager.h"
#include "game/session/RoomPlayersManager.h"
#include "game/session/RoomSceneManager.h"
#include "game/ui/ConnectionFailedViewUI.h"
#include "game/ui/MapEntry.h"
#include "game/ui/MapMenuUI.h"
#include "game/ui/ModeEntry.h"
#include "game/ui/TermOfUseDialog.h"

#include <fmt/format.h>

namespace quarrion {
namespace {

using When = engine::ScriptedInputSource::When;
using CurrencyType = game::CurrencyData::CurrencyType;

constexpr double kSettleSeconds = 0.4;    // a screen has been drawn and laid out
constexpr double kRespawnAfter = 1.5;     // a player reads the respawn menu first
constexpr double kPlayOnAfter = 2.0;      // and the end of the match
constexpr double kFreePlaySeconds = 30.0; // a free-play room has no clock to wait for
constexpr double kAfterTheEnd = 4.0;      // the end menu and the rewards after the clock

// Unscaled, so a changed time scale does not stretch the waits. It is also the clock that
// AddHeadlessWalk takes its start time from.
double Now() {
    return engine::Time::Get().UnscaledTime();
}

bool Active(const engine::GameObject* object) {
    return object != nullptr && object->ActiveInHierarchy();
}

// The object of that name on screen (several menus have a "QuitButton"; one at a time shows).
engine::GameObject* FindActive(std::string_view name) {
    // The direct lookup gives one object, which may be a hidden namesake. The scan then tries the
    // rect transforms, so an active object without one is found only by the first lookup.
    engine::GameObject* object = engine::FindGameObject(name);
    if (Active(object))
        return object;
    for (engine::RectTransform* rect : engine::FindObjectsOfType<engine::RectTransform>(false))
        if (rect->GetGameObject().GetName() == name && Active(&rect->GetGameObject()))
            return &rect->GetGameObject();
    return nullptr;
}

} // namespace

double HeadlessPlayer::PhaseTime() const {
    return Now() - m_phaseStart;
}

// Overwrites m_nextAction and m_step, so a phase that needs its own deadline must set it after
// this call, as Joining does for the length of the room.
void HeadlessPlayer::Enter(Phase phase) {
    m_phase = phase;
    m_phaseStart = Now();
    m_nextAction = m_phaseStart + kSettleSeconds;
    m_step = 0;
}

// Leaves the phase at Done, so a caller in Update has to return or break right away and not enter
// another phase.
void HeadlessPlayer::Fail(const std::string& why) {
    if (report)
        report("Failed: " + why);
    m_status = 1;
    Finish();
}

// Done makes Finished() true and turns a further Update into an immediate return.
void HeadlessPlayer::Finish() {
    m_phase = Phase::Done;
    engine::Engine::Current().Quit();
}

// True means the click was queued, not that the widget has reacted. Without a script, or for a
// hidden widget or one with no window centre, it queues nothing and returns false.
bool HeadlessPlayer::Click(engine::RectTransform* widget) {
    if (widget == nullptr || script == nullptr || !widget->GetGameObject().ActiveInHierarchy())
        return false;
    const auto centre = engine::UiTestDriver::WindowCenter(*widget);
    if (!centre)
        return false;
    const std::int64_t frame = engine::Time::Get().FrameCount();
    // Press and release fall on separate frames: a click asked for in frame 100 goes down in frame
    // 101 and up in frame 102.
    script->PointerDown(When::AtFrame(frame + 1), 0, *centre).PointerUp(When::AtFrame(frame + 2), 0);
    return true;
}

bool HeadlessPlayer::ClickNamed(std::string_view name) {
    engine::GameObject* object = FindActive(name);
    return object != nullptr && Click(object->GetComponent<engine::RectTransform>());
}

// When it returns true the run has already been failed and finished, with the view's own text as
// the reason where it has one, so callers must return at once.
bool HeadlessPlayer::CheckFailureView() {
    auto* view = engine::FindFirstObjectOfType<game::ConnectionFailedViewUI>(false);
    if (view == nullptr || !view->IsVisible())
        return false;
    const engine::Text* text = view->errorDescriptionText.Get();
    Fail(text != nullptr ? text->text : std::string("the connection failed"));
    return true;
}

void HeadlessPlayer::ReportLobby(const char* where) {
    if (!report)
        return;
    const int level = game::PlayerManager::GetLevel();
    report(fmt::format("{}: {}, level {} ({} / {} experience), {} gold, {} diamonds, {} keys", where,
                       game::PlayerManager::GetNick(), level, game::PlayerManager::GetExp(),
                       game::ExpCalc::GetNextExp(level),
                       game::CurrencyManager::GetCurrency(CurrencyType::GOLD),
                       game::CurrencyManager::GetCurrency(CurrencyType::DIAMOND),
                       game::CurrencyManager::GetCurrency(CurrencyType::KEYS)));
}

// An explicit length wins, then the fixed free-play time, then the clock left in the match: 180
// seconds left gives 184. With no room or a negative clock it is just the 4 extra seconds.
double HeadlessPlayer::RoomLength() const {
    if (roomSeconds)
        return *roomSeconds;
    if (game::FusionManager::CurrentModeType() == game::ModeData::ModeType::FreePlay)
        return kFreePlaySeconds;
    const game::RoomSceneManager* room = game::RoomSceneManager::Existing();
    const int left = room != nullptr && room->_currentTime >= 0 ? room->_currentTime : 0;
    return static_cast<double>(left) + kAfterTheEnd;
}

void HeadlessPlayer::StartWalking(double seconds) {
    if (script != nullptr)
        AddHeadlessWalk(*script, Now(), seconds, walkVariant);
}

void HeadlessPlayer::Update() {
    if (m_phase == Phase::Done)
        return;
    // The room is exempt because a match or a requested stay may well last longer than the
    // timeout; its end comes from m_nextAction instead.
    if (PhaseTime() > phaseTimeout && m_phase != Phase::Room) {
        Fail("nothing happened for " + std::to_string(static_cast<int>(phaseTimeout)) + " seconds");
        return;
    }
    const double now = Now();
    switch (m_phase) {
    case Phase::Start: {
        auto* terms = engine::FindFirstObjectOfType<game::TermOfUseDialog>(false);
        // m_accepted is set only once a click has been queued, so a button that is not ready yet
        // is tried again next frame and a dialog still closing is not clicked twice.
        if (!m_accepted && terms != nullptr && terms->IsVisible() && now >= m_nextAction) {
            if (engine::Button* accept = terms->accept.Get();
                accept != nullptr && Click(accept->GetGameObject().GetComponent<engine::RectTransform>())) {
                m_accepted = true;
                if (report)
                    report("Accepting the terms of use.");
            }
        }
        // The lobby's start alone ends this phase, so a run in which the terms are not shown
        // passes straight through.
        if (auto* lobby = game::LobbySceneManager::Existing(); lobby != nullptr && lobby->HasStarted())
            Enter(Phase::Lobby);
        break;
    }
    case Phase::Lobby:
        if (CheckFailureView())
            return;
        if (now < m_nextAction)
            break;
        ReportLobby("Lobby");
        Enter(Phase::Choosing);
        break;
    case Phase::Choosing: {
        if (now < m_nextAction)
            break;
        // Each step of the choice is followed by a settle wait, so what one click opens is there
        // before the next step reads it.
        m_nextAction = now + kSettleSeconds;
        game::MapMenuUI* menu = game::MapMenuUI::Singleton();
        if (menu == nullptr) {
            Fail("the lobby has no map menu");
            return;
        }
        if (m_step == 0) {
            // With nothing asked for, the menu stays closed and its own choice stands. If the map
            // button cannot be clicked, the run also skips to the last step, where the check fails
            // it unless the menu already has the wanted choice.
            m_step = map || mode ? 1 : 3;
            if (m_step == 1 && !ClickNamed("MapButton"))
                m_step = 3;
        } else if (m_step == 1) {
            // A mode missing from the list means no click and no error here; the comparison in the
            // last step catches it.
            if (mode)
                for (const auto& row : menu->mapModesList)
                    if (row && row->Data() && row->Data()->type == mode->type && row->toggle)
                        Click(row->toggle->GetGameObject().GetComponent<engine::RectTransform>());
            m_step = 2;
        } else if (m_step == 2) {
            if (map)
                for (const auto& row : menu->currentListMaps)
                    if (row && row->Data() && row->Data()->mapName == map->mapName && row->button)
                        Click(row->button->GetGameObject().GetComponent<engine::RectTransform>());
            if (engine::Button* close = menu->closeButton.Get())
                Click(close->GetGameObject().GetComponent<engine::RectTransform>());
            m_step = 3;
        } else {
            const auto* chosenMap = menu->selectMapEntry.Get();
            const auto* chosenMode = menu->selectModeEntry.Get();
            if (chosenMap == nullptr || chosenMode == nullptr || !chosenMap->Data() || !chosenMode->Data()) {
                Fail("the map menu has no map or mode chosen");
                return;
            }
            // Only what was asked for is compared; a null map or mode accepts whatever the menu
            // holds. This runs before the battle button, so the run does not join the wrong room.
            if ((map && chosenMap->Data()->mapName != map->mapName) ||
                (mode && chosenMode->Data()->type != mode->type)) {
                Fail("the map menu did not take the map and mode asked for");
                return;
            }
            if (report)
                report(fmt::format("Battle: {}, {}", chosenMap->Data()->mapName,
                                   game::EnumName(chosenMode->Data()->type)));
            if (!ClickNamed("BattleButton")) {
                Fail("the lobby shows no battle button");
                return;
            }
            Enter(Phase::Joining);
        }
        break;
    }
    case Phase::Joining: {
        if (CheckFailureView())
            return;
        game::RoomPlayersManager* roster = game::RoomPlayersManager::Existing();
        const auto* self = roster != nullptr ? roster->Self() : nullptr;
        // The session alone is not enough: the room counts as joined once the local player's
        // roster entry has its character.
        if (self == nullptr || !self->baseEntity)
            break;
        game::FusionManager* fusion = game::FusionManager::Existing();
        const engine::net::NetworkRunner* runner = fusion != nullptr ? fusion->Runner() : nullptr;
        // The runner is only reached through fusion, so a non-null runner also covers the use of
        // fusion below.
        if (report && runner != nullptr)
            report(fmt::format("In the room '{}' as player {}{}", runner->Session().SessionName(),
                               runner->LocalPlayer(), fusion->IsHost() ? ", the host" : ""));
        Enter(Phase::Room);
        // Replaces the settle time set by Enter: in this phase m_nextAction is first the moment to
        // leave, and later the pause between tries at the leave button.
        m_nextAction = now + RoomLength();
        StartWalking(RoomLength());
        break;
    }
    case Phase::Room: {
        if (game::RoomSceneManager::Existing() == nullptr) {
            Enter(Phase::Leaving); // the room was lost: the lobby will say why
            break;
        }
        if (m_step == 0 && now >= m_nextAction) {
            if (script != nullptr) {
                // Has to come before the step changes: from step 1 on the fighter is no longer
                // stepped, and a held fire or walk key would carry over into the menu.
                m_fighter.Release(*script);
                script->TapKey(When::AtFrame(engine::Time::Get().FrameCount() + 1), engine::Key::Escape);
            }
            m_step = 1;
            break;
        }
        if (m_step == 1) {
            // Escape opens the pause menu; its leave button asks for the confirmation.
            if (FindActive("ExitMatchButton") == nullptr) {
                // The deadline has already passed when step 1 begins, so the first click goes out
                // as soon as the button shows; after that it is repeated at most every 0.4 seconds
                // until the confirmation appears.
                if (now >= m_nextAction && ClickNamed("QuitButton"))
                    m_nextAction = now + kSettleSeconds;
                break;
            }
            if (ClickNamed("ExitMatchButton")) {
                if (report)
                    report("Leaving the room.");
                Enter(Phase::Leaving);
            }
            break;
        }
        if (m_step == 0 && script != nullptr)
            m_fighter.Step(*script);
        engine::GameObject* respawn = FindActive("RespawnMenu");
        engine::GameObject* end = FindActive("EndMenu");
        // Zero stands for no menu up. A menu first seen at 20.0 gets its respawn click after 21.5,
        // or its play click after 22.0. The click resets the timer, so a menu that stays up is
        // timed afresh and clicked again.
        if (respawn == nullptr && end == nullptr) {
            m_menuShownSince = 0.0;
        } else if (m_menuShownSince == 0.0) {
            m_menuShownSince = now;
        } else if (respawn != nullptr && now - m_menuShownSince > kRespawnAfter) {
            ClickNamed("RespawnButton");
            m_menuShownSince = 0.0;
        } else if (end != nullptr && now - m_menuShownSince > kPlayOnAfter) {
            ClickNamed("PlayButton");
            m_menuShownSince = 0.0;
        }
        break;
    }
    case Phase::Leaving:
        if (auto* lobby = game::LobbySceneManager::Existing(); lobby != nullptr && lobby->HasStarted()) {
            Enter(Phase::BackInLobby);
        }
        break;
    case Phase::BackInLobby:
        // A lost room comes here through Leaving as well, and it is this check that turns such a
        // run into a failure.
        if (CheckFailureView())
            return;
        if (now < m_nextAction)
            break;
        ReportLobby("Back in the lobby");
        Finish();
        break;
    case Phase::Done:
        break;
    }
}

} // namespace quarrion
