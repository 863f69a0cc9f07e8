/*
 * Checks pictures and textures by way of real files: pixels are saved as PNG in the temp
 * directory, read back, and the file is removed before the result is checked. Input that can't be
 * a picture must give a result that tests false. The texture test then covers the version counter
 * that rises when a texture's image is opened for editing.
 */
#include "engine/render/Image.h"

#include "engine/render/Texture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace engine {
namespace {

// Names are fixed, not unique per run, so each test uses its own and removes what it wrote.
std::filesystem::path TempFile(const char* name) {
    return std::filesystem::temp_directory_path() / (std::string("quarrion-render-") + name);
}

TEST(Image, PngRoundTripKeepsPixelsAndOrientation) {
    Image img(3, 2, {10, 20, 30, 255});
    img.Set(0, 0, {255, 0, 0, 255}); // top-left
    img.Set(2, 1, {0, 0, 255, 128}); // bottom-right
    const auto path = TempFile("roundtrip.png");
    ASSERT_TRUE(img.SavePng(path));
    const auto back = Image::Load(path);
    std::filesystem::remove(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Width(), 3);
    EXPECT_EQ(back->Height(), 2);
    EXPECT_EQ(back->Pixels(), img.Pixels());

    Image flipped = img;
    flipped.FlipRows();
    // With two rows, FlipRows sends y to 1 - y and leaves x alone: the red pixel goes from (0, 0)
    // to (0, 1).
    EXPECT_EQ(flipped.At(0, 1), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(flipped.At(2, 0), glm::u8vec4(0, 0, 255, 128));
}

TEST(Image, BadInputIsRefusedWithoutCrashing) {
    const std::byte garbage[] = {std::byte{0x89}, std::byte{'P'}, std::byte{'N'}, std::byte{'G'},
                                 std::byte{0}};
    EXPECT_FALSE(Image::Decode(garbage));
    EXPECT_FALSE(Image::Decode({}));
    EXPECT_FALSE(Image::Load(TempFile("does-not-exist.png")));
    // Four bytes a pixel make 2 x 2 x 4 = 16, so 15 is one short.
    EXPECT_FALSE(Image::FromPixels(2, 2, std::vector<std::uint8_t>(15)));
    EXPECT_FALSE(Image::FromPixels(-1, 2, {}));
    EXPECT_TRUE(Image(0, 5).Empty());
    EXPECT_EQ(Image(1, 1).At(5, 5), glm::u8vec4(0)) << "reads outside the picture are blank";

    // A PNG header that claims an enormous picture is refused before decoding.
    Image small(1, 1);
    const auto path = TempFile("huge.png");
    ASSERT_TRUE(small.SavePng(path));
    std::vector<char> bytes;
    {
        // The inner scope closes the stream before the remove, which some platforms refuse while a
        // file is open.
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::filesystem::remove(path);
    ASSERT_GT(bytes.size(), 24u);
    // Width is stored big-endian in bytes 16 to 19, so 00 00 00 01 becomes 7f 00 00 01, over two
    // thousand million pixels.
    bytes[16] = 0x7f; // IHDR width, most significant byte
    EXPECT_FALSE(Image::Decode(std::as_bytes(std::span(bytes))));
}

TEST(Texture, FromPixelsAndFile) {
    EXPECT_FALSE(Texture::FromPixels(4, 4, std::vector<std::uint8_t>(3)));
    auto tex = Texture::FromPixels(2, 1, {1, 2, 3, 4, 5, 6, 7, 8}, {TextureFilter::Nearest});
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->Width(), 2);
    EXPECT_EQ(tex->Options().filter, TextureFilter::Nearest);
    const auto v = tex->Version();
    tex->EditImage().Set(0, 0, {9, 9, 9, 9});
    EXPECT_GT(tex->Version(), v) << "edits must reach the GPU copy";

    const auto path = TempFile("atlas.png");
    ASSERT_TRUE(tex->GetImage().SavePng(path));
    auto loaded = Texture::Load(path);
    std::filesystem::remove(path);
    ASSERT_TRUE(loaded);
    // The name is the file name without its extension, prefix from TempFile included.
    EXPECT_EQ(loaded->name, "quarrion-render-atlas");
    EXPECT_EQ(loaded->GetImage().At(0, 0), glm::u8vec4(9, 9, 9, 9));
    EXPECT_FALSE(Texture::Load(TempFile("missing.png")));
}

} // namespace
} // namespace engine
