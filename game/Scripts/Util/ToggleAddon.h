#pragma once
// Extra graphics driven by a toggle (its own unless linkedToggle is set): on shows the direct
// graphics and hides the reverse ones (alpha 1 / 0), off the opposite, then onChangeTrueEvent or
// onChangeFalseEvent is raised. When enabled it first makes every graphic fully visible and then
// applies the toggle's state.

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Handle.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiEvent.h"

#include <vector>

namespace game {

class ToggleAddon : public engine::Component {
public:
    engine::Handle<engine::Toggle> linkedToggle;
    std::vector<engine::Handle<engine::Graphic>> additionalDirectGraphics;
    std::vector<engine::Handle<engine::Graphic>> additionalReverseGraphics;
    engine::UiEvent<> onChangeTrueEvent;
    engine::UiEvent<> onChangeFalseEvent;

    void OnToggleChanged(bool isOn);

    void DeclareFields(engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    engine::UiEvent<bool>::ListenerId listener_ = 0;
};

} // namespace game
