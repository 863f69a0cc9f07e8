#pragma once
// An upright capsule (along the object's Y axis): radius and total height, caps included.

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height);

    void DeclareFields(FieldVisitor& visitor) override;

protected:
    ColliderShape MakeShape() const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
};

} // namespace engine
