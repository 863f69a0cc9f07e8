/*
 * Builds small widgets in code by layering helpers: the picture makers call UiFactory::MakePanel
 * and then set the sprite, and buttons and windows are composed from a sliced picture plus a
 * label. Nothing is kept between calls, so the parent's object tree holds the result and the
 * returned reference is the caller's way to adjust it. Buttons come back without a click listener,
 * and bars come back full, so the caller wires or sets them next.
 */
#include "game/hud/HudStyle.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"

namespace game {

engine::UiImage& HudStyle::MakeSliced(engine::Transform& parent, std::string name, std::string_view sprite,
                                      const engine::UiPlacement& place, glm::vec4 tint) {
    engine::UiImage& image = engine::UiFactory::MakePanel(parent, std::move(name), place, tint);
    // The sprite is stored by name as a copied string, so the view passed in needs to live only
    // for the call.
    image.sprite.name = std::string(sprite);
    image.type = engine::UiImage::Type::Sliced;
    return image;
}

engine::UiImage& HudStyle::MakeIcon(engine::Transform& parent, std::string name, std::string_view sprite,
                                    const engine::UiPlacement& place, glm::vec4 tint) {
    engine::UiImage& image = engine::UiFactory::MakePanel(parent, std::move(name), place, tint);
    image.sprite.name = std::string(sprite);
    image.preserveAspect = true;
    // An icon often lies over something pressable; as no raycast target it lets the press reach
    // what is beneath.
    image.raycastTarget = false;
    return image;
}

// The text starts empty; the caller writes it through the returned reference.
engine::Text& HudStyle::MakeLabel(engine::Transform& parent, std::string name,
                                  const engine::UiPlacement& place, float size, engine::TextAnchor alignment,
                                  glm::vec4 colour) {
    engine::Text& text = engine::UiFactory::MakeText(parent, std::move(name), "", place, size, colour);
    text.fontStyle = engine::FontStyle::Bold;
    text.alignment = alignment;
    return text;
}

engine::Button& HudStyle::MakeButton(engine::Transform& parent, std::string name, std::string_view sprite,
                                     const std::string& label, const engine::UiPlacement& place,
                                     float labelSize) {
    engine::UiImage& image = MakeSliced(parent, std::move(name), sprite, place);
    engine::Button& button = image.GetGameObject().AddComponent<engine::Button>();
    button.targetGraphic = image.GetHandleAs<engine::Graphic>();
    // The label stretches with the button: its negative size is a margin, so a 300 by 80 button
    // gets a 276 by 68 label, raised by 2.
    engine::Text& text = MakeLabel(image.GetTransform(), "Label",
                                   {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0.0f, 2.0f}, {-24.0f, -12.0f}}, labelSize,
                                   engine::TextAnchor::MiddleCenter);
    text.text = label;
    return button;
}

// Unlike MakeIcon, the picture's raycastTarget is left alone, because it is the surface that takes
// the press.
engine::Button& HudStyle::MakeRoundButton(engine::Transform& parent, std::string name,
                                          std::string_view sprite, const engine::UiPlacement& place) {
    engine::UiImage& image = engine::UiFactory::MakePanel(parent, std::move(name), place, kWhite);
    image.sprite.name = std::string(sprite);
    image.preserveAspect = true;
    engine::Button& button = image.GetGameObject().AddComponent<engine::Button>();
    button.targetGraphic = image.GetHandleAs<engine::Graphic>();
    return button;
}

engine::Slider& HudStyle::MakeBar(engine::Transform& parent, std::string name,
                                  const engine::UiPlacement& place, glm::vec4 fill) {
    engine::RectTransform& root = engine::UiFactory::MakeRect(parent, std::move(name), place);
    engine::Transform& t = root.GetTransform();
    engine::UiImage& track = MakeSliced(t, "Background", kSliderTrack, engine::UiPlacement::Fill());
    track.raycastTarget = false;
    // The fill in its own colour (the fill picture is green), inset in the dark track.
    engine::RectTransform& area =
        engine::UiFactory::MakeRect(t, "Fill Area", engine::UiPlacement::Fill(4.0f));
    engine::UiImage& bar =
        engine::UiFactory::MakePanel(area.GetTransform(), "Fill", engine::UiPlacement::Fill(), fill);
    bar.raycastTarget = false;
    auto& slider = root.GetGameObject().AddComponent<engine::Slider>();
    slider.interactable = false;
    // The slider drives this rectangle, so the fill needs its own parent area: the inset of 4
    // stays while the fill changes length.
    slider.fillRect =
        bar.GetGameObject().GetComponent<engine::RectTransform>()->GetHandleAs<engine::RectTransform>();
    // Values are fractions, so callers divide first: 75 health of 100 is set as 0.75.
    slider.minValue = 0.0f;
    slider.maxValue = 1.0f;
    slider.SetValueWithoutNotify(1.0f);
    return slider;
}

engine::UiImage& HudStyle::MakeWindow(engine::Transform& parent, std::string name,
                                      const engine::UiPlacement& place, engine::Text** title) {
    engine::UiImage& window = MakeSliced(parent, std::move(name), kDialog, place);
    engine::Text& heading = MakeLabel(window.GetTransform(), "Title",
                                      {{0, 1}, {1, 1}, {0.5f, 1.0f}, {0.0f, -4.0f}, {-48.0f, 44.0f}}, 34.0f,
                                      engine::TextAnchor::MiddleCenter);
    // The heading pointer is optional and not owned by the caller; it is good only while the
    // window exists.
    if (title != nullptr)
        *title = &heading;
    return window;
}

} // namespace game
