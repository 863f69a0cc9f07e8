#pragma once
// Which pictures the catalogue names: every record under Resources/Data whose "icon" (or a skin
// category's "SkintCategoryIcon", a weapon's "scopeSprite", a map's "previewImage" and
// "loadingImage") is a picture under Sprites/, with what the painter needs to know about the record:
// its kind, its type, and its place in its list of GameDataBase (weaker first).

#include <filesystem>
#include <string>
#include <vector>

namespace uiart {

enum class IconKind {
    Weapon,
    Armor,
    Skin,
    SkinCategory,
    Currency,
    CurrencyPack,
    Offer,
    RewardVideo,
    Mode,
    Scope,      // a sniper rifle's scope overlay
    MapPreview, // the map menu's card
    MapLoading, // the loading view's picture
    Other
};

struct IconRequest {
    std::string name; // resource name of the picture, "Sprites/Icons/ar_ranger"
    std::string id;   // the record's id (or its file name)
    IconKind kind = IconKind::Other;
    std::string type;      // weapon type, armour part, currency, mode, or the skin category's folder name
    int tier = 0;          // place in its GameDataBase list
    int tierCount = 1;     // length of that list
    int skinIndex = 0;     // skins: index in their category
    int categoryIndex = 0; // skins and categories: place of the category in skinDataList
};

// Names that may become files: letters, digits, '_' and '-' between single slashes, under "Sprites/".
bool IsSafePictureName(const std::string& name);

// The requests, one per distinct picture name, sorted by name. Unreadable JSON is an error: `error`
// names the file and the result is empty. Names that are not safe are left out with a note in
// `warnings`.
std::vector<IconRequest> ReadCatalogue(const std::filesystem::path& resources, std::string& error,
                                       std::vector<std::string>& warnings);

} // namespace uiart
