// The scene side of rendering, headless: cameras, mesh renderers, culling and the frame's figures.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSubsystem.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace engine {
namespace {

GameObject& MakeCamera(const char* name, glm::vec3 position = {0, 0, 0}) {
    GameObject& go = *CreateGameObject(name);
    go.GetTransform().SetPosition(position);
    go.AddComponent<Camera>();
    return go;
}

MeshRenderer& MakeBox(const char* name, glm::vec3 position, std::shared_ptr<Mesh> mesh) {
    GameObject& go = *CreateGameObject(name);
    go.GetTransform().SetPosition(position);
    auto& mr = go.AddComponent<MeshRenderer>();
    mr.SetMesh(std::move(mesh));
    mr.SetMaterial(Material::Create({1, 0, 0, 1}));
    return mr;
}

TEST(Camera, MainIsTheFirstEnabledTaggedCameraElseTheFirstCamera) {
    Engine engine;
    EXPECT_EQ(Camera::Main(), nullptr);
    GameObject& a = MakeCamera("A");
    GameObject& b = MakeCamera("B");
    EXPECT_EQ(Camera::Main(), a.GetComponent<Camera>()) << "no tag: the first camera";
    b.SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), b.GetComponent<Camera>());
    b.GetComponent<Camera>()->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), a.GetComponent<Camera>()) << "a disabled main camera does not count";
    a.SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    b.GetComponent<Camera>()->SetEnabled(true);
    Destroy(b);
    engine.FlushDestroyed();
    EXPECT_EQ(Camera::Main(), nullptr) << "a destroyed camera is forgotten";
}

TEST(Camera, RaysAndScreenPointsFollowTheTransform) {
    Engine engine;
    GameObject& go = MakeCamera("Cam", {2, 1.6f, -3});
    go.GetTransform().SetEulerAngles({15, 40, 0});
    Camera& cam = *go.GetComponent<Camera>();
    Camera::SetScreenSize({800, 600});
    const Ray centre = cam.ViewportPointToRay({0.5f, 0.5f, 0});
    EXPECT_NEAR(glm::dot(centre.direction, go.GetTransform().Forward()), 1.0f, 1e-5f);

    const glm::vec3 target =
        go.GetTransform().Position() + go.GetTransform().Forward() * 10.0f + go.GetTransform().Right() * 2.0f;
    const glm::vec3 screen = cam.WorldToScreenPoint(target);
    EXPECT_GT(screen.x, 400.0f) << "to the camera's right is the screen's right";
    EXPECT_NEAR(screen.z, 10.0f, 1e-3f);
    const Ray ray = cam.ScreenPointToRay(screen);
    const float along = glm::dot(target - ray.origin, ray.direction);
    EXPECT_LT(glm::length(ray.GetPoint(along) - target), 1e-3f);
    EXPECT_LT(glm::length(cam.ScreenToWorldPoint(screen) - target), 1e-3f);

    cam.fieldOfView = 30.0f; // zooming in moves off-centre points outwards
    EXPECT_GT(cam.WorldToScreenPoint(target).x, screen.x);
    Camera::SetScreenSize({1280, 720});
}

TEST(RenderSubsystem, DrawsWhatTheMainCameraSeesAndCountsTheRest) {
    Engine engine;
    RenderSubsystem render(engine, std::make_unique<NullRenderer>());
    MakeCamera("Cam", {0, 0, -10}).SetTag("MainCamera");
    auto box = Mesh::Create(MeshFactory::Box());
    MakeBox("Left", {-2, 0, 0}, box);
    MakeBox("Middle", {0, 0, 0}, box);
    MakeBox("Right", {2, 0, 0}, box);
    MakeBox("Behind", {0, 0, -20}, box);   // culled
    MakeBox("FarAway", {0, 0, 5000}, box); // past the far plane: culled
    MakeBox("Inactive", {0, 0, 0}, box).GetGameObject().SetActive(false);
    MakeBox("Disabled", {0, 0, 0}, box).SetEnabled(false);
    MakeBox("NoMesh", {0, 0, 0}, nullptr);
    MeshRenderer& hidden = MakeBox("OtherLayer", {0, 1, 0}, box);
    hidden.GetGameObject().SetLayer(5);
    Camera::Main()->cullingMask = ~(1 << 5);

    engine.Frame(0.02);
    const RenderStats& s = render.LastFrameStats();
    EXPECT_EQ(s.renderersDrawn, 3u);
    EXPECT_EQ(s.drawCalls, 3u);
    EXPECT_EQ(s.triangles, 36u);
    EXPECT_EQ(s.renderersCulled, 2u);
    EXPECT_EQ(s.views, 1u);

    // A big object whose centre is off screen but whose box reaches into view is kept.
    MeshRenderer& wall = MakeBox("Wall", {30, 0, 0}, box);
    wall.GetTransform().SetLocalScale({58, 1, 1});
    engine.Frame(0.02);
    EXPECT_EQ(render.LastFrameStats().renderersDrawn, 4u);
    EXPECT_EQ(render.GetRenderer().FramesPresented(), 2u);
}

TEST(RenderSubsystem, EveryEnabledCameraDrawsInDepthOrder) {
    Engine engine;
    RenderSubsystem render(engine, std::make_unique<NullRenderer>());
    GameObject& main = MakeCamera("Main", {0, 0, -10});
    GameObject& preview = MakeCamera("Preview", {0, 0, -10});
    preview.GetComponent<Camera>()->depth = 1;
    preview.GetComponent<Camera>()->rect = {0.7f, 0.7f, 0.3f, 0.3f};
    main.GetComponent<Camera>()->depth = -1;
    MakeBox("Box", {0, 0, 0}, Mesh::Create(MeshFactory::Box()));
    const auto order = Camera::AllCameras();
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], main.GetComponent<Camera>());
    engine.Frame(0.02);
    EXPECT_EQ(render.LastFrameStats().views, 2u);
    EXPECT_EQ(render.LastFrameStats().drawCalls, 2u);

    main.SetActive(false);
    preview.SetActive(false);
    engine.Frame(0.02);
    EXPECT_EQ(render.LastFrameStats().views, 1u) << "with no camera the sky is still cleared";
    EXPECT_EQ(render.LastFrameStats().drawCalls, 0u);
}

TEST(MeshRenderer, ShapeFieldsBuildAMeshAndEditsMoveTheBounds) {
    Engine engine;
    GameObject& go = *CreateGameObject("Crate");
    go.GetTransform().SetPosition({10, 0, 0});
    auto owned = std::make_unique<MeshRenderer>(); // filled in before it wakes, as a template would
    MeshRenderer* mr = owned.get();
    mr->shape = "Box";
    mr->size = {2, 4, 2};
    mr->color = {0, 1, 0, 1};
    go.AttachComponent(std::move(owned));
    ASSERT_TRUE(mr->GetMesh());
    EXPECT_EQ(mr->GetMaterial().color, glm::vec4(0, 1, 0, 1));
    const Bounds b = mr->WorldBounds();
    EXPECT_NEAR(b.min.x, 9.0f, 1e-5f);
    EXPECT_NEAR(b.max.y, 2.0f, 1e-5f);

    mr->EditMeshData().positions.push_back({0, 10, 0});
    EXPECT_NEAR(mr->WorldBounds().max.y, 10.0f, 1e-5f);
    ASSERT_NE(mr->GetMeshData(), nullptr);
    EXPECT_EQ(mr->GetMeshData()->positions.size(), 25u);

    auto oddOwned = std::make_unique<MeshRenderer>();
    MeshRenderer* odd = oddOwned.get();
    odd->shape = "Teapot";
    CreateGameObject("Odd")->AttachComponent(std::move(oddOwned));
    EXPECT_FALSE(odd->GetMesh()) << "an unknown shape leaves the renderer empty";
}

TEST(RenderSubsystem, LightAndScreenshotRequestsInAHeadlessRun) {
    Engine engine;
    RenderSubsystem render(engine, std::make_unique<NullRenderer>());
    GameObject& sun = *CreateGameObject("Sun");
    sun.AddComponent<Light>();
    sun.GetTransform().SetEulerAngles({90, 0, 0}); // pitched straight down
    EXPECT_NEAR(Light::Main()->Direction().y, -1.0f, 1e-5f);

    render.RequestScreenshot(std::filesystem::temp_directory_path() / "quarrion-headless-shot.png", 3);
    for (int i = 0; i < 2; ++i)
        engine.Frame(0.02);
    EXPECT_FALSE(render.Screenshot()->Done());
    engine.Frame(0.02);
    EXPECT_TRUE(render.Screenshot()->Done());
    EXPECT_FALSE(render.Screenshot()->Succeeded()) << "no pixels without a GPU, and no crash";
}

} // namespace
} // namespace engine
