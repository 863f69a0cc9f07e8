/*
 * Generates and shapes mono float buffers. Tone and WhiteNoise create a buffer, while the
 * envelopes, filters and gain functions rewrite one in place, so a sound is built by making
 * layers, shaping each and adding them together with MixInto. The order of those steps changes the
 * result, because Saturate is not linear and Normalize measures the peak as it stands at that
 * moment. Filter memory and oscillator phase start afresh on each call.
 */
#include "tools/sound-synth/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundsynth {

namespace {
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// One unit of phase is one cycle and only its fractional part counts. Triangle and saw start at
// -1, the square at 1 and the sine at 0; the triangle passes 0 at p = 0.25 and peaks at p = 0.5.
float Oscillate(Wave wave, double phase) {
    const double p = phase - std::floor(phase);
    switch (wave) {
    case Wave::Sine:
        return static_cast<float>(std::sin(kTwoPi * p));
    case Wave::Triangle:
        return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
    case Wave::Square:
        return p < 0.5 ? 1.0f : -1.0f;
    case Wave::Saw:
        return static_cast<float>(2.0 * p - 1.0);
    }
    return 0.0f;
}

// Moves by equal ratios, as pitch is heard: 400 to 100 at t = 0.5 gives 200, not 250. A ratio
// needs two positive ends, so otherwise the move is linear.
double Glide(double from, double to, double t) {
    if (from <= 0.0 || to <= 0.0)
        return from + (to - from) * t;
    return from * std::pow(to / from, t);
}
} // namespace

float Noise::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The low 24 bits fit a float exactly; dividing by 2^23 gives [0, 2), which is then shifted
    // down by 1.
    return static_cast<float>(state_ & 0xffffffu) / static_cast<float>(0x800000u) - 1.0f;
}

std::size_t Frames(double seconds) {
    // Negative lengths count as zero and a fraction of a frame is dropped.
    return static_cast<std::size_t>(std::max(0.0, seconds) * kSampleRate);
}

Samples Tone(Wave wave, double from, double to, double seconds) {
    Samples out(Frames(seconds));
    double phase = 0.0;
    double frequency = from;
    const double count = static_cast<double>(std::max<std::size_t>(out.size(), 1));
    const bool exponential = from > 0.0 && to > 0.0;
    // The ratio per sample is worked out once, so the loop only multiplies; count is at least 1 to
    // keep an empty buffer from dividing by zero.
    const double step = exponential ? std::pow(to / from, 1.0 / count) : (to - from) / count;
    for (float& sample : out) {
        sample = Oscillate(wave, phase);
        // Adding up phase, rather than multiplying frequency by time, keeps the wave continuous
        // while the pitch moves.
        phase += frequency / kSampleRate;
        phase -= std::floor(phase);
        frequency = exponential ? frequency * step : frequency + step;
    }
    return out;
}

Samples WhiteNoise(double seconds, std::uint32_t seed) {
    Noise noise(seed);
    Samples out(Frames(seconds));
    for (float& s : out)
        s = noise.Next();
    return out;
}

void DecayEnvelope(Samples& samples, double attackSeconds) {
    // At least one sample of attack keeps t / attack defined, and makes the first sample zero.
    const double attack = std::max(1.0, attackSeconds * kSampleRate);
    const double count = static_cast<double>(std::max<std::size_t>(samples.size(), 1));
    // The factor per sample whose product over the samples after the attack is 0.001. The inner
    // max covers an attack as long as the buffer or longer.
    const double fall = std::pow(0.001, 1.0 / std::max(1.0, count - attack)); // -60 dB at the end
    double level = 1.0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i);
        if (t < attack) {
            samples[i] *= static_cast<float>(t / attack);
        } else {
            samples[i] *= static_cast<float>(level);
            level *= fall;
        }
    }
}

void ShapedEnvelope(Samples& samples, double attackSeconds, double releaseSeconds) {
    const double attack = std::max(1.0, attackSeconds * kSampleRate);
    const double release = std::max(1.0, releaseSeconds * kSampleRate);
    const double count = static_cast<double>(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i);
        // The lowest of the three ramps wins, so overlapping ones never reach full level: with 100
        // samples and 80 each for attack and release, the middle sample gets 50 / 80 = 0.625.
        const double level = std::min({1.0, t / attack, (count - t) / release});
        samples[i] *= static_cast<float>(std::max(0.0, level));
    }
}

void Fade(Samples& samples, double inSeconds, double outSeconds) {
    ShapedEnvelope(samples, inSeconds, outSeconds);
}

void LowPass(Samples& samples, double fromHz, double toHz) {
    constexpr std::size_t kBlock = 32; // the cut-off moves once per block
    float state = 0.0f;
    const double count = static_cast<double>(std::max<std::size_t>(samples.size(), 1));
    for (std::size_t block = 0; block < samples.size(); block += kBlock) {
        const double cutoff = Glide(fromHz, toHz, static_cast<double>(block) / count);
        // The share of the gap to the input that is closed per sample: 1000 Hz gives about 0.13.
        // The filter state carries on across blocks, so a new cutoff causes no jump in the output.
        const auto alpha = static_cast<float>(1.0 - std::exp(-kTwoPi * cutoff / kSampleRate));
        const std::size_t end = std::min(samples.size(), block + kBlock);
        for (std::size_t i = block; i < end; ++i) {
            state += alpha * (samples[i] - state);
            samples[i] = state;
        }
    }
}

void HighPass(Samples& samples, double cutoffHz) {
    const auto alpha = static_cast<float>(1.0 - std::exp(-kTwoPi * cutoffHz / kSampleRate));
    float low = 0.0f;
    for (float& s : samples) {
        low += alpha * (s - low);
        // What remains after taking away the low-passed signal is the high part.
        s -= low;
    }
}

void Scale(Samples& samples, float gain) {
    for (float& s : samples)
        s *= gain;
}

void MixInto(Samples& target, const Samples& source, float gain, std::size_t at) {
    if (target.size() < at + source.size())
        target.resize(at + source.size(), 0.0f);
    for (std::size_t i = 0; i < source.size(); ++i)
        target[at + i] += source[i] * gain;
}

void Normalize(Samples& samples, float peak) {
    float loudest = 0.0f;
    for (float s : samples)
        loudest = std::max(loudest, std::abs(s));
    // A silent buffer has no peak to scale from and stays as it is.
    if (loudest > 0.0f)
        Scale(samples, peak / loudest);
}

void Saturate(Samples& samples, float drive) {
    // Dividing by tanh(drive) maps full scale to itself, so drive must not be zero. With drive 2,
    // an input of 0.5 becomes about 0.79 and 1 stays 1.
    const float norm = std::tanh(drive);
    for (float& s : samples)
        s = std::tanh(s * drive) / norm;
}

} // namespace soundsynth
