/*
 * Turns a resource name into a JSON object for Load, giving nothing if any step fails, and hands
 * out the records loaded so far.
 */
#include "game/data/RecordLoader.h"

namespace game {

std::optional<nlohmann::json> RecordLoader::ReadObject(std::string_view name) const {
    const auto text = resources_.LoadText(name);
    if (!text)
        return std::nullopt; // Resources has said why
    auto document = engine::Resources::ParseJson(*text, name);
    if (!document)
        return std::nullopt;
    if (!document->is_object()) {
        engine::log::Warning("data", "{}: a record should be a JSON object", name);
        return std::nullopt;
    }
    return document;
}

// Names that failed to load stay in the map with a null record and are skipped here. The map is
// unordered, so the result has no set order.
std::vector<std::shared_ptr<const void>> RecordLoader::Records() const {
    std::vector<std::shared_ptr<const void>> all;
    all.reserve(records_.size());
    for (const auto& [name, entry] : records_)
        if (entry.record != nullptr)
            all.push_back(entry.record);
    return all;
}

} // namespace game
