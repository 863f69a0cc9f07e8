// Draws real frames into a window (under Xvfb in the test run) and checks the pixels.
#include "engine/render/GlRenderer.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/CharacterRig.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/render/ScreenshotOnFrame.h"

#include <filesystem>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace engine {
namespace {

// Comes out as the bytes 102, 153 and 230 in a frame, the values `IsSky` looks for.
constexpr glm::vec4 kSky{0.4f, 0.6f, 0.9f, 1.0f};

// Opens one window and one renderer for the whole suite and shares them between the tests through
// static members. If either cannot be made, `renderer` stays null and the assertion in `SetUp`
// keeps the test body from running. State set by one test's frame can therefore still be in the
// renderer when the next test starts, so each test begins its own frame and view.
class GlRendererTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        window = Window::Create({.title = "render test", .width = 320, .height = 240, .resizable = false});
        if (window)
            renderer = GlRenderer::Create(*window);
    }
    static void TearDownTestSuite() {
        // The renderer was created from the window, so it is released while the window still
        // exists.
        renderer.reset();
        window.reset();
    }
    void SetUp() override { ASSERT_TRUE(renderer) << "no GL 3.3 window could be opened"; }

    static RenderView View() {
        RenderView v;
        v.camera.position = {0, 0, -5};
        v.camera.fieldOfView = 60.0f;
        // Taken from the framebuffer rather than from the requested 320x240, so that projected
        // points land on the matching pixels of the image read back.
        v.camera.screenSize = renderer->FramebufferSize();
        v.clearColor = kSky;
        return v;
    }
    // Finds the image pixel that shows a world point. In a frame 240 rows high, a screen y of 0.5
    // becomes row 239, the last one. The depth in `s.z` is ignored, so callers must pass points in
    // front of the camera and inside the view.
    static glm::ivec2 PixelOf(const RenderView& v, glm::vec3 world) {
        const glm::vec3 s = v.camera.WorldToScreenPoint(world);
        // Screen points count from the bottom; image rows from the top.
        return {static_cast<int>(s.x), v.camera.screenSize.y - 1 - static_cast<int>(s.y)};
    }

    static inline std::unique_ptr<Window> window;
    static inline std::unique_ptr<GlRenderer> renderer;
};

bool IsSky(glm::u8vec4 p) {
    // The bytes are promoted to int before subtracting, so a channel below the target gives a
    // negative difference and does not wrap. The margin of 2 allows for rounding.
    return std::abs(p.r - 102) <= 2 && std::abs(p.g - 153) <= 2 && std::abs(p.b - 230) <= 2;
}
// Returns 0, 1 or 2 for red, green or blue when that channel leads both others by more than 40,
// and -1 when none does, as for white or grey. Lighting changes brightness more than hue, so the
// tests compare this instead of exact colours.
int Dominant(glm::u8vec4 p) {
    if (p.r > p.g + 40 && p.r > p.b + 40)
        return 0;
    if (p.g > p.r + 40 && p.g > p.b + 40)
        return 1;
    if (p.b > p.r + 40 && p.b > p.g + 40)
        return 2;
    return -1;
}

TEST_F(GlRendererTest, ScreenshotShowsSkyAndColouredBoxesWhereTheyStand) {
    const Mesh box(MeshFactory::Box());
    const std::vector<std::shared_ptr<Material>> red{Material::Create({0.9f, 0.1f, 0.1f, 1})};
    const std::vector<std::shared_ptr<Material>> green{Material::Create({0.1f, 0.9f, 0.1f, 1})};
    const std::vector<std::shared_ptr<Material>> blue{Material::Create({0.1f, 0.1f, 0.9f, 1})};
    const glm::vec3 left{-1.8f, 0, 0}, middle{0, 0, 0}, right{1.8f, 0, 0};
    const auto at = [](glm::vec3 p, glm::vec3 s = glm::vec3(1)) {
        // The scale is applied first and the move second, so scaling a box, or mirroring it, does
        // not shift its centre.
        return glm::scale(glm::translate(glm::mat4(1), p), s);
    };

    RenderView view = View();
    view.lighting.lightDirection = {0, 0, 1}; // straight from the camera: faces keep their hue
    const auto path = std::filesystem::temp_directory_path() / "quarrion-render-test" / "boxes.png";
    // Removes the picture of an earlier run, so the file loaded below can only come from this one.
    std::filesystem::remove(path);
    ScreenshotOnFrame shot(path, 2);
    // The shot is due on the second frame. The third one shows that it then stops counting:
    // `FramesSeen` stays at 2.
    for (int frame = 0; frame < 3; ++frame) {
        renderer->BeginFrame();
        renderer->BeginView(view);
        renderer->Draw({&box, red, at(left)});
        // Mirrored on x: must still show its outside.
        renderer->Draw({&box, green, at(middle, {-1, 1, 1})});
        renderer->Draw({&box, blue, at(right)});
        // Behind the green box: hidden by the depth test.
        renderer->Draw({&box, red, at(middle + glm::vec3(0, 0, 3), glm::vec3(0.8f))});
        // The picture is taken after the last draw and before `Present`, because the contents of a
        // back buffer are undefined once it has been swapped.
        shot.OnFrameDrawn(*renderer);
        renderer->Present();
    }
    // The counts cover one frame, not all three: 4 boxes of 12 triangles are 48. The hidden red
    // box is included, as the depth test rejects its pixels and not the draw.
    EXPECT_EQ(renderer->LastFrameStats().drawCalls, 4u);
    EXPECT_EQ(renderer->LastFrameStats().triangles, 48u);
    ASSERT_TRUE(shot.Done());
    ASSERT_TRUE(shot.Succeeded());
    EXPECT_EQ(shot.FramesSeen(), 2u);

    const auto img = Image::Load(path);
    ASSERT_TRUE(img);
    ASSERT_EQ(glm::ivec2(img->Width(), img->Height()), renderer->FramebufferSize());
    EXPECT_TRUE(IsSky(img->At(2, 2)));
    EXPECT_TRUE(IsSky(img->At(img->Width() / 2, img->Height() - 3)));
    const glm::ivec2 l = PixelOf(view, left), m = PixelOf(view, middle), r = PixelOf(view, right);
    EXPECT_LT(l.x, m.x);
    EXPECT_LT(m.x, r.x);
    EXPECT_EQ(Dominant(img->At(l.x, l.y)), 0) << "red box on the left";
    EXPECT_EQ(Dominant(img->At(m.x, m.y)), 1) << "green box in the middle, in front of the red one";
    EXPECT_EQ(Dominant(img->At(r.x, r.y)), 2) << "blue box on the right";
}

TEST_F(GlRendererTest, TexturesAreUprightAndAtlasesStaySharp) {
    // 2x2 picture: top row red, green; bottom row blue, white.
    auto tex = Texture::FromPixels(2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255},
                                   {TextureFilter::Nearest, TextureWrap::Clamp, false});
    ASSERT_TRUE(tex);
    // White and unlit, so a texel reaches the frame unchanged and the colours can be compared
    // exactly.
    auto mat = Material::Create(glm::vec4(1), tex);
    mat->lit = false;
    const std::vector<std::shared_ptr<Material>> mats{mat};
    // The quad spans -2 to 2 on both axes, so each texel covers a 2x2 square and the points at ±1
    // are the centres of those squares.
    const Mesh quad(MeshFactory::Quad(4, 4)); // faces the camera, which looks along +Z
    RenderView view = View();

    renderer->BeginFrame();
    renderer->BeginView(view);
    renderer->Draw({&quad, mats, glm::mat4(1)});
    const auto img = renderer->ReadPixels();
    renderer->Present();
    ASSERT_TRUE(img);
    auto px = [&](glm::vec3 p) {
        const glm::ivec2 q = PixelOf(view, p);
        return img->At(q.x, q.y);
    };
    EXPECT_EQ(px({-1, 1, 0}), glm::u8vec4(255, 0, 0, 255)) << "top-left";
    EXPECT_EQ(px({1, 1, 0}), glm::u8vec4(0, 255, 0, 255)) << "top-right";
    EXPECT_EQ(px({-1, -1, 0}), glm::u8vec4(0, 0, 255, 255)) << "bottom-left";
    EXPECT_EQ(px({1, -1, 0}), glm::u8vec4(255, 255, 255, 255)) << "bottom-right";

    // Editing the pixels reaches the GPU on the next draw.
    tex->EditImage().Set(0, 0, {255, 255, 0, 255});
    renderer->BeginFrame();
    renderer->BeginView(view);
    renderer->Draw({&quad, mats, glm::mat4(1)});
    const auto again = renderer->ReadPixels();
    renderer->Present();
    ASSERT_TRUE(again);
    // Texel (0, 0) is the top-left one, so the point that was red before must now be yellow.
    const glm::ivec2 q = PixelOf(view, {-1, 1, 0});
    EXPECT_EQ(again->At(q.x, q.y), glm::u8vec4(255, 255, 0, 255));
}

TEST_F(GlRendererTest, FogFadesDistantThingsIntoTheSky) {
    const Mesh box(MeshFactory::Box());
    auto mat = Material::Create({1, 0, 0, 1});
    mat->lit = false;
    const std::vector<std::shared_ptr<Material>> mats{mat};
    RenderView view = View();
    view.lighting.fog = true;
    // With the fog in the sky's colour, a fully fogged box cannot be told from the background.
    view.lighting.fogColor = glm::vec3(kSky);
    view.lighting.fogStart = 2.0f;
    view.lighting.fogEnd = 20.0f;
    // The camera is at z = -5. The near box's front face is 4.5 ahead, early in the fog range of 2
    // to 20, and stays mostly red. The far box, 6 units wide, begins at 42, well past the end; its
    // size makes sure that it covers the pixel tested.
    const glm::vec3 near{-1.5f, 0, 0}, far{6, 0, 40};

    renderer->BeginFrame();
    renderer->BeginView(view);
    renderer->Draw({&box, mats, glm::translate(glm::mat4(1), near)});
    renderer->Draw({&box, mats, glm::scale(glm::translate(glm::mat4(1), far), glm::vec3(6))});
    const auto img = renderer->ReadPixels();
    renderer->Present();
    ASSERT_TRUE(img);
    const glm::ivec2 n = PixelOf(view, near), f = PixelOf(view, far);
    EXPECT_EQ(Dominant(img->At(n.x, n.y)), 0);
    EXPECT_TRUE(IsSky(img->At(f.x, f.y))) << "past the fog's end only the fog colour shows";
}

TEST_F(GlRendererTest, OpaqueMaterialsIgnoreTexelAlphaCutOutsDropIt) {
    // Left column opaque red, right column transparent green.
    auto tex = Texture::FromPixels(2, 1, {255, 0, 0, 255, 0, 255, 0, 0},
                                   {TextureFilter::Nearest, TextureWrap::Clamp, false});
    ASSERT_TRUE(tex);
    auto solid = Material::Create(glm::vec4(1), tex);
    solid->lit = false;
    auto cut = Material::Create(glm::vec4(1), tex);
    cut->lit = false;
    // The two materials share one texture and differ only in this. The right column's alpha of 0
    // is below 0.5 and is dropped, while the left column's 1.0 is kept.
    cut->alphaCutoff = 0.5f;
    // At 1.6 wide a quad reaches 0.8 to either side, so an offset of ±0.4 is the middle of a texel
    // column. The three quads are placed so that they do not overlap.
    const Mesh quad(MeshFactory::Quad(1.6f, 1.6f));
    const std::vector<std::shared_ptr<Material>> solidMats{solid}, cutMats{cut};
    const glm::vec3 leftQuad{-1, 0, 0}, rightQuad{1, 0, 0};
    RenderView view = View();
    renderer->BeginFrame();
    renderer->BeginView(view);
    renderer->Draw({&quad, solidMats, glm::translate(glm::mat4(1), leftQuad)});
    renderer->Draw({&quad, cutMats, glm::translate(glm::mat4(1), rightQuad)});
    // Back to the opaque program after the cut-out one: it must not keep cutting.
    renderer->Draw({&quad, solidMats, glm::translate(glm::mat4(1), glm::vec3(0, 1.8f, 0))});
    const auto img = renderer->ReadPixels();
    renderer->Present();
    ASSERT_TRUE(img);
    const auto px = [&](glm::vec3 p) {
        const glm::ivec2 q = PixelOf(view, p);
        return img->At(q.x, q.y);
    };
    EXPECT_EQ(Dominant(px(leftQuad + glm::vec3(-0.4f, 0, 0))), 0);
    EXPECT_EQ(Dominant(px(leftQuad + glm::vec3(0.4f, 0, 0))), 1) << "opaque: the texel's alpha is ignored";
    EXPECT_EQ(Dominant(px(rightQuad + glm::vec3(-0.4f, 0, 0))), 0);
    EXPECT_TRUE(IsSky(px(rightQuad + glm::vec3(0.4f, 0, 0)))) << "cut out: the sky shows through";
    // Samples the transparent column of the quad drawn last: green here means that the cut-off did
    // not carry over from the draw before.
    EXPECT_EQ(Dominant(px(glm::vec3(0.4f, 1.8f, 0))), 1);
}

TEST_F(GlRendererTest, SkyGradientFillsOnlyWhatGeometryLeavesAndBlendedSurfacesShowWhatIsBehind) {
    const Mesh box(MeshFactory::Box());
    auto red = Material::Create({0.9f, 0.1f, 0.1f, 1});
    red->lit = false;
    auto water = Material::Create({0.1f, 0.2f, 0.9f, 0.5f});
    water->lit = false;
    const std::vector<std::shared_ptr<Material>> redMats{red}, waterMats{water};
    RenderView view = View();
    view.camera.position = {0, 0, -8};
    view.lighting.sky = true;
    view.lighting.skyHorizon = {0.9f, 0.9f, 0.5f};
    view.lighting.skyZenith = {0.1f, 0.2f, 0.6f};
    view.clearColor = {1, 0, 1, 1}; // must not show where the sky is drawn
    // From the camera at z = -8 the water at z = -3 lies in front of the red box at z = 0, and the
    // point sampled below is seen through both.
    const glm::vec3 behind{-1, 0, 0}, front{-1, 0, -3}, open{1.5f, -1, 0};

    renderer->BeginFrame();
    renderer->BeginView(view);
    // The order matters: the solid box first, then the sky in the pixels it left free, then the
    // water, which blends with what is already in the frame and so needs both behind it.
    renderer->Draw({&box, redMats, glm::translate(glm::mat4(1), behind)});
    renderer->DrawSky(view);
    renderer->Draw({&box, waterMats, glm::translate(glm::mat4(1), front)});
    const auto img = renderer->ReadPixels();
    renderer->Present();
    ASSERT_TRUE(img);
    // Two boxes and the sky, which counts as a draw of its own.
    EXPECT_EQ(renderer->LastFrameStats().drawCalls, 3u);

    const glm::ivec2 b = PixelOf(view, behind + glm::vec3(-0.3f, 0.3f, 0));
    // Half water over red gives about 0.5 * 0.1 + 0.5 * 0.9 = 0.5 in both red and blue, or some
    // 128 of 255. Either box alone would leave one of the two channels near 26.
    const glm::u8vec4 mixed = img->At(b.x, b.y);
    EXPECT_GT(mixed.r, 90) << "the red box shows through the water in front of it";
    EXPECT_GT(mixed.b, 90) << "tinted by the water";
    const glm::ivec2 below = PixelOf(view, open + glm::vec3(0, -1.5f, 0));
    const glm::u8vec4 horizon = img->At(below.x, below.y);
    // The horizon colour (0.9, 0.9, 0.5) in bytes is about 230, 230, 128. The camera looks level,
    // so a point below its height is seen below the horizon.
    EXPECT_NEAR(horizon.r, 230, 3) << "below the horizon the sky is the horizon's colour";
    EXPECT_NEAR(horizon.b, 128, 3);
    const glm::u8vec4 top = img->At(img->Width() / 2, 0);
    EXPECT_LT(top.r, horizon.r - 40) << "towards the zenith";
    EXPECT_GT(top.b, horizon.b - 10);
    // Row 0 is the top of the image, and ten rows above the middle is just over the horizon.
    const glm::u8vec4 higher = img->At(img->Width() / 2, 0),
                      lower = img->At(img->Width() / 2, img->Height() / 2 - 10);
    EXPECT_LT(higher.r, lower.r) << "darkening upwards";
    for (const glm::ivec2 p : {glm::ivec2(0, 0), glm::ivec2(img->Width() - 1, img->Height() - 1)})
        EXPECT_NE(img->At(p.x, p.y), glm::u8vec4(255, 0, 255, 255)) << "no clear colour left";
}

TEST_F(GlRendererTest, SunLightsEachFaceByItsAngle) {
    const Mesh box(MeshFactory::Box());
    const std::vector<std::shared_ptr<Material>> grey{Material::Create({0.8f, 0.8f, 0.8f, 1})};
    RenderView view = View();
    // From up, left and in front, the camera sees exactly the three faces compared below.
    view.camera.position = {-3, 3, -5};
    view.camera.rotation = glm::quatLookAtLH(glm::normalize(-view.camera.position), glm::vec3(0, 1, 0));
    // A high sun behind the camera, more from the front than from the left.
    view.lighting.lightDirection = glm::normalize(glm::vec3(0.4f, -1.0f, 0.7f));
    renderer->BeginFrame();
    renderer->BeginView(view);
    renderer->Draw({&box, grey, glm::mat4(1)});
    const auto img = renderer->ReadPixels();
    renderer->Present();
    ASSERT_TRUE(img);
    // The plain sum of the three channels, from 0 to 765, which is enough to rank faces of one
    // grey material by brightness.
    const auto luma = [&](glm::vec3 p) {
        const glm::ivec2 q = PixelOf(view, p);
        const glm::u8vec4 c = img->At(q.x, q.y);
        return c.r + c.g + c.b;
    };
    // Each point is the centre of a face. The cosines between the face normals and the direction
    // to the sun are about 0.78 for the top, 0.54 for the front and 0.31 for the left.
    const int top = luma({0, 0.5f, 0}), front = luma({0, 0, -0.5f}), left = luma({-0.5f, 0, 0});
    EXPECT_GT(top, front + 30) << "the top faces the sun most";
    EXPECT_GT(top, left + 30);
    EXPECT_NE(front, left) << "the sides by their own angle to the sun";
}

// Runs the whole path from game objects to pixels: the subsystem is attached to the engine,
// objects with components form the scene, and `Engine::Frame` draws it. Later steps change one
// part of the character at a time and capture a new picture after each change.
TEST_F(GlRendererTest, SceneWithCameraLightBoxesAndACharacterRendersThroughTheSubsystem) {
    Engine engine;
    RenderSubsystem render(engine, *renderer);
    GameObject& cam = *CreateGameObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>().backgroundColor = kSky;
    cam.GetTransform().SetPosition({0, 1.2f, -5});
    GameObject& sun = *CreateGameObject("Sun");
    sun.AddComponent<Light>();
    sun.GetTransform().SetEulerAngles({30, 20, 0});

    // The order red, green, blue matches the numbers returned by `Dominant`, so box `i` is
    // expected to give `i`.
    const glm::vec4 colours[3] = {{0.9f, 0.1f, 0.1f, 1}, {0.1f, 0.9f, 0.1f, 1}, {0.1f, 0.1f, 0.9f, 1}};
    const glm::vec3 places[3] = {{-2.2f, 0.5f, 1}, {2.2f, 0.5f, 1}, {0, 3.3f, 3}};
    auto box = Mesh::Create(MeshFactory::Box());
    for (int i = 0; i < 3; ++i) {
        GameObject& go = *CreateGameObject("Box");
        go.GetTransform().SetPosition(places[i]);
        go.GetTransform().SetEulerAngles({0, 25.0f * static_cast<float>(i), 0});
        auto& mr = go.AddComponent<MeshRenderer>();
        mr.SetMesh(box);
        mr.SetMaterial(Material::Create(colours[i]));
    }
    GameObject& player = *CreateGameObject("Player");
    player.GetTransform().SetEulerAngles({0, 180, 0}); // facing the camera
    CharacterSkin skin;
    skin.shirt = {0.95f, 0.85f, 0.1f, 1}; // yellow: none of the box colours
    CharacterRig::Build(player, skin);

    const auto path = std::filesystem::temp_directory_path() / "quarrion-render-test" / "scene.png";
    std::filesystem::remove(path);
    render.RequestScreenshot(path, 2);
    for (int i = 0; i < 3; ++i)
        engine.Frame(0.02);
    ASSERT_TRUE(render.Screenshot()->Succeeded());
    // Three boxes with a material each make three draws; the character's many part renderers are
    // merged and add just one.
    EXPECT_EQ(render.LastFrameStats().renderersDrawn, 3u + 1u) << "the character's body in one draw";
    EXPECT_EQ(render.LastFrameStats().drawCalls, 3u + 1u);

    const auto img = Image::Load(path);
    ASSERT_TRUE(img);
    const Camera& c = *Camera::Main();
    // `PixelOf` reads only the camera, so nothing else of the view needs filling in.
    RenderView view;
    view.camera = c.View();
    EXPECT_TRUE(IsSky(img->At(3, 3)));
    for (int i = 0; i < 3; ++i) {
        const glm::ivec2 p = PixelOf(view, places[i]);
        EXPECT_EQ(Dominant(img->At(p.x, p.y)), i) << "box " << i;
    }
    const glm::ivec2 chest = PixelOf(view, {0, 1.3f, 0});
    const glm::u8vec4 shirt = img->At(chest.x, chest.y);
    EXPECT_TRUE(shirt.r > 100 && shirt.g > 80 && shirt.b < 60) << "the character's yellow shirt";

    // The parts keep their own renderers: hiding one hides it in the body's draw, a material of its
    // own tints it, a blended one takes it out of the body's draw, and a part turned by the game
    // (animator, rag-doll) is drawn where it now is.
    CharacterRig& rig = *player.GetComponent<CharacterRig>();
    MeshRenderer& spine =
        *rig.GetPart(CharacterRig::Part::Spine)->GetGameObject().GetComponent<MeshRenderer>();
    // The pointer is kept because the alpha edits further down act on the material the spine
    // already uses, without setting it again.
    auto red = Material::Create({0.9f, 0.1f, 0.1f, 1});
    spine.SetMaterial(red);
    // Asks for a picture of the very next frame, runs that frame and loads the file. Each call
    // overwrites the one before, so the result has to be kept by the caller.
    const auto capture = [&]() {
        render.RequestScreenshot(path, 1);
        engine.Frame(0.02);
        return Image::Load(path);
    };
    spine.SetEnabled(false);
    auto hidden = capture();
    ASSERT_TRUE(hidden);
    EXPECT_TRUE(IsSky(hidden->At(chest.x, chest.y))) << "a hidden part is not drawn";
    spine.SetEnabled(true);
    auto tinted = capture();
    ASSERT_TRUE(tinted);
    EXPECT_EQ(Dominant(tinted->At(chest.x, chest.y)), 0) << "its own material's colour";
    // A colour of its own does not split the body: still three boxes and one character draw.
    EXPECT_EQ(render.LastFrameStats().drawCalls, 3u + 1u);
    red->color.a = 0.5f;
    auto blended = capture();
    ASSERT_TRUE(blended);
    EXPECT_EQ(render.LastFrameStats().drawCalls, 3u + 2u) << "the blended part is drawn on its own";
    EXPECT_GT(blended->At(chest.x, chest.y).r, 150);
    // Makes the spine opaque again, so it returns to the body's draw before the head is tested.
    red->color.a = 1.0f;
    // The head must first be seen at this pixel; otherwise finding sky there after the move would
    // prove nothing.
    const glm::ivec2 head = PixelOf(view, {0, 1.67f, 0});
    EXPECT_FALSE(IsSky(capture()->At(head.x, head.y)));
    // The position is relative to the spine, the head's parent, so this lifts it well clear of the
    // pixel tested.
    rig.GetPart(CharacterRig::Part::Head)->SetLocalPosition({0, 2.0f, 0}); // knocked off, upwards
    auto moved = capture();
    ASSERT_TRUE(moved);
    EXPECT_TRUE(IsSky(moved->At(head.x, head.y))) << "the head is no longer where it stood";
}

} // namespace
} // namespace engine
