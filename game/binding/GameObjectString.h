#pragma once
// A named reference to a whole scene object (a panel, a sub-view).

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "game/binding/NamedReference.h"

namespace game {

class GameObjectString : public NamedReference {
public:
    using NamedReference::NamedReference;

    engine::Handle<engine::GameObject> Value;

    // The live object, or null.
    engine::GameObject* gameObject() const { return ReferencedObject(); }
    engine::Transform* transform() const;
    void SetActive(bool active) const;

    void SaveName() override;
    void LoadByName() override;
    void LoadByRootChildName(std::string_view rootName) override;
    void LoadByParentChildName(std::string_view parentName) override;
    engine::GameObject* ReferencedObject() const override;

    void DeclareFields(engine::FieldVisitor& visitor);
};

} // namespace game
