/*
 * Connects a network session to the characters seen in an arena. Init() subscribes the room to the
 * runner; once the session's scene has loaded, the local character is created and announced, with
 * the nick as spawn payload. Spawn and despawn events add and remove entries in m_remotes, keyed
 * by network object id. Each frame, Update() moves the remote characters to interpolated poses and
 * LateUpdate() publishes the local one. OnDestroy() withdraws the local object and unsubscribes.
 */
#include "game/session/ArenaRoom.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/RpcArgsReader.h"
#include "engine/net/RpcArgsWriter.h"
#include "engine/net/SessionRunner.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/CharacterWalkCycle.h"
#include "game/characters/CharacterFactory.h"
#include "game/characters/CharacterLocomotion.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace game {
namespace {

// Counted in bytes, not in visible characters.
constexpr std::size_t kMaxNickLength = 32;

std::string FormatPosition(glm::vec3 p) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", p.x, p.y, p.z);
}

// Nicks arrive from other peers: keep printable characters only, and not too many.
std::string CleanNick(const std::string& nick, engine::net::PlayerId owner) {
    // Drops control bytes (below 0x20, and 0x7F) and stops at the length limit. Bytes from 0x80 up
    // are kept, so UTF-8 text gets through. From player 3, "Al\nex" becomes "Alex", while a nick
    // with nothing left becomes "Guest-3".
    std::string clean;
    // Reading as unsigned matters: where char is signed, UTF-8 bytes would be negative and fail
    // the 0x20 test.
    for (unsigned char c : nick) {
        if (clean.size() >= kMaxNickLength)
            break;
        if (c >= 0x20 && c != 0x7F)
            clean.push_back(static_cast<char>(c));
    }
    return clean.empty() ? fmt::format("Guest-{}", owner) : clean;
}

} // namespace

// The runner and arena are kept as plain pointers and must outlive the room. Subscribing comes
// last, so the fields are set before session events can arrive.
void ArenaRoom::Init(engine::net::SessionRunner& runner, const LoadedArena& arena, std::string nick,
                     Report report) {
    m_runner = &runner;
    m_arena = &arena;
    m_nick = std::move(nick);
    m_report = std::move(report);
    m_runner->AddListener(this);
}

// The runner outlives the room, so the listener has to be removed here or the runner would keep a
// pointer to a destroyed object. Clearing the pointer makes later frame calls return early.
void ArenaRoom::OnDestroy() {
    if (m_runner != nullptr) {
        if (m_localObject != 0)
            m_runner->Despawn(m_localObject);
        m_runner->RemoveListener(this);
    }
    m_runner = nullptr;
}

void ArenaRoom::Say(const std::string& line) const {
    // Without a report function the line is dropped. The time is padded to seven characters, so
    // 12.5 seconds prints as "[  12.50s]".
    if (m_report)
        m_report(fmt::format("[{:7.2f}s] {}", engine::Time::Get().CurrentTime(), line));
}

// The local player is checked first because it has no need of an entry in m_remotes. Remote
// players are searched by owner, since the map is keyed by object id. A player whose character has
// not appeared yet gets only the number, such as "player 4".
std::string ArenaRoom::PlayerLabel(engine::net::PlayerId player) const {
    if (m_runner != nullptr && player == m_runner->LocalPlayer())
        return fmt::format("player {} '{}' (you)", player, m_nick);
    for (const auto& [id, remote] : m_remotes)
        if (remote.owner == player)
            return fmt::format("player {} '{}'", player, remote.nick);
    return fmt::format("player {}", player);
}

void ArenaRoom::OnPlayerJoined(engine::net::SessionRunner&, engine::net::PlayerId player) {
    Say(PlayerLabel(player) + " joined");
}

void ArenaRoom::OnPlayerLeft(engine::net::SessionRunner&, engine::net::PlayerId player) {
    Say(PlayerLabel(player) + " left");
}

void ArenaRoom::OnMasterChanged(engine::net::SessionRunner&, engine::net::PlayerId master) {
    Say(PlayerLabel(master) + " hosts the room now");
}

void ArenaRoom::OnShutdown(engine::net::SessionRunner&, engine::net::ShutdownReason reason) {
    switch (reason) {
    case engine::net::ShutdownReason::Ok:
        Say("left the session");
        break;
    case engine::net::ShutdownReason::ConnectionLost:
        Say("connection to the session server lost");
        break;
    case engine::net::ShutdownReason::ProtocolError:
        Say("the session server sent something unreadable");
        break;
    }
}

void ArenaRoom::OnSceneLoadDone(engine::net::SessionRunner&) {
    SpawnLocalCharacter();
}

glm::vec3 ArenaRoom::PickSpawnPoint(engine::net::PlayerId player, float& yaw) {
    const auto& areas = m_arena->arena.spawnAreas;
    const glm::vec3 middle = glm::vec3(m_arena->arena.Size()) * glm::vec3(0.5f, 0.0f, 0.5f);
    // Without spawn areas, the character starts above the middle of the arena at its full height
    // and drops in.
    if (areas.empty()) {
        yaw = 0.0f;
        return middle + glm::vec3(0.0f, static_cast<float>(m_arena->arena.Size().y), 0.0f);
    }
    // Players take the areas in turn: with three areas, players 1, 2 and 3 get indices 0, 1 and 2,
    // and player 4 gets 0 again. Player 0 also uses index 0.
    const auto& area = areas[static_cast<std::size_t>(player > 0 ? player - 1 : 0) % areas.size()];
    std::uniform_real_distribution<float> unit(-0.5f, 0.5f);
    // Half the side times 0.8 keeps the point within 40% of each side from the centre: in an area
    // 10 wide, at most 4 either way. The small lift keeps the feet just above the area's height.
    glm::vec3 point = area.centre + glm::vec3(unit(m_random) * area.sizeX * 0.8f, 0.05f,
                                              unit(m_random) * area.sizeZ * 0.8f);
    const glm::vec3 toMiddle = middle - point;
    yaw = glm::degrees(std::atan2(toMiddle.x, toMiddle.z)); // face the middle of the arena
    return point;
}

void ArenaRoom::SpawnLocalCharacter() {
    // A repeated scene-loaded event must not create a second local character.
    if (m_runner == nullptr || m_local)
        return;
    const auto player = m_runner->LocalPlayer();
    float yaw = 0.0f;
    const glm::vec3 position = PickSpawnPoint(player, yaw);
    if (auto* overview = engine::FindGameObject(ArenaSceneBuilder::kOverviewCameraName))
        overview->SetActive(false);
    m_local = CharacterFactory::Create(fmt::format("Player {}", player), position, yaw, true,
                                       CharacterFactory::SkinFor(player));
    // The payload is a single string, the nick, and OnObjectSpawned() reads it back in the same
    // form. Any field added here must be read there in the same order.
    engine::net::RpcArgsWriter args;
    args.String(m_nick);
    engine::net::Pose pose{position, m_local->GetTransform().Rotation()};
    m_localObject = m_runner->Spawn(kCharacterTemplate, pose, player, args.Bytes());
    // An id of 0 means there is no network object: the character remains in this scene, but
    // LateUpdate() sends no pose for it and OnDestroy() has nothing to despawn.
    if (m_localObject == 0)
        engine::log::Warning("room", "the session refused the local character");
    Say(fmt::format("{} spawned at {}", PlayerLabel(player), FormatPosition(position)));
}

void ArenaRoom::OnObjectSpawned(engine::net::SessionRunner&,
                                const engine::net::protocol::SpawnRecord& record) {
    if (record.templateName != kCharacterTemplate) {
        engine::log::Warning("room", "ignoring an object of unknown kind '{}'", record.templateName);
        return;
    }
    // A repeated id is ignored before anything is created; otherwise a second character would be
    // made that the map could not hold, and nothing would move or remove it.
    if (m_remotes.contains(record.objectId))
        return;
    engine::net::RpcArgsReader args(record.payload);
    std::string nick = args.String();
    const auto owner = engine::net::ObjectIdOwner(record.objectId);
    Remote remote;
    remote.owner = owner;
    // An unreadable payload counts as an empty nick, which CleanNick() turns into the guest name.
    remote.nick = CleanNick(args.Ok() ? nick : std::string(), owner);
    const glm::vec3 euler = glm::degrees(glm::eulerAngles(record.pose.rotation));
    remote.character = CharacterFactory::Create(fmt::format("Player {}", owner), record.pose.position,
                                                euler.y, false, CharacterFactory::SkinFor(owner));
    // The factory takes only a yaw, and glm's Euler yaw stays within 90 degrees either way: a
    // facing of 135 comes back as 45 with the other two axes turned by 180. Setting the full
    // rotation restores the real facing.
    remote.character->GetTransform().SetRotation(record.pose.rotation);
    // Starting from the spawn position keeps the first speed in Update() from being measured from
    // the origin.
    remote.lastPosition = record.pose.position;
    // The entry must be in the map before the report below, because PlayerLabel() finds the nick
    // there.
    m_remotes.emplace(record.objectId, std::move(remote));
    Say(fmt::format("{} appeared at {}", PlayerLabel(owner), FormatPosition(record.pose.position)));
}

void ArenaRoom::OnObjectDespawned(engine::net::SessionRunner&, engine::net::NetObjectId objectId) {
    auto it = m_remotes.find(objectId);
    if (it == m_remotes.end())
        return;
    // The character may already be gone, which leaves the handle empty; the entry is erased either
    // way.
    if (auto* character = it->second.character.Get())
        engine::Destroy(*character);
    m_remotes.erase(it);
}

std::size_t ArenaRoom::RemoteCharacterCount() const {
    return m_remotes.size();
}

void ArenaRoom::Update() {
    if (m_runner == nullptr)
        return;
    const float dt = engine::Time::Get().DeltaTime();
    for (auto& [id, remote] : m_remotes) {
        auto* character = remote.character.Get();
        if (character == nullptr)
            continue;
        // Without a pose for this object, the character stays where it was last put.
        const auto pose = m_runner->InterpolatedPose(id);
        if (!pose)
            continue;
        auto& transform = character->GetTransform();
        transform.SetPosition(pose->position);
        transform.SetRotation(pose->rotation);
        if (auto* walk = character->GetComponent<engine::CharacterWalkCycle>()) {
            const glm::vec3 moved = pose->position - remote.lastPosition;
            // Remote characters have their walking speed derived from movement: 0.1 units in a
            // 0.02 second frame gives 5 units per second. Height is left out so that falling does
            // not count as walking, and a frame of zero length gives 0 instead of a division by
            // zero.
            walk->speed = dt > 0.0f ? glm::length(glm::vec2(moved.x, moved.z)) / dt : 0.0f;
        }
        remote.lastPosition = pose->position;
    }
}

void ArenaRoom::LateUpdate() {
    if (m_runner == nullptr)
        return;
    if (auto* local = m_local.Get()) {
        auto& transform = local->GetTransform();
        if (m_localObject != 0)
            m_runner->SetLocalPose(m_localObject, {transform.Position(), transform.Rotation()});
        if (auto* walk = local->GetComponent<engine::CharacterWalkCycle>()) {
            const auto* controller = local->GetComponent<engine::CharacterController>();
            // The local speed comes from the controller's velocity, so no previous position has to
            // be kept; without a controller it is 0.
            const glm::vec3 v = controller != nullptr ? controller->Velocity() : glm::vec3(0.0f);
            walk->speed = glm::length(glm::vec2(v.x, v.z));
        }
        // Fell out of the arena: back to a spawn point.
        if (transform.Position().y < -20.0f) {
            float yaw = 0.0f;
            // The player number is unchanged, so this picks the same spawn area as before, at a
            // new random point in it.
            const glm::vec3 point = PickSpawnPoint(m_runner->LocalPlayer(), yaw);
            auto* controller = local->GetComponent<engine::CharacterController>();
            // The controller is switched off around the jump so that the position is not changed
            // under an active controller; keep this order.
            if (controller != nullptr)
                controller->SetEnabled(false);
            transform.SetPosition(point);
            if (controller != nullptr)
                controller->SetEnabled(true);
            Say(PlayerLabel(m_runner->LocalPlayer()) + " fell out of the arena and respawned");
        }
    }
    if (positionReportInterval > 0.0) {
        const double now = engine::Time::Get().CurrentTime();
        if (now >= m_nextReport) {
            // The next report is timed from now, not from the missed due time, so a long stall
            // yields one report and not a burst. With an interval of 5, a report at 12.3 is
            // followed by one at 17.3 or later. The first is due at once, since m_nextReport
            // starts at 0.
            m_nextReport = now + positionReportInterval;
            for (const auto& line : DescribeCharacters())
                Say(line);
        }
    }
}

// The local character comes first, then the remote ones in order of object id; characters whose
// handle is empty are left out.
std::vector<std::string> ArenaRoom::DescribeCharacters() const {
    std::vector<std::string> lines;
    if (auto* local = m_local.Get()) {
        const auto* controller = local->GetComponent<engine::CharacterController>();
        lines.push_back(fmt::format("{} at {}{}", PlayerLabel(m_runner ? m_runner->LocalPlayer() : 0),
                                    FormatPosition(local->GetTransform().Position()),
                                    controller != nullptr && controller->IsGrounded() ? " on the ground"
                                                                                      : " in the air"));
    }
    for (const auto& [id, remote] : m_remotes)
        if (auto* character = remote.character.Get())
            lines.push_back(fmt::format("{} at {}", PlayerLabel(remote.owner),
                                        FormatPosition(character->GetTransform().Position())));
    return lines;
}

} // namespace game
