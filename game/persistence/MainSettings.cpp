/*
 * Converts the settings record to and from JSON and copies selected values between records. The
 * keys in WriteMembers and ReadMembers must match: a member whose key is absent keeps its current
 * value, so renaming a key on one side loses the saved value without an error. Sensitivities and
 * quality are clamped only in ImportValuesFromCopy; reading a file takes them as stored.
 */
#include "game/persistence/MainSettings.h"

#include "game/persistence/LoadSaveScript.h"
#include "game/persistence/SavedRecordMembers.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace game {

namespace {

// NaN is caught first because every comparison with it is false, so std::clamp would return it
// unchanged. Otherwise 2.5 becomes 1.8 and 0.1 becomes 0.2.
float ClampSensitivity(float value) {
    if (std::isnan(value))
        return 1.0f;
    return std::clamp(value, MainSettings::kMinSensitivity, MainSettings::kMaxSensitivity);
}

nlohmann::json FriendsToJson(const std::vector<MainSettings::FriendData>& friends) {
    // Starts as an explicit array so that no friends are written as []. A default json value would
    // be null, which ReadFriends refuses.
    nlohmann::json list = nlohmann::json::array();
    for (const auto& f : friends)
        list.push_back(
            {{"guid", f.guid}, {"type", f.type}, {"statusType", f.statusType}, {"statusText", f.statusText}});
    return list;
}

// A missing list leaves `out` unchanged, while an empty one clears it. A list or entry of the
// wrong kind throws.
void ReadFriends(const nlohmann::json& in, std::vector<MainSettings::FriendData>& out) {
    const auto it = in.find("friends");
    if (it == in.end())
        return;
    if (!it->is_array())
        throw std::runtime_error("member friends is not a list");
    // Filled separately and moved into `out` only after every entry has been read, so a throw
    // halfway leaves the old list whole.
    std::vector<MainSettings::FriendData> friends;
    friends.reserve(it->size());
    for (const auto& entry : *it) {
        if (!entry.is_object())
            throw std::runtime_error("an entry of friends is not a record");
        // Created anew for each entry, so keys missing from one entry get the defaults and not the
        // previous entry's values.
        MainSettings::FriendData f;
        saved::Read(entry, "guid", f.guid);
        saved::Read(entry, "type", f.type);
        saved::Read(entry, "statusType", f.statusType);
        saved::Read(entry, "statusText", f.statusText);
        friends.push_back(std::move(f));
    }
    out = std::move(friends);
}

} // namespace

// Stores a copy, so m_loadedData and mainSettingsData are separate objects after a load and a
// change to one does not show in the other.
void MainSettings::AddToLoadSaveScript(LoadSaveScript& script) {
    script.mainSettingsData = std::make_shared<MainSettings>(*this);
}

void MainSettings::ImportValuesFromCopy(const ClassToBeSavedBase& settings) {
    // The pointer form of dynamic_cast gives null for another record class instead of throwing.
    const auto* other = dynamic_cast<const MainSettings*>(&settings);
    if (other == nullptr)
        return;
    // Not copied, and so kept from this record: m_adsSkip, m_delayBetweenInterstitials,
    // m_isRussian, the two level indices, the skin lists and the two selected indices. A new
    // member is left out too until a line is added here.
    friends = other->friends;
    m_isModified = other->m_isModified;
    m_money = other->m_money;
    m_modelIndex = other->m_modelIndex;
    m_materialIndex = other->m_materialIndex;
    m_saveFileVersion = other->m_saveFileVersion;
    m_isTutorialSkip = other->m_isTutorialSkip;
    m_experience = other->m_experience;
    m_isSound = other->m_isSound;
    m_isVibrate = other->m_isVibrate;
    m_sensitivityX = ClampSensitivity(other->m_sensitivityX);
    m_sensitivityY = ClampSensitivity(other->m_sensitivityY);
    // A quality of 5 becomes 2 and -1 becomes 0.
    m_quality = std::clamp(other->m_quality, kMinQuality, kMaxQuality);
}

void MainSettings::WriteMembers(nlohmann::json& out) const {
    // Adds m_saveFileVersion, without which a reloaded record would keep -1 and fail the version
    // check.
    ClassToBeSavedBase::WriteMembers(out);
    out["friends"] = FriendsToJson(friends);
    out["m_adsSkip"] = m_adsSkip;
    out["m_delayBetweenInterstitials"] = m_delayBetweenInterstitials;
    out["m_isTutorialSkip"] = m_isTutorialSkip;
    out["m_isVibrate"] = m_isVibrate;
    out["m_isSound"] = m_isSound;
    out["m_isRussian"] = m_isRussian;
    out["m_sensitivityX"] = m_sensitivityX;
    out["m_sensitivityY"] = m_sensitivityY;
    out["m_quality"] = m_quality;
    out["m_isModified"] = m_isModified;
    out["m_modelIndex"] = m_modelIndex;
    out["m_materialIndex"] = m_materialIndex;
    out["m_openedLevelIndex"] = m_openedLevelIndex;
    out["m_lastPlayedLevelIndex"] = m_lastPlayedLevelIndex;
    out["m_experience"] = m_experience;
    out["m_money"] = m_money;
    out["m_shipSkins"] = m_shipSkins;
    out["m_pirateSkins"] = m_pirateSkins;
    out["m_selectedPirate"] = m_selectedPirate;
    out["m_selectedShip"] = m_selectedShip;
}

// Members are assigned one after another, so a throw partway leaves the earlier ones already
// replaced; a record that failed to read should be dropped, not used.
void MainSettings::ReadMembers(const nlohmann::json& in) {
    ClassToBeSavedBase::ReadMembers(in);
    ReadFriends(in, friends);
    saved::Read(in, "m_adsSkip", m_adsSkip);
    saved::Read(in, "m_delayBetweenInterstitials", m_delayBetweenInterstitials);
    saved::Read(in, "m_isTutorialSkip", m_isTutorialSkip);
    saved::Read(in, "m_isVibrate", m_isVibrate);
    saved::Read(in, "m_isSound", m_isSound);
    saved::Read(in, "m_isRussian", m_isRussian);
    saved::Read(in, "m_sensitivityX", m_sensitivityX);
    saved::Read(in, "m_sensitivityY", m_sensitivityY);
    saved::Read(in, "m_quality", m_quality);
    saved::Read(in, "m_isModified", m_isModified);
    saved::Read(in, "m_modelIndex", m_modelIndex);
    saved::Read(in, "m_materialIndex", m_materialIndex);
    saved::Read(in, "m_openedLevelIndex", m_openedLevelIndex);
    saved::Read(in, "m_lastPlayedLevelIndex", m_lastPlayedLevelIndex);
    saved::Read(in, "m_experience", m_experience);
    saved::Read(in, "m_money", m_money);
    saved::Read(in, "m_shipSkins", m_shipSkins);
    saved::Read(in, "m_pirateSkins", m_pirateSkins);
    saved::Read(in, "m_selectedPirate", m_selectedPirate);
    saved::Read(in, "m_selectedShip", m_selectedShip);
}

} // namespace game
