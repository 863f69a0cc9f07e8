#include "engine/render/RenderSubsystem.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Animator.h"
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

namespace engine {

RenderSubsystem::RenderSubsystem(Engine& engine, std::unique_ptr<Renderer> renderer)
    : m_engine(engine), m_owned(renderer ? std::move(renderer) : std::make_unique<NullRenderer>()),
      m_target(m_owned.get()) {
    Join();
}

RenderSubsystem::RenderSubsystem(Engine& engine, Renderer& renderer) : m_engine(engine), m_target(&renderer) {
    Join();
}

void RenderSubsystem::Join() {
    // Documents name these types; make sure a static link keeps their registrations.
    ComponentRegistry& registry = ComponentRegistry::Instance();
    if (!registry.Contains("Animator"))
        registry.Register<Animator>("Animator");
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

void RenderSubsystem::RequestScreenshot(std::filesystem::path path, std::uint64_t frame) {
    m_screenshot.emplace(std::move(path), frame);
}

std::uint64_t RenderSubsystem::AddOverlayPass(OverlayPass pass) {
    const std::uint64_t id = m_nextOverlayId++;
    m_overlays.emplace_back(id, std::move(pass));
    return id;
}

void RenderSubsystem::RemoveOverlayPass(std::uint64_t id) {
    std::erase_if(m_overlays, [id](const auto& entry) { return entry.first == id; });
}

void RenderSubsystem::OnRender() {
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
    if (const Light* light = Light::Main()) {
        lighting.lightDirection = light->Direction();
        lighting.lightColor = glm::vec3(light->color);
        lighting.lightIntensity = light->intensity;
    } else if (m_settings.darkWithoutLight) {
        lighting.lightIntensity = 0.0f;
    }

    const std::vector<Camera*> cameras = Camera::AllCameras();
    if (cameras.empty()) {
        RenderView sky; // nothing looks at the scene: show the sky alone
        sky.camera.screenSize = r.FramebufferSize();
        r.BeginView(sky);
    }
    for (const Camera* cam : cameras) {
        RenderView view;
        view.camera = cam->View();
        view.clearColor = cam->backgroundColor;
        view.clearColorBuffer = cam->clearFlags == Camera::ClearFlags::SolidColor;
        view.clearDepthBuffer = cam->clearFlags != Camera::ClearFlags::Nothing;
        view.lighting = lighting;
        if (m_settings.fogColorFromSky)
            view.lighting.fogColor = glm::vec3(cam->backgroundColor);
        r.BeginView(view);

        const Frustum frustum = Frustum::FromViewProjection(view.camera.ViewProjection());
        for (const MeshRenderer* mr : MeshRenderer::All()) {
            const std::shared_ptr<Mesh>& mesh = mr->GetMesh();
            if (!mesh || !mr->IsActiveAndEnabled() || !cam->DrawsLayer(mr->GetGameObject().GetLayer()))
                continue;
            const glm::mat4 model = mr->GetTransform().LocalToWorld();
            if (!frustum.Intersects(mesh->LocalBounds().Transformed(model))) {
                r.CountCulled();
                continue;
            }
            r.Draw({mesh.get(), mr->materials, model});
        }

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
    for (const std::uint64_t id : m_overlayIds) {
        const auto it = std::find_if(m_overlays.begin(), m_overlays.end(),
                                     [id](const auto& entry) { return entry.first == id; });
        if (it != m_overlays.end() && it->second) {
            const OverlayPass pass = it->second; // the pass may remove itself
            pass(r);
        }
    }

    if (m_screenshot)
        m_screenshot->OnFrameDrawn(r);
    r.Present();
}

} // namespace engine
