/*
 * Puts documents and images on disk under one root and remembers each success for the manifest.
 * Every write makes its folder first, then the file, and only then records the entry, so the
 * manifest lists nothing that failed. It covers just the calls made before it on the same writer.
 */
#include "tools/model-gen/ModelWriter.h"

#include <fstream>

namespace modelgen {

namespace {

bool WriteText(const std::filesystem::path& path, const std::string& text, std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffer, so a disk that fills up on the last bytes still shows in the
    // test below, as does a failed open.
    out.close();
    if (!out) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

} // namespace

std::filesystem::path ModelWriter::ManifestPath(const std::filesystem::path& resourcesDir) {
    return resourcesDir / "Prefabs" / "ModelGen.json";
}

bool ModelWriter::MakeFolder(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // Test `ec`, not the return value: create_directories also returns false when the folder
    // already exists.
    if (ec) {
        error = "cannot create " + file.parent_path().string() + ": " + ec.message();
        return false;
    }
    return true;
}

bool ModelWriter::WriteTemplate(const std::string& name, const nlohmann::json& document, nlohmann::json entry,
                                std::string& error) {
    // The suffix is appended to the name, so a dot inside the name survives; slashes in it become
    // subfolders.
    const std::filesystem::path path = m_root / (name + ".json");
    if (!MakeFolder(path, error) || !WriteText(path, document.dump() + "\n", error))
        return false;
    entry["name"] = name;
    m_templates.push_back(std::move(entry));
    return true;
}

bool ModelWriter::WriteTexture(const std::string& name, const engine::Image& image, std::string& error) {
    const std::filesystem::path path = m_root / (name + ".png");
    if (!MakeFolder(path, error))
        return false;
    if (!image.SavePng(path)) {
        error = "cannot write " + path.string();
        return false;
    }
    m_textures.push_back({{"name", name}, {"width", image.Width()}, {"height", image.Height()}});
    return true;
}

bool ModelWriter::WriteManifest(std::string& error) {
    const auto path = ManifestPath(m_root);
    if (!MakeFolder(path, error))
        return false;
    const nlohmann::json manifest{{"templates", m_templates}, {"textures", m_textures}};
    return WriteText(path, manifest.dump(1) + "\n", error);
}

} // namespace modelgen
