// The scene side of rendering, headless: cameras, mesh renderers, culling and the frame's figures.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Atmosphere.h"
#include "engine/render/Camera.h"
#include "engine/render/CharacterRig.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSubsystem.h"
#include "tests/engine/render/AllocationCounter.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace engine {
namespace {

// Builds small scenes in a fresh Engine and checks the answers of cameras, lights and mesh
// renderers, and what a rendered frame draws. The two helpers take no engine argument, so each
// test constructs its Engine before anything else. Frame tests add a RenderSubsystem on a renderer
// that needs no GPU, place a camera and boxes, run a frame, then read LastFrameStats, which
// describes the latest frame and is no running total. Where drawing order or the view handed over
// matters, RecordingRenderer keeps it for comparison.
GameObject& MakeCamera(const char* name, glm::vec3 position = {0, 0, 0}) {
    GameObject& go = *CreateGameObject(name);
    go.GetTransform().SetPosition(position);
    go.AddComponent<Camera>();
    return go;
}

// The mesh may be null, which gives a renderer with nothing to draw. The red material is a
// starting value: the draw order test replaces it through the returned reference.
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
    // B is enabled again before it goes, so the null below can come only from its destruction; A
    // is still inactive.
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

    // 10 ahead and 2 to the right. The screen point's z is the depth along the camera's forward
    // axis, so it comes out as 10, not the straight distance of about 10.2.
    const glm::vec3 target =
        go.GetTransform().Position() + go.GetTransform().Forward() * 10.0f + go.GetTransform().Right() * 2.0f;
    const glm::vec3 screen = cam.WorldToScreenPoint(target);
    EXPECT_GT(screen.x, 400.0f) << "to the camera's right is the screen's right";
    EXPECT_NEAR(screen.z, 10.0f, 1e-3f);
    const Ray ray = cam.ScreenPointToRay(screen);
    // Projects the target onto the ray to find its nearest point, which relies on a direction of
    // unit length. If the ray runs through the target, that point and the target coincide.
    const float along = glm::dot(target - ray.origin, ray.direction);
    EXPECT_LT(glm::length(ray.GetPoint(along) - target), 1e-3f);
    EXPECT_LT(glm::length(cam.ScreenToWorldPoint(screen) - target), 1e-3f);

    cam.fieldOfView = 30.0f; // zooming in moves off-centre points outwards
    EXPECT_GT(cam.WorldToScreenPoint(target).x, screen.x);
    // The size is set through a static function, not on this camera, so 800x600 is not left behind
    // for the tests that run later.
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
    // Clears bit 5 alone, so layer 5 is masked out and the other layers stay visible.
    Camera::Main()->cullingMask = ~(1 << 5);

    engine.Frame(0.02);
    const RenderStats& s = render.LastFrameStats();
    // Of the nine boxes three are drawn, at 12 triangles each, and two are culled by position. The
    // inactive, disabled, meshless and masked ones appear in neither figure: they are dropped
    // before culling is counted.
    EXPECT_EQ(s.renderersDrawn, 3u);
    EXPECT_EQ(s.drawCalls, 3u);
    EXPECT_EQ(s.triangles, 36u);
    EXPECT_EQ(s.renderersCulled, 2u);
    EXPECT_EQ(s.views, 1u);

    // A big object whose centre is off screen but whose box reaches into view is kept.
    MeshRenderer& wall = MakeBox("Wall", {30, 0, 0}, box);
    // For a box one unit wide the scaled half-width is 29, so it reaches from x = 1 to x = 59
    // around a centre at 30. A test of the centre alone would lose it.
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
    // The figures add up over the views of a frame: one box seen by two cameras makes two draw
    // calls.
    EXPECT_EQ(render.LastFrameStats().drawCalls, 2u);

    main.SetActive(false);
    preview.SetActive(false);
    engine.Frame(0.02);
    EXPECT_EQ(render.LastFrameStats().views, 1u) << "with no camera the sky is still cleared";
    EXPECT_EQ(render.LastFrameStats().drawCalls, 0u);
}

// Records what reaches the renderer, in order: "sky" for the sky, else the drawn object's x.
class RecordingRenderer final : public Renderer {
public:
    // Entries read "material@z", with z taken from the translation column of the model matrix and
    // cut to a whole number. The list grows across frames, so a test clears it before the frame it
    // wants to compare.
    std::vector<std::string> drawn;
    RenderView lastView;
    // Turned off for the allocation test, since building the strings and growing the list would be
    // counted as well.
    bool record = true;
    bool IsHeadless() const override { return true; }
    glm::ivec2 FramebufferSize() const override { return {320, 240}; }
    std::optional<Image> ReadPixels() override { return std::nullopt; }

protected:
    void OnBeginView(const RenderView& view) override { lastView = view; }
    void OnDrawSubmesh(const Mesh&, std::size_t, const Material& material, const glm::mat4& model) override {
        if (record)
            drawn.push_back(material.name + "@" + std::to_string(static_cast<int>(model[3].z)));
    }
    void OnDrawSky() override {
        if (record)
            drawn.emplace_back("sky");
    }
    void OnPresent() override {}
};

TEST(RenderSubsystem, OpaqueFrontToBackThenCutOutsThenSkyThenBlendedBackToFront) {
    Engine engine;
    // Declared before the subsystem, which takes it by reference, so it is destroyed after the
    // subsystem.
    RecordingRenderer recorder;
    RenderSubsystem render(engine, recorder);
    MakeCamera("Cam", {0, 0, 0}).SetTag("MainCamera");
    auto box = Mesh::Create(MeshFactory::Box());
    const auto solid = Material::Create({1, 1, 1, 1});
    solid->name = "solid";
    const auto cut = Material::Create({1, 1, 1, 1});
    cut->name = "cut";
    cut->alphaCutoff = 0.5f;
    // Opacity of 0.5 is what puts this material among the blended ones, as the cutoff above does
    // for the cut-outs.
    const auto glass = Material::Create({1, 1, 1, 0.5f});
    glass->name = "glass";
    // Made in an order that is none of the drawing orders.
    const std::pair<float, std::shared_ptr<Material>> boxes[] = {
        {20, glass}, {30, solid}, {8, cut}, {10, solid}, {40, glass}, {5, glass}, {20, solid}, {3, cut}};
    for (const auto& [z, material] : boxes)
        MakeBox("Box", {0, 0, z}, box).SetMaterial(material);

    engine.Frame(0.02);
    // Groups come before distance: the cut-out at 3 is nearer than any solid box yet follows all
    // of them. Blended boxes run from far to near so that each one mixes with what already lies
    // behind it.
    EXPECT_EQ(recorder.drawn, (std::vector<std::string>{"solid@10", "solid@20", "solid@30", "cut@3", "cut@8",
                                                        "glass@40", "glass@20", "glass@5"}))
        << "without an Atmosphere there is no sky pass: the clear colour is the sky";

    // With an Atmosphere the gradient is drawn after the cut-outs, before anything blended, and
    // the fog takes the horizon's colour.
    auto& air = CreateGameObject("Air")->AddComponent<Atmosphere>();
    air.horizonColor = {0.7f, 0.8f, 0.9f};
    air.fogStart = 15.0f;
    recorder.drawn.clear();
    engine.Frame(0.02);
    EXPECT_EQ(recorder.drawn, (std::vector<std::string>{"solid@10", "solid@20", "solid@30", "cut@3", "cut@8",
                                                        "sky", "glass@40", "glass@20", "glass@5"}));
    EXPECT_TRUE(recorder.lastView.lighting.sky);
    EXPECT_TRUE(recorder.lastView.lighting.fog);
    EXPECT_EQ(recorder.lastView.lighting.fogStart, 15.0f);
    EXPECT_EQ(recorder.lastView.lighting.fogColor, air.horizonColor);
    EXPECT_EQ(glm::vec3(recorder.lastView.clearColor), air.horizonColor);
    EXPECT_EQ(render.LastFrameStats().drawCalls, 9u) << "the sky counts as a draw";

    // A fog reaching in from a template with a number that is not a number is switched off.
    air.fogEnd = std::numeric_limits<float>::quiet_NaN();
    engine.Frame(0.02);
    EXPECT_FALSE(recorder.lastView.lighting.fog);
    // A camera that does not clear to the sky gets no sky pass.
    air.GetGameObject().SetActive(false);
    recorder.drawn.clear();
    engine.Frame(0.02);
    // The Atmosphere's object is inactive now, and that alone removes the sky pass; the camera's
    // own settings were not touched.
    EXPECT_EQ(std::count(recorder.drawn.begin(), recorder.drawn.end(), "sky"), 0);
}

TEST(RenderSubsystem, ASteadyFrameDoesNotAllocate) {
    Engine engine;
    RecordingRenderer recorder;
    RenderSubsystem render(engine, recorder);
    MakeCamera("Cam", {0, 0, 0}).SetTag("MainCamera");
    CreateGameObject("Air")->AddComponent<Atmosphere>();
    CreateGameObject("Sun")->AddComponent<Light>();
    auto box = Mesh::Create(MeshFactory::Box());
    for (int i = 0; i < 50; ++i)
        MakeBox("Box", {static_cast<float>(i % 5), 0, static_cast<float>(5 + i)}, box);
    for (int i = 0; i < 4; ++i) {
        GameObject& character = *CreateGameObject("Character");
        character.GetTransform().SetPosition({static_cast<float>(i) - 2.0f, -1.0f, 6.0f});
        CharacterRig::Build(character);
    }
    recorder.record = false;
    // The first frames let the reused buffers grow to the size this scene needs. RenderFrame is
    // called directly, so the count below covers rendering and not the rest of an engine frame.
    for (int i = 0; i < 3; ++i)
        render.RenderFrame();
    testing::StartCountingAllocations();
    render.RenderFrame();
    EXPECT_EQ(testing::StopCountingAllocations(), 0u) << "sorting, culling and the sky reuse their memory";
    EXPECT_EQ(render.LastFrameStats().drawCalls, 50u + 4u + 1u) << "boxes, a body each, the sky";
}

TEST(RenderSubsystem, FaceGroupsTurnedAwayFromTheCameraAreLeftOut) {
    Engine engine;
    RenderSubsystem render(engine, std::make_unique<NullRenderer>());
    MakeCamera("Cam", {5, 0.3f, -10}).SetTag("MainCamera");
    // A box whose six sides are its face groups, in the order MeshFactory builds them
    // (+x, -x, +y, -y, +z, -z), four indices runs of six.
    MeshData data = MeshFactory::Box({2, 2, 2});
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    // Each group is a normal, its first index and its index count: side 2 (+y) covers indices 12
    // to 17, which are two triangles.
    for (std::uint32_t side = 0; side < 6; ++side)
        data.faceGroups.push_back({normals[side], 6 * side, 6});
    MakeBox("Box", {0, 0, 0}, Mesh::Create(data));
    engine.Frame(0.02);
    // In front of the -z side and past the box's +x side: -x and +z are turned away. +y and -y
    // cannot be told apart by the box alone (the eye is between its top and bottom): both stay.
    EXPECT_EQ(render.LastFrameStats().triangles, 8u);
    EXPECT_EQ(render.LastFrameStats().drawCalls, 3u) << "+y and -y follow each other: one call";

    // A group past the indices makes the mesh malformed: not drawn at all.
    MeshData broken = data;
    // The box has 36 indices, and a run of 12 from index 30 would end at 42.
    broken.faceGroups.push_back({{0, 1, 0}, 30, 12});
    MakeBox("Broken", {0, 0, 0}, Mesh::Create(broken));
    engine.Frame(0.02);
    EXPECT_EQ(render.LastFrameStats().renderersDrawn, 1u);
}

TEST(MeshRenderer, ShapeFieldsBuildAMeshAndEditsMoveTheBounds) {
    Engine engine;
    GameObject& go = *CreateGameObject("Crate");
    go.GetTransform().SetPosition({10, 0, 0});
    auto owned = std::make_unique<MeshRenderer>(); // filled in before it wakes, as a template would
    // The object takes ownership below, so a plain pointer is kept to reach the component
    // afterwards.
    MeshRenderer* mr = owned.get();
    mr->shape = "Box";
    mr->size = {2, 4, 2};
    mr->color = {0, 1, 0, 1};
    go.AttachComponent(std::move(owned));
    ASSERT_TRUE(mr->GetMesh());
    EXPECT_EQ(mr->GetMaterial().color, glm::vec4(0, 1, 0, 1));
    // World bounds include the object's position: x is 10 minus half of 2, and the top is half of
    // 4 above y = 0.
    const Bounds b = mr->WorldBounds();
    EXPECT_NEAR(b.min.x, 9.0f, 1e-5f);
    EXPECT_NEAR(b.max.y, 2.0f, 1e-5f);

    // No triangle uses the new point, so the bounds must follow the positions themselves. The box
    // has four vertices on each of six sides, 24 in all, and this makes 25.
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
    // The request was made with a count of 3, so it is still pending after two frames and finishes
    // with the third. Done means the attempt is over, whether or not an image came of it.
    for (int i = 0; i < 2; ++i)
        engine.Frame(0.02);
    EXPECT_FALSE(render.Screenshot()->Done());
    engine.Frame(0.02);
    EXPECT_TRUE(render.Screenshot()->Done());
    EXPECT_FALSE(render.Screenshot()->Succeeded()) << "no pixels without a GPU, and no crash";
}

} // namespace
} // namespace engine
