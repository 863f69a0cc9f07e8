#pragma once
// Pieces the scene builders share: the interface root, templates placed under it, objects found
// by name inside a placed template.

#include "engine/core/Handle.h"

#include <string_view>

namespace engine {
class Button;
class GameObject;
class Transform;
} // namespace engine

namespace game {

class SceneParts {
public:
    // The interface root "Canvas" (1920 x 1080, width and height matched half and half) with its
    // CanvasUtil.
    static engine::GameObject& MakeCanvas();
    // A copy of the template under the parent; null (logged) when the template is missing.
    static engine::GameObject* Place(std::string_view templateName, engine::Transform& parent);
    // The first object of that name in the tree under root (root included), or null.
    static engine::GameObject* FindInTree(engine::GameObject& root, std::string_view name);
    // The button of the object of that name in the tree, as a handle (empty when there is none).
    static engine::Handle<engine::Button> FindButton(engine::GameObject& root, std::string_view name);
    // A camera tagged "MainCamera" clearing to the colour (for scenes of interface only).
    static engine::GameObject& MakeInterfaceCamera();
};

} // namespace game
