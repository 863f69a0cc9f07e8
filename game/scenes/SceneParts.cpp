/*
 * Small helpers with which scene builders assemble an interface: make a canvas, place templates
 * under its transform, then look up objects inside the placed copies. Results are references, raw
 * pointers or handles to objects created through the engine, so callers do not delete them.
 * Place() and FindButton() log a failure and return an empty result, which leaves the decision to
 * the caller.
 */
#include "game/scenes/SceneParts.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiFactory.h"
#include "game/Scripts/Util/CanvasUtil.h"

namespace game {

engine::GameObject& SceneParts::MakeCanvas() {
    engine::GameObject& canvas = engine::UiFactory::MakeCanvas("Canvas", 0, {1920.0f, 1080.0f}, 0.5f);
    canvas.AddComponent<CanvasUtil>();
    return canvas;
}

engine::GameObject* SceneParts::Place(std::string_view templateName, engine::Transform& parent) {
    const auto source = engine::Template::Load(templateName);
    if (!source) {
        engine::log::Error("scenes", "the template '{}' is missing", templateName);
        return nullptr;
    }
    return engine::Instantiate(*source, &parent).Get();
}

// Searches depth first, parent before children and children in order. A match deep under the first
// child therefore wins over a direct second child of the same name.
engine::GameObject* SceneParts::FindInTree(engine::GameObject& root, std::string_view name) {
    if (root.GetName() == name)
        return &root;
    engine::Transform& transform = root.GetTransform();
    for (std::size_t i = 0; i < transform.ChildCount(); ++i)
        if (engine::GameObject* found = FindInTree(transform.GetChild(i)->GetGameObject(), name))
            return found;
    return nullptr;
}

engine::Handle<engine::Button> SceneParts::FindButton(engine::GameObject& root, std::string_view name) {
    engine::GameObject* object = FindInTree(root, name);
    // Only the first object of that name is examined. If it has no Button, the search does not go
    // on to a later object with the same name, so button names should be unique within a template.
    engine::Button* button = object != nullptr ? object->GetComponent<engine::Button>() : nullptr;
    if (button == nullptr) {
        engine::log::Warning("scenes", "no button '{}' under '{}'", name, root.GetName());
        return {};
    }
    return button->GetHandleAs<engine::Button>();
}

engine::GameObject& SceneParts::MakeInterfaceCamera() {
    auto camera = engine::CreateGameObject("Main Camera");
    camera->SetTag(std::string(engine::Camera::kMainCameraTag));
    auto& view = camera->AddComponent<engine::Camera>();
    view.backgroundColor = glm::vec4(0.06f, 0.07f, 0.1f, 1.0f);
    return *camera;
}

} // namespace game
