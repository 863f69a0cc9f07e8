#pragma once
// The container record of the general save service, kept in "save/ppl.dat": the service's five
// live maps (bool, integer, float, double and text values by name) in a savable form, as five
// pairs of parallel arrays (keys, values).

#include "game/persistence/ClassToBeSavedBase.h"

#include <string>
#include <vector>

namespace game {

class PlayerPrefsLike : public ClassToBeSavedBase {
public:
    static constexpr std::string_view kRecordType = "PlayerPrefsLike";

    std::vector<std::string> m_boolString;
    std::vector<bool> m_boolValue;
    std::vector<std::string> m_intString;
    std::vector<int32_t> m_intValue;
    std::vector<std::string> m_floatString;
    std::vector<float> m_floatValue;
    std::vector<std::string> m_doubleString;
    std::vector<double> m_doubleValue;
    std::vector<std::string> m_strString;
    std::vector<std::string> m_strValue;

    // Fills the arrays from the service's live maps, in each map's order.
    void Import(const LoadSaveScript& script);
    // Clears the service's live maps and refills them from the arrays: key i with value i. Keys
    // without a value (an array shorter than its partner) are dropped with a warning.
    void Export(LoadSaveScript& script) const;

    // Makes the record the service's m_playerPrefsLike.
    void AddToLoadSaveScript(LoadSaveScript& script) override;

    std::string_view RecordType() const override { return kRecordType; }
    std::unique_ptr<ClassToBeSavedBase> Clone() const override {
        return std::make_unique<PlayerPrefsLike>(*this);
    }
    void WriteMembers(nlohmann::json& out) const override;
    void ReadMembers(const nlohmann::json& in) override;
};

} // namespace game
