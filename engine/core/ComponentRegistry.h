#pragma once
// Component type name -> factory, so documents can name component types.
// Register in the type's .cpp, inside its namespace:
//   QUARRION_REGISTER_COMPONENT(Health)            // registered as "Health"
//   QUARRION_REGISTER_COMPONENT_AS(Health, "Hp")   // under another name
// A static library drops object files nothing refers to: a type that only documents name must
// still be referred to from code (or registered with ComponentRegistry::Instance().Register<T>()).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    static ComponentRegistry& Instance();

    // False (and a warning) when the name is taken by another type.
    bool Register(std::string name, std::type_index type, Factory factory);
    template <class T> bool Register(std::string name) {
        return Register(std::move(name), std::type_index(typeid(T)), [] { return std::make_unique<T>(); });
    }

    std::unique_ptr<Component> Create(std::string_view name) const; // null when unknown
    bool Contains(std::string_view name) const;
    std::string_view NameOf(std::type_index type) const; // empty when not registered
    std::vector<std::string> Names() const;

private:
    struct Entry {
        std::type_index type;
        Factory factory;
    };
    std::unordered_map<std::string, Entry> byName_;
    std::unordered_map<std::type_index, std::string> byType_;
};

} // namespace engine

#define QUARRION_REGISTRY_CONCAT_INNER(a, b) a##b
#define QUARRION_REGISTRY_CONCAT(a, b) QUARRION_REGISTRY_CONCAT_INNER(a, b)
#define QUARRION_REGISTER_COMPONENT_AS(Type, Name)                                                           \
    namespace {                                                                                              \
    [[maybe_unused]] const bool QUARRION_REGISTRY_CONCAT(quarrionRegistered, __COUNTER__) =                  \
        ::engine::ComponentRegistry::Instance().Register<Type>(Name);                                        \
    }
#define QUARRION_REGISTER_COMPONENT(Type) QUARRION_REGISTER_COMPONENT_AS(Type, #Type)
