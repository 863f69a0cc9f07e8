#pragma once
// What the catalogue asks the model generator for: every weapon record's "weaponPrefab", every
// armour record's "model", every projectile record's "model", every effect any record names
// ("Prefabs/Effects/..." in any field), and every skin category's "skinsList" textures. Each request
// carries what the builder needs to know about its record: kind, type, id, place in its list of
// GameDataBase.

#include <filesystem>
#include <string>
#include <vector>

namespace modelgen {

struct ModelRequest {
    std::string name; // resource name of the output, "Prefabs/Weapons/ar_ranger"
    std::string id;   // the record's id (or its file name)
    std::string type; // weapon type, armour part, projectile type; skins: the category's folder name
    int tier = 0;     // place in its GameDataBase list (weaker first)
    int tierCount = 1;
    // Projectiles: the effect the record plays while it flies and its flight sound (may be empty).
    std::string projectileEffect;
    std::string projectileSound;
    // Skins: index in the category's list and the category's place in skinDataList.
    int skinIndex = 0;
    int categoryIndex = 0;
};

struct ModelCatalogue {
    std::vector<ModelRequest> weapons;
    std::vector<ModelRequest> armor;
    std::vector<ModelRequest> projectiles;
    std::vector<ModelRequest> effects; // the named ones plus the ones the game always uses
    std::vector<ModelRequest> skins;
};

// The folder each kind of output must lie in.
inline constexpr const char* kWeaponFolder = "Prefabs/Weapons/";
inline constexpr const char* kArmorFolder = "Prefabs/Armor/";
inline constexpr const char* kProjectileFolder = "Prefabs/Projectiles/";
inline constexpr const char* kEffectFolder = "Prefabs/Effects/";
inline constexpr const char* kSkinFolder = "Textures/Skins/";

// Names that may become files: under `folder`, then letters, digits, '_' and '-' between single
// slashes (no dots, no empty or leading segments), at most 200 characters.
bool IsSafeResourceName(const std::string& name, const std::string& folder);

// Every request, each list sorted by name with one request per name. Unreadable JSON is an error:
// `error` names the file and the result is empty. Names outside their folder or not safe, and names
// an authored file under `resources` already holds, are left out with a note in `warnings`.
ModelCatalogue ReadCatalogue(const std::filesystem::path& resources, std::string& error,
                             std::vector<std::string>& warnings);

} // namespace modelgen
