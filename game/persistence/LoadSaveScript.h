#pragma once
// The general save service: versioned records in the data folder's "save/" folder, the settings
// record (MainSettings, "save/save.dat") and the typed container (PlayerPrefsLike,
// "save/ppl.dat") with its live maps. Placed in the start scene; it keeps its object across
// scene changes. When found it loads both records; SaveScript writes them back on pause, resume
// and quit. The game's progress does not pass through here (it lives in the key-value store and
// the purchases file).
//
// - A settings record older than m_saveFileVersion, or one that cannot be read, is not loaded
//   and the whole "save/" folder is deleted; the service goes on with defaults.
// - An unreadable container record is deleted; the service goes on with an empty container.
// - Record names are plain file names chosen by the game ("save", "ppl"); anything else is
//   refused, so no name can reach outside the folder.
// Main thread only.

#include "game/Scripts/Util/DLogValue.h"
#include "game/Scripts/Util/SceneSingleton.h"
#include "game/persistence/ClassToBeSavedBase.h"
#include "game/persistence/MainSettings.h"
#include "game/persistence/PlayerPrefsLike.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace game {

class LoadSaveScript : public SceneSingleton<LoadSaveScript, DuplicatePolicy::Silent> {
public:
    static constexpr std::string_view kFolderName = "save";
    static constexpr std::string_view kExtension = ".dat";
    static constexpr std::string_view kSettingsName = "save";
    static constexpr std::string_view kContainerName = "ppl";

    DLogValue m_debug{"LoadSaveScript", false};
    // Raised after the settings record was loaded.
    std::vector<std::function<void()>> onLoad;
    int32_t m_saveFileVersion = 4;
    std::shared_ptr<ClassToBeSavedBase> m_loadedData;
    std::shared_ptr<MainSettings> mainSettingsData = std::make_shared<MainSettings>();
    std::shared_ptr<PlayerPrefsLike> m_playerPrefsLike = std::make_shared<PlayerPrefsLike>();
    bool m_isLoaded = false;
    bool m_isLoadSystemDisabled = false;
    std::vector<std::shared_ptr<ClassToBeSavedBase>> m_saveDataList;
    std::map<std::string, std::shared_ptr<ClassToBeSavedBase>> m_saveDataDict;
    std::map<std::string, bool> m_containerBool;
    std::map<std::string, int32_t> m_containerInt;
    std::map<std::string, float> m_containerFloat;
    std::map<std::string, double> m_containerDouble;
    std::map<std::string, std::string> m_containerString;

    void DeclareFields(engine::FieldVisitor& visitor) override;

    // The "save/" folder of the data folder, and a record's file in it.
    static std::filesystem::path SaveFolder();
    static std::filesystem::path RecordFile(std::string_view saveName);
    // A plain file name: not empty, no separators, not "." or "..".
    static bool IsValidSaveName(std::string_view saveName);

    // Stamps the record with m_saveFileVersion and writes it to saveName + ".dat", replacing the
    // file; the folder is made when missing. False (logged) when it could not be written.
    bool SaveToFile(ClassToBeSavedBase& dataClass, std::string_view saveName);
    // Loads a settings record (see the header comment).
    void LoadFromFile(std::string_view saveName);
    // Loads a container record and rebuilds the live maps from it.
    void LoadPPL(std::string_view saveName);
    void LoadToGame() { LoadFromFile(kSettingsName); }

    // The live value of that type under the name, or defaultValue.
    template <class T> T GetValue(const std::string& nameOfValue, T defaultValue) const {
        if constexpr (std::is_same_v<T, bool>)
            return Lookup(m_containerBool, nameOfValue, defaultValue);
        else if constexpr (std::is_same_v<T, int32_t>)
            return Lookup(m_containerInt, nameOfValue, defaultValue);
        else if constexpr (std::is_same_v<T, float>)
            return Lookup(m_containerFloat, nameOfValue, defaultValue);
        else if constexpr (std::is_same_v<T, double>)
            return Lookup(m_containerDouble, nameOfValue, defaultValue);
        else if constexpr (std::is_same_v<T, std::string>)
            return Lookup(m_containerString, nameOfValue, defaultValue);
        else
            return defaultValue;
    }
    std::string GetValue(const std::string& nameOfValue, const char* defaultValue) const {
        return GetValue<std::string>(nameOfValue, defaultValue);
    }
    // Inserts or replaces the live value in the map of its type; other types are ignored.
    template <class T> void SetValue(const std::string& nameOfValue, const T& value) {
        if constexpr (std::is_same_v<T, bool>)
            m_containerBool.insert_or_assign(nameOfValue, value);
        else if constexpr (std::is_same_v<T, int32_t>)
            m_containerInt.insert_or_assign(nameOfValue, value);
        else if constexpr (std::is_same_v<T, float>)
            m_containerFloat.insert_or_assign(nameOfValue, value);
        else if constexpr (std::is_same_v<T, double>)
            m_containerDouble.insert_or_assign(nameOfValue, value);
        else if constexpr (std::is_same_v<T, std::string>)
            m_containerString.insert_or_assign(nameOfValue, value);
    }
    void SetValue(const std::string& nameOfValue, const char* value) {
        SetValue<std::string>(nameOfValue, value);
    }

    // Live maps -> container record, and back.
    void FromDictToVisiblePP();
    void FromVisibleToInternalDictPP();
    // Deletes the "save/" folder with everything in it.
    void DeleteSaveFile();

protected:
    void Initialize() override;

private:
    template <class Map, class T> static T Lookup(const Map& map, const std::string& name, T defaultValue) {
        const auto it = map.find(name);
        return it == map.end() ? defaultValue : it->second;
    }
    void RaiseOnLoad();
};

} // namespace game
