// Draws the Quarry from its overview camera in a real window (under Xvfb in the test run) and keeps
// the picture as QuarryOverview.png in the build folder.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/render/Window.h"
#include "game/blocks/ArenaFile.h"
#include "game/blocks/BlockDataReader.h"
#include "game/blocks/BlockWorldBuilder.h"

#include <filesystem>
#include <gtest/gtest.h>

TEST(QuarryRender, OverviewShowsTheArena) {
    auto window =
        engine::Window::Create({.title = "Quarry", .width = 640, .height = 360, .resizable = false});
    ASSERT_TRUE(window) << "no GL 3.3 window could be opened";
    auto gl = engine::GlRenderer::Create(*window);
    ASSERT_TRUE(gl);
    {
        // The inner scope destroys the render subsystem and the engine before the renderer and the
        // window they draw with.
        engine::Engine engine;
        engine::RenderSubsystem render(engine, *gl);
        std::string error;
        const auto blocks = game::BlockDataReader::LoadDefault(error);
        ASSERT_TRUE(blocks) << error;
        const auto loaded =
            game::ArenaFile::Load(std::string(QUARRION_ASSETS_DIR) + "/Arenas/TestArena.txt", *blocks);
        ASSERT_TRUE(loaded.arena);
        const auto& arena = *loaded.arena;
        game::BlockWorldBuilder::Build(arena, *blocks, nullptr, game::BlockWorldBuilder::MakeMaterials());

        auto camera = engine::CreateGameObject("Overview");
        camera->SetTag("MainCamera");
        auto& cam = camera->AddComponent<engine::Camera>();
        // Comes back as about (255, 0, 255), which the sky test below looks for; changing it means
        // changing those limits.
        cam.backgroundColor = {1, 0, 1, 1}; // a sky colour no block has
        camera->GetTransform().SetPosition(arena.overviewCamera.position);
        // The position must be set first, because the direction to the target is worked out from
        // it.
        camera->GetTransform().LookAt(arena.overviewCamera.target);
        auto sun = engine::CreateGameObject("Sun");
        sun->AddComponent<engine::Light>();
        sun->GetTransform().SetEulerAngles({50, 30, 0});

        const std::filesystem::path shot = std::filesystem::absolute("QuarryOverview.png");
        // A picture left by an earlier run must not pass for this one. Removing a file that does
        // not exist is no error.
        std::filesystem::remove(shot);
        // The request has to come before the frames that fulfil it, and its result is checked
        // after they have run.
        render.RequestScreenshot(shot, 2);
        for (int i = 0; i < 3; ++i)
            engine.Frame(0.02);
        ASSERT_TRUE(render.Screenshot() && render.Screenshot()->Succeeded());

        const auto pixels = gl->ReadPixels();
        ASSERT_TRUE(pixels);
        int sky = 0, green = 0, total = 0;
        // Sampling every fourth pixel both ways gives 160 x 90 = 14400 samples at 640 x 360, so
        // sky must stay under 7200 and green must exceed 1440.
        for (int y = 0; y < pixels->Height(); y += 4)
            for (int x = 0; x < pixels->Width(); x += 4) {
                const auto p = pixels->At(x, y);
                ++total;
                sky += p.r > 240 && p.g < 15 && p.b > 240;
                // Green must lead red and blue by more than 20, so grey stone or white does not
                // count, however bright.
                green += p.g > p.r + 20 && p.g > p.b + 20;
            }
        EXPECT_LT(sky, total / 2) << "the camera should look down into the arena";
        EXPECT_GT(green, total / 10) << "the grass floor should fill much of the view";
    }
}
