#pragma once
// Writes 16-bit PCM WAV files (mono or interleaved stereo) at the synthesizer's sample rate.

#include "tools/sound-synth/Synth.h"

#include <filesystem>

namespace soundsynth {

bool WriteWav(const std::filesystem::path& path, const Samples& left, const Samples* right = nullptr);

} // namespace soundsynth
