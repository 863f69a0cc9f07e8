#pragma once
// Makes its toggles exclusive: turning one on turns the others off. With allowSwitchOff a player
// may also turn the one that is on off (leaving none on); without it a click on the toggle that is
// on does nothing (code may still turn it off). Toggles join by pointing their `group` at it.

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Handle.h"

#include <vector>

namespace engine {

class Toggle;

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    // Turns every other toggle of the group off (with their onValueChanged).
    void NotifyToggleOn(Toggle& toggle);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const; // those that are on
    void SetAllTogglesOff();

    void DeclareFields(FieldVisitor& v) override;
    std::string_view TypeName() const override { return "ToggleGroup"; }

private:
    std::vector<Handle<Toggle>> toggles_;
};

} // namespace engine
