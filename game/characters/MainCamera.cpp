/*
 * Resolves the camera in steps and keeps the result in a single shared handle, which Transform and
 * IsExist read as well. Camera may create an object in the scene as a side effect, while IsExist
 * only looks at the handle.
 */
#include "game/characters/MainCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/render/Camera.h"
#include "game/session/RoomSceneManager.h"

namespace game {
namespace {

engine::Handle<engine::Camera>& Cached() {
    static engine::Handle<engine::Camera> camera;
    return camera;
}

engine::Camera* FromRoomTemplate() {
    RoomSceneManager* room = RoomSceneManager::Existing();
    if (room == nullptr || room->cameraPrefab.name.empty())
        return nullptr;
    auto source = engine::Template::Load(room->cameraPrefab.name);
    if (!source) {
        engine::log::Warning("camera", "the room's camera template {} cannot be loaded",
                             room->cameraPrefab.name);
        return nullptr;
    }
    auto made = engine::Instantiate(*source);
    if (!made)
        return nullptr;
    if (engine::Camera* camera = made->GetComponentInChildren<engine::Camera>(true))
        return camera;
    engine::log::Warning("camera", "the room's camera template {} has no camera", room->cameraPrefab.name);
    // The instance was made only for its camera; without this, every further call would leave
    // another copy in the scene.
    engine::Destroy(*made);
    return nullptr;
}

} // namespace

engine::Camera* MainCamera::Camera() {
    // The handle yields null once the camera is destroyed, which leads into a new search.
    if (engine::Camera* cached = Cached().Get())
        return cached;
    engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr)
        camera = FromRoomTemplate();
    // A failed search stores an empty handle, so the next call runs through all the steps again,
    // template included.
    Cached() = camera != nullptr ? camera->GetHandleAs<engine::Camera>() : engine::Handle<engine::Camera>();
    return camera;
}

engine::Transform* MainCamera::Transform() {
    engine::Camera* camera = Camera();
    return camera != nullptr ? &camera->GetGameObject().GetTransform() : nullptr;
}

bool MainCamera::IsExist() {
    // Stays false until Camera or Transform has found one, even if the scene already has a main
    // camera.
    return Cached().Get() != nullptr;
}

void MainCamera::Forget() {
    Cached() = {};
}

} // namespace game
