#pragma once
// A camera on a scene object: it looks along its transform's forward (+Z) with +Y up.
// Screen points are pixels from the bottom-left corner of the screen with z the distance in front
// of the camera; viewport points are the same in 0..1 across the camera's own rectangle.

#include "engine/core/Component.h"
#include "engine/render/CameraView.h"
#include "engine/render/Ray.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string_view>
#include <vector>

namespace engine {

class Camera : public Component {
public:
    enum class ClearFlags { SolidColor = 0, Depth = 1, Nothing = 2 }; // SolidColor clears to the sky

    static constexpr std::string_view kMainCameraTag = "MainCamera";

    Camera();
    ~Camera() override;

    float fieldOfView = 60.0f; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};             // x, y, width, height as fractions of the screen
    glm::vec4 backgroundColor{0.55f, 0.7f, 0.9f, 1.0f}; // the sky
    ClearFlags clearFlags = ClearFlags::SolidColor;
    float depth = 0.0f;   // cameras draw from the lowest depth up
    int cullingMask = -1; // bit n set: objects on layer n are drawn

    // The first enabled camera tagged "MainCamera", else the first enabled camera; null when none.
    static Camera* Main();
    // Every enabled camera on an active object, in drawing order (depth, then creation).
    static std::vector<Camera*> AllCameras();
    // The same into `out` (cleared first), keeping its memory: no allocation once it has grown.
    static void AllCameras(std::vector<Camera*>& out);

    // The size of the screen cameras map onto (the renderer sets it every frame; 1280x720 before).
    static glm::ivec2 ScreenSize();
    static void SetScreenSize(glm::ivec2 size);

    CameraView View() const;
    float Aspect() const { return View().Aspect(); }
    glm::ivec4 PixelRect() const { return View().PixelRect(); }
    bool DrawsLayer(int layer) const {
        return layer >= 0 && layer < 32 && (static_cast<unsigned>(cullingMask) >> layer & 1u) != 0;
    }

    Ray ScreenPointToRay(const glm::vec3& screenPoint) const;
    Ray ViewportPointToRay(const glm::vec3& viewportPoint) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screenPoint) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewportPoint) const;

    void DeclareFields(FieldVisitor& visitor) override;
    std::string_view TypeName() const override { return "Camera"; }
};

} // namespace engine
