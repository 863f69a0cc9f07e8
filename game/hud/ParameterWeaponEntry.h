#pragma once
// One weapon parameter of the respawn menu: its name ("Damage") and its value ("21").

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

class ParameterWeaponEntry : public engine::Component {
public:
    engine::Handle<engine::Text> parameterName;
    engine::Handle<engine::Text> parameterValue;

    void Set(const std::string& name, const std::string& value);

    void DeclareFields(engine::FieldVisitor& visitor) override;
    std::string_view TypeName() const override { return "ParameterWeaponEntry"; }
};

} // namespace game
