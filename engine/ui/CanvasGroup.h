#pragma once
// Fades and locks a whole branch of the interface: alpha multiplies every graphic below; with
// interactable off no widget below reacts (it still catches pointers); with blocksRaycasts off the
// branch lets pointers through to what lies beneath. Groups combine down the hierarchy (alphas
// multiply, the switches must all be on) until a group with ignoreParentGroups.

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    struct Effect {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    // The combined effect of the enabled groups on an object and its ancestors.
    static Effect EffectOn(const GameObject& object);
    // This group's effect on top of its parents' (used by the frame pass walking down).
    Effect Combine(const Effect& parent) const;

    void DeclareFields(FieldVisitor& v) override;
    std::string_view TypeName() const override { return "CanvasGroup"; }
};

} // namespace engine
