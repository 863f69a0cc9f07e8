#pragma once
// Marks the interface's root canvas: the first CanvasUtil to be enabled records its object as the
// root (GetCanvasTransform()), where overlays such as the wait view are placed. Destroying any
// CanvasUtil clears the root.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace game {

class CanvasUtil : public engine::Component {
public:
    static inline engine::Handle<engine::GameObject> _canvasRoot;

    // The root's transform, or null when there is none.
    static engine::Transform* GetCanvasTransform();

protected:
    void OnEnable() override;
    void OnDestroy() override;
};

} // namespace game
