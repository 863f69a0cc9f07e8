/*
 * Composes two looping stereo tracks from synthesised notes and drums. Each track gives its chords
 * four beats apiece, adds every voice to a circular buffer at a beat position, and takes the
 * finished track out at the end. A sound that runs past the last beat carries on at the first,
 * which lets the track repeat without a gap. The number of chords times four has to match the
 * loop's beats, or later chords land on top of the first ones.
 */
#include "tools/sound-synth/Music.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace soundsynth {

namespace {

// Note 69 is 440 Hz and 12 notes double the frequency, so 57 gives 220 Hz. Dividing by 12.0 keeps
// the fraction that an integer division would drop.
double Pitch(int midiNote) {
    return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0);
}

class Loop {
public:
    Loop(int beatsPerMinute, int beats)
        : beat_(static_cast<std::size_t>(kSampleRate * 60 / beatsPerMinute)),
          track_{Samples(beat_ * static_cast<std::size_t>(beats)),
                 Samples(beat_ * static_cast<std::size_t>(beats))} {}

    // The beat was cut to whole frames, so note lengths are derived from it and not from the
    // tempo.
    double BeatSeconds() const { return static_cast<double>(beat_) / kSampleRate; }

    // Adds a sound at `beat` (fractions allowed), panned -1 (left) .. 1 (right), wrapping round.
    void Add(const Samples& sound, double beat, float gain, float pan) {
        const std::size_t length = track_.left.size();
        // `beat` must not be negative, because the cast to an unsigned type would turn it into a
        // huge position.
        const auto start = static_cast<std::size_t>(std::lround(beat * static_cast<double>(beat_))) % length;
        // Equal-power panning: the angle runs from 0 to a quarter turn, and sqrt2 leaves a centred
        // sound at its plain gain. A pan of 0.5 gives about 0.54 left and 1.31 right.
        const double angle =
            (static_cast<double>(std::clamp(pan, -1.0f, 1.0f)) + 1.0) * std::numbers::pi / 4.0;
        const auto left =
            static_cast<float>(static_cast<double>(gain) * std::cos(angle) * std::numbers::sqrt2);
        const auto right =
            static_cast<float>(static_cast<double>(gain) * std::sin(angle) * std::numbers::sqrt2);
        for (std::size_t i = 0; i < sound.size(); ++i) {
            const std::size_t at = (start + i) % length;
            track_.left[at] += sound[i] * left;
            track_.right[at] += sound[i] * right;
        }
    }

    // Both sides are scaled by one factor to keep the stereo balance: peaks of 1.6 and 0.8 become
    // 0.8 and 0.4. The track is moved out, so this must be the last call on the loop.
    StereoTrack Finish() {
        Saturate(track_.left, 1.3f);
        Saturate(track_.right, 1.3f);
        float peak = 0.0f;
        for (float s : track_.left)
            peak = std::max(peak, std::abs(s));
        for (float s : track_.right)
            peak = std::max(peak, std::abs(s));
        // A silent track has no peak to divide by.
        if (peak > 0.0f) {
            Scale(track_.left, 0.8f / peak);
            Scale(track_.right, 0.8f / peak);
        }
        return std::move(track_);
    }

private:
    // Must stay declared before track_, whose initialiser uses it.
    std::size_t beat_;
    StereoTrack track_;
};

struct Chord {
    int root;                 // bass note
    std::array<int, 4> tones; // pad and arpeggio notes
};

// An octave is 1200 cents, so 7 cents turn 220 Hz into about 220.89 Hz. The triangle adds body one
// octave below.
Samples PadVoice(int note, double seconds, double detuneCents) {
    const double f = Pitch(note) * std::pow(2.0, detuneCents / 1200.0);
    Samples voice = Tone(Wave::Saw, f, f, seconds);
    Samples soft = Tone(Wave::Triangle, f * 0.5, f * 0.5, seconds);
    MixInto(voice, soft, 0.6f);
    LowPass(voice, 1400.0, 900.0);
    ShapedEnvelope(voice, 0.5, 0.9);
    return voice;
}

Samples Pluck(Wave wave, int note, double seconds, double cutoff) {
    const double f = Pitch(note);
    Samples voice = Tone(wave, f, f, seconds);
    LowPass(voice, cutoff, cutoff * 0.4);
    DecayEnvelope(voice, 0.004);
    return voice;
}

Samples Kick() {
    Samples kick = Tone(Wave::Sine, 130.0, 42.0, 0.32);
    DecayEnvelope(kick, 0.002);
    return kick;
}

Samples Hat(std::uint32_t seed, double seconds) {
    Samples hat = WhiteNoise(seconds, seed);
    HighPass(hat, 7000.0);
    DecayEnvelope(hat, 0.001);
    return hat;
}

Samples Snare(std::uint32_t seed) {
    Samples snare = WhiteNoise(0.22, seed);
    LowPass(snare, 6000.0, 2500.0);
    HighPass(snare, 900.0);
    DecayEnvelope(snare, 0.001);
    Samples body = Tone(Wave::Triangle, 210.0, 160.0, 0.12);
    DecayEnvelope(body, 0.001);
    MixInto(snare, body, 0.6f);
    return snare;
}

void Pads(Loop& loop, const std::vector<Chord>& chords, int beatsPerChord, float gain) {
    // The extra 0.6 beat lets each chord fade under the next, and the last one under the first.
    // The copies detuned by -7 and +7 cents sit on opposite sides, which widens the sound.
    const double seconds = loop.BeatSeconds() * (beatsPerChord + 0.6);
    // Only the first three tones form the pad; the fourth is heard in the arpeggio or lead.
    for (std::size_t c = 0; c < chords.size(); ++c)
        for (std::size_t t = 0; t < 3; ++t) {
            const double beat = static_cast<double>(c) * beatsPerChord;
            loop.Add(PadVoice(chords[c].tones[t], seconds, -7.0), beat, gain, -0.5f);
            loop.Add(PadVoice(chords[c].tones[t], seconds, 7.0), beat, gain, 0.5f);
        }
}

} // namespace

StereoTrack LobbyMusic() {
    const std::vector<Chord> chords = {
        {45, {57, 60, 64, 67}}, // A minor 7
        {41, {53, 57, 60, 64}}, // F major 7
        {48, {55, 60, 64, 71}}, // C major 7
        {43, {55, 59, 62, 66}}, // G, with its leading F sharp
    };
    Loop loop(90, 16);
    Pads(loop, chords, 4, 0.09f);
    const double beat = loop.BeatSeconds();
    for (std::size_t c = 0; c < chords.size(); ++c) {
        const double barStart = static_cast<double>(c) * 4.0;
        for (int step = 0; step < 8; ++step) { // eighth-note arpeggio, up two octaves and back
            static constexpr int kOrder[8] = {0, 1, 2, 3, 4, 3, 2, 1};
            const int index = kOrder[step];
            // An index of 4 means the first tone an octave higher. The first chord plays 69, 72,
            // 76, 79, 81, then 79, 76, 72.
            const int note = chords[c].tones[static_cast<std::size_t>(index % 4)] + 12 * (index / 4) + 12;
            loop.Add(Pluck(Wave::Triangle, note, beat * 1.5, 3200.0), barStart + step * 0.5, 0.22f,
                     step % 2 == 0 ? -0.35f : 0.35f);
        }
        for (int half = 0; half < 2; ++half) {
            Samples bass = Pluck(Wave::Sine, chords[c].root, beat * 1.9, 800.0);
            loop.Add(bass, barStart + half * 2.0, 0.45f, 0.0f);
            loop.Add(Kick(), barStart + half * 2.0, 0.35f, 0.0f);
        }
        // Hats fall between the beats, each with its own seed so that no two use the same noise.
        for (int b = 0; b < 4; ++b)
            loop.Add(Hat(static_cast<std::uint32_t>(20 + c * 4 + static_cast<std::size_t>(b)), 0.05),
                     barStart + b + 0.5, 0.06f, 0.25f);
    }
    return loop.Finish();
}

StereoTrack RoomMusic() {
    const std::vector<Chord> chords = {
        {40, {52, 55, 59, 64}}, // E minor
        {36, {52, 55, 60, 64}}, // C major
        {43, {55, 59, 62, 67}}, // G major
        {38, {54, 57, 62, 66}}, // D major
    };
    Loop loop(120, 32);
    // Playing the four chords twice fills the 32 beats, and the second pass can differ from the
    // first.
    std::vector<Chord> twice = chords;
    twice.insert(twice.end(), chords.begin(), chords.end());
    Pads(loop, twice, 4, 0.06f);
    const double beat = loop.BeatSeconds();
    for (std::size_t c = 0; c < twice.size(); ++c) {
        const double barStart = static_cast<double>(c) * 4.0;
        const bool second = c >= chords.size();
        // Step 6, on the bar's last beat, jumps up an octave.
        for (int step = 0; step < 8; ++step) // driving eighth-note bass
            loop.Add(Pluck(Wave::Saw, twice[c].root + (step == 6 ? 12 : 0), beat * 0.45, 700.0),
                     barStart + step * 0.5, 0.32f, 0.0f);
        for (int step = 0; step < 16; ++step) { // sixteenth-note lead, an octave higher the second time
            static constexpr int kOrder[16] = {0, 2, 1, 3, 2, 0, 3, 1, 0, 2, 1, 3, 2, 3, 1, 2};
            // The first chord's lowest tone, 52, is played as 64 in the first pass and as 76 in
            // the second.
            const int note = twice[c].tones[static_cast<std::size_t>(kOrder[step])] + (second ? 24 : 12);
            loop.Add(Pluck(Wave::Square, note, beat * 0.4, 2600.0), barStart + step * 0.25,
                     step % 4 == 0 ? 0.09f : 0.06f, step % 2 == 0 ? -0.4f : 0.4f);
        }
        // Kick on the first and third beats, snare on the second and fourth.
        for (int b = 0; b < 4; ++b) {
            if (b % 2 == 0)
                loop.Add(Kick(), barStart + b, 0.6f, 0.0f);
            else
                loop.Add(Snare(static_cast<std::uint32_t>(200 + c * 4 + static_cast<std::size_t>(b))),
                         barStart + b, 0.35f, 0.05f);
        }
        // An extra, softer kick half a beat after the third beat pushes the rhythm on.
        loop.Add(Kick(), barStart + 2.5, 0.4f, 0.0f);
        // Even steps fall on the beat and get the longer, louder hat; odd ones fall between.
        for (int e = 0; e < 8; ++e)
            loop.Add(Hat(static_cast<std::uint32_t>(400 + c * 8 + static_cast<std::size_t>(e)),
                         e % 2 ? 0.04 : 0.07),
                     barStart + e * 0.5, e % 2 ? 0.06f : 0.1f, -0.2f);
    }
    return loop.Finish();
}

} // namespace soundsynth
