/*
 * Keeps two views of the same objects, a list in visiting order and a map from name to one object,
 * and answers name lookups from them. Append fills both, for BuildIndex and for Add. Lookup reads
 * the map; searches by root, ancestor or part of a name scan the list, since the map holds a
 * single object per name. The Init functions share one pattern: keep a live reference unless
 * forced, look for a candidate, and assign only when one is found. Entries can outlast their
 * objects, so handles are tested for life when they are used.
 */
#include "game/binding/CollectorScript.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/RectTransform.h"
#include "game/Scripts/Util/DLog.h"

namespace game {
namespace {

// An object already marked for destruction can still be reached through its handle, so it counts
// as gone here.
bool Alive(const engine::GameObject* object) {
    return object != nullptr && !object->IsDestroying();
}

// An object without a parent is its own root, so there is a result for every object.
const engine::GameObject& RootOf(const engine::GameObject& object) {
    const engine::Transform* t = &object.GetTransform();
    while (t->GetParent() != nullptr)
        t = t->GetParent();
    return t->GetGameObject();
}

const engine::GameObject* ParentOf(const engine::GameObject& object) {
    const engine::Transform* parent = object.GetTransform().GetParent();
    return parent != nullptr ? &parent->GetGameObject() : nullptr;
}

// The walk starts at the parent, so an object's own name is not tested. For A/B/C, asking about C
// tests B and then A.
template <class Match> bool HasAncestor(const engine::GameObject& object, Match&& match) {
    for (const engine::Transform* t = object.GetTransform().GetParent(); t != nullptr; t = t->GetParent())
        if (match(t->GetGameObject().GetName()))
            return true;
    return false;
}

// Part of a scene that is loaded and has a name (kept objects included), not a loose object.
bool InNamedScene(const engine::GameObject& object) {
    const engine::Scene* scene = object.GetScene();
    return scene != nullptr && scene->IsLoaded() && !scene->GetName().empty();
}

// A component being destroyed counts as unset, so the Init functions may bind it again without
// being forced.
bool IsUnset(const engine::Handle<engine::Component>& property) {
    const engine::Component* value = property.Get();
    return value == nullptr || value->IsDestroying();
}

} // namespace

QUARRION_REGISTER_COMPONENT(CollectorScript)

void CollectorScript::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("dlog", dlog.debug);
}

void CollectorScript::Initialize() {
    dlog.RegisterAuto(*this);
    BuildIndex();
    DLog::DPrint("CollectorScript is Initialized", "grey", dlog);
    SetEnabled(true);
}

void CollectorScript::Reinitialize() {
    BuildIndex();
}

// Both containers must be emptied first: the list would otherwise gain duplicates, and try_emplace
// would keep stale handles under their old names.
void CollectorScript::BuildIndex() {
    m_allGameObjects.clear();
    m_allGameObjectsDictionary.clear();
    engine::detail::VisitLoadedObjects(true, [this](engine::GameObject& object) {
        Append(object);
        return false;
    });
}

// try_emplace leaves an existing entry alone: with two objects named "Panel" the list holds both
// and the map the first. The key is the name at this moment, so a later rename is seen by list
// scans, which read the current name, but not by the map.
void CollectorScript::Append(engine::GameObject& object) {
    m_allGameObjects.push_back(object.GetHandle());
    m_allGameObjectsDictionary.try_emplace(object.GetName(), object.GetHandle());
}

// Grandchildren are not added. Nothing checks for earlier entries, so adding an object twice lists
// it twice, and GetSceneGameObjects then returns it twice.
void CollectorScript::Add(engine::GameObject& target) {
    Append(target);
    const engine::Transform& transform = target.GetTransform();
    for (std::size_t i = 0; i < transform.ChildCount(); ++i)
        Append(transform.GetChild(i)->GetGameObject());
}

void CollectorScript::Hint(std::string_view text) const {
    DLog::DPrintRed(text, dlog);
}

engine::GameObject* CollectorScript::Lookup(std::string_view name) const {
    // The map's default hash takes std::string keys only, so the view has to be copied for the
    // search.
    const auto found = m_allGameObjectsDictionary.find(std::string(name));
    if (found != m_allGameObjectsDictionary.end() && Alive(found->second.Get()))
        return found->second.Get();
    return nullptr;
}

engine::GameObject* CollectorScript::GetSceneGameObject(std::string_view name) {
    engine::GameObject* object = Lookup(name);
    if (object == nullptr)
        Hint(kReinitializeHint);
    return object;
}

engine::GameObject* CollectorScript::GetSceneGameObject(std::string_view name, std::string_view rootName,
                                                        std::string_view parentName) {
    // Scans the list because the wanted object need not be the first under its name. With root
    // "Hud" and parent "Footer", Hud/Footer/Ok matches, but Hud/Footer/Row/Ok does not, since its
    // direct parent is "Row". An object without a parent cannot match.
    for (const auto& handle : m_allGameObjects) {
        engine::GameObject* object = handle.Get();
        if (!Alive(object) || object->GetName() != name)
            continue;
        const engine::GameObject* parent = ParentOf(*object);
        if (parent != nullptr && parent->GetName() == parentName && RootOf(*object).GetName() == rootName)
            return object;
    }
    Hint(kReinitializeHint);
    return nullptr;
}

// Null has two causes: no live object under the name, which writes the hint, or an object without
// the wanted component, which does not.
engine::Component* CollectorScript::FindComponent(std::string_view name, ComponentPicker pick) {
    engine::GameObject* object = GetSceneGameObject(name);
    return object != nullptr ? pick(*object) : nullptr;
}

engine::Component* CollectorScript::FindFirstComponent(bool withEmptyScene, ComponentPicker pick) {
    // Purging first lets the loop below dereference each handle without a test. The map is not
    // purged; its dead handles are rejected in Lookup.
    std::erase_if(m_allGameObjects, [](const auto& handle) { return !Alive(handle.Get()); });
    for (const auto& handle : m_allGameObjects) {
        engine::GameObject* object = handle.Get();
        if (!withEmptyScene && !InNamedScene(*object))
            continue;
        if (engine::Component* component = pick(*object))
            return component;
    }
    return nullptr;
}

// Results keep list order, which FirstUnderRoot and FirstUnderAncestor depend on to return the
// earliest match. They are plain pointers, so they do not notice a later destruction as a handle
// would.
std::vector<engine::GameObject*> CollectorScript::GetSceneGameObjects(std::string_view name) {
    std::vector<engine::GameObject*> out;
    for (const auto& handle : m_allGameObjects)
        if (engine::GameObject* object = handle.Get(); Alive(object) && object->GetName() == name)
            out.push_back(object);
    return out;
}

// An empty part is found in every name, so it returns all the live listed objects.
std::vector<engine::GameObject*> CollectorScript::GetSceneGameObjectsNameContain(std::string_view part) {
    std::vector<engine::GameObject*> out;
    for (const auto& handle : m_allGameObjects)
        if (engine::GameObject* object = handle.Get();
            Alive(object) && object->GetName().find(part) != std::string::npos)
            out.push_back(object);
    return out;
}

std::vector<engine::GameObject*> CollectorScript::FindAllWhereAnyParentIs(std::string_view name,
                                                                          std::string_view parentName) {
    std::vector<engine::GameObject*> out;
    // The empty parentName needs its own test: an empty text would match any ancestor, but objects
    // without a parent have none and would drop out of the result.
    for (engine::GameObject* object : GetSceneGameObjectsNameContain(name))
        if (parentName.empty() || HasAncestor(*object, [&](const std::string& ancestor) {
                return ancestor.find(parentName) != std::string::npos;
            }))
            out.push_back(object);
    return out;
}

// Since a parentless object is its own root, it matches when both name and rootName equal its
// name.
engine::GameObject* CollectorScript::FirstUnderRoot(std::string_view name, std::string_view rootName) {
    for (engine::GameObject* object : GetSceneGameObjects(name))
        if (RootOf(*object).GetName() == rootName)
            return object;
    return nullptr;
}

// The ancestor may be at any depth, but its name must match in full, unlike in
// FindAllWhereAnyParentIs.
engine::GameObject* CollectorScript::FirstUnderAncestor(std::string_view name, std::string_view parentName) {
    for (engine::GameObject* object : GetSceneGameObjects(name))
        if (HasAncestor(*object, [&](const std::string& ancestor) { return ancestor == parentName; }))
            return object;
    return nullptr;
}

void CollectorScript::InitProperty(engine::Handle<engine::GameObject>& property, std::string_view name,
                                   bool isForcing) {
    if (Alive(property.Get()) && !isForcing)
        return;
    // Uses Lookup rather than GetSceneGameObject, which would write the hint a second time. A
    // forced call that finds nothing keeps the old reference.
    if (engine::GameObject* object = Lookup(name))
        property = object->GetHandle();
    else
        Hint(kReinitializeHint);
}

void CollectorScript::InitProperty(engine::Handle<engine::RectTransform>& property, std::string_view name,
                                   bool isForcing) {
    if (property && !property->IsDestroying() && !isForcing)
        return;
    engine::GameObject* object = Lookup(name);
    // An object without a RectTransform is handled like a missing object: the hint is written and
    // the property stays as it was.
    engine::RectTransform* rect = object != nullptr ? object->GetComponent<engine::RectTransform>() : nullptr;
    if (rect != nullptr)
        property = rect->GetHandleAs<engine::RectTransform>();
    else
        Hint(kReinitializeHint);
}

// Returns silently when the property is already live, like the RectTransform form;
// InitComponentProperty writes a hint in that case. Being a non-template overload, it is chosen
// over the template for this handle type.
void CollectorScript::InitProperty(engine::Handle<engine::Rigidbody>& property, std::string_view name,
                                   bool isForcing) {
    if (property && !property->IsDestroying() && !isForcing)
        return;
    engine::GameObject* object = Lookup(name);
    engine::Rigidbody* body = object != nullptr ? object->GetComponent<engine::Rigidbody>() : nullptr;
    if (body != nullptr)
        property = body->GetHandleAs<engine::Rigidbody>();
    else
        Hint(kReinitializeHint);
}

void CollectorScript::InitComponentProperty(engine::Handle<engine::Component>& property,
                                            std::string_view name, bool isForcing, ComponentPicker pick) {
    if (!IsUnset(property) && !isForcing) {
        Hint(kAlreadyInitializedHint);
        return;
    }
    engine::GameObject* object = Lookup(name);
    // The property is written only when a component was picked, so a failed forced call does not
    // clear it.
    if (engine::Component* component = object != nullptr ? pick(*object) : nullptr)
        property = component->GetHandle();
    else
        Hint(kReinitializeHint);
}

void CollectorScript::InitComponentPropertyWhereRootIs(engine::Handle<engine::Component>& property,
                                                       std::string_view name, std::string_view rootName,
                                                       bool isForcing, ComponentPicker pick) {
    if (!IsUnset(property) && !isForcing)
        return;
    // Only the first matching object is tried. If it lacks the component, a later match that has
    // one is not considered, and the hint is written; when no object matches at all, the function
    // returns without a hint.
    engine::GameObject* object = FirstUnderRoot(name, rootName);
    if (object == nullptr)
        return;
    if (engine::Component* component = pick(*object))
        property = component->GetHandle();
    else
        Hint(kReinitializeHint);
}

void CollectorScript::InitComponentPropertyWhereAnyParentIs(engine::Handle<engine::Component>& property,
                                                            std::string_view name,
                                                            std::string_view parentName, bool isForcing,
                                                            ComponentPicker pick) {
    if (!IsUnset(property) && !isForcing)
        return;
    // As in the root form, a missing object is silent and a missing component writes the hint.
    engine::GameObject* object = FirstUnderAncestor(name, parentName);
    if (object == nullptr)
        return;
    if (engine::Component* component = pick(*object))
        property = component->GetHandle();
    else
        Hint(kReinitializeHint);
}

// No hint is written on failure, so a caller must test the property to learn whether it was bound.
void CollectorScript::InitPropertyWhereRootIs(engine::Handle<engine::GameObject>& property,
                                              std::string_view name, std::string_view rootName,
                                              bool isForcing) {
    if (Alive(property.Get()) && !isForcing)
        return;
    if (engine::GameObject* object = FirstUnderRoot(name, rootName))
        property = object->GetHandle();
}

void CollectorScript::InitPropertyWhereAnyParentIs(engine::Handle<engine::GameObject>& property,
                                                   std::string_view name, std::string_view parentName,
                                                   bool isForcing) {
    if (Alive(property.Get()) && !isForcing)
        return;
    // The old reference survives a failed search, even a forced one.
    if (engine::GameObject* object = FirstUnderAncestor(name, parentName))
        property = object->GetHandle();
}

} // namespace game
