/*
 * Registers the hit-zone component and hands its two links, owner and zone, to field visitors by
 * name.
 */
#include "game/characters/BodyPart.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "game/characters/BaseCharacterEntity.h"

namespace game {

QUARRION_REGISTER_COMPONENT(BodyPart)

void BodyPart::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("character", character);
    // Starts as Torso, so a visitor that writes nothing here leaves that default.
    visitor.Field("bodyType", bodyType);
}

} // namespace game
