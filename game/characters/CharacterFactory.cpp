/*
 * Assembles a playable character from code: the root with its controller and network components,
 * then the body hung on it. CreateNetworked makes the root and the character component, then calls
 * BuildBody, which builds the rig, the animator, the hit zones, the rag-doll and the attachment
 * points. BuildBody writes handles to what it makes into the character, which is how equipment,
 * camera and name plate code find their places later. The table kParts drives both the hit zones
 * and the rag-doll, so the two always cover the same parts.
 */
#include "game/characters/CharacterFactory.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/net/NetworkObject.h"
#include "engine/net/NetworkTransform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Ragdoll.h"
#include "engine/render/Animator.h"
#include "engine/render/CharacterRig.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/WorldLabel.h"
#include "game/characters/BodyPart.h"
#include "game/characters/CharacterAnimation.h"
#include "game/characters/CharacterHUD.h"
#include "game/characters/LocalPlayerInput.h"
#include "game/characters/PlayerCharacterEntity.h"

#include <array>
#include <glm/gtc/quaternion.hpp>

namespace game {
namespace {

using Part = engine::CharacterRig::Part;

// One row describes a rig part twice over: as a hit zone through its body type, and as a rag-doll
// body through its mass, parent and joint.
struct PartSpec {
    Part part;
    BodyPartType type;
    // Counts rows from 0, so the left lower arm names 3, the row of the left upper arm. A row
    // inserted in the middle shifts the later ones, and the numbers pointing at them must follow.
    int parent; // index into kParts, -1 for the root
    float mass;
    // A function rather than a joint value, called once for each part when a body is built; this
    // lets the table stay constexpr.
    engine::Ragdoll::Joint (*joint)();
};

// Gives the hips a default joint through the same pointer type as the other rows, so BuildBody can
// call it without a null check.
engine::Ragdoll::Joint NoJoint() {
    return {};
}

// The hit zones and rag-doll bodies, parents first. The hands ride on the forearms.
constexpr std::array<PartSpec, 11> kParts{{
    {Part::Hips, BodyPartType::Torso, -1, 12.0f, &NoJoint},
    {Part::Spine, BodyPartType::Torso, 0, 20.0f, &engine::Ragdoll::Joint::Spine},
    {Part::Head, BodyPartType::Head, 1, 5.0f, &engine::Ragdoll::Joint::Neck},
    {Part::LeftUpperArm, BodyPartType::Hand, 1, 2.5f, &engine::Ragdoll::Joint::Shoulder},
    {Part::LeftLowerArm, BodyPartType::Hand, 3, 2.0f, &engine::Ragdoll::Joint::Elbow},
    {Part::RightUpperArm, BodyPartType::Hand, 1, 2.5f, &engine::Ragdoll::Joint::Shoulder},
    {Part::RightLowerArm, BodyPartType::Hand, 5, 2.0f, &engine::Ragdoll::Joint::Elbow},
    {Part::LeftUpperLeg, BodyPartType::Leg, 0, 8.0f, &engine::Ragdoll::Joint::Hip},
    {Part::LeftLowerLeg, BodyPartType::Leg, 7, 5.0f, &engine::Ragdoll::Joint::Knee},
    {Part::RightUpperLeg, BodyPartType::Leg, 0, 8.0f, &engine::Ragdoll::Joint::Hip},
    {Part::RightLowerLeg, BodyPartType::Leg, 9, 5.0f, &engine::Ragdoll::Joint::Knee},
}};

// Eyes and a mouth on the front of the head, so a fighter's facing reads at a glance.
void AddFace(engine::Transform* head) {
    if (head == nullptr)
        return;
    const engine::Bounds box = engine::CharacterRig::PartBox(Part::Head);
    const glm::vec3 size = box.Size();
    // Lifts the features 0.004 in front of the head's box. They are 0.008 deep, so their back
    // faces meet the head's front and the rest stands out from it.
    const float front = box.max.z + 0.004f;
    // Maps a fraction of the head's height to a y value, with 0 at the chin edge of the box and 1
    // at its top. For a box from 0 to 0.5, the eyes at 0.58 come to 0.29.
    const auto at = [&](float heightFraction) { return box.min.y + size.y * heightFraction; };
    const float eyeY = at(0.58f);
    const float mouthY = at(0.28f);
    // Ten numbers make one box: the centre, the size, then the colour as red, green, blue and
    // alpha. The order is first eye, second eye, mouth, and a box added here must keep to the same
    // ten.
    const std::vector<float> boxes{
        box.Center().x - size.x * 0.2f,
        eyeY,
        front,
        size.x * 0.16f,
        size.y * 0.12f,
        0.008f,
        0.08f,
        0.08f,
        0.1f,
        1.0f,
        box.Center().x + size.x * 0.2f,
        eyeY,
        front,
        size.x * 0.16f,
        size.y * 0.12f,
        0.008f,
        0.08f,
        0.08f,
        0.1f,
        1.0f,
        box.Center().x,
        mouthY,
        front,
        size.x * 0.3f,
        size.y * 0.05f,
        0.008f,
        0.35f,
        0.14f,
        0.12f,
        1.0f,
    };
    auto face = engine::CreateGameObject("Face", head);
    auto& renderer = face->AddComponent<engine::MeshRenderer>();
    if (auto mesh = engine::MeshFactory::Boxes(boxes))
        renderer.SetMesh(engine::Mesh::Create(std::move(*mesh)));
    renderer.SetMaterial(engine::Material::Create(glm::vec4(1.0f), nullptr));
}

// Makes an empty child of the part, so whatever is attached to it later moves with that limb. A
// part the rig lacks gives an empty handle, which users must check for.
engine::Handle<engine::GameObject> Place(engine::Transform* part, const char* name) {
    if (part == nullptr)
        return {};
    return engine::CreateGameObject(name, part)->GetHandle();
}

} // namespace

// The same number gives the same look on every peer, with no colours to send. A negative number
// looks like its positive twin.
engine::CharacterSkin CharacterFactory::SkinFor(int number) {
    static constexpr std::array<glm::vec4, 8> kShirts = {
        glm::vec4{0.22f, 0.42f, 0.78f, 1.0f}, glm::vec4{0.78f, 0.24f, 0.2f, 1.0f},
        glm::vec4{0.25f, 0.62f, 0.3f, 1.0f},  glm::vec4{0.85f, 0.7f, 0.2f, 1.0f},
        glm::vec4{0.55f, 0.3f, 0.7f, 1.0f},   glm::vec4{0.2f, 0.65f, 0.7f, 1.0f},
        glm::vec4{0.9f, 0.5f, 0.2f, 1.0f},    glm::vec4{0.35f, 0.35f, 0.38f, 1.0f}};
    static constexpr std::array<glm::vec4, 4> kSkins = {
        glm::vec4{0.93f, 0.76f, 0.62f, 1.0f}, glm::vec4{0.72f, 0.53f, 0.4f, 1.0f},
        glm::vec4{0.5f, 0.35f, 0.25f, 1.0f}, glm::vec4{0.98f, 0.84f, 0.72f, 1.0f}};
    const auto index = static_cast<std::size_t>(number < 0 ? -number : number);
    engine::CharacterSkin skin;
    skin.shirt = kShirts[index % kShirts.size()];
    // Adding the count of completed shirt rounds shifts the skin by one each round, since 8 shirts
    // are a multiple of 4 skins and the pairs would otherwise repeat at once. Number 1 gives shirt
    // 1 and skin 1; number 9 gives shirt 1 and skin (1 + 9) % 4 = 2. Pairs repeat after 32
    // numbers.
    skin.skin = kSkins[(index / kShirts.size() + index) % kSkins.size()];
    return skin;
}

void CharacterFactory::BuildBody(engine::GameObject& root, BaseCharacterEntity& character,
                                 const engine::CharacterSkin& skin) {
    // The rig has to exist before the animator is built, because the animator poses the rig found
    // on the root, and before any part is asked for below.
    engine::CharacterRig& rig = engine::CharacterRig::Build(root, skin);
    character.animator = CharacterAnimation::Build(root).GetHandleAs<engine::Animator>();
    AddFace(rig.GetPart(Part::Head));

    // Hit zones, which are also the rag-doll's bodies.
    std::vector<engine::Ragdoll::Part> dollParts;
    character.bodyParts.clear();
    for (const PartSpec& spec : kParts) {
        engine::Transform* transform = rig.GetPart(spec.part);
        if (transform == nullptr)
            continue;
        engine::GameObject& object = transform->GetGameObject();
        object.SetLayer(engine::Layers::kBodyPart);
        object.SetTag(BodyPart::kTag);
        auto& zone = object.AddComponent<BodyPart>();
        // The zone points back to its character, so a hit on a limb's collider can be traced to
        // the fighter and, through bodyType, to the defense of that part.
        zone.character = character.GetHandleAs<BaseCharacterEntity>();
        zone.bodyType = spec.type;
        character.bodyParts.push_back(zone.GetHandleAs<BodyPart>());
        const engine::Bounds box = engine::CharacterRig::PartBox(spec.part);
        engine::Ragdoll::Part doll;
        doll.object = object.GetHandle();
        doll.center = box.Center();
        doll.size = box.Size();
        doll.mass = spec.mass;
        doll.parent = spec.parent;
        doll.joint = spec.joint();
        dollParts.push_back(doll);
    }
    // Set up once, after the loop, because the bodies refer to one another by index and the list
    // has to be complete.
    root.AddComponent<engine::Ragdoll>().Setup(std::move(dollParts));

    // Armour sits on the head, the chest, the forearms and the shins; weapons in the right hand.
    character.headArmorPlaceTr = Place(rig.GetPart(Part::Head), "HeadArmorPlace");
    character.torsoArmorPlaceTr = Place(rig.GetPart(Part::Spine), "TorsoArmorPlace");
    character.handLArmorPlaceTr = Place(rig.GetPart(Part::LeftLowerArm), "HandLArmorPlace");
    character.handRArmorPlaceTr = Place(rig.GetPart(Part::RightLowerArm), "HandRArmorPlace");
    character.legLArmorPlaceTr = Place(rig.GetPart(Part::LeftLowerLeg), "LegLArmorPlace");
    character.legRArmorPlaceTr = Place(rig.GetPart(Part::RightLowerLeg), "LegRArmorPlace");
    // Needs no rotation of its own: the animation keeps the right hand's +Z pointing where the
    // character looks. CharacterEquipment hangs the weapon models here.
    character.weaponTransform = Place(rig.GetPart(Part::RightHand), "WeaponHolder");

    engine::Transform& transform = root.GetTransform();
    auto pivot = engine::CreateGameObject("CameraParent", &transform);
    // A child of the root and not of the head, so the walk and idle animations do not shake the
    // view.
    pivot->GetTransform().SetLocalPosition(glm::vec3(0.0f, kEyeHeight, 0.0f));
    character.cameraParent = pivot->GetHandle();

    auto probe = engine::CreateGameObject("AutoJumpPoint", &transform);
    // Sits half a radius ahead of the root's axis along +Z, the way the character faces, and turns
    // with it.
    probe->GetTransform().SetLocalPosition(glm::vec3(0.0f, kAutoJumpProbeHeight, kRadius * 0.5f));
    character.autoJumpPointTr = probe->GetHandle();

    // The name plate: its first child holds the text.
    auto plate = engine::CreateGameObject("NickLabel", &transform);
    plate->GetTransform().SetLocalPosition(glm::vec3(0.0f, kNickHeight, 0.0f));
    plate->AddComponent<CharacterHUD>(); // turns the plate to the camera
    auto text = engine::CreateGameObject("NickText", &plate->GetTransform());
    auto& label = text->AddComponent<engine::WorldLabel>();
    label.height = 0.22f;
    label.facing = 0;
    // Hidden until other code turns it on, so a new character shows no empty name plate.
    plate->SetActive(false);
    character.nickLabel = plate->GetHandle();

    auto& audio = root.AddComponent<engine::AudioSource>();
    audio.SetPlayOnAwake(false);
    engine::AudioSpatialSettings spatial;
    spatial.spatialBlend = 1.0f;
    spatial.minDistance = 2.0f;
    spatial.maxDistance = 150.0f;
    audio.SetSpatial(spatial);
    character.audioSource = audio.GetHandleAs<engine::AudioSource>();

    character.hitEffect = engine::ResourceRef{"Prefabs/Effects/HitEffect"};
    character.hitFx = engine::ResourceRef{"Sounds/Character/Hit"};
}

engine::Handle<engine::GameObject> CharacterFactory::CreateNetworked(const glm::vec3& position,
                                                                     const glm::quat& rotation) {
    auto root = engine::CreateGameObject("Player");
    root->SetTag("Player");
    root->SetLayer(engine::Layers::kPlayer);
    root->GetTransform().SetPosition(position);
    const float yaw = glm::degrees(glm::eulerAngles(rotation)).y;
    root->GetTransform().SetRotation(glm::quat(glm::radians(glm::vec3(0.0f, yaw, 0.0f))));

    auto& controller = root->AddComponent<engine::CharacterController>();
    controller.SetRadius(kRadius);
    controller.SetHeight(kHeight);
    // Raises the centre by half the height so the root's origin lies at the feet: a height of 2
    // puts the centre at 1 and spans 0 to 2.
    controller.SetCenter(glm::vec3(0.0f, kHeight * 0.5f, 0.0f));
    controller.SetStepOffset(kStepOffset);
    controller.SetSlopeLimit(50.0f);

    root->AddComponent<engine::net::NetworkObject>();
    root->AddComponent<engine::net::NetworkTransform>();
    // The controls come before the character, so both act in the same frame; on only for the
    // local player's own character.
    root->AddComponent<LocalPlayerInput>().SetEnabled(false);
    auto& character = root->AddComponent<PlayerCharacterEntity>();
    character.characterController = controller.GetHandleAs<engine::CharacterController>();
    // Comes last because it stores its handles in the character component, which must already
    // exist. Number 0 gives every new character the first shirt and the first skin until another
    // look is applied.
    BuildBody(*root, character, SkinFor(0));
    return root;
}

} // namespace game
