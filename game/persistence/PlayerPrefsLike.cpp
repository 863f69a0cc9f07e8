/*
 * Turns the five live maps of LoadSaveScript into pairs of parallel arrays and back, and moves
 * those arrays in and out of JSON members. On the way to a file the data goes through Import and
 * then WriteMembers; on the way back through ReadMembers and then Export. The link between a key
 * and its value is only their shared index, so both arrays of a pair have to be filled together.
 */
#include "game/persistence/PlayerPrefsLike.h"

#include "engine/core/Log.h"
#include "game/persistence/LoadSaveScript.h"
#include "game/persistence/SavedRecordMembers.h"

#include <algorithm>

namespace game {

namespace {

// One loop step pushes both the key and its value, which keeps index i the same entry in both
// arrays: a map {a:1, b:2} gives keys [a, b] and values [1, 2].
template <class Map, class Values>
void ToArrays(const Map& map, std::vector<std::string>& keys, Values& values) {
    keys.clear();
    values.clear();
    keys.reserve(map.size());
    values.reserve(map.size());
    for (const auto& [key, value] : map) {
        keys.push_back(key);
        values.push_back(value);
    }
}

template <class Map, class Values>
std::size_t FromArrays(const std::vector<std::string>& keys, const Values& values, Map& map) {
    // Entries already in the map do not survive, even when the arrays are empty.
    map.clear();
    const std::size_t pairs = std::min(keys.size(), values.size());
    // Stops at the shorter array, so no index runs past its end; for a key listed twice the later
    // value wins.
    for (std::size_t i = 0; i < pairs; ++i)
        map.insert_or_assign(keys[i], values[i]);
    // Counts the elements left without a partner: 3 keys and 2 values make 2 entries and return 1.
    return std::max(keys.size(), values.size()) - pairs;
}

} // namespace

void PlayerPrefsLike::Import(const LoadSaveScript& script) {
    ToArrays(script.m_containerBool, m_boolString, m_boolValue);
    ToArrays(script.m_containerInt, m_intString, m_intValue);
    ToArrays(script.m_containerFloat, m_floatString, m_floatValue);
    ToArrays(script.m_containerDouble, m_doubleString, m_doubleValue);
    ToArrays(script.m_containerString, m_strString, m_strValue);
}

void PlayerPrefsLike::Export(LoadSaveScript& script) const {
    std::size_t unpaired = FromArrays(m_boolString, m_boolValue, script.m_containerBool);
    unpaired += FromArrays(m_intString, m_intValue, script.m_containerInt);
    unpaired += FromArrays(m_floatString, m_floatValue, script.m_containerFloat);
    unpaired += FromArrays(m_doubleString, m_doubleValue, script.m_containerDouble);
    unpaired += FromArrays(m_strString, m_strValue, script.m_containerString);
    if (unpaired > 0)
        engine::log::Warning("LoadSaveScript",
                             "container record: {} keys or values without a partner dropped", unpaired);
}

void PlayerPrefsLike::AddToLoadSaveScript(LoadSaveScript& script) {
    // The service gets its own copy, so later changes to this object do not reach it.
    script.m_playerPrefsLike = std::make_shared<PlayerPrefsLike>(*this);
}

// The member names here must match those in ReadMembers letter for letter, because a name not
// found there is skipped without an error.
void PlayerPrefsLike::WriteMembers(nlohmann::json& out) const {
    ClassToBeSavedBase::WriteMembers(out);
    out["m_boolString"] = m_boolString;
    out["m_boolValue"] = m_boolValue;
    out["m_intString"] = m_intString;
    out["m_intValue"] = m_intValue;
    out["m_floatString"] = m_floatString;
    out["m_floatValue"] = m_floatValue;
    out["m_doubleString"] = m_doubleString;
    out["m_doubleValue"] = m_doubleValue;
    out["m_strString"] = m_strString;
    out["m_strValue"] = m_strValue;
}

void PlayerPrefsLike::ReadMembers(const nlohmann::json& in) {
    // A member of the wrong type throws, and members read before it have then already been
    // replaced.
    ClassToBeSavedBase::ReadMembers(in);
    saved::Read(in, "m_boolString", m_boolString);
    saved::Read(in, "m_boolValue", m_boolValue);
    saved::Read(in, "m_intString", m_intString);
    saved::Read(in, "m_intValue", m_intValue);
    saved::Read(in, "m_floatString", m_floatString);
    saved::Read(in, "m_floatValue", m_floatValue);
    saved::Read(in, "m_doubleString", m_doubleString);
    saved::Read(in, "m_doubleValue", m_doubleValue);
    saved::Read(in, "m_strString", m_strString);
    saved::Read(in, "m_strValue", m_strValue);
}

} // namespace game
