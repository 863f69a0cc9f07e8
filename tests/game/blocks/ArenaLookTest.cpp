// The Quarry as a player sees it, drawn by the GL renderer (under Xvfb in the test run) at
// 1280 x 720 and 2400 x 1080: from its overview camera, at eye height across the arena, over the
// pool and close to the foot of a pillar, under the arena's sky and fog. The pictures go to
// shots/arena-*.png in the build folder.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Atmosphere.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/render/Window.h"
#include "game/blocks/ArenaFile.h"
#include "game/blocks/BlockDataReader.h"
#include "game/blocks/BlockWorldBuilder.h"

#include <filesystem>
#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

// Each test runs once per screen size, with the size as its parameter. The fixture opens a real
// window, stacks renderer, engine and render subsystem on it, loads the arena and fills the scene
// with chunks, a sun, an atmosphere and a camera. Shoot then moves that one camera for each
// picture, so the scene is built once per size and not once per view.
class ArenaLook : public ::testing::TestWithParam<glm::ivec2> {
protected:
    void SetUp() override {
        const glm::ivec2 size = GetParam();
        window_ =
            engine::Window::Create({.title = "arena", .width = size.x, .height = size.y, .resizable = false});
        // A failed ASSERT leaves SetUp at once and gtest then skips the test body, so nothing
        // below or in the test has to cope with a missing window.
        ASSERT_TRUE(window_) << "no GL 3.3 window could be opened";
        gl_ = engine::GlRenderer::Create(*window_);
        ASSERT_TRUE(gl_);
        engine_ = std::make_unique<engine::Engine>();
        render_ = std::make_unique<engine::RenderSubsystem>(*engine_, *gl_);
        std::string error;
        const auto blocks = game::BlockDataReader::LoadDefault(error);
        ASSERT_TRUE(blocks) << error;
        auto loaded =
            game::ArenaFile::Load(std::string(QUARRION_ASSETS_DIR) + "/Arenas/TestArena.txt", *blocks);
        ASSERT_TRUE(loaded.arena);
        arena_ = std::move(*loaded.arena);
        game::BlockWorldBuilder::Build(arena_, *blocks, nullptr, game::BlockWorldBuilder::MakeMaterials());
        auto sun = engine::CreateGameObject("Sun");
        // The angles are written in degrees, while glm::quat takes Euler angles in radians, hence
        // the conversion.
        sun->GetTransform().SetRotation(glm::quat(glm::radians(glm::vec3(50.0f, -30.0f, 0.0f))));
        sun->AddComponent<engine::Light>();
        engine::CreateGameObject("Atmosphere")->AddComponent<engine::Atmosphere>();
        camera_ = engine::CreateGameObject("Main Camera").Get();
        camera_->SetTag("MainCamera");
        camera_->AddComponent<engine::Camera>().fieldOfView = 60.0f;
    }
    // The order is the reverse of SetUp: the subsystem was built on the engine and the renderer,
    // and the renderer on the window. gtest calls this even when SetUp stopped early, and
    // resetting an empty pointer does nothing.
    void TearDown() override {
        render_.reset();
        engine_.reset();
        gl_.reset();
        window_.reset();
    }

    // The view from `from` towards `to`, saved as shots/arena-<name>-<w>x<h>.png.
    std::optional<engine::Image> Shoot(const std::string& name, glm::vec3 from, glm::vec3 to) {
        camera_->GetTransform().SetPosition(from);
        camera_->GetTransform().LookAt(to);
        const glm::ivec2 size = GetParam();
        const auto path = std::filesystem::absolute(std::filesystem::path("shots") /
                                                    fmt::format("arena-{}-{}x{}.png", name, size.x, size.y));
        // A picture from an earlier run would otherwise still load and could hide a failed
        // screenshot.
        std::filesystem::remove(path);
        // The request has to come before the frame, since it is that frame which draws and saves
        // the picture.
        render_->RequestScreenshot(path, 1);
        engine_->Frame(0.02);
        if (!render_->Screenshot() || !render_->Screenshot()->Succeeded())
            return std::nullopt;
        return engine::Image::Load(path);
    }

    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<engine::GlRenderer> gl_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::RenderSubsystem> render_;
    game::BlockArena arena_;
    // Not owned: the object belongs to the scene, so the pointer must not be used once the engine
    // is gone.
    engine::GameObject* camera_ = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Screens, ArenaLook, ::testing::Values(glm::ivec2(1280, 720), glm::ivec2(2400, 1080)),
                         [](const ::testing::TestParamInfo<glm::ivec2>& param) {
                             // gtest accepts only letters, digits and underscores in these names,
                             // so the size reads 1280x720.
                             return fmt::format("{}x{}", param.param.x, param.param.y);
                         });

TEST_P(ArenaLook, TheQuarryFromItsViewpoints) {
    ASSERT_TRUE(Shoot("overview", arena_.overviewCamera.position, arena_.overviewCamera.target));
    const auto yard = Shoot("yard", {24.0f, 4.6f, 2.5f}, {24.0f, 3.2f, 40.0f});
    ASSERT_TRUE(yard);
    // Above the far wall the sky deepens from the horizon's colour towards the zenith's.
    const engine::Atmosphere& air = *engine::Atmosphere::Main();
    // The middle pixel of the picture's top row, the highest piece of sky in this view.
    const glm::u8vec4 top = yard->At(yard->Width() / 2, 0);
    const glm::vec3 zenith = air.zenithColor * 255.0f, horizon = air.horizonColor * 255.0f;
    EXPECT_LT(glm::distance(glm::vec3(top), zenith), glm::distance(glm::vec3(top), horizon));
    // The check above would pass on the slightest lean towards the zenith; this one asks for a
    // clear drop of more than 20 of 255 levels in red.
    EXPECT_LT(top.r, horizon.r - 20.0f);
    ASSERT_TRUE(Shoot("pool", {28.5f, 5.2f, 24.5f}, {34.0f, 2.0f, 31.0f}));
    ASSERT_TRUE(Shoot("corner", {28.6f, 4.4f, 4.2f}, {31.5f, 3.0f, 7.0f}));
}

} // namespace
