/*
 * Fills the loading view each time it is enabled and keeps its background sized to the screen.
 * OnEnable picks the hint, then chooses between the joined map's look, where a routine fills the
 * bar by itself, and the lobby's look, where the bar waits for SetProgressView calls from outside.
 * Both ways of moving the bar end in SetProgressView, which does the clamping.
 */
#include "game/ui/LoadingViewUI.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"
#include "game/session/FusionManager.h"
#include "game/ui/LocalizedText.h"

#include <algorithm>
#include <random>

namespace game {

QUARRION_REGISTER_COMPONENT(LoadingViewUI)

namespace {

// One generator for all loading views, seeded on the first call, so later picks continue its
// sequence instead of seeding again.
std::mt19937& HintRandom() {
    static std::mt19937 random{std::random_device{}()};
    return random;
}

} // namespace

std::vector<std::string> LoadingViewUI::DefaultHints() {
    std::vector<std::string> keys;
    for (int i = 1; i <= 14; ++i)
        keys.push_back("hint" + std::to_string(i));
    return keys;
}

void LoadingViewUI::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("hintText", hintText);
    visitor.Field("nameMapText", nameMapText);
    visitor.Field("backgroundImage", backgroundImage);
    visitor.Field("labelNameMap", labelNameMap);
    visitor.Field("lobbyLoadingBackground", lobbyLoadingBackground);
    visitor.Field("cancelButton", cancelButton);
    visitor.Field("sliderDots", sliderDots);
    visitor.Field("hints", hints);
}

void LoadingViewUI::Awake() {
    if (initialized_)
        return;
    initialized_ = true;
    const engine::Handle<LoadingViewUI> self = GetHandleAs<LoadingViewUI>();
    if (engine::Button* cancel = cancelButton.Get())
        cancel->onClick.AddListener([self] {
            if (LoadingViewUI* view = self.Get())
                view->OnClickedCancelButton();
        });
}

void LoadingViewUI::OnEnable() {
    // The distribution includes both ends, hence size() - 1; with an empty list that would wrap
    // around to a huge index, so the check must come first.
    if (engine::Text* hint = hintText.Get(); hint != nullptr && !hints.empty()) {
        std::uniform_int_distribution<std::size_t> pick(0, hints.size() - 1);
        LocalizedText::Show(*hint, hints[pick(HintRandom())]);
    }
    const std::shared_ptr<MapData> map = FusionManager::CurrentMapData;
    // A map without a loading picture takes the lobby branch, yet the cancel button below is still
    // shown, because it depends on the map alone.
    if (map != nullptr && !map->loadingImage.name.empty()) {
        SetBackgroundImage(map->loadingImage);
        if (engine::GameObject* label = labelNameMap.Get())
            label->SetActive(true);
        if (engine::Text* name = nameMapText.Get())
            LocalizedText::Show(*name, map->mapName);
        engine::StartRoutine(*this, LoadLobbyScene());
    } else {
        SetBackgroundImage(lobbyLoadingBackground);
        if (engine::GameObject* label = labelNameMap.Get())
            label->SetActive(false);
    }
    // Only a join into a room can be abandoned.
    if (engine::Button* cancel = cancelButton.Get())
        cancel->GetGameObject().SetActive(map != nullptr);
}

// Counts fixed steps, not frames. With a step of 0.25 s the bar shows 0.25, 0.5, 0.75 and 1; as 1
// still passes the test, one more step gives 1.25, clamped to 1, and the loop ends.
engine::Routine LoadingViewUI::LoadLobbyScene() {
    float elapsed = 0.0f;
    SetProgressView(0.0f);
    while (elapsed <= kFillSeconds) {
        co_await engine::FixedStep();
        elapsed += engine::Time::Get().FixedDeltaTime();
        SetProgressView(elapsed / kFillSeconds);
    }
    SetProgressView(1.0f);
}

void LoadingViewUI::SetProgressView(float value) {
    if (engine::Slider* bar = sliderDots.Get())
        bar->SetValue(std::clamp(value, 0.0f, 1.0f));
}

float LoadingViewUI::Progress() const {
    const engine::Slider* bar = sliderDots.Get();
    return bar != nullptr ? bar->NormalizedValue() : 0.0f;
}

void LoadingViewUI::SetBackgroundImage(const engine::ResourceRef& picture) {
    if (engine::UiImage* background = backgroundImage.Get())
        background->sprite = picture;
}

// Runs in every LateUpdate, so a new picture or a resized parent is picked up without any
// notification.
void LoadingViewUI::CoverScreen() {
    engine::UiImage* background = backgroundImage.Get();
    auto* rect =
        background != nullptr ? background->GetGameObject().GetComponent<engine::RectTransform>() : nullptr;
    const engine::RectTransform* parent = rect != nullptr ? rect->ParentRect() : nullptr;
    if (parent == nullptr)
        return;
    const std::shared_ptr<engine::Texture>& picture = background->GetTexture();
    const glm::vec2 room = parent->Rect().size;
    // Zero sizes are turned away here because the scale below divides by the picture's size.
    if (picture == nullptr || picture->Width() <= 0 || picture->Height() <= 0 || room.x <= 0.0f ||
        room.y <= 0.0f)
        return;
    const glm::vec2 size(static_cast<float>(picture->Width()), static_cast<float>(picture->Height()));
    // The larger ratio leaves no gap on either axis. A 1000 x 1000 picture in a 1920 x 1080 room
    // gets max(1.92, 1.08) = 1.92 and becomes 1920 x 1920, losing 420 at the top and at the
    // bottom.
    const float scale = std::max(room.x / size.x, room.y / size.y);
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->pivot = {0.5f, 0.5f};
    rect->anchoredPosition = {0.0f, 0.0f};
    rect->sizeDelta = size * scale;
}

void LoadingViewUI::OnClickedCancelButton() {
    if (FusionManager* fusion = FusionManager::Instance())
        fusion->CancelJoin();
    Hide();
}

} // namespace game
