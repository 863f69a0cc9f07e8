#pragma once
// Base of the named references (ButtonString, TextString, ...): the name of a scene object and a
// typed reference to it, kept in menu and HUD records. The reference can be set directly or bound
// again by name through the scene's CollectorScript:
//
//   SaveName()                       the referenced object's name into m_nameOfObject
//   LoadByName()                     bind by that name (not forced)
//   LoadByRootChildName(rootName)    bind to the object of that name under a root named rootName
//   LoadByParentChildName(parent)    bind to the object of that name under an ancestor named parent
//
// An empty m_nameOfObject makes the three loads do nothing. Records holding named references
// declare them as fields (visitor.Field("m_quitButton", m_quitButton)); DataTypes walks such
// records and works on every reference at once.

#include <string>
#include <string_view>

namespace engine {
class FieldVisitor;
class GameObject;
} // namespace engine

namespace game {

class CollectorScript;

class NamedReference {
public:
    NamedReference() = default;
    explicit NamedReference(std::string nameOfObject) : m_nameOfObject(std::move(nameOfObject)) {}
    NamedReference(const NamedReference&) = default;
    NamedReference& operator=(const NamedReference&) = default;
    virtual ~NamedReference();

    std::string m_nameOfObject;

    virtual void SaveName() = 0;
    virtual void LoadByName() = 0;
    virtual void LoadByRootChildName(std::string_view rootName) = 0;
    virtual void LoadByParentChildName(std::string_view parentName) = 0;
    // The scene object referred to now, or null when the reference is unset or gone.
    virtual engine::GameObject* ReferencedObject() const = 0;

protected:
    // The scene's collector; null (with a warning naming this reference) when the scene has none.
    CollectorScript* Collector() const;
    // For DeclareFields: true when the visitor walks named references (DataTypes) and has taken
    // this one; the caller then declares nothing else.
    bool OfferTo(engine::FieldVisitor& visitor);
};

} // namespace game
