#pragma once
// The mini-map of the play view: a top view of the arena, drawn once from its block grid when first
// needed (MiniMapPicture), that follows a target (the local character): a square window of
// blocksAcross blocks around it, kept inside the arena, with the player's arrow turned to where the
// player looks and a dot for every living ally (team-mates in a team match). Per frame it only moves
// the window and the markers. Shown and hidden like any view.

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/BaseViewUI.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace game {

struct LoadedArena;

class MiniMapView : public BaseViewUI {
public:
    static constexpr int kPixelsPerBlock = 4;

    engine::Handle<engine::RawImage> mapImage;
    engine::Handle<engine::RectTransform> playerMarker;
    engine::Handle<engine::GameObject> allyMarkerPrefab; // an inactive dot, copied per ally
    float blocksAcross = 40.0f;

    // The object followed (none: the whole arena, no arrow).
    void SetTarget(engine::GameObject* target);
    // Draws the arena's picture (done by itself from the loaded map scene's arena when first needed).
    void SetArena(const LoadedArena& arena);

    // The window shown, as the picture's uv rectangle (x, y, width, height), and the arena's size.
    glm::vec4 Window() const;
    // The allies' dots shown now.
    std::size_t VisibleAllyCount() const;
    // Where a world point falls in the map's rectangle, relative to its centre (canvas units).
    glm::vec2 MapPoint(glm::vec3 world) const;

    void DeclareFields(engine::FieldVisitor& visitor) override;
    std::string_view TypeName() const override { return "MiniMapView"; }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void Follow();
    void PlaceAllies();
    engine::RectTransform* MarkerAt(std::size_t index);

    engine::Handle<engine::GameObject> m_target;
    std::vector<engine::Handle<engine::RectTransform>> m_allyMarkers;
    glm::vec2 m_arenaSize{0.0f};
    glm::vec2 m_windowMin{0.0f};
    float m_window = 0.0f;
    bool m_drawn = false;
};

} // namespace game
