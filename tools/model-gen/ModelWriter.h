#pragma once
// Writes the generated templates (NAME.json) and textures (NAME.png) below an output Resources
// folder, and the manifest Prefabs/ModelGen.json listing everything written.

#include "engine/render/Image.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace modelgen {

class ModelWriter {
public:
    explicit ModelWriter(std::filesystem::path resourcesDir) : m_root(std::move(resourcesDir)) {}

    // `entry` describes the template in the manifest ("kind", sizes, ...); its name is added.
    // False (with `error` set) when the file cannot be written.
    bool WriteTemplate(const std::string& name, const nlohmann::json& document, nlohmann::json entry,
                       std::string& error);
    bool WriteTexture(const std::string& name, const engine::Image& image, std::string& error);
    // {"templates": [{"name", "kind", ...}], "textures": [{"name", "width", "height"}]}
    bool WriteManifest(std::string& error);

    static std::filesystem::path ManifestPath(const std::filesystem::path& resourcesDir);

private:
    bool MakeFolder(const std::filesystem::path& file, std::string& error);

    std::filesystem::path m_root;
    nlohmann::json m_templates = nlohmann::json::array();
    nlohmann::json m_textures = nlohmann::json::array();
};

} // namespace modelgen
