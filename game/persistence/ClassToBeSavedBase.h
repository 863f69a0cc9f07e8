#pragma once
// A record of the general save service (LoadSaveScript), written whole to its own file under the
// data folder's "save/". Each record class names itself (RecordType) and lists its members for
// the file (WriteMembers / ReadMembers); the file form is self-describing (see SavedRecordCodec).
//
// m_saveFileVersion is -1 for a new record and is stamped with the service's current version when
// the record is saved; a settings record older than the current version is not loaded.

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string_view>

namespace game {

class LoadSaveScript;

class ClassToBeSavedBase {
public:
    static constexpr std::string_view kRecordType = "ClassToBeSavedBase";

    virtual ~ClassToBeSavedBase() = default;

    int32_t m_saveFileVersion = -1;

    // The four record operations; all do nothing in the base.
    virtual void LoadToGame() {}
    virtual void ImportValuesFromCopy(const ClassToBeSavedBase& /*settings*/) {}
    virtual void ImportValuesFromGame() {}
    // Hands the record to the service that loaded it (a settings record becomes its
    // mainSettingsData, a container record its m_playerPrefsLike).
    virtual void AddToLoadSaveScript(LoadSaveScript& /*script*/) {}

    virtual std::string_view RecordType() const { return kRecordType; }
    virtual std::unique_ptr<ClassToBeSavedBase> Clone() const {
        return std::make_unique<ClassToBeSavedBase>(*this);
    }
    // The record's members as members of `out` (an object).
    virtual void WriteMembers(nlohmann::json& out) const;
    // Takes the members present in `in` (an object); absent ones keep their values. Throws
    // std::runtime_error for a member of the wrong type or out of range.
    virtual void ReadMembers(const nlohmann::json& in);
};

} // namespace game
