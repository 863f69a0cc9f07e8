#pragma once
// A dotted progress bar on a slider: whenever the slider's value is set, the first
// (number of dots x value) dots, truncated, are shown and the rest hidden.

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Slider.h"

#include <vector>

namespace game {

class SliderDots : public engine::Component {
public:
    std::vector<engine::Handle<engine::GameObject>> loadProgressPoints;

    // Dots shown for a value: count x value, truncated, within 0..count.
    static int ShownDots(std::size_t count, float value);
    void Apply(float value);

    void DeclareFields(engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnDestroy() override;
    // Values set without notification show up at the end of the frame.
    void LateUpdate() override;

private:
    engine::Handle<engine::Slider> slider_;
    engine::UiEvent<float>::ListenerId listener_ = 0;
    float shownValue_ = -1.0f;
};

} // namespace game
