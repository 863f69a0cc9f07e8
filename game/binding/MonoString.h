#pragma once
// A named reference to a script component of any type: Value<T>() is that component as a T, or
// null when it is not one. Bound by name to the first component of the object that is a script
// (anything but the object's RectTransform, which is layout, not behaviour).

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/binding/CollectorScript.h"
#include "game/binding/NamedReference.h"

namespace game {

class MonoString : public NamedReference {
public:
    using NamedReference::NamedReference;

    engine::Handle<engine::Component> m_value;

    template <class T> T* Value() const {
        engine::Component* value = Live();
        return value != nullptr ? dynamic_cast<T*>(value) : nullptr;
    }

    void SaveName() override;
    void LoadByName() override;
    void LoadByRootChildName(std::string_view rootName) override;
    void LoadByParentChildName(std::string_view parentName) override;
    engine::GameObject* ReferencedObject() const override;

    void DeclareFields(engine::FieldVisitor& visitor);

    // The first script component of an object.
    static engine::Component* PickScript(const engine::GameObject& object);

protected:
    // Which component of a named object binds to this reference.
    virtual CollectorScript::ComponentPicker Picker() const { return &PickScript; }
    engine::Component* Live() const;
};

} // namespace game
