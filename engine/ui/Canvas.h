#pragma once
// The root of an interface drawn over the screen (screen-space overlay). Its rectangle is the
// screen divided by its scale factor (set by a CanvasScaler on the same object, else 1). Root
// canvases draw after the 3D scene in sortingOrder (higher on top, and ray cast first); canvases of
// equal order draw in the order they were created. A canvas inside another canvas is part of its
// parent: it neither sorts nor scales on its own.

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"

#include <glm/vec2.hpp>
#include <vector>

namespace engine {

class Canvas : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay = 0 };

    Canvas();
    ~Canvas() override;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    // False: drawn, but pointers pass through it (as a canvas without a ray caster).
    bool receivesPointers = true;

    // Screen pixels per canvas unit: the CanvasScaler's answer for the current screen, else 1.
    float ScaleFactor() const;
    // The canvas rectangle's size in canvas units (screen size / scale factor).
    glm::vec2 Size() const;
    // No other canvas above it.
    bool IsRoot() const;

    // The screen the interface is laid out for (the renderer's framebuffer), set by UiSubsystem
    // every frame; 1280 x 720 until then.
    static glm::vec2 ScreenSize();
    static void SetScreenSize(glm::vec2 size);

    // Every live canvas, enabled or not, in creation order.
    static const std::vector<Canvas*>& All();
    // Root canvases that are active and enabled, lowest sorting order first (drawing order).
    static std::vector<Canvas*> RootsInDrawOrder();
    // The same into a kept list (cleared first), so a frame need not allocate.
    static void RootsInDrawOrder(std::vector<Canvas*>& roots);

    void DeclareFields(FieldVisitor& v) override;
    std::string_view TypeName() const override { return "Canvas"; }
};

} // namespace engine
