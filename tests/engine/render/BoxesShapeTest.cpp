// The "Boxes" mesh shape: box-built models described in templates, merged into one mesh.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {
namespace {

// Puts the list into the first component's fields of a one-object template and instantiates it, so
// the tests go through the same path as a real template. Log lines pass through a temporary sink;
// those at Warning level or above are kept, and with a null `warnings` they are simply dropped.
Handle<GameObject> Build(const nlohmann::json& boxes, std::vector<std::string>* warnings = nullptr) {
    nlohmann::json doc = nlohmann::json::parse(R"({"name": "Rifle", "components": [
        {"type": "MeshRenderer", "fields": {"shape": "Boxes"}}]})");
    doc["components"][0]["fields"]["boxes"] = boxes;
    log::SetSink([&](log::Level level, std::string_view, std::string_view line) {
        if (warnings && level >= log::Level::Warning)
            warnings->emplace_back(line);
    });
    Handle<GameObject> root = Instantiate(Template::FromJson(doc));
    // The sink refers to this function's own parameter, so it has to be replaced before the
    // return; a later log line would otherwise read a variable that is gone.
    log::SetSink({});
    return root;
}

TEST(BoxesShape, MergesEveryBoxIntoOneVertexColouredMeshWithItsBounds) {
    Engine engine;
    // A stock and a barrel: centre, size, colour.
    const nlohmann::json boxes = {0.0, 0.0,  -0.2, 0.06, 0.1,  0.4, 0.4, 0.25, 0.1, 1.0,
                                  0.0, 0.03, 0.3,  0.03, 0.03, 0.6, 0.1, 0.1,  0.1, 1.0};
    const Handle<GameObject> root = Build(boxes);
    ASSERT_TRUE(root);
    const MeshRenderer* mr = root->GetComponent<MeshRenderer>();
    ASSERT_NE(mr, nullptr);
    ASSERT_TRUE(mr->GetMesh());
    const Mesh& mesh = *mr->GetMesh();
    EXPECT_TRUE(mesh.IsValid());
    // A box takes four vertices for each of its six faces, so that faces do not share normals: 2 *
    // 24 = 48, and 2 * 12 triangles = 24.
    EXPECT_EQ(mesh.Data().VertexCount(), 48u);
    EXPECT_EQ(mesh.SubmeshCount(), 1u) << "one draw";
    EXPECT_EQ(mesh.TriangleCount(), 24u);
    EXPECT_EQ(mesh.Data().colors.front(), glm::vec4(0.4f, 0.25f, 0.1f, 1.0f));
    EXPECT_EQ(mesh.Data().colors.back(), glm::vec4(0.1f, 0.1f, 0.1f, 1.0f));
    // The stock spans z = -0.2 ± 0.2 and the barrel 0.3 ± 0.3, which together give -0.4 to 0.6. On
    // y the stock's 0.05 beats the barrel's 0.03 + 0.015 = 0.045.
    const Bounds& b = mesh.LocalBounds();
    EXPECT_NEAR(b.min.z, -0.4f, 1e-6f);
    EXPECT_NEAR(b.max.z, 0.6f, 1e-6f);
    EXPECT_NEAR(b.max.y, 0.05f, 1e-6f);
    EXPECT_NEAR(b.min.x, -0.03f, 1e-6f);
    ASSERT_EQ(mr->materials.size(), 1u);
    EXPECT_TRUE(mr->materials[0]->vertexColors);
    EXPECT_TRUE(mr->materials[0]->lit) << "lit like the other meshes";

    // Every face points outwards: cross(b - a, c - a) along the direction from the box's centre.
    const MeshData& d = mesh.Data();
    // Twelve triangles are the first box of the list, the stock, hence the centre at z = -0.2
    // below.
    for (std::size_t t = 0; t < 12; ++t) {
        const auto& idx = d.submeshes[0];
        const glm::vec3 a = d.positions[idx[t * 3]], bb = d.positions[idx[t * 3 + 1]],
                        c = d.positions[idx[t * 3 + 2]];
        const glm::vec3 n = glm::cross(bb - a, c - a);
        EXPECT_GT(glm::dot(n, (a + bb + c) / 3.0f - glm::vec3(0, 0, -0.2f)), 0.0f);
    }
}

TEST(BoxesShape, MalformedListsAreLoggedAndTheWholeShapeIgnored) {
    Engine engine;
    struct Case {
        const char* what;
        nlohmann::json boxes;
    };
    nlohmann::json tooMany = nlohmann::json::array();
    // Centres are 0 and the sizes and colours 1, so each box is fine by itself and the count
    // alone, 4097, is wrong.
    for (std::size_t i = 0; i < (MeshFactory::kMaxBoxes + 1) * MeshFactory::kFloatsPerBox; ++i)
        tooMany.push_back(i % 10 < 3 ? 0.0 : 1.0);
    // 1e300 is finite as a JSON double but beyond the range of a float. It sits in the second box,
    // so one bad number must also discard the good first box.
    nlohmann::json notFinite = {0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 1, 1e300, 1, 1, 1, 1, 1};
    for (const Case& c : {Case{"nine numbers", {0, 0, 0, 1, 1, 1, 1, 1, 1}},
                          Case{"a number too large", notFinite}, Case{"4097 boxes", tooMany}}) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> warnings;
        const Handle<GameObject> root = Build(c.boxes, &warnings);
        ASSERT_TRUE(root);
        EXPECT_FALSE(root->GetComponent<MeshRenderer>()->GetMesh()) << "nothing of it is drawn";
        ASSERT_FALSE(warnings.empty());
        EXPECT_NE(warnings.back().find("Rifle"), std::string::npos);
    }

    // The factory itself names the reason; 4096 boxes are still fine.
    std::string error;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The NaN is the red channel here: colours are checked as well as centres and sizes.
    const std::vector<float> withNan = {0, 0, 0, 1, 1, 1, nan, 1, 1, 1};
    EXPECT_FALSE(MeshFactory::Boxes(withNan, &error));
    EXPECT_NE(error.find("not finite"), std::string::npos);
    std::vector<float> most(MeshFactory::kMaxBoxes * MeshFactory::kFloatsPerBox, 1.0f);
    const auto built = MeshFactory::Boxes(most);
    ASSERT_TRUE(built);
    EXPECT_EQ(built->VertexCount(), MeshFactory::kMaxBoxes * 24);
}

TEST(BoxesShape, NegativeSizesAndColoursOutOfRangeAreMadeSound) {
    // A size of -2 counts as 2, so x runs from 1 - 1 = 0 to 1 + 1 = 2. Red 2.0 is clamped to 1 and
    // green -1.0 to 0, while 0.5 passes unchanged.
    const std::vector<float> list = {1, 2, 3, -2, 1, 1, 2.0f, -1.0f, 0.5f, 1.0f};
    const auto m = MeshFactory::Boxes(list);
    ASSERT_TRUE(m);
    const Bounds b = Bounds::FromPoints(m->positions);
    EXPECT_EQ(b.min, glm::vec3(0, 1.5f, 2.5f));
    EXPECT_EQ(b.max, glm::vec3(2, 2.5f, 3.5f));
    EXPECT_EQ(m->colors[0], glm::vec4(1.0f, 0.0f, 0.5f, 1.0f));
}

} // namespace
} // namespace engine
