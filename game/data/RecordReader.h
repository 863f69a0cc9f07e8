#pragma once
// Reads the fields of one authored record (a JSON object) into a record object. Every record type
// has `void Read(RecordReader&)` naming its fields in order:
//
//   void ArmorData::Read(RecordReader& reader) {
//       GameItemData::Read(reader);
//       reader.Field("model", model);
//       reader.Field("type", type);        // enumerations by name: "Head"
//       reader.Field("defense", defense);
//   }
//
// A field that is missing or holds the wrong kind of value is logged with the record's name and
// leaves the field at its default; nothing read from a file can stop the load. References name
// other records by resource name and are read through the RecordLoader (see there; their
// templates are defined in RecordLoader.h).

#include "engine/core/FieldVisitor.h"
#include "game/data/AnimationCurve.h"
#include "game/data/EnumText.h"

#include <cstddef>
#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace game {

class RecordLoader;
class RecordReader;

template <class R>
concept ReadableRecord = requires(R& record, RecordReader& reader) {
    record.Read(reader);
};

class RecordReader {
public:
    static constexpr std::size_t kMaxListItems = 100000;

    RecordReader(std::string_view recordName, const nlohmann::json& object, RecordLoader* loader);

    const std::string& Name() const { return name_; }
    bool Has(std::string_view field) const;
    // Logs "<record>.<field>: <text>".
    void Problem(std::string_view field, std::string_view text) const;

    void Field(std::string_view name, std::string& out);
    void Field(std::string_view name, bool& out);
    void Field(std::string_view name, int32_t& out);
    void Field(std::string_view name, uint8_t& out);
    void Field(std::string_view name, float& out);
    void Field(std::string_view name, glm::vec2& out);
    void Field(std::string_view name, glm::ivec2& out);
    // A picture, sound or template by resource name; null reads as none (an empty name).
    void Field(std::string_view name, engine::ResourceRef& out);
    // A list of them; a null or wrong entry (the latter logged) stays in its place as none, so the
    // positions of the others hold (a skin index names a place in its category's textures).
    void Field(std::string_view name, std::vector<engine::ResourceRef>& out);
    void Field(std::string_view name, std::vector<std::string>& out);
    // Keys {"time", "value", "inTangent", "outTangent"}; keys with non-finite numbers are dropped.
    void Field(std::string_view name, AnimationCurve& out);

    // An enumeration value by name.
    template <class E>
    requires std::is_enum_v<E>
    void Field(std::string_view name, E& out) {
        const nlohmann::json* value = Find(name);
        if (value == nullptr)
            return;
        const auto parsed =
            value->is_string() ? ParseEnum<E>(value->get_ref<const std::string&>()) : std::nullopt;
        if (parsed)
            out = *parsed;
        else
            Problem(name, "should be the name of a known value");
    }

    // An enumeration value by name, or null (none).
    template <class E>
    requires std::is_enum_v<E>
    void Field(std::string_view name, std::optional<E>& out) {
        const nlohmann::json* value = Find(name);
        if (value == nullptr)
            return;
        if (value->is_null()) {
            out.reset();
            return;
        }
        const auto parsed =
            value->is_string() ? ParseEnum<E>(value->get_ref<const std::string&>()) : std::nullopt;
        if (parsed)
            out = *parsed;
        else
            Problem(name, "should be the name of a known value or null");
    }

    // A nested record (an object).
    template <ReadableRecord R> void Field(std::string_view name, R& record) {
        const nlohmann::json* value = Find(name);
        if (value == nullptr)
            return;
        if (!value->is_object()) {
            Problem(name, "should be an object");
            return;
        }
        RecordReader nested(name_ + "." + std::string(name), *value, loader_);
        record.Read(nested);
    }

    // A list of nested records.
    template <ReadableRecord R> void Field(std::string_view name, std::vector<R>& records) {
        const nlohmann::json* value = FindList(name);
        if (value == nullptr)
            return;
        records.clear();
        for (std::size_t i = 0; i < value->size() && i < kMaxListItems; ++i) {
            const auto& item = (*value)[i];
            if (!item.is_object()) {
                Problem(name, "item " + std::to_string(i) + " should be an object");
                continue;
            }
            RecordReader nested(name_ + "." + std::string(name) + "[" + std::to_string(i) + "]", item,
                                loader_);
            records.emplace_back().Read(nested);
        }
    }

    // Another record by resource name; null reads as none, as does a name that does not load.
    template <class T> void Reference(std::string_view name, std::shared_ptr<T>& out);
    // The same, for a back reference that must not keep its target alive.
    template <class T> void Reference(std::string_view name, std::weak_ptr<T>& out);
    // A list of resource names; entries that do not load are logged and left out.
    template <class T> void References(std::string_view name, std::vector<std::shared_ptr<T>>& out);

private:
    // The field's value, or null (logged as missing).
    const nlohmann::json* Find(std::string_view name) const;
    // The field's value when it is an array, else null (logged).
    const nlohmann::json* FindList(std::string_view name) const;
    // The referenced record's name; false for null and for a bad value (the latter logged).
    bool ReferenceName(const nlohmann::json& value, std::string_view field, std::string& out) const;

    std::string name_;
    const nlohmann::json& object_;
    RecordLoader* loader_;
};

} // namespace game
