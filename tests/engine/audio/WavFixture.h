/*
 * Supplies audio tests with real files to load. SineWav builds a whole WAV file in memory, and
 * SoundFolder saves such bytes under a resource name and points an engine at them. The folder is
 * deleted with its SoundFolder, which must therefore outlive any loading from it.
 */
#pragma once
// Sound files for audio tests: 16-bit mono WAVs of a sine tone written into a private resource
// root, which the fixture's engine searches instead of the game's.

#include "engine/core/Engine.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <unistd.h>
#include <vector>

namespace audiotest {

inline std::vector<std::uint8_t> SineWav(double seconds, int frequency = 22050, double tone = 440.0) {
    const auto frames = static_cast<std::uint32_t>(seconds * frequency);
    // The header takes 44 bytes and each frame two. Half a second at 22050 Hz is 11025 frames, so
    // 22094 bytes.
    std::vector<std::uint8_t> out(44 + std::size_t{frames} * 2);
    std::size_t at = 0;
    // Writes the low byte first, as WAV requires, whatever the host's byte order. Both lambdas
    // advance the same position, so the order of the calls is the file's layout.
    auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out[at++] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    auto tag = [&](const char(&t)[5]) {
        for (int i = 0; i < 4; ++i)
            out[at++] = static_cast<std::uint8_t>(t[i]);
    };
    tag("RIFF");
    // The RIFF size leaves out the first eight bytes: 44 - 8 = 36.
    put(36 + frames * 2, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2); // PCM
    put(1, 2); // mono
    put(static_cast<std::uint32_t>(frequency), 4);
    put(static_cast<std::uint32_t>(frequency) * 2, 4);
    put(2, 2);
    put(16, 2);
    tag("data");
    put(frames * 2, 4);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const double s = 0.5 * std::sin(2.0 * std::numbers::pi * tone * i / frequency);
        // The value passes through a signed type because converting a negative double straight to
        // an unsigned one is undefined.
        put(static_cast<std::uint16_t>(static_cast<std::int16_t>(s * 32767.0)), 2);
    }
    return out;
}

class SoundFolder {
public:
    // The process id and the counter keep folders apart between parallel test runs and within one
    // run.
    SoundFolder()
        : root_(std::filesystem::temp_directory_path() /
                ("quarrion-audio-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++))) {
        std::filesystem::create_directories(root_);
    }
    ~SoundFolder() {
        // The error code form does not throw on a file system error, which in a destructor would
        // end the program.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    // A copy would delete the same folder a second time.
    SoundFolder(const SoundFolder&) = delete;
    SoundFolder& operator=(const SoundFolder&) = delete;

    void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        const auto path = root_ / (name + ".wav");
        // Names may contain folders, as in Sounds/Short, and ofstream does not create them.
        std::filesystem::create_directories(path.parent_path());
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void Use(engine::Engine& engine) const { engine.GetResources().SetRoots({root_}); }

private:
    static inline int counter_ = 0;
    std::filesystem::path root_;
};

} // namespace audiotest
