#pragma once
// A box: size (full extents) around its centre.

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    glm::vec3 Size() const { return size_; }
    void SetSize(glm::vec3 size);

    void DeclareFields(FieldVisitor& visitor) override;

protected:
    ColliderShape MakeShape() const override;

private:
    glm::vec3 size_{1.0f};
};

} // namespace engine
