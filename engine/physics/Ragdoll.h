#pragma once
// Turns a tree of part objects under this object into a rag-doll. Each part gets a Rigidbody and a
// BoxCollider (reused when it already has them; its own layer and tag stay, so the colliders serve
// as hit zones), and a joint to its parent part. The rag-doll is either
//   - animated (SetSimulated(false), the start): every body kinematic, following its part's
//     transform; rays and sweeps hit the parts;
//   - simulated (SetSimulated(true)): Bullet moves the bodies from their current pose, with the
//     velocities the animation gave them, and writes the part transforms.
// Bodies that come to rest fall asleep within about a second and cost nothing until touched.
//
// The parts of one rag-doll never touch each other. They share a collision group with the
// character controllers on this object, so a character's own capsule never pushes its rag-doll
// (the controller also ignores its own children when it moves); rag-dolls of different characters
// collide with each other and with the world.
//
// The parts' pose when the rag-doll is built is the rest pose of its joints, and the pose it goes
// back to when it stops being simulated, before the animation takes over again. Disabling the
// component (or destroying the object) takes the bodies and joints out of the world in any state;
// the colliders stay as static hit zones.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <cstddef>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace engine {

class GameObject;
class Rigidbody;

class Ragdoll : public Component {
public:
    enum class JointKind {
        ConeTwist, // swings in a cone about the axis and twists about it
        Hinge,     // turns about the axis only, between lowerLimit and upperLimit
    };

    // How a part hangs from its parent. Anchor and axis are in the part's own space.
    struct Joint {
        JointKind kind = JointKind::ConeTwist;
        glm::vec3 anchor{0.0f}; // where it hangs; by default its origin (a bone's pivot)
        // Cone-twist: the twist axis, by default from the anchor toward the part's box centre (along
        // the limb). Hinge: the axis it turns about (right-handed), by default the part's X axis.
        glm::vec3 axis{0.0f};
        float swingLimit = 30.0f; // cone-twist: degrees off the axis
        float twistLimit = 20.0f; // cone-twist: degrees about the axis
        float lowerLimit = 0.0f;  // hinge: degrees, relative to the rest pose
        float upperLimit = 120.0f;

        // Humanoid defaults, for a character standing along +Y and facing +Z with its parts unturned.
        static Joint Spine();    // cone-twist, 20 degrees swing, 15 twist
        static Joint Neck();     // cone-twist, 35 degrees swing, 30 twist
        static Joint Shoulder(); // cone-twist, 75 degrees swing, 40 twist
        static Joint Elbow();    // hinge about -X: a hanging forearm bends forward, up to 140 degrees
        static Joint Hip();      // cone-twist, 50 degrees swing, 15 twist
        static Joint Knee();     // hinge about +X: a hanging shin bends backward, up to 140 degrees

        void DeclareFields(FieldVisitor& visitor);
    };

    struct Part {
        Handle<GameObject> object;        // this object or one below it
        glm::vec3 center{0.0f};           // the box, in the part's own space
        glm::vec3 size{0.2f, 0.2f, 0.2f}; // full extents
        float mass = 1.0f;                // kilograms
        int parent = -1;                  // index of the parent part; -1 for a root (the hips)
        Joint joint;                      // to the parent (unused for a root)

        void DeclareFields(FieldVisitor& visitor);
    };

    // Builds the rag-doll from `parts`, animated. The first part receives Push. Returns false (and
    // logs why, keeping the rag-doll it had) for an empty list, a part whose object is missing, not
    // under this object or listed twice, a parent index out of range or in a loop, or a size, mass,
    // anchor, axis or limit that is not a usable number.
    bool Setup(std::vector<Part> parts);
    const std::vector<Part>& Parts() const { return parts_; }
    std::size_t PartCount() const { return parts_.size(); }
    // The body of part `index` (null when out of range or not built).
    Rigidbody* PartBody(std::size_t index) const;

    // false: animated (kinematic, following the transforms); true: simulated by physics.
    void SetSimulated(bool simulated);
    bool IsSimulated() const { return simulated_; }
    // An instant change of velocity of the first part's body (a blast); nothing while animated.
    void Push(const glm::vec3& velocityChange);
    // Simulated, and every body asleep.
    bool IsAsleep() const;

    void DeclareFields(FieldVisitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    // What a part's joint needs at run time, in its body's frame (unscaled).
    struct Rest {
        glm::vec3 localPosition{0.0f}; // the part's local pose when the rag-doll was built
        glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 anchor{0.0f};
        glm::vec3 axis{1.0f, 0.0f, 0.0f};
        glm::vec3 parentPosition{0.0f}; // the parent's body pose in the part's body frame
        glm::quat parentRotation{1.0f, 0.0f, 0.0f, 0.0f};
        std::uint32_t joint = 0; // world id
        std::uint64_t serial = 0;
    };

    bool Validate(const std::vector<Part>& parts) const;
    void Build();
    void Teardown();
    void CaptureRest();
    void ConnectJoints();
    void RemoveJoints();
    void ApplyMode();
    void SetCapsuleGroup(std::uint32_t group);
    GameObject* PartObject(std::size_t index) const;
    static std::uint32_t NextGroup();

    std::vector<Part> parts_;
    std::vector<Rest> rest_;
    std::vector<Handle<Rigidbody>> bodies_;
    bool built_ = false;
    bool simulated_ = false;
    std::uint32_t group_ = NextGroup(); // shared by the parts' bodies and the capsule
};

} // namespace engine
