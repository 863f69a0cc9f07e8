/*
 * Create() builds a canvas object under the manager with a label object below it, and puts this
 * component on the canvas object. From then on LateUpdate() pulls the switch and the text from the
 * manager each frame and refits the label to the current screen size.
 */
#include "game/Scripts/Util/FrameTimeOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/Scripts/Util/FrameManager.h"

namespace game {

glm::ivec2 FrameTimeOverlay::LabelSize(glm::ivec2 screen) {
    // Multiplying first keeps the precision: 1080 * 2 / 100 gives 21, while 2 / 100 alone would be
    // 0.
    return {screen.x, screen.y * 2 / 100};
}

FrameTimeOverlay& FrameTimeOverlay::Create(FrameManager& manager) {
    engine::GameObject& root = *engine::CreateGameObject("FrameTimeOverlay", &manager.GetTransform());
    root.AddComponent<engine::RectTransform>();
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.sortingOrder = kSortingOrder;
    canvas.receivesPointers = false;
    engine::GameObject& labelObject = *engine::CreateGameObject("FrameTime", &root.GetTransform());
    auto& rect = labelObject.AddComponent<engine::RectTransform>();
    // Anchors and pivot share the upper-left corner, so the label stays there when its size
    // changes.
    rect.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    rect.pivot = {0.0f, 1.0f};
    rect.anchoredPosition = {0.0f, 0.0f};
    auto& label = labelObject.AddComponent<engine::Text>();
    label.color = glm::vec4(1.0f);
    label.raycastTarget = false;
    label.wrap = false;
    label.richText = false;
    auto& overlay = root.AddComponent<FrameTimeOverlay>();
    overlay.manager_ = manager.GetHandleAs<FrameManager>();
    overlay.label_ = label.GetHandleAs<engine::Text>();
    // Fills in size and text at once instead of waiting for the next frame; both handles must be
    // set before this, or the call returns early.
    overlay.LateUpdate();
    return overlay;
}

void FrameTimeOverlay::LateUpdate() {
    engine::Text* label = label_.Get();
    const FrameManager* manager = manager_.Get();
    if (label == nullptr || manager == nullptr)
        return;
    // Only the label's object is switched, not the root that carries this component, so showFPS
    // being turned on again is still noticed here.
    label->GetGameObject().SetActive(manager->showFPS);
    if (!manager->showFPS)
        return;
    const glm::ivec2 size = LabelSize(glm::ivec2(engine::Canvas::ScreenSize()));
    if (auto* rect = label->GetGameObject().GetComponent<engine::RectTransform>())
        rect->sizeDelta = glm::vec2(size);
    label->fontSize = static_cast<float>(size.y);
    label->text = manager->FrameTimeText();
}

} // namespace game
