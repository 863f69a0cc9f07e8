/*
 * Saves the settings record and then the container record through LoadSaveScript, on quit and on
 * each pause notification after the first.
 */
#include "game/persistence/SaveScript.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "game/persistence/LoadSaveScript.h"

namespace game {

QUARRION_REGISTER_COMPONENT(SaveScript)

void SaveScript::SaveTheGame() {
    LoadSaveScript* service = LoadSaveScript::Instance();
    if (service == nullptr) {
        engine::log::Debug("SaveScript", "SaveTheGame() no LoadSaveScript in the scene; nothing saved");
        return;
    }
    if (service->m_isLoadSystemDisabled)
        return;
    // SaveToFile is given a dereferenced pointer, so a missing record is first replaced by one
    // with default values.
    if (!service->mainSettingsData)
        service->mainSettingsData = std::make_shared<MainSettings>();
    service->SaveToFile(*service->mainSettingsData, LoadSaveScript::kSettingsName);
    service->FromDictToVisiblePP();
    service->SaveToFile(*service->m_playerPrefsLike, LoadSaveScript::kContainerName);
}

void SaveScript::OnApplicationPause(bool /*paused*/) {
    // The pause flag is ignored, so notification 1 is skipped and notification 2 saves, whether it
    // means pause or resume.
    if (!firstNotificationSeen_) {
        firstNotificationSeen_ = true;
        return;
    }
    SaveTheGame();
}

void SaveScript::OnApplicationQuit() {
    SaveTheGame();
}

} // namespace game
