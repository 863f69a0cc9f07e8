#pragma once
// A named diagnostic switch owned by one component:
//
//   class BotsSpawner : public engine::Component {
//       DLogValue dlog{"BotsSpawner", false};
//       void Awake() override { dlog.RegisterAuto(*this); }
//       ... DLog::DPrintGreen("spawned", dlog);
//   };
//
// Registered values are listed by DLog; a value leaves the list when it is destroyed, and DLog's
// clean-up drops automatically registered values whose component is gone.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <string>

namespace game {

class DLogValue {
public:
    explicit DLogValue(std::string scriptName = {}, bool defaultDebugValue = false);
    ~DLogValue();
    DLogValue(const DLogValue&) = delete;
    DLogValue& operator=(const DLogValue&) = delete;

    std::string name;
    bool debug = false;

    // Links the component, takes its object's and class's names and joins DLog's list.
    void RegisterAuto(const engine::Component& component);
    // Sets the name when it is empty and joins DLog's list.
    void Register(const std::string& newName);
    bool IsAuto() const { return m_isAuto; }
    // Whether the linked component still exists (false when none was linked).
    bool HasLinkedComponent() const { return static_cast<bool>(m_linkedComponent); }

    const std::string& NameOfComponent() const { return nameOfComponent; }
    const std::string& TypeName() const { return typeName; }

private:
    engine::Handle<engine::Component> m_linkedComponent;
    bool m_isAuto = false;
    std::string nameOfComponent;
    std::string typeName;
};

} // namespace game
