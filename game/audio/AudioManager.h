#pragma once
// Plays every sound that no character plays itself: the lobby and room music, the buttons' sounds,
// the hit marker, and weapon sounds chosen by kind from a weapon record, at the volumes of the
// settings ("SETTINGS_MUSIC_VOLUME_KEY", "SETTINGS_SOUND_VOLUME_KEY", 0.5 when unset).
//
// Lives for the whole run (kept across scene loads). It owns a source for interface sounds, which
// is also the template of placed sounds, and one for music; both are made on its object when the
// scene does not give them. Music started while the music volume is 0 waits in mutedSources and
// starts when the volume is raised. A placed sound (PlayClipAtSource) is a new source on the
// object of the given source, with its spatial settings, removed after the clip's length, so
// overlapping sounds never cut each other off. Missing clips are skipped (the first time with a
// warning). Main thread only.

#include "engine/audio/AudioSource.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/Scripts/Util/Singleton.h"
#include "game/audio/ButtonType.h"
#include "game/audio/SoundType.h"

#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class AudioClip;
}

namespace game {

class WeaponData;

class AudioManager : public Singleton<AudioManager> {
public:
    using Clip = std::shared_ptr<const engine::AudioClip>;
    using WeaponClipChooser = std::function<engine::ResourceRef(const WeaponData&)>;

    engine::Handle<engine::AudioSource> soundAudioSource;
    engine::Handle<engine::AudioSource> musicAudioSource;
    engine::ResourceRef lobbyBackgroundMusic{"Sounds/Music/Lobby"};
    engine::ResourceRef roomBackgroundMusic{"Sounds/Music/Room"};
    engine::ResourceRef buttonClickSound{"Sounds/UI/ButtonClick"};
    engine::ResourceRef buttonBattleSound{"Sounds/UI/ButtonBattle"};
    engine::ResourceRef buttonBuySound{"Sounds/UI/ButtonBuy"};
    engine::ResourceRef buttonEquipSound{"Sounds/UI/ButtonEquip"};
    engine::ResourceRef buttonPurchaseSound{"Sounds/UI/ButtonPurchase"};
    engine::ResourceRef buttonShopSound{"Sounds/UI/ButtonShop"};
    engine::ResourceRef buttonArsenalSound{"Sounds/UI/ButtonArsenal"};
    engine::ResourceRef buttonSettingsSound{"Sounds/UI/ButtonSettings"};
    engine::ResourceRef hitMarker{"Sounds/UI/HitMarker"};
    // Further sources whose volume follows the sound volume, and the music volume.
    std::vector<engine::Handle<engine::AudioSource>> dynamicSoundList;
    std::vector<engine::Handle<engine::AudioSource>> dynamicAudioList;

    std::map<SoundType, WeaponClipChooser> weaponSoundDict;
    std::map<ButtonType, std::function<void()>> buttonSoundDict;
    std::vector<engine::Handle<engine::AudioSource>> mutedSources;

    static constexpr const char* kMusicVolumeKey = "SETTINGS_MUSIC_VOLUME_KEY";
    static constexpr const char* kSoundVolumeKey = "SETTINGS_SOUND_VOLUME_KEY";
    static constexpr float kDefaultVolume = 0.5f;

    std::string_view TypeName() const override { return "AudioManager"; }
    void DeclareFields(engine::FieldVisitor& visitor) override;

    void PlayMusic(const Clip& clip);
    void PlayMusic(const engine::ResourceRef& clip);
    void PlaySound(const Clip& clip);
    void PlaySound(const engine::ResourceRef& clip);
    void PlayButtonSound(ButtonType buttonType);
    void PlayWeaponSound(const WeaponData& data, engine::AudioSource* audiosource, SoundType soundType);
    void PlayHitMarkerSound();
    void PlayClipAtSource(engine::AudioSource* audiosource, const Clip& clip);
    void PlayClipAtSource(engine::AudioSource* audiosource, const engine::ResourceRef& clip);
    void SetMusicVolume(float value);
    void SetSoundVolume(float value);

    // The stored volumes (0.5 when unset), as the settings read them.
    static float MusicVolume();
    static float SoundVolume();

protected:
    void Initialize() override;

private:
    void BuildWeaponSoundDict();
    void BuildButtonSoundDict();
    Clip LoadClip(const engine::ResourceRef& clip) const;
    static engine::Routine RemoveAfter(engine::Handle<engine::AudioSource> source, double seconds);

    std::mt19937 _random{std::random_device{}()};
    std::set<std::pair<std::string, std::string>> _reportedMissing; // (weapon id, sound name)
};

} // namespace game
