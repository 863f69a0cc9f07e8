/*
 * Builds a temporary character rig, reads the boxes of the first two sub-meshes of each part that
 * has a mesh, and destroys the rig again. The boxes are stored by value, so a RigFit stays usable
 * after the rig and a scratch engine are gone. Body and Shoe then look them up by part.
 */
#include "tools/model-gen/RigFit.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

#include <memory>

namespace modelgen {

namespace {

// The bounds of one sub-mesh (the first is the body, a second one a lower leg's shoe).
engine::Bounds SubmeshBounds(const engine::MeshData& data, std::size_t submesh) {
    engine::Bounds bounds;
    if (submesh >= data.submeshes.size())
        return bounds;
    for (const std::uint32_t index : data.submeshes[submesh])
        if (index < data.positions.size()) {
            // The first usable point starts a zero-size box, so the extents of a default Bounds
            // never count.
            if (!bounds.valid)
                bounds = engine::Bounds::FromMinMax(data.positions[index], data.positions[index]);
            else
                bounds.Encapsulate(data.positions[index]);
        }
    return bounds;
}

} // namespace

RigFit RigFit::Measure() {
    // Declared before everything else so that it is destroyed last, after the flush below has used
    // the engine.
    std::unique_ptr<engine::Engine> scratch;
    if (!engine::Engine::HasCurrent())
        scratch = std::make_unique<engine::Engine>();
    RigFit fit;
    engine::GameObject& root = *engine::CreateGameObject("RigFit");
    const engine::CharacterRig& rig = engine::CharacterRig::Build(root);
    for (std::size_t i = 0; i < engine::CharacterRig::kPartCount; ++i) {
        const engine::Transform* part = rig.GetPart(static_cast<engine::CharacterRig::Part>(i));
        const auto* renderer =
            part != nullptr ? part->GetGameObject().GetComponent<engine::MeshRenderer>() : nullptr;
        if (renderer != nullptr && renderer->GetMeshData() != nullptr) {
            fit.m_bodies[i] = SubmeshBounds(*renderer->GetMeshData(), 0);
            fit.m_shoes[i] = SubmeshBounds(*renderer->GetMeshData(), 1);
        }
    }
    engine::Destroy(root);
    // Flushing here removes the rig before returning, which matters when the scene belongs to the
    // caller.
    engine::Engine::Current().FlushDestroyed();
    return fit;
}

// An out-of-range part gets the static invalid box instead of reading past the array.
const engine::Bounds& RigFit::Body(engine::CharacterRig::Part part) const {
    static const engine::Bounds kNone{};
    const auto i = static_cast<std::size_t>(part);
    return i < m_bodies.size() ? m_bodies[i] : kNone;
}

const engine::Bounds& RigFit::Shoe(engine::CharacterRig::Part part) const {
    static const engine::Bounds kNone{};
    const auto i = static_cast<std::size_t>(part);
    return i < m_shoes.size() ? m_shoes[i] : kNone;
}

} // namespace modelgen
