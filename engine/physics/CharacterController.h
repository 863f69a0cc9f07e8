#pragma once
// A walking capsule moved by Move(motion): collide-and-slide against everything solid that its
// layer collides with (its own object and children excepted), stepping onto ledges up to
// stepOffset and refusing slopes steeper than slopeLimit. It does not fall by itself: the game
// applies gravity through Move. Disabled, it neither collides nor moves, and setting the transform
// teleports it. Its capsule lives on the object's layer, so triggers see it and queries whose mask
// holds that layer hit it. The capsule is upright and unscaled; center is in world orientation.

#include "engine/physics/CharacterMotor.h"
#include "engine/physics/Collider.h"

#include <cstdint>

namespace engine {

class CharacterController : public Collider {
public:
    using Flags = CharacterMotor::CollisionFlags;

    // Moves by `motion` (world units) and answers what it touched (CharacterMotor::CollisionFlags).
    std::uint32_t Move(glm::vec3 motion);

    bool IsGrounded() const { return grounded_; }
    std::uint32_t CollisionFlags() const { return flags_; }
    // Of the last Move: distance moved over the frame time.
    glm::vec3 Velocity() const { return velocity_; }

    float Radius() const { return settings_.radius; }
    void SetRadius(float radius);
    float Height() const { return settings_.height; }
    void SetHeight(float height);
    float SkinWidth() const { return settings_.skinWidth; }
    void SetSkinWidth(float width);
    float StepOffset() const { return settings_.stepOffset; }
    void SetStepOffset(float offset);
    float SlopeLimit() const { return settings_.slopeLimit; }
    void SetSlopeLimit(float degrees);

    void DeclareFields(FieldVisitor& visitor) override;

protected:
    ColliderShape MakeShape() const override;
    bool IsCharacter() const override { return true; }
    void OnDisable() override;

private:
    CharacterMotor::Settings settings_;
    bool grounded_ = false;
    std::uint32_t flags_ = 0;
    glm::vec3 velocity_{0.0f};
};

} // namespace engine
