#pragma once
// Loads authored records by resource name ("Data/Weapon/ar_ranger") and the records they name.
// One loader serves one load of the catalogue (or of the settings): a name read twice gives the
// same object, so records shared by several lists (a mode listed by every map, a skin category and
// its skins pointing back at it) are shared, and reference cycles end.
//
// Each record type T has `static constexpr std::string_view kKind` (its name in messages) and
// `void Read(RecordReader&)`. A name that is missing, not JSON, not an object, asked for as
// another kind, or nested deeper than kMaxDepth gives null and one warning; the load goes on.

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/data/RecordReader.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace game {

class RecordLoader {
public:
    static constexpr int kMaxDepth = 32;

    explicit RecordLoader(engine::Resources& resources) : resources_(resources) {}

    template <class T> std::shared_ptr<T> Load(std::string_view name);

    // The named resource as a JSON object; nothing (logged) otherwise.
    std::optional<nlohmann::json> ReadObject(std::string_view name) const;
    // Every record loaded so far, so an owner can keep the whole set alive together.
    std::vector<std::shared_ptr<const void>> Records() const;

private:
    struct Entry {
        std::type_index type;
        std::string_view kind;
        std::shared_ptr<void> record; // null when the name did not load
    };

    engine::Resources& resources_;
    std::unordered_map<std::string, Entry> records_;
    int depth_ = 0;
};

template <class T> std::shared_ptr<T> RecordLoader::Load(std::string_view name) {
    const std::string key(name);
    if (const auto it = records_.find(key); it != records_.end()) {
        if (it->second.type != std::type_index(typeid(T))) {
            engine::log::Warning("data", "{} is a {}, not a {}", key, it->second.kind, T::kKind);
            return nullptr;
        }
        return std::static_pointer_cast<T>(it->second.record);
    }
    if (depth_ >= kMaxDepth) {
        engine::log::Warning("data", "{}: records nested deeper than {}", key, kMaxDepth);
        return nullptr;
    }
    auto document = ReadObject(name);
    if (!document) {
        records_.emplace(key, Entry{typeid(T), T::kKind, nullptr});
        return nullptr;
    }
    auto record = std::make_shared<T>();
    records_.emplace(key, Entry{typeid(T), T::kKind, record});
    ++depth_;
    RecordReader reader(key, *document, this);
    record->Read(reader);
    --depth_;
    return record;
}

template <class T> void RecordReader::Reference(std::string_view name, std::shared_ptr<T>& out) {
    const nlohmann::json* value = Find(name);
    if (value == nullptr)
        return;
    out = nullptr;
    std::string target;
    if (!ReferenceName(*value, name, target) || loader_ == nullptr)
        return;
    out = loader_->Load<T>(target);
    if (out == nullptr)
        Problem(name, "names " + target + ", which does not load");
}

template <class T> void RecordReader::Reference(std::string_view name, std::weak_ptr<T>& out) {
    std::shared_ptr<T> target;
    Reference(name, target);
    out = target;
}

template <class T>
void RecordReader::References(std::string_view name, std::vector<std::shared_ptr<T>>& out) {
    const nlohmann::json* value = FindList(name);
    if (value == nullptr)
        return;
    out.clear();
    for (std::size_t i = 0; i < value->size() && i < kMaxListItems; ++i) {
        std::string target;
        if (!ReferenceName((*value)[i], name, target) || loader_ == nullptr)
            continue;
        if (auto record = loader_->Load<T>(target))
            out.push_back(std::move(record));
        else
            Problem(name, "item " + std::to_string(i) + " names " + target + ", which does not load");
    }
}

} // namespace game
