#pragma once
// A switch: a click flips isOn (through SetIsOn, which raises onValueChanged), and its `graphic`
// (the check mark) shows while it is on. In a ToggleGroup only one is on at a time.
// Set the state by code with SetIsOn (or SetIsOnWithoutNotify); writing `isOn` directly (as a
// document does) raises no event.

#include "engine/core/Handle.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler {
public:
    bool isOn = false;
    Handle<Graphic> graphic;
    Handle<ToggleGroup> group;
    UiEvent<bool> onValueChanged;

    bool IsOn() const { return isOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    // Joins another group (or none), leaving the old one.
    void SetGroup(ToggleGroup* newGroup);

    void OnPointerClick(PointerEventData& event) override;
    void DeclareFields(FieldVisitor& v) override;
    std::string_view TypeName() const override { return "Toggle"; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void Set(bool on, bool notify);
    void ShowGraphic();
    Handle<ToggleGroup> joined_;
};

} // namespace engine
