/*
 * Lays out, draws and hit-tests all root canvases. For each one, Run flattens the active hierarchy
 * into an array with parents before children, computes rectangles, measures from the leaves up,
 * arranges from the root down, then draws. That index order lets plain forward and backward loops
 * replace recursion. The raycasts read only the target lists and screen size left by the latest
 * Run, so they answer for that layout. Nodes hold raw pointers for use within a run, while targets
 * hold handles because objects may be gone by the time of a query.
 */
#include "engine/ui/UiFramePass.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UiBatchBuilder.h"

#include <algorithm>
#include <typeinfo>
#include <unordered_map>

namespace engine {

namespace {

UiRect ToScreen(const RectTransform::Computed& c, float scale, float screenHeight) {
    // For a rotated rectangle this is only the axis-aligned bound, which is why Hits tests again
    // in local space.
    const UiRect r = c.mapping.Bounds(c.rect);
    return UiRect::FromMinMax({r.Min().x * scale, screenHeight - r.Min().y * scale},
                              {r.Max().x * scale, screenHeight - r.Max().y * scale});
}

// What the pass needs of a component, found once per concrete type (dynamic casts are costly).
enum class Kind { Other, Rect, Graphic, Group, Layout, Element, Fitter, Mask };

// A dynamic_cast also accepts derived classes, so Text and UiImage both count as Graphic. The
// first match wins, and Collect relies on the answer for its static_casts, so a kind must be
// returned only after the matching cast succeeded.
Kind Classify(Component& c) {
    if (dynamic_cast<RectTransform*>(&c) != nullptr)
        return Kind::Rect;
    if (dynamic_cast<Graphic*>(&c) != nullptr)
        return Kind::Graphic;
    if (dynamic_cast<CanvasGroup*>(&c) != nullptr)
        return Kind::Group;
    if (dynamic_cast<LayoutGroup*>(&c) != nullptr)
        return Kind::Layout;
    if (dynamic_cast<LayoutElement*>(&c) != nullptr)
        return Kind::Element;
    if (dynamic_cast<ContentSizeFitter*>(&c) != nullptr)
        return Kind::Fitter;
    if (dynamic_cast<RectMask2D*>(&c) != nullptr)
        return Kind::Mask;
    return Kind::Other;
}

// typeid on a reference gives the concrete type, so each type goes through the casts once and is
// then a single lookup. The map is shared and unlocked, so calls must not overlap on different
// threads.
Kind KindOf(Component& c) {
    static std::unordered_map<const std::type_info*, Kind> kinds;
    const std::type_info* type = &typeid(c);
    const auto it = kinds.find(type);
    if (it != kinds.end())
        return it->second;
    const Kind kind = Classify(c);
    kinds.emplace(type, kind);
    return kind;
}

// Folds missing and disabled into one null result, so callers need a single test.
template <class T> T* Enabled(T* component) {
    return component != nullptr && component->IsEnabled() ? component : nullptr;
}

} // namespace

// Undoes the mapping that Draw sets up. With a scale of 2 and a screen 1080 high, the pixel (400,
// 280) becomes the canvas point (200, 400), which the inverse mapping then takes into local space.
// The scale must not be zero.
bool UiFramePass::Target::Hits(glm::vec2 point, float screenHeight) const {
    // Back into the graphic's own space, where its rectangle is upright.
    const glm::vec2 canvasPoint{point.x / pixelsPerUnit, (screenHeight - point.y) / pixelsPerUnit};
    const glm::vec2 local = computed.mapping.Inverse(canvasPoint);
    // A small allowance for rounding in the inverse mapping, so that points on the border still
    // count.
    constexpr float kEdge = 1e-3f;
    const UiRect& r = computed.rect;
    return local.x >= r.Min().x - kEdge && local.y >= r.Min().y - kEdge && local.x <= r.Max().x + kEdge &&
           local.y <= r.Max().y + kEdge;
}

std::size_t UiFramePass::NodeCount() const {
    std::size_t n = 0;
    for (const CanvasFrame& f : canvases_)
        n += f.nodes.size();
    return n;
}

// A null batch still runs layout and refreshes the raycast targets; only the drawing is left out.
void UiFramePass::Run(glm::vec2 screenSize, UiBatch* batch) {
    screenSize_ = screenSize;
    if (batch != nullptr)
        batch->Clear();
    // One builder for every canvas, so that the first shapes of a canvas can join the commands
    // of the ones below.
    if (batch != nullptr)
        builder_.Begin(*batch);
    Canvas::RootsInDrawOrder(roots_);
    // Frames are reused by position, which keeps their vectors' storage between runs. A frame may
    // therefore serve a different canvas than before, so every field is written again below.
    canvases_.resize(roots_.size());
    for (std::size_t i = 0; i < roots_.size(); ++i) {
        Canvas& canvas = *roots_[i];
        CanvasFrame& frame = canvases_[i];
        frame.canvas = canvas.GetHandleAs<Canvas>();
        frame.sortingOrder = canvas.sortingOrder;
        const GraphicRaycaster* raycaster = canvas.GetGameObject().GetComponent<GraphicRaycaster>();
        // A canvas without a GraphicRaycaster still receives pointers; a disabled one turns them
        // off.
        frame.receivesPointers = canvas.receivesPointers && (raycaster == nullptr || raycaster->IsEnabled());
        // The order is fixed: measuring needs the current widths from ComputeRects, arranging
        // needs the measured sizes, and Draw needs the final rectangles.
        Collect(frame, canvas);
        ComputeRects(frame, canvas);
        MeasureBottomUp(frame);
        ArrangeTopDown(frame, canvas);
        Draw(frame, canvas, batch != nullptr ? &builder_ : nullptr);
    }
}

void UiFramePass::Collect(CanvasFrame& frame, Canvas& canvas) {
    frame.nodes.clear();
    // Depth first, parents before children, siblings in order.
    std::vector<Pending>& stack = pending_;
    std::vector<int>& lastChild = lastChild_;
    stack.clear();
    lastChild.clear();
    // The canvas object becomes node 0 with parent -1, which the later steps treat as the root.
    stack.push_back({&canvas.GetGameObject(), -1});
    while (!stack.empty()) {
        const Pending p = stack.back();
        stack.pop_back();
        const int index = static_cast<int>(frame.nodes.size());
        Node node;
        node.object = p.object;
        node.parent = p.parent;
        CanvasGroup* group = nullptr;
        // The first component of a kind is kept even when disabled, so a disabled Graphic hides a
        // second one on the same object. Groups and masks differ: the first enabled group counts,
        // and any enabled mask is enough.
        for (const auto& c : p.object->Components()) {
            Component* component = c.get();
            if (component->IsDestroying())
                continue;
            switch (KindOf(*component)) {
            case Kind::Rect:
                if (node.rect == nullptr)
                    node.rect = static_cast<RectTransform*>(component);
                break;
            case Kind::Graphic:
                if (node.graphic == nullptr)
                    node.graphic = static_cast<Graphic*>(component);
                break;
            case Kind::Group:
                if (group == nullptr && component->IsEnabled())
                    group = static_cast<CanvasGroup*>(component);
                break;
            case Kind::Layout:
                if (node.layout == nullptr)
                    node.layout = static_cast<LayoutGroup*>(component);
                break;
            case Kind::Element:
                if (node.element == nullptr)
                    node.element = static_cast<LayoutElement*>(component);
                break;
            case Kind::Fitter:
                if (node.fitter == nullptr)
                    node.fitter = static_cast<ContentSizeFitter*>(component);
                break;
            case Kind::Mask:
                node.mask = node.mask || component->IsEnabled();
                break;
            case Kind::Other:
                break;
            }
        }
        // The parent's node was stored earlier with its effect already combined, so one step
        // covers all groups above.
        const CanvasGroup::Effect inherited =
            p.parent >= 0 ? frame.nodes[static_cast<std::size_t>(p.parent)].effect : CanvasGroup::Effect{};
        node.effect = group != nullptr ? group->Combine(inherited) : inherited;
        frame.nodes.push_back(node);
        lastChild.push_back(-1);
        if (p.parent >= 0) {
            // Taken after the push_back above, which may move the array; nothing is added while
            // these references are in use.
            Node& parent = frame.nodes[static_cast<std::size_t>(p.parent)];
            int& last = lastChild[static_cast<std::size_t>(p.parent)];
            // lastChild remembers the tail of each child list, so appending needs no walk. If a
            // parent's children are nodes 3 and 7, the first sets firstChild to 3 and the second
            // sets node 3's nextSibling to 7.
            if (last < 0)
                parent.firstChild = index;
            else
                frame.nodes[static_cast<std::size_t>(last)].nextSibling = index;
            last = index;
        }
        const Transform& t = p.object->GetTransform();
        // Pushed in reverse because the stack returns the last one first: A, B, C go in as C, B, A
        // and come out in order. An inactive child is not pushed, which drops its whole subtree.
        for (std::size_t i = t.ChildCount(); i-- > 0;) {
            GameObject& child = t.GetChild(i)->GetGameObject();
            if (child.ActiveInHierarchy() && !child.IsDestroying())
                stack.push_back({&child, index});
        }
    }
}

RectTransform::Computed UiFramePass::ParentComputed(const CanvasFrame& frame, const Node& node,
                                                    const Canvas& canvas) const {
    // The root has no parent node, so it gets the full canvas area starting at the origin.
    if (node.parent < 0)
        return {{{0.0f, 0.0f}, canvas.Size()}, {}};
    return frame.nodes[static_cast<std::size_t>(node.parent)].computed;
}

void UiFramePass::ComputeRects(CanvasFrame& frame, const Canvas& canvas) {
    for (std::size_t i = 0; i < frame.nodes.size(); ++i) {
        Node& node = frame.nodes[i];
        const RectTransform::Computed parent = ParentComputed(frame, node, canvas);
        // An object without a RectTransform passes its parent's rectangle on, so its children are
        // laid out as if it were not there.
        node.computed = (i == 0 || node.rect == nullptr) ? parent : node.rect->ComputeFrom(parent);
    }
}

// Walks backwards so that children are measured before their parents. Sizes start from the current
// rectangle, then an enabled layout group or, failing that, a graphic replaces them, and finally a
// LayoutElement overrides single axes.
void UiFramePass::MeasureBottomUp(CanvasFrame& frame) {
    std::vector<LayoutGroup::Child>& children = children_;
    for (std::size_t i = frame.nodes.size(); i-- > 0;) {
        Node& node = frame.nodes[i];
        const glm::vec2 current = node.computed.rect.size;
        node.minSize = glm::vec2(0.0f);
        node.preferredSize = current;
        node.flexibleSize = glm::vec2(0.0f);
        if (LayoutGroup* group = Enabled(node.layout)) {
            children.clear();
            for (int c = node.firstChild; c >= 0; c = frame.nodes[static_cast<std::size_t>(c)].nextSibling) {
                const Node& child = frame.nodes[static_cast<std::size_t>(c)];
                // ArrangeTopDown skips the same children; the two tests must agree, or a group
                // would be measured for a different set than it arranges.
                if (child.rect == nullptr || (Enabled(child.element) && child.element->ignoreLayout))
                    continue;
                children.push_back({child.rect, child.minSize, child.preferredSize, child.flexibleSize,
                                    child.computed.rect.size});
            }
            node.preferredSize = group->PreferredSize(children, current);
            node.minSize = group->MinSize(children, current);
        } else if (Graphic* graphic = Enabled(node.graphic)) {
            // The current width is passed in because a preferred height can depend on it, as with
            // wrapped text. A negative result means no preference: (120, -1) on a 200 x 50
            // rectangle gives 120 x 50.
            const glm::vec2 p = graphic->PreferredSize(current.x);
            for (int a = 0; a < 2; ++a)
                if (p[a] >= 0.0f)
                    node.preferredSize[a] = p[a];
        }
        if (const LayoutElement* e = Enabled(node.element)) {
            const float mins[2] = {e->minWidth, e->minHeight};
            const float prefs[2] = {e->preferredWidth, e->preferredHeight};
            const float flexes[2] = {e->flexibleWidth, e->flexibleHeight};
            // Negative means unset, while 0 is a real value that replaces what was measured.
            for (int a = 0; a < 2; ++a) {
                if (mins[a] >= 0.0f)
                    node.minSize[a] = mins[a];
                if (prefs[a] >= 0.0f)
                    node.preferredSize[a] = prefs[a];
                if (flexes[a] >= 0.0f)
                    node.flexibleSize[a] = flexes[a];
            }
        }
        // The root is excluded because its size comes from the canvas. The result is written into
        // the RectTransform itself and takes effect when ArrangeTopDown recomputes the rectangle.
        if (const ContentSizeFitter* fitter = Enabled(node.fitter);
            fitter != nullptr && node.rect != nullptr && i > 0) {
            const ContentSizeFitter::FitMode modes[2] = {fitter->horizontalFit, fitter->verticalFit};
            const glm::vec2 parentSize =
                node.parent >= 0 ? frame.nodes[static_cast<std::size_t>(node.parent)].computed.rect.size
                                 : glm::vec2(0.0f);
            for (int a = 0; a < 2; ++a) {
                if (modes[a] == ContentSizeFitter::FitMode::Unconstrained)
                    continue;
                const float size =
                    modes[a] == ContentSizeFitter::FitMode::MinSize ? node.minSize[a] : node.preferredSize[a];
                // The anchors already contribute their share of the parent, so only the rest goes
                // into sizeDelta. With a parent 400 wide, anchors at 0.25 and 0.75 span 200, and a
                // wanted size of 260 needs a sizeDelta of 60.
                node.rect->sizeDelta[a] =
                    size - parentSize[a] * (node.rect->anchorMax[a] - node.rect->anchorMin[a]);
            }
        }
    }
}

// Each node is recomputed before its group arranges the children, and the children come later in
// the array, so they pick up both the new parent rectangle and the changes made to their own
// RectTransforms.
void UiFramePass::ArrangeTopDown(CanvasFrame& frame, const Canvas& canvas) {
    std::vector<LayoutGroup::Child>& children = children_;
    for (std::size_t i = 0; i < frame.nodes.size(); ++i) {
        Node& node = frame.nodes[i];
        const RectTransform::Computed parent = ParentComputed(frame, node, canvas);
        node.computed = (i == 0 || node.rect == nullptr) ? parent : node.rect->ComputeFrom(parent);
        LayoutGroup* group = Enabled(node.layout);
        if (group == nullptr)
            continue;
        children.clear();
        for (int c = node.firstChild; c >= 0; c = frame.nodes[static_cast<std::size_t>(c)].nextSibling) {
            const Node& child = frame.nodes[static_cast<std::size_t>(c)];
            if (child.rect == nullptr || (Enabled(child.element) && child.element->ignoreLayout))
                continue;
            // The child's stored rectangle still dates from before the fitters ran, so its size is
            // worked out afresh against the new parent.
            children.push_back({child.rect, child.minSize, child.preferredSize, child.flexibleSize,
                                child.rect->ComputeFrom(node.computed).rect.size});
        }
        group->Arrange(node.computed.rect.size, children);
    }
}

// Node order is paint order, and targets are recorded in that same order, which is why the
// raycasts read them backwards.
void UiFramePass::Draw(CanvasFrame& frame, const Canvas& canvas, UiBatchBuilder* builder) {
    frame.targets.clear();
    const float scale = canvas.ScaleFactor();
    const float height = screenSize_.y;
    for (Node& node : frame.nodes) {
        const UiRect screen = ToScreen(node.computed, scale, height);
        // An empty clip means unclipped. A mask narrows the clip before its own graphic is drawn,
        // so it limits that graphic as well as its descendants, and nested masks intersect.
        node.clip = node.parent >= 0 ? frame.nodes[static_cast<std::size_t>(node.parent)].clip : std::nullopt;
        if (node.mask)
            node.clip = node.clip ? node.clip->Intersect(screen) : screen;
        Graphic* graphic = Enabled(node.graphic);
        if (graphic == nullptr)
            continue;
        if (builder) {
            UiDrawContext context;
            context.rect = node.computed.rect;
            // The negative second column flips y, and the offset below is measured from the bottom
            // of the screen. With an identity mapping, a scale of 2 and a height of 1080, the
            // local point (100, 50) lands on pixel (200, 980).
            context.linear = glm::mat2(scale, 0.0f, 0.0f, -scale) * node.computed.mapping.linear;
            context.offset = {node.computed.mapping.offset.x * scale,
                              height - node.computed.mapping.offset.y * scale};
            context.alpha = node.effect.alpha;
            context.pixelsPerUnit = scale;
            // Set for every graphic, even when empty, so that the clip of the previous one does
            // not carry over.
            builder->SetClip(node.clip);
            graphic->Populate(*builder, context);
        }
        // Alpha is not consulted, so a fully transparent graphic can still be a target.
        if (graphic->raycastTarget && node.effect.blocksRaycasts && frame.receivesPointers)
            frame.targets.push_back({node.object->GetHandle(), screen, node.clip, node.computed, scale});
    }
}

// Lists hits from front to back: the last canvas drawn comes first, and within it the last graphic
// drawn.
std::vector<UiFramePass::Hit> UiFramePass::RaycastAll(glm::vec2 point) const {
    std::vector<Hit> hits;
    for (auto f = canvases_.rbegin(); f != canvases_.rend(); ++f) {
        if (!f->canvas)
            continue;
        for (auto t = f->targets.rbegin(); t != f->targets.rend(); ++t) {
            // Looked up again at query time, since the object may have been destroyed or
            // deactivated after the last Run.
            const GameObject* object = t->object.Get();
            if (object == nullptr || !object->ActiveInHierarchy() || !t->screen.Contains(point))
                continue;
            // Hits comes last because it has to invert the mapping, which the plain rectangle
            // tests avoid.
            if ((t->clip && !t->clip->Contains(point)) || !t->Hits(point, screenSize_.y))
                continue;
            hits.push_back({t->object, f->sortingOrder});
        }
    }
    return hits;
}

// Applies the same tests in the same order as RaycastAll but stops at the first hit, without
// building a list. The two must stay in step so that this equals the first entry there; with no
// hit it returns an empty handle.
Handle<GameObject> UiFramePass::Raycast(glm::vec2 point) const {
    for (auto f = canvases_.rbegin(); f != canvases_.rend(); ++f) {
        if (!f->canvas)
            continue;
        for (auto t = f->targets.rbegin(); t != f->targets.rend(); ++t) {
            const GameObject* object = t->object.Get();
            if (object == nullptr || !object->ActiveInHierarchy() || !t->screen.Contains(point))
                continue;
            if ((t->clip && !t->clip->Contains(point)) || !t->Hits(point, screenSize_.y))
                continue;
            return t->object;
        }
    }
    return {};
}

} // namespace engine
