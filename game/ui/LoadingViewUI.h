#pragma once
// The loading view, shown while a scene loads (the start scene's way to the lobby, and the way into
// a room): a background picture, a hint, the map's name and a progress bar, and a cancel button.
//
// When shown: the hint is the localized text of one of `hints` ("hint1" ... "hint14"), chosen
// uniformly. When the session layer has a current map (FusionManager::CurrentMapData) with a
// loading picture, that picture is the background, the map's label shows its localized name and
// LoadLobbyScene() fills the bar: from 0 it adds one physics step's duration per physics step,
// shows elapsed / 1 s until more than 1 s has passed, then shows 1 and ends. Otherwise the
// background is lobbyLoadingBackground, the map's label hides, and the start scene drives the bar
// with SetProgressView(value). The cancel button, shown while a map is being joined, abandons the
// join (FusionManager::CancelJoin, which destroys the runner's object) and hides the view. The
// background covers the screen at its own aspect ratio (cut at the sides or the top and bottom).
// Main thread only.

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/ui/BaseViewUI.h"

#include <string>
#include <string_view>
#include <vector>

namespace game {

class LoadingViewUI : public BaseViewUI {
public:
    static constexpr float kFillSeconds = 1.0f;

    engine::Handle<engine::Text> hintText;
    engine::Handle<engine::Text> nameMapText;
    engine::Handle<engine::UiImage> backgroundImage;
    engine::Handle<engine::GameObject> labelNameMap;
    engine::ResourceRef lobbyLoadingBackground;
    engine::Handle<engine::Button> cancelButton;
    engine::Handle<engine::Slider> sliderDots; // the progress bar
    std::vector<std::string> hints = DefaultHints();

    static std::vector<std::string> DefaultHints();

    // The bar at value (0..1).
    void SetProgressView(float value);
    float Progress() const;
    engine::Routine LoadLobbyScene();
    void SetBackgroundImage(const engine::ResourceRef& picture);
    void OnClickedCancelButton();

    void DeclareFields(engine::FieldVisitor& visitor) override;
    std::string_view TypeName() const override { return "LoadingViewUI"; }

protected:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override { CoverScreen(); }

private:
    void CoverScreen();
    bool initialized_ = false;
};

} // namespace game
