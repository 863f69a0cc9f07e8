/*
 * Holds a component of any type through a base-class handle, together with the name of the object
 * that carries it. Loading takes two steps inside the collector: the name selects the object, then
 * the picker passed along selects the component on it. Loads are not forced, so a live component
 * is kept.
 */
#include "game/binding/MonoString.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace game {

// Order decides: for RectTransform, UiImage, Button it returns the UiImage. An object with nothing
// but a RectTransform gives null.
engine::Component* MonoString::PickScript(const engine::GameObject& object) {
    for (const auto& component : object.Components())
        if (!component->IsDestroying() && dynamic_cast<engine::RectTransform*>(component.get()) == nullptr)
            return component.get();
    return nullptr;
}

engine::Component* MonoString::Live() const {
    engine::Component* value = m_value.Get();
    return value != nullptr && !value->IsDestroying() ? value : nullptr;
}

engine::GameObject* MonoString::ReferencedObject() const {
    engine::Component* value = Live();
    return value != nullptr ? &value->GetGameObject() : nullptr;
}

void MonoString::SaveName() {
    if (engine::GameObject* object = ReferencedObject())
        m_nameOfObject = object->GetName();
}

// If m_value is already live, the collector keeps it and writes its "Already initialized" hint;
// the root and parent forms stay silent.
void MonoString::LoadByName() {
    if (m_nameOfObject.empty())
        return;
    if (CollectorScript* collector = Collector())
        collector->InitComponentProperty(m_value, m_nameOfObject, false, Picker());
}

void MonoString::LoadByRootChildName(std::string_view rootName) {
    if (m_nameOfObject.empty())
        return;
    if (CollectorScript* collector = Collector())
        collector->InitComponentPropertyWhereRootIs(m_value, m_nameOfObject, rootName, false, Picker());
}

void MonoString::LoadByParentChildName(std::string_view parentName) {
    if (m_nameOfObject.empty())
        return;
    if (CollectorScript* collector = Collector())
        collector->InitComponentPropertyWhereAnyParentIs(m_value, m_nameOfObject, parentName, false,
                                                         Picker());
}

void MonoString::DeclareFields(engine::FieldVisitor& visitor) {
    if (OfferTo(visitor))
        return;
    visitor.Field("m_nameOfObject", m_nameOfObject);
    // Any component fits; the generic handle field would test an up-cast against null.
    engine::ObjectId id = m_value.Id();
    visitor.ComponentField("m_value", id, [](const engine::Component&) { return true; });
    // The visitor works on the local id and may change it, so the handle is rebuilt from it;
    // otherwise a loaded value would be lost.
    m_value = engine::Handle<engine::Component>::FromId(id);
}

} // namespace game
