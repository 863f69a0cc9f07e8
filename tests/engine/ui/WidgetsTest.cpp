// The pressable widgets played through the scripted player: sliders under two fingers at once,
// toggles in a group, typing into input fields, choosing from a dropdown, scrolling a list.
#include "UiTestScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiFactory.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace engine {
namespace {

using testing::UiTestScene;
using When = ScriptedInputSource::When;

// The result is dereferenced unchecked, so the component must sit on an object that has a
// RectTransform.
RectTransform& RectOf(Component& c) {
    return *c.GetGameObject().GetComponent<RectTransform>();
}

// Two pointers are down during the same frames, each on its own slider, so a press or a value that
// leaked from one finger to the other would show in the final values.
TEST(Slider, TwoFingersDragTwoSlidersAtOnce) {
    UiTestScene scene;
    GameObject& canvas = UiFactory::MakeCanvas("Canvas");
    Slider& volume =
        UiFactory::MakeSlider(canvas.GetTransform(), "Volume", UiPlacement::Center({800, 60}, {0, 200}));
    // This slider runs from 0 to 10, so a point 0.31 along its track stands for 3.1.
    Slider& sensitivity = UiFactory::MakeSlider(canvas.GetTransform(), "Sensitivity",
                                                UiPlacement::Center({800, 60}, {0, -200}), 0, 10, 10);
    sensitivity.wholeNumbers = true;
    // The listeners record each reported value in order, which lets the test check the path of the
    // drag and not just its end.
    std::vector<float> volumeValues, sensitivityValues;
    volume.onValueChanged.AddListener([&](float v) { volumeValues.push_back(v); });
    sensitivity.onValueChanged.AddListener([&](float v) { sensitivityValues.push_back(v); });
    // A frame has to run before the tracks are measured, so that the canvas has been laid out.
    scene.driver.RunFrames(1);

    // The track of each slider is its handle's slide area; take points along it.
    const RectTransform& volumeTrack = *volume.handleRect->ParentRect();
    const RectTransform& sensitivityTrack = *sensitivity.handleRect->ParentRect();
    // Turns a share of the track into a window point at mid height: 0 is the left edge and 1 the
    // right. On a track starting at x = 100 and 200 wide, 0.75 gives 250. Shares above 1 are
    // allowed and land past the end.
    const auto along = [](const RectTransform& track, float t) {
        const UiRect r = track.ScreenRect();
        return glm::vec2(r.position.x + r.size.x * t, r.Center().y);
    };
    scene.script->Drag(When::AtFrame(0), 0, along(volumeTrack, 0.1f), along(volumeTrack, 0.75f), 5);
    // Pointer 1 starts on the same frame as pointer 0, which makes the two drags overlap.
    scene.script->Drag(When::AtFrame(0), 1, along(sensitivityTrack, 0.9f), along(sensitivityTrack, 0.31f), 5);
    scene.driver.RunFrames(8);

    EXPECT_NEAR(volume.Value(), 0.75f, 0.01f);
    // The comparison can be exact because rounding leaves a whole number.
    EXPECT_EQ(sensitivity.Value(), 3.0f) << "whole numbers round 3.1 down";
    ASSERT_GE(volumeValues.size(), 5u) << "the value followed the finger frame by frame";
    EXPECT_NEAR(volumeValues.front(), 0.1f, 0.01f) << "the press itself sets the value";
    // The finger only moves right, so the values may repeat but must not fall.
    EXPECT_TRUE(std::is_sorted(volumeValues.begin(), volumeValues.end()));
    for (float v : sensitivityValues)
        EXPECT_EQ(v, std::round(v));
    // The fill and the handle show the value.
    EXPECT_NEAR(volume.fillRect->anchorMax.x, 0.75f, 0.01f);
    // The handle is placed by its anchor, so the share of the range can be read straight from
    // anchorMin.
    EXPECT_NEAR(volume.handleRect->anchorMin.x, 0.75f, 0.01f);

    // Dragging past the end stops at the end; a slider that is not interactable ignores fingers.
    scene.player->DragAt(along(volumeTrack, 0.5f), along(volumeTrack, 1.5f));
    // Exactly 1, not merely close: the value is clamped, although the finger went half a track
    // further.
    EXPECT_EQ(volume.Value(), 1.0f);
    volume.interactable = false;
    // A press alone would already set the value to 0.5, so an unchanged 1 shows that both the
    // press and the drag were ignored.
    scene.player->DragAt(along(volumeTrack, 0.5f), along(volumeTrack, 0.2f));
    EXPECT_EQ(volume.Value(), 1.0f);
}

// Clicks the toggle that is off, then the one that is on, then the same one again with
// allowSwitchOff set, and follows the state of both toggles and the order of their reports.
TEST(Toggle, AGroupKeepsExactlyOneOn) {
    UiTestScene scene;
    GameObject& canvas = UiFactory::MakeCanvas("Canvas");
    auto& group = canvas.AddComponent<ToggleGroup>();
    Toggle& red = UiFactory::MakeToggle(canvas.GetTransform(), "Red", "Red",
                                        UiPlacement::Center({300, 60}, {0, 100}), true);
    Toggle& blue = UiFactory::MakeToggle(canvas.GetTransform(), "Blue", "Blue",
                                         UiPlacement::Center({300, 60}, {0, -100}));
    // Red is already on when it joins and blue is off, so the group starts out with exactly one
    // on.
    red.SetGroup(&group);
    blue.SetGroup(&group);
    std::vector<std::string> changes;
    // Added after the toggles joined the group, so the list holds only what the clicks cause.
    red.onValueChanged.AddListener(
        [&](bool on) { changes.push_back(std::string("red ") + (on ? "on" : "off")); });
    blue.onValueChanged.AddListener(
        [&](bool on) { changes.push_back(std::string("blue ") + (on ? "on" : "off")); });
    scene.driver.RunFrames(1);

    ASSERT_TRUE(scene.player->Click(RectOf(blue)));
    EXPECT_TRUE(blue.IsOn());
    EXPECT_FALSE(red.IsOn());
    // The order is part of the check: the toggle that loses its place reports before the one that
    // takes it.
    EXPECT_EQ(changes, (std::vector<std::string>{"red off", "blue on"}));
    EXPECT_FALSE(red.graphic->IsEnabled()) << "the check mark follows the state";

    scene.player->Click(RectOf(blue));
    EXPECT_TRUE(blue.IsOn()) << "the toggle that is on stays on without allowSwitchOff";
    // From here the same click that was refused a moment ago turns blue off and leaves the group
    // with none on.
    group.allowSwitchOff = true;
    scene.player->Click(RectOf(blue));
    EXPECT_FALSE(group.AnyTogglesOn());
}

// One field goes through the whole life of an edit: typing without focus, editing in the middle of
// the text, submitting, cancelling with Escape, and ending by a press elsewhere. Later steps build
// on the text left by earlier ones.
TEST(InputField, TypingEditingAndSubmitting) {
    UiTestScene scene;
    GameObject& canvas = UiFactory::MakeCanvas("Canvas");
    InputField& nick =
        UiFactory::MakeInputField(canvas.GetTransform(), "Nick", "Your name", UiPlacement::Center({600, 80}));
    // Three separate lists, because a submit also ends the edit while a press elsewhere only ends
    // it.
    std::vector<std::string> submitted, ended, changed;
    nick.onSubmit.AddListener([&](const std::string& t) { submitted.push_back(t); });
    nick.onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });
    nick.onValueChanged.AddListener([&](const std::string& t) { changed.push_back(t); });
    scene.driver.RunFrames(1);
    // The field is still empty, so the hint is showing.
    EXPECT_TRUE(nick.placeholder->IsEnabled());

    scene.player->Type("ignored"); // not selected yet
    EXPECT_EQ(nick.text, "");
    ASSERT_TRUE(scene.player->Click(RectOf(nick)));
    EXPECT_TRUE(nick.IsFocused());
    EXPECT_TRUE(scene.script->TextInputEnabled()) << "editing asks for typed text";
    scene.player->Type("Hellö");
    scene.player->TapKey(Key::Backspace); // removes the whole two-byte ö
    scene.player->Type("o wörld");
    // The caret steps by characters. After "Hello wörld" two steps left put it between the r and
    // the l, where the exclamation mark then goes in.
    scene.player->TapKey(Key::LeftArrow);
    scene.player->TapKey(Key::LeftArrow);
    scene.player->Type("!");
    EXPECT_EQ(nick.text, "Hello wör!ld");
    // The text component that is drawn must follow the field's own text.
    EXPECT_EQ(nick.textComponent->text, "Hello wör!ld");
    EXPECT_FALSE(nick.placeholder->IsEnabled());
    // Counted by hand: "Hellö", the backspace, "o wörld" and "!". A typed string reports once
    // however long it is, and the arrow keys report nothing.
    EXPECT_EQ(changed.size(), 4u) << "one change per edit";
    // The batch read below must come from a frame drawn after the last edit.
    scene.driver.RunFrames(1);
    // The caret is drawn inside the text's rectangle, right of the '!' just typed.
    ASSERT_TRUE(nick.CaretVisible()) << "the caret shows right after an edit";
    const UiRect textRect = nick.textComponent->GetRectTransform()->ScreenRect();
    std::vector<float> caretX;
    // The caret is found in the drawn batch by its colour. This works only while nothing else in
    // the scene is drawn in exactly that colour.
    for (const UiVertex& v : scene.ui->LastBatch().vertices)
        if (v.color == nick.caretColor)
            caretX.push_back(v.position.x);
    // Four vertices make one quad, so the caret is drawn once.
    ASSERT_EQ(caretX.size(), 4u);
    // The margin of a twentieth of the width tells a caret that followed the text from one left at
    // the start of the line.
    EXPECT_GT(caretX[0], textRect.position.x + textRect.size.x * 0.05f);
    EXPECT_LT(caretX[0], textRect.Max().x);
    // The position counts bytes, not characters: "Hello wör!" has 10 characters but 11 bytes, as ö
    // takes two.
    EXPECT_EQ(nick.CaretPosition(), std::string("Hello wör!").size());

    // Return reports a submit and then leaves the field, so both lists get the text and the
    // request for typed text is withdrawn.
    scene.player->TapKey(Key::Return);
    EXPECT_EQ(submitted, (std::vector<std::string>{"Hello wör!ld"}));
    EXPECT_EQ(ended, (std::vector<std::string>{"Hello wör!ld"}));
    EXPECT_FALSE(nick.IsFocused());
    EXPECT_FALSE(scene.script->TextInputEnabled());
    scene.player->Type("x");
    EXPECT_EQ(nick.text, "Hello wör!ld") << "no typing after submit";

    // Escape puts the text back, and is not also the back key; pressing elsewhere ends editing and
    // keeps the text.
    int backs = 0;
    // Counts the presses of the back key that get past the field; Escape pressed while editing
    // must be used up by it.
    scene.ui->Events().SetBackHandler([&backs] { ++backs; });
    scene.player->Click(RectOf(nick));
    scene.player->Type(" again");
    // The text returns to what it was when this edit began, so " again" is dropped and the
    // submitted text stays.
    scene.player->TapKey(Key::Escape);
    EXPECT_EQ(nick.text, "Hello wör!ld");
    EXPECT_FALSE(nick.IsFocused());
    EXPECT_EQ(backs, 0);
    scene.player->Click(RectOf(nick));
    scene.player->Type("?");
    // A point near the window's corner, well clear of the centred field.
    scene.player->ClickAt({20, 20});
    EXPECT_FALSE(nick.IsFocused());
    // The question mark comes last, so after the click the caret stood behind the existing text.
    EXPECT_EQ(ended.back(), "Hello wör!ld?");
}

// Each case goes in twice, once typed through the player and once through SetText, and both ways
// must give the same text. The displayed text is checked apart from the stored one because
// passwords and pins show stars.
TEST(InputField, ContentTypesAndTheCharacterLimitFilterWhatIsTyped) {
    // A limit of 0 means no limit. Otherwise it counts characters, not bytes: a limit of 3 on
    // "ééééé" keeps three letters, which are six bytes.
    struct Case {
        InputField::ContentType type;
        int limit;
        std::string typed;
        std::string expected;
        std::string display;
    };
    // Characters that do not fit are dropped and the rest go on: in "-12a3-.4" the letter, the
    // second minus and the dot fall out, leaving -1234. A decimal keeps its first dot only, and
    // Alphanumeric refuses é. The filter comes before the limit: "12a345" with a limit of 4 gives
    // 1234, as the dropped letter takes up no room. Stars are counted by character, so "sécret"
    // shows six.
    const std::vector<Case> cases = {
        {InputField::ContentType::Standard, 0, "Ab 1-é", "Ab 1-é", "Ab 1-é"},
        {InputField::ContentType::IntegerNumber, 0, "-12a3-.4", "-1234", "-1234"},
        {InputField::ContentType::DecimalNumber, 0, "-3.1.4x", "-3.14", "-3.14"},
        {InputField::ContentType::Alphanumeric, 0, "a b_C9é", "abC9", "abC9"},
        {InputField::ContentType::Standard, 5, "Quarrion", "Quarr", "Quarr"},
        {InputField::ContentType::Standard, 3, "ééééé", "ééé", "ééé"},
        {InputField::ContentType::Password, 0, "sécret", "sécret", "******"},
        {InputField::ContentType::Pin, 4, "12a345", "1234", "****"},
    };
    for (const Case& c : cases) {
        // A fresh scene for each case, so that no text or focus carries over.
        UiTestScene scene;
        GameObject& canvas = UiFactory::MakeCanvas("Canvas");
        InputField& field =
            UiFactory::MakeInputField(canvas.GetTransform(), "Field", "", UiPlacement::Center({600, 80}));
        // Set before anything is typed, since the filter works on text as it comes in.
        field.contentType = c.type;
        field.characterLimit = c.limit;
        scene.driver.RunFrames(1);
        scene.player->Click(RectOf(field));
        scene.player->Type(c.typed);
        EXPECT_EQ(field.text, c.expected) << c.typed;
        EXPECT_EQ(field.DisplayText(), c.display) << c.typed;
        // SetText replaces the typed text instead of adding to it, so the same expected value
        // applies.
        field.SetText(c.typed);
        EXPECT_EQ(field.text, c.expected) << "text set by code is filtered the same way";
    }
}

// Opens the list twice: once to choose an option and once to close it by pressing where another
// button lies.
TEST(Dropdown, ChoosingAnOptionFromTheListAndClosingItOutside) {
    UiTestScene scene;
    GameObject& canvas = UiFactory::MakeCanvas("Canvas");
    Dropdown& quality = UiFactory::MakeDropdown(canvas.GetTransform(), "Quality", {"Low", "Medium", "High"},
                                                UiPlacement::Center({400, 70}, {0, 200}));
    std::vector<int> chosen;
    quality.onValueChanged.AddListener([&](int v) { chosen.push_back(v); });
    scene.driver.RunFrames(1);
    EXPECT_EQ(quality.captionText->text, "Low");

    ASSERT_TRUE(scene.player->Click(RectOf(quality)));
    ASSERT_TRUE(quality.IsExpanded());
    // The list was only just created; a frame lets it be laid out before one of its items is
    // clicked.
    scene.driver.RunFrames(1);
    // The path starts at the list itself and not at "Canvas", because the open list is an object
    // of its own. Items are named by index and label.
    ASSERT_TRUE(scene.player->Click("Quality List/List/Viewport/Content/Item 2: High"));
    EXPECT_EQ(quality.Value(), 2);
    // One choice gives one report, holding the index and not the label.
    EXPECT_EQ(chosen, (std::vector<int>{2}));
    EXPECT_FALSE(quality.IsExpanded());
    // The caption and the removal of the list are checked only after another frame.
    scene.driver.RunFrames(1);
    EXPECT_EQ(quality.captionText->text, "High");
    EXPECT_EQ(FindGameObject("Quality List"), nullptr) << "the list is gone";

    // The list lies over the rest of the interface: a press beside it closes it, changing nothing.
    int behind = 0;
    // Placed well below the dropdown, so that the press meant for it falls outside the list.
    UiFactory::MakeButton(canvas.GetTransform(), "Behind", "Behind",
                          UiPlacement::Center({300, 100}, {0, -300}))
        .onClick.AddListener([&] { ++behind; });
    scene.player->Click(RectOf(quality));
    scene.driver.RunFrames(1);
    // The press is aimed at the button, but the open list takes it: the list closes and the
    // button's counter stays at 0.
    scene.player->Click("Canvas/Behind");
    EXPECT_FALSE(quality.IsExpanded());
    EXPECT_EQ(behind, 0);
    EXPECT_EQ(chosen.size(), 1u);

    // Three options have the indices 0 to 2, so 7 becomes 2, which is already the value.
    quality.SetValue(7);
    EXPECT_EQ(quality.Value(), 2) << "values past the options are clamped";
}

// Positions are normalized: 1 is the top of the content and 0 the bottom. Twenty rows of 100 make
// 2000 units in a view of 400, which leaves 1600 units of travel.
TEST(ScrollRect, DragsAndTheWheelStopAtTheEndsOfTheContent) {
    UiTestScene scene;
    GameObject& canvas = UiFactory::MakeCanvas("Canvas");
    ScrollRect& list =
        UiFactory::MakeScrollView(canvas.GetTransform(), "List", UiPlacement::Center({600, 400}), 0.0f);
    // Without inertia the list stops where the finger leaves it, so positions can be checked right
    // after a drag.
    list.inertia = false;
    for (int i = 0; i < 20; ++i)
        UiFactory::MakeButton(list.content->GetTransform(), "Row " + std::to_string(i),
                              "Row " + std::to_string(i), UiPlacement::Center({0, 100}));
    // The rows have to be laid out and the content fitted to them before anything is measured.
    scene.driver.RunFrames(2);
    EXPECT_NEAR(list.content->Compute().rect.size.y, 2000.0f, 0.5f)
        << "the fitter grew the content to its rows";
    EXPECT_NEAR(list.NormalizedPosition().y, 1.0f, 1e-3f) << "a list starts at its top";

    const glm::vec2 centre = *UiTestDriver::WindowCenter(RectOf(list));
    // Gestures are given in window pixels and the content is measured in canvas units, so
    // distances are multiplied by this.
    const float pixelsPerUnit = canvas.GetComponent<Canvas>()->ScaleFactor();
    scene.player->DragAt(centre, centre + glm::vec2(0, -300 * pixelsPerUnit)); // finger up: content up
    // 300 of the 1600 units of travel give 1 - 0.1875 = 0.8125.
    EXPECT_NEAR(list.NormalizedPosition().y, 1.0f - 300.0f / 1600.0f, 0.01f);
    scene.player->DragAt(centre, centre + glm::vec2(0, -5000)); // far past the end
    EXPECT_NEAR(list.NormalizedPosition().y, 0.0f, 1e-3f);
    // Kept so that a further drag can be shown to move the content not at all, rather than by an
    // amount too small to see in the normalized value.
    const float bottom = list.content->anchoredPosition.y;
    scene.player->DragAt(centre, centre + glm::vec2(0, -500));
    EXPECT_NEAR(list.content->anchoredPosition.y, bottom, 0.01f) << "clamped at the bottom";

    for (int i = 0; i < 100; ++i)
        scene.player->Wheel(centre, {0, 1});
    EXPECT_NEAR(list.NormalizedPosition().y, 1.0f, 1e-3f) << "the wheel stops at the top";

    // A row dragged is not clicked; the list took the drag.
    int clicks = 0;
    // The list is back at its top, so the first child is the row in view at the upper edge.
    list.content->GetTransform().GetChild(0)->GetGameObject().GetComponent<Button>()->onClick.AddListener(
        [&] { ++clicks; });
    // The view reaches 200 units above its centre, so the press at 150 lands 50 units below the
    // upper edge, in the middle of the first row. The finger then moves 100 units up and lets go
    // outside the view.
    scene.player->DragAt(centre + glm::vec2(0, -150 * pixelsPerUnit),
                         centre + glm::vec2(0, -250 * pixelsPerUnit));
    EXPECT_EQ(clicks, 0);
    EXPECT_LT(list.NormalizedPosition().y, 1.0f);
}

// The bar and the list each have to follow the other: first the handle is dragged, then the wheel
// is turned over the list, then the bar itself is pressed.
TEST(ScrollRect, AScrollbarShowsAndDrivesThePosition) {
    UiTestScene scene;
    GameObject& canvas = UiFactory::MakeCanvas("Canvas");
    ScrollRect& list = UiFactory::MakeScrollView(canvas.GetTransform(), "List",
                                                 UiPlacement::Center({600, 400}), 0.0f, 30.0f);
    for (int i = 0; i < 20; ++i)
        UiFactory::MakePanel(list.content->GetTransform(), "Row " + std::to_string(i),
                             UiPlacement::Center({0, 100}));
    scene.driver.RunFrames(2);
    Scrollbar& bar = *list.verticalScrollbar;
    // 400 units are visible out of 2000, so the handle takes up a fifth of the bar.
    EXPECT_NEAR(bar.size, 400.0f / 2000.0f, 1e-3f) << "the handle shows the visible share";
    EXPECT_NEAR(bar.Value(), 1.0f, 1e-3f);
    // The viewport's right edge may touch the bar's left edge but not cross it; the 0.01 allows
    // for rounding.
    EXPECT_LT(list.viewport->CanvasRect().Max().x,
              bar.GetGameObject().GetComponent<RectTransform>()->CanvasRect().position.x + 0.01f)
        << "the viewport leaves room for the bar";

    // The handle dragged to the bottom of the bar takes the list to its end.
    const RectTransform& handle = *bar.handleRect;
    const glm::vec2 from = *UiTestDriver::WindowCenter(handle);
    const UiRect track = bar.GetGameObject().GetComponent<RectTransform>()->ScreenRect();
    // Only the height changes, and the target lies 50 pixels below the bar, so the value must be
    // clamped to reach exactly the end.
    scene.player->DragAt(from, {from.x, track.Max().y + 50});
    EXPECT_NEAR(bar.Value(), 0.0f, 1e-3f);
    EXPECT_NEAR(list.NormalizedPosition().y, 0.0f, 1e-3f);

    // The wheel moves the list; the bar follows.
    const glm::vec2 centre = *UiTestDriver::WindowCenter(*list.viewport);
    // The list is at its bottom, so scrolling up has room. Four steps move it 160 units, 40 each,
    // and 160 of 1600 gives 0.1.
    scene.player->Wheel(centre, {0, 4});
    // The bar takes up the list's new position when a frame runs.
    scene.driver.RunFrames(1);
    EXPECT_NEAR(list.NormalizedPosition().y, 160.0f / 1600.0f, 1e-3f);
    EXPECT_NEAR(bar.Value(), list.NormalizedPosition().y, 1e-3f);

    // A press on the bar above the handle brings the handle's middle there.
    scene.player->ClickAt({track.Center().x, track.position.y + track.size.y * 0.1f});
    // The handle is a fifth of the bar high, so with its middle a tenth below the top its upper
    // edge meets the bar's end, which is the value 1.
    EXPECT_NEAR(list.NormalizedPosition().y, 1.0f, 1e-3f) << "near the top of the bar: the list's top";
}

// Inertia is left on here, so the list goes on moving after the finger has gone.
TEST(ScrollRect, AFlickGlidesOnAndSlowsToAStopInsideTheContent) {
    UiTestScene scene;
    GameObject& canvas = UiFactory::MakeCanvas("Canvas");
    ScrollRect& list =
        UiFactory::MakeScrollView(canvas.GetTransform(), "List", UiPlacement::Center({600, 400}), 0.0f);
    // 4000 units of rows leave 3600 of travel, room enough for the glide to end by slowing down
    // and not by hitting the bottom.
    for (int i = 0; i < 40; ++i)
        UiFactory::MakePanel(list.content->GetTransform(), "Row " + std::to_string(i),
                             UiPlacement::Center({0, 100}));
    scene.driver.RunFrames(2);
    const glm::vec2 centre = *UiTestDriver::WindowCenter(*list.viewport);
    scene.player->DragAt(centre, centre + glm::vec2(0, -120), 3); // a quick flick up
    // Read straight after the drag, so that anything beyond it comes from the glide alone.
    const float released = list.content->anchoredPosition.y;
    // Positive y is content moving up, the way anchoredPosition.y grows.
    EXPECT_GT(list.Velocity().y, 0.0f) << "still moving after the finger left";
    scene.driver.RunFrames(30);
    const float glided = list.content->anchoredPosition.y;
    EXPECT_GT(glided, released + 10.0f);
    scene.driver.RunSeconds(5.0);
    // Compared with exact zero: the speed must end at rest and not just keep shrinking.
    EXPECT_EQ(list.Velocity(), glm::vec2(0.0f)) << "it comes to rest";
    EXPECT_GE(list.NormalizedPosition().y, 0.0f);
    EXPECT_LE(list.NormalizedPosition().y, 1.0f);
    // A touch stops a gliding list at once.
    scene.player->DragAt(centre, centre + glm::vec2(0, -120), 3);
    // Only a press is queued, with no movement or release, so the touch alone must bring the speed
    // to zero.
    scene.script->PointerDown(ScriptedInputSource::When::AtFrame(0), 0, centre);
    scene.driver.RunFrames(1);
    EXPECT_EQ(list.Velocity(), glm::vec2(0.0f));
}

// One row of 100 in a view of 400 leaves no travel, so the content must not follow the finger
// either way.
TEST(ScrollRect, ContentSmallerThanTheViewportStaysAtTheTop) {
    UiTestScene scene;
    GameObject& canvas = UiFactory::MakeCanvas("Canvas");
    ScrollRect& list =
        UiFactory::MakeScrollView(canvas.GetTransform(), "List", UiPlacement::Center({600, 400}), 0.0f);
    UiFactory::MakePanel(list.content->GetTransform(), "Only", UiPlacement::Center({0, 100}));
    scene.driver.RunFrames(2);
    const float top = list.content->anchoredPosition.y;
    const glm::vec2 centre = *UiTestDriver::WindowCenter(RectOf(list));
    // Window y grows downwards: this drag pulls the content down, and the next one pushes it up.
    scene.player->DragAt(centre, centre + glm::vec2(0, 200));
    EXPECT_NEAR(list.content->anchoredPosition.y, top, 0.01f);
    scene.player->DragAt(centre, centre + glm::vec2(0, -200));
    EXPECT_NEAR(list.content->anchoredPosition.y, top, 0.01f);
}

} // namespace
} // namespace engine
