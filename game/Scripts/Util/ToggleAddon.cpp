/*
 * Mirrors a toggle's state onto two lists of graphics by changing their alpha, and raises one of
 * two events for the new state. Awake settles which toggle is followed and subscribes to it; the
 * subscription lasts until OnDestroy, not merely until the component is disabled.
 */
#include "game/Scripts/Util/ToggleAddon.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace game {
namespace {

// Only alpha is written, so each graphic keeps its colour, and handles that resolve to null are
// skipped.
void SetAlpha(const std::vector<engine::Handle<engine::Graphic>>& graphics, float alpha) {
    for (const auto& handle : graphics)
        if (engine::Graphic* graphic = handle.Get())
            graphic->color.a = alpha;
}

} // namespace

QUARRION_REGISTER_COMPONENT(ToggleAddon)

void ToggleAddon::Awake() {
    if (!linkedToggle)
        if (auto* own = GetGameObject().GetComponent<engine::Toggle>())
            linkedToggle = own->GetHandleAs<engine::Toggle>();
    if (engine::Toggle* toggle = linkedToggle.Get()) {
        const engine::Handle<ToggleAddon> self = GetHandleAs<ToggleAddon>();
        listener_ = toggle->onValueChanged.AddListener([self](bool on) {
            if (ToggleAddon* live = self.Get())
                live->OnToggleChanged(on);
        });
    }
}

// With no toggle, both lists stay at alpha 1; with one, enabling also raises the event for its
// current state.
void ToggleAddon::OnEnable() {
    SetAlpha(additionalDirectGraphics, 1.0f);
    SetAlpha(additionalReverseGraphics, 1.0f);
    if (engine::Toggle* toggle = linkedToggle.Get())
        OnToggleChanged(toggle->IsOn());
}

void ToggleAddon::OnDestroy() {
    // An id of 0 means that Awake never subscribed.
    if (engine::Toggle* toggle = linkedToggle.Get(); toggle != nullptr && listener_ != 0)
        toggle->onValueChanged.RemoveListener(listener_);
}

void ToggleAddon::OnToggleChanged(bool isOn) {
    SetAlpha(additionalDirectGraphics, isOn ? 1.0f : 0.0f);
    SetAlpha(additionalReverseGraphics, isOn ? 0.0f : 1.0f);
    if (isOn)
        onChangeTrueEvent.Invoke();
    else
        onChangeFalseEvent.Invoke();
}

void ToggleAddon::DeclareFields(engine::FieldVisitor& v) {
    v.Field("linkedToggle", linkedToggle);
    v.Field("additionalDirectGraphics", additionalDirectGraphics);
    v.Field("additionalReverseGraphics", additionalReverseGraphics);
}

} // namespace game
