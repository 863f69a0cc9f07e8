/*
 * Turns the game's JSON records into a list of pictures to paint. ReadCatalogue first reads
 * GameDataBase.json to learn each record's place in its list, then goes through the files below
 * Data in sorted order, collects the picture names in each record and has Describe fill in a
 * request for each. Requests are keyed by picture name, so a picture shared by several records is
 * painted once. A file that cannot be read or parsed ends the run with an error, whereas a bad
 * picture name only adds a warning.
 */
#include "Catalogue.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <utility>

namespace uiart {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Parsing runs with exceptions turned off, so bad JSON comes back as a discarded value and is
// reported through error like a file that will not open.
std::optional<json> ReadJson(const fs::path& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path.string();
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    json document = json::parse(text.str(), nullptr, false);
    if (document.is_discarded()) {
        error = path.string() + " is not valid JSON";
        return std::nullopt;
    }
    return document;
}

// A missing field and one of another type both give an empty string, which callers treat as not
// set.
std::string StringField(const json& record, const char* key) {
    const auto it = record.find(key);
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The defaults describe the only entry of a list of one.
struct ListPlace {
    int index = 0;
    int count = 1;
};

// Every record named in a list of GameDataBase -> its place in that list.
std::map<std::string, ListPlace> ListPlaces(const json& database) {
    std::map<std::string, ListPlace> places;
    if (!database.is_object())
        return places;
    for (const auto& [key, value] : database.items()) {
        if (!value.is_array())
            continue;
        const int count = static_cast<int>(value.size());
        // Entries that are not strings are skipped but still take up an index and count towards
        // the size. emplace keeps the first place found, so a name in several lists keeps its
        // place in the list that comes first by key.
        for (int i = 0; i < count; ++i)
            if (value[static_cast<std::size_t>(i)].is_string())
                places.emplace(value[static_cast<std::size_t>(i)].get<std::string>(), ListPlace{i, count});
    }
    return places;
}

// The folder decides the kind; only purchases also look at the id, where a name starting with
// "offer" or "reward_video" is singled out and the rest are currency packs.
IconKind KindOf(const std::string& folder, const std::string& id) {
    if (folder == "Weapon")
        return IconKind::Weapon;
    if (folder == "Armor")
        return IconKind::Armor;
    if (folder == "Skin")
        return IconKind::Skin;
    if (folder == "SkinCategory")
        return IconKind::SkinCategory;
    if (folder == "Currency")
        return IconKind::Currency;
    if (folder == "Mode")
        return IconKind::Mode;
    if (folder == "Purchase") {
        if (id.rfind("offer", 0) == 0)
            return IconKind::Offer;
        if (id.rfind("reward_video", 0) == 0)
            return IconKind::RewardVideo;
        return IconKind::CurrencyPack;
    }
    return IconKind::Other;
}

// The skin category's folder name from "Data/SkinCategory/soldiers" or "Textures/Skins/soldiers/0".
std::string LastComponent(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// What a record tells the painter, whatever picture of it is painted.
IconRequest Describe(const json& record, const std::string& resource, const std::string& folder,
                     const std::string& stem, const std::string& id,
                     const std::map<std::string, ListPlace>& places) {
    IconRequest request;
    request.id = id;
    request.kind = KindOf(folder, id);
    request.type = StringField(record, "type");
    // The lists name records by resource path, such as "Data/Weapon/" plus the file's stem. A
    // record in no list keeps the request's default tier.
    if (const auto place = places.find(resource); place != places.end()) {
        request.tier = place->second.index;
        request.tierCount = place->second.count;
    }
    // A skin's type is replaced by the last part of its category path, while the full path looks
    // up the category's own place. The index is held to 0 to 63 whatever the record says.
    if (request.kind == IconKind::Skin) {
        if (const auto index = record.find("SkinIndex"); index != record.end() && index->is_number_integer())
            request.skinIndex = std::clamp(index->get<int>(), 0, 63);
        const std::string category = StringField(record, "SkinCategory");
        request.type = LastComponent(category);
        if (const auto place = places.find(category); place != places.end())
            request.categoryIndex = place->second.index;
    } else if (request.kind == IconKind::SkinCategory) {
        // A category's own list place serves as its index, which is the same number its skins get
        // from looking it up.
        request.type = stem;
        request.categoryIndex = request.tier;
    } else if (request.kind == IconKind::CurrencyPack || request.kind == IconKind::Offer) {
        // Only the first currency entry gives the type; a missing, empty or malformed list leaves
        // the record's own type in place.
        const auto currencies = record.find("currencyData");
        if (currencies != record.end() && currencies->is_array() && !currencies->empty() &&
            currencies->front().is_object())
            request.type = StringField(currencies->front(), "type");
    }
    return request;
}

} // namespace

// Accepts "Sprites/" followed by parts made of letters, digits, "_" and "-". Dots are refused, so
// neither ".." nor a file extension gets through. "Sprites/a//b" fails at the second slash, and
// "Sprites/" alone fails at the end because no part follows.
bool IsSafePictureName(const std::string& name) {
    if (name.rfind("Sprites/", 0) != 0 || name.size() > 200)
        return false;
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

// On failure the result is empty and error says why. An empty result with an empty error means
// that no record named a usable picture.
std::vector<IconRequest> ReadCatalogue(const fs::path& resources, std::string& error,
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
    // Directory order is unspecified. Sorting makes it repeatable which record wins when two name
    // the same picture.
    std::sort(files.begin(), files.end());

    std::map<std::string, IconRequest> requests;
    for (const auto& file : files) {
        const auto record = ReadJson(file, error);
        if (!record)
            return {};
        if (!record->is_object())
            continue;
        // Only the innermost folder counts: a file deeper down is treated as if its parent folder
        // lay directly below Data.
        const std::string folder = file.parent_path().filename().string();
        const std::string resource = "Data/" + folder + "/" + file.stem().string();
        // The file name stands in for a missing id, so KindOf and the painters have words to
        // match.
        std::string id = StringField(*record, "id");
        if (id.empty())
            id = file.stem().string();
        // The record's pictures and what each one shows.
        std::vector<std::pair<std::string, IconKind>> pictures;
        const IconKind kind = KindOf(folder, id);
        // Both fields show the record itself and so take its kind; the pictures below have fixed
        // kinds of their own.
        for (const char* field : {"icon", "SkintCategoryIcon"})
            if (auto name = StringField(*record, field); !name.empty())
                pictures.emplace_back(std::move(name), kind);
        if (auto scope = StringField(*record, "scopeSprite"); !scope.empty())
            pictures.emplace_back(std::move(scope), IconKind::Scope);
        if (auto preview = StringField(*record, "previewImage"); !preview.empty())
            pictures.emplace_back(std::move(preview), IconKind::MapPreview);
        if (auto loading = StringField(*record, "loadingImage"); !loading.empty())
            pictures.emplace_back(std::move(loading), IconKind::MapLoading);

        for (auto& [name, pictureKind] : pictures) {
            if (!IsSafePictureName(name)) {
                warnings.push_back(resource + ": picture name \"" + name +
                                   "\" is not a safe resource name; skipped");
                continue;
            }
            IconRequest request = Describe(*record, resource, folder, file.stem().string(), id, places);
            request.name = name;
            // Replaces the kind only after Describe has used the record's own, so a scope picture
            // still carries the type and tier of the record that names it.
            request.kind = pictureKind;
            if (pictureKind == IconKind::MapPreview || pictureKind == IconKind::MapLoading) {
                request.type = StringField(*record, "sceneName");
                if (request.type.empty())
                    request.type = file.stem().string();
            }
            // Keeps the first request for a name; later records naming the same picture change
            // nothing.
            requests.emplace(request.name, request);
        }
    }
    // The map is ordered by name, so the requests come out sorted by picture name.
    std::vector<IconRequest> out;
    for (auto& [name, request] : requests)
        out.push_back(std::move(request));
    return out;
}

} // namespace uiart
