#pragma once
// One frame of the interface: for every root canvas, in drawing order, lay out (layout groups and
// content-size fitters), compute every rectangle, and put the graphics into a batch, parents before
// children. It also keeps, per canvas, the list of pointer targets as drawn, so ray casts hit what
// the player sees.

#include "engine/core/Handle.h"
#include "engine/render/UiBatch.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBatchBuilder.h"
#include "engine/ui/UiRect.h"

#include <optional>
#include <vector>

namespace engine {

class Canvas;
class ContentSizeFitter;
class GameObject;
class Graphic;
class LayoutElement;

class UiFramePass {
public:
    // Lays out and draws into `batch` (cleared first; null: lay out and record targets only).
    void Run(glm::vec2 screenSize, UiBatch* batch);

    struct Hit {
        Handle<GameObject> object; // the object whose graphic was hit
        int sortingOrder = 0;
    };
    // Every target under the point, topmost first: canvases by sorting order (higher first), then
    // children over parents and later siblings over earlier ones. A target whose canvas group
    // does not block ray casts is passed over.
    std::vector<Hit> RaycastAll(glm::vec2 screenPoint) const;
    // The topmost object under the point, or empty.
    Handle<GameObject> Raycast(glm::vec2 screenPoint) const;

    std::size_t NodeCount() const;

private:
    struct Node {
        GameObject* object = nullptr;
        RectTransform* rect = nullptr;
        Graphic* graphic = nullptr;
        LayoutGroup* layout = nullptr;
        LayoutElement* element = nullptr;
        ContentSizeFitter* fitter = nullptr;
        bool mask = false;
        int parent = -1;
        int firstChild = -1;
        int nextSibling = -1;
        RectTransform::Computed computed;
        CanvasGroup::Effect effect;
        std::optional<UiRect> clip; // screen space
        glm::vec2 minSize{0.0f}, preferredSize{0.0f}, flexibleSize{0.0f};
    };
    struct Target {
        Handle<GameObject> object;
        UiRect screen; // bounding box
        std::optional<UiRect> clip;
        RectTransform::Computed computed;
        float pixelsPerUnit = 1.0f;
        bool Hits(glm::vec2 point, float screenHeight) const;
    };
    struct CanvasFrame {
        Handle<Canvas> canvas;
        int sortingOrder = 0;
        bool receivesPointers = true;
        std::vector<Node> nodes;
        std::vector<Target> targets; // drawing order
    };

    void Collect(CanvasFrame& frame, Canvas& canvas);
    void ComputeRects(CanvasFrame& frame, const Canvas& canvas);
    void MeasureBottomUp(CanvasFrame& frame);
    void ArrangeTopDown(CanvasFrame& frame, const Canvas& canvas);
    void Draw(CanvasFrame& frame, const Canvas& canvas, UiBatchBuilder* builder);
    RectTransform::Computed ParentComputed(const CanvasFrame& frame, const Node& node,
                                           const Canvas& canvas) const;

    struct Pending {
        GameObject* object;
        int parent;
    };

    std::vector<CanvasFrame> canvases_;
    // Kept between frames so that a steady frame allocates nothing.
    std::vector<Canvas*> roots_;
    std::vector<Pending> pending_;
    std::vector<int> lastChild_;
    std::vector<LayoutGroup::Child> children_;
    UiBatchBuilder builder_;
    glm::vec2 screenSize_{1.0f};
};

} // namespace engine
