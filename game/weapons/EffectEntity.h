#pragma once
// An effect object that removes itself lifeTime seconds after it starts.

#include "engine/core/Component.h"

namespace game {

class EffectEntity : public engine::Component {
public:
    float lifeTime = 2.0f;

    void DeclareFields(engine::FieldVisitor& visitor) override;
    std::string_view TypeName() const override { return "EffectEntity"; }

protected:
    void Start() override;
};

} // namespace game
