/*
 * Makes HUD labels and pictures by letting UiFactory create the object under the given parent,
 * then setting the fields its call does not take. The returned reference belongs to that new
 * object, so a caller can adjust it further or take a handle from it.
 */
#include "game/hud/FeedbackStyle.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"

namespace game {

engine::Text& FeedbackStyle::Label(engine::Transform& parent, std::string name, std::string text,
                                   const engine::UiPlacement& place, float size, glm::vec4 colour,
                                   engine::TextAnchor alignment, bool bold) {
    engine::Text& label =
        engine::UiFactory::MakeText(parent, std::move(name), std::move(text), place, size, colour);
    label.alignment = alignment;
    label.raycastTarget = false;
    // Without wrapping, text longer than the placement stays on one line instead of breaking into
    // a second.
    label.wrap = false;
    if (bold)
        label.fontStyle = engine::FontStyle::Bold;
    return label;
}

engine::UiImage& FeedbackStyle::Picture(engine::Transform& parent, std::string name, std::string_view sprite,
                                        const engine::UiPlacement& place, glm::vec4 colour, bool sliced) {
    engine::UiImage& image = engine::UiFactory::MakePanel(parent, std::move(name), place, colour);
    image.sprite.name = std::string(sprite);
    image.type = sliced ? engine::UiImage::Type::Sliced : engine::UiImage::Type::Simple;
    image.raycastTarget = false;
    return image;
}

} // namespace game
