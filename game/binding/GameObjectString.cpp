/*
 * Binds a stored name to a whole object by handing Value and the name to the collector, which
 * writes Value when it finds a match. The accessors go through ReferencedObject, so an object
 * being destroyed reads as null. The load functions do nothing without a name or a collector, and
 * they never force, so a live Value is kept.
 */
#include "game/binding/GameObjectString.h"

#include "engine/core/FieldVisitor.h"
#include "game/binding/CollectorScript.h"

namespace game {

engine::GameObject* GameObjectString::ReferencedObject() const {
    engine::GameObject* object = Value.Get();
    return object != nullptr && !object->IsDestroying() ? object : nullptr;
}

engine::Transform* GameObjectString::transform() const {
    engine::GameObject* object = ReferencedObject();
    return object != nullptr ? &object->GetTransform() : nullptr;
}

void GameObjectString::SetActive(bool active) const {
    if (engine::GameObject* object = ReferencedObject())
        object->SetActive(active);
}

// Without a live object the old name stays, so the reference can still be bound by it later.
void GameObjectString::SaveName() {
    if (engine::GameObject* object = ReferencedObject())
        m_nameOfObject = object->GetName();
}

void GameObjectString::LoadByName() {
    if (m_nameOfObject.empty())
        return;
    if (CollectorScript* collector = Collector())
        collector->InitProperty(Value, m_nameOfObject, false);
}

void GameObjectString::LoadByRootChildName(std::string_view rootName) {
    if (m_nameOfObject.empty())
        return;
    if (CollectorScript* collector = Collector())
        collector->InitPropertyWhereRootIs(Value, m_nameOfObject, rootName, false);
}

void GameObjectString::LoadByParentChildName(std::string_view parentName) {
    if (m_nameOfObject.empty())
        return;
    if (CollectorScript* collector = Collector())
        collector->InitPropertyWhereAnyParentIs(Value, m_nameOfObject, parentName, false);
}

void GameObjectString::DeclareFields(engine::FieldVisitor& visitor) {
    // When OfferTo returns true, the name and Value are not visited separately.
    if (OfferTo(visitor))
        return;
    visitor.Field("m_nameOfObject", m_nameOfObject);
    visitor.Field("Value", Value);
}

} // namespace game
