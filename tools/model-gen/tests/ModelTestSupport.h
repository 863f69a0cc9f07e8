#pragma once
// What the model tests share: the real catalogue generated once into a scratch folder, reading the
// written documents back, and the boxes a template draws, in its root's space.

#include <filesystem>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace modelgen::test {

std::filesystem::path AssetsResources();
// The real catalogue's output, generated on first use (fails the test on errors or warnings).
const std::filesystem::path& GeneratedResources();
// A fresh empty scratch folder, removed at exit.
std::filesystem::path ScratchFolder(const std::string& tag);

nlohmann::json ReadJsonFile(const std::filesystem::path& path);
// Every string in the catalogue records (Data/**) that starts with `prefix`, sorted, once each.
std::vector<std::string> NamesInRecords(const std::string& prefix);

// A box of a "Boxes" MeshRenderer: as written (in its object's space) and its bounds in the
// template root's space.
struct DrawnBox {
    std::string object;
    glm::vec3 center{0.0f}, size{0.0f};
    glm::vec4 color{1.0f};
    glm::vec3 min{0.0f}, max{0.0f};
};
// Every box the tree under `object` draws, through the children's transforms.
std::vector<DrawnBox> CollectBoxes(const nlohmann::json& object);
// The first child named `name`; null when there is none.
const nlohmann::json* FindChild(const nlohmann::json& object, const std::string& name);
// The fields of the first component of `type` on the object; null when there is none.
const nlohmann::json* FindComponent(const nlohmann::json& object, const std::string& type);
// The position of a child's transform (zero without one).
glm::vec3 LocalPosition(const nlohmann::json& object);

} // namespace modelgen::test
