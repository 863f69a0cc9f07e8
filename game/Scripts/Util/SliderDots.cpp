/*
 * Maps a slider's value to a number of visible dots. Awake finds the slider on the same object,
 * subscribes to its change event and applies the current value; LateUpdate then compares the value
 * with the last one applied, which catches changes that raised no event.
 */
#include "game/Scripts/Util/SliderDots.h"

#include "engine/core/ComponentRegistry.h"

#include <algorithm>
#include <cmath>

namespace game {

QUARRION_REGISTER_COMPONENT(SliderDots)

int SliderDots::ShownDots(std::size_t count, float value) {
    // With 5 dots, 0.5 gives 2.5 and shows 2; the clamp keeps values outside 0..1 within the list.
    const float n = std::trunc(static_cast<float>(count) * value);
    return static_cast<int>(std::clamp(n, 0.0f, static_cast<float>(count)));
}

void SliderDots::Apply(float value) {
    shownValue_ = value;
    const int shown = ShownDots(loadProgressPoints.size(), value);
    for (std::size_t i = 0; i < loadProgressPoints.size(); ++i)
        if (engine::GameObject* dot = loadProgressPoints[i].Get())
            dot->SetActive(static_cast<int>(i) < shown);
}

void SliderDots::Awake() {
    engine::Slider* slider = GetGameObject().GetComponent<engine::Slider>();
    if (slider == nullptr)
        return;
    slider_ = slider->GetHandleAs<engine::Slider>();
    const engine::Handle<SliderDots> self = GetHandleAs<SliderDots>();
    listener_ = slider->onValueChanged.AddListener([self](float value) {
        // The listener holds a handle, not this, so a late call finds null.
        if (SliderDots* live = self.Get())
            live->Apply(value);
    });
    Apply(slider->Value());
}

void SliderDots::LateUpdate() {
    if (engine::Slider* slider = slider_.Get(); slider != nullptr && slider->Value() != shownValue_)
        Apply(slider->Value());
}

void SliderDots::OnDestroy() {
    if (engine::Slider* slider = slider_.Get(); slider != nullptr && listener_ != 0)
        slider->onValueChanged.RemoveListener(listener_);
}

void SliderDots::DeclareFields(engine::FieldVisitor& v) {
    v.Field("loadProgressPoints", loadProgressPoints);
}

} // namespace game
