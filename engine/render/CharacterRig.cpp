/*
 * Builds a humanoid of boxes from a table: each row becomes a child object pivoting at its joint,
 * and rows with a region also get a mesh and materials. Build copies the same boxes into one
 * merged body mesh, whose vertices carry the number of their slot. The slot list ties that number
 * back to a part and sub-mesh, and PartDrawnWithBody tells whether a part's renderer still matches
 * what was merged. The materials belong to the rig and are shared by its parts, so a new skin
 * recolours the figure without rebuilding a mesh.
 */
#include "engine/render/CharacterRig.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>

namespace engine {

QUARRION_REGISTER_COMPONENT(CharacterRig)

namespace {

// Chooses a part's main material; None marks a bare attachment point without a mesh.
enum class Region { None, Skin, Shirt, Trousers };

// One row of the body table. Rows must follow the order of Part, because a Part is cast straight
// to a row index, and a parent must come before its children, because Build looks up the parent
// object while creating the child.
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
// Measured from the knee: the shoe spans y -0.45 to -0.35, so with the knee at 0.45 its sole rests
// at 0. It is shifted along +Z to make the toes stick out in front.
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

namespace {
std::vector<CharacterRig*>& Registry() {
    static std::vector<CharacterRig*> rigs;
    return rigs;
}

// A slot number is not a part number, although there are 13 of each. The hands have no slot and
// the shoes have their own at the end, so LeftUpperLeg is part 9 but slot 7.
constexpr std::array<CharacterRig::BodySlot, CharacterRig::kBodySlots> kSlots = {{
    {P::Hips, 0},
    {P::Spine, 0},
    {P::Head, 0},
    {P::LeftUpperArm, 0},
    {P::LeftLowerArm, 0},
    {P::RightUpperArm, 0},
    {P::RightLowerArm, 0},
    {P::LeftUpperLeg, 0},
    {P::LeftLowerLeg, 0},
    {P::RightUpperLeg, 0},
    {P::RightLowerLeg, 0},
    {P::LeftLowerLeg, 1},
    {P::RightLowerLeg, 1},
}};
} // namespace

CharacterRig::CharacterRig() {
    Registry().push_back(this);
    m_bodyMaterial->name = "Body";
}

CharacterRig::~CharacterRig() {
    std::erase(Registry(), this);
}

const std::vector<CharacterRig*>& CharacterRig::All() {
    return Registry();
}

const std::array<CharacterRig::BodySlot, CharacterRig::kBodySlots>& CharacterRig::BodySlots() {
    return kSlots;
}

bool CharacterRig::PartDrawnWithBody(const MeshRenderer& renderer, Part part) const {
    const auto i = static_cast<std::size_t>(part);
    // Meshes are compared by identity, so a different mesh of the same shape counts as changed.
    // The stored mesh is null for the hands and before Build has run.
    if (i >= kPartCount || !m_partMeshes[i] || renderer.GetMesh() != m_partMeshes[i] ||
        renderer.materials.empty())
        return false;
    // The merged body is drawn with a single material, so one sub-mesh that differs in texture or
    // render state rules out the whole part. Colour is left out of the test: a tinted part still
    // qualifies.
    for (const auto& m : renderer.materials)
        if (!m || m->Transparent() || m->alphaCutoff > 0.0f ||
            m->mainTexture != m_bodyMaterial->mainTexture || !m->lit || m->doubleSided)
            return false;
    return true;
}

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
    // The shoe reaches below and in front of the shin, taking the box's bottom from -0.4 down to
    // -0.45 and its front from 0.065 to 0.16.
    if (s.foot)
        b.Encapsulate(Bounds::FromMinMax(kFootCenter - kFootSize * 0.5f, kFootCenter + kFootSize * 0.5f));
    return b;
}

CharacterRig& CharacterRig::Build(GameObject& root, const CharacterSkin& skin) {
    // Building again would add a second set of children under the same root.
    if (CharacterRig* existing = root.GetComponent<CharacterRig>()) {
        existing->ApplySkin(skin);
        return *existing;
    }
    CharacterRig& rig = root.AddComponent<CharacterRig>();
    MeshData whole;
    whole.name = "Body";
    // Appends the part's last sub-mesh to the body, so it must run right after that box is added.
    // `first` is where the box's vertices begin in the part. Indices are rebased to match: with
    // 100 vertices already in the body and `first` at 24, index 26 becomes 102. Positions stay
    // relative to the part's joint, since each part is placed by its own object.
    const auto addSlot = [&whole](const MeshData& part, std::size_t first, std::size_t slot) {
        const auto offset = static_cast<std::uint32_t>(whole.positions.size());
        const std::vector<std::uint32_t>& indices = part.submeshes.back();
        for (std::size_t v = first; v < part.positions.size(); ++v) {
            whole.positions.push_back(part.positions[v]);
            whole.normals.push_back(part.normals[v]);
            whole.uv.push_back(part.uv[v]);
            whole.parts.push_back(static_cast<float>(slot));
        }
        for (std::uint32_t index : indices)
            whole.submeshes[0].push_back(offset + index - static_cast<std::uint32_t>(first));
    };
    for (std::size_t i = 0; i < kPartCount; ++i) {
        const PartSpec& spec = kParts[i];
        // The parent's row has already been handled, so its handle is in m_parts by now.
        Transform* parent = spec.parent < 0 ? &root.GetTransform()
                                            : rig.GetPart(kParts[static_cast<std::size_t>(spec.parent)].part);
        Handle<GameObject> h = CreateGameObject(std::string(spec.name), parent);
        rig.m_parts[i] = h;
        GameObject* part = h.Get();
        if (part == nullptr)
            continue;
        // Parts take the root's layer so that a camera's culling mask treats them like the root.
        part->SetLayer(root.GetLayer());
        part->GetTransform().SetLocalPosition(spec.pivot);
        if (spec.region == Region::None)
            continue;
        MeshData data;
        data.name = std::string(spec.name);
        MeshFactory::AppendBox(data, spec.boxCenter, spec.boxSize);
        // Taken before the shoe is appended, as this count is the index of the shoe's first
        // vertex.
        const std::size_t bodyVertices = data.positions.size();
        for (std::size_t s = 0; s < kBodySlots; ++s)
            if (kSlots[s].part == spec.part && kSlots[s].submesh == 0)
                addSlot(data, 0, s);
        auto& mr = part->AddComponent<MeshRenderer>();
        const std::shared_ptr<Material>& body = spec.region == Region::Skin    ? rig.m_skinMaterial
                                                : spec.region == Region::Shirt ? rig.m_shirtMaterial
                                                                               : rig.m_trousersMaterial;
        mr.materials.push_back(body);
        if (spec.foot) {
            // The shoe goes into sub-mesh 1, so its material has to be the second in the list.
            MeshFactory::AppendBox(data, kFootCenter, kFootSize, glm::vec4(1), 1);
            mr.materials.push_back(rig.m_shoesMaterial);
            for (std::size_t s = 0; s < kBodySlots; ++s)
                if (kSlots[s].part == spec.part && kSlots[s].submesh == 1)
                    addSlot(data, bodyVertices, s);
        }
        // The move gives the data away, so both addSlot passes have to come before it.
        rig.m_partMeshes[i] = Mesh::Create(std::move(data));
        mr.SetMesh(rig.m_partMeshes[i]);
    }
    rig.m_bodyMesh = Mesh::Create(std::move(whole));
    // The renderers hold the rig's own materials, so colours set now reach all the parts made
    // above.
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
    // "Torso" is accepted as a second name for the Spine part.
    if (name == "Torso")
        name = "Spine";
    for (std::size_t i = 0; i < kPartCount; ++i)
        if (kParts[i].name == name)
            return GetPart(kParts[i].part);
    return nullptr;
}

std::vector<MeshRenderer*> CharacterRig::Renderers() const {
    std::vector<MeshRenderer*> out;
    // Destroyed parts, and parts whose renderer was removed, are skipped, so a position in the
    // result cannot be used as a Part.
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
    // Stored in the skin as well, so that Skin() reports the texture in use after a direct call.
    m_skin.texture = texture;
    // The body material has to change together with the others: PartDrawnWithBody compares their
    // textures and would turn down every part if they differed.
    for (Material* m : {m_skinMaterial.get(), m_shirtMaterial.get(), m_trousersMaterial.get(),
                        m_shoesMaterial.get(), m_bodyMaterial.get()})
        m->mainTexture = texture;
}

} // namespace engine
