// sound-synth: synthesizes the game's sounds into 16-bit WAV files at build time.
//
//   sound-synth OUTPUT_DIR      writes OUTPUT_DIR/Sounds/.../<Name>.wav and OUTPUT_DIR/Sounds/SoundList.txt
//
// OUTPUT_DIR is the build's generated/Resources folder: the game loads "Sounds/Weapons/RifleAttack1"
// from there. SoundList.txt names every file written, one resource name a line.

#include "tools/sound-synth/Effects.h"
#include "tools/sound-synth/Music.h"
#include "tools/sound-synth/WavWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sound-synth OUTPUT_DIR\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    std::vector<std::string> written;
    auto write = [&](const std::string& name, const soundsynth::Samples& left,
                     const soundsynth::Samples* right) {
        if (!soundsynth::WriteWav(root / (name + ".wav"), left, right)) {
            std::fprintf(stderr, "sound-synth: cannot write %s\n", name.c_str());
            return false;
        }
        written.push_back(name);
        return true;
    };
    for (const auto& effect : soundsynth::MakeEffects())
        if (!write(effect.name, effect.samples, nullptr))
            return 1;
    const auto lobby = soundsynth::LobbyMusic();
    const auto room = soundsynth::RoomMusic();
    if (!write("Sounds/Music/Lobby", lobby.left, &lobby.right) ||
        !write("Sounds/Music/Room", room.left, &room.right))
        return 1;

    std::ofstream list(root / "Sounds" / "SoundList.txt", std::ios::trunc);
    for (const auto& name : written)
        list << name << '\n';
    if (!list) {
        std::fprintf(stderr, "sound-synth: cannot write the sound list\n");
        return 1;
    }
    return 0;
}
