// Pointers reaching widgets: ray casting across canvases, raycast targets, canvas groups, clicks,
// drags and the back key, all driven through the scripted player.
#include "engine/ui/EventSystem.h"

#include "UiTestScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectMask2D.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace engine {
namespace {

using testing::UiTestScene;

// Makes a panel and puts a Button on the same object, so the image is what pointers hit. The
// listener keeps a reference to the caller's counter, which must therefore live as long as clicks
// can arrive.
Button& MakeButton(GameObject& parent, const char* name, glm::vec2 position, glm::vec2 size, int& clicks) {
    UiImage& image = UiTestScene::MakePanel(parent, name, position, size);
    Button& b = image.GetGameObject().AddComponent<Button>();
    b.onClick.AddListener([&clicks] { ++clicks; });
    return b;
}

// The component's object must have a RectTransform, as the result is dereferenced without a check.
RectTransform& RectOf(Component& c) {
    return *c.GetGameObject().GetComponent<RectTransform>();
}

// Records the pointer calls it hears.
class PointerLog : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerClickHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    void OnPointerDown(PointerEventData& e) override {
        calls.push_back("down " + std::to_string(e.pointerId));
    }
    void OnPointerUp(PointerEventData&) override { calls.push_back("up"); }
    void OnPointerClick(PointerEventData&) override { calls.push_back("click"); }
    void OnBeginDrag(PointerEventData&) override { calls.push_back("begin"); }
    // Moves are summed instead of logged: how many there are depends on the steps of the drag, and
    // the tests compare the call list exactly.
    void OnDrag(PointerEventData& e) override { dragged += e.delta; }
    void OnEndDrag(PointerEventData&) override { calls.push_back("end"); }
    std::vector<std::string> calls;
    glm::vec2 dragged{0.0f};
};

TEST(EventSystem, AClickReachesTheButtonReleasedOverAndNothingElse) {
    UiTestScene scene;
    GameObject& canvas = UiTestScene::MakeCanvas("Canvas");
    int okClicks = 0, cancelClicks = 0;
    Button& ok = MakeButton(canvas, "OK", {-200, 0}, {160, 60}, okClicks);
    Button& cancel = MakeButton(canvas, "Cancel", {200, 0}, {160, 60}, cancelClicks);
    scene.driver.RunFrames(1);

    ASSERT_TRUE(scene.player->Click("Canvas/OK"));
    EXPECT_EQ(okClicks, 1);
    EXPECT_EQ(cancelClicks, 0);

    // While held the button shows its pressed tint; the mouse is a pointer like a finger.
    const glm::vec2 centre = *UiTestDriver::WindowCenter(RectOf(ok));
    // These events are only queued here; they take effect in the RunFrames call that follows,
    // which is why the pressed state is read after it.
    scene.script->MoveMouseTo(ScriptedInputSource::When::AtFrame(0), centre);
    scene.script->PressMouseButton(ScriptedInputSource::When::AtFrame(0), MouseButton::Left);
    scene.driver.RunFrames(1);
    EXPECT_TRUE(ok.IsPressed());
    EXPECT_EQ(ok.TargetGraphic()->Tint(), ok.colors.pressedColor);
    scene.script->ReleaseMouseButton(ScriptedInputSource::When::AtFrame(0), MouseButton::Left);
    scene.driver.RunFrames(2);
    EXPECT_EQ(okClicks, 2) << "a mouse click";
    EXPECT_EQ(ok.TargetGraphic()->Tint(), ok.colors.highlightedColor) << "the mouse is still over it";
    // OK covers x 360 to 520 and y 330 to 390 on the screen, so (5, 5) is well outside it and the
    // highlight must go.
    scene.script->MoveMouseTo(ScriptedInputSource::When::AtFrame(0), {5, 5});
    scene.driver.RunFrames(1);
    EXPECT_FALSE(ok.IsHighlighted());
    EXPECT_EQ(ok.TargetGraphic()->Tint(), ok.colors.normalColor);

    // Pressed on OK, released over Cancel: neither is clicked.
    scene.player->DragAt(*UiTestDriver::WindowCenter(RectOf(ok)), *UiTestDriver::WindowCenter(RectOf(cancel)),
                         3);
    // Still 2, from the Click call and the scripted mouse click above.
    EXPECT_EQ(okClicks, 2);
    EXPECT_EQ(cancelClicks, 0);

    // Pressed and released in empty space: nothing.
    scene.player->ClickAt({640, 650});
    // Both buttons end at y 390, so a click at y 650 meets neither of them.
    EXPECT_EQ(okClicks + cancelClicks, 2);

    ok.interactable = false;
    scene.player->Click(RectOf(ok));
    EXPECT_EQ(okClicks, 2) << "a button that is not interactable is not clicked";
    // The tint is compared after one more frame, so that the button has had an update since
    // interactable changed.
    scene.driver.RunFrames(1);
    EXPECT_EQ(ok.TargetGraphic()->Tint(), ok.colors.disabledColor);
}

TEST(EventSystem, RaysHitCanvasesInSortingOrderAndChildrenOverParents) {
    UiTestScene scene;
    // Created first but sorted above: the popup must win over the menu made after it.
    GameObject& popup = UiTestScene::MakeCanvas("Popup", 10);
    GameObject& menu = UiTestScene::MakeCanvas("Menu", 0);
    int popupClicks = 0, menuClicks = 0, childClicks = 0;
    // The three squares share the screen centre (640, 360). Under spans x 490 to 790, Over 540 to
    // 740 and Child 615 to 665, so clicks at x 640, 720 and 770 each have a different topmost
    // button.
    MakeButton(menu, "Under", {0, 0}, {300, 300}, menuClicks);
    Button& over = MakeButton(popup, "Over", {0, 0}, {200, 200}, popupClicks);
    MakeButton(over.GetGameObject(), "Child", {0, 0}, {50, 50}, childClicks);
    scene.driver.RunFrames(1);

    scene.player->ClickAt({640, 360});
    EXPECT_EQ(childClicks, 1) << "a child covers its parent";
    scene.player->ClickAt({640 + 80, 360});
    EXPECT_EQ(popupClicks, 1) << "the higher canvas covers the lower";
    scene.player->ClickAt({640 + 130, 360});
    EXPECT_EQ(menuClicks, 1) << "outside the popup the menu is reached";

    // A canvas whose ray caster is off lets pointers through to the one below.
    popup.AddComponent<GraphicRaycaster>().SetEnabled(false);
    scene.driver.RunFrames(1);
    // x 720 lies on both Over and Under, so this click tells whether the upper canvas was skipped.
    scene.player->ClickAt({640 + 80, 360});
    EXPECT_EQ(menuClicks, 2);
    // Switched on again so that the next step depends on the sorting order alone.
    popup.GetComponent<GraphicRaycaster>()->SetEnabled(true);

    // Equal sorting order: the canvas made later is on top.
    popup.GetComponent<Canvas>()->sortingOrder = 0;
    scene.driver.RunFrames(1);
    // The same point that Over won when its canvas had order 10; now both canvases have 0.
    scene.player->ClickAt({640 + 80, 360});
    EXPECT_EQ(menuClicks, 3);
    EXPECT_EQ(popupClicks, 1);
}

TEST(EventSystem, GraphicsThatAreNotRaycastTargetsLetPointersThrough) {
    UiTestScene scene;
    GameObject& canvas = UiTestScene::MakeCanvas("Canvas");
    int clicks = 0;
    MakeButton(canvas, "Button", {0, 0}, {200, 100}, clicks);
    // Made after the button under the same parent, so it is drawn above it, and at 400 x 400 it
    // covers the 200 x 100 button completely.
    UiImage& decoration = UiTestScene::MakePanel(canvas, "Glow", {0, 0}, {400, 400});
    decoration.raycastTarget = false;
    scene.driver.RunFrames(1);
    scene.player->ClickAt({640, 360});
    EXPECT_EQ(clicks, 1);

    // The counterpart of the step before: with the flag on, the same click must be lost, which
    // shows that the flag made the difference.
    decoration.raycastTarget = true;
    scene.driver.RunFrames(1);
    scene.player->ClickAt({640, 360});
    EXPECT_EQ(clicks, 1) << "a target drawn over the button takes the pointer";
}

TEST(EventSystem, AnOverlappingCanvasGroupThatBlocksRaycastsKeepsClicksFromTheButtonBelow) {
    UiTestScene scene;
    GameObject& canvas = UiTestScene::MakeCanvas("Canvas");
    int clicks = 0;
    Button& button = MakeButton(canvas, "Button", {0, 0}, {200, 100}, clicks);
    // A transparent overlay, its own graphic not a target, with a child image that is.
    RectTransform& overlay =
        UiTestScene::MakeRect(canvas, "Overlay", {.5f, .5f}, {.5f, .5f}, {0, 0}, {600, 400});
    CanvasGroup& group = overlay.GetGameObject().AddComponent<CanvasGroup>();
    // An alpha of 0 hides the group's children but does not stop them from being hit; that is up
    // to blocksRaycasts.
    group.alpha = 0.0f;
    UiTestScene::MakePanel(overlay.GetGameObject(), "Shade", {0, 0}, {600, 400});
    scene.driver.RunFrames(1);

    scene.player->Click(RectOf(button));
    EXPECT_EQ(clicks, 0) << "the invisible overlay still blocks";
    // The hit is the child image, not the Overlay object that carries the group. RaycastAt gives a
    // pointer to the object, and this point must hit something, as the result is dereferenced.
    EXPECT_EQ(scene.ui->Events().RaycastAt({640, 360})->GetName(), "Shade");

    group.blocksRaycasts = false;
    scene.driver.RunFrames(1);
    scene.player->Click(RectOf(button));
    EXPECT_EQ(clicks, 1) << "with blocksRaycasts off the pointer passes through";

    // A group that is not interactable over the button's own branch: hit, but not clicked.
    CanvasGroup& locked = button.GetGameObject().AddComponent<CanvasGroup>();
    // The button's own interactable flag stays on; the group alone makes IsInteractable return
    // false. The group keeps blocking rays, as only this one flag is changed.
    locked.interactable = false;
    scene.driver.RunFrames(1);
    scene.player->Click(RectOf(button));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button.IsInteractable());
}

TEST(EventSystem, MasksClipWhatPointersCanHit) {
    UiTestScene scene;
    GameObject& canvas = UiTestScene::MakeCanvas("Canvas");
    RectTransform& viewport =
        UiTestScene::MakeRect(canvas, "Viewport", {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 200});
    viewport.GetGameObject().AddComponent<RectMask2D>();
    int clicks = 0;
    // The viewport covers y 260 to 460 on the screen. The row's centre is 80 units up, at y 280,
    // so it spans 230 to 330 and the part from 230 to 260 is cut off. The clicks below, at y 300
    // and y 245, fall on either side of that edge.
    MakeButton(viewport.GetGameObject(), "Row", {0, 80}, {200, 100}, clicks); // 30 units stick out at the top
    scene.driver.RunFrames(1);
    scene.player->ClickAt({640, 360 - 60}); // inside the viewport: the row's visible part
    EXPECT_EQ(clicks, 1);
    scene.player->ClickAt({640, 360 - 115}); // the row's hidden part
    EXPECT_EQ(clicks, 1);
}

TEST(EventSystem, DragsBeginPastTheThresholdAndTakeThePressFromTheObjectBelow) {
    UiTestScene scene;
    GameObject& canvas = UiTestScene::MakeCanvas("Canvas");
    UiImage& area = UiTestScene::MakePanel(canvas, "Area", {0, 0}, {600, 400});
    PointerLog& log = area.GetGameObject().AddComponent<PointerLog>();
    scene.driver.RunFrames(1);

    scene.player->DragAt({640, 360}, {645, 360}, 2); // 5 pixels: still a click
    // Below the threshold the press behaves as a plain click, with neither begin nor end in the
    // log.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"down 0", "up", "click"}));
    // The call lists are compared whole, so each step starts with an empty one.
    log.calls.clear();

    // The pointer moves by (60, -30) in window pixels, where y grows downwards, so an upward drag
    // gives a negative sum.
    scene.player->DragAt({640, 360}, {700, 330}, 4);
    // The release is reported before the end of the drag, so a handler that tidies up in
    // OnPointerUp still gets OnEndDrag afterwards.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"down 0", "begin", "up", "end"}))
        << "a drag on the pressed object ends without a click";
    EXPECT_NEAR(log.dragged.x, 60.0f, 0.5f) << "the move that starts the drag is part of it";
    EXPECT_NEAR(log.dragged.y, -30.0f, 0.5f);

    // A label inside a scroll area: pressing the label, dragging moves the area, and the label's
    // press ends without a click.
    log.calls.clear();
    // As a child of the area the label is drawn above it, so a press at the centre reaches the
    // label first.
    UiImage& label = UiTestScene::MakePanel(area.GetGameObject(), "Label", {0, 0}, {100, 40});
    PointerLog& labelLog = label.GetGameObject().AddComponent<PointerLog>();
    labelLog.SetEnabled(true);
    scene.driver.RunFrames(1);
    // 60 pixels in three steps, far more than the 5 that still counted as a click.
    scene.player->DragAt({640, 360}, {640, 300}, 3);
    EXPECT_EQ(labelLog.calls.front(), "down 0");
    EXPECT_EQ(std::count(labelLog.calls.begin(), labelLog.calls.end(), "click"), 0);
}

TEST(EventSystem, TheBackKeyReachesTheHandlerThatIsSet) {
    UiTestScene scene;
    int backs = 0;
    // SetBackHandler returns the handler it replaces, which is empty the first time.
    EXPECT_FALSE(scene.ui->Events().SetBackHandler([&backs] { ++backs; }));
    scene.player->TapKey(Key::Escape);
    EXPECT_EQ(backs, 1);
    // An empty handler switches the back key off: the next Escape leaves the count at 1, and the
    // handler removed is handed back.
    auto previous = scene.ui->Events().SetBackHandler({});
    scene.player->TapKey(Key::Escape);
    EXPECT_EQ(backs, 1);
    ASSERT_TRUE(previous);
    // The returned handler still works when called directly, so a caller can keep it and set it
    // again later.
    previous();
    EXPECT_EQ(backs, 2);
}

} // namespace
} // namespace engine
