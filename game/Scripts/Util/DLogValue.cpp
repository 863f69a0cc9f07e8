/*
 * Both register calls end by adding this object to DLog's list, and the destructor takes it out by
 * reference even when it was never added.
 */
#include "game/Scripts/Util/DLogValue.h"

#include "engine/core/GameObject.h"
#include "game/Scripts/Util/DLog.h"

#include <utility>

namespace game {

DLogValue::DLogValue(std::string scriptName, bool defaultDebugValue)
    : name(std::move(scriptName)), debug(defaultDebugValue) {}

DLogValue::~DLogValue() {
    DLog::Remove(*this);
}

void DLogValue::RegisterAuto(const engine::Component& component) {
    m_linkedComponent = component.GetHandle();
    m_isAuto = true;
    nameOfComponent = component.GetGameObject().GetName();
    typeName = std::string(component.TypeName());
    // TypeName() "Foo" on an object called "Bar" gives "Foo (Bar)", replacing the constructor's
    // name.
    name = typeName + " (" + nameOfComponent + ")";
    DLog::Add(*this);
}

void DLogValue::Register(const std::string& newName) {
    if (name.empty())
        name = newName;
    DLog::Add(*this);
}

} // namespace game
