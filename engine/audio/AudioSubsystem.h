#pragma once
// Audio in the engine's frame. Opens the output it is asked for, falling back step by step:
//   Device  the system's sound card (or SDL_AUDIODRIVER), then SDL's dummy driver, then null
//   Dummy   SDL's dummy driver (mixes in real time, heard by no one), then null
//   Null    nothing is mixed; voices keep time on the frame's unscaled time
// Once a frame, after LateUpdate, every source forgets its ended voices (freeing their channels)
// and its playing voices are re-mixed from the current AudioListener's pose. Clips are loaded
// through here once per name; a missing or unreadable clip is reported once and then skipped.
//
//   engine::AudioSubsystem audio(engine);        // joins the frame; leaves it when destroyed
//
// The most recently made live AudioSubsystem is the current one.

#include "engine/audio/AudioBackend.h"
#include "engine/core/Subsystem.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class AudioClip;
class Engine;

enum class AudioOutput { Device, Dummy, Null };

class AudioSubsystem final : public Subsystem {
public:
    explicit AudioSubsystem(Engine& engine, AudioOutput output = AudioOutput::Device);
    // Plays through a backend made elsewhere (tests, tools).
    AudioSubsystem(Engine& engine, std::unique_ptr<AudioBackend> backend);
    ~AudioSubsystem() override;
    AudioSubsystem(const AudioSubsystem&) = delete;
    AudioSubsystem& operator=(const AudioSubsystem&) = delete;

    static AudioSubsystem* Current();

    AudioBackend& Backend() { return *backend_; }
    const AudioBackend& Backend() const { return *backend_; }

    // Cached by name; null (warned about once per name) when missing or not a sound.
    std::shared_ptr<const AudioClip> LoadClip(std::string_view name);
    void ClearClipCache() { clips_.clear(); }

    void OnRender() override { UpdateSources(); }
    void OnFrameEnd() override;
    // The once-a-frame work of OnRender, for callers outside a frame.
    void UpdateSources();

private:
    static std::unique_ptr<AudioBackend> OpenOutput(AudioOutput output);

    Engine& engine_;
    std::unique_ptr<AudioBackend> backend_;
    std::unordered_map<std::string, std::shared_ptr<const AudioClip>> clips_; // null: known missing
};

} // namespace engine
