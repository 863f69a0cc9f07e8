/*
 * Plays music, interface sounds and weapon sounds through three routes. Music loops on its own
 * source, interface sounds share another, and hit markers and weapon sounds each get a temporary
 * source that a routine removes. Buttons and weapon sounds are looked up in two maps filled by
 * Initialize, so an entry must exist there before its sound can play. Volumes are read from the
 * stored settings whenever something starts, while the two setters adjust sources that already
 * exist.
 */
#include "game/audio/AudioManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "game/data/WeaponData.h"
#include "game/persistence/CacheUtil.h"

#include <algorithm>

QUARRION_REGISTER_COMPONENT(game::AudioManager)

namespace game {

namespace {

// Play-on-awake is turned off so that a new source stays silent until its caller has set it up and
// calls Play.
engine::AudioSource& MakeSource(engine::GameObject& object) {
    auto& source = object.AddComponent<engine::AudioSource>();
    source.SetPlayOnAwake(false);
    return source;
}

const char* SoundTypeName(SoundType type) {
    switch (type) {
    case SoundType::Attack:
        return "Attack";
    case SoundType::ChangeWeapon:
        return "ChangeWeapon";
    case SoundType::ClipOut:
        return "ClipOut";
    case SoundType::ClipIn:
        return "ClipIn";
    case SoundType::Empty:
        return "Empty";
    case SoundType::Zoom:
        return "Zoom";
    }
    // Reached only by a value outside the listed kinds, for instance one cast from a number.
    return "unknown";
}

} // namespace

void AudioManager::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("soundAudioSource", soundAudioSource);
    visitor.Field("musicAudioSource", musicAudioSource);
    visitor.Field("lobbyBackgroundMusic", lobbyBackgroundMusic);
    visitor.Field("roomBackgroundMusic", roomBackgroundMusic);
    visitor.Field("buttonClickSound", buttonClickSound);
    visitor.Field("buttonBattleSound", buttonBattleSound);
    visitor.Field("buttonBuySound", buttonBuySound);
    visitor.Field("buttonEquipSound", buttonEquipSound);
    visitor.Field("buttonPurchaseSound", buttonPurchaseSound);
    visitor.Field("buttonShopSound", buttonShopSound);
    visitor.Field("buttonArsenalSound", buttonArsenalSound);
    visitor.Field("buttonSettingsSound", buttonSettingsSound);
    visitor.Field("hitMarker", hitMarker);
    visitor.Field("dynamicSoundList", dynamicSoundList);
    visitor.Field("dynamicAudioList", dynamicAudioList);
}

void AudioManager::Initialize() {
    engine::DontDestroyOnLoad(GetGameObject());
    // Sources assigned by the scene are kept. Those made here sit on the manager's own object, so
    // they survive scene loads along with it.
    if (!soundAudioSource)
        soundAudioSource = MakeSource(GetGameObject()).GetHandleAs<engine::AudioSource>();
    if (!musicAudioSource)
        musicAudioSource = MakeSource(GetGameObject()).GetHandleAs<engine::AudioSource>();
    BuildWeaponSoundDict();
    BuildButtonSoundDict();
}

void AudioManager::BuildWeaponSoundDict() {
    weaponSoundDict.clear();
    weaponSoundDict[SoundType::Attack] = [this](const WeaponData& data) {
        // This check must come first: for an empty list, size() - 1 would wrap round to a huge
        // index. Both bounds of the distribution are inclusive, so three clips give an index from
        // 0 to 2.
        if (data.attackFx.empty())
            return engine::ResourceRef{};
        std::uniform_int_distribution<std::size_t> pick(0, data.attackFx.size() - 1);
        return data.attackFx[pick(_random)];
    };
    weaponSoundDict[SoundType::ChangeWeapon] = [](const WeaponData& data) { return data.changeFx; };
    weaponSoundDict[SoundType::ClipOut] = [](const WeaponData& data) { return data.clipOutFx; };
    weaponSoundDict[SoundType::ClipIn] = [](const WeaponData& data) { return data.clipInFx; };
    weaponSoundDict[SoundType::Empty] = [](const WeaponData& data) { return data.emptyFx; };
    weaponSoundDict[SoundType::Zoom] = [](const WeaponData& data) { return data.zoomFx; };
}

// The actions read the clip fields when a button sounds, not when the map is built, so a clip
// assigned later is used without rebuilding.
void AudioManager::BuildButtonSoundDict() {
    buttonSoundDict.clear();
    buttonSoundDict[ButtonType::clickButton] = [this] { PlaySound(buttonClickSound); };
    buttonSoundDict[ButtonType::battleButton] = [this] { PlaySound(buttonBattleSound); };
    buttonSoundDict[ButtonType::buyButton] = [this] { PlaySound(buttonBuySound); };
    buttonSoundDict[ButtonType::equipButton] = [this] { PlaySound(buttonEquipSound); };
    buttonSoundDict[ButtonType::purchaseButton] = [this] { PlaySound(buttonPurchaseSound); };
}

// Only the value returned is limited: a stored 1.7 is read as 1.0 and stays stored as it was.
float AudioManager::MusicVolume() {
    return std::clamp(CacheUtil::Get(kMusicVolumeKey, kDefaultVolume), 0.0f, 1.0f);
}

float AudioManager::SoundVolume() {
    return std::clamp(CacheUtil::Get(kSoundVolumeKey, kDefaultVolume), 0.0f, 1.0f);
}

// An empty name means that no sound is configured and gives null without trying to load; callers
// treat null as nothing to play.
AudioManager::Clip AudioManager::LoadClip(const engine::ResourceRef& clip) const {
    if (clip.name.empty())
        return nullptr;
    return engine::AudioClip::Load(clip.name);
}

void AudioManager::PlayMusic(const engine::ResourceRef& clip) {
    PlayMusic(LoadClip(clip));
}

void AudioManager::PlayMusic(const Clip& clip) {
    engine::AudioSource* music = musicAudioSource.Get();
    if (music == nullptr) {
        engine::log::Warning("audio", "AudioManager: PlayMusic() has no music source");
        return;
    }
    if (!clip) {
        // A missing clip (already reported where it failed to load) leaves no music playing, and
        // raising the volume later must not bring back the music it replaced.
        music->Stop();
        std::erase(mutedSources, musicAudioSource);
        return;
    }
    const float volume = MusicVolume();
    music->SetPlayOnAwake(true);
    music->SetLoop(true);
    music->SetClip(clip);
    music->SetVolume(volume);
    // At volume 0 the clip is still set on the source, and the source is listed once in
    // mutedSources, however often music is started. SetMusicVolume later plays whichever clip was
    // set last.
    if (volume > 0.0f) {
        music->Play();
    } else {
        if (std::find(mutedSources.begin(), mutedSources.end(), musicAudioSource) == mutedSources.end())
            mutedSources.push_back(musicAudioSource);
        music->Stop();
    }
}

void AudioManager::PlaySound(const engine::ResourceRef& clip) {
    PlaySound(LoadClip(clip));
}

// The one interface source is reused, so a new sound replaces the clip still playing on it. A null
// clip returns early and leaves the current sound alone.
void AudioManager::PlaySound(const Clip& clip) {
    engine::AudioSource* sound = soundAudioSource.Get();
    if (sound == nullptr || !clip)
        return;
    const float volume = SoundVolume();
    sound->SetPlayOnAwake(false);
    sound->SetLoop(false);
    sound->SetClip(clip);
    sound->SetVolume(volume);
    if (volume > 0.0f)
        sound->Play();
    else
        sound->Stop();
}

void AudioManager::PlayButtonSound(ButtonType buttonType) {
    const auto action = buttonSoundDict.find(buttonType);
    if (action == buttonSoundDict.end()) {
        engine::log::Warning("audio", "AudioManager: PlayButtonSound() unknown button type {}",
                             static_cast<int>(buttonType));
        return;
    }
    action->second();
}

void AudioManager::PlayWeaponSound(const WeaponData& data, engine::AudioSource* audiosource,
                                   SoundType soundType) {
    const auto chooser = weaponSoundDict.find(soundType);
    if (chooser == weaponSoundDict.end()) {
        engine::log::Warning("audio", "AudioManager: PlayWeaponSound() unknown sound type {}",
                             static_cast<int>(soundType));
        return;
    }
    // The chooser runs once and its result is kept, because for attacks a second call could pick a
    // different clip from the one loaded or reported.
    const engine::ResourceRef name = chooser->second(data);
    if (name.name.empty())
        return;
    const Clip clip = LoadClip(name);
    if (!clip) {
        // emplace reports true only for a new pair, so a weapon fired repeatedly with the same
        // missing clip warns once, while another missing clip of that weapon gets its own warning.
        if (_reportedMissing.emplace(data.id, name.name).second)
            engine::log::Warning("audio", "Weapon data with id: {} has no playable {} sound '{}'", data.id,
                                 SoundTypeName(soundType), name.name);
        return;
    }
    PlayClipAtSource(audiosource, clip);
}

// The interface source only lends its object and settings here, so rapid hits overlap and do not
// interrupt a button sound.
void AudioManager::PlayHitMarkerSound() {
    PlayClipAtSource(soundAudioSource.Get(), hitMarker);
}

void AudioManager::PlayClipAtSource(engine::AudioSource* audiosource, const engine::ResourceRef& clip) {
    PlayClipAtSource(audiosource, LoadClip(clip));
}

// The new source sits on the same object as the given one, so it shares that object's position.
// Its volume is fixed at the start: it joins neither dynamic list, so later volume changes do not
// reach it.
void AudioManager::PlayClipAtSource(engine::AudioSource* audiosource, const Clip& clip) {
    if (audiosource == nullptr || audiosource->IsDestroying() || !clip)
        return;
    auto& placed = MakeSource(audiosource->GetGameObject());
    placed.SetOutputMixerGroup(audiosource->OutputMixerGroup());
    placed.SetSpatial(audiosource->Spatial());
    placed.SetClip(clip);
    placed.SetVolume(SoundVolume());
    placed.Play();
    // Unowned: the removal happens even if the manager is disabled meanwhile.
    engine::StartRoutine(RemoveAfter(placed.GetHandleAs<engine::AudioSource>(), clip->Length()));
}

// Takes a handle by value because the object may be destroyed during the wait; the handle then
// gives null and nothing is left to remove. A clip of 1.5 seconds has its source destroyed about
// 1.5 seconds after starting.
engine::Routine AudioManager::RemoveAfter(engine::Handle<engine::AudioSource> source, double seconds) {
    co_await engine::WaitForSeconds(seconds);
    if (engine::AudioSource* placed = source.Get())
        engine::Destroy(*placed);
}

// Applies the given value without storing or clamping it. Music that is playing when the value
// drops to 0 keeps running silently, so raising it again resumes mid-track; only music started at
// volume 0 waits in mutedSources.
void AudioManager::SetMusicVolume(float value) {
    if (engine::AudioSource* music = musicAudioSource.Get())
        music->SetVolume(value);
    for (const auto& handle : dynamicAudioList)
        if (engine::AudioSource* source = handle.Get())
            source->SetVolume(value);
    if (value > 0.0f) {
        // Sources already playing are skipped so that they do not restart. The list is emptied
        // afterwards, since nothing in it is waiting any more.
        for (const auto& handle : mutedSources)
            if (engine::AudioSource* source = handle.Get(); source != nullptr && !source->IsPlaying())
                source->Play();
        mutedSources.clear();
    }
}

void AudioManager::SetSoundVolume(float value) {
    if (engine::AudioSource* sound = soundAudioSource.Get())
        sound->SetVolume(value);
    // Dead handles must be removed first, because the loop below dereferences each one without a
    // null check.
    std::erase_if(dynamicSoundList, [](const auto& handle) { return !handle; });
    for (const auto& handle : dynamicSoundList)
        handle->SetVolume(value);
}

} // namespace game
