#include "engine/ui/CanvasGroup.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace engine {

CanvasGroup::Effect CanvasGroup::Combine(const Effect& parent) const {
    const float a = std::isfinite(alpha) ? std::clamp(alpha, 0.0f, 1.0f) : 1.0f;
    if (ignoreParentGroups)
        return {a, interactable, blocksRaycasts};
    return {parent.alpha * a, parent.interactable && interactable, parent.blocksRaycasts && blocksRaycasts};
}

CanvasGroup::Effect CanvasGroup::EffectOn(const GameObject& object) {
    // Gather from the object up, then combine from the top down.
    std::vector<const CanvasGroup*> chain;
    for (const Transform* t = &object.GetTransform(); t != nullptr; t = t->GetParent()) {
        for (const CanvasGroup* g : t->GetGameObject().GetComponents<CanvasGroup>()) {
            if (!g->IsEnabled())
                continue;
            chain.push_back(g);
        }
        if (!chain.empty() && chain.back()->ignoreParentGroups)
            break;
    }
    Effect effect;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        effect = (*it)->Combine(effect);
    return effect;
}

void CanvasGroup::DeclareFields(FieldVisitor& v) {
    v.Field("alpha", alpha);
    v.Field("interactable", interactable);
    v.Field("blocksRaycasts", blocksRaycasts);
    v.Field("ignoreParentGroups", ignoreParentGroups);
}

QUARRION_REGISTER_COMPONENT(CanvasGroup)

} // namespace engine
