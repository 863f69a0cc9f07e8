/*
 * Stores and restores the version number LoadFromFile checks; MainSettings calls both methods
 * before handling its own members.
 */
#include "game/persistence/ClassToBeSavedBase.h"

#include "game/persistence/SavedRecordMembers.h"

namespace game {

void ClassToBeSavedBase::WriteMembers(nlohmann::json& out) const {
    out["m_saveFileVersion"] = m_saveFileVersion;
}

void ClassToBeSavedBase::ReadMembers(const nlohmann::json& in) {
    saved::Read(in, "m_saveFileVersion", m_saveFileVersion);
}

} // namespace game
