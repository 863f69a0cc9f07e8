/*
 * Remembers the root canvas through a handle; a root that is gone or being destroyed reads as
 * null, so the next CanvasUtil to be enabled takes its place.
 */
#include "game/Scripts/Util/CanvasUtil.h"

#include "engine/core/ComponentRegistry.h"

namespace game {

QUARRION_REGISTER_COMPONENT(CanvasUtil)

engine::Transform* CanvasUtil::GetCanvasTransform() {
    engine::GameObject* root = _canvasRoot.Get();
    return root != nullptr && !root->IsDestroying() ? &root->GetTransform() : nullptr;
}

void CanvasUtil::OnEnable() {
    if (GetCanvasTransform() == nullptr)
        _canvasRoot = GetGameObject().GetHandle();
}

void CanvasUtil::OnDestroy() {
    _canvasRoot.Reset();
}

} // namespace game
