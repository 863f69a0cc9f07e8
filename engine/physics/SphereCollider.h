#pragma once
// A sphere of a radius around its centre.

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    float Radius() const { return radius_; }
    void SetRadius(float radius);

    void DeclareFields(FieldVisitor& visitor) override;

protected:
    ColliderShape MakeShape() const override;

private:
    float radius_ = 0.5f;
};

} // namespace engine
