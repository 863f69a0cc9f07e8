/*
 * Gives the model tests their input and their measurements. The real catalogue is generated once
 * per process into a scratch folder, and the JSON written there can be read back. Box collecting
 * walks a template's tree from the root down, multiplying transforms on the way, and turns each
 * run of ten numbers into a box with bounds. Scratch folders are recorded in one static list,
 * whose destructor deletes them at normal process exit.
 */
#include "tools/model-gen/tests/ModelTestSupport.h"

#include "tools/model-gen/ModelGenerator.h"

#include <algorithm>
#include <fstream>
#include <glm/common.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <unistd.h>

namespace modelgen::test {

namespace fs = std::filesystem;

namespace {

struct ScratchFolders {
    std::vector<fs::path> made;
    ~ScratchFolders() {
        // The error_code overload keeps a failed removal from throwing out of the destructor,
        // which would end the program.
        std::error_code ec;
        for (const auto& path : made)
            fs::remove_all(path, ec);
    }
};

ScratchFolders& Folders() {
    static ScratchFolders folders;
    return folders;
}

void Collect(const nlohmann::json& value, const std::string& prefix, std::set<std::string>& out) {
    if (value.is_string()) {
        if (value.get_ref<const std::string&>().rfind(prefix, 0) == 0)
            out.insert(value.get<std::string>());
    } else if (value.is_array() || value.is_object()) {
        // Iterating an object visits its values, so a key that starts with the prefix is not
        // collected.
        for (const auto& item : value)
            Collect(item, prefix, out);
    }
}

glm::mat4 LocalMatrix(const nlohmann::json& object) {
    glm::mat4 m(1.0f);
    const auto t = object.find("transform");
    if (t == object.end())
        return m;
    if (const auto p = t->find("position"); p != t->end())
        m = glm::translate(m, glm::vec3((*p)[0].get<float>(), (*p)[1].get<float>(), (*p)[2].get<float>()));
    // Stored as x, y, z, w, while the glm::quat constructor takes w first, hence index 3 in front.
    // Multiplying on the right rotates a point first and then moves it.
    if (const auto r = t->find("rotation"); r != t->end())
        m *= glm::mat4_cast(glm::quat((*r)[3].get<float>(), (*r)[0].get<float>(), (*r)[1].get<float>(),
                                      (*r)[2].get<float>()));
    return m;
}

void CollectUnder(const nlohmann::json& object, const glm::mat4& parent, bool isRoot,
                  std::vector<DrawnBox>& out) {
    // The root's own transform is left out because bounds are measured in its space; only its
    // descendants' transforms count.
    const glm::mat4 world = isRoot ? glm::mat4(1.0f) : parent * LocalMatrix(object);
    if (const nlohmann::json* fields = FindComponent(object, "MeshRenderer");
        fields != nullptr && fields->value("shape", "") == "Boxes") {
        const auto& list = fields->at("boxes");
        // Ten numbers make a box: centre, size, then four for colour. A shorter run at the end is
        // ignored, so 25 numbers give two boxes.
        for (std::size_t i = 0; i + 10 <= list.size(); i += 10) {
            DrawnBox box;
            box.object = object.value("name", "");
            box.center = {list[i].get<float>(), list[i + 1].get<float>(), list[i + 2].get<float>()};
            box.size = {list[i + 3].get<float>(), list[i + 4].get<float>(), list[i + 5].get<float>()};
            box.color = {list[i + 6].get<float>(), list[i + 7].get<float>(), list[i + 8].get<float>(),
                         list[i + 9].get<float>()};
            box.min = glm::vec3(1e9f);
            box.max = glm::vec3(-1e9f);
            for (int corner = 0; corner < 8; ++corner) {
                // The bits of `corner` pick the side on x, y and z: 5 is binary 101, giving +0.5,
                // -0.5, +0.5. All eight are needed, since a rotation can make any of them the
                // extreme one.
                const glm::vec3 sign{corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f,
                                     corner & 4 ? 0.5f : -0.5f};
                const glm::vec3 p = glm::vec3(world * glm::vec4(box.center + sign * box.size, 1.0f));
                box.min = glm::min(box.min, p);
                box.max = glm::max(box.max, p);
            }
            out.push_back(box);
        }
    }
    if (const auto children = object.find("children"); children != object.end())
        for (const auto& child : *children)
            CollectUnder(child, world, false, out);
}

} // namespace

fs::path AssetsResources() {
    return fs::path(QUARRION_ASSETS_DIR) / "Resources";
}

fs::path ScratchFolder(const std::string& tag) {
    static int count = 0;
    // The process id keeps parallel runs apart, the counter keeps calls within one run apart.
    const fs::path path = fs::temp_directory_path() / ("model-gen-" + tag + "-" + std::to_string(::getpid()) +
                                                       "-" + std::to_string(++count));
    // Process ids get reused, so an earlier run may have left a folder of this name.
    fs::remove_all(path);
    fs::create_directories(path);
    Folders().made.push_back(path);
    return path;
}

const fs::path& GeneratedResources() {
    static const fs::path output = [] {
        const fs::path out = ScratchFolder("real");
        std::vector<std::string> warnings;
        std::string error;
        // Non-fatal checks, since ASSERT_ macros need a function returning void. Failures show up
        // in whichever test calls this first; later callers just get the path.
        EXPECT_TRUE(GenerateModels(AssetsResources(), out, warnings, error)) << error;
        for (const auto& warning : warnings)
            ADD_FAILURE() << "the real catalogue should give no warning: " << warning;
        return out;
    }();
    return output;
}

nlohmann::json ReadJsonFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, a missing or malformed file gives a discarded value instead of a
    // throw. Collect passes over such a value.
    return nlohmann::json::parse(text.str(), nullptr, false);
}

std::vector<std::string> NamesInRecords(const std::string& prefix) {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(AssetsResources() / "Data"))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            Collect(ReadJsonFile(entry.path()), prefix, names);
    return {names.begin(), names.end()};
}

std::vector<DrawnBox> CollectBoxes(const nlohmann::json& object) {
    std::vector<DrawnBox> out;
    CollectUnder(object, glm::mat4(1.0f), true, out);
    return out;
}

// Searches direct children only. The result points into `object`, so it must not outlive it.
const nlohmann::json* FindChild(const nlohmann::json& object, const std::string& name) {
    const auto children = object.find("children");
    if (children == object.end())
        return nullptr;
    for (const auto& child : *children)
        if (child.value("name", "") == name)
            return &child;
    return nullptr;
}

const nlohmann::json* FindComponent(const nlohmann::json& object, const std::string& type) {
    const auto components = object.find("components");
    if (components == object.end())
        return nullptr;
    for (const auto& component : *components)
        if (component.value("type", "") == type) {
            // Returned for a component without "fields", so that null still means the component
            // itself is absent.
            static const nlohmann::json kNoFields = nlohmann::json::object();
            const auto fields = component.find("fields");
            return fields != component.end() ? &*fields : &kNoFields;
        }
    return nullptr;
}

glm::vec3 LocalPosition(const nlohmann::json& object) {
    const glm::mat4 m = LocalMatrix(object);
    return glm::vec3(m[3]);
}

} // namespace modelgen::test
