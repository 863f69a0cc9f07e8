// What the graphics put into the batch: image fills, 9-slice borders from a picture's sidecar,
// text wrapping and colour runs, canvas-group alpha, and clipping by masks.
#include "UiTestScene.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBatchBuilder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <vector>

namespace engine {
namespace {

using testing::UiTestScene;

// Triangles of the batch belonging to vertices inside `area` (screen space), with their area.
struct Drawn {
    std::size_t triangles = 0;
    float area = 0.0f;
};
// A triangle counts only if its three corners lie inside the area; one that crosses the edge is
// left out whole, not cut. Overlapping triangles add up, so the sum is the covered area only where
// shapes do not overlap.
Drawn DrawnIn(const UiBatch& batch, const UiRect& area) {
    Drawn d;
    // Three indices make a triangle, and testing i + 2 keeps an incomplete last one from being
    // read past the end.
    for (std::size_t i = 0; i + 2 < batch.indices.size(); i += 3) {
        const glm::vec2 a = batch.vertices[batch.indices[i]].position;
        const glm::vec2 b = batch.vertices[batch.indices[i + 1]].position;
        const glm::vec2 c = batch.vertices[batch.indices[i + 2]].position;
        if (!area.Contains(a) || !area.Contains(b) || !area.Contains(c))
            continue;
        ++d.triangles;
        // Half the cross product of two edges, made positive so that winding does not matter. For
        // (0, 0), (10, 0) and (0, 6) that is |10 * 6 - 0 * 0| / 2 = 30.
        d.area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return d;
}

// Moves each side outwards by the given amount, so the size grows by twice that. The tests use
// 0.01 so that corners lying on the edge are not lost to rounding.
UiRect Grown(const UiRect& r, float by) {
    return {r.position - glm::vec2(by), r.size + glm::vec2(2 * by)};
}

TEST(UiImage, FillAmountsCoverTheirShareOfTheRectangle) {
    struct Case {
        UiImage::FillMethod method;
        int origin;
        float amount;
        float share;
    };
    // Shares are parts of the area: 0.125 must cover 10000 of the 400 x 200 rectangle's 80000
    // square pixels, for a radial fill too, although the sides differ. An amount of 0 draws
    // nothing, and one above 1, such as 7, counts as full.
    const std::vector<Case> cases = {
        {UiImage::FillMethod::Horizontal, 0, 0.25f, 0.25f},
        {UiImage::FillMethod::Horizontal, 1, 0.6f, 0.6f},
        {UiImage::FillMethod::Vertical, 0, 0.5f, 0.5f},
        {UiImage::FillMethod::Radial360, 0, 0.125f, 0.125f},
        {UiImage::FillMethod::Radial360, 2, 0.25f, 0.25f},
        {UiImage::FillMethod::Radial360, 1, 0.875f, 0.875f},
        {UiImage::FillMethod::Radial360, 3, 1.0f, 1.0f},
        {UiImage::FillMethod::Radial360, 0, 0.0f, 0.0f},
        {UiImage::FillMethod::Horizontal, 0, 7.0f, 1.0f},
    };
    for (const Case& c : cases) {
        // A new scene per case leaves the bar as the only thing in the batch, so the area measured
        // is its own.
        UiTestScene scene;
        GameObject& canvas = UiTestScene::MakeCanvas("Canvas");
        UiImage& bar = UiTestScene::MakePanel(canvas, "Bar", {0, 0}, {400, 200});
        bar.type = UiImage::Type::Filled;
        bar.fillMethod = c.method;
        bar.fillOrigin = c.origin;
        bar.fillAmount = c.amount;
        scene.driver.RunFrames(1);
        const UiRect rect = bar.GetRectTransform()->ScreenRect();
        const Drawn d = DrawnIn(scene.ui->LastBatch(), Grown(rect, 0.01f));
        EXPECT_NEAR(d.area / (rect.size.x * rect.size.y), c.share, 1e-3f)
            << "method " << static_cast<int>(c.method) << " amount " << c.amount;
    }

    // Which side a horizontal fill starts from.
    UiTestScene scene;
    GameObject& canvas = UiTestScene::MakeCanvas("Canvas");
    UiImage& bar = UiTestScene::MakePanel(canvas, "Bar", {0, 0}, {400, 200});
    bar.type = UiImage::Type::Filled;
    // Origin 1 starts at the right: a quarter of 400 is 100, so the fill covers x 300 to 400 of
    // the bar.
    bar.fillOrigin = 1;
    bar.fillAmount = 0.25f;
    scene.driver.RunFrames(1);
    const UiRect rect = bar.GetRectTransform()->ScreenRect();
    // Only the last 100 pixels are searched. A fill that started at the left would end at 100 and
    // put no triangle here, while the correct one is a single quad of two triangles.
    EXPECT_EQ(DrawnIn(scene.ui->LastBatch(), {rect.position + glm::vec2(300, 0), {100.01f, 200}}).triangles,
              2u);
}

class SlicedImage : public ::testing::Test {
protected:
    // Each test gets a folder named after it, holding a 30 x 30 white picture, so two tests never
    // write the same sidecar. The folder then serves as the resource root.
    void SetUp() override {
        root = std::filesystem::temp_directory_path() / "quarrion-ui-test" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(root / "UI");
        ASSERT_TRUE(Image(30, 30, {255, 255, 255, 255}).SavePng(root / "UI" / "Frame.png"));
    }
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // frame loads it. Opening it truncates what was there, which lets one test write several
    // sidecars in turn.
    void WriteSidecar(const std::string& json) { std::ofstream(root / "UI" / "Frame.json") << json; }
    std::filesystem::path root;
};

TEST_F(SlicedImage, BordersFromTheSidecarStayUnstretched) {
    WriteSidecar(R"({"border": [10, 6, 10, 4]})");
    UiTestScene scene;
    // The root has to be set before the frame that looks up the sprite. Sprite names are relative
    // to it and have no extension.
    scene.engine.GetResources().SetRoots({root});
    GameObject& canvas = UiTestScene::MakeCanvas("Canvas");
    UiImage& frame = UiTestScene::MakePanel(canvas, "Frame", {0, 0}, {300, 100});
    frame.sprite.name = "UI/Frame";
    frame.type = UiImage::Type::Sliced;
    scene.driver.RunFrames(1);
    ASSERT_TRUE(frame.GetTexture());
    EXPECT_EQ(frame.Border(), glm::vec4(10, 6, 10, 4));
    const UiRect r = frame.GetRectTransform()->ScreenRect();
    const UiBatch& batch = scene.ui->LastBatch();
    // Three columns by three rows, two triangles each. The panel is larger than the picture in
    // both directions, so no part is empty.
    EXPECT_EQ(DrawnIn(batch, Grown(r, 0.01f)).triangles, 18u) << "nine quads";
    // The top-left corner is 10 x 6 pixels whatever the size; its uv is the picture's corner.
    const Drawn corner = DrawnIn(batch, {r.position - glm::vec2(0.01f), {10.02f, 6.02f}});
    // The searched area is only slightly larger than 10 x 6, so the neighbouring quads, which
    // reach beyond it, are not counted and the area is 10 * 6 = 60.
    EXPECT_EQ(corner.triangles, 2u);
    EXPECT_NEAR(corner.area, 60.0f, 0.01f);
}

TEST_F(SlicedImage, AMalformedSidecarIsIgnoredWithAWarning) {
    // The four sidecars have, in turn, borders that do not fit (10 + 25 is 35, wider than the 30
    // pixel picture), a border that is not a list, text that is not JSON, and a negative border.
    for (const std::string sidecar : {R"({"border": [10, 10, 25, 4]})", R"({"border": "wide"})", "not json",
                                      R"({"border": [1, -2, 3, 4]})"}) {
        WriteSidecar(sidecar);
        UiTestScene scene;
        scene.engine.GetResources().SetRoots({root});
        std::vector<std::string> warnings;
        // The sink is set before the frame that loads the picture, because the warning is expected
        // during that frame.
        log::SetSink([&](log::Level level, std::string_view, std::string_view line) {
            if (level >= log::Level::Warning)
                warnings.emplace_back(line);
        });
        GameObject& canvas = UiTestScene::MakeCanvas("Canvas");
        UiImage& frame = UiTestScene::MakePanel(canvas, "Frame", {0, 0}, {300, 100});
        frame.sprite.name = "UI/Frame";
        frame.type = UiImage::Type::Sliced;
        scene.driver.RunFrames(1);
        // The sink refers to the local list of warnings, so it must be removed before this round
        // ends and the list is destroyed.
        log::SetSink({});
        EXPECT_EQ(frame.Border(), glm::vec4(0)) << sidecar;
        EXPECT_FALSE(warnings.empty()) << sidecar;
        EXPECT_EQ(
            DrawnIn(scene.ui->LastBatch(), Grown(frame.GetRectTransform()->ScreenRect(), 0.01f)).triangles,
            2u)
            << "drawn whole, as a simple picture";
    }
}

TEST(Text, WrapsAtItsWidthAndSplitsColourRuns) {
    UiTestScene scene;
    GameObject& canvas = UiTestScene::MakeCanvas("Canvas");
    RectTransform& box = UiTestScene::MakeRect(canvas, "Label", {.5f, .5f}, {.5f, .5f}, {0, 0}, {220, 300});
    Text& label = box.GetGameObject().AddComponent<Text>();
    label.fontSize = 24;
    label.color = {0, 0, 1, 1};
    label.text = "<color=red>Red</color> words then blue words that go on past one line";
    scene.driver.RunFrames(1);

    // More than two lines means that the text wrapped at least twice in the 220 unit wide box, as
    // it has no line breaks of its own.
    EXPECT_GT(label.Layout().lineCount, 2);
    const UiRect r = box.ScreenRect();
    const UiBatch& batch = scene.ui->LastBatch();
    ASSERT_FALSE(batch.vertices.empty());
    int red = 0, blue = 0;
    for (const UiVertex& v : batch.vertices) {
        EXPECT_GE(v.position.x, r.position.x - 0.5f);
        EXPECT_LE(v.position.x, r.Max().x + 0.5f) << "wrapped inside the box";
        // Vertices are sorted by their exact colour. The label's colour has an alpha of 1, so the
        // red run stays at full alpha and can be compared directly.
        red += v.color == glm::vec4(1, 0, 0, 1) ? 1 : 0;
        blue += v.color == glm::vec4(0, 0, 1, 1) ? 1 : 0;
    }
    EXPECT_EQ(red, 3 * 4) << "three red glyphs, four corners each";
    // At four corners a glyph, more than 40 blue vertices means more than ten glyphs in the
    // label's own colour.
    EXPECT_GT(blue, 40);
    EXPECT_EQ(red + blue, static_cast<int>(batch.vertices.size())) << "no tag is drawn";

    // A canvas group fades the run colours with the rest.
    box.GetGameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
    // The batch holds what the last frame drew, so the new alpha shows only after another frame.
    scene.driver.RunFrames(1);
    // Both colours had an alpha of 1, so after the group's 0.5 each vertex must have 0.5,
    // whichever run it belongs to.
    for (const UiVertex& v : scene.ui->LastBatch().vertices)
        EXPECT_FLOAT_EQ(v.color.a, 0.5f);
}

TEST(Text, IsRasterisedAtItsSizeOnTheScreen) {
    float widths[2] = {0, 0};
    const glm::ivec2 screens[2] = {{1280, 720}, {2560, 1440}};
    for (int i = 0; i < 2; ++i) {
        UiTestScene scene(screens[i]);
        // The canvas is laid out for 1280 x 720, so its scale is 1 on the first screen and 2 on
        // the second.
        GameObject& canvas = UiTestScene::MakeCanvas("Canvas", 0, {1280, 720}, 0.5f);
        RectTransform& box =
            UiTestScene::MakeRect(canvas, "Label", {.5f, .5f}, {.5f, .5f}, {0, 0}, {600, 100});
        box.GetGameObject().AddComponent<Text>().text = "Quarrion";
        scene.driver.RunFrames(1);
        // The bounds start far outside the screen, so the first vertex replaces both. If nothing
        // were drawn, both widths would be the same negative number and the ratio 1, which fails
        // the check below.
        float lo = 1e9f, hi = -1e9f;
        for (const UiVertex& v : scene.ui->LastBatch().vertices) {
            lo = std::min(lo, v.position.x);
            hi = std::max(hi, v.position.x);
        }
        widths[i] = hi - lo;
    }
    EXPECT_NEAR(widths[1] / widths[0], 2.0f, 0.1f) << "twice the screen, twice the text";
}

TEST(RawImage, DrawsThePartOfItsTextureGivenByUvRect) {
    UiTestScene scene;
    GameObject& canvas = UiTestScene::MakeCanvas("Canvas");
    RectTransform& rt = UiTestScene::MakeRect(canvas, "Preview", {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100});
    RawImage& preview = rt.GetGameObject().AddComponent<RawImage>();
    // 2 x 2 pixels of four bytes each make 16 bytes.
    const auto texture = Texture::FromPixels(2, 2, std::vector<std::uint8_t>(16, 255));
    preview.SetTexture(texture);
    // Position and size, not two corners: u runs from 0.5 to 0.5 + 0.5 = 1, and v from 0.25 to
    // 0.25 + 0.5 = 0.75.
    preview.uvRect = {0.5f, 0.25f, 0.5f, 0.5f};
    scene.driver.RunFrames(1);
    const UiBatch& batch = scene.ui->LastBatch();
    ASSERT_EQ(batch.commands.size(), 1u);
    EXPECT_EQ(batch.commands[0].texture, texture);
    const UiRect r = rt.ScreenRect();
    for (const UiVertex& v : batch.vertices) {
        // The screen's bottom-left corner of the picture shows uv (0.5, 0.25); its top-right (1, 0.75).
        const bool left = std::abs(v.position.x - r.position.x) < 0.01f;
        // Screen y grows downwards, so the largest y is the bottom edge, while v grows upwards;
        // the bottom therefore has the smaller v.
        const bool bottom = std::abs(v.position.y - r.Max().y) < 0.01f;
        EXPECT_FLOAT_EQ(v.uv.x, left ? 0.5f : 1.0f);
        EXPECT_FLOAT_EQ(v.uv.y, bottom ? 0.25f : 0.75f);
    }
}

TEST(RectMask2D, ClipsDrawingToItsRectangle) {
    UiTestScene scene;
    GameObject& canvas = UiTestScene::MakeCanvas("Canvas");
    RectTransform& viewport =
        UiTestScene::MakeRect(canvas, "Viewport", {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 200});
    viewport.GetGameObject().AddComponent<RectMask2D>();
    UiTestScene::MakePanel(viewport.GetGameObject(), "Inside", {0, 0}, {100, 100});
    // The viewport covers x 540 to 740 on the screen and this panel 670 to 770, so its last 30
    // pixels are cut off.
    UiTestScene::MakePanel(viewport.GetGameObject(), "Edge", {80, 0}, {100, 100});
    UiTestScene::MakePanel(viewport.GetGameObject(), "Outside", {0, 400}, {100, 100});
    UiTestScene::MakePanel(canvas, "Free", {400, 0}, {100, 100});
    scene.driver.RunFrames(1);
    const UiBatch& batch = scene.ui->LastBatch();
    // The panel wholly inside needs no clip, so it shares the command that the one across the
    // edge clips; the free one is outside that clip and draws on its own; the hidden one is culled.
    ASSERT_EQ(batch.commands.size(), 2u);
    EXPECT_TRUE(batch.commands[0].clip);
    EXPECT_EQ(batch.commands[0].clipRect, glm::ivec4(540, 260, 200, 200));
    // Two quads of six indices: the inside panel and the one across the edge.
    EXPECT_EQ(batch.commands[0].indexCount, 12u);
    EXPECT_FALSE(batch.commands[1].clip);
    EXPECT_EQ(scene.render->LastFrameStats().uiDrawCalls, 2u);
    // Three of the four panels are drawn, two triangles each; the culled one adds none.
    EXPECT_EQ(scene.render->LastFrameStats().uiTriangles, 6u);
}

TEST(UiBatchBuilder, ShapesJoinEarlierCommandsOnlyPastWhatTheyDoNotOverlap) {
    UiBatch batch;
    UiBatchBuilder b(batch);
    const auto panel = Texture::FromPixels(1, 1, {255, 255, 255, 255});
    const auto glyphs = Texture::FromPixels(1, 1, {255, 0, 0, 255});
    const glm::vec2 uv0{0, 0}, uv1{1, 1};
    b.AddRect(panel, {0, 0}, {100, 20}, uv0, uv1, glm::vec4(1));  // a row's panel ...
    b.AddRect(glyphs, {5, 5}, {50, 15}, uv0, uv1, glm::vec4(1));  // ... its text
    // AddRect takes two opposite corners, so this panel spans y 30 to 50. The first text ends at y
    // 15, so moving the panel into the command before that text does not change the picture.
    b.AddRect(panel, {0, 30}, {100, 50}, uv0, uv1, glm::vec4(1)); // the next row's panel: under no text
    b.AddRect(glyphs, {5, 35}, {50, 45}, uv0, uv1, glm::vec4(1));
    ASSERT_EQ(batch.commands.size(), 2u) << "two rows of panel and text take a command per texture";
    EXPECT_EQ(batch.commands[0].texture, panel);
    EXPECT_EQ(batch.commands[0].indexCount, 12u);
    EXPECT_EQ(batch.commands[1].firstIndex, 12u);
    EXPECT_EQ(batch.commands[1].indexCount, 12u);
    // The indices stay whole per command: the second panel's quad follows the first's.
    EXPECT_EQ(batch.indices[6], 8u);
    // Vertices keep the order of the calls, four per shape: 0 to 3 for the first panel, 4 to 7 for
    // its text, 8 to 11 for the second panel. Indices are grouped by command instead, so the
    // text's 4 comes only after both panels' twelve indices.
    EXPECT_EQ(batch.indices[12], 4u);

    // It overlaps the first text at y 10 to 15 and the second at y 35 to 40. Joining the first
    // panel command would put it under them, so it opens a third command.
    b.AddRect(panel, {40, 10}, {60, 40}, uv0, uv1, glm::vec4(1));  // over both texts: drawn after them
    b.AddRect(glyphs, {45, 20}, {55, 30}, uv0, uv1, glm::vec4(1)); // over that panel: after it
    b.SetClip(UiRect{{0, 0}, {200, 200}});
    b.AddRect(glyphs, {150, 150}, {160, 160}, uv0, uv1, glm::vec4(1)); // inside its clip: none needed
    // It spans x 190 to 210 and the clip ends at 200. The command's earlier shapes lie wholly
    // inside the clip, so giving it to the whole command does not cut them.
    b.AddRect(glyphs, {190, 0}, {210, 10}, uv0, uv1, glm::vec4(1));    // across it
    ASSERT_EQ(batch.commands.size(), 4u);
    EXPECT_EQ(batch.commands[1].indexCount, 12u);
    EXPECT_EQ(batch.commands[2].texture, panel);
    EXPECT_EQ(batch.commands[2].firstIndex, 24u);
    EXPECT_EQ(batch.commands[3].texture, glyphs);
    EXPECT_TRUE(batch.commands[3].clip) << "the command takes the clip on once a shape needs it";
    EXPECT_EQ(batch.commands[3].clipRect, glm::ivec4(0, 0, 200, 200));
    // Three quads: the one over the panel and the two added after SetClip.
    EXPECT_EQ(batch.commands[3].indexCount, 18u);
    // Eight rectangles of six indices each; joining commands neither drops nor repeats a shape.
    EXPECT_EQ(batch.indices.size(), 48u);
}

TEST(UiBatchBuilder, MergesShapesThatShareTextureAndClip) {
    UiBatch batch;
    UiBatchBuilder b(batch);
    const auto atlas = Texture::FromPixels(1, 1, {255, 255, 255, 255});
    const auto picture = Texture::FromPixels(1, 1, {255, 0, 0, 255});
    b.AddRect(nullptr, {0, 0}, {10, 10}, {0, 0}, {1, 1}, glm::vec4(1)); // plain panels ...
    b.AddRect(nullptr, {20, 0}, {30, 10}, {0, 0}, {1, 1}, glm::vec4(1));
    b.AddRect(atlas, {40, 0}, {50, 10}, {0, 0}, {1, 1}, glm::vec4(1)); // ... and text share a command
    // It covers the same place as the atlas shape with another texture, so it needs a second
    // command drawn after it.
    b.AddRect(picture, {40, 0}, {50, 10}, {0, 0}, {1, 1}, glm::vec4(1));
    // A plain shape fits a command of any texture, so this one joins the picture's, the latest.
    b.AddRect(nullptr, {60, 0}, {70, 10}, {0, 0}, {1, 1}, glm::vec4(1));
    b.SetClip(UiRect{{0, 0}, {45, 45}});
    // The clip ends at x 45 and cuts this shape. The previous command cannot take the clip on, as
    // that would cut away its plain shape at x 60 to 70, so a third command starts.
    b.AddRect(picture, {40, 0}, {50, 10}, {0, 0}, {1, 1}, glm::vec4(1));
    b.AddRect(picture, {100, 100}, {110, 110}, {0, 0}, {1, 1}, glm::vec4(1)); // outside the clip
    // A corner that is not a number adds no vertices, just like the shape outside the clip.
    b.AddRect(picture, {0, 0}, {std::nanf(""), 10}, {0, 0}, {1, 1}, glm::vec4(1));
    ASSERT_EQ(batch.commands.size(), 3u);
    EXPECT_EQ(batch.commands[0].texture, atlas);
    EXPECT_EQ(batch.commands[0].indexCount, 18u);
    EXPECT_EQ(batch.commands[1].texture, picture);
    EXPECT_EQ(batch.commands[1].indexCount, 12u);
    EXPECT_TRUE(batch.commands[2].clip);
    EXPECT_EQ(batch.commands[2].indexCount, 6u);
    // Eight calls, of which six added a shape of four vertices.
    EXPECT_EQ(batch.vertices.size(), 24u);
    EXPECT_EQ(batch.vertices[0].uv, kUiUntexturedUv) << "plain shapes are marked untextured";
    // Vertex 8 is the first of the third shape, the atlas one, which keeps the uv it was given
    // although it shares a command with plain shapes.
    EXPECT_EQ(batch.vertices[8].uv, glm::vec2(0, 0));
}

} // namespace
} // namespace engine
