// The small interface components: picture fitting, grids sized to their area, toggle and slider
// add-ons, the interface root, localized labels and lists, idle blending and the frame-time label.
#include "DialogScene.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Texture.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"
#include "game/Scripts/Util/AnimatorBlend.h"
#include "game/Scripts/Util/CanvasExtension.h"
#include "game/Scripts/Util/FlexibleGridLayout.h"
#include "game/Scripts/Util/FrameManager.h"
#include "game/Scripts/Util/ImageToParentSize.h"
#include "game/Scripts/Util/RawImageToParentSize.h"
#include "game/Scripts/Util/SliderDots.h"
#include "game/Scripts/Util/ToggleAddon.h"
#include "game/ui/LocalizedDropdown.h"
#include "game/ui/LocalizedText.h"

#include <gtest/gtest.h>

using engine::GameObject;
using uitest::DialogScene;

namespace {

// The given size becomes the rectangle's size as it stands, because a new rectangle does not
// stretch with its parent.
engine::RectTransform& Slot(GameObject& parent, const char* name, glm::vec2 size) {
    auto& rect =
        engine::CreateGameObject(name, &parent.GetTransform())->AddComponent<engine::RectTransform>();
    rect.sizeDelta = size;
    return rect;
}

std::shared_ptr<engine::Texture> Picture(int width, int height) {
    return std::make_shared<engine::Texture>(engine::Image(width, height));
}

// A picture of that size in a slot of that size.
template <class Graphic> Graphic& PictureIn(GameObject& canvas, glm::vec2 slot, glm::ivec2 picture) {
    engine::RectTransform& parent = Slot(canvas, "Slot", slot);
    engine::GameObject& object = *engine::CreateGameObject("Picture", &parent.GetTransform());
    object.SetActive(false); // added components wake up together, picture first
    object.AddComponent<engine::RectTransform>();
    Graphic& image = object.AddComponent<Graphic>();
    image.SetTexture(Picture(picture.x, picture.y));
    // Returned still inactive so that a caller can add a fitter first; the caller must activate
    // the object itself.
    return image;
}

glm::vec2 SizeOf(const engine::Component& c) {
    return c.GetGameObject().GetComponent<engine::RectTransform>()->Rect().size;
}

} // namespace

TEST(CanvasExtension, FitsKeepTheAspectInsideThePaddedArea) {
    // Aspect is width over height. Padding is the fraction of the area left free: 100 * (1 - 0.1)
    // = 90, and 90 / 2 gives the height 45. Turned, the 100x50 area counts as 50x100, so width 50
    // limits and the height is 25. An infinite side sets no limit, which leaves 60 * 2 = 120 for
    // the width.
    const struct {
        float aspect;
        glm::vec2 area;
        float padding;
        bool rotated;
        glm::vec2 size;
    } cases[] = {
        {2.0f, {100, 100}, 0.0f, false, {100, 50}},     // wide picture, square slot
        {2.0f, {100, 100}, 0.1f, false, {90, 45}},      // padding keeps 10 % free
        {0.5f, {100, 100}, 0.0f, false, {50, 100}},     // tall picture
        {2.0f, {100, 50}, 0.0f, true, {50, 25}},        // turned: the sides swap
        {2.0f, {INFINITY, 60}, 0.0f, false, {120, 60}}, // height only
        {2.0f, {80, INFINITY}, 0.0f, false, {80, 40}},  // width only
    };
    for (const auto& c : cases)
        EXPECT_EQ(game::CanvasExtension::Fit(c.aspect, c.area, c.padding, c.rotated), c.size)
            << c.aspect << " in " << c.area.x << "x" << c.area.y;
}

TEST(CanvasExtension, ImagesTakeTheFittedSize) {
    DialogScene scene;
    auto& image = PictureIn<engine::UiImage>(*scene.canvas, {100, 100}, {200, 100});
    image.GetGameObject().SetActive(true);
    EXPECT_EQ(game::CanvasExtension::SizeToParent(image), glm::vec2(100, 50));
    // Height alone decides: 100 high at aspect 2 is 200 wide, beyond the slot. The width variant
    // below starts from 100 * (1 - 0.5) = 50 and gets 25 high.
    EXPECT_EQ(game::CanvasExtension::SizeToParentHeight(image), glm::vec2(200, 100));
    EXPECT_EQ(game::CanvasExtension::SizeToParentWidth(image, 0.5f), glm::vec2(50, 25));

    auto& turned = PictureIn<engine::UiImage>(*scene.canvas, {100, 50}, {200, 100});
    turned.GetGameObject().SetActive(true);
    EXPECT_EQ(game::CanvasExtension::SizeToParent(turned), glm::vec2(100, 50));
    turned.GetTransform().SetLocalEulerAngles({0, 0, 270}); // on its side: 50 wide, 100 high to fill
    EXPECT_EQ(game::CanvasExtension::SizeToParent(turned), glm::vec2(50, 25));

    auto& loose = engine::CreateGameObject("Loose")->AddComponent<engine::UiImage>();
    EXPECT_EQ(game::CanvasExtension::SizeToParent(loose), glm::vec2(0.0f)); // no rectangle: nothing to fit
}

TEST(ImageToParentSize, PicturesCoverTheirParent) {
    DialogScene scene;
    auto& wide = PictureIn<engine::UiImage>(*scene.canvas, {100, 100}, {200, 100});
    // Covering takes the larger of the two fits: height 100 gives 200x100, while width 100 would
    // give 100x50 and leave a gap. The tall picture is the mirror case, with the width deciding.
    wide.GetGameObject().AddComponent<game::ImageToParentSize>();
    wide.GetGameObject().SetActive(true);
    EXPECT_EQ(SizeOf(wide), glm::vec2(200, 100));
    auto& tall = PictureIn<engine::UiImage>(*scene.canvas, {100, 100}, {100, 200});
    tall.GetGameObject().AddComponent<game::ImageToParentSize>();
    tall.GetGameObject().SetActive(true);
    EXPECT_EQ(SizeOf(tall), glm::vec2(100, 200));

    auto& raw = PictureIn<engine::RawImage>(*scene.canvas, {300, 90}, {100, 50});
    auto& fitter = raw.GetGameObject().AddComponent<game::RawImageToParentSize>();
    raw.GetGameObject().SetActive(true);
    // The raw picture follows the height only: 90 * (100 / 50) = 180, which leaves part of the 300
    // wide slot open instead of covering it.
    EXPECT_EQ(SizeOf(raw), glm::vec2(180, 90));
    raw.SetTexture(Picture(90, 90));
    fitter.SizeToParentHeight();
    EXPECT_EQ(SizeOf(raw), glm::vec2(90, 90));
}

TEST(FlexibleGridLayout, CellsShareTheAreaOrTheWidth) {
    engine::GridLayoutGroup grid;
    grid.padding = {10, 10, 20, 20};
    grid.spacing = {10, 20};
    grid.cellSize = {100, 150.7f};
    using Type = game::FlexibleGridLayout::ContentType;
    // Fixed shares what padding and gaps leave: (1000 - 20 - 2 * 10) / 3 = 320 and (600 - 40 - 20)
    // / 2 = 270.
    EXPECT_EQ(game::FlexibleGridLayout::CellSize(Type::Fixed, {1000, 600}, grid, 3, 2), glm::vec2(320, 270));
    // Scroll shares only the width and keeps the grid's own cell height, with fractions cut: 150.7
    // becomes 150.
    EXPECT_EQ(game::FlexibleGridLayout::CellSize(Type::Scroll, {1000, 600}, grid, 3, 2), glm::vec2(316, 150));
    // Zero columns and rows count as one each, so the whole padded area is one cell: 100 - 20 = 80
    // and 100 - 40 = 60.
    EXPECT_EQ(game::FlexibleGridLayout::CellSize(Type::Fixed, {100, 100}, grid, 0, 0), glm::vec2(80, 60));

    DialogScene scene;
    engine::RectTransform& area = Slot(*scene.canvas, "Grid", {1000, 600});
    auto& placed = area.GetGameObject().AddComponent<engine::GridLayoutGroup>();
    auto& flexible = area.GetGameObject().AddComponent<game::FlexibleGridLayout>();
    flexible.columnCount = 4;
    flexible.rowCount = 3;
    // The size is worked out by the frame from counts set after the component was added. This grid
    // has no padding or gaps, so 1000 / 4 = 250 and 600 / 3 = 200.
    scene.driver.RunFrames(1);
    EXPECT_EQ(placed.cellSize, glm::vec2(250, 200));
    EXPECT_TRUE(placed.IsEnabled());
}

TEST(ToggleAddon, GraphicsAndEventsFollowTheToggle) {
    DialogScene scene;
    GameObject& object = *engine::CreateGameObject("Music", &scene.canvas->GetTransform());
    // Inactive until graphics and listeners are in place, because enabling already raises an event
    // that would otherwise go unheard.
    object.SetActive(false);
    object.AddComponent<engine::RectTransform>();
    auto& toggle = object.AddComponent<engine::Toggle>();
    auto& on = engine::CreateGameObject("On", &object.GetTransform())->AddComponent<engine::UiImage>();
    auto& off = engine::CreateGameObject("Off", &object.GetTransform())->AddComponent<engine::UiImage>();
    auto& addon = object.AddComponent<game::ToggleAddon>();
    addon.additionalDirectGraphics = {on.GetHandleAs<engine::Graphic>()};
    addon.additionalReverseGraphics = {off.GetHandleAs<engine::Graphic>()};
    std::vector<bool> events;
    addon.onChangeTrueEvent.AddListener([&] { events.push_back(true); });
    addon.onChangeFalseEvent.AddListener([&] { events.push_back(false); });
    // A start value other than 1 makes the check below prove that enabling wrote the alpha.
    off.color.a = 0.3f;
    object.SetActive(true); // enabled while off: the reverse picture shows fully
    EXPECT_FLOAT_EQ(on.color.a, 0.0f);
    EXPECT_FLOAT_EQ(off.color.a, 1.0f);
    toggle.SetIsOn(true);
    EXPECT_FLOAT_EQ(on.color.a, 1.0f);
    EXPECT_FLOAT_EQ(off.color.a, 0.0f);
    EXPECT_EQ(events, (std::vector<bool>{false, true}));
}

TEST(SliderDots, ShowTheFirstDotsOfTheValue) {
    // Partial dots are dropped: 10 * 0.55 = 5.5 gives 5. A negative value gives none, and a slider
    // without dots is allowed.
    EXPECT_EQ(game::SliderDots::ShownDots(10, 0.55f), 5);
    EXPECT_EQ(game::SliderDots::ShownDots(10, 1.0f), 10);
    EXPECT_EQ(game::SliderDots::ShownDots(4, -1.0f), 0);
    EXPECT_EQ(game::SliderDots::ShownDots(0, 0.5f), 0);

    DialogScene scene;
    GameObject& object = *engine::CreateGameObject("Loading", &scene.canvas->GetTransform());
    object.SetActive(false);
    object.AddComponent<engine::RectTransform>();
    auto& slider = object.AddComponent<engine::Slider>();
    auto& dots = object.AddComponent<game::SliderDots>();
    for (int i = 0; i < 10; ++i)
        dots.loadProgressPoints.push_back(engine::CreateGameObject("Dot", &object.GetTransform()));
    object.SetActive(true);
    const auto shown = [&] {
        int n = 0;
        for (const auto& dot : dots.loadProgressPoints)
            n += dot->ActiveSelf() ? 1 : 0;
        return n;
    };
    // New objects start active, so 0 means that enabling has hidden the dots to match the slider.
    EXPECT_EQ(shown(), 0);
    slider.SetValue(0.55f);
    EXPECT_EQ(shown(), 5);
    // Without a notification no listener runs, so the frame must pick the value up. 0.9f lies just
    // below 0.9, but its float product with 10 rounds to 9; in double the same product would be
    // cut to 8.
    slider.SetValueWithoutNotify(0.9f);
    scene.driver.RunFrames(1);
    EXPECT_EQ(shown(), 9);
}

TEST(CanvasUtil, TheFirstEnabledRootCountsUntilARootGoes) {
    DialogScene scene; // its canvas carries the first CanvasUtil
    EXPECT_EQ(game::CanvasUtil::GetCanvasTransform(), &scene.canvas->GetTransform());
    GameObject& second = *engine::CreateGameObject("Second");
    second.AddComponent<game::CanvasUtil>();
    EXPECT_EQ(game::CanvasUtil::GetCanvasTransform(), &scene.canvas->GetTransform());
    // The second root was not the one in use, yet its removal clears the entry and the first does
    // not return by itself. Callers must therefore expect null even while a root canvas exists.
    engine::Destroy(second);
    scene.driver.RunFrames(1);
    EXPECT_EQ(game::CanvasUtil::GetCanvasTransform(), nullptr);
}

TEST(AnimatorBlend, PicksABlendBetweenZeroAndOneWhenEnabled) {
    DialogScene scene;
    GameObject& dummy = *engine::CreateGameObject("Dummy");
    dummy.SetActive(false);
    auto& animator = dummy.AddComponent<engine::Animator>();
    auto controller = std::make_shared<engine::AnimatorController>();
    // The default lies outside 0 to 1, so a blend that was never written would fail the range
    // checks.
    controller->parameters.push_back({"Blend", engine::AnimatorParameterType::Float, -1.0f});
    animator.SetController(controller);
    dummy.AddComponent<game::AnimatorBlend>();
    // Adding the component to an inactive object must not pick yet; the first pick belongs to the
    // first activation in the loop.
    ASSERT_FLOAT_EQ(animator.GetFloat("Blend"), -1.0f);
    std::vector<float> blends;
    for (int i = 0; i < 4; ++i) {
        dummy.SetActive(true);
        blends.push_back(animator.GetFloat("Blend"));
        dummy.SetActive(false);
    }
    for (float blend : blends) {
        EXPECT_GE(blend, 0.0f);
        EXPECT_LE(blend, 1.0f);
    }
    EXPECT_NE(blends[0], blends[1]) << "each enabling picks anew";
}

TEST(LocalizedTexts, LabelsAndListsFollowTheLanguage) {
    DialogScene scene;
    auto& label =
        engine::CreateGameObject("Battle", &scene.canvas->GetTransform())->AddComponent<engine::Text>();
    game::LocalizedText::Show(label, "Battle");
    GameObject& list = *engine::CreateGameObject("Language", &scene.canvas->GetTransform());
    list.SetActive(false);
    list.AddComponent<engine::RectTransform>();
    auto& dropdown = list.AddComponent<engine::Dropdown>();
    // This placeholder must be gone after activation: two options remain, one for each key, not
    // three.
    dropdown.AddOptions({"a"});
    list.AddComponent<game::LocalizedDropdown>().LocalizationKeys = {"Music", "Sound"};
    list.SetActive(true);
    EXPECT_EQ(label.text, game::LocalizationManager::Localize("Battle"));
    ASSERT_EQ(dropdown.options.size(), 2u);
    EXPECT_EQ(dropdown.options[1].text, game::LocalizationManager::Localize("Sound"));
    const std::string english = label.text;

    // Label and list change within this call; no frame runs before the checks. The inequality
    // rules out a label that merely kept its English text.
    game::LocalizationManager::SetLanguage("German");
    EXPECT_NE(label.text, english);
    EXPECT_EQ(label.text, game::LocalizationManager::Localize("Battle"));
    EXPECT_EQ(dropdown.options[0].text, game::LocalizationManager::Localize("Music"));
    // The label goes while still bound to its key, and the frame completes the destruction before
    // the next language change.
    engine::Destroy(label.GetGameObject());
    scene.driver.RunFrames(1);
    game::LocalizationManager::SetLanguage("English"); // a destroyed label is no longer called
}

TEST(FrameTimeOverlay, ALabelAcrossTheTopAsHighAsTwoHundredthsOfTheScreen) {
    DialogScene scene({2400, 1080});
    game::FrameManager* frames = game::FrameManager::Instance();
    frames->lockFPS = false;
    scene.driver.RunFrames(3);
    ASSERT_NE(frames->Overlay(), nullptr);
    engine::Text* label = frames->Overlay()->Label();
    const engine::UiRect rect = label->GetGameObject().GetComponent<engine::RectTransform>()->ScreenRect();
    EXPECT_EQ(rect.position, glm::vec2(0.0f));
    // The height is 1080 * 2 / 100 = 21.6, cut to 21; for 720 it is 14.4, cut to 14.
    EXPECT_EQ(rect.size, glm::vec2(2400, 21));
    EXPECT_FLOAT_EQ(label->fontSize, 21.0f);
    EXPECT_EQ(label->text, frames->FrameTimeText());
    EXPECT_EQ(game::FrameTimeOverlay::LabelSize({1280, 720}), glm::ivec2(1280, 14));

    frames->showFPS = false;
    scene.driver.RunFrames(1);
    // The label is hidden, not destroyed, so the pointer taken above still works.
    EXPECT_FALSE(label->GetGameObject().ActiveInHierarchy());
}
