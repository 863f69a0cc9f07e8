/*
 * Tracks every live camera, picks the ones that draw, and turns a camera's fields and transform
 * into a CameraView that does the projection maths. One screen size is shared by all cameras, and
 * until it is set the conversions work on the 1280x720 default. Every conversion builds a fresh
 * view, so a changed field or transform counts from the next call.
 */
#include "engine/render/Camera.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"

#include <algorithm>

namespace engine {

QUARRION_REGISTER_COMPONENT(Camera)

namespace {
std::vector<Camera*>& Registry() {
    static std::vector<Camera*> cameras; // every live camera, in creation order
    return cameras;
}
glm::ivec2 g_screenSize{1280, 720};
} // namespace

Camera::Camera() {
    Registry().push_back(this);
}

Camera::~Camera() {
    // Without this, Main and AllCameras would go on reading a destroyed camera.
    std::erase(Registry(), this);
}

Camera* Camera::Main() {
    Camera* first = nullptr;
    for (Camera* c : Registry()) {
        if (!c->IsActiveAndEnabled())
            continue;
        if (c->GetGameObject().CompareTag(kMainCameraTag))
            return c;
        // Remembered only as a fallback: the search goes on, because a tagged camera created later
        // still wins.
        if (first == nullptr)
            first = c;
    }
    return first;
}

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> out;
    AllCameras(out);
    return out;
}

void Camera::AllCameras(std::vector<Camera*>& out) {
    out.clear();
    for (Camera* c : Registry())
        if (c->IsActiveAndEnabled())
            out.push_back(c);
    // By depth, keeping creation order among equals (an insertion sort: a handful of cameras, and
    // unlike stable_sort it never allocates).
    for (std::size_t i = 1; i < out.size(); ++i)
        for (std::size_t j = i; j > 0 && out[j]->depth < out[j - 1]->depth; --j)
            std::swap(out[j], out[j - 1]);
}

glm::ivec2 Camera::ScreenSize() {
    return g_screenSize;
}

void Camera::SetScreenSize(glm::ivec2 size) {
    // A size of 0x0 is stored as 1x1, so code dividing by the screen size never meets zero.
    g_screenSize = {std::max(size.x, 1), std::max(size.y, 1)};
}

CameraView Camera::View() const {
    CameraView v;
    const Transform& t = GetTransform();
    v.position = t.Position();
    v.rotation = t.Rotation();
    v.fieldOfView = fieldOfView;
    v.nearClip = nearClipPlane;
    v.farClip = farClipPlane;
    v.viewportRect = rect;
    v.screenSize = g_screenSize;
    return v;
}

Ray Camera::ScreenPointToRay(const glm::vec3& p) const {
    // The point's z is dropped, since a ray needs only the position on the screen.
    return View().ScreenPointToRay(glm::vec2(p));
}
Ray Camera::ViewportPointToRay(const glm::vec3& p) const {
    return View().ViewportPointToRay(glm::vec2(p));
}
glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& w) const {
    return View().WorldToScreenPoint(w);
}
glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& w) const {
    return View().WorldToViewportPoint(w);
}
glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& p) const {
    return View().ViewportToWorldPoint(p);
}
glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& p) const {
    // One view serves both steps. The first turns pixels into fractions of the camera's rectangle
    // and passes z through, and the second uses that z as the distance in front of the camera.
    const CameraView v = View();
    return v.ViewportToWorldPoint(v.ScreenToViewportPoint(p));
}

void Camera::DeclareFields(FieldVisitor& v) {
    v.Field("fieldOfView", fieldOfView);
    v.Field("nearClipPlane", nearClipPlane);
    v.Field("farClipPlane", farClipPlane);
    v.Field("rect", rect);
    v.Field("backgroundColor", backgroundColor);
    v.Field("clearFlags", clearFlags);
    v.Field("depth", depth);
    v.Field("cullingMask", cullingMask);
}

} // namespace engine
