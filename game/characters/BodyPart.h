#pragma once
// A hit zone of a character: the component on each of its hit colliders (tag "BodyPart", layer
// "BodyPart"), naming the character it belongs to and which part it is.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/data/BodyPartType.h"

namespace game {

class BaseCharacterEntity;

class BodyPart : public engine::Component {
public:
    static constexpr const char* kTag = "BodyPart";
    static constexpr const char* kLayer = "BodyPart";

    engine::Handle<BaseCharacterEntity> character;
    BodyPartType bodyType = BodyPartType::Torso;

    void DeclareFields(engine::FieldVisitor& visitor) override;
    std::string_view TypeName() const override { return "BodyPart"; }
};

} // namespace game
