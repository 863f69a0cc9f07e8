/*
 * Builds and presents one frame. The lighting is gathered once; then each camera fills a queue
 * with the character bodies and meshes it can see, sorts it by pass and distance, draws it with
 * the sky slotted in before the blended entries, and ends with the particles and labels. The
 * queue, body list, skip list, face runs and world batch are members reused as scratch space, so
 * their contents hold only for the camera or mesh being drawn. Bodies are queued before single
 * meshes, because that step decides which part renderers the mesh loop skips. Overlays, screenshot
 * and present follow once, after the last camera.
 */
#include "engine/render/RenderSubsystem.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Animator.h"
#include "engine/render/Atmosphere.h"
#include "engine/render/Camera.h"
#include "engine/render/CharacterRig.h"
#include "engine/render/CharacterWalkCycle.h"
#include "engine/render/Frustum.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/WorldLabel.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/matrix.hpp>
#include <glm/vector_relational.hpp>

namespace engine {

// m_target reads m_owned, so m_owned has to stay declared ahead of it in the class: members are
// initialised in declaration order, not in the order written here.
RenderSubsystem::RenderSubsystem(Engine& engine, std::unique_ptr<Renderer> renderer)
    : m_engine(engine), m_owned(renderer ? std::move(renderer) : std::make_unique<NullRenderer>()),
      m_target(m_owned.get()) {
    Join();
}

// m_owned stays null here, so destroying this object leaves the caller's renderer alone.
RenderSubsystem::RenderSubsystem(Engine& engine, Renderer& renderer) : m_engine(engine), m_target(&renderer) {
    Join();
}

// Shared by both constructors. Each name is registered only when it is absent, so a second
// subsystem, or a type that registered itself, does not register it twice.
void RenderSubsystem::Join() {
    // Documents name these types; make sure a static link keeps their registrations.
    ComponentRegistry& registry = ComponentRegistry::Instance();
    if (!registry.Contains("Animator"))
        registry.Register<Animator>("Animator");
    if (!registry.Contains("Atmosphere"))
        registry.Register<Atmosphere>("Atmosphere");
    if (!registry.Contains("Camera"))
        registry.Register<Camera>("Camera");
    if (!registry.Contains("Light"))
        registry.Register<Light>("Light");
    if (!registry.Contains("MeshRenderer"))
        registry.Register<MeshRenderer>("MeshRenderer");
    if (!registry.Contains("CharacterRig"))
        registry.Register<CharacterRig>("CharacterRig");
    if (!registry.Contains("CharacterWalkCycle"))
        registry.Register<CharacterWalkCycle>("CharacterWalkCycle");
    if (!registry.Contains("ParticleSystem"))
        registry.Register<ParticleSystem>("ParticleSystem");
    if (!registry.Contains("WorldLabel"))
        registry.Register<WorldLabel>("WorldLabel");
    m_engine.AddSubsystem(*this);
}

RenderSubsystem::~RenderSubsystem() {
    m_engine.RemoveSubsystem(*this);
}

// A new request replaces an earlier one, finished or still waiting.
void RenderSubsystem::RequestScreenshot(std::filesystem::path path, std::uint64_t frame) {
    m_screenshot.emplace(std::move(path), frame);
}

std::uint64_t RenderSubsystem::AddOverlayPass(OverlayPass pass) {
    // Ids count up from 1 and are not handed out again after a removal, so an old id cannot remove
    // a newer pass.
    const std::uint64_t id = m_nextOverlayId++;
    m_overlays.emplace_back(id, std::move(pass));
    return id;
}

// An id that is not in the list removes nothing.
void RenderSubsystem::RemoveOverlayPass(std::uint64_t id) {
    std::erase_if(m_overlays, [id](const auto& entry) { return entry.first == id; });
}

// Appends to m_queue without clearing it, so the caller empties the queue first. Each rig with at
// least one shown part and a box that meets the view becomes one opaque entry that points into
// m_bodies.
void RenderSubsystem::QueueBodies(const Camera& cam, const Frustum& frustum, const RenderView& view) {
    m_bodies.clear();
    m_drawnWithBodies.clear();
    const auto& slots = CharacterRig::BodySlots();
    for (const CharacterRig* rig : CharacterRig::All()) {
        if (!rig->IsActiveAndEnabled() || !rig->BodyMesh() || !rig->BodyMesh()->IsValid())
            continue;
        Body body;
        body.rig = rig;
        Bounds bounds;
        std::size_t shown = 0;
        for (std::size_t s = 0; s < slots.size(); ++s) {
            body.parts[s] = glm::mat4(0.0f); // unseen
            const Transform* part = rig->GetPart(slots[s].part);
            const MeshRenderer* mr = part ? part->GetGameObject().GetComponent<MeshRenderer>() : nullptr;
            if (mr == nullptr || !rig->PartDrawnWithBody(*mr, slots[s].part))
                continue; // drawn on its own, if at all
            // Listed before the visibility tests and before culling, so the mesh loop passes over
            // this part even when the whole body is culled. Such a body counts as one culled item,
            // not one per part.
            m_drawnWithBodies.push_back(mr);
            if (!mr->IsActiveAndEnabled() || !cam.DrawsLayer(mr->GetGameObject().GetLayer()))
                continue;
            body.parts[s] = part->LocalToWorld();
            // A part with fewer materials than the slot's submesh index falls back to its last
            // one: submesh 2 with two materials reads index 1.
            body.colors[s] = mr->materials[std::min(slots[s].submesh, mr->materials.size() - 1)]->color;
            bounds.Encapsulate(mr->GetMesh()->LocalBounds().Transformed(body.parts[s]));
            ++shown;
        }
        if (shown == 0)
            continue;
        if (!frustum.Intersects(bounds)) {
            m_target->CountCulled();
            continue;
        }
        const glm::vec3 eye = view.camera.position;
        // Clamping the eye to the box gives the box's nearest point, so the distance is 0 when the
        // eye is inside. With the eye at x = 0 and a box from 3 to 5 on that axis, the offset is 3
        // and adds 9 to the squared distance.
        const glm::vec3 to = glm::clamp(eye, bounds.min, bounds.max) - eye;
        // The index is the size of m_bodies before the push below, so the two pushes must stay in
        // this order. The model matrix is identity because the part matrices already lead to world
        // space.
        m_queue.push_back({nullptr, glm::mat4(1.0f), glm::dot(to, to), kOpaquePass,
                           static_cast<std::int32_t>(m_bodies.size())});
        m_bodies.push_back(body);
    }
    // RenderFrame looks renderers up here with a binary search, which needs sorted order.
    std::sort(m_drawnWithBodies.begin(), m_drawnWithBodies.end());
}

bool RenderSubsystem::FacingRuns(const Mesh& mesh, const glm::mat4& model, glm::vec3 eye) {
    // In the mesh's own space, a group can only be seen when the eye is in front of the nearest
    // place its faces could be (over the mesh's box).
    if (mesh.SubmeshCount() != 1)
        return false;
    const Bounds& box = mesh.LocalBounds();
    const glm::vec3 local = glm::vec3(glm::inverse(model) * glm::vec4(eye, 1.0f));
    m_runs.clear();
    for (const FaceGroup& group : mesh.Data().faceGroups) {
        const glm::vec3 n = group.normal;
        // Picks the box corner lying least far along the normal: min where a component is
        // positive, max elsewhere. For normal (0, 1, 0) and a box from y = 0 to 16 that is y = 0,
        // so an eye at local y = -1 drops the group and one at y = 5 keeps it. The small margin
        // keeps groups whose plane the eye is just touching.
        const glm::vec3 nearest = glm::mix(box.max, box.min, glm::vec3(glm::greaterThan(n, glm::vec3(0.0f))));
        if (group.indexCount == 0 || glm::dot(local, n) <= glm::dot(nearest, n) - 1e-4f)
            continue;
        // x is the first index and y the count: a run (0, 36) followed by a group of 12 starting
        // at 36 becomes (0, 48). Only the last run is compared, so groups merge when they are
        // neighbours in list order too.
        if (!m_runs.empty() && m_runs.back().x + m_runs.back().y == group.firstIndex)
            m_runs.back().y += group.indexCount; // next to the last one: one call
        else
            m_runs.emplace_back(group.firstIndex, group.indexCount);
    }
    // An empty list would look like the draw call that passes no runs and gets the whole mesh, so
    // a run of zero length stands for drawing nothing.
    if (m_runs.empty())
        m_runs.emplace_back(0u, 0u); // nothing faces the camera
    return true;
}

// One transparent material puts the whole renderer in the blended pass. A cut-out does not end the
// search, since a later material may still be transparent. Null materials are ignored, and a
// renderer with nothing else counts as opaque.
std::uint8_t RenderSubsystem::PassOf(const MeshRenderer& renderer) {
    std::uint8_t pass = kOpaquePass;
    for (const auto& m : renderer.materials) {
        if (!m)
            continue;
        if (m->Transparent())
            return kBlendedPass;
        if (m->alphaCutoff > 0.0f)
            pass = kCutoutPass;
    }
    return pass;
}

void RenderSubsystem::OnRender() {
    // Done once, outside the camera loop, so every camera of the frame sees the particles at the
    // same moment.
    ParticleSystem::SimulateAll(Time::Get().DeltaTime());
    RenderFrame();
}

void RenderSubsystem::RenderFrame() {
    Renderer& r = *m_target;
    Camera::SetScreenSize(r.FramebufferSize());
    r.BeginFrame();

    Lighting lighting;
    lighting.ambient = m_settings.ambient;
    lighting.fog = m_settings.fog;
    lighting.fogColor = m_settings.fogColor;
    lighting.fogStart = m_settings.fogStart;
    lighting.fogEnd = m_settings.fogEnd;
    // With no light and darkWithoutLight off, the light values keep the defaults of Lighting.
    if (const Light* light = Light::Main()) {
        lighting.lightDirection = light->Direction();
        lighting.lightColor = glm::vec3(light->color);
        lighting.lightIntensity = light->intensity;
    } else if (m_settings.darkWithoutLight) {
        lighting.lightIntensity = 0.0f;
    }

    const Atmosphere* atmosphere = Atmosphere::Main();
    if (atmosphere != nullptr) {
        const auto finite = [](float v) { return std::isfinite(v); };
        // An atmosphere overrides the fog switch and distances of the settings. A NaN or infinite
        // distance turns the fog off.
        lighting.fog = atmosphere->fog && finite(atmosphere->fogStart) && finite(atmosphere->fogEnd);
        lighting.fogStart = atmosphere->fogStart;
        lighting.fogEnd = atmosphere->fogEnd;
        lighting.skyHorizon = glm::clamp(atmosphere->horizonColor, glm::vec3(0.0f), glm::vec3(1.0f));
        lighting.skyZenith = glm::clamp(atmosphere->zenithColor, glm::vec3(0.0f), glm::vec3(1.0f));
    }

    Camera::AllCameras(m_cameras);
    // The loop below then does nothing, but overlays, screenshot and present still run.
    if (m_cameras.empty()) {
        RenderView sky; // nothing looks at the scene: show the sky alone
        sky.camera.screenSize = r.FramebufferSize();
        r.BeginView(sky);
    }
    for (const Camera* cam : m_cameras) {
        RenderView view;
        view.camera = cam->View();
        view.clearColor = cam->backgroundColor;
        // SolidColor clears colour and depth, Nothing clears neither, and any other flag clears
        // depth alone, which leaves the picture of earlier cameras in place.
        view.clearColorBuffer = cam->clearFlags == Camera::ClearFlags::SolidColor;
        view.clearDepthBuffer = cam->clearFlags != Camera::ClearFlags::Nothing;
        view.lighting = lighting;
        // The sky is enabled only for a camera that clears colour, so one layered over another
        // does not paint over it. Fog takes the horizon colour first, then the camera's
        // background, and the settings' own fog colour only when neither applies.
        if (atmosphere != nullptr) {
            view.lighting.sky = view.clearColorBuffer;
            view.lighting.fogColor = lighting.skyHorizon;
            view.clearColor = glm::vec4(lighting.skyHorizon, 1.0f);
        } else if (m_settings.fogColorFromSky) {
            view.lighting.fogColor = glm::vec3(cam->backgroundColor);
        }
        r.BeginView(view);

        // What the camera sees, by pass: opaque front to back (near surfaces hide far ones before
        // their pixels are shaded), cut-outs, then the sky behind them, then blended surfaces back to
        // front.
        const Frustum frustum = Frustum::FromViewProjection(view.camera.ViewProjection());
        m_queue.clear();
        QueueBodies(*cam, frustum, view);
        for (const MeshRenderer* mr : MeshRenderer::All()) {
            const std::shared_ptr<Mesh>& mesh = mr->GetMesh();
            if (!mesh || !mr->IsActiveAndEnabled() || !cam->DrawsLayer(mr->GetGameObject().GetLayer()))
                continue;
            if (std::binary_search(m_drawnWithBodies.begin(), m_drawnWithBodies.end(), mr))
                continue;
            const glm::mat4 model = mr->GetTransform().LocalToWorld();
            const Bounds bounds = mesh->LocalBounds().Transformed(model);
            if (!frustum.Intersects(bounds)) {
                r.CountCulled();
                continue;
            }
            // Opaque by the nearest point of their box (the chunk around the camera first), blended
            // by their centre.
            const std::uint8_t pass = PassOf(*mr);
            const glm::vec3 eye = view.camera.position;
            const glm::vec3 to =
                (pass == kBlendedPass ? bounds.Center() : glm::clamp(eye, bounds.min, bounds.max)) - eye;
            m_queue.push_back({mr, model, glm::dot(to, to), pass, -1});
        }
        // The pass decides first, then the distance. Opaque entries at 9 and 4 and blended ones at
        // 4 and 9 come out as opaque 4, 9, then blended 9, 4. Squared distances sort the same as
        // real ones and save the square root.
        std::sort(m_queue.begin(), m_queue.end(), [](const Queued& a, const Queued& b) {
            if (a.pass != b.pass)
                return a.pass < b.pass;
            return a.pass == kBlendedPass ? a.distance > b.distance : a.distance < b.distance;
        });
        bool skyDrawn = false;
        for (const Queued& q : m_queue) {
            // The first blended entry triggers the sky; the check after the loop covers a queue
            // without one. Either way it is drawn once per camera.
            if (q.pass == kBlendedPass && !skyDrawn) {
                r.DrawSky(view);
                skyDrawn = true;
            }
            if (q.body >= 0) {
                const Body& b = m_bodies[static_cast<std::size_t>(q.body)];
                r.Draw({b.rig->BodyMesh().get(), std::span(&b.rig->BodyMaterial(), 1), glm::mat4(1.0f),
                        b.parts, b.colors});
            } else {
                const Mesh& mesh = *q.renderer->GetMesh();
                // Meshes without face groups skip the matrix inverse in FacingRuns. The next call
                // overwrites m_runs, so each draw has to follow its own call directly.
                if (!mesh.Data().faceGroups.empty() && FacingRuns(mesh, q.model, view.camera.position)) {
                    r.Draw({&mesh, q.renderer->materials, q.model, {}, {}, m_runs});
                } else {
                    r.Draw({&mesh, q.renderer->materials, q.model});
                }
            }
        }
        if (!skyDrawn)
            r.DrawSky(view);

        // After the opaque meshes: particles, then labels, in one batch.
        m_worldBatch.Clear();
        const ParticleBatcher::Figures particles =
            m_particles.Append(view.camera, frustum, cam->cullingMask, m_worldBatch);
        const std::size_t labels = m_labels.Append(view.camera, frustum, cam->cullingMask, m_worldBatch);
        r.DrawWorld(m_worldBatch);
        r.CountWorldItems(particles.systems, particles.particles, labels);
    }

    // A pass may add or remove passes while it runs: each is looked up again before its call.
    m_overlayIds.clear();
    for (const auto& entry : m_overlays)
        m_overlayIds.push_back(entry.first);
    // A pass added during this loop is not among the copied ids and first runs next frame; one
    // removed before its turn is not found and is skipped.
    for (const std::uint64_t id : m_overlayIds) {
        const auto it = std::find_if(m_overlays.begin(), m_overlays.end(),
                                     [id](const auto& entry) { return entry.first == id; });
        if (it != m_overlays.end() && it->second) {
            // Adding a pass can also reallocate m_overlays, so the call goes through a copy rather
            // than the stored entry.
            const OverlayPass pass = it->second; // the pass may remove itself
            pass(r);
        }
    }

    if (m_screenshot)
        m_screenshot->OnFrameDrawn(r);
    r.Present();
}

} // namespace engine
