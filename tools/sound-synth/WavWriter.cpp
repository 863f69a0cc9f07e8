/*
 * Builds the whole WAV file in memory, a 44-byte header followed by the samples, and then writes
 * it out in one call.
 */
#include "tools/sound-synth/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

namespace soundsynth {

namespace {
// Lowest byte first, as WAV requires whatever the host's byte order: 0x1234 in two bytes goes out
// as 34 12.
void Put(std::vector<char>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xffu));
}
void Tag(std::vector<char>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i)
        out.push_back(tag[i]);
}
} // namespace

bool WriteWav(const std::filesystem::path& path, const Samples& left, const Samples* right) {
    const std::uint32_t channels = right != nullptr ? 2 : 1;
    // Stereo stops at the shorter channel, so neither buffer is read past its end.
    const std::size_t frames = right != nullptr ? std::min(left.size(), right->size()) : left.size();
    const auto dataBytes = static_cast<std::uint32_t>(frames * channels * 2);
    std::vector<char> out;
    out.reserve(44 + dataBytes);
    Tag(out, "RIFF");
    // The RIFF size leaves out the first 8 bytes, hence 36 of the 44 header bytes plus the data.
    Put(out, 36 + dataBytes, 4);
    Tag(out, "WAVE");
    Tag(out, "fmt ");
    Put(out, 16, 4);
    Put(out, 1, 2); // PCM
    Put(out, channels, 2);
    Put(out, kSampleRate, 4);
    Put(out, kSampleRate * channels * 2, 4);
    Put(out, channels * 2, 2);
    Put(out, 16, 2);
    Tag(out, "data");
    Put(out, dataBytes, 4);
    auto sample = [&](float s) {
        // Clamping comes before the conversion because a louder sample would not fit 16 bits.
        // Scaling by 32767 keeps both signs symmetrical.
        const auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        Put(out, static_cast<std::uint16_t>(v), 2);
    };
    for (std::size_t i = 0; i < frames; ++i) {
        sample(left[i]);
        if (right != nullptr)
            sample((*right)[i]);
    }
    // The error code is not examined: if the folder is missing, the file fails to open and the
    // result is false.
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(file);
}

} // namespace soundsynth
