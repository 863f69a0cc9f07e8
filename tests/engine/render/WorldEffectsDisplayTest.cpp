// Particles, a box-built model and labels in a real frame (under Xvfb in the test run), checked by
// pixels: an additive burst, velocity-stretched sparks, a "Boxes" model from a template and labels
// with and without the depth test.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/render/WorldLabel.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

constexpr glm::vec4 kDusk{0.08f, 0.1f, 0.18f,
                          1.0f}; // additive colours would wash out to white on a bright sky
constexpr int kWidth = 640, kHeight = 480;

class WorldEffectsDisplayTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        window =
            Window::Create({.title = "effects test", .width = kWidth, .height = kHeight, .resizable = false});
        if (window)
            renderer = GlRenderer::Create(*window);
    }
    static void TearDownTestSuite() {
        renderer.reset();
        window.reset();
    }
    void SetUp() override { ASSERT_TRUE(renderer) << "no GL 3.3 window could be opened"; }

    static inline std::unique_ptr<Window> window;
    static inline std::unique_ptr<GlRenderer> renderer;
};

struct Region {
    glm::ivec2 min, max; // pixels, inclusive, rows from the top
};

// Pixels of `img` inside `r` for which `pick` holds.
template <class Pick> int Count(const Image& img, Region r, Pick pick) {
    int n = 0;
    for (int y = std::max(0, r.min.y); y <= std::min(img.Height() - 1, r.max.y); ++y)
        for (int x = std::max(0, r.min.x); x <= std::min(img.Width() - 1, r.max.x); ++x)
            n += pick(img.At(x, y)) ? 1 : 0;
    return n;
}

bool White(glm::u8vec4 p) {
    return p.r > 215 && p.g > 215 && p.b > 215;
}
bool Hot(glm::u8vec4 p) { // the burst's orange and the sparks' yellow
    return p.r > 180 && p.r > p.b + 60;
}

TEST_F(WorldEffectsDisplayTest, BurstSparksBoxesModelAndLabelsShowWhereTheyStand) {
    Engine engine;
    RenderSubsystem render(engine, *renderer);
    GameObject& camObject = *CreateGameObject("Main Camera");
    camObject.SetTag("MainCamera");
    Camera& cam = camObject.AddComponent<Camera>();
    cam.backgroundColor = kDusk;
    camObject.GetTransform().SetPosition({0, 1, -6});
    GameObject& sun = *CreateGameObject("Sun");
    sun.AddComponent<Light>();
    sun.GetTransform().SetEulerAngles({20, 10, 0}); // from behind the camera: faces keep their hue

    // A red and a blue box side by side, one mesh from a template.
    const Handle<GameObject> model = Instantiate(Template::FromJson(nlohmann::json::parse(R"({
        "name": "Crate", "components": [{"type": "MeshRenderer", "fields": {"shape": "Boxes", "boxes": [
            -0.6, 0, 0, 1, 0.8, 0.8, 0.9, 0.1, 0.1, 1,
             0.6, 0, 0, 1, 0.8, 0.8, 0.1, 0.1, 0.9, 1]}}]})")));
    ASSERT_TRUE(model);
    model->GetTransform().SetPosition({0, 0.4f, 0});

    // An additive orange burst on the left.
    GameObject& burstObject = *CreateGameObject("Burst");
    burstObject.GetTransform().SetPosition({-2.6f, 1.3f, 0});
    auto& burst = burstObject.AddComponent<ParticleSystem>();
    burst.SetRandomSeed(11);
    burst.shape = ParticleSystem::kSphere;
    burst.shapeRadius = 0.4f;
    burst.startSpeed = {0.3f, 0.8f};
    burst.startSize = {0.25f, 0.35f};
    burst.startLifetime = {3, 3};
    burst.startColor = {1.0f, 0.55f, 0.1f, 0.9f};
    burst.blend = ParticleSystem::kAdditive;
    burst.bursts = {{0.0f, 80.0f}};
    burst.Play();

    // Sparks on the right flying straight up, stretched along their velocity.
    GameObject& sparkObject = *CreateGameObject("Sparks");
    sparkObject.GetTransform().SetPosition({2.6f, 0.2f, 0});
    sparkObject.GetTransform().SetEulerAngles({-90, 0, 0}); // +Z up
    auto& sparks = sparkObject.AddComponent<ParticleSystem>();
    sparks.SetRandomSeed(5);
    sparks.shape = ParticleSystem::kBox;
    sparks.shapeBox = {1.6f, 0, 0};
    sparks.startSpeed = {4, 4};
    sparks.startSize = {0.12f, 0.12f};
    sparks.startLifetime = {3, 3};
    sparks.startColor = {1.0f, 0.95f, 0.3f, 1.0f};
    sparks.renderMode = ParticleSystem::kStretched;
    sparks.stretch = 0.25f;
    sparks.blend = ParticleSystem::kAdditive;
    sparks.simulationSpace = ParticleSystem::kWorld;
    sparks.bursts = {{0.0f, 6.0f}};
    sparks.Play();

    // A name plate above the model; behind the red box a label drawn over everything, behind the
    // blue one a label the box hides.
    GameObject& plateObject = *CreateGameObject("Plate");
    plateObject.GetTransform().SetPosition({0, 1.5f, 0});
    auto& plate = plateObject.AddComponent<WorldLabel>();
    plate.text = "QUARRION";
    plate.height = 0.45f;
    GameObject& shownObject = *CreateGameObject("Shown");
    shownObject.GetTransform().SetPosition({-0.6f, 0.4f, 1.5f});
    auto& shown = shownObject.AddComponent<WorldLabel>();
    shown.text = "XX";
    shown.height = 0.3f;
    shown.depthTest = false;
    GameObject& hiddenObject = *CreateGameObject("Hidden");
    hiddenObject.GetTransform().SetPosition({0.6f, 0.4f, 1.5f});
    auto& hidden = hiddenObject.AddComponent<WorldLabel>();
    hidden.text = "XX";
    hidden.height = 0.3f;

    const auto path = std::filesystem::temp_directory_path() / "quarrion-render-test" / "effects.png";
    std::filesystem::remove(path);
    render.RequestScreenshot(path, 8);
    for (int i = 0; i < 8; ++i)
        engine.Frame(0.02); // 0.16 s: the sparks have risen 0.64 m
    ASSERT_TRUE(render.Screenshot()->Succeeded());
    const RenderStats& stats = render.LastFrameStats();
    EXPECT_EQ(stats.particlesDrawn, 86u);
    EXPECT_EQ(stats.labelsDrawn, 3u);
    EXPECT_EQ(stats.worldDrawCalls, 3u) << "both additive systems in one draw, labels in two (depth on, off)";

    const auto img = Image::Load(path);
    ASSERT_TRUE(img);
    const auto pixel = [&](glm::vec3 world) {
        const glm::vec3 s = cam.WorldToScreenPoint(world);
        return glm::ivec2(static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y));
    };
    const auto around = [&](glm::vec3 world, int half) {
        const glm::ivec2 p = pixel(world);
        return Region{p - half, p + half};
    };
    const glm::u8vec4 sky = img->At(3, 3);
    EXPECT_NEAR(sky.b, 46, 2);

    // The model: red on the left half, blue on the right (away from the labels in front of it).
    const glm::u8vec4 red = img->At(pixel({-0.95f, 0.2f, -0.4f}).x, pixel({-0.95f, 0.2f, -0.4f}).y);
    const glm::u8vec4 blue = img->At(pixel({0.95f, 0.2f, -0.4f}).x, pixel({0.95f, 0.2f, -0.4f}).y);
    EXPECT_TRUE(red.r > red.g + 60 && red.r > red.b + 60) << "red box";
    EXPECT_TRUE(blue.b > blue.r + 60 && blue.b > blue.g + 60) << "blue box";

    // The burst: a bright cloud where the sky was.
    const Region cloud = around({-2.6f, 1.3f, 0}, 30);
    EXPECT_GT(Count(*img, cloud, Hot), 400);
    EXPECT_EQ(Count(*img, around({-2.6f, -1.2f, 0}, 20), Hot), 0) << "nothing far below it";

    // The sparks: tall thin streaks. Longest bright run down a column against along a row.
    const Region streaks{pixel({1.6f, 1.6f, 0}), pixel({3.6f, 0.2f, 0})};
    int tallest = 0, widest = 0;
    for (int x = streaks.min.x; x <= streaks.max.x; ++x)
        for (int y = streaks.min.y, run = 0; y <= streaks.max.y; ++y) {
            run = Hot(img->At(x, y)) ? run + 1 : 0;
            tallest = std::max(tallest, run);
        }
    for (int y = streaks.min.y; y <= streaks.max.y; ++y)
        for (int x = streaks.min.x, run = 0; x <= streaks.max.x; ++x) {
            run = Hot(img->At(x, y)) ? run + 1 : 0;
            widest = std::max(widest, run);
        }
    EXPECT_GT(tallest, 25) << "a streak over a metre long";
    EXPECT_LT(widest * 3, tallest) << "and narrow";

    // The plate: white letters above the model.
    EXPECT_GT(Count(*img, around({0, 1.5f, 0}, 40), White), 150);
    // Behind the boxes: the label without the depth test shows over the red box, the other is hidden.
    EXPECT_GT(Count(*img, around({-0.6f, 0.4f, 1.5f}, 15), White), 15);
    EXPECT_EQ(Count(*img, around({0.6f, 0.4f, 1.5f}, 15), White), 0);
}

} // namespace
} // namespace engine
