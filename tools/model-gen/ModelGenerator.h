#pragma once
// The whole run: reads the catalogue under an assets Resources folder and writes every weapon,
// armour, projectile and effect template and every skin texture it asks for, with the manifest,
// below an output Resources folder.

#include <filesystem>
#include <string>
#include <vector>

namespace modelgen {

// False (with `error` set) when the catalogue cannot be read or a file cannot be written.
// `warnings` notes records skipped or given a stand-in model.
bool GenerateModels(const std::filesystem::path& assetsResources,
                    const std::filesystem::path& outputResources, std::vector<std::string>& warnings,
                    std::string& error);

} // namespace modelgen
