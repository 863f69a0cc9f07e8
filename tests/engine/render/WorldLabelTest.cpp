// Labels in the scene headless: layout, clipping, markup, when they are laid out again, how they
// face the camera and what the frame draws of them.
#include "engine/render/WorldLabel.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/render/WorldLabelBatcher.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {
namespace {

// Checks labels at three depths: the layout a label computes, the vertices and commands a batcher
// makes of it, and the figures of a whole frame. The fixture puts the main camera at z = -5,
// facing labels near the origin. Tests create labels with Make and change their fields before
// asking for a result. A label keeps its layout between requests, and LayoutCount shows when it
// had to be computed again.
class WorldLabelTest : public ::testing::Test {
protected:
    WorldLabelTest() : render(engine, std::make_unique<NullRenderer>()), driver(engine) {
        camera = CreateGameObject("Main Camera").Get();
        camera->SetTag("MainCamera");
        camera->AddComponent<Camera>();
        camera->GetTransform().SetPosition({0, 0, -5});
    }
    WorldLabel& Make(const std::string& text, glm::vec3 at = {0, 0, 0}) {
        GameObject& go = *CreateGameObject("Plate");
        go.GetTransform().SetPosition(at);
        auto& label = go.AddComponent<WorldLabel>();
        label.text = text;
        return label;
    }
    // Runs a new batcher on the camera's current view, without a frame. Nothing carries over
    // between calls except what the labels themselves keep, so a test may change a label or the
    // camera and call it again.
    WorldBatch Batch() {
        const CameraView view = camera->GetComponent<Camera>()->View();
        WorldLabelBatcher batcher;
        WorldBatch batch;
        batcher.Append(view, Frustum::FromViewProjection(view.ViewProjection()), -1, batch);
        return batch;
    }

    // The subsystem and the driver are constructed from the engine, so it has to stay declared
    // ahead of them; members are built in this order and destroyed in reverse.
    Engine engine;
    RenderSubsystem render;
    HeadlessDriver driver;
    GameObject* camera = nullptr;
};

TEST_F(WorldLabelTest, LinesAreHeightMetresTallAndCentredOnTheObject) {
    WorldLabel& label = Make("Sniper");
    const WorldLabel::Layout& one = label.GetLayout();
    ASSERT_EQ(one.quads.size(), 6u) << "one quad per visible glyph";
    ASSERT_TRUE(one.atlas);
    EXPECT_NEAR(one.size.y, 0.25f, 1e-4f);
    EXPECT_GT(one.size.x, 0.5f);
    // The extremes start inverted, so the first quad replaces all four.
    float left = 1e9f, right = -1e9f, top = -1e9f, bottom = 1e9f;
    for (const WorldLabel::Quad& q : one.quads) {
        left = std::min(left, q.min.x);
        right = std::max(right, q.max.x);
        bottom = std::min(bottom, q.min.y);
        top = std::max(top, q.max.y);
        EXPECT_GT(q.uvMax.y, q.uvMin.y) << "v grows upwards, as the quads do";
    }
    EXPECT_NEAR(left + right, 0.0f, 0.03f) << "centred across";
    EXPECT_LT(top, 0.125f + 1e-3f);
    EXPECT_GT(bottom, -0.125f - 1e-3f);

    label.text = "Sniper\nBlue team";
    label.height = 0.5f;
    // Two lines of 0.5 make 1.0. The layout is fetched again because the text and height changed
    // after the first request.
    EXPECT_NEAR(label.GetLayout().size.y, 1.0f, 1e-3f);
    EXPECT_EQ(label.GetLayout().lineCount, 2);
}

TEST_F(WorldLabelTest, LongLinesAreCutAt64CodePointsAndMarkupStaysWellFormed) {
    const std::string sixtyFive = std::string(60, 'a') + "ééééé"; // 65 code points, 70 bytes
    // Counting is per line and in code points: just the last é goes and "ok" is untouched. A cut
    // at 64 bytes would have kept two of the five.
    EXPECT_EQ(WorldLabel::ClipText(sixtyFive + "\nok"), std::string(60, 'a') + "éééé\nok");
    // Tags do not count towards the 64. The closing tag survives although it stood after the cut,
    // and the colour name is rewritten as hex.
    EXPECT_EQ(WorldLabel::ClipText("<color=red>" + std::string(70, 'r') + "</color>"),
              "<color=#FF0000FF>" + std::string(64, 'r') + "</color>");
    std::string many;
    for (int i = 0; i < 20; ++i)
        many += "line\n";
    const std::string clipped = WorldLabel::ClipText(many);
    EXPECT_EQ(std::count(clipped.begin(), clipped.end(), '\n'), 15) << "16 lines at most";
    // Literal angle brackets (a player's nick) stay literal.
    const std::string nick = WorldLabel::ClipText("<color=red>x");
    EXPECT_EQ(Make(nick).GetLayout().quads.size(), Make("<color=red>x").GetLayout().quads.size());

    // This text does not pass through ClipText here, so the layout must apply the limit itself.
    WorldLabel& wide = Make(std::string(200, 'W'));
    EXPECT_EQ(wide.GetLayout().quads.size(), WorldLabel::kMaxLineCodepoints);
}

TEST_F(WorldLabelTest, MarkupColoursItsRunAndTheLabelColourTheRest) {
    WorldLabel& label = Make("<color=#00FF00>Go</color> Team");
    label.color = {1, 0, 0, 0.5f};
    const WorldLabel::Layout& layout = label.GetLayout();
    // G, o, T, e, a and m; the space produces no quad.
    ASSERT_EQ(layout.quads.size(), 6u);
    EXPECT_EQ(glm::vec3(layout.quads[0].color), glm::vec3(0, 1, 0));
    EXPECT_EQ(glm::vec3(layout.quads[5].color), glm::vec3(1, 0, 0));
    const WorldBatch batch = Batch();
    ASSERT_EQ(batch.vertices.size(), 24u);
    // Four vertices per quad make 24. The label's alpha of 0.5 also applies to the marked-up run,
    // and 0.5 x 255 = 127.5 is stored as 128.
    EXPECT_EQ(batch.vertices[0].color, glm::u8vec4(0, 255, 0, 128)) << "alpha from the label colour";
    EXPECT_EQ(batch.vertices[23].color, glm::u8vec4(255, 0, 0, 128));
}

TEST_F(WorldLabelTest, LaidOutAgainOnlyWhenTheTextChanges) {
    WorldLabel& label = Make("Alice");
    driver.RunFrames(5);
    EXPECT_EQ(label.LayoutCount(), 1u);
    EXPECT_EQ(render.LastFrameStats().labelsDrawn, 1u);
    label.color.a = 0.3f; // fading needs no layout
    label.GetTransform().SetPosition({1, 1, 0});
    driver.RunFrames(3);
    EXPECT_EQ(label.LayoutCount(), 1u);
    label.text = "Bob";
    driver.RunFrames(3);
    EXPECT_EQ(label.LayoutCount(), 2u);
    // Red, green and blue are written into the quads at layout, so a new hue costs a layout
    // although the text is the same. Alpha and position are applied later.
    label.color = {0, 0, 1, 1};
    driver.RunFrames(1);
    EXPECT_EQ(label.LayoutCount(), 3u);
}

TEST_F(WorldLabelTest, FacingTurnsTheQuadsAsAsked) {
    // The camera looks down at the label from the side: +X forward, tilted 30 degrees down.
    camera->GetTransform().SetPosition({-5, 3, 0});
    camera->GetTransform().SetEulerAngles({30, 90, 0});
    const glm::vec3 camRight = camera->GetTransform().Right();
    const glm::vec3 camUp = camera->GetTransform().Up();
    struct Case {
        int facing;
        glm::vec3 right, up;
    };
    WorldLabel& label = Make("I");
    // Turned 45 degrees, so the object's right differs from the camera's and the cases cannot pass
    // for one another.
    label.GetTransform().SetEulerAngles({0, 45, 0});
    const glm::vec3 objectRight = label.GetTransform().Right();
    for (const Case c : {Case{WorldLabel::kFaceCameraUpright,
                              glm::normalize(glm::vec3(camRight.x, 0, camRight.z)), glm::vec3(0, 1, 0)},
                         Case{WorldLabel::kFaceCamera, camRight, camUp},
                         Case{WorldLabel::kObjectOrientation, objectRight, glm::vec3(0, 1, 0)}}) {
        SCOPED_TRACE(c.facing);
        label.facing = c.facing;
        const WorldBatch batch = Batch();
        ASSERT_EQ(batch.vertices.size(), 4u);
        // Vertex 0 to vertex 1 runs along the text and 0 to 3 runs up it. The limit of 0.999
        // allows under 3 degrees, while the camera's up is tilted 30 degrees from the world's.
        const glm::vec3 across = glm::normalize(batch.vertices[1].position - batch.vertices[0].position);
        const glm::vec3 upwards = glm::normalize(batch.vertices[3].position - batch.vertices[0].position);
        EXPECT_GT(glm::dot(across, c.right), 0.999f);
        EXPECT_GT(glm::dot(upwards, c.up), 0.999f);
    }
}

TEST_F(WorldLabelTest, DepthTestedLabelsComeFirstAndOthersDrawOverEverything) {
    Make("Near", {0, 0, 0}).depthTest = false;
    Make("Far", {0, 0, 10});
    Make("Mid", {0, 0, 5});
    WorldLabel& hidden = Make("Hidden", {0, 0, -10}); // behind the camera
    Make("").depthTest = true;                        // nothing to draw
    const WorldBatch batch = Batch();
    ASSERT_EQ(batch.commands.size(), 2u) << "one atlas: one command per depth mode";
    EXPECT_TRUE(batch.commands[0].depthTest);
    EXPECT_FALSE(batch.commands[1].depthTest);
    EXPECT_NEAR(batch.vertices.front().position.z, 10.0f, 1e-4f) << "far to near";
    // Culling needs the label's extent, which comes from its layout.
    EXPECT_EQ(hidden.LayoutCount(), 1u) << "culled after layout, never drawn";
    driver.RunFrames(1);
    // Near, Far and Mid; the empty label and the one behind the camera are not counted.
    EXPECT_EQ(render.LastFrameStats().labelsDrawn, 3u);
    EXPECT_EQ(render.LastFrameStats().worldDrawCalls, 2u);
}

TEST_F(WorldLabelTest, TemplatesNameTheType) {
    const Handle<GameObject> root = Instantiate(Template::FromJson(nlohmann::json::parse(R"({
        "name": "NamePlate", "components": [{"type": "WorldLabel", "fields": {
            "text": "Rex", "height": 0.4, "color": [1, 1, 0, 1], "facing": 1, "depthTest": false}}]})")));
    ASSERT_TRUE(root);
    const WorldLabel* label = root->GetComponent<WorldLabel>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "Rex");
    EXPECT_FLOAT_EQ(label->height, 0.4f);
    // The template gives facing as the plain number 1, so the constant's value is part of what
    // template data relies on.
    EXPECT_EQ(label->facing, WorldLabel::kFaceCamera);
    EXPECT_FALSE(label->depthTest);
}

} // namespace
} // namespace engine
