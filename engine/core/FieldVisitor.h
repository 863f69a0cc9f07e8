#pragma once
// Serialized fields of a component, declared once:
//
//   void DeclareFields(engine::FieldVisitor& v) override {
//       v.Field("speed", speed);        // bool, int, std::int64_t, float, double, std::string,
//       v.Field("team", team);          //   glm vec2/3/4/quat, enums (as int), other integers,
//       v.Field("target", target);      //   Handle<GameObject>, Handle<SomeComponent>,
//       v.Field("icon", icon);          //   ResourceRef (a resource by name),
//       v.Field("waypoints", points);   //   std::vector of any of these,
//       v.Field("quitButton", button);  //   and nested records (types with DeclareFields) and
//   }                                   //   vectors of records
//
// The same declaration serves loading from JSON, saving to JSON and cloning (Instantiate).
// References name objects of the same template or scene and are remapped to clones.

#include "engine/core/Handle.h"

#include <concepts>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class GameObject;
class Component;
class FieldVisitor;

// A nested record: any plain type with `void DeclareFields(FieldVisitor&)` (components are referred
// to by handle instead). Records and std::vector of records may be fields.
template <class R>
concept FieldRecord = !std::derived_from<R, Component> && requires(R & r, FieldVisitor& v) {
    r.DeclareFields(v);
};

// A resource named by its path below the resource roots ("Prefabs/Character").
struct ResourceRef {
    std::string name;
    bool operator==(const ResourceRef&) const = default;
};

class FieldVisitor {
public:
    using ComponentCheck = bool (*)(const Component&);

    virtual ~FieldVisitor();

    virtual void Field(std::string_view name, bool& value) = 0;
    virtual void Field(std::string_view name, int& value) = 0;
    virtual void Field(std::string_view name, std::int64_t& value) = 0;
    virtual void Field(std::string_view name, float& value) = 0;
    virtual void Field(std::string_view name, double& value) = 0;
    virtual void Field(std::string_view name, std::string& value) = 0;
    virtual void Field(std::string_view name, glm::vec2& value) = 0;
    virtual void Field(std::string_view name, glm::vec3& value) = 0;
    virtual void Field(std::string_view name, glm::vec4& value) = 0;
    virtual void Field(std::string_view name, glm::quat& value) = 0;
    virtual void Field(std::string_view name, ResourceRef& value) = 0;
    virtual void Field(std::string_view name, Handle<GameObject>& value) = 0;

    virtual void Field(std::string_view name, std::vector<bool>& value) = 0;
    virtual void Field(std::string_view name, std::vector<int>& value) = 0;
    virtual void Field(std::string_view name, std::vector<std::int64_t>& value) = 0;
    virtual void Field(std::string_view name, std::vector<float>& value) = 0;
    virtual void Field(std::string_view name, std::vector<double>& value) = 0;
    virtual void Field(std::string_view name, std::vector<std::string>& value) = 0;
    virtual void Field(std::string_view name, std::vector<glm::vec2>& value) = 0;
    virtual void Field(std::string_view name, std::vector<glm::vec3>& value) = 0;
    virtual void Field(std::string_view name, std::vector<glm::vec4>& value) = 0;
    virtual void Field(std::string_view name, std::vector<glm::quat>& value) = 0;
    virtual void Field(std::string_view name, std::vector<ResourceRef>& value) = 0;
    virtual void Field(std::string_view name, std::vector<Handle<GameObject>>& value) = 0;

    // Type-erased component references; `check` tells whether a component fits the field's type.
    virtual void ComponentField(std::string_view name, ObjectId& id, ComponentCheck check) = 0;
    virtual void ComponentFields(std::string_view name, std::vector<ObjectId>& ids, ComponentCheck check) = 0;

    static constexpr std::size_t kMaxListItems = 100000;

    template <FieldRecord R> void Field(std::string_view name, R& record) {
        if (BeginRecord(name)) {
            record.DeclareFields(*this);
            EndRecord();
        }
    }
    template <FieldRecord R> void Field(std::string_view name, std::vector<R>& records) {
        std::size_t count = records.size();
        if (!BeginList(name, count))
            return;
        if (count > kMaxListItems)
            count = kMaxListItems;
        records.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            BeginItem(i);
            records[i].DeclareFields(*this);
            EndItem();
        }
        EndList();
    }

    // Navigation hooks for records. BeginRecord returns false to skip a record (left as it was);
    // BeginList may change count (the number of items to visit) or return false to skip the list.
    virtual bool BeginRecord(std::string_view /*name*/) { return true; }
    virtual void EndRecord() {}
    virtual bool BeginList(std::string_view /*name*/, std::size_t& /*count*/) { return true; }
    virtual void BeginItem(std::size_t /*index*/) {}
    virtual void EndItem() {}
    virtual void EndList() {}

    template <class E>
    requires std::is_enum_v<E>
    void Field(std::string_view name, E& value) {
        int v = static_cast<int>(value);
        Field(name, v);
        value = static_cast<E>(v);
    }
    template <class E>
    requires std::is_enum_v<E>
    void Field(std::string_view name, std::vector<E>& values) {
        std::vector<int> v;
        v.reserve(values.size());
        for (E e : values)
            v.push_back(static_cast<int>(e));
        Field(name, v);
        values.clear();
        for (int x : v)
            values.push_back(static_cast<E>(x));
    }
    // Other integer types go through 64 bits, clamped into their range.
    template <class I>
    requires(std::integral<I> && !std::same_as<I, bool> && !std::same_as<I, int> &&
             !std::same_as<I, std::int64_t>) void Field(std::string_view name, I& value) {
        std::int64_t v = static_cast<std::int64_t>(value);
        Field(name, v);
        value = ClampTo<I>(v);
    }
    template <class T>
    requires std::derived_from<T, Component>
    void Field(std::string_view name, Handle<T>& value) {
        ObjectId id = value.Id();
        ComponentField(name, id, &Fits<T>);
        value = Handle<T>::FromId(id);
    }
    template <class T>
    requires std::derived_from<T, Component>
    void Field(std::string_view name, std::vector<Handle<T>>& values) {
        std::vector<ObjectId> ids;
        for (const auto& h : values)
            ids.push_back(h.Id());
        ComponentFields(name, ids, &Fits<T>);
        values.clear();
        for (ObjectId id : ids)
            values.push_back(Handle<T>::FromId(id));
    }

private:
    template <class T> static bool Fits(const Component& c);
    template <class I> static I ClampTo(std::int64_t v) {
        if constexpr (std::is_unsigned_v<I>) {
            if (v < 0)
                return 0;
            if (static_cast<std::uint64_t>(v) > std::numeric_limits<I>::max())
                return std::numeric_limits<I>::max();
        } else {
            if (v < static_cast<std::int64_t>(std::numeric_limits<I>::min()))
                return std::numeric_limits<I>::min();
            if (v > static_cast<std::int64_t>(std::numeric_limits<I>::max()))
                return std::numeric_limits<I>::max();
        }
        return static_cast<I>(v);
    }
};

template <class T> bool FieldVisitor::Fits(const Component& c) {
    return dynamic_cast<const T*>(&c) != nullptr;
}

} // namespace engine
