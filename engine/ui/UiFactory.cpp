/*
 * Builds each widget as a small tree of game objects. MakeRect creates a child object with a
 * placed RectTransform, MakePanel and MakeText add one graphic to such a rectangle, and the larger
 * widgets combine these before adding the component that drives them. Parts come first because the
 * driving component is given handles to them. The order in which siblings are created also
 * matters: the frame pass walks children in order, so a later sibling is drawn over an earlier one
 * and is tried first for pointer hits.
 */
#include "engine/ui/UiFactory.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <algorithm>

namespace engine {

GameObject& UiFactory::MakeCanvas(std::string name, int sortingOrder, glm::vec2 referenceResolution,
                                  float match) {
    GameObject& go = *CreateGameObject(std::move(name));
    // The frame pass takes a root's rectangle from Canvas::Size(), so the anchors of this
    // RectTransform play no part in layout.
    go.AddComponent<RectTransform>();
    go.AddComponent<Canvas>().sortingOrder = sortingOrder;
    auto& scaler = go.AddComponent<CanvasScaler>();
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = referenceResolution;
    scaler.matchWidthOrHeight = match;
    return go;
}

RectTransform& UiFactory::MakeRect(Transform& parent, std::string name, const UiPlacement& place) {
    GameObject& go = *CreateGameObject(std::move(name), &parent);
    auto& rt = go.AddComponent<RectTransform>();
    place.ApplyTo(rt);
    return rt;
}

UiImage& UiFactory::MakePanel(Transform& parent, std::string name, const UiPlacement& place,
                              glm::vec4 colour) {
    RectTransform& rt = MakeRect(parent, std::move(name), place);
    auto& image = rt.GetGameObject().AddComponent<UiImage>();
    image.color = colour;
    return image;
}

Text& UiFactory::MakeText(Transform& parent, std::string name, std::string text, const UiPlacement& place,
                          float fontSize, glm::vec4 colour) {
    RectTransform& rt = MakeRect(parent, std::move(name), place);
    auto& label = rt.GetGameObject().AddComponent<Text>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.color = colour;
    // A raycast returns the topmost target, so a label that took part would catch presses meant
    // for the button or field beneath it.
    label.raycastTarget = false;
    return label;
}

// The panel doubles as the background and as the button's target graphic. The label size is half
// the height, capped at 40: a height of 60 gives 30, and 120 gives 40. A placement with no
// positive height, such as one stretched by its anchors, falls back to 32.
Button& UiFactory::MakeButton(Transform& parent, std::string name, std::string label,
                              const UiPlacement& place, glm::vec4 colour) {
    UiImage& image = MakePanel(parent, std::move(name), place, colour);
    Button& button = image.GetGameObject().AddComponent<Button>();
    button.targetGraphic = image.GetHandleAs<Graphic>();
    Text& text = MakeText(image.GetTransform(), "Text", std::move(label), UiPlacement::Fill(8.0f),
                          place.size.y > 0.0f ? std::min(40.0f, place.size.y * 0.5f) : 32.0f);
    text.alignment = TextAnchor::MiddleCenter;
    return button;
}

// The handle is as wide as the slider is high, so place.size.y must be a real height; a vertically
// stretched placement with size 0 would give a handle of no width.
Slider& UiFactory::MakeSlider(Transform& parent, std::string name, const UiPlacement& place, float minValue,
                              float maxValue, float value) {
    RectTransform& root = MakeRect(parent, std::move(name), place);
    Transform& t = root.GetTransform();
    const float height = place.size.y;
    MakePanel(t, "Background", {{0, 0.25f}, {1, 0.75f}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, UiColors::kTrack);
    // Anchored to the same middle half of the height as the track, so the fill covers it exactly
    // in thickness: for a height of 40 both are 20 high.
    RectTransform& fillArea =
        MakeRect(t, "Fill Area", {{0, 0.25f}, {1, 0.75f}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    UiImage& fill = MakePanel(fillArea.GetTransform(), "Fill", UiPlacement::Fill(), UiColors::kFill);
    fill.raycastTarget = false;
    // Narrowed by one handle width, half at each end, so that a handle centred on either end stays
    // inside the slider. With a 300 x 40 slider the area is 260 wide, from 20 to 280, and the
    // handle reaches from 0 to 300.
    RectTransform& slideArea =
        MakeRect(t, "Handle Slide Area", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-height, 0}});
    UiImage& handle = MakePanel(slideArea.GetTransform(), "Handle",
                                {{0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {height, 0}}, UiColors::kField);
    Slider& slider = root.GetGameObject().AddComponent<Slider>();
    slider.targetGraphic = handle.GetHandleAs<Graphic>();
    slider.fillRect = fill.GetGameObject().GetComponent<RectTransform>()->GetHandleAs<RectTransform>();
    slider.handleRect = handle.GetGameObject().GetComponent<RectTransform>()->GetHandleAs<RectTransform>();
    slider.minValue = minValue;
    slider.maxValue = maxValue;
    // Set last, once the range and the part handles are in place, so the setter works with the
    // final ones.
    slider.SetValueWithoutNotify(value);
    return slider;
}

// Everything is sized from the row height. With a 300 x 40 row the box is 40 square, the checkmark
// has a margin of 8, and the label uses font size 24 and runs from 50 to 300, leaving a gap of 10
// after the box.
Toggle& UiFactory::MakeToggle(Transform& parent, std::string name, std::string label,
                              const UiPlacement& place, bool isOn) {
    RectTransform& root = MakeRect(parent, std::move(name), place);
    const float box = place.size.y;
    UiImage& background = MakePanel(root.GetTransform(), "Background",
                                    UiPlacement::At({0, 0.5f}, {0, 0}, {box, box}), UiColors::kField);
    UiImage& check =
        MakePanel(background.GetTransform(), "Checkmark", UiPlacement::Fill(box * 0.2f), UiColors::kFill);
    check.raycastTarget = false;
    Text& text = MakeText(root.GetTransform(), "Label", std::move(label),
                          {{0, 0}, {1, 1}, {0, 0.5f}, {box * 1.25f, 0}, {-box * 1.25f, 0}}, box * 0.6f);
    text.alignment = TextAnchor::MiddleLeft;
    Toggle& toggle = root.GetGameObject().AddComponent<Toggle>();
    toggle.targetGraphic = background.GetHandleAs<Graphic>();
    toggle.graphic = check.GetHandleAs<Graphic>();
    toggle.isOn = isOn;
    // The whole row takes presses: an invisible target behind the box and label.
    auto& hit = root.GetGameObject().AddComponent<UiImage>();
    // Zero alpha does not stop presses, because the frame pass gathers targets by raycastTarget
    // and not by colour. Being on the root, this graphic comes before the children, so it lies
    // behind them.
    hit.color = glm::vec4(0.0f);
    return toggle;
}

// The hint and the typed text share the same margin, font size and alignment, so one appears
// exactly where the other was. The font is half the field height without the cap that MakeButton
// applies, or 32 when the height is not positive.
InputField& UiFactory::MakeInputField(Transform& parent, std::string name, std::string placeholder,
                                      const UiPlacement& place) {
    UiImage& background = MakePanel(parent, std::move(name), place, UiColors::kField);
    const float fontSize = place.size.y > 0.0f ? place.size.y * 0.5f : 32.0f;
    Text& hint = MakeText(background.GetTransform(), "Placeholder", std::move(placeholder),
                          UiPlacement::Fill(12.0f), fontSize, {0.5f, 0.5f, 0.55f, 1.0f});
    hint.alignment = TextAnchor::MiddleLeft;
    hint.wrap = false;
    Text& text = MakeText(background.GetTransform(), "Text", "", UiPlacement::Fill(12.0f), fontSize,
                          UiColors::kDarkText);
    text.alignment = TextAnchor::MiddleLeft;
    text.wrap = false;
    InputField& field = background.GetGameObject().AddComponent<InputField>();
    field.targetGraphic = background.GetHandleAs<Graphic>();
    field.textComponent = text.GetHandleAs<Text>();
    field.placeholder = hint.GetHandleAs<Graphic>();
    return field;
}

Dropdown& UiFactory::MakeDropdown(Transform& parent, std::string name,
                                  const std::vector<std::string>& options, const UiPlacement& place) {
    UiImage& background = MakePanel(parent, std::move(name), place, UiColors::kField);
    Text& caption = MakeText(background.GetTransform(), "Label", "", UiPlacement::Fill(12.0f),
                             place.size.y > 0.0f ? place.size.y * 0.5f : 32.0f, UiColors::kDarkText);
    caption.alignment = TextAnchor::MiddleLeft;
    caption.wrap = false;
    Dropdown& dropdown = background.GetGameObject().AddComponent<Dropdown>();
    dropdown.targetGraphic = background.GetHandleAs<Graphic>();
    dropdown.captionText = caption.GetHandleAs<Text>();
    // Options are added after captionText is assigned, so the caption is already reachable when
    // the list changes.
    dropdown.AddOptions(options);
    return dropdown;
}

ScrollRect& UiFactory::MakeScrollView(Transform& parent, std::string name, const UiPlacement& place,
                                      float spacing, float scrollbarWidth) {
    UiImage& background = MakePanel(parent, std::move(name), place, UiColors::kPanel);
    // A negative width counts as no scrollbar, which keeps the viewport from growing past the
    // background.
    const float bar = std::max(0.0f, scrollbarWidth);
    // The left pivot keeps the viewport against the left edge while it gives up the bar's width:
    // in a 400 wide view with a bar of 20 it covers 0 to 380 and the bar 380 to 400.
    RectTransform& viewport =
        MakeRect(background.GetTransform(), "Viewport", {{0, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {-bar, 0}});
    // Both vertical anchors and the pivot sit at the top, so the content grows downwards from a
    // fixed top edge. As the anchors coincide, the fitter's sizeDelta.y is simply the content
    // height; it starts at 0.
    RectTransform& content =
        MakeRect(viewport.GetTransform(), "Content", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0}});
    auto& layout = content.GetGameObject().AddComponent<VerticalLayoutGroup>();
    layout.spacing = spacing;
    layout.childControlWidth = true;
    layout.childForceExpandWidth = true;
    layout.childForceExpandHeight = false;
    content.GetGameObject().AddComponent<ContentSizeFitter>().verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    ScrollRect& scroll = background.GetGameObject().AddComponent<ScrollRect>();
    scroll.viewport = viewport.GetHandleAs<RectTransform>();
    scroll.content = content.GetHandleAs<RectTransform>();
    scroll.horizontal = false;
    // Without a bar, scroll.verticalScrollbar is left as ScrollRect initialises it. The handle
    // starts out filling its sliding area, and the Scrollbar gets its rectangle through
    // handleRect.
    if (bar > 0.0f) {
        UiImage& track = MakePanel(background.GetTransform(), "Scrollbar",
                                   {{1, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {bar, 0}}, UiColors::kTrack);
        RectTransform& area = MakeRect(track.GetTransform(), "Sliding Area", UiPlacement::Fill());
        UiImage& handle = MakePanel(area.GetTransform(), "Handle", UiPlacement::Fill(), UiColors::kField);
        Scrollbar& scrollbar = track.GetGameObject().AddComponent<Scrollbar>();
        scrollbar.handleRect =
            handle.GetGameObject().GetComponent<RectTransform>()->GetHandleAs<RectTransform>();
        scrollbar.targetGraphic = handle.GetHandleAs<Graphic>();
        scroll.verticalScrollbar = scrollbar.GetHandleAs<Scrollbar>();
    }
    return scroll;
}

} // namespace engine
