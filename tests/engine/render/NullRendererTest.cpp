/*
 * Runs one frame through the renderer that draws nothing and checks its bookkeeping. Draws between
 * BeginFrame and Present add to the current counters, and Present publishes them as the last
 * frame's. Meshes that can't be drawn must be skipped without disturbing the counts.
 */
#include "engine/render/NullRenderer.h"

#include "engine/render/MeshFactory.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(NullRenderer, CountsDrawCallsAndTrianglesPerFrame) {
    NullRenderer r({640, 480});
    MeshData twoParts;
    MeshFactory::AppendBox(twoParts, {0, 0, 0}, glm::vec3(1), glm::vec4(1), 0);
    MeshFactory::AppendBox(twoParts, {2, 0, 0}, glm::vec3(1), glm::vec4(1), 2); // sub-mesh 1 stays empty
    const Mesh parts(twoParts);
    const Mesh sphere(MeshFactory::Sphere(0.5f, 8, 4));
    MeshData broken = MeshFactory::Box();
    // The box has 24 vertices, so index 1000 makes the mesh invalid.
    broken.submeshes[0][0] = 1000;
    const Mesh bad(broken);
    const std::vector<std::shared_ptr<Material>> mats{Material::Create({1, 0, 0, 1})};

    r.BeginFrame();
    r.BeginView(RenderView{});
    // One material serves a mesh with three sub-meshes; both non-empty ones still count as draws.
    r.Draw({&parts, mats, glm::mat4(1)});
    r.Draw({&sphere, {}, glm::mat4(1)}); // no materials: drawn with the default one
    r.Draw({&bad, mats, glm::mat4(1)});
    r.Draw({nullptr, mats, glm::mat4(1)});
    r.CountCulled(3);
    EXPECT_EQ(r.LastFrameStats().drawCalls, 0u) << "nothing presented yet";
    r.Present();

    const RenderStats& s = r.LastFrameStats();
    EXPECT_EQ(s.drawCalls, 3u) << "two non-empty sub-meshes and the sphere";
    // Two boxes of 12 triangles give the 24.
    EXPECT_EQ(s.triangles, 24u + sphere.TriangleCount());
    EXPECT_EQ(s.renderersDrawn, 2u) << "malformed and missing meshes are skipped";
    EXPECT_EQ(s.renderersCulled, 3u);
    EXPECT_EQ(s.views, 1u);
    EXPECT_EQ(r.FramesPresented(), 1u);

    r.BeginFrame();
    // BeginFrame zeroes the running counters but leaves the published ones until the next Present.
    EXPECT_EQ(r.CurrentFrameStats().drawCalls, 0u);
    EXPECT_EQ(r.LastFrameStats().drawCalls, 3u);
    EXPECT_FALSE(r.SaveScreenshot(std::filesystem::temp_directory_path() / "quarrion-headless.png"))
        << "a headless frame has no pixels";
}

} // namespace
} // namespace engine
