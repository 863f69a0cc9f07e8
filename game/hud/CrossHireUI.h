#pragma once
// The crosshair: four bars around the screen's centre that every ranged shot spreads apart
// (AddForce), closing again by forceConst a frame (0.5 canvas units, not per second) with the spread
// capped at forceMax (50); its images take the colour of what is aimed at (white, red over an
// enemy); and the hit marker object, shown and hidden by the match interface.
//
//   CrossHireUI& crosshair = CrossHireUI::Build(playView);   // centred on its parent
//   crosshair.AddForce(weapon.recoil);
//   crosshair.ChangeCrossFireColor(CrossHireUI::kTargetColor);
//   crosshair.hitMarker->SetActive(true);
//
// The bars' rest positions are taken when it starts. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Handle.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace engine {
class GameObject;
class RectTransform;
class Transform;
class UiImage;
} // namespace engine

namespace game {

class CrossHireUI : public engine::Component {
public:
    static constexpr glm::vec4 kDefaultColor{1.0f, 1.0f, 1.0f, 0.95f};
    static constexpr glm::vec4 kTargetColor{1.0f, 0.2f, 0.16f, 1.0f};

    // The crosshair centred under `parent`, with its hit marker hidden.
    static CrossHireUI& Build(engine::Transform& parent);

    engine::Handle<engine::RectTransform> leftRect;
    engine::Handle<engine::RectTransform> rightRect;
    engine::Handle<engine::RectTransform> upRect;
    engine::Handle<engine::RectTransform> bottomRect;
    engine::Handle<engine::GameObject> hitMarker;
    std::vector<engine::Handle<engine::UiImage>> imageList;
    float forceMax = 50.0f;
    float forceConst = 0.5f;
    float forceVariable = 0.0f;
    glm::vec4 setColor = kDefaultColor;

    void AddForce(float force);
    void ChangeCrossFireColor(glm::vec4 color);
    void SetColorCrossFire(glm::vec4 color);

    // The rest positions (anchored positions) of the bars.
    glm::vec2 LeftPos() const { return leftPos; }
    glm::vec2 RightPos() const { return rightPos; }
    glm::vec2 UpPos() const { return upPos; }
    glm::vec2 BottomPos() const { return bottomPos; }

    void DeclareFields(engine::FieldVisitor& v) override;

protected:
    void Start() override;
    void Update() override;

private:
    glm::vec2 leftPos{0.0f};
    glm::vec2 rightPos{0.0f};
    glm::vec2 upPos{0.0f};
    glm::vec2 bottomPos{0.0f};
};

} // namespace game
