/*
 * Resolves an item id, or the name of a JSON document that holds one, to the shared item the
 * catalogue already owns. FindByResource takes only the id from the document and passes it to
 * FindById, which searches weapons, then armour, then skins. Nothing is cached, so each call walks
 * the lists again.
 */
#include "game/Scripts/Manager/CatalogueItemLookup.h"

#include "engine/core/Log.h"

#include <string>

namespace game {

namespace {

// Null slots are skipped before their id is read, and the first match wins when an id occurs
// twice.
template <class List> std::shared_ptr<GameItemData> FindIn(const List& list, std::string_view id) {
    for (const auto& item : list)
        if (item != nullptr && item->id == id)
            return item;
    return nullptr;
}

} // namespace

std::shared_ptr<GameItemData> CatalogueItemLookup::FindById(const GameDataBase& catalogue,
                                                            std::string_view id) {
    // Without this test an empty id would match a record whose own id is empty.
    if (id.empty())
        return nullptr;
    for (const auto& [type, weapons] : catalogue.weaponDataDict)
        if (auto found = FindIn(weapons, id))
            return found;
    for (const auto& [part, armor] : catalogue.armorDataDict)
        if (auto found = FindIn(armor, id))
            return found;
    for (const auto& category : catalogue.skinDataList)
        if (category != nullptr)
            if (auto found = FindIn(category->skinsDataList, id))
                return found;
    return nullptr;
}

std::shared_ptr<GameItemData> CatalogueItemLookup::FindByResource(engine::Resources& resources,
                                                                  const GameDataBase& catalogue,
                                                                  std::string_view resourceName,
                                                                  std::string_view where) {
    const auto document = resources.LoadJson(resourceName);
    // The order matters: the key is looked up only once the document is known to be an object, and
    // the string test keeps get<std::string>() below from throwing on, say, a numeric id.
    if (!document || !document->is_object() || !document->contains("id") || !(*document)["id"].is_string()) {
        engine::log::Warning("economy", "{}: {} does not load as an item record", where, resourceName);
        return nullptr;
    }
    const std::string id = (*document)["id"].get<std::string>();
    auto item = FindById(catalogue, id);
    if (item == nullptr)
        engine::log::Warning("economy", "{}: {} (id \"{}\") is not an item of the catalogue", where,
                             resourceName, id);
    return item;
}

} // namespace game
