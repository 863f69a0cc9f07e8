// sound-synth: synthesizes the game's sounds into 16-bit WAV files at build time.
//
//   sound-synth OUTPUT_DIR [RESOURCES_DIR]
//
// Writes OUTPUT_DIR/Sounds/.../<Name>.wav and OUTPUT_DIR/Sounds/SoundList.txt. OUTPUT_DIR is the
// build's generated/Resources folder: the game loads "Sounds/Weapons/RifleAttack1" from there.
// With RESOURCES_DIR (assets/Resources), every sound its records under Data/ name is made too: a
// name without a recipe of its own gets a generic sound of its kind, and a line saying so.
// SoundList.txt names every file written, one resource name a line.

#include "tools/command-line/ToolCommandLine.h"
#include "tools/sound-synth/Effects.h"
#include "tools/sound-synth/Music.h"
#include "tools/sound-synth/WavWriter.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace {

void CollectSoundNames(const nlohmann::json& value, std::set<std::string>& names) {
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        if (text.starts_with("Sounds/") && text.find("..") == std::string::npos && text.size() < 200)
            names.insert(text);
    } else if (value.is_structured()) {
        for (const auto& item : value)
            CollectSoundNames(item, names);
    }
}

// Sound names the records below RESOURCES_DIR/Data name; unreadable records are skipped (the
// content check reports them).
std::set<std::string> RecordSoundNames(const std::filesystem::path& resources) {
    std::set<std::string> names;
    std::error_code ec;
    for (std::filesystem::recursive_directory_iterator it(resources / "Data", ec), end; !ec && it != end;
         it.increment(ec)) {
        if (it->path().extension() != ".json")
            continue;
        std::ifstream file(it->path());
        CollectSoundNames(nlohmann::json::parse(file, nullptr, false), names);
    }
    return names;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Synthesizes the game's sounds as 16-bit WAVs below OUTPUT_DIR/Sounds and lists them in "
                 "OUTPUT_DIR/Sounds/SoundList.txt.",
                 "sound-synth"};
    std::string output, resources;
    app.add_option("OUTPUT_DIR", output, "the generated Resources folder to write into")->required();
    app.add_option("RESOURCES_DIR", resources,
                   "assets/Resources: every sound its records under Data/ name is made too")
        ->check(CLI::ExistingDirectory);
    if (const auto status = tools::ParseToolCommandLine(app, argc, argv))
        return *status;
    const std::filesystem::path root = output;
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
    std::set<std::string> made;
    for (const auto& effect : soundsynth::MakeEffects()) {
        if (!write(effect.name, effect.samples, nullptr))
            return 1;
        made.insert(effect.name);
    }
    if (!resources.empty())
        for (const auto& name : RecordSoundNames(resources))
            if (!made.contains(name) && !name.starts_with("Sounds/Music/")) {
                std::printf("sound-synth: '%s' has no recipe of its own: a generic sound is made\n",
                            name.c_str());
                if (!write(name, soundsynth::MakeGenericEffect(name), nullptr))
                    return 1;
            }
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
