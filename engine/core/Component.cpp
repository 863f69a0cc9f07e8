/*
 * Connects a component to its owning object and to the registry: enabling goes through the owner,
 * and the type name comes from registration.
 */
#include "engine/core/Component.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

#include <typeindex>

namespace engine {

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return owner_->GetTransform();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    // Without an owner only the flag is kept.
    if (owner_ != nullptr)
        owner_->RefreshComponent(*this);
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !IsDestroying() && owner_ != nullptr && owner_->ActiveInHierarchy() &&
           !owner_->IsDestroying();
}

std::string_view Component::TypeName() const {
    // typeid on *this gives the most derived type, so subclasses need no override of their own.
    std::string_view name = ComponentRegistry::Instance().NameOf(std::type_index(typeid(*this)));
    return name.empty() ? std::string_view("Component") : name;
}

} // namespace engine
