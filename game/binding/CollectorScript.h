#pragma once
// The scene's index of objects by name. Menus and HUD panels find the buttons, labels and panels
// they drive through it, and named references (ButtonString, TextString, ...) re-bind by name.
//
//   auto* collector = CollectorScript::Instance();
//   engine::Button* quit = collector->GetSceneGameObject<engine::Button>("QuitButton");
//   collector->InitProperty(m_panel, "Panel", false);
//
// The index is a snapshot of every object of the loaded scenes, active or not, taken when the
// collector starts: objects made later are unknown until Add() or Reinitialize(). The list keeps
// every object in discovery order; the map keeps the first object seen under each name. Names are
// compared exactly unless an operation says "contains". A failed lookup returns null and writes a
// red hint through the collector's dlog switch; nothing is raised. Main thread only.

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "game/Scripts/Util/DLogValue.h"
#include "game/Scripts/Util/SceneSingleton.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {
class RectTransform;
class Rigidbody;
} // namespace engine

namespace game {

class CollectorScript : public SceneSingleton<CollectorScript> {
public:
    static constexpr std::string_view kReinitializeHint =
        "Probably you must Re-initialize Collector through context menu";
    static constexpr std::string_view kAlreadyInitializedHint = "Already initialized property didnt inited";

    // Picks the component a lookup wants from an object (null when it has none).
    using ComponentPicker = engine::Component* (*)(const engine::GameObject&);
    template <class T> static engine::Component* Pick(const engine::GameObject& object) {
        return object.GetComponent<T>();
    }

    DLogValue dlog{"CollectorScript", false};

    void DeclareFields(engine::FieldVisitor& visitor) override;

    // Builds the index again (the developers' "Re-initialize" command).
    void Reinitialize();
    // Appends the object and its direct children to the list, and to the map under names not there yet.
    void Add(engine::GameObject& target);

    engine::GameObject* GetSceneGameObject(std::string_view name);
    template <class T> T* GetSceneGameObject(std::string_view name) {
        return dynamic_cast<T*>(FindComponent(name, &Pick<T>));
    }
    // A literal name must not turn into the bool of the form below.
    template <class T> T* GetSceneGameObject(const char* name) {
        return GetSceneGameObject<T>(std::string_view(name));
    }
    // The first listed object with that name whose root and direct parent have the given names.
    engine::GameObject* GetSceneGameObject(std::string_view name, std::string_view rootName,
                                           std::string_view parentName);
    // After dropping destroyed objects from the list: the T of the first listed object carrying one,
    // counting only objects of a named, loaded scene unless withEmptyScene.
    template <class T> T* GetSceneGameObject(bool withEmptyScene) {
        return dynamic_cast<T*>(FindFirstComponent(withEmptyScene, &Pick<T>));
    }
    std::vector<engine::GameObject*> GetSceneGameObjects(std::string_view name);
    template <class T> std::vector<T*> GetSceneGameObjects(std::string_view name) {
        std::vector<T*> out;
        for (engine::GameObject* object : GetSceneGameObjects(name))
            if (T* t = object->GetComponent<T>())
                out.push_back(t);
        return out;
    }
    std::vector<engine::GameObject*> GetSceneGameObjectsNameContain(std::string_view part);
    // Objects whose name contains `name` under an ancestor whose name contains `parentName`
    // (every object whose name contains `name` when parentName is empty).
    std::vector<engine::GameObject*> FindAllWhereAnyParentIs(std::string_view name,
                                                             std::string_view parentName);

    // Unset or forced: set from GetSceneGameObject(name); the hint when nothing was found.
    void InitProperty(engine::Handle<engine::GameObject>& property, std::string_view name, bool isForcing);
    void InitProperty(engine::Handle<engine::RectTransform>& property, std::string_view name, bool isForcing);
    void InitProperty(engine::Handle<engine::Rigidbody>& property, std::string_view name, bool isForcing);
    // Unset or forced: the T of the object of that name. Already set and not forced: unchanged, and
    // the "Already initialized" hint.
    template <class T> void InitProperty(engine::Handle<T>& property, std::string_view name, bool isForcing) {
        engine::Handle<engine::Component> value = property;
        InitComponentProperty(value, name, isForcing, &Pick<T>);
        property = engine::HandleCast<T>(value);
    }
    // Unset or forced: among the objects named `name`, the first whose root is named rootName gives
    // its T. No such object leaves the reference as it was.
    template <class T>
    void InitPropertyWhereRootIs(engine::Handle<T>& property, std::string_view name,
                                 std::string_view rootName, bool isForcing) {
        engine::Handle<engine::Component> value = property;
        InitComponentPropertyWhereRootIs(value, name, rootName, isForcing, &Pick<T>);
        property = engine::HandleCast<T>(value);
    }
    // The object forms, for references to whole objects.
    void InitPropertyWhereRootIs(engine::Handle<engine::GameObject>& property, std::string_view name,
                                 std::string_view rootName, bool isForcing);
    void InitPropertyWhereAnyParentIs(engine::Handle<engine::GameObject>& property, std::string_view name,
                                      std::string_view parentName, bool isForcing);
    // Unset or forced: among the objects named `name`, the first with an ancestor named exactly
    // parentName gives its T. No such object leaves the reference as it was.
    template <class T>
    void InitPropertyWhereAnyParentIs(engine::Handle<T>& property, std::string_view name,
                                      std::string_view parentName, bool isForcing) {
        engine::Handle<engine::Component> value = property;
        InitComponentPropertyWhereAnyParentIs(value, name, parentName, isForcing, &Pick<T>);
        property = engine::HandleCast<T>(value);
    }

    // The type-erased forms behind the templates (the picker chooses the component).
    engine::Component* FindComponent(std::string_view name, ComponentPicker pick);
    engine::Component* FindFirstComponent(bool withEmptyScene, ComponentPicker pick);
    void InitComponentProperty(engine::Handle<engine::Component>& property, std::string_view name,
                               bool isForcing, ComponentPicker pick);
    void InitComponentPropertyWhereRootIs(engine::Handle<engine::Component>& property, std::string_view name,
                                          std::string_view rootName, bool isForcing, ComponentPicker pick);
    void InitComponentPropertyWhereAnyParentIs(engine::Handle<engine::Component>& property,
                                               std::string_view name, std::string_view parentName,
                                               bool isForcing, ComponentPicker pick);

    const std::vector<engine::Handle<engine::GameObject>>& AllGameObjects() const { return m_allGameObjects; }

protected:
    void Initialize() override;

private:
    void BuildIndex();
    void Append(engine::GameObject& object);
    void Hint(std::string_view text) const;
    // The map's live object for the name, without a hint.
    engine::GameObject* Lookup(std::string_view name) const;
    // The first listed, existing object named `name` whose root is named rootName.
    engine::GameObject* FirstUnderRoot(std::string_view name, std::string_view rootName);
    // The first listed, existing object named `name` with an ancestor named exactly parentName.
    engine::GameObject* FirstUnderAncestor(std::string_view name, std::string_view parentName);

    std::vector<engine::Handle<engine::GameObject>> m_allGameObjects;
    std::unordered_map<std::string, engine::Handle<engine::GameObject>> m_allGameObjectsDictionary;
};

} // namespace game
