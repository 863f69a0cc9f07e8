/*
 * Writes a parameter's name and value into two text labels; a label whose handle gives null is
 * skipped, and the other is still written.
 */
#include "game/hud/ParameterWeaponEntry.h"

#include "engine/core/ComponentRegistry.h"

namespace game {

QUARRION_REGISTER_COMPONENT(ParameterWeaponEntry)

void ParameterWeaponEntry::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("parameterName", parameterName);
    visitor.Field("parameterValue", parameterValue);
}

void ParameterWeaponEntry::Set(const std::string& name, const std::string& value) {
    if (engine::Text* text = parameterName.Get())
        text->text = name;
    if (engine::Text* text = parameterValue.Get())
        text->text = value;
}

} // namespace game
