// `quarrion --screenshot FILE --frames N` under a display: the picture shows the arena.

#include "engine/render/Image.h"
#include "tests/apps/ChildProcess.h"

#include <gtest/gtest.h>
#include <set>

using namespace std::chrono_literals;

namespace {

TEST(GameScreenshot, FrameNShowsSkyAndSeveralBlockColours) {
    const auto scratch = testing_support::MakeScratchFolder("screenshot");
    const auto file = scratch / "frame.png";
    const auto result =
        testing_support::Run(QUARRION_GAME_BINARY,
                             {"--screenshot", file.string(), "--frames", "20", "--width", "640", "--height",
                              "360", "--data-dir", (scratch / "data").string()},
                             scratch, 150s);
    ASSERT_EQ(result.status, 0) << result.output;
    auto image = engine::Image::Load(file);
    ASSERT_TRUE(image.has_value()) << result.output;
    ASSERT_EQ(image->Width(), 640);
    ASSERT_EQ(image->Height(), 360);

    // Sky: the top rows are mostly a light blue. Blocks: the lower half holds many distinct colours.
    int skyLike = 0;
    for (int x = 0; x < image->Width(); ++x) {
        const auto p = image->At(x, 2);
        if (p.b > p.r && p.b > 150)
            ++skyLike;
    }
    EXPECT_GT(skyLike, image->Width() / 2);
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
