#pragma once
// A humanoid built of boxes under a root object, 1.8 m tall standing on the root's y = 0, facing
// the root's +Z. Every part is a child object named as a rig names its bones, with its pivot at the
// joint, so rotating a part swings it about that joint:
//
//   Hips ─ Spine ─ Head
//        │       ├ LeftUpperArm ─ LeftLowerArm ─ LeftHand
//        │       └ RightUpperArm ─ RightLowerArm ─ RightHand   (weapons hang here)
//        ├ LeftUpperLeg ─ LeftLowerLeg
//        └ RightUpperLeg ─ RightLowerLeg
//
// The hands are empty attachment points; every other part carries a MeshRenderer (hit zones,
// rag-doll and animator move the part objects; the game hides and tints parts through these
// renderers). The renderer draws the whole body in one call from the rig's body mesh, each part
// placed by its object and tinted by its renderer's material, as long as the part still has the
// mesh and opaque materials it was built with; a part whose renderer was changed is drawn on its
// own.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Bounds.h"
#include "engine/render/CharacterSkin.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <array>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class MeshRenderer;
class Transform;

class CharacterRig : public Component {
public:
    static constexpr float kHeight = 1.8f;
    CharacterRig();
    ~CharacterRig() override;

    enum class Part {
        Hips,
        Spine,
        Head,
        LeftUpperArm,
        LeftLowerArm,
        LeftHand,
        RightUpperArm,
        RightLowerArm,
        RightHand,
        LeftUpperLeg,
        LeftLowerLeg,
        RightUpperLeg,
        RightLowerLeg,
    };
    static constexpr std::size_t kPartCount = 13;
    static std::string_view PartName(Part part);

    // Builds the parts under `root` and puts a CharacterRig on it. A root that already has a rig
    // keeps it and only takes the new skin.
    static CharacterRig& Build(GameObject& root, const CharacterSkin& skin = {});

    // Null when the part has been destroyed (or the rig was not built).
    Transform* GetPart(Part part) const;
    // A part by its name ("RightHand"); null when unknown.
    Transform* FindPart(std::string_view name) const;
    // The parts' renderers, in part order (hands have none).
    std::vector<MeshRenderer*> Renderers() const;

    void ApplySkin(const CharacterSkin& skin);
    const CharacterSkin& Skin() const { return m_skin; }
    // Sets the main texture of every body material (null: colours only).
    void SetMainTexture(std::shared_ptr<Texture> texture);
    // Rest pose of a part relative to its parent, as built.
    static glm::vec3 RestPosition(Part part);
    // The part's box in its own space (about its joint), for hit and rag-doll colliders; the lower
    // legs' boxes include the feet. Invalid for the hands, which have no body.
    static Bounds PartBox(Part part);

    // The body in one draw: slot s of the body mesh (MeshData::parts) is sub-mesh `submesh` of the
    // renderer on `part` (the lower legs' shoes are slots of their own).
    struct BodySlot {
        Part part;
        std::size_t submesh;
    };
    static constexpr std::size_t kBodySlots = 13;
    static const std::array<BodySlot, kBodySlots>& BodySlots();
    const std::shared_ptr<Mesh>& BodyMesh() const { return m_bodyMesh; }
    // Untinted, with the skin's texture: the slots' colours come from the parts' materials.
    const std::shared_ptr<Material>& BodyMaterial() const { return m_bodyMaterial; }
    // True while the part's renderer draws what the rig built (its own mesh, opaque materials
    // without a cut-off, the body's texture), so the body draw can stand in for it.
    bool PartDrawnWithBody(const MeshRenderer& renderer, Part part) const;
    // Every live rig, in creation order.
    static const std::vector<CharacterRig*>& All();

    std::string_view TypeName() const override { return "CharacterRig"; }

private:
    std::array<Handle<GameObject>, kPartCount> m_parts{};
    std::array<std::shared_ptr<Mesh>, kPartCount> m_partMeshes{}; // as built
    std::shared_ptr<Mesh> m_bodyMesh;
    std::shared_ptr<Material> m_bodyMaterial = std::make_shared<Material>();
    CharacterSkin m_skin;
    std::shared_ptr<Material> m_skinMaterial = std::make_shared<Material>();
    std::shared_ptr<Material> m_shirtMaterial = std::make_shared<Material>();
    std::shared_ptr<Material> m_trousersMaterial = std::make_shared<Material>();
    std::shared_ptr<Material> m_shoesMaterial = std::make_shared<Material>();
};

} // namespace engine
