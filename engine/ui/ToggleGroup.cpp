/*
 * Holds handles to the enabled toggles that joined and switches the others off when one reports
 * that it is on. The rule behind allowSwitchOff is applied in Toggle's click handler, not here.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Toggle.h"

#include <algorithm>

namespace engine {

void ToggleGroup::Register(Toggle& toggle) {
    const Handle<Toggle> h = toggle.GetHandleAs<Toggle>();
    // Registering twice is harmless, so a toggle gets one entry.
    if (std::find(toggles_.begin(), toggles_.end(), h) == toggles_.end())
        toggles_.push_back(h);
}

void ToggleGroup::Unregister(Toggle& toggle) {
    std::erase(toggles_, toggle.GetHandleAs<Toggle>());
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle) {
    std::erase_if(toggles_, [](const Handle<Toggle>& h) { return !h; });
    // SetIsOn raises events, and a listener that changes toggles_ would invalidate the loop's
    // iterators. Each handle is resolved again on its turn, in case its toggle is gone by then.
    const auto copy = toggles_; // listeners may join or leave
    for (const Handle<Toggle>& h : copy)
        if (Toggle* t = h.Get(); t != nullptr && t != &toggle && t->IsOn())
            t->SetIsOn(false);
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(),
                       [](const Handle<Toggle>& h) { return h && h->IsOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const Handle<Toggle>& h : toggles_)
        if (Toggle* t = h.Get(); t != nullptr && t->IsOn())
            out.push_back(t);
    return out;
}

// Ignores allowSwitchOff, so it can leave none on.
void ToggleGroup::SetAllTogglesOff() {
    const auto copy = toggles_;
    for (const Handle<Toggle>& h : copy)
        if (Toggle* t = h.Get())
            t->SetIsOn(false);
}

void ToggleGroup::DeclareFields(FieldVisitor& v) {
    v.Field("allowSwitchOff", allowSwitchOff);
}

QUARRION_REGISTER_COMPONENT(ToggleGroup)

} // namespace engine
