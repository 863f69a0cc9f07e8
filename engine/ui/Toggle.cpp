/*
 * Keeps the on state, its check graphic and the membership of a group in step. `group` is the
 * wanted group and `joined_` the one last joined; LateUpdate compares them and calls SetGroup when
 * the field was written directly.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
    ToggleGroup* g = group.Get();
    if (on == isOn)
        return;
    // Stored before the group is told: the others are switched off and raise their events first,
    // then this toggle raises its own. Switching off never calls the group, so this does not
    // recurse.
    isOn = on;
    ShowGraphic();
    if (on && g != nullptr)
        g->NotifyToggleOn(*this);
    if (notify)
        onValueChanged.Invoke(isOn);
}

void Toggle::SetGroup(ToggleGroup* newGroup) {
    if (ToggleGroup* old = joined_.Get())
        old->Unregister(*this);
    group = newGroup != nullptr ? newGroup->GetHandleAs<ToggleGroup>() : Handle<ToggleGroup>();
    joined_ = group;
    // An inactive toggle only remembers the group; OnEnable registers it later.
    if (newGroup != nullptr && IsActiveAndEnabled()) {
        newGroup->Register(*this);
        if (isOn)
            newGroup->NotifyToggleOn(*this);
    }
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsInteractable())
        return;
    // In a group that needs one toggle on, a click does not turn the one that is on off.
    if (const ToggleGroup* g = group.Get(); isOn && g != nullptr && !g->allowSwitchOff)
        return;
    SetIsOn(!isOn);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group.Get()) {
        g->Register(*this);
        joined_ = group;
        if (isOn)
            g->NotifyToggleOn(*this);
    }
    ShowGraphic();
}

void Toggle::OnDisable() {
    // Leaves through joined_, since `group` may already point elsewhere.
    if (ToggleGroup* g = joined_.Get())
        g->Unregister(*this);
    Selectable::OnDisable();
}

void Toggle::LateUpdate() {
    if (group != joined_)
        SetGroup(group.Get()); // the field was changed directly
    ShowGraphic();
    Selectable::LateUpdate();
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get())
        g->SetEnabled(isOn);
}

void Toggle::DeclareFields(FieldVisitor& v) {
    Selectable::DeclareFields(v);
    v.Field("isOn", isOn);
    v.Field("graphic", graphic);
    v.Field("group", group);
}

QUARRION_REGISTER_COMPONENT(Toggle)

} // namespace engine
