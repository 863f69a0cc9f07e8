// ui-art: paints the interface's pictures at build time.
//
//   ui-art ASSETS_RESOURCES_DIR OUTPUT_RESOURCES_DIR
//
// reads the catalogue under ASSETS_RESOURCES_DIR (GameDataBase.json and Data/**) and writes, below
// OUTPUT_RESOURCES_DIR, the toolkit's pictures (Sprites/UI/...), one icon per picture the catalogue
// names (Sprites/Icons/..., Sprites/Modes/...), the border sidecars of 9-sliced pictures and the
// manifest Sprites/UiArt.json. See README.md for the list.

#include "Catalogue.h"
#include "InterfacePictures.h"
#include "ItemIcons.h"
#include "PictureWriter.h"
#include "tools/command-line/ToolCommandLine.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    CLI::App app{"Paints the interface's pictures and one icon per picture the catalogue names.", "ui-art"};
    std::string assetsDir, outputDir;
    app.add_option("ASSETS_RESOURCES_DIR", assetsDir, "assets/Resources: GameDataBase.json and Data/")
        ->required()
        ->check(CLI::ExistingDirectory);
    app.add_option("OUTPUT_RESOURCES_DIR", outputDir, "the generated Resources folder to write into")
        ->required();
    if (const auto status = tools::ParseToolCommandLine(app, argc, argv))
        return *status;
    const std::filesystem::path assets = assetsDir;
    const std::filesystem::path output = outputDir;

    std::string error;
    std::vector<std::string> warnings;
    const auto requests = uiart::ReadCatalogue(assets, error, warnings);
    if (!error.empty()) {
        std::fprintf(stderr, "ui-art: %s\n", error.c_str());
        return 1;
    }
    for (const auto& warning : warnings)
        std::fprintf(stderr, "ui-art: warning: %s\n", warning.c_str());

    uiart::PictureWriter writer(output);
    for (const auto& picture : uiart::PaintInterfacePictures())
        if (!writer.Write(picture, error)) {
            std::fprintf(stderr, "ui-art: %s\n", error.c_str());
            return 1;
        }
    for (const auto& request : requests) {
        if (request.kind == uiart::IconKind::Other)
            std::fprintf(stderr, "ui-art: warning: %s is of no known kind; it gets a placeholder\n",
                         request.name.c_str());
        if (!writer.Write(uiart::PaintItemIcon(request), error)) {
            std::fprintf(stderr, "ui-art: %s\n", error.c_str());
            return 1;
        }
    }
    if (!writer.WriteManifest(error)) {
        std::fprintf(stderr, "ui-art: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
