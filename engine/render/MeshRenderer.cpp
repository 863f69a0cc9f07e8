/*
 * Builds a simple mesh from the component's shape fields and keeps a process-wide list of live
 * renderers. On waking, a mesh that was set beforehand wins over the fields; otherwise the fields
 * pick a MeshFactory shape, whose data becomes a Mesh, and one material is made from colour and
 * texture if the list is empty. The constructor and destructor keep the list current, and it holds
 * plain pointers without owning them.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/TextureCache.h"

#include <algorithm>

namespace engine {

QUARRION_REGISTER_COMPONENT(MeshRenderer)

namespace {
std::vector<MeshRenderer*>& Registry() {
    static std::vector<MeshRenderer*> renderers;
    return renderers;
}
} // namespace

MeshRenderer::MeshRenderer() {
    Registry().push_back(this);
}

MeshRenderer::~MeshRenderer() {
    std::erase(Registry(), this);
}

const std::vector<MeshRenderer*>& MeshRenderer::All() {
    return Registry();
}

MeshData& MeshRenderer::EditMeshData() {
    if (!m_mesh)
        m_mesh = std::make_shared<Mesh>();
    return m_mesh->EditData();
}

Material& MeshRenderer::GetMaterial() {
    // An empty first slot replaces the whole list, so materials for later sub-meshes are dropped
    // too.
    if (materials.empty() || !materials.front())
        materials.assign(1, std::make_shared<Material>());
    return *materials.front();
}

Bounds MeshRenderer::WorldBounds() const {
    if (!m_mesh)
        return {};
    return m_mesh->LocalBounds().Transformed(GetTransform().LocalToWorld());
}

void MeshRenderer::Awake() {
    if (m_mesh || shape.empty())
        return;
    const glm::vec3 s = glm::max(size, glm::vec3(0.0f));
    MeshData data;
    if (shape == "Box")
        data = MeshFactory::Box(s);
    else if (shape == "Sphere")
        data = MeshFactory::Sphere(0.5f * std::max({s.x, s.y, s.z}));
    else if (shape == "Quad")
        data = MeshFactory::Quad(s.x, s.y);
    else if (shape == "Boxes") {
        std::string error;
        std::optional<MeshData> built = MeshFactory::Boxes(boxes, &error);
        if (!built) {
            log::Warning("render", "{}: \"boxes\" ignored: {}", GetGameObject().GetName(), error);
            return;
        }
        if (built->Empty()) {
            log::Warning("render", "{}: shape \"Boxes\" without boxes; nothing to draw",
                         GetGameObject().GetName());
            return;
        }
        data = std::move(*built);
    } else {
        log::Warning("render", "{}: unknown mesh shape '{}'", GetGameObject().GetName(), shape);
        return;
    }
    // Reached only with a built shape; the early returns above leave m_mesh null, so WorldBounds
    // stays invalid.
    m_mesh = Mesh::Create(std::move(data));
    std::shared_ptr<Texture> tex;
    if (!texture.name.empty())
        tex = TextureCache::Load(texture.name);
    if (materials.empty())
        materials.push_back(Material::Create(color, tex));
}

void MeshRenderer::DeclareFields(FieldVisitor& v) {
    v.Field("shape", shape);
    v.Field("size", size);
    v.Field("color", color);
    v.Field("texture", texture);
    v.Field("boxes", boxes);
}

} // namespace engine
