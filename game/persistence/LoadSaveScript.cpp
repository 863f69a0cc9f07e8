/*
 * Loads and saves record files under the save folder and holds the live typed maps. Initialize
 * empties the maps, loads the settings record, then the container record; a settings record that
 * fails the version check takes the whole folder with it, so the container load then finds no
 * file. A loaded record passes itself on through AddToLoadSaveScript, so its class decides which
 * member of the service it replaces. The maps and m_playerPrefsLike are separate, and
 * FromDictToVisiblePP has to run before the container is saved for map changes to reach the file.
 */
#include "game/persistence/LoadSaveScript.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/Scripts/Util/DLog.h"
#include "game/Scripts/Util/Log.h"
#include "game/persistence/PersistentData.h"
#include "game/persistence/SavedRecordCodec.h"

#include <fmt/format.h>
#include <system_error>

namespace game {

QUARRION_REGISTER_COMPONENT(LoadSaveScript)

namespace {

constexpr std::string_view kChannel = "LoadSaveScript";

std::string FileName(std::string_view saveName) {
    return std::string(saveName) + std::string(LoadSaveScript::kExtension);
}

// Uses the error_code overload, so a failure is logged and not thrown; a file that is already gone
// counts as success.
void RemoveFile(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::remove(file, ec);
    if (ec)
        engine::log::Error(kChannel, "cannot delete {}: {}", file.string(), ec.message());
}

} // namespace

// The name "m_debug" is bound to the flag inside m_debug, not to the whole object.
void LoadSaveScript::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("m_debug", m_debug.debug);
    visitor.Field("m_saveFileVersion", m_saveFileVersion);
    visitor.Field("m_isLoadSystemDisabled", m_isLoadSystemDisabled);
}

std::filesystem::path LoadSaveScript::SaveFolder() {
    return PersistentData::Folder() / kFolderName;
}

// Joins the name without checking it, so callers run IsValidSaveName first, as the save and load
// methods here do.
std::filesystem::path LoadSaveScript::RecordFile(std::string_view saveName) {
    return SaveFolder() / FileName(saveName);
}

// Both slash kinds are refused on every platform, and an embedded NUL because system file calls
// would end the name there. "ppl" passes; "a/b" and ".." do not.
bool LoadSaveScript::IsValidSaveName(std::string_view saveName) {
    return !saveName.empty() && saveName != "." && saveName != ".." &&
           saveName.find_first_of("/\\") == std::string_view::npos &&
           saveName.find('\0') == std::string_view::npos;
}

void LoadSaveScript::Initialize() {
    m_debug.RegisterAuto(*this);
    m_containerBool.clear();
    m_containerInt.clear();
    m_containerFloat.clear();
    m_containerDouble.clear();
    m_containerString.clear();
    m_saveDataList.clear();
    m_saveDataDict.clear();
    // Raises onLoad when it succeeds, so handlers run before LoadPPL has filled the live maps.
    LoadFromFile(kSettingsName);
    LoadPPL(kContainerName);
    // Detached from its parent first, so that DontDestroyOnLoad is called on a root object.
    GetTransform().SetParent(nullptr, true);
    engine::DontDestroyOnLoad(GetGameObject());
    SetEnabled(true);
}

bool LoadSaveScript::SaveToFile(ClassToBeSavedBase& dataClass, std::string_view saveName) {
    if (!IsValidSaveName(saveName)) {
        engine::log::Error(kChannel, "SaveToFile() refused the record name '{}'", saveName);
        return false;
    }
    // Changes the caller's record, and the new version stays on it even if the write below fails.
    dataClass.m_saveFileVersion = m_saveFileVersion;
    std::error_code ec;
    // Done on every save because DeleteSaveFile may have removed the folder; an existing folder is
    // not an error.
    std::filesystem::create_directories(SaveFolder(), ec);
    if (ec) {
        engine::log::Error(kChannel, "cannot make {}: {}", SaveFolder().string(), ec.message());
        return false;
    }
    std::string error;
    if (!SavedRecordCodec::WriteFile(dataClass, RecordFile(saveName), error)) {
        engine::log::Error(kChannel, "SaveToFile() {}", error);
        return false;
    }
    return true;
}

void LoadSaveScript::LoadFromFile(std::string_view saveName) {
    if (!IsValidSaveName(saveName)) {
        engine::log::Error(kChannel, "LoadFromFile() refused the record name '{}'", saveName);
        m_isLoaded = false;
        return;
    }
    const std::string name = FileName(saveName);
    const auto file = RecordFile(saveName);
    std::error_code ec;
    // With an error_code a missing file simply gives false. That is the normal first start, so
    // nothing is deleted.
    if (!std::filesystem::is_regular_file(file, ec)) {
        if (Log::On(m_debug.debug))
            DLog::DPrintBlack("File or directory doesn't exists: " + PersistentData::Folder().string() +
                                  "/save/ or file:" + name,
                              m_debug);
        m_isLoaded = false;
        return;
    }
    std::string error;
    std::shared_ptr<ClassToBeSavedBase> record = SavedRecordCodec::ReadFile(file, error);
    if (!record) {
        engine::log::Warning(kChannel, "{} is unreadable ({}); starting from defaults", name, error);
        RemoveFile(file);
        // A fresh base record has version -1, so with m_saveFileVersion at 4 it fails the check
        // below and ends in the folder deletion.
        record = std::make_shared<ClassToBeSavedBase>();
    }
    // With m_saveFileVersion at 4, a record of version 4 or 5 loads, while one of version 3 is
    // rejected.
    if (record->m_saveFileVersion >= m_saveFileVersion) {
        m_loadedData = record;
        m_isLoaded = true;
        if (Log::On(m_debug.debug))
            DLog::DPrintBlack("Congratz! You successfully loaded file " + name +
                                  ", now Im going to invoke OnLoad event",
                              m_debug);
        // Runs before RaiseOnLoad so that handlers already see the new settings in
        // mainSettingsData.
        record->AddToLoadSaveScript(*this);
        RaiseOnLoad();
        return;
    }
    // m_loadedData and mainSettingsData are left as they were, which at startup means the
    // defaults.
    m_isLoaded = false;
    DeleteSaveFile();
    if (Log::On(m_debug.debug))
        DLog::DPrintYellow(fmt::format("Sorry, but you cant load: {0}, because it's version is {1} < {2}",
                                       name, record->m_saveFileVersion, m_saveFileVersion),
                           m_debug);
}

// Unlike LoadFromFile, this checks the record's class but not its version, and it leaves
// m_isLoaded alone.
void LoadSaveScript::LoadPPL(std::string_view saveName) {
    if (!IsValidSaveName(saveName)) {
        engine::log::Error(kChannel, "LoadPPL() refused the record name '{}'", saveName);
        return;
    }
    const std::string name = FileName(saveName);
    const auto file = RecordFile(saveName);
    if (Log::On(m_debug.debug))
        DLog::DPrintBlack(
            "Load PPL from directory: " + PersistentData::Folder().string() + " the file: " + name, m_debug);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        if (Log::On(m_debug.debug))
            DLog::DPrintBlack("File or directory doesn't exists: " + PersistentData::Folder().string() +
                                  "/save/ or file:" + name,
                              m_debug);
        // The live maps stay as they are; Initialize has already emptied them.
        return;
    }
    std::string error;
    std::shared_ptr<ClassToBeSavedBase> record = SavedRecordCodec::ReadFile(file, error);
    if (record && record->RecordType() != PlayerPrefsLike::kRecordType) {
        // Another class here would replace a record that was never version-checked.
        error = "holds a " + std::string(record->RecordType()) + " record, not a container";
        record.reset();
    }
    if (!record) {
        engine::log::Warning(kChannel, "{} is unreadable ({}); starting with an empty container", name,
                             error);
        RemoveFile(file);
        if (Log::On(m_debug.debug))
            DLog::DPrintYellow(
                fmt::format("Sorry, but you cant load file: {0}, because there are exception {1}. {2}", name,
                            error, file.string()),
                m_debug);
        // The base AddToLoadSaveScript does nothing, so m_playerPrefsLike is kept and the maps are
        // filled from it.
        record = std::make_shared<ClassToBeSavedBase>();
    }
    record->AddToLoadSaveScript(*this);
    FromVisibleToInternalDictPP();
}

void LoadSaveScript::FromDictToVisiblePP() {
    if (!m_playerPrefsLike)
        m_playerPrefsLike = std::make_shared<PlayerPrefsLike>();
    m_playerPrefsLike->Import(*this);
}

// A null container leaves the live maps untouched.
void LoadSaveScript::FromVisibleToInternalDictPP() {
    if (m_playerPrefsLike)
        m_playerPrefsLike->Export(*this);
}

// Removes the container file along with the settings. A missing folder is not an error, and the
// next SaveToFile makes it again.
void LoadSaveScript::DeleteSaveFile() {
    const auto folder = SaveFolder();
    std::error_code ec;
    if (!std::filesystem::exists(folder, ec))
        return;
    std::filesystem::remove_all(folder, ec);
    if (ec)
        engine::log::Error(kChannel, "cannot delete {}: {}", folder.string(), ec.message());
}

void LoadSaveScript::RaiseOnLoad() {
    // Iterating onLoad itself would break if a handler's push_back reallocated it. Handlers added
    // during the call first run at the next raise.
    const auto handlers = onLoad; // a handler may subscribe others
    for (const auto& handler : handlers)
        if (handler)
            handler();
}

} // namespace game
