#pragma once
// The building blocks of the synthesized sounds: oscillators with pitch sweeps, noise, envelopes and
// one-pole filters, all on mono float buffers at one sample rate. Everything is deterministic: noise
// comes from a seeded generator, so every build writes the same files.

#include <cstdint>
#include <vector>

namespace soundsynth {

constexpr int kSampleRate = 44100;

using Samples = std::vector<float>;

enum class Wave { Sine, Triangle, Square, Saw };

class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed * 2654435761u + 0x9e3779b9u) {}
    float Next(); // uniform in [-1, 1)

private:
    std::uint32_t state_;
};

std::size_t Frames(double seconds);

// A tone whose pitch glides exponentially from `from` to `to` Hz over its length.
Samples Tone(Wave wave, double from, double to, double seconds);
Samples WhiteNoise(double seconds, std::uint32_t seed);

// Envelopes, applied in place: a linear attack then an exponential decay to -60 dB at the end;
// attack, hold at full level, linear release.
void DecayEnvelope(Samples& samples, double attackSeconds);
void ShapedEnvelope(Samples& samples, double attackSeconds, double releaseSeconds);
void Fade(Samples& samples, double inSeconds, double outSeconds);

// One-pole filters with a cutoff that may glide (exponentially) over the buffer.
void LowPass(Samples& samples, double fromHz, double toHz);
void HighPass(Samples& samples, double cutoffHz);

void Scale(Samples& samples, float gain);
// Adds `source` times `gain` into `target` from frame `at`, growing `target` as needed.
void MixInto(Samples& target, const Samples& source, float gain, std::size_t at = 0);
// Scales so the loudest sample reaches `peak`.
void Normalize(Samples& samples, float peak);
// Soft clipping that keeps quiet parts unchanged.
void Saturate(Samples& samples, float drive);

} // namespace soundsynth
