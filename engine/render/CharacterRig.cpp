#include "engine/render/CharacterRig.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

QUARRION_REGISTER_COMPONENT(CharacterRig)

namespace {

enum class Region { None, Skin, Shirt, Trousers };

struct PartSpec {
    CharacterRig::Part part;
    std::string_view name;
    int parent;          // index into the table, -1 = the root
    glm::vec3 pivot;     // relative to the parent's pivot
    glm::vec3 boxCenter; // relative to the own pivot
    glm::vec3 boxSize;
    Region region;
    bool foot; // the lower legs carry a shoe as a second sub-mesh
};

using P = CharacterRig::Part;
constexpr glm::vec3 kFootCenter{0, -0.4f, 0.04f};
constexpr glm::vec3 kFootSize{0.14f, 0.1f, 0.24f};
// Heights (world, standing): hips 0.95, pelvis 0.87-1.03, torso 1.03-1.53, head 1.53-1.80,
// shoulders 1.49, hands 0.90, knees 0.45, soles 0.
constexpr PartSpec kParts[CharacterRig::kPartCount] = {
    {P::Hips, "Hips", -1, {0, 0.95f, 0}, {0, 0, 0}, {0.34f, 0.16f, 0.2f}, Region::Trousers, false},
    {P::Spine, "Spine", 0, {0, 0.08f, 0}, {0, 0.25f, 0}, {0.4f, 0.5f, 0.22f}, Region::Shirt, false},
    {P::Head, "Head", 1, {0, 0.5f, 0}, {0, 0.135f, 0}, {0.24f, 0.27f, 0.24f}, Region::Skin, false},
    {P::LeftUpperArm,
     "LeftUpperArm",
     1,
     {-0.26f, 0.46f, 0},
     {0, -0.14f, 0},
     {0.12f, 0.3f, 0.12f},
     Region::Shirt,
     false},
    {P::LeftLowerArm,
     "LeftLowerArm",
     3,
     {0, -0.29f, 0},
     {0, -0.13f, 0},
     {0.1f, 0.27f, 0.1f},
     Region::Skin,
     false},
    {P::LeftHand, "LeftHand", 4, {0, -0.3f, 0}, {}, {}, Region::None, false},
    {P::RightUpperArm,
     "RightUpperArm",
     1,
     {0.26f, 0.46f, 0},
     {0, -0.14f, 0},
     {0.12f, 0.3f, 0.12f},
     Region::Shirt,
     false},
    {P::RightLowerArm,
     "RightLowerArm",
     6,
     {0, -0.29f, 0},
     {0, -0.13f, 0},
     {0.1f, 0.27f, 0.1f},
     Region::Skin,
     false},
    {P::RightHand, "RightHand", 7, {0, -0.3f, 0}, {}, {}, Region::None, false},
    {P::LeftUpperLeg,
     "LeftUpperLeg",
     0,
     {-0.1f, -0.06f, 0},
     {0, -0.22f, 0},
     {0.15f, 0.44f, 0.15f},
     Region::Trousers,
     false},
    {P::LeftLowerLeg,
     "LeftLowerLeg",
     9,
     {0, -0.44f, 0},
     {0, -0.2f, 0},
     {0.13f, 0.4f, 0.13f},
     Region::Trousers,
     true},
    {P::RightUpperLeg,
     "RightUpperLeg",
     0,
     {0.1f, -0.06f, 0},
     {0, -0.22f, 0},
     {0.15f, 0.44f, 0.15f},
     Region::Trousers,
     false},
    {P::RightLowerLeg,
     "RightLowerLeg",
     11,
     {0, -0.44f, 0},
     {0, -0.2f, 0},
     {0.13f, 0.4f, 0.13f},
     Region::Trousers,
     true},
};

} // namespace

std::string_view CharacterRig::PartName(Part part) {
    const auto i = static_cast<std::size_t>(part);
    return i < kPartCount ? kParts[i].name : std::string_view{};
}

glm::vec3 CharacterRig::RestPosition(Part part) {
    const auto i = static_cast<std::size_t>(part);
    return i < kPartCount ? kParts[i].pivot : glm::vec3(0);
}

Bounds CharacterRig::PartBox(Part part) {
    const auto i = static_cast<std::size_t>(part);
    if (i >= kPartCount || kParts[i].region == Region::None)
        return {};
    const PartSpec& s = kParts[i];
    Bounds b = Bounds::FromMinMax(s.boxCenter - s.boxSize * 0.5f, s.boxCenter + s.boxSize * 0.5f);
    if (s.foot)
        b.Encapsulate(Bounds::FromMinMax(kFootCenter - kFootSize * 0.5f, kFootCenter + kFootSize * 0.5f));
    return b;
}

CharacterRig& CharacterRig::Build(GameObject& root, const CharacterSkin& skin) {
    if (CharacterRig* existing = root.GetComponent<CharacterRig>()) {
        existing->ApplySkin(skin);
        return *existing;
    }
    CharacterRig& rig = root.AddComponent<CharacterRig>();
    for (std::size_t i = 0; i < kPartCount; ++i) {
        const PartSpec& spec = kParts[i];
        Transform* parent = spec.parent < 0 ? &root.GetTransform()
                                            : rig.GetPart(kParts[static_cast<std::size_t>(spec.parent)].part);
        Handle<GameObject> h = CreateGameObject(std::string(spec.name), parent);
        rig.m_parts[i] = h;
        GameObject* part = h.Get();
        if (part == nullptr)
            continue;
        part->SetLayer(root.GetLayer());
        part->GetTransform().SetLocalPosition(spec.pivot);
        if (spec.region == Region::None)
            continue;
        MeshData data;
        data.name = std::string(spec.name);
        MeshFactory::AppendBox(data, spec.boxCenter, spec.boxSize);
        auto& mr = part->AddComponent<MeshRenderer>();
        const std::shared_ptr<Material>& body = spec.region == Region::Skin    ? rig.m_skinMaterial
                                                : spec.region == Region::Shirt ? rig.m_shirtMaterial
                                                                               : rig.m_trousersMaterial;
        mr.materials.push_back(body);
        if (spec.foot) {
            MeshFactory::AppendBox(data, kFootCenter, kFootSize, glm::vec4(1), 1);
            mr.materials.push_back(rig.m_shoesMaterial);
        }
        mr.SetMesh(Mesh::Create(std::move(data)));
    }
    rig.ApplySkin(skin);
    return rig;
}

Transform* CharacterRig::GetPart(Part part) const {
    const auto i = static_cast<std::size_t>(part);
    if (i >= kPartCount)
        return nullptr;
    GameObject* go = m_parts[i].Get();
    return go ? &go->GetTransform() : nullptr;
}

Transform* CharacterRig::FindPart(std::string_view name) const {
    if (name == "Torso")
        name = "Spine";
    for (std::size_t i = 0; i < kPartCount; ++i)
        if (kParts[i].name == name)
            return GetPart(kParts[i].part);
    return nullptr;
}

std::vector<MeshRenderer*> CharacterRig::Renderers() const {
    std::vector<MeshRenderer*> out;
    for (const auto& h : m_parts)
        if (GameObject* go = h.Get())
            if (auto* mr = go->GetComponent<MeshRenderer>())
                out.push_back(mr);
    return out;
}

void CharacterRig::ApplySkin(const CharacterSkin& skin) {
    m_skin = skin;
    m_skinMaterial->color = skin.skin;
    m_shirtMaterial->color = skin.shirt;
    m_trousersMaterial->color = skin.trousers;
    m_shoesMaterial->color = skin.shoes;
    SetMainTexture(skin.texture);
}

void CharacterRig::SetMainTexture(std::shared_ptr<Texture> texture) {
    m_skin.texture = texture;
    for (Material* m :
         {m_skinMaterial.get(), m_shirtMaterial.get(), m_trousersMaterial.get(), m_shoesMaterial.get()})
        m->mainTexture = texture;
}

} // namespace engine
