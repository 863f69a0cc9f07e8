#pragma once
// The main camera, found once and remembered: the cached one while it lives, else the scene's
// main camera (tagged "MainCamera"), else a new instance of the room's camera template
// (RoomSceneManager::cameraPrefab). Null when there is none of these. Main thread only.

namespace engine {
class Camera;
class Transform;
} // namespace engine

namespace game {

class MainCamera {
public:
    static engine::Camera* Camera();
    // The camera's transform, or null.
    static engine::Transform* Transform();
    // A cached camera exists and has not been destroyed.
    static bool IsExist();
    // Forgets the cached camera (the next call looks again).
    static void Forget();
};

} // namespace game
