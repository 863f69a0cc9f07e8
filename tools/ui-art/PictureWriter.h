#pragma once
// Writes pictures below an output Resources folder: NAME.png, NAME.json with {"border": [l, t, r, b]}
// for pictures meant to be 9-sliced, and a manifest listing every picture written.

#include "Picture.h"

#include <filesystem>
#include <string>
#include <vector>

namespace uiart {

class PictureWriter {
public:
    explicit PictureWriter(std::filesystem::path resourcesDir) : m_root(std::move(resourcesDir)) {}

    // False (with `error` set) when a file cannot be written.
    bool Write(const Picture& picture, std::string& error);
    // Sprites/UiArt.json: {"pictures": [{"name", "width", "height", "border"?}, ...]}.
    bool WriteManifest(std::string& error);

    static std::filesystem::path ManifestPath(const std::filesystem::path& resourcesDir);

private:
    std::filesystem::path m_root;
    std::vector<std::string> m_entries;
};

} // namespace uiart
