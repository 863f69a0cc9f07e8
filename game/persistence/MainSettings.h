#pragma once
// The settings record of the general save service, kept in "save/save.dat". Nothing in the game
// reads its values; it is loaded, kept and saved as it is.

#include "game/persistence/ClassToBeSavedBase.h"

#include <string>
#include <vector>

namespace game {

class MainSettings : public ClassToBeSavedBase {
public:
    static constexpr std::string_view kRecordType = "MainSettings";
    static constexpr float kMinSensitivity = 0.2f;
    static constexpr float kMaxSensitivity = 1.8f;
    static constexpr int32_t kMinQuality = 0;
    static constexpr int32_t kMaxQuality = 2;

    struct FriendData {
        std::string guid;
        int32_t type = 0;
        int32_t statusType = 0;
        std::string statusText;
        bool operator==(const FriendData&) const = default;
    };

    std::vector<FriendData> friends;
    bool m_adsSkip = false;
    float m_delayBetweenInterstitials = 180.0f;
    bool m_isTutorialSkip = false;
    bool m_isVibrate = false;
    bool m_isSound = true;
    bool m_isRussian = false;
    float m_sensitivityX = 1.0f;
    float m_sensitivityY = 1.0f;
    int32_t m_quality = 2;
    bool m_isModified = false;
    int32_t m_modelIndex = 32;
    int32_t m_materialIndex = 1;
    int32_t m_openedLevelIndex = 0;
    int32_t m_lastPlayedLevelIndex = 0;
    float m_experience = 0.0f;
    int32_t m_money = 0;
    std::vector<bool> m_shipSkins;
    std::vector<bool> m_pirateSkins;
    int32_t m_selectedPirate = 0;
    int32_t m_selectedShip = 0;

    // Makes the record the service's mainSettingsData.
    void AddToLoadSaveScript(LoadSaveScript& script) override;
    // From another settings record: friends, m_isModified, m_money, m_modelIndex,
    // m_materialIndex, m_saveFileVersion, m_isTutorialSkip, m_experience, m_isSound, m_isVibrate,
    // the sensitivities clamped to [0.2, 1.8] (NaN gives 1) and the quality clamped to [0, 2]. A
    // record of another class changes nothing.
    void ImportValuesFromCopy(const ClassToBeSavedBase& settings) override;

    std::string_view RecordType() const override { return kRecordType; }
    std::unique_ptr<ClassToBeSavedBase> Clone() const override {
        return std::make_unique<MainSettings>(*this);
    }
    void WriteMembers(nlohmann::json& out) const override;
    void ReadMembers(const nlohmann::json& in) override;
};

} // namespace game
