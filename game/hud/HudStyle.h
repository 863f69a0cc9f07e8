#pragma once
// The look of the match's interface, shared by its views: the interface art's sprites (rounded
// panels with a dark border, coloured buttons with a lip, the frames, the touch buttons) and the
// colours of the lobby's views, and the few widgets the HUD makes in code from them. Every widget is
// a named object under its parent, as the lobby's templates make them.

#include "engine/ui/UiPlacement.h"

#include <glm/vec4.hpp>
#include <string>
#include <string_view>

namespace engine {
class Button;
class RectTransform;
class Slider;
class Text;
class Transform;
class UiImage;
enum class TextAnchor;
} // namespace engine

namespace game {

class HudStyle {
public:
    // The interface art's pictures (tools/ui-art).
    static constexpr std::string_view kPanel = "Sprites/UI/Panel";
    static constexpr std::string_view kPanelLight = "Sprites/UI/PanelLight";
    static constexpr std::string_view kDialog = "Sprites/UI/Dialog";
    static constexpr std::string_view kListEntry = "Sprites/UI/ListEntry";
    static constexpr std::string_view kFrameSelected = "Sprites/UI/FrameSelected";
    static constexpr std::string_view kBadge = "Sprites/UI/Badge";
    static constexpr std::string_view kSliderTrack = "Sprites/UI/SliderTrack";
    static constexpr std::string_view kSliderFill = "Sprites/UI/SliderFill";
    static constexpr std::string_view kInputField = "Sprites/UI/InputField";
    static constexpr std::string_view kButtonGreen = "Sprites/UI/ButtonGreen";
    static constexpr std::string_view kButtonBlue = "Sprites/UI/ButtonBlue";
    static constexpr std::string_view kButtonGold = "Sprites/UI/ButtonGold";
    static constexpr std::string_view kButtonRed = "Sprites/UI/ButtonRed";
    static constexpr std::string_view kButtonGrey = "Sprites/UI/ButtonGrey";
    static constexpr std::string_view kGrenade = "Sprites/UI/Grenade";
    static constexpr std::string_view kSettings = "Sprites/UI/Settings";

    // The lobby's colours.
    static constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr glm::vec4 kGold{0.98f, 0.8f, 0.25f, 1.0f};
    static constexpr glm::vec4 kMuted{0.72f, 0.76f, 0.84f, 1.0f};
    static constexpr glm::vec4 kHealth{0.35f, 0.8f, 0.36f, 1.0f};
    static constexpr glm::vec4 kArmour{0.36f, 0.64f, 1.0f, 1.0f};
    static constexpr glm::vec4 kRedTeam{1.0f, 0.42f, 0.36f, 1.0f};
    static constexpr glm::vec4 kBlueTeam{0.36f, 0.61f, 1.0f, 1.0f};
    // The veil over the arena behind a menu, and the HUD's translucent panels.
    static constexpr glm::vec4 kVeil{0.02f, 0.03f, 0.06f, 0.62f};
    static constexpr glm::vec4 kHudPanel{1.0f, 1.0f, 1.0f, 0.82f};

    static constexpr float kTitleSize = 46.0f;
    static constexpr float kTextSize = 34.0f;
    static constexpr float kSmallSize = 28.0f;

    // A 9-sliced picture (panels, frames, bars).
    static engine::UiImage& MakeSliced(engine::Transform& parent, std::string name, std::string_view sprite,
                                       const engine::UiPlacement& place, glm::vec4 tint = kWhite);
    // A picture drawn whole (icons), kept in proportion.
    static engine::UiImage& MakeIcon(engine::Transform& parent, std::string name, std::string_view sprite,
                                     const engine::UiPlacement& place, glm::vec4 tint = kWhite);
    // A bold label.
    static engine::Text& MakeLabel(engine::Transform& parent, std::string name,
                                   const engine::UiPlacement& place, float size, engine::TextAnchor alignment,
                                   glm::vec4 colour = kWhite);
    // A button of one of the coloured button pictures with a centred bold label ("Label") set a
    // little above the middle (the picture has a lip along its bottom).
    static engine::Button& MakeButton(engine::Transform& parent, std::string name, std::string_view sprite,
                                      const std::string& label, const engine::UiPlacement& place,
                                      float labelSize = kTextSize);
    // A round touch button: the picture fills it.
    static engine::Button& MakeRoundButton(engine::Transform& parent, std::string name,
                                           std::string_view sprite, const engine::UiPlacement& place);
    // A bar that shows a value (health, armour, experience, a reload): a track and a tinted fill,
    // not pressable, letting pointers through.
    static engine::Slider& MakeBar(engine::Transform& parent, std::string name,
                                   const engine::UiPlacement& place, glm::vec4 fill);
    // The dialog frame of a menu, with its title in the header band ("Title").
    static engine::UiImage& MakeWindow(engine::Transform& parent, std::string name,
                                       const engine::UiPlacement& place, engine::Text** title = nullptr);
};

} // namespace game
