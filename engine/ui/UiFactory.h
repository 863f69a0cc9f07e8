#pragma once
// Ready-made widgets built from the toolkit's components, for menus and dialogs written in code
// (and for tests). Each returns the widget's main component; its parts are named children, so
// FindGameObject paths reach them ("Canvas/Settings/Volume/Handle Slide Area/Handle").
//
//   GameObject& canvas = UiFactory::MakeCanvas("Canvas");            // 1920 x 1080, match 0.5
//   UiImage& panel = UiFactory::MakePanel(canvas.GetTransform(), "Panel", UiPlacement::Center({900, 600}));
//   Button& ok = UiFactory::MakeButton(panel.GetTransform(), "OK", "OK", UiPlacement::At({.5f, 0}, {0, 40},
//   {240, 80})); ok.onClick.AddListener([] { ... });

#include "engine/ui/UiPlacement.h"

#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Button;
class Dropdown;
class GameObject;
class InputField;
class RectTransform;
class ScrollRect;
class Slider;
class Text;
class Toggle;
class Transform;
class UiImage;

struct UiColors {
    static constexpr glm::vec4 kPanel{0.12f, 0.14f, 0.18f, 0.92f};
    static constexpr glm::vec4 kButton{0.26f, 0.52f, 0.86f, 1.0f};
    static constexpr glm::vec4 kField{0.95f, 0.95f, 0.95f, 1.0f};
    static constexpr glm::vec4 kTrack{0.3f, 0.3f, 0.34f, 1.0f};
    static constexpr glm::vec4 kFill{0.35f, 0.75f, 0.4f, 1.0f};
    static constexpr glm::vec4 kLightText{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr glm::vec4 kDarkText{0.1f, 0.1f, 0.12f, 1.0f};
};

class UiFactory {
public:
    // A root canvas scaled from referenceResolution (ScaleWithScreenSize) with the given match.
    static GameObject& MakeCanvas(std::string name, int sortingOrder = 0,
                                  glm::vec2 referenceResolution = {1920.0f, 1080.0f}, float match = 0.5f);
    // An empty rectangle.
    static RectTransform& MakeRect(Transform& parent, std::string name, const UiPlacement& place);
    static UiImage& MakePanel(Transform& parent, std::string name, const UiPlacement& place,
                              glm::vec4 colour = UiColors::kPanel);
    static Text& MakeText(Transform& parent, std::string name, std::string text, const UiPlacement& place,
                          float fontSize = 32.0f, glm::vec4 colour = UiColors::kLightText);
    // A button with a centred label child named "Text".
    static Button& MakeButton(Transform& parent, std::string name, std::string label,
                              const UiPlacement& place, glm::vec4 colour = UiColors::kButton);
    // Background, "Fill Area/Fill" and "Handle Slide Area/Handle".
    static Slider& MakeSlider(Transform& parent, std::string name, const UiPlacement& place,
                              float minValue = 0.0f, float maxValue = 1.0f, float value = 0.0f);
    // A box ("Background/Checkmark") and a label ("Label") to its right.
    static Toggle& MakeToggle(Transform& parent, std::string name, std::string label,
                              const UiPlacement& place, bool isOn = false);
    // A field with "Placeholder" and "Text" children.
    static InputField& MakeInputField(Transform& parent, std::string name, std::string placeholder,
                                      const UiPlacement& place);
    // A field showing the chosen option ("Label") that opens a list of the options.
    static Dropdown& MakeDropdown(Transform& parent, std::string name,
                                  const std::vector<std::string>& options, const UiPlacement& place);
    // "Viewport/Content": the content is anchored to the top, laid out by a VerticalLayoutGroup
    // (spacing) and grown by a ContentSizeFitter; add rows under ScrollRect::content. With a
    // scrollbar width, a vertical "Scrollbar" (with "Sliding Area/Handle") runs down the right side.
    static ScrollRect& MakeScrollView(Transform& parent, std::string name, const UiPlacement& place,
                                      float spacing = 8.0f, float scrollbarWidth = 0.0f);
};

} // namespace engine
