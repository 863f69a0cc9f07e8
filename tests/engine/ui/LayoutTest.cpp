// Layout groups, layout elements and content-size fitters place children where lists and grids
// need them; interface trees survive templates and cloning.
#include "UiTestScene.h"
#include "engine/core/ObjectTreeSerializer.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <gtest/gtest.h>
#include <vector>

namespace engine {
namespace {

using testing::UiTestScene;

// Rectangles relative to the group's top-left corner, y down (as one reads a list).
glm::vec4 FromTopLeft(const RectTransform& group, const RectTransform& child) {
    // Canvas rectangles have y up, so a top edge is Max().y, and the distance down is the group's
    // top minus the child's top. A child whose top is level with the group's gives 0.
    const UiRect g = group.CanvasRect(), c = child.CanvasRect();
    return {c.position.x - g.position.x, g.Max().y - c.Max().y, c.size.x, c.size.y};
}

// One list is checked three times, each step adding settings to the ones before it. A frame has to
// run between a change and its check, since the group places its children during the frame.
TEST(VerticalLayoutGroup, StacksChildrenFromTheTopWithPaddingAndSpacing) {
    UiTestScene scene;
    GameObject& canvas = UiTestScene::MakeCanvas("Canvas");
    RectTransform& list = UiTestScene::MakeRect(canvas, "List", {.5f, .5f}, {.5f, .5f}, {0, 0}, {400, 600});
    auto& layout = list.GetGameObject().AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom: the expected rectangles start at x 10 and y 30, and
    // leave 400 - 10 - 20 = 370 units across and 600 - 30 - 0 = 570 down.
    layout.padding = {10, 20, 30, 0};
    layout.spacing = 5;
    std::vector<RectTransform*> rows;
    // The rows are anchored to the list's bottom-left corner at position 0, so landing at the top
    // proves that the group moved them. Their own sizes must survive while the group controls
    // neither width nor height.
    for (float h : {50.0f, 60.0f, 70.0f})
        rows.push_back(
            &UiTestScene::MakeRect(list.GetGameObject(), "Row", {0, 0}, {.5f, .5f}, {0, 0}, {100, h}));
    RectTransform& badge =
        UiTestScene::MakeRect(list.GetGameObject(), "Badge", {1, 1}, {1, 1}, {0, 0}, {20, 20});
    // The badge keeps its own anchor in the top-right corner, at x 400 - 20 = 380. If it counted
    // as a row, the centred block below would be 25 units taller and the first row would start
    // higher.
    badge.GetGameObject().AddComponent<LayoutElement>().ignoreLayout = true;
    scene.driver.RunFrames(1);

    // Each top is the previous top plus that row's height and the spacing: 30, then 30 + 50 + 5 =
    // 85, then 85 + 60 + 5 = 150.
    EXPECT_EQ(FromTopLeft(list, *rows[0]), glm::vec4(10, 30, 100, 50));
    EXPECT_EQ(FromTopLeft(list, *rows[1]), glm::vec4(10, 85, 100, 60));
    EXPECT_EQ(FromTopLeft(list, *rows[2]), glm::vec4(10, 150, 100, 70));
    EXPECT_EQ(FromTopLeft(list, badge), glm::vec4(380, 0, 20, 20)) << "left out of the layout";

    // Controlling the width stretches rows across; a centred alignment centres the block.
    layout.childControlWidth = true;
    // The block is 50 + 60 + 70 plus two gaps of 5, 190 in all. Half of the 570 - 190 spare units
    // goes above it, so the first row starts at 30 + 190 = 220.
    layout.childAlignment = TextAnchor::MiddleCenter;
    scene.driver.RunFrames(1);
    EXPECT_EQ(FromTopLeft(list, *rows[0]), glm::vec4(10, 30 + (570 - 190) * 0.5f, 370, 50));

    // Controlled heights share the spare room when forced to expand.
    layout.childControlHeight = true;
    layout.childForceExpandHeight = true;
    // Equal preferences make the result easy to work out: three times 40 plus 10 of spacing is
    // 130, which leaves 440 units to share out.
    for (RectTransform* row : rows)
        row->GetGameObject().AddComponent<LayoutElement>().preferredHeight = 40;
    scene.driver.RunFrames(1);
    // Each row gets 40 + 440 / 3 = 186.67, the same as the 570 units less two gaps, divided by
    // three.
    EXPECT_NEAR(rows[1]->CanvasRect().size.y, (570.0f - 10.0f) / 3.0f, 0.01f);
}

TEST(HorizontalLayoutGroup, RowsChildrenLeftToRight) {
    UiTestScene scene;
    GameObject& canvas = UiTestScene::MakeCanvas("Canvas");
    RectTransform& bar = UiTestScene::MakeRect(canvas, "Bar", {.5f, .5f}, {.5f, .5f}, {0, 0}, {500, 100});
    auto& layout = bar.GetGameObject().AddComponent<HorizontalLayoutGroup>();
    layout.spacing = 10;
    // The content is 100 + 10 + 50 = 160 wide, so against the right edge of the 500-unit bar it
    // starts at 340, and B follows at 340 + 100 + 10 = 450.
    layout.childAlignment = TextAnchor::MiddleRight;
    RectTransform& a = UiTestScene::MakeRect(bar.GetGameObject(), "A", {0, 0}, {.5f, .5f}, {0, 0}, {100, 40});
    RectTransform& b = UiTestScene::MakeRect(bar.GetGameObject(), "B", {0, 0}, {.5f, .5f}, {0, 0}, {50, 80});
    scene.driver.RunFrames(1);
    // Across the row's direction each child is centred by its own height: (100 - 40) / 2 = 30 for
    // A and (100 - 80) / 2 = 10 for B.
    EXPECT_EQ(FromTopLeft(bar, a), glm::vec4(340, 30, 100, 40));
    EXPECT_EQ(FromTopLeft(bar, b), glm::vec4(450, 10, 50, 80));
}

// Seven cells leave the last row incomplete in all three cases, so the place of the last cell
// shows both how many columns were chosen and that filling runs along the rows.
TEST(GridLayoutGroup, FillsRowsOfEqualCellsAndAFitterGrowsToThem) {
    struct Case {
        GridLayoutGroup::Constraint constraint;
        int count;
        glm::vec2 lastCell; // top-left of the 7th cell
        float fittedHeight;
    };
    // Cells repeat every 100 + 10 = 110 units. Flexible fits three columns, as 3 * 100 + 2 * 10 =
    // 320 while a fourth needs 430, so cell 7 opens the third row at y 220. With two columns it
    // opens the fourth row at y 330. With two rows there are four columns, and it is the third
    // cell of the second row, at (220, 110).
    const std::vector<Case> cases = {
        {GridLayoutGroup::Constraint::Flexible, 0, {0, 220}, 320}, // 3 columns fit in 340
        {GridLayoutGroup::Constraint::FixedColumnCount, 2, {0, 330}, 430},
        {GridLayoutGroup::Constraint::FixedRowCount, 2, {220, 110}, 210}, // 4 columns, 2 rows
    };
    for (const Case& c : cases) {
        UiTestScene scene;
        GameObject& canvas = UiTestScene::MakeCanvas("Canvas");
        // The grid starts only 10 units high, less than a single cell, so the fitted heights below
        // can come only from the fitter. The pivot on the top edge keeps that edge in place while
        // the grid grows downwards.
        RectTransform& grid = UiTestScene::MakeRect(canvas, "Grid", {.5f, 1}, {.5f, 1}, {0, 0}, {340, 10});
        auto& layout = grid.GetGameObject().AddComponent<GridLayoutGroup>();
        layout.cellSize = {100, 100};
        layout.spacing = {10, 10};
        layout.constraint = c.constraint;
        layout.constraintCount = c.count;
        grid.GetGameObject().AddComponent<ContentSizeFitter>().verticalFit =
            ContentSizeFitter::FitMode::PreferredSize;
        std::vector<RectTransform*> cells;
        // The 1 x 1 size is deliberately wrong for a cell: the check for 100 x 100 passes only if
        // the group sets the size from cellSize.
        for (int i = 0; i < 7; ++i)
            cells.push_back(
                &UiTestScene::MakeRect(grid.GetGameObject(), "Cell", {0, 0}, {.5f, .5f}, {0, 0}, {1, 1}));
        scene.driver.RunFrames(1);
        const glm::vec4 last = FromTopLeft(grid, *cells[6]);
        EXPECT_EQ(glm::vec2(last.x, last.y), c.lastCell) << static_cast<int>(c.constraint);
        EXPECT_EQ(glm::vec2(last.z, last.w), glm::vec2(100, 100));
        // The height is the rows plus the gaps between them, with no gap after the last: three
        // rows give 3 * 100 + 2 * 10 = 320.
        EXPECT_NEAR(grid.CanvasRect().size.y, c.fittedHeight, 0.01f);
    }
}

// Only the vertical fit is set, so the width stays at 200 and decides where the text wraps; the
// height then follows from the wrapped lines.
TEST(ContentSizeFitter, SizesATextToItsWrappedLines) {
    UiTestScene scene;
    GameObject& canvas = UiTestScene::MakeCanvas("Canvas");
    Text& label =
        UiFactory::MakeText(canvas.GetTransform(), "Label", "one two three four five six seven eight",
                            UiPlacement::Center({200, 10}), 24);
    label.GetGameObject().AddComponent<ContentSizeFitter>().verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    scene.driver.RunFrames(1);
    const float height = label.GetRectTransform()->CanvasRect().size.y;
    EXPECT_GT(height, 2.5f * 24.0f) << "several lines tall";
    // The 200 passed here is the width to wrap at and must match the width the label was placed
    // with, or the two heights would describe different line breaks.
    EXPECT_NEAR(height, label.PreferredSize(200).y, 0.01f);
}

TEST(InterfaceTemplates, SaveLoadAndCloneKeepWidgetsAndTheirReferences) {
    UiTestScene scene;
    GameObject& canvas = UiFactory::MakeCanvas("Canvas");
    UiImage& panel = UiFactory::MakePanel(canvas.GetTransform(), "Panel", UiPlacement::Center({600, 400}));
    UiFactory::MakeButton(panel.GetTransform(), "OK", "OK", UiPlacement::At({.5f, 0}, {0, 30}, {200, 80}));
    const Template menu = Template::FromObject(canvas);
    const nlohmann::json document = ObjectTreeSerializer::SaveTree(canvas);
    // The template and the document are both taken while the original is alive. Destroying it and
    // running a frame leaves the copy as the only tree that the path lookup below can find.
    Destroy(canvas);
    scene.driver.RunFrames(1);

    Handle<GameObject> copy = Instantiate(menu);
    ASSERT_TRUE(copy);
    scene.driver.RunFrames(1);
    GameObject* ok = FindGameObject("/Canvas/Panel/OK");
    ASSERT_NE(ok, nullptr);
    Button* button = ok->GetComponent<Button>();
    ASSERT_NE(button, nullptr);
    // A reference copied as it stood would still refer to the destroyed original's image, so the
    // copy's button has to be linked to the image beside it.
    EXPECT_EQ(button->TargetGraphic(), ok->GetComponent<UiImage>()) << "the reference points into the copy";
    EXPECT_EQ(ok->GetComponentInChildren<Text>()->text, "OK");
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    EXPECT_TRUE(scene.player->Click("Canvas/Panel/OK"));
    EXPECT_EQ(clicks, 1);
    // This runs after a listener was added and a click was delivered, so it also shows that
    // neither leaves a trace in the saved document.
    EXPECT_EQ(ObjectTreeSerializer::SaveTree(*copy), document) << "a load and a save give the same document";
}

TEST(InterfaceTemplates, AMenuWrittenAsADocumentLoadsAndClicks) {
    // The example of the toolkit's manual.
    const auto document = nlohmann::json::parse(R"({"name": "Canvas", "components": [
       {"type": "RectTransform"}, {"type": "Canvas", "fields": {"sortingOrder": 0}},
       {"type": "CanvasScaler", "fields": {"uiScaleMode": 1, "referenceResolution": [1920, 1080],
                                           "matchWidthOrHeight": 0.5}}],
     "children": [{"name": "Play", "components": [
       {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
                                            "anchoredPosition": [0, 120], "sizeDelta": [400, 120]}},
       {"type": "Image", "fields": {"color": [0.26, 0.52, 0.86, 1]}},
       {"type": "Button", "fields": {"targetGraphic": {"object": "Play", "type": "Image"}}}],
       "children": [{"name": "Text", "components": [
         {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
         {"type": "Text", "fields": {"text": "PLAY", "fontSize": 48, "alignment": 4, "raycastTarget": false}}]}]}]})");
    UiTestScene scene;
    ASSERT_TRUE(Instantiate(Template::FromJson(document)));
    scene.driver.RunFrames(1);
    GameObject* play = FindGameObject("/Canvas/Play");
    ASSERT_NE(play, nullptr);
    Button* button = play->GetComponent<Button>();
    ASSERT_NE(button, nullptr);
    // The document names the target by object and type, "Play" and "Image"; loading has to turn
    // that pair into the UiImage component of the new object.
    EXPECT_EQ(button->targetGraphic.Get(), play->GetComponent<UiImage>());
    // 400 x 120 units, 120 up from the bottom, on a 1280 x 720 screen (scale 2/3).
    const UiRect r = play->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_NEAR(r.size.x, 400.0f * 2 / 3, 0.01f);
    // The document gives no pivot, so this relies on the default being the middle: the anchored
    // position then places the centre, 120 * 2 / 3 = 80 pixels above the bottom, at y 640.
    EXPECT_NEAR(r.Center().y, 720.0f - 120.0f * 2 / 3, 0.01f);
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // The label is stretched over the whole button, but its raycastTarget is false, so the pointer
    // passes through it and reaches the button's image.
    EXPECT_TRUE(scene.player->Click("Canvas/Play/Text")) << "the label lets its button hear the click";
    EXPECT_EQ(clicks, 1);
}

} // namespace
} // namespace engine
