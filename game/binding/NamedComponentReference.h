/*
 * Ties a component to the name of its object. The three loads pass Value and the stored name to
 * the scene's collector, while SaveName goes the other way and takes the name from the bound
 * component. The accessors go through Get(), so a component that is being destroyed counts as
 * unset everywhere in them. DeclareFields offers the reference to the visitor as a whole before it
 * falls back to its two fields.
 */
#pragma once
// A named reference to a component of type T (see NamedReference.h): Value is the component.
// ButtonString, TextString, ImageString, ... are this with the widget's own shortcuts.

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "game/binding/CollectorScript.h"
#include "game/binding/NamedReference.h"

namespace game {

template <class T> class NamedComponentReference : public NamedReference {
public:
    using NamedReference::NamedReference;

    engine::Handle<T> Value;

    // The live component, or null.
    T* Get() const {
        // Resolving the handle is not enough: a component already marked as being destroyed is
        // treated as null too.
        T* value = Value.Get();
        return value != nullptr && !value->IsDestroying() ? value : nullptr;
    }
    engine::GameObject* gameObject() const { return ReferencedObject(); }
    void SetActive(bool active) const {
        if (engine::GameObject* object = ReferencedObject())
            object->SetActive(active);
    }

    void SaveName() override {
        // While unset, the reference keeps its old name, so a later load can still use it.
        if (T* value = Get())
            m_nameOfObject = value->GetGameObject().GetName();
    }
    void LoadByName() override {
        if (m_nameOfObject.empty())
            return;
        if (CollectorScript* collector = Collector())
            collector->InitProperty(Value, m_nameOfObject, false);
    }
    void LoadByRootChildName(std::string_view rootName) override {
        if (m_nameOfObject.empty())
            return;
        if (CollectorScript* collector = Collector())
            collector->InitPropertyWhereRootIs(Value, m_nameOfObject, rootName, false);
    }
    void LoadByParentChildName(std::string_view parentName) override {
        if (m_nameOfObject.empty())
            return;
        if (CollectorScript* collector = Collector())
            collector->InitPropertyWhereAnyParentIs(Value, m_nameOfObject, parentName, false);
    }
    engine::GameObject* ReferencedObject() const override {
        T* value = Get();
        return value != nullptr ? &value->GetGameObject() : nullptr;
    }

    void DeclareFields(engine::FieldVisitor& visitor) {
        // Must come first: a walker that took the reference would otherwise also report the name
        // as an ignored string.
        if (OfferTo(visitor))
            return;
        visitor.Field("m_nameOfObject", m_nameOfObject);
        visitor.Field("Value", Value);
    }
};

} // namespace game
