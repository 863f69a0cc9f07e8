/*
 * Simulates voices without sound, using a table of channels that each hold a serial and the
 * seconds left to play. Play takes the first idle channel, and Find maps an id back to it only
 * while that same sound is active, so stale ids have no effect. No thread runs here: a voice that
 * is not stopped ends only through Advance.
 */
#include "engine/audio/NullAudioBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {

NullAudioBackend::NullAudioBackend() : channels_(kInitialChannels) {}

std::shared_ptr<const AudioClip> NullAudioBackend::Decode(std::string name,
                                                          std::span<const std::uint8_t> bytes) {
    const auto length = AudioClip::ProbeWavLength(name, bytes);
    if (!length)
        return nullptr;
    // The null samples are enough here, where only the length counts, but the mixer backend
    // refuses such a clip.
    return std::make_shared<const AudioClip>(std::move(name), *length, nullptr);
}

VoiceId NullAudioBackend::Play(const AudioClip& clip, bool loop, const VoiceMix& mix) {
    std::size_t index = 0;
    while (index < channels_.size() && channels_[index].active)
        ++index;
    if (index == channels_.size()) {
        if (channels_.size() >= static_cast<std::size_t>(kMaxChannels)) {
            log::Warning("audio", "all {} channels busy: '{}' not played", kMaxChannels, clip.Name());
            return {};
        }
        // New channels start idle and `index` is the first of them. Resizing may move the table,
        // so the reference is taken afterwards.
        channels_.resize(std::min(channels_.size() * 2, static_cast<std::size_t>(kMaxChannels)));
    }
    Channel& channel = channels_[index];
    ++channel.serial;
    channel.active = true;
    channel.paused = false;
    channel.loop = loop;
    channel.remaining = clip.Length();
    channel.mix = mix;
    return {static_cast<int>(index), channel.serial};
}

NullAudioBackend::Channel* NullAudioBackend::Find(VoiceId voice) {
    if (voice.channel < 0 || voice.channel >= static_cast<int>(channels_.size()))
        return nullptr;
    Channel& channel = channels_[static_cast<std::size_t>(voice.channel)];
    return channel.active && channel.serial == voice.serial ? &channel : nullptr;
}

const NullAudioBackend::Channel* NullAudioBackend::Find(VoiceId voice) const {
    // Shares the lookup with the other overload; nothing is modified, and the result is const
    // again.
    return const_cast<NullAudioBackend*>(this)->Find(voice);
}

void NullAudioBackend::Stop(VoiceId voice) {
    if (Channel* channel = Find(voice))
        channel->active = false;
}

void NullAudioBackend::SetPaused(VoiceId voice, bool paused) {
    if (Channel* channel = Find(voice))
        channel->paused = paused;
}

bool NullAudioBackend::IsActive(VoiceId voice) const {
    return Find(voice) != nullptr;
}

bool NullAudioBackend::IsPaused(VoiceId voice) const {
    const Channel* channel = Find(voice);
    return channel != nullptr && channel->paused;
}

void NullAudioBackend::SetMix(VoiceId voice, const VoiceMix& mix) {
    if (Channel* channel = Find(voice))
        channel->mix = mix;
}

std::optional<VoiceMix> NullAudioBackend::MixOf(VoiceId voice) const {
    if (const Channel* channel = Find(voice))
        return channel->mix;
    return std::nullopt;
}

// Paused voices count too, since pausing leaves them active.
int NullAudioBackend::ActiveVoiceCount() const {
    int count = 0;
    for (const Channel& channel : channels_)
        count += channel.active ? 1 : 0;
    return count;
}

void NullAudioBackend::Advance(double seconds) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(seconds > 0.0))
        return;
    for (Channel& channel : channels_) {
        if (!channel.active || channel.paused || channel.loop)
            continue;
        // A 0.5 s clip in steps of 0.2 s goes to 0.3, 0.1, then -0.1 and ends on the third. A clip
        // of zero length stays active until the first positive step.
        channel.remaining -= seconds;
        if (channel.remaining <= 0.0)
            channel.active = false;
    }
}

} // namespace engine
