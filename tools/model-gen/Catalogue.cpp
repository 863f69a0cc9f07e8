/*
 * Scans the game's JSON records and gathers, per kind of output, the files the generator has to
 * make. ReadCatalogue first turns GameDataBase.json into a table of list places, then walks the
 * record files under Data in sorted order and hands a request for each output they name to one of
 * five RequestList objects. These filter and deduplicate the names, write notes to the caller's
 * warnings, and at the end give up their contents sorted by name. A JSON file that cannot be read
 * or parsed ends the run with an empty catalogue.
 */
#include "tools/model-gen/Catalogue.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

namespace modelgen {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The effects the game plays without a record naming them: blood on a hit and a splash in water.
constexpr const char* kAlwaysEffects[] = {"Prefabs/Effects/HitEffect", "Prefabs/Effects/WaterSplash"};

std::optional<json> ReadJson(const fs::path& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path.string();
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    // Exceptions are off here, so bad syntax comes back as a discarded value that the next test
    // turns into an error.
    json document = json::parse(text.str(), nullptr, false);
    if (document.is_discarded()) {
        error = path.string() + " is not valid JSON";
        return std::nullopt;
    }
    return document;
}

std::string StringField(const json& record, const char* key) {
    const auto it = record.find(key);
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

struct ListPlace {
    int index = 0;
    int count = 1;
};

// Every record named in a list of GameDataBase -> its place in that list (the first list wins).
std::map<std::string, ListPlace> ListPlaces(const json& database) {
    std::map<std::string, ListPlace> places;
    if (!database.is_object())
        return places;
    // The library's default object iterates its keys in sorted order, so the first list is the
    // first by key, not by position in the file.
    for (const auto& [key, value] : database.items()) {
        if (!value.is_array())
            continue;
        // Entries that are not strings still count, so an index is the true position: in [7, "a"]
        // the record "a" gets index 1 of 2.
        const int count = static_cast<int>(value.size());
        for (int i = 0; i < count; ++i)
            if (const json& entry = value[static_cast<std::size_t>(i)]; entry.is_string())
                places.emplace(entry.get<std::string>(), ListPlace{i, count});
    }
    return places;
}

// Every string anywhere in the record that starts with `prefix`.
void CollectStrings(const json& value, const std::string& prefix, std::vector<std::string>& out,
                    int depth = 0) {
    // Bounds the recursion: the record itself is depth 0, and values nested more than 32 levels
    // down are ignored.
    if (depth > 32)
        return;
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        if (text.rfind(prefix, 0) == 0)
            out.push_back(text);
    } else if (value.is_array() || value.is_object()) {
        for (const auto& item : value)
            CollectStrings(item, prefix, out, depth + 1);
    }
}

std::string LastComponent(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Collects requests by name; the first record (in file order) that names an output describes it.
class RequestList {
public:
    // resources and warnings are kept as references and must outlive the list; the folder and
    // extension are copied.
    RequestList(const fs::path& resources, std::vector<std::string>& warnings, const char* folder,
                const char* extension)
        : m_resources(resources), m_warnings(warnings), m_folder(folder), m_extension(extension) {}

    void Add(ModelRequest request, const std::string& from) {
        if (!IsSafeResourceName(request.name, m_folder)) {
            m_warnings.push_back(from + ": \"" + request.name + "\" is not a safe name under " + m_folder +
                                 "; skipped");
            return;
        }
        // Comes before the disk lookup, so repeats of an accepted name are dropped silently.
        if (m_requests.count(request.name) != 0)
            return;
        std::error_code ec;
        if (fs::exists(m_resources / (request.name + m_extension), ec)) {
            m_warnings.push_back(from + ": " + request.name + " is authored under Resources; not generated");
            return;
        }
        // The map's pair builds its key before its value, so the name is copied before the request
        // is moved from.
        m_requests.emplace(request.name, std::move(request));
    }

    // Empties the list, hence the && that makes callers write std::move; the map's key order
    // supplies the sorting.
    std::vector<ModelRequest> Sorted() && {
        std::vector<ModelRequest> out;
        for (auto& [name, request] : m_requests)
            out.push_back(std::move(request));
        return out;
    }

private:
    const fs::path& m_resources;
    std::vector<std::string>& m_warnings;
    std::string m_folder;
    std::string m_extension;
    std::map<std::string, ModelRequest> m_requests;
};

} // namespace

bool IsSafeResourceName(const std::string& name, const std::string& folder) {
    if (name.size() > 200 || name.size() <= folder.size() || name.compare(0, folder.size(), folder) != 0)
        return false;
    // Starting as if after a slash refuses a leading one; the same flag catches the second slash
    // of "a//b" and, at the return, a trailing one.
    bool previousSlash = true;
    for (const char c : name) {
        const bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                          c == '_' || c == '-';
        if (c == '/') {
            if (previousSlash)
                return false;
            previousSlash = true;
        } else if (word) {
            previousSlash = false;
        } else {
            return false;
        }
    }
    return !previousSlash;
}

ModelCatalogue ReadCatalogue(const fs::path& resources, std::string& error,
                             std::vector<std::string>& warnings) {
    error.clear();
    const auto database = ReadJson(resources / "GameDataBase.json", error);
    if (!database)
        return {};
    const auto places = ListPlaces(*database);

    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(resources / "Data", ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".json")
            files.push_back(it->path());
    if (ec) {
        error = "cannot list " + (resources / "Data").string() + ": " + ec.message();
        return {};
    }
    // Directory order is unspecified, and the first record to name an output describes it, so
    // sorting makes the result repeatable.
    std::sort(files.begin(), files.end());

    RequestList weapons(resources, warnings, kWeaponFolder, ".json");
    RequestList armor(resources, warnings, kArmorFolder, ".json");
    RequestList projectiles(resources, warnings, kProjectileFolder, ".json");
    RequestList effects(resources, warnings, kEffectFolder, ".json");
    RequestList skins(resources, warnings, kSkinFolder, ".png");

    for (const auto& file : files) {
        const auto record = ReadJson(file, error);
        if (!record)
            return {};
        if (!record->is_object())
            continue;
        const std::string folder = file.parent_path().filename().string();
        // The key looked up in places: Data/Weapon/x.json becomes "Data/Weapon/x". Only the direct
        // parent folder goes into it.
        const std::string resource = "Data/" + folder + "/" + file.stem().string();
        ModelRequest base;
        base.id = StringField(*record, "id");
        if (base.id.empty())
            base.id = file.stem().string();
        base.type = StringField(*record, "type");
        if (const auto place = places.find(resource); place != places.end()) {
            base.tier = place->second.index;
            base.tierCount = place->second.count;
        }

        // base is captured by reference and copied at the call, so fields set on it before add,
        // such as the projectile ones, reach the request.
        const auto add = [&](RequestList& list, const char* field) {
            ModelRequest request = base;
            request.name = StringField(*record, field);
            if (!request.name.empty())
                list.Add(std::move(request), resource);
        };
        if (folder == "Weapon") {
            add(weapons, "weaponPrefab");
        } else if (folder == "Armor") {
            add(armor, "model");
        } else if (folder == "Projectile") {
            base.projectileEffect = StringField(*record, "projectileEffect");
            base.projectileSound = StringField(*record, "projectileSound");
            add(projectiles, "model");
        } else if (folder == "SkinCategory") {
            const auto list = record->find("skinsList");
            if (list != record->end() && list->is_array()) {
                int index = 0;
                for (const auto& entry : *list) {
                    ModelRequest request = base;
                    request.type = file.stem().string();
                    request.categoryIndex = base.tier;
                    // The index advances even when the entry is not a usable string, so later
                    // skins keep their position in skinsList.
                    request.skinIndex = index++;
                    request.name = entry.is_string() ? entry.get<std::string>() : std::string();
                    if (!request.name.empty())
                        skins.Add(std::move(request), resource);
                }
            }
        }
        std::vector<std::string> named;
        CollectStrings(*record, kEffectFolder, named);
        for (auto& name : named) {
            // Starts empty instead of from base: several records may share an effect, so none of
            // them lends it a type or tier.
            ModelRequest request;
            // Must come before the name is moved from on the next line.
            request.id = LastComponent(name);
            request.name = std::move(name);
            effects.Add(std::move(request), resource);
        }
    }
    // Added last, so when a record already named one of them, that request stands.
    for (const char* name : kAlwaysEffects) {
        ModelRequest request;
        request.id = LastComponent(name);
        request.name = name;
        effects.Add(std::move(request), "the game");
    }

    ModelCatalogue out;
    out.weapons = std::move(weapons).Sorted();
    out.armor = std::move(armor).Sorted();
    out.projectiles = std::move(projectiles).Sorted();
    out.effects = std::move(effects).Sorted();
    out.skins = std::move(skins).Sorted();
    return out;
}

} // namespace modelgen
