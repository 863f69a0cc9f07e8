#pragma once
// The lobby's level bar: the player's level in decimal, the experience "{0} / {1}" (experience
// within the level and what the level needs, ExpCalc::GetNextExp) and the bar at their ratio
// (0 when the need is not above 0). It reads the profile when it starts (UpdatePlayerExp); the
// lobby is entered again after every match. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Handle.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <string_view>

namespace game {

class PlayerInfoView : public engine::Component {
public:
    static constexpr std::string_view kExperienceKey = "{0} / {1}";

    engine::Handle<engine::Text> levelText;
    engine::Handle<engine::Text> experienceText;
    engine::Handle<engine::Slider> experienceSlider;

    void UpdatePlayerExp();

    void DeclareFields(engine::FieldVisitor& visitor) override;
    std::string_view TypeName() const override { return "PlayerInfoView"; }

protected:
    void Start() override { UpdatePlayerExp(); }
};

} // namespace game
