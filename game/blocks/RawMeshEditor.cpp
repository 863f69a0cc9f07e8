/*
 * Copies a renderer's mesh into editable lists and builds a mesh back from them. Export remembers
 * the mesh object as well as its data, and Import refills that same object, or a new one if
 * nothing was captured. Import checks sizes and indices before it changes anything, so a refusal
 * leaves mesh, counter and renderer as they were.
 */
#include "game/blocks/RawMeshEditor.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"

#include <fmt/format.h>

namespace game {

QUARRION_REGISTER_COMPONENT(RawMeshEditor)

bool RawMeshEditor::Export() {
    auto* renderer = GetGameObject().GetComponent<engine::MeshRenderer>();
    if (!renderer || !renderer->GetMesh()) {
        engine::log::Warning("blocks", "RawMeshEditor: {} has no mesh to export", GetGameObject().GetName());
        return false;
    }
    mesh = renderer->GetMesh();
    const engine::MeshData& data = mesh->Data();
    pos = data.positions;
    normal = data.normals;
    uv = data.uv;
    // Cleared first, so a mesh without sub-meshes leaves an empty list and not the triangles of an
    // earlier export.
    triangles.clear();
    if (!data.submeshes.empty()) {
        triangles.reserve(data.submeshes[0].size());
        for (auto i : data.submeshes[0])
            triangles.push_back(static_cast<int>(i));
    }
    return true;
}

bool RawMeshEditor::Import() {
    auto* renderer = GetGameObject().GetComponent<engine::MeshRenderer>();
    if (!renderer) {
        engine::log::Warning("blocks", "RawMeshEditor: {} has no MeshRenderer", GetGameObject().GetName());
        return false;
    }
    // Normals and UVs may be absent, but otherwise need one entry per vertex. Four positions, four
    // normals, no UVs and six indices pass; five indices fail.
    const bool sizesFit = (normal.empty() || normal.size() == pos.size()) &&
                          (uv.empty() || uv.size() == pos.size()) && triangles.size() % 3 == 0;
    bool indicesFit = true;
    for (int i : triangles)
        indicesFit = indicesFit && i >= 0 && static_cast<std::size_t>(i) < pos.size();
    if (!sizesFit || !indicesFit) {
        engine::log::Warning("blocks",
                             "RawMeshEditor: {} lists do not make a mesh ({} vertices, {} normals, {} uv, {} "
                             "triangle indices)",
                             GetGameObject().GetName(), pos.size(), normal.size(), uv.size(),
                             triangles.size());
        return false;
    }
    // Counted only after the checks, so a refused import uses up no number. Starting from 0, the
    // first mesh is named "1".
    ++index;
    if (!mesh)
        mesh = std::make_shared<engine::Mesh>();
    engine::MeshData data;
    data.name = fmt::format("{0}", index);
    data.positions = pos;
    data.normals = normal;
    data.uv = uv;
    data.submeshes.assign(1, {});
    data.submeshes[0].reserve(triangles.size());
    for (int i : triangles)
        data.submeshes[0].push_back(static_cast<std::uint32_t>(i));
    mesh->SetData(std::move(data));
    renderer->SetMesh(mesh);
    return true;
}

void RawMeshEditor::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("pos", pos);
    visitor.Field("normal", normal);
    visitor.Field("uv", uv);
    visitor.Field("triangles", triangles);
    visitor.Field("index", index);
}

} // namespace game
