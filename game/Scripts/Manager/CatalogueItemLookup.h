#pragma once
// Finds the catalogue's own item (weapon, armour piece or skin) that an authored record names by
// resource name ("Data/Weapon/ar_ranger"), so that buying, granting and ownership act on the very
// record the arsenal shows. The named record is read only for its "id"; the item is the catalogue
// entry with that id. A name that does not load, has no id, or whose id the catalogue does not
// list gives null with a warning naming the place that used it.

#include "engine/core/Resources.h"
#include "game/data/GameDataBase.h"
#include "game/data/GameItemData.h"

#include <memory>
#include <string_view>

namespace game {

class CatalogueItemLookup {
public:
    static std::shared_ptr<GameItemData> FindById(const GameDataBase& catalogue, std::string_view id);
    static std::shared_ptr<GameItemData> FindByResource(engine::Resources& resources,
                                                        const GameDataBase& catalogue,
                                                        std::string_view resourceName,
                                                        std::string_view where);
};

} // namespace game
