/*
 * Keeps a list of the live canvases and works out their scale, size and drawing order from one
 * shared screen size. The constructor and destructor maintain the list, and RootsInDrawOrder
 * filters and sorts it anew on each call.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
std::vector<Canvas*>& Registry() {
    // Made on first use, so it is ready even for a canvas constructed during static
    // initialisation.
    static std::vector<Canvas*> all;
    return all;
}
glm::vec2 g_screenSize{1280.0f, 720.0f};
} // namespace

Canvas::Canvas() {
    Registry().push_back(this);
}

Canvas::~Canvas() {
    std::erase(Registry(), this);
}

const std::vector<Canvas*>& Canvas::All() {
    return Registry();
}

glm::vec2 Canvas::ScreenSize() {
    return g_screenSize;
}

void Canvas::SetScreenSize(glm::vec2 size) {
    // A size such as 0 x 0 is ignored and the last good one stays.
    if (std::isfinite(size.x) && std::isfinite(size.y) && size.x >= 1.0f && size.y >= 1.0f)
        g_screenSize = size;
}

float Canvas::ScaleFactor() const {
    if (const CanvasScaler* scaler = GetGameObject().GetComponent<CanvasScaler>();
        scaler != nullptr && scaler->IsEnabled())
        return scaler->ScaleFactorFor(g_screenSize);
    return 1.0f;
}

// A 1920 x 1080 screen at scale factor 1.5 gives 1280 x 720.
glm::vec2 Canvas::Size() const {
    return g_screenSize / ScaleFactor();
}

// A disabled canvas above counts as well, so disabling a parent does not turn its children into
// roots.
bool Canvas::IsRoot() const {
    for (const Transform* t = GetTransform().GetParent(); t != nullptr; t = t->GetParent())
        if (t->GetGameObject().GetComponent<Canvas>() != nullptr)
            return false;
    return true;
}

std::vector<Canvas*> Canvas::RootsInDrawOrder() {
    std::vector<Canvas*> roots;
    RootsInDrawOrder(roots);
    return roots;
}

void Canvas::RootsInDrawOrder(std::vector<Canvas*>& roots) {
    roots.clear();
    for (Canvas* c : Registry())
        if (c->IsActiveAndEnabled() && c->IsRoot())
            roots.push_back(c);
    // Insertion sort: stable (equal orders keep creation order), and unlike std::stable_sort it
    // needs no scratch memory; there are only ever a handful of root canvases.
    for (std::size_t i = 1; i < roots.size(); ++i) {
        Canvas* c = roots[i];
        std::size_t j = i;
        // The strict comparison stops at equal orders; with >= they would swap and lose their
        // creation order.
        for (; j > 0 && roots[j - 1]->sortingOrder > c->sortingOrder; --j)
            roots[j] = roots[j - 1];
        roots[j] = c;
    }
}

void Canvas::DeclareFields(FieldVisitor& v) {
    v.Field("renderMode", renderMode);
    v.Field("sortingOrder", sortingOrder);
    v.Field("receivesPointers", receivesPointers);
}

QUARRION_REGISTER_COMPONENT(Canvas)

} // namespace engine
