#pragma once
// The look the match's feedback views share with the lobby: the interface pictures of tools/ui-art
// (dark 9-sliced panels, list rows, the dialog frame, the HUD's crosshair, hit marker, flash and
// arrow), the lobby's colours, and the two ways of making a label and a panel in one call.

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UiPlacement.h"

#include <glm/vec4.hpp>
#include <string>
#include <string_view>

namespace engine {
class Text;
class Transform;
class UiImage;
} // namespace engine

namespace game {

class FeedbackStyle {
public:
    // Pictures.
    static constexpr std::string_view kPanel = "Sprites/UI/Panel";
    static constexpr std::string_view kPanelLight = "Sprites/UI/PanelLight";
    static constexpr std::string_view kDialog = "Sprites/UI/Dialog";
    static constexpr std::string_view kListEntry = "Sprites/UI/ListEntry";
    static constexpr std::string_view kListEntrySelected = "Sprites/UI/ListEntrySelected";
    static constexpr std::string_view kSliderTrack = "Sprites/UI/SliderTrack";
    static constexpr std::string_view kCrosshairBar = "Sprites/UI/CrosshairBar";
    static constexpr std::string_view kHitMarker = "Sprites/UI/HitMarker";
    static constexpr std::string_view kDamageFlash = "Sprites/UI/DamageFlash";
    static constexpr std::string_view kDamageArrow = "Sprites/UI/DamageArrow";

    // Colours.
    static constexpr glm::vec4 kText{0.93f, 0.95f, 0.98f, 1.0f};
    static constexpr glm::vec4 kDimText{0.72f, 0.77f, 0.86f, 1.0f};
    static constexpr glm::vec4 kGold{0.98f, 0.8f, 0.28f, 1.0f};
    static constexpr glm::vec4 kRedTeam{1.0f, 0.42f, 0.36f, 1.0f};
    static constexpr glm::vec4 kBlueTeam{0.36f, 0.61f, 1.0f, 1.0f};
    static constexpr glm::vec4 kRedFill{0.86f, 0.24f, 0.2f, 1.0f};
    static constexpr glm::vec4 kBlueFill{0.2f, 0.44f, 0.9f, 1.0f};
    static constexpr glm::vec4 kFeedBackground{1.0f, 1.0f, 1.0f, 0.78f}; // tints the dark panel
    static constexpr glm::vec4 kDamageNumber{1.0f, 0.84f, 0.25f, 1.0f};

    // A label that lets pointers through.
    static engine::Text& Label(engine::Transform& parent, std::string name, std::string text,
                               const engine::UiPlacement& place, float size, glm::vec4 colour = kText,
                               engine::TextAnchor alignment = engine::TextAnchor::MiddleLeft,
                               bool bold = false);
    // A picture (9-sliced when it has borders) that lets pointers through.
    static engine::UiImage& Picture(engine::Transform& parent, std::string name, std::string_view sprite,
                                    const engine::UiPlacement& place, glm::vec4 colour = glm::vec4(1.0f),
                                    bool sliced = true);
};

} // namespace game
