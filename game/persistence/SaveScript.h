#pragma once
// Writes the general save service's two records (LoadSaveScript) when the app is paused, resumed
// or closed. The first pause notification after start (the one the platform sends as the app
// comes up) does not save. Placed in the start scene next to LoadSaveScript. Main thread only.

#include "game/Scripts/Util/SceneSingleton.h"

namespace game {

class SaveScript : public SceneSingleton<SaveScript, DuplicatePolicy::Silent> {
public:
    // Nothing when the service is missing or its load system is disabled; otherwise the settings
    // record to "save", then the live container to the container record and that to "ppl".
    void SaveTheGame();

protected:
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    bool firstNotificationSeen_ = false;
};

} // namespace game
