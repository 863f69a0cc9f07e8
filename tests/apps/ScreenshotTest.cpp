// `quarrion --screenshot FILE --frames N` under a display: the picture shows the lobby over its arena.

#include "engine/render/Image.h"
#include "tests/apps/ChildProcess.h"

#include <gtest/gtest.h>
#include <set>

using namespace std::chrono_literals;

namespace {

TEST(GameScreenshot, TheLobbyShowsItsArenaUnderTheSky) {
    const auto scratch = testing_support::MakeScratchFolder("screenshot");
    const auto file = scratch / "frame.png";
    // A first run gives consent, so the screenshot run goes straight to the lobby.
    const auto first = testing_support::Run(
        QUARRION_GAME_BINARY,
        {"--headless", "--mode", "FreePlay", "--seconds", "0.5", "--data-dir", (scratch / "data").string()},
        scratch, 60s);
    ASSERT_EQ(first.status, 0) << first.output;
    const auto result =
        testing_support::Run(QUARRION_GAME_BINARY,
                             {"--screenshot", file.string(), "--frames", "150", "--width", "640", "--height",
                              "360", "--data-dir", (scratch / "data").string()},
                             scratch, 150s);
    ASSERT_EQ(result.status, 0) << result.output;
    auto image = engine::Image::Load(file);
    ASSERT_TRUE(image.has_value()) << result.output;
    ASSERT_EQ(image->Width(), 640);
    ASSERT_EQ(image->Height(), 360);

    // Sky: a light blue shows between the menus. Blocks: the lower half holds many distinct colours.
    int skyLike = 0;
    for (int y = 0; y < image->Height(); y += 2)
        for (int x = 0; x < image->Width(); x += 2) {
            const auto p = image->At(x, y);
            if (p.b > p.r + 20 && p.b > 170)
                ++skyLike;
        }
    EXPECT_GT(skyLike, image->Width() * image->Height() / 4 / 20);
    std::set<int> colours;
    for (int y = image->Height() / 2; y < image->Height(); y += 3)
        for (int x = 0; x < image->Width(); x += 3) {
            const auto p = image->At(x, y);
            colours.insert((p.r / 32) << 6 | (p.g / 32) << 3 | (p.b / 32));
        }
    EXPECT_GE(colours.size(), 8u);
    std::filesystem::remove_all(scratch);
}

} // namespace
