/*
 * Shows a square part of the arena picture around a target and places markers on it. SetArena
 * draws the picture once, by hand or through Start, and records the arena's size. In LateUpdate,
 * Follow computes m_window and m_windowMin in blocks, and PlaceAllies and MapPoint then read them,
 * so Follow has to run first. Ally dots come from a pool that grows on demand and is reused from
 * frame to frame.
 */
#include "game/hud/MiniMapView.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture.h"
#include "game/characters/PlayerCharacterEntity.h"
#include "game/hud/MiniMapPicture.h"
#include "game/session/ArenaHolder.h"
#include "game/session/RoomPlayersManager.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>

namespace game {

QUARRION_REGISTER_COMPONENT(MiniMapView)

void MiniMapView::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("mapImage", mapImage);
    visitor.Field("playerMarker", playerMarker);
    visitor.Field("allyMarkerPrefab", allyMarkerPrefab);
    visitor.Field("blocksAcross", blocksAcross);
}

// Null drops the target, and Follow then shows the middle of the arena without an arrow.
void MiniMapView::SetTarget(engine::GameObject* target) {
    m_target = target != nullptr ? target->GetHandle() : engine::Handle<engine::GameObject>{};
}

void MiniMapView::SetArena(const LoadedArena& arena) {
    // Set before the early return below, so a missing image or an empty picture is not tried again
    // each frame from LateUpdate.
    m_drawn = true;
    const glm::ivec3 size = arena.arena.Size();
    m_arenaSize = glm::vec2(static_cast<float>(size.x), static_cast<float>(size.z));
    engine::Image picture = MiniMapPicture::Draw(arena.arena, arena.blocks, kPixelsPerBlock);
    engine::RawImage* image = mapImage.Get();
    if (image == nullptr || picture.Width() <= 0)
        return;
    engine::TextureOptions options;
    // Nearest filtering keeps block borders sharp when the window is enlarged.
    options.filter = engine::TextureFilter::Nearest;
    options.wrap = engine::TextureWrap::Clamp;
    options.mipmaps = false;
    auto texture = std::make_shared<engine::Texture>(std::move(picture), options);
    texture->name = "MiniMap";
    image->SetTexture(std::move(texture));
}

// Also called from LateUpdate until an arena has been found, so the map may exist before its arena
// does. An arena given earlier through SetArena is kept.
void MiniMapView::Start() {
    if (!m_drawn)
        if (const LoadedArena* arena = ArenaHolder::Current())
            SetArena(*arena);
}

// Blocks divided by the arena's size: a window of 40 at (10, 20) in a 100 by 80 arena gives (0.1,
// 0.25, 0.4, 0.5). Before the first Follow it is the whole picture.
glm::vec4 MiniMapView::Window() const {
    if (m_arenaSize.x <= 0.0f || m_arenaSize.y <= 0.0f || m_window <= 0.0f)
        return {0.0f, 0.0f, 1.0f, 1.0f};
    return {m_windowMin.x / m_arenaSize.x, m_windowMin.y / m_arenaSize.y, m_window / m_arenaSize.x,
            m_window / m_arenaSize.y};
}

glm::vec2 MiniMapView::MapPoint(glm::vec3 world) const {
    const engine::RawImage* image = mapImage.Get();
    const auto* rect =
        image != nullptr ? image->GetGameObject().GetComponent<engine::RectTransform>() : nullptr;
    if (rect == nullptr || m_window <= 0.0f)
        return glm::vec2(0.0f);
    const glm::vec2 size = rect->Rect().size;
    // With a window of 40 starting at x = 10, world x = 20 gives t = 0.25; on a map 200 wide that
    // lands at (0.25 - 0.5) * 200 = -50. Points outside the window are not clamped.
    const glm::vec2 t = (glm::vec2(world.x, world.z) - m_windowMin) / m_window;
    return (t - glm::vec2(0.5f)) * size;
}

void MiniMapView::LateUpdate() {
    if (!m_drawn)
        Start();
    Follow();
    PlaceAllies();
}

void MiniMapView::Follow() {
    engine::RawImage* image = mapImage.Get();
    if (image == nullptr || m_arenaSize.x <= 0.0f || m_arenaSize.y <= 0.0f)
        return;
    // No wider than the arena's shorter side, or the clamp below would get an upper bound under
    // its lower one.
    m_window = std::min({blocksAcross, m_arenaSize.x, m_arenaSize.y});
    engine::GameObject* target = m_target.Get();
    engine::RectTransform* marker = playerMarker.Get();
    if (target == nullptr || target->IsDestroying()) {
        // Without a target the window is the largest square that fits, centred: a 100 by 60 arena
        // gives 60 starting at (20, 0).
        m_window = std::min(m_arenaSize.x, m_arenaSize.y);
        m_windowMin = (m_arenaSize - glm::vec2(m_window)) * 0.5f;
        image->uvRect = Window();
        if (marker != nullptr)
            marker->GetGameObject().SetActive(false);
        return;
    }
    const glm::vec3 position = target->GetTransform().Position();
    const glm::vec2 centre(position.x, position.z);
    // Near the border the window stops and the marker leaves the centre: with arena 100 and window
    // 40, a player at x = 95 asks for 75 and gets 60.
    m_windowMin =
        glm::clamp(centre - glm::vec2(m_window * 0.5f), glm::vec2(0.0f), m_arenaSize - glm::vec2(m_window));
    image->uvRect = Window();
    if (marker == nullptr)
        return;
    marker->GetGameObject().SetActive(true);
    // MapPoint reads m_windowMin, so the marker is placed after the window has moved.
    marker->anchoredPosition = MapPoint(position);
    // The arrow points where the player looks (the camera pivot), else where the body faces.
    glm::vec3 forward = target->GetTransform().Forward();
    if (const auto* character = target->GetComponent<PlayerCharacterEntity>())
        if (const engine::GameObject* pivot = character->CameraParent())
            forward = pivot->GetTransform().Forward();
    // Yaw counts from +z, which is up on the map, towards +x, which is right. Facing +x gives 90,
    // and the negated turn of -90 points the upright arrow to the right.
    const float yaw = glm::degrees(std::atan2(forward.x, forward.z));
    marker->GetTransform().SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, -yaw));
}

// Grows the pool until it holds the index. The result is null without a prefab, when a copy has no
// rectangle, or when the pooled marker no longer exists.
engine::RectTransform* MiniMapView::MarkerAt(std::size_t index) {
    while (m_allyMarkers.size() <= index) {
        engine::GameObject* prefab = allyMarkerPrefab.Get();
        if (prefab == nullptr)
            return nullptr;
        // Copies go under the prefab's own parent, so they share the coordinates in which
        // MapPoint's result is applied.
        engine::Transform* parent = prefab->GetTransform().GetParent();
        auto made = engine::Instantiate(*prefab, parent);
        auto* rect = made ? made->GetComponent<engine::RectTransform>() : nullptr;
        if (rect == nullptr)
            return nullptr;
        m_allyMarkers.push_back(rect->GetHandleAs<engine::RectTransform>());
    }
    return m_allyMarkers[index].Get();
}

void MiniMapView::PlaceAllies() {
    std::size_t shown = 0;
    RoomPlayersManager* roster = RoomPlayersManager::Existing();
    engine::GameObject* target = m_target.Get();
    if (roster != nullptr && target != nullptr && m_window > 0.0f) {
        for (const RoomPlayersManager::Player& player : roster->players) {
            const BaseCharacterEntity* other = player.baseEntity.Get();
            if (other == nullptr || &other->GetGameObject() == target || other->isDead ||
                !other->GetGameObject().ActiveInHierarchy() || !roster->IsAllyToMe(other))
                continue;
            const glm::vec3 p = other->GetGameObject().GetTransform().Position();
            const glm::vec2 t = (glm::vec2(p.x, p.z) - m_windowMin) / m_window;
            // Allies outside the window get no dot; they are not pinned to the border.
            if (t.x < 0.0f || t.y < 0.0f || t.x > 1.0f || t.y > 1.0f)
                continue;
            engine::RectTransform* marker = MarkerAt(shown);
            if (marker == nullptr)
                break;
            marker->GetGameObject().SetActive(true);
            marker->anchoredPosition = MapPoint(p);
            // Counts only allies that got a dot, so dots fill the pool from the front and a dot
            // may stand for another player next frame.
            ++shown;
        }
    }
    // Hides dots left from earlier frames; without a roster or a target shown is 0 and the whole
    // pool is hidden.
    for (std::size_t i = shown; i < m_allyMarkers.size(); ++i)
        if (engine::RectTransform* marker = m_allyMarkers[i].Get())
            marker->GetGameObject().SetActive(false);
}

// Looks at each dot's own active flag, so dots still count while the map around them is hidden.
std::size_t MiniMapView::VisibleAllyCount() const {
    return static_cast<std::size_t>(std::count_if(
        m_allyMarkers.begin(), m_allyMarkers.end(),
        [](const engine::Handle<engine::RectTransform>& m) { return m && m->GetGameObject().ActiveSelf(); }));
}

} // namespace game
