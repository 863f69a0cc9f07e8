// model-gen: builds the game's 3D art at build time.
//
//   model-gen ASSETS_RESOURCES_DIR OUTPUT_RESOURCES_DIR
//
// reads the catalogue under ASSETS_RESOURCES_DIR (GameDataBase.json and Data/**) and writes, below
// OUTPUT_RESOURCES_DIR, one template per weapon, armour piece, projectile and effect the records
// name (Prefabs/Weapons, Prefabs/Armor, Prefabs/Projectiles, Prefabs/Effects), the skin textures
// (Textures/Skins) and the manifest Prefabs/ModelGen.json. See README.md.

#include "engine/core/Log.h"
#include "tools/command-line/ToolCommandLine.h"
#include "tools/model-gen/ModelGenerator.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    CLI::App app{"Builds the weapon, armour, projectile and effect templates and the skin textures the "
                 "catalogue names.",
                 "model-gen"};
    std::string assetsDir, outputDir;
    app.add_option("ASSETS_RESOURCES_DIR", assetsDir, "assets/Resources: GameDataBase.json and Data/")
        ->required()
        ->check(CLI::ExistingDirectory);
    app.add_option("OUTPUT_RESOURCES_DIR", outputDir, "the generated Resources folder to write into")
        ->required();
    if (const auto status = tools::ParseToolCommandLine(app, argc, argv))
        return *status;

    std::vector<std::string> warnings;
    std::string error;
    const bool ok = modelgen::GenerateModels(assetsDir, outputDir, warnings, error);
    for (const auto& warning : warnings)
        engine::log::Warning("model-gen", "{}", warning);
    if (!ok) {
        std::fprintf(stderr, "model-gen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
