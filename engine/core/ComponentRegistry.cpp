/*
 * Keeps two maps in step, name to factory and type to name, so components can be created by name
 * and named by type.
 */
#include "engine/core/ComponentRegistry.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

ComponentRegistry& ComponentRegistry::Instance() {
    // Built on first use, so registrations made during static initialization work in whatever
    // order the source files are initialized.
    static ComponentRegistry registry;
    return registry;
}

bool ComponentRegistry::Register(std::string name, std::type_index type, Factory factory) {
    if (name.empty() || !factory) {
        log::Warning("core", "component registration without a name or factory ignored");
        return false;
    }
    auto it = byName_.find(name);
    if (it != byName_.end()) {
        // Repeating a registration is harmless; the first factory stays.
        if (it->second.type == type)
            return true;
        log::Warning("core", "component type name '{}' already registered for another type", name);
        return false;
    }
    // A type keeps its first name here: registered as "Health" and then "Hp", it can be created
    // under both, but NameOf gives "Health".
    byType_.emplace(type, name);
    byName_.emplace(std::move(name), Entry{type, std::move(factory)});
    return true;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    if (it == byName_.end())
        return nullptr;
    return it->second.factory();
}

bool ComponentRegistry::Contains(std::string_view name) const {
    return byName_.count(std::string(name)) != 0;
}

std::string_view ComponentRegistry::NameOf(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? std::string_view() : std::string_view(it->second);
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, entry] : byName_)
        names.push_back(name);
    // The map has no defined order; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace engine
