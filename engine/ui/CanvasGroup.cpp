/*
 * Works out how faded and locked an object is by climbing from its transform to the root and
 * combining groups on the way back down, so each group applies on top of what its ancestors gave.
 * An object without an enabled group passes its parent's effect on unchanged, and past the root
 * the default effect applies.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace engine {

CanvasGroup::Effect CanvasGroup::Combine(const Effect& parent) const {
    // A NaN would pass through clamp and spoil the product for the whole branch, so a non-finite
    // alpha counts as 1. An alpha of 0.5 under a parent effect of 0.5 gives 0.25.
    const float a = std::isfinite(alpha) ? std::clamp(alpha, 0.0f, 1.0f) : 1.0f;
    if (ignoreParentGroups)
        return {a, interactable, blocksRaycasts};
    return {parent.alpha * a, parent.interactable && interactable, parent.blocksRaycasts && blocksRaycasts};
}

namespace {
// The effect on the object at `t`: its own enabled group over its parent's effect (none above a
// group that ignores its parents).
CanvasGroup::Effect EffectAt(const Transform* t) {
    if (t == nullptr)
        return {};
    const CanvasGroup* group = nullptr;
    for (const auto& c : t->GetGameObject().Components())
        if (const auto* g = dynamic_cast<const CanvasGroup*>(c.get());
            g != nullptr && g->IsEnabled() && !g->IsDestroying()) {
            group = g;
            break;
        }
    if (group == nullptr)
        return EffectAt(t->GetParent());
    if (group->ignoreParentGroups)
        return group->Combine({});
    return group->Combine(EffectAt(t->GetParent()));
}
} // namespace

CanvasGroup::Effect CanvasGroup::EffectOn(const GameObject& object) {
    return EffectAt(&object.GetTransform());
}

void CanvasGroup::DeclareFields(FieldVisitor& v) {
    v.Field("alpha", alpha);
    v.Field("interactable", interactable);
    v.Field("blocksRaycasts", blocksRaycasts);
    v.Field("ignoreParentGroups", ignoreParentGroups);
}

QUARRION_REGISTER_COMPONENT(CanvasGroup)

} // namespace engine
