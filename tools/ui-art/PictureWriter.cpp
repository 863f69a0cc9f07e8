/*
 * Saves pictures as PNG files below a root folder and remembers each one for a closing manifest. A
 * picture with a border also gets a small JSON file beside it. Each successful write adds an
 * entry, so the manifest has to be written after the last picture or it will lack some.
 */
#include "PictureWriter.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace uiart {

namespace {

nlohmann::json Entry(const Picture& picture) {
    nlohmann::json entry{
        {"name", picture.name}, {"width", picture.canvas.Width()}, {"height", picture.canvas.Height()}};
    if (picture.border)
        entry["border"] = *picture.border;
    return entry;
}

bool WriteText(const std::filesystem::path& path, const std::string& text, std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // A stream that failed to open ignores the insertion and stays failed, so this test covers
    // opening as well.
    if (!out) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

} // namespace

std::filesystem::path PictureWriter::ManifestPath(const std::filesystem::path& resourcesDir) {
    return resourcesDir / "Sprites" / "UiArt.json";
}

bool PictureWriter::Write(const Picture& picture, std::string& error) {
    const std::filesystem::path base = m_root / picture.name;
    if (!picture.canvas.SavePng(base.string() + ".png")) {
        error = "cannot write " + base.string() + ".png";
        return false;
    }
    if (picture.border) {
        const nlohmann::json sidecar{{"border", *picture.border}};
        if (!WriteText(base.string() + ".json", sidecar.dump() + "\n", error))
            return false;
    }
    // Reached after the files are written, so a failed picture is not listed. The entry is kept as
    // JSON text and parsed again for the manifest.
    m_entries.push_back(Entry(picture).dump());
    return true;
}

bool PictureWriter::WriteManifest(std::string& error) {
    nlohmann::json pictures = nlohmann::json::array();
    for (const auto& entry : m_entries)
        pictures.push_back(nlohmann::json::parse(entry));
    const nlohmann::json manifest{{"pictures", pictures}};
    const auto path = ManifestPath(m_root);
    // A folder error is not checked here; the write below then fails and sets the message.
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    return WriteText(path, manifest.dump(1) + "\n", error);
}

} // namespace uiart
