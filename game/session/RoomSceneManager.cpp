/*
 * Runs the match on this peer: it spawns the local character, counts down the clock, books kills,
 * pays the end-of-match reward and begins the next round. The host decides the turning points.
 * When its clock passes zero it finishes the match locally, sends EndMatchRpc, and after a delay
 * starts a round and sends StartRoundRpc; the other peers run the same steps on receipt. Counters
 * live in the roster and in PhotonTeamUtil, and rewards must be worked out before they are
 * cleared. Update meanwhile watches the ping, idle time and the camera.
 */
#include "game/session/RoomSceneManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/net/NetworkObject.h"
#include "engine/net/NetworkRunner.h"
#include "engine/net/RpcArgsReader.h"
#include "engine/net/RpcArgsWriter.h"
#include "engine/render/Camera.h"
#include "game/Scripts/Localization/LocalizationManager.h"
#include "game/Scripts/Manager/CurrencyManager.h"
#include "game/Scripts/Manager/GooglePlayGameManager.h"
#include "game/Scripts/Manager/PlayerManager.h"
#include "game/Scripts/Util/CoroutineActions.h"
#include "game/Scripts/Util/CursorUtil.h"
#include "game/Scripts/Util/PoolManager.h"
#include "game/audio/AudioManager.h"
#include "game/characters/PlayerCharacterEntity.h"
#include "game/data/GameDataBase.h"
#include "game/data/GameSettings.h"
#include "game/persistence/PlayerPrefs.h"
#include "game/session/FusionManager.h"
#include "game/session/PhotonTeamUtil.h"
#include "game/session/RemoteText.h"
#include "game/session/RoomCalls.h"
#include "game/session/RoomPlayersManager.h"
#include "game/session/RoomRandom.h"
#include "game/session/SpawnAreaEntity.h"

#include <algorithm>
#include <exception>
#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

namespace game {

QUARRION_REGISTER_COMPONENT(RoomSceneManager)

namespace {
constexpr const char* kChannel = "RoomSceneManager";
using Player = RoomPlayersManager::Player;
using CurrencyType = CurrencyData::CurrencyType;

// Draws from the room's generator, so seeding RoomRandom makes the choice repeatable. An empty
// list, or an area that no longer exists, gives the origin.
glm::vec3 PositionFrom(const std::vector<engine::Handle<SpawnAreaEntity>>& areas) {
    if (areas.empty())
        return glm::vec3(0.0f);
    // Both bounds are included, so 3 areas give an index from 0 to 2. The empty list has to be
    // handled first, because size() - 1 would wrap around there.
    const auto index = static_cast<std::size_t>(
        std::uniform_int_distribution<std::size_t>(0, areas.size() - 1)(RoomRandom::Engine()));
    const SpawnAreaEntity* area = areas[index].Get();
    return area != nullptr ? area->GetSpawnPosition() : glm::vec3(0.0f);
}

// The text goes in unchanged, so whatever a player typed must be escaped before it gets here.
std::string Coloured(const std::string& colour, const std::string& text) {
    return "<color=" + colour + ">" + text + "</color>";
}

} // namespace

const std::shared_ptr<ModeData>& RoomSceneManager::Mode() {
    return FusionManager::CurrentModeData();
}

ModeData::ModeType RoomSceneManager::ModeType() {
    return FusionManager::CurrentModeType();
}

engine::net::NetworkRunner* RoomSceneManager::Runner() const {
    return FusionManager::HasInstance() ? FusionManager::Existing()->Runner() : nullptr;
}

// Null when the object carries no NetworkObject. Messages are then shown on this peer alone, and
// the host's calls are not sent.
engine::net::NetworkObject* RoomSceneManager::RoomObject() const {
    return GetGameObject().GetComponent<engine::net::NetworkObject>();
}

void RoomSceneManager::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("cameraPrefab", cameraPrefab);
    visitor.Field("cameraPosition", cameraPosition);
    visitor.Field("cameraRotation", cameraRotation);
    visitor.Field("allPlayerSpawnAreas", allPlayerSpawnAreas);
    visitor.Field("redPlayerSpawnAreas", redPlayerSpawnAreas);
    visitor.Field("bluePlayerSpawnAreas", bluePlayerSpawnAreas);
    visitor.Field("playerSpawnAttempts", playerSpawnAttempts);
}

// --- Life of the scene -------------------------------------------------------------------------

void RoomSceneManager::Initialize() {
    RegisterCalls();
}

void RoomSceneManager::OnEnable() {
    // Stopping the earlier routine keeps a quick disable and enable from starting two rounds.
    m_roundStart.Stop();
    m_roundStart = engine::StartRoutine(*this, OnStartCoroutine());
}

void RoomSceneManager::Start() {
    PoolManager::Instance().ClearDict();
    // A match left half-way in another room does not count here.
    PhotonTeamUtil::ResetScores();
    // Looked up once for the scene, so a language change during the match does not alter these
    // texts.
    _enemyKilledText = LocalizationManager::Localize("Enemy Killed");
    _enemyAllyKilled = LocalizationManager::Localize("Ally killed");
    _suicideText = LocalizationManager::Localize("killed myself");
    StartGame();
    // The camera has to exist first, since SetCameraTransform does nothing without one.
    EnsureMainCamera();
    SetCameraTransform();
    if (AudioManager* audio = AudioManager::Instance())
        audio->PlayMusic(audio->roomBackgroundMusic);
}

void RoomSceneManager::OnDestroy() {
    _timerCoroutine.Stop();
    m_roundStart.Stop();
}

// The handlers hold a handle instead of this, because the network object may call them after the
// component is gone. Those with arguments read them in the order they were written and test Ok()
// before acting.
void RoomSceneManager::RegisterCalls() {
    engine::net::NetworkObject* object = RoomObject();
    // Without a network object the flag stays false, so a later call can still register.
    if (object == nullptr || m_callsRegistered)
        return;
    m_callsRegistered = true;
    auto self = GetHandleAs<RoomSceneManager>();
    object->SetRpcHandler(RoomCalls::ShowMessageRpc, [self](const engine::net::IncomingRpc& rpc) {
        engine::net::RpcArgsReader args(rpc.payload);
        const std::string message = args.String();
        if (!args.Ok() || self.Get() == nullptr)
            return;
        // Escaped here because ShowMessage hands its text to the HUD unchanged.
        self->ShowMessage(RemoteText::Message(message));
    });
    object->SetRpcHandler(RoomCalls::ShowChatMessageRpc, [self](const engine::net::IncomingRpc& rpc) {
        engine::net::RpcArgsReader args(rpc.payload);
        (void)args.Int(); // the sender's own claim; the server's stamp is what counts
        const std::string message = args.String();
        if (!args.Ok() || self.Get() == nullptr)
            return;
        // Passed on unescaped, since ShowChatMessage does the escaping and doing it twice would
        // spoil the text.
        self->ShowChatMessage(rpc.sender, message);
    });
    object->SetRpcHandler(RoomCalls::EndMatchRpc, [self](const engine::net::IncomingRpc& rpc) {
        // The host finished the match before it sent this call, so its own copy is dropped; acting
        // on it would pay the reward twice.
        if (self.Get() == nullptr || rpc.local || !self->FromMaster(rpc))
            return;
        self->FinishMatchHere();
    });
    object->SetRpcHandler(RoomCalls::StartRoundRpc, [self](const engine::net::IncomingRpc& rpc) {
        // StartNewGameRound has already started the host's round, and its own copy would restart
        // the clock.
        if (self.Get() == nullptr || rpc.local || !self->FromMaster(rpc))
            return;
        self->StartRound();
    });
    object->SetRpcHandler(RoomCalls::ForceMatchTimeRpc, [self](const engine::net::IncomingRpc& rpc) {
        engine::net::RpcArgsReader args(rpc.payload);
        const int time = args.Int();
        if (!args.Ok() || self.Get() == nullptr || rpc.local || !self->FromMaster(rpc))
            return;
        // Accepts 0 to 86400 seconds, one day; anything else leaves the present clock as it is.
        if (time < 0 || time > 24 * 3600) {
            engine::log::Warning(kChannel, "ForceMatchTime() refused a clock of {} s", time);
            return;
        }
        self->ForceMatchTime(time);
    });
}

// Compares the sender with the host the session names when the call is handled, so a late call
// from a previous host is refused once another has taken over. Without a runner nobody counts as
// host.
bool RoomSceneManager::FromMaster(const engine::net::IncomingRpc& rpc) const {
    const engine::net::NetworkRunner* runner = Runner();
    if (runner == nullptr || rpc.sender != runner->Session().MasterClient()) {
        engine::log::Warning(kChannel, "a host's call {} from player {}, who is not the host, ignored",
                             rpc.rpcId, rpc.sender);
        return false;
    }
    return true;
}

// --- Spawning ----------------------------------------------------------------------------------

glm::vec3 RoomSceneManager::GetRedPlayerSpawnPosition() const {
    return PositionFrom(redPlayerSpawnAreas);
}

glm::vec3 RoomSceneManager::GetBluePlayerSpawnPosition() const {
    return PositionFrom(bluePlayerSpawnAreas);
}

glm::vec3 RoomSceneManager::GetAllPlayerSpawnPosition() const {
    return PositionFrom(allPlayerSpawnAreas);
}

glm::vec3 RoomSceneManager::GetSpawnPosition(PlayerTeam team) const {
    switch (team) {
    case PlayerTeam::Red:
        return GetRedPlayerSpawnPosition();
    case PlayerTeam::Blue:
        return GetBluePlayerSpawnPosition();
    // None leaves the switch and ends at the areas common to everybody.
    case PlayerTeam::None:
        break;
    }
    return GetAllPlayerSpawnPosition();
}

void RoomSceneManager::SpawnPlayer() {
    FusionManager* fusion = FusionManager::Instance();
    if (fusion == nullptr)
        return;
    // The routine is started on the fusion manager, not on this component, so ChooseAndSpawn looks
    // the room up again after its pause instead of relying on this.
    engine::StartRoutine(*fusion, ChooseAndSpawn());
}

engine::Routine RoomSceneManager::ChooseAndSpawn() {
    // What arrived while the scene loaded (the characters already in the room) is handed out with
    // the next poll; the team is chosen once they are in the roster.
    co_await engine::NextFrame();
    RoomSceneManager* room = RoomSceneManager::Existing();
    if (room == nullptr)
        co_return;
    RoomPlayersManager* roster = RoomPlayersManager::Instance();
    const PlayerTeam team = roster != nullptr ? roster->GetNewPlayerTeam() : PlayerTeam::None;
    const glm::vec3 position = room->GetSpawnPosition(team);
    // Must be set before the spawn, because the character takes its team from here and not from
    // the argument of TrySpawnPlayer. IsWinner reads the same value at the end of the match.
    PhotonTeamUtil::CurrentTeam = team;
    co_await room->TrySpawnPlayer(position, team);
}

// Tries at least once, with a second between attempts: a setting of 3 means tries at about 0, 1
// and 2 seconds. An exception and an empty result both count as a failed attempt. When the last
// one fails, the cause is reported, the room is left and scene 0 is loaded.
engine::Routine RoomSceneManager::TrySpawnPlayer(glm::vec3 position, PlayerTeam team) {
    (void)team;
    const std::string prefab = GameDataBase::Instance().playerPrefab.name;
    // Copied before the first pause. The laps that follow use static lookups and locals, since the
    // component may be destroyed while the routine waits.
    const int attempts = std::max(1, playerSpawnAttempts);
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        FusionManager* fusion = FusionManager::Existing();
        engine::net::NetworkRunner* runner = fusion != nullptr ? fusion->Runner() : nullptr;
        if (runner == nullptr || RoomSceneManager::Existing() == nullptr)
            co_return; // the room or the session went away meanwhile
        try {
            auto spawned =
                runner->Spawn(prefab, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), runner->LocalPlayer(),
                              [](engine::GameObject& object, engine::net::NetworkObject&) {
                                  if (auto* character = object.GetComponent<PlayerCharacterEntity>())
                                      character->OnBeforeSpawned();
                              });
            if (spawned)
                co_return;
            engine::log::Warning(kChannel, "TrySpawnPlayer() attempt {} of {}: nothing was spawned", attempt,
                                 attempts);
        } catch (const std::exception& error) {
            engine::log::Error(kChannel, "TrySpawnPlayer() attempt {} of {}: {}", attempt, attempts,
                               error.what());
        }
        // The wait stands after the handlers because C++ does not allow co_await inside a catch
        // block, and here it serves both kinds of failure. The last attempt goes straight on to
        // the failure report.
        if (attempt < attempts)
            co_await engine::WaitForSeconds(1.0);
    }
    engine::log::Error(kChannel, "TrySpawnPlayer() the local character could not be spawned");
    FusionManager::ReportFailure({"connectionFailedSpawn", "the character could not be spawned"});
    // Set before LeaveRoom, so Update and OnMasterChanged do nothing more while the room is being
    // left.
    if (RoomSceneManager* room = RoomSceneManager::Existing())
        room->isLeaving = true;
    if (FusionManager* fusion = FusionManager::Existing())
        fusion->LeaveRoom();
    engine::Engine::Current().Scenes().LoadScene(0);
}

// Does not create a character: one that the HUD already knows is asked to respawn, otherwise the
// play view is shown. Update calls this again after replacing a lost camera.
void RoomSceneManager::StartGame() {
    MatchHud* hud = MatchHud::Current();
    if (hud == nullptr)
        return;
    if (PlayerCharacterEntity* character = hud->Character()) {
        character->CallRespawnRPC();
        return;
    }
    hud->ShowGameView();
}

// --- Rounds and the clock -----------------------------------------------------------------------

engine::Routine RoomSceneManager::OnStartCoroutine() {
    // While this frame passes, m_roundStart counts as running. ForceMatchTime and OnMasterChanged
    // use that to tell a round that has not begun from a clock that has run out.
    co_await engine::NextFrame();
    StartRound();
}

// Serves the first round on each peer, the host's later rounds, and the StartRoundRpc the others
// receive.
void RoomSceneManager::StartRound() {
    m_matchOver = false;
    // Two routines counting the same _currentTime would make the clock run at double speed.
    _timerCoroutine.Stop();
    if (ModeType() == ModeData::ModeType::FreePlay) {
        if (MatchHud* hud = MatchHud::Current())
            hud->DisableTimer();
    } else {
        _timerCoroutine = engine::StartRoutine(*this, TimerCoroutine(Mode() ? Mode()->matchTime : 0));
    }
    engine::StartRoutine(SaveProgressCoroutine(kSaveDelay));
}

// Shows the time, waits a second, then counts down. A match time of 2 shows 2, 1 and 0 and ends at
// -1, about three seconds after the start. The count is a member so that ForceMatchTime can move
// it while the loop waits.
engine::Routine RoomSceneManager::TimerCoroutine(int matchTime) {
    // A time received before the clock started is kept instead of the full match time. The flag is
    // used up here, so the next round begins at full length.
    if (!m_timeForced)
        _currentTime = matchTime;
    m_timeForced = false;
    while (_currentTime >= 0) {
        TimerEvent(_currentTime);
        co_await engine::WaitForSeconds(1.0);
        --_currentTime;
        // On the other peers the clock merely stops at -1, and they wait for the host's
        // EndMatchRpc.
        if (_currentTime < 0 && FusionManager::HasInstance() && FusionManager::Existing()->IsHost())
            EndMatchEvent();
    }
}

engine::Routine RoomSceneManager::SaveProgressCoroutine(double seconds) {
    co_await engine::WaitForSecondsRealtime(seconds);
    PlayerPrefs::Save();
}

bool RoomSceneManager::IsClockRunning() const {
    return _timerCoroutine.IsRunning();
}

void RoomSceneManager::TimerEvent(int time) {
    if (MatchHud* hud = MatchHud::Current())
        hud->UpdateTimer(time);
    _currentTime = time;
}

// A running clock simply carries on from the new value: set to 95, it shows 94 at the next tick.
void RoomSceneManager::ForceMatchTime(int time) {
    _currentTime = time;
    if (ModeType() == ModeData::ModeType::FreePlay || m_matchOver)
        return;
    if (!IsClockRunning()) {
        // Our own round start has not come yet, or our clock ran out before the host's.
        m_timeForced = true;
        // The waiting StartRound will start the clock and, finding the flag set, keep this time. A
        // clock started now would be stopped by it.
        if (m_roundStart.IsRunning())
            return;
        _timerCoroutine = engine::StartRoutine(*this, TimerCoroutine(time));
    }
}

// The host sends its own remaining time to this one player, whose clock would otherwise begin at
// the full match time. Nothing is sent in FreePlay or between matches, when there is no clock to
// share.
void RoomSceneManager::OnNewcomerCharacter(engine::net::PlayerId player) {
    if (!FusionManager::HasInstance() || !FusionManager::Existing()->IsHost())
        return;
    if (ModeType() == ModeData::ModeType::FreePlay || m_matchOver || !IsClockRunning() || _currentTime < 0)
        return;
    engine::net::NetworkObject* object = RoomObject();
    if (object == nullptr)
        return;
    engine::net::RpcArgsWriter args;
    args.Int(_currentTime);
    object->SendRpc(RoomCalls::ForceMatchTimeRpc, args.Bytes(), engine::net::RpcTarget::Player(player));
}

// Takes over the duties of a host who left. A clock that is still counting needs no action,
// because TimerCoroutine asks who is host at the moment it runs out.
void RoomSceneManager::OnMasterChanged() {
    if (!FusionManager::HasInstance() || !FusionManager::Existing()->IsHost() || isLeaving)
        return;
    if (ModeType() == ModeData::ModeType::FreePlay)
        return;
    if (m_matchOver) {
        // The old host ended the match and left before the next round: we start it.
        ScheduleNewRound();
        return;
    }
    if (!IsClockRunning() && !m_roundStart.IsRunning())
        EndMatchEvent(); // our clock ran out while the old host still had time
}

// --- The end of the match -------------------------------------------------------------------------

void RoomSceneManager::EndMatchEvent() {
    // A second end of the same match would pay the reward and count the game again.
    if (m_matchOver)
        return;
    FinishMatchHere();
    // The call carries no results: each peer works out its own player's place and reward from its
    // own roster.
    if (engine::net::NetworkObject* object = RoomObject())
        object->SendRpc(RoomCalls::EndMatchRpc, {});
    ScheduleNewRound();
}

void RoomSceneManager::ScheduleNewRound() {
    // The action may fire after the room is gone, so it holds a handle and not this.
    // StartNewGameRound then checks the host again, since that may have changed during the delay.
    auto self = GetHandleAs<RoomSceneManager>();
    CoroutineActions::ExecuteAction(static_cast<float>(kRoundRestartDelay), [self] {
        if (RoomSceneManager* room = self.Get())
            room->StartNewGameRound();
    });
}

// Ends the match on this peer and pays the local player. The order of the steps matters: the
// result is copied and rewarded first, and the counters it came from are cleared last.
void RoomSceneManager::FinishMatchHere() {
    m_matchOver = true;
    _timerCoroutine.Stop();
    MatchHud* hud = MatchHud::Current();
    // 1. The overview, the end menu, the score; the local character leaves the field.
    SetCameraTransform();
    PlayerCharacterEntity* character = hud != nullptr ? hud->Character() : nullptr;
    if (hud != nullptr) {
        hud->ShowEndMenu();
        hud->UpdateScore();
    }
    // SetCameraTransform has already detached the camera, so switching the character off does not
    // take the view with it.
    if (character != nullptr)
        character->GetGameObject().SetActive(false);
    // 2. The bots are switched off by their spawner (the host's).
    // 3. The mode's reward.
    MatchResult result;
    RoomPlayersManager* roster = RoomPlayersManager::Instance();
    // Points into roster->players, the same entries that step 6 sets to zero, so everything needed
    // from it must be read before then.
    const Player* self = roster != nullptr ? roster->Self() : nullptr;
    if (self != nullptr) {
        result.kills = self->kills;
        result.deaths = self->deaths;
        result.score = self->score;
        result.place = LocalPlace();
    }
    // Without an own entry or mode data there is no reward, and FreePlay has none either; the
    // panel then receives the empty default.
    if (self != nullptr && Mode()) {
        if (ModeType() == ModeData::ModeType::TeamMatch)
            TeammatchReward(result);
        else if (ModeType() == ModeData::ModeType::DeathMatch)
            DeathmatchReward(result);
    }
    if (hud != nullptr)
        hud->ShowEndMatchReward(result.reward);
    // 4. Lifetime counters (the kills were counted as they happened).
    if (self != nullptr) {
        PlayerManager::AddDeathsCount(self->deaths);
        PlayerManager::AddScoresCount(self->score);
        PlayerManager::AddTotalGamesCount(1);
    }
    m_lastResult = result;
    // 5. The camera stays where it is when the character goes.
    if (engine::Camera* camera = engine::Camera::Main())
        camera->GetGameObject().GetTransform().SetParent(nullptr, true);
    // 6. A new match starts from nothing.
    if (roster != nullptr) {
        for (Player& player : roster->players) {
            player.kills = 0;
            player.score = 0;
            player.deaths = 0;
        }
    }
    // Cleared after the reward, because IsWinner compares these two scores.
    PhotonTeamUtil::ResetScores();
    if (roster != nullptr)
        roster->NotifyChanged();
}

// Ranks people and bots together by score and returns a place from 1, or 0 when the local player
// has no entry.
int RoomSceneManager::LocalPlace() const {
    RoomPlayersManager* roster = RoomPlayersManager::Instance();
    if (roster == nullptr)
        return 0;
    const Player* self = roster->Self();
    std::vector<const Player*> ranking;
    for (const Player& player : roster->players)
        ranking.push_back(&player);
    // A stable sort keeps equal scores in roster order. With scores of 20, 30 and 20, the last
    // being ours, the order is 30, 20, 20 and our place is 3.
    std::stable_sort(ranking.begin(), ranking.end(),
                     [](const Player* a, const Player* b) { return a->score > b->score; });
    for (std::size_t i = 0; i < ranking.size(); ++i)
        if (ranking[i] == self)
            return static_cast<int>(i) + 1;
    return 0;
}

// Requires mode data, which FinishMatchHere has checked. First place alone counts as a win, but
// the reward row is looked up for whatever place was reached.
void RoomSceneManager::DeathmatchReward(MatchResult& result) {
    const ModeData::EndMatchReward& row = Mode()->GetEndMatchRewardData(result.place);
    if (result.place == 1) {
        PlayerManager::AddDeathmatchWins(1);
        result.won = true;
    }
    CurrencyManager::AddCurrency(CurrencyType::GOLD, row.goldRewad);
    CurrencyManager::AddCurrency(CurrencyType::DIAMOND, row.diamondReward);
    PlayerManager::AddExp(row.expReward);
    // A line is shown when its amount is above zero: 50 gold, 0 diamonds and 10 experience show
    // two lines.
    result.reward = {row.goldRewad,     row.diamondReward,     row.expReward,
                     row.goldRewad > 0, row.diamondReward > 0, row.expReward > 0};
}

// The team's result chooses between the winners' and the losers' table, and the place among
// everybody in the room, not within the team, chooses the row.
void RoomSceneManager::TeammatchReward(MatchResult& result) {
    result.won = IsWinner();
    if (result.won)
        PlayerManager::AddTeammatchWins(1);
    const ModeData::EndMatchReward& row = result.won ? Mode()->GetEndMatchRewardData(result.place)
                                                     : Mode()->GetEndMatchLoserRewardData(result.place);
    int gold = row.goldRewad;
    int diamonds = row.diamondReward;
    int experience = row.expReward;
    // A player without a kill earns nothing, even on the winning side, though the win itself has
    // already been counted.
    if (result.kills < 1)
        gold = diamonds = experience = 0;
    CurrencyManager::AddCurrency(CurrencyType::GOLD, gold);
    CurrencyManager::AddCurrency(CurrencyType::DIAMOND, diamonds);
    PlayerManager::AddExp(experience);
    // Unlike in DeathMatch, an amount of zero is shown too, so a player without a kill sees three
    // lines of 0.
    result.reward = {gold, diamonds, experience, gold >= 0, diamonds >= 0, experience >= 0};
}

void RoomSceneManager::StartNewGameRound() {
    // Checked again because the call comes after a delay, in which this peer may have started to
    // leave or lost the host's role.
    if (!FusionManager::HasInstance() || !FusionManager::Existing()->IsHost() || isLeaving)
        return;
    // The bots come back with the round (their spawner's part).
    StartRound();
    if (engine::net::NetworkObject* object = RoomObject())
        object->SendRpc(RoomCalls::StartRoundRpc, {});
}

// The comparison is strict, so at 5 to 5 neither side wins and both are paid from the losers'
// table.
bool RoomSceneManager::IsWinner() const {
    const PlayerTeam team = PhotonTeamUtil::CurrentTeam;
    if (team == PlayerTeam::Red)
        return PhotonTeamUtil::redTeamScore > PhotonTeamUtil::blueTeamScore;
    if (team == PlayerTeam::Blue)
        return PhotonTeamUtil::blueTeamScore > PhotonTeamUtil::redTeamScore;
    return false;
}

// --- Kills and the score -------------------------------------------------------------------------

void RoomSceneManager::KillEvent(int attackerID, int attackedID, bool isGrenade) {
    ShowKillText(attackerID, attackedID, isGrenade);
    RoomPlayersManager* roster = RoomPlayersManager::Instance();
    if (roster != nullptr) {
        const Player* attacker = roster->GetPlayerByID(attackerID);
        const Player* victim = roster->GetPlayerByID(attackedID);
        const Player* self = roster->Self();
        // Pays on the peer whose own player made the kill, so one kill is not paid by every peer
        // in the room. Killing oneself pays nothing.
        if (attacker != nullptr && victim != nullptr && attacker == self && attacker != victim) {
            // Outside TeamMatch every victim is an enemy, whatever the team values say.
            const bool enemy =
                ModeType() != ModeData::ModeType::TeamMatch || victim->GetTeam() != attacker->GetTeam();
            MatchHud* hud = MatchHud::Current();
            if (enemy) {
                CurrencyManager::AddCurrency(CurrencyType::GOLD, kKillGold);
                PlayerManager::AddExp(kKillExperience);
                PlayerManager::AddKillsCount(1);
                if (hud != nullptr)
                    hud->ShowPrivateMessage(
                        fmt::format("{} <color=yellow>+{}</color>", _enemyKilledText, kKillGold));
            } else if (hud != nullptr) {
                // The amount shown is the score that AddScore takes away below; no gold is lost.
                hud->ShowPrivateMessage(
                    fmt::format("{} <color=red>-{}</color>", _enemyAllyKilled, kKillScore));
            }
        }
    }
    // Stands outside the tests above because this peer's roster counts kills between other players
    // as well.
    AddScore(attackerID, attackedID);
    if (MatchHud* hud = MatchHud::Current())
        hud->UpdateScore();
}

// Books one death on this peer's roster. In a team match, two enemies and one teammate killed
// leave the killer with 2 kills and a score of one kKillScore.
void RoomSceneManager::AddScore(int killerPID, int victimPID) {
    RoomPlayersManager* roster = RoomPlayersManager::Instance();
    if (roster == nullptr)
        return;
    Player* killer = roster->GetPlayerByID(killerPID);
    Player* victim = roster->GetPlayerByID(victimPID);
    if (victim == nullptr)
        return; // nobody here knows who died
    // An unknown killer, such as one who has left the roster, is treated like a suicide: a death
    // and nothing else.
    if (killer == nullptr || killer == victim) {
        ++victim->deaths;
    } else if (ModeType() == ModeData::ModeType::TeamMatch && killer->GetTeam() == victim->GetTeam()) {
        // Killing a teammate costs score, which may fall below zero, and adds neither a kill nor a
        // team point.
        killer->score -= kKillScore;
        ++victim->deaths;
    } else {
        ++killer->kills;
        killer->score += kKillScore;
        if (ModeType() == ModeData::ModeType::TeamMatch) {
            if (killer->GetTeam() == PlayerTeam::Red)
                ++PhotonTeamUtil::redTeamScore;
            else
                ++PhotonTeamUtil::blueTeamScore;
        }
        ++victim->deaths;
    }
    roster->NotifyChanged();
}

// Builds one line for the kill feed, such as "A [Grenade] B". A suicide has the localized text in
// the brackets and no second name.
void RoomSceneManager::ShowKillText(int killerPID, int victimPID, bool isGrenade) {
    RoomPlayersManager* roster = RoomPlayersManager::Instance();
    if (roster == nullptr)
        return;
    const Player* victim = roster->GetPlayerByID(victimPID);
    if (victim == nullptr)
        return;
    const Player* killer = roster->GetPlayerByID(killerPID);
    const Player* self = roster->Self();
    auto colouredName = [&](const Player* entry) {
        // An unknown killer leaves an empty name, and the line still tells who died.
        if (entry == nullptr)
            return Coloured("red", "");
        std::string colour = "red";
        // Has to come before the ally test, which is also true for the local player in a team
        // match.
        if (entry == self)
            colour = "green";
        else if (roster->IsAllyToMe(entry->baseEntity.Get()))
            colour = "blue";
        return Coloured(colour, RemoteText::Nick(entry->nickname));
    };
    std::string weapon;
    std::string victimPart;
    // The victim is known to exist here, so an unknown killer cannot be taken for a suicide.
    if (killer == victim) {
        weapon = _suicideText;
    } else {
        // Asked first, because the selected weapon would name what the killer holds now and not
        // the grenade.
        if (isGrenade) {
            weapon = "Grenade";
        } else if (killer != nullptr && killer->baseEntity) {
            weapon = killer->baseEntity->SelectedWeaponTitle();
        }
        victimPart = colouredName(victim);
    }
    const std::string line = colouredName(killer) + " [" + weapon + "] " + victimPart;
    if (MatchHud* hud = MatchHud::Current())
        hud->ShowBattleMessage(line);
}

// --- Messages and chat -----------------------------------------------------------------------------

void RoomSceneManager::ShowMessage(const std::string& message) {
    // The HUD gets the text as marked-up text, so callers pass it already escaped.
    if (MatchHud* hud = MatchHud::Current())
        hud->ShowCommonMessage(message);
}

void RoomSceneManager::ShowMessageRpc(const std::string& message) {
    engine::net::RpcArgsWriter args;
    // Cleaned and cut but not escaped, because each receiver escapes it with RemoteText::Message.
    // The branch without a network object has to do that itself.
    args.String(RemoteText::Clean(message, RemoteText::kMaxMessage));
    if (engine::net::NetworkObject* object = RoomObject())
        object->SendRpc(RoomCalls::ShowMessageRpc, args.Bytes(), engine::net::RpcTarget::All(), true);
    else
        ShowMessage(RemoteText::Message(message));
}

void RoomSceneManager::ShowChatMessageRpc(int senderID, const std::string& message) {
    engine::net::RpcArgsWriter args;
    // Receivers read the number and discard it, but it must stay in front of the text or they
    // would misread the message. The argument itself counts just in the branch without a network
    // object.
    args.Int(senderID).String(RemoteText::Clean(message, RemoteText::kMaxMessage));
    if (engine::net::NetworkObject* object = RoomObject())
        object->SendRpc(RoomCalls::ShowChatMessageRpc, args.Bytes(), engine::net::RpcTarget::All(), true);
    else
        ShowChatMessage(senderID, message);
}

// The nick and the text are escaped separately and then joined with the game's own colour tags, so
// those tags are the ones that take effect.
void RoomSceneManager::ShowChatMessage(int senderID, const std::string& message) {
    const std::string text = RemoteText::Message(message);
    RoomPlayersManager* roster = RoomPlayersManager::Instance();
    const Player* sender = roster != nullptr ? roster->GetPlayerByID(senderID) : nullptr;
    // A sender who is not in the roster still gets the line shown, without a name or colour. Past
    // this point the roster cannot be null.
    if (sender == nullptr) {
        ShowMessage(text);
        return;
    }
    const Player* self = roster->Self();
    std::string colour = "red";
    if (self != nullptr && senderID == self->ID)
        colour = "green";
    else if (roster->IsAllyToMe(sender->baseEntity.Get()))
        colour = "blue";
    ShowMessage("<color=" + colour + ">" + RemoteText::Nick(sender->nickname) + "</color>: " + text);
}

// --- Leaving --------------------------------------------------------------------------------------

void RoomSceneManager::Leave(const std::string& reason) {
    engine::log::Info(kChannel, "{}", reason);
    CursorUtil::Show();
    if (FusionManager* fusion = FusionManager::Existing())
        fusion->LeaveRoom();
    engine::Engine::Current().Scenes().LoadScene(0);
    isLeaving = true;
}

void RoomSceneManager::ExitMatch() {
    // FreePlay has no clock to end a match and bank the counters, so deaths and score are added to
    // the lifetime totals on the way out. In the other modes a match left half-way adds neither.
    if (ModeType() == ModeData::ModeType::FreePlay) {
        if (RoomPlayersManager* roster = RoomPlayersManager::Instance())
            if (const Player* self = roster->Self()) {
                PlayerManager::AddDeathsCount(self->deaths);
                PlayerManager::AddScoresCount(self->score);
            }
        // Read after the addition above, so the score sent includes this session.
        GooglePlayGameManager::AddScoreToLeaderboard("leaderboard_top_players",
                                                     PlayerManager::GetScoresCount());
    }
    PlayerPrefs::Save();
    // Set before the room is left, because the scene loads asynchronously and Update may run again
    // meanwhile.
    isLeaving = true;
    CursorUtil::Show();
    if (FusionManager* fusion = FusionManager::Existing())
        fusion->LeaveRoom();
    FusionManager::ClearCurrentRoom();
    engine::Engine::Current().Scenes().LoadSceneAsync(0);
}

// --- Every frame -----------------------------------------------------------------------------------

void RoomSceneManager::Update() {
    if (isLeaving)
        return;
    MatchHud* hud = MatchHud::Current();
    // An open shop or settings menu pauses the idle time but does not reset it.
    if (hud == nullptr || !hud->IsShopOrSettingsOpen())
        _afkTime += engine::Time::Get().DeltaTime();
    const GameSettings& settings = GameSettings::Instance();
    if (engine::net::NetworkRunner* runner = Runner(); runner != nullptr && runner->IsRunning()) {
        const auto roundTrip = runner->Session().GetRoundTripTime(runner->LocalPlayer());
        // A round trip that has not been measured yet never causes a disconnect.
        if (roundTrip && *roundTrip > static_cast<double>(settings.pingDisconnect)) {
            Leave("Too high ping disconnect");
            return;
        }
    }
    if (_afkTime > static_cast<float>(settings.afkTimeDisconnect)) {
        Leave("Afk disconnect");
        return;
    }
    // A missing camera is replaced and placed before StartGame asks for a respawn or shows the
    // play view. Chat input is not looked at in that frame.
    if (engine::Camera::Main() == nullptr) {
        EnsureMainCamera();
        SetCameraTransform();
        StartGame();
    } else if (hud != nullptr && hud->IsChatEnable() && engine::Input::GetKeyDown(engine::kSubmitKey)) {
        hud->OnClickSendButton();
    }
}

// Prefers the existing main camera, then the template, and builds a plain camera as the last
// resort, so the caller does not have to handle a missing template.
engine::GameObject* RoomSceneManager::EnsureMainCamera() {
    if (engine::Camera* camera = engine::Camera::Main())
        return &camera->GetGameObject();
    if (!cameraPrefab.name.empty()) {
        if (auto source = engine::Template::Load(cameraPrefab.name)) {
            if (auto made = engine::Instantiate(*source)) {
                if (made->GetComponentInChildren<engine::Camera>(true) != nullptr)
                    return made.Get();
                // A template without a camera in it is removed again, so no stray object stays in
                // the scene.
                engine::Destroy(*made);
            }
        }
    }
    engine::log::Warning(kChannel, "no main camera and no camera template: a plain camera is made");
    auto object = engine::CreateGameObject("Main Camera");
    object->SetTag(std::string(engine::Camera::kMainCameraTag));
    object->AddComponent<engine::Camera>().fieldOfView = 60.0f;
    return object.Get();
}

void RoomSceneManager::SetCameraTransform() {
    engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr)
        return;
    engine::Transform& transform = camera->GetGameObject().GetTransform();
    // Detached first so that the local values below act as world values. Under a parent at (10, 0,
    // 0), a position of (0, 5, 0) would otherwise end up at (10, 5, 0).
    transform.SetParent(nullptr, true);
    transform.SetLocalPosition(cameraPosition);
    transform.SetLocalRotation(engine::Transform::EulerToQuat(cameraRotation));
}

} // namespace game
