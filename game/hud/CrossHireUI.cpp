/*
 * Draws a crosshair whose spread is one number, forceVariable, shared by its four bars. Build
 * makes the pictures and hands their handles to the component, and Start records where the bars
 * rest. AddForce then raises the number, and Update lowers it each frame and places the bars at
 * rest plus spread. Start has to run before the first spread is drawn, because Update measures
 * from the positions it stored. Colour takes a separate path, through imageList.
 */
#include "game/hud/CrossHireUI.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "game/hud/FeedbackStyle.h"

#include <algorithm>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

namespace game {

QUARRION_REGISTER_COMPONENT(CrossHireUI)

namespace {

constexpr float kGap = 22.0f;               // from the centre to a bar's middle at rest
constexpr glm::vec2 kBarSize{12.0f, 28.0f}; // the picture's own size, upright
constexpr glm::vec2 kDotSize{6.0f, 6.0f};
constexpr glm::vec2 kHitMarkerSize{64.0f, 64.0f};

engine::UiImage& Bar(engine::Transform& parent, const char* name, glm::vec2 position, bool sideways) {
    engine::UiImage& bar = FeedbackStyle::Picture(parent, name, FeedbackStyle::kCrosshairBar,
                                                  engine::UiPlacement::Center(kBarSize, position),
                                                  CrossHireUI::kDefaultColor, false);
    // The picture is upright, so the left and right bars get a quarter turn about z: 12 by 28 then
    // shows as 28 wide and 12 high, pointing at the centre.
    if (sideways)
        bar.GetGameObject().GetTransform().SetLocalRotation(
            glm::angleAxis(glm::half_pi<float>(), glm::vec3(0.0f, 0.0f, 1.0f)));
    return bar;
}

// The image's object must carry a RectTransform, as the lookup result is used without a check.
engine::Handle<engine::RectTransform> RectOf(engine::UiImage& image) {
    return image.GetGameObject().GetComponent<engine::RectTransform>()->GetHandleAs<engine::RectTransform>();
}

} // namespace

CrossHireUI& CrossHireUI::Build(engine::Transform& parent) {
    engine::RectTransform& rect =
        engine::UiFactory::MakeRect(parent, "CrossHire", engine::UiPlacement::Center({160.0f, 160.0f}));
    engine::GameObject& object = rect.GetGameObject();
    engine::Transform& root = object.GetTransform();

    engine::UiImage& left = Bar(root, "Left", {-kGap, 0.0f}, true);
    engine::UiImage& right = Bar(root, "Right", {kGap, 0.0f}, true);
    engine::UiImage& up = Bar(root, "Up", {0.0f, kGap}, false);
    engine::UiImage& bottom = Bar(root, "Bottom", {0.0f, -kGap}, false);
    engine::UiImage& dot = engine::UiFactory::MakePanel(root, "Dot", engine::UiPlacement::Center(kDotSize),
                                                        kDefaultColor); // a plain square
    dot.raycastTarget = false;
    engine::UiImage& marker =
        FeedbackStyle::Picture(root, "HitMarker", FeedbackStyle::kHitMarker,
                               engine::UiPlacement::Center(kHitMarkerSize), glm::vec4(1.0f), false);
    // The marker also stays out of imageList below, so recolouring the crosshair leaves it white.
    marker.GetGameObject().SetActive(false);

    CrossHireUI& view = object.AddComponent<CrossHireUI>();
    view.leftRect = RectOf(left);
    view.rightRect = RectOf(right);
    view.upRect = RectOf(up);
    view.bottomRect = RectOf(bottom);
    view.hitMarker = marker.GetGameObject().GetHandle();
    for (engine::UiImage* image : {&left, &right, &up, &bottom, &dot})
        view.imageList.push_back(image->GetHandleAs<engine::UiImage>());
    return view;
}

void CrossHireUI::DeclareFields(engine::FieldVisitor& v) {
    v.Field("leftRect", leftRect);
    v.Field("rightRect", rightRect);
    v.Field("upRect", upRect);
    v.Field("bottomRect", bottomRect);
    v.Field("hitMarker", hitMarker);
    v.Field("imageList", imageList);
    v.Field("forceMax", forceMax);
    v.Field("forceConst", forceConst);
    v.Field("setColor", setColor);
}

// A bar whose handle is empty keeps a rest position of zero, and Update skips it too.
void CrossHireUI::Start() {
    if (const engine::RectTransform* r = leftRect.Get())
        leftPos = r->anchoredPosition;
    if (const engine::RectTransform* r = rightRect.Get())
        rightPos = r->anchoredPosition;
    if (const engine::RectTransform* r = upRect.Get())
        upPos = r->anchoredPosition;
    if (const engine::RectTransform* r = bottomRect.Get())
        bottomPos = r->anchoredPosition;
}

void CrossHireUI::AddForce(float force) {
    // Shots add up here without a limit; the cap is applied in the next Update.
    forceVariable += force;
}

void CrossHireUI::Update() {
    // At rest nothing is written, so the bars keep their last position until force is added.
    if (forceVariable <= 0.0f)
        return;
    // The step comes off before the cap. A force of 10 gives 9.5 on the first frame and reaches 0
    // on the 20th; a force of 70 gives 69.5, which is cut to 50, then 49.5 on the next frame.
    forceVariable = std::min(forceMax, forceVariable - forceConst);
    // Each bar moves outward along its own axis and its other coordinate is set to 0. With a
    // spread of 9.5 the left bar goes from -22 to -31.5.
    if (engine::RectTransform* r = leftRect.Get())
        r->anchoredPosition = {leftPos.x - forceVariable, 0.0f};
    if (engine::RectTransform* r = rightRect.Get())
        r->anchoredPosition = {rightPos.x + forceVariable, 0.0f};
    if (engine::RectTransform* r = upRect.Get())
        r->anchoredPosition = {0.0f, upPos.y + forceVariable};
    if (engine::RectTransform* r = bottomRect.Get())
        r->anchoredPosition = {0.0f, bottomPos.y - forceVariable};
}

void CrossHireUI::ChangeCrossFireColor(glm::vec4 color) {
    SetColorCrossFire(color);
}

// Replaces all four components, alpha included, and passes over images that no longer exist.
void CrossHireUI::SetColorCrossFire(glm::vec4 color) {
    for (const engine::Handle<engine::UiImage>& handle : imageList)
        if (engine::UiImage* image = handle.Get())
            image->color = color;
}

} // namespace game
