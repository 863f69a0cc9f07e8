#include "game/characters/CharacterFactory.h"

#include "engine/core/GameObject.h"
#include "engine/net/NetworkObject.h"
#include "engine/net/NetworkTransform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Layers.h"
#include "engine/render/Camera.h"
#include "engine/render/CharacterRig.h"
#include "engine/render/CharacterWalkCycle.h"
#include "engine/render/MeshRenderer.h"
#include "game/characters/CharacterLocomotion.h"
#include "game/characters/LocalPlayerInput.h"
#include "game/characters/PlayerCharacterEntity.h"

#include <array>
#include <glm/gtc/quaternion.hpp>

namespace game {

engine::CharacterSkin CharacterFactory::SkinFor(int number) {
    static constexpr std::array<glm::vec4, 8> kShirts = {
        glm::vec4{0.22f, 0.42f, 0.78f, 1.0f}, glm::vec4{0.78f, 0.24f, 0.2f, 1.0f},
        glm::vec4{0.25f, 0.62f, 0.3f, 1.0f},  glm::vec4{0.85f, 0.7f, 0.2f, 1.0f},
        glm::vec4{0.55f, 0.3f, 0.7f, 1.0f},   glm::vec4{0.2f, 0.65f, 0.7f, 1.0f},
        glm::vec4{0.9f, 0.5f, 0.2f, 1.0f},    glm::vec4{0.35f, 0.35f, 0.38f, 1.0f}};
    static constexpr std::array<glm::vec4, 4> kSkins = {
        glm::vec4{0.93f, 0.76f, 0.62f, 1.0f}, glm::vec4{0.72f, 0.53f, 0.4f, 1.0f},
        glm::vec4{0.5f, 0.35f, 0.25f, 1.0f}, glm::vec4{0.98f, 0.84f, 0.72f, 1.0f}};
    const auto index = static_cast<std::size_t>(number < 0 ? -number : number);
    engine::CharacterSkin skin;
    skin.shirt = kShirts[index % kShirts.size()];
    skin.skin = kSkins[(index / kShirts.size() + index) % kSkins.size()];
    return skin;
}

engine::Handle<engine::GameObject> CharacterFactory::Create(const std::string& name, glm::vec3 position,
                                                            float yawDegrees, bool local,
                                                            const engine::CharacterSkin& skin) {
    auto root = engine::CreateGameObject(name);
    root->SetTag("Player");
    root->SetLayer(engine::Layers::kPlayer);
    auto& transform = root->GetTransform();
    transform.SetPosition(position);
    transform.SetRotation(glm::quat(glm::radians(glm::vec3(0.0f, yawDegrees, 0.0f))));

    auto& rig = engine::CharacterRig::Build(*root, skin);
    root->AddComponent<engine::CharacterWalkCycle>();

    auto pivot = engine::CreateGameObject("CameraParent", &transform);
    pivot->GetTransform().SetLocalPosition(glm::vec3(0.0f, kEyeHeight, 0.0f));

    if (local) {
        // The local player's controls come before the movement, so both act in the same frame.
        root->AddComponent<LocalPlayerInput>();
        auto camera = engine::CreateGameObject("Main Camera", &pivot->GetTransform());
        camera->SetTag(std::string(engine::Camera::kMainCameraTag));
        camera->GetTransform().SetLocalPosition(glm::vec3(0.0f, 0.0f, 0.12f));
        auto& view = camera->AddComponent<engine::Camera>();
        view.fieldOfView = 70.0f;
        view.nearClipPlane = 0.05f;
        if (auto* head = rig.GetPart(engine::CharacterRig::Part::Head))
            if (auto* headRenderer = head->GetGameObject().GetComponent<engine::MeshRenderer>())
                headRenderer->SetEnabled(false);
    }

    if (!local) {
        // Switched on when this turns out to be the local player's character.
        root->AddComponent<LocalPlayerInput>().SetEnabled(false);
    }

    auto& controller = root->AddComponent<engine::CharacterController>();
    controller.SetRadius(kRadius);
    controller.SetHeight(kHeight);
    controller.SetCenter(glm::vec3(0.0f, kHeight * 0.5f, 0.0f));
    controller.SetStepOffset(0.35f);
    controller.SetSlopeLimit(50.0f);
    if (!local)
        controller.SetEnabled(false); // another peer moves it; here it only follows

    auto& locomotion = root->AddComponent<CharacterLocomotion>();
    locomotion.cameraParent = pivot;
    locomotion.rotationInput = glm::vec2(0.0f, yawDegrees);
    locomotion.driveEveryFrame = local;
    return root;
}

engine::Handle<engine::GameObject> CharacterFactory::CreateNetworked(const glm::vec3& position,
                                                                     const glm::quat& rotation) {
    const float yaw = glm::degrees(glm::eulerAngles(rotation)).y;
    auto root = Create("Player", position, yaw, false, SkinFor(0));
    root->AddComponent<engine::net::NetworkObject>();
    root->AddComponent<engine::net::NetworkTransform>();
    root->AddComponent<PlayerCharacterEntity>();
    return root;
}

} // namespace game
