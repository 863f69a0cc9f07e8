#pragma once
// The main camera's controller while it rides the local character's view pivot. The view is first
// person: the camera sits just behind and to the right of the pivot (the eyes), a few centimetres
// away, and a sphere test keeps it out of walls when the pivot comes near one; in the sniper scope
// it moves beside the pivot (straight to its right). Every frame, after all other updates:
//
//   1. reach and direction: the sniper's (sideways) or the normal ones; the wanted point is the
//      pivot's transform applied to direction x reach;
//   2. a sphere (radius 0.2) swept from the pivot toward it: on a hit the camera goes to the hit
//      point pushed out by the radius along the surface;
//   3. otherwise a line test: blocked, the distance is 0.87 of the hit's (at least minMagnitude)
//      and the camera jumps there; free, it eases back out to the reach (frame time x 100 of the
//      way a frame);
//   4. the camera's local rotation eases back to rest (frame time x 5 of the way), which undoes
//      a shot's recoil kick.
//
// It works only while the camera is parented to the pivot it was set up on and no full-screen
// menu of the match is open. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/physics/Layers.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {
class Transform;
}

namespace game {

class PlayerCameraEntity : public engine::Component {
public:
    static constexpr float kBlockedFraction = 0.87f;
    static constexpr float kGlideRate = 100.0f;
    static constexpr float kRestRate = 5.0f;

    engine::LayerMask layer =
        engine::Layers::Bit(engine::Layers::kDefault); // what the camera must not pass through
    glm::vec3 initLocalCameraPos{0.05f, 0.0f, -0.05f}; // from the pivot at set-up: right eye, just behind
    glm::vec3 parentPos{0.0f, 1.6f, 0.0f};             // the pivot from the character at set-up (eye height)
    float minMagnitude = 0.01f;
    float maxMagnitude = 0.0707107f; // = |initLocalCameraPos|: first person

    // The camera on `pivot` (a character's view pivot), placed for set-up. The camera's object
    // must be the component's own.
    void Bind(engine::Transform& pivot);
    // Set-up once parented: camera and pivot at their set-up places, rest rotation, directions.
    void Init();
    void TurnSniperMode(bool value);

    bool SniperMode() const { return _sniperMode; }
    float Distance() const { return _distance; }
    float MaxSniperMagnitude() const { return _maxSniperMagnitude; }
    glm::vec3 ToLocalCameraDir() const { return _toLocalCameraDir; }
    // Parented to the pivot it was set up on.
    bool IsBound() const;

    std::string_view TypeName() const override { return "PlayerCameraEntity"; }
    void DeclareFields(engine::FieldVisitor& visitor) override;

protected:
    void LateUpdate() override;

private:
    bool _sniperMode = false;
    float _maxSniperMagnitude = 0.0f;
    glm::vec3 _toSniperCameraDir{1.0f, 0.0f, 0.0f};
    float _distance = 0.0f;
    glm::vec3 _toLocalCameraDir{0.0f, 0.0f, -1.0f};
    glm::quat _quaternionLocal{1.0f, 0.0f, 0.0f, 0.0f};
    float _sphericalPhysicRadius = 0.2f;
    engine::Handle<engine::GameObject> _parent;
};

} // namespace game
