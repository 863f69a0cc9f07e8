/*
 * Paints the interface's pictures and one icon per catalogue request, then checks the pixels
 * themselves and not stored reference images. The catalogue test reads the project's real assets,
 * so adding or removing data there can change its results. Other tests compare the outlines of the
 * weapon types, read back what PictureWriter puts on disk, and paint twice to compare the bytes. A
 * pixel counts as covered when its alpha is above one half.
 */
#include "Catalogue.h"
#include "InterfacePictures.h"
#include "ItemIcons.h"
#include "PictureWriter.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <stb_image.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Uses EXPECT because googletest's ASSERT macros need a function that returns void. A failed read
// therefore still returns, and the caller's check on the number of requests stops the test.
std::vector<uiart::IconRequest> CatalogueRequests() {
    std::string error;
    std::vector<std::string> warnings;
    auto requests = uiart::ReadCatalogue(fs::path(QUARRION_ASSETS_DIR) / "Resources", error, warnings);
    EXPECT_EQ(error, "");
    EXPECT_TRUE(warnings.empty());
    return requests;
}

// The tolerance lets a channel differ by one 8-bit step, 1/255, but not by two.
bool Near(const uiart::Color& a, const uiart::Color& b) {
    const float tolerance = 1.5f / 255.0f;
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

int OpaquePixels(const uiart::Canvas& c) {
    int n = 0;
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x)
            n += c.At(x, y).a > 0.5f;
    return n;
}

TEST(UiArtPictures, SlicedPicturesStretchOnlyWhereTheirBordersSay) {
    int sliced = 0;
    for (const auto& picture : uiart::PaintInterfacePictures()) {
        if (!picture.border)
            continue;
        ++sliced;
        const auto [l, t, r, b] = *picture.border;
        const uiart::Canvas& c = picture.canvas;
        // At least one column and one row must remain between the borders, since the first of them
        // is the reference for the loops below. With width 32 and side borders of 12, columns 13
        // to 19 are compared with column 12.
        ASSERT_GT(c.Width() - l - r, 0) << picture.name;
        ASSERT_GT(c.Height() - t - b, 0) << picture.name;
        // Stretched sideways: every row is the same across the middle columns.
        for (int y = 0; y < c.Height(); ++y)
            for (int x = l + 1; x < c.Width() - r; ++x)
                ASSERT_TRUE(Near(c.At(x, y), c.At(l, y))) << picture.name << " at " << x << "," << y;
        // Stretched upwards: the shape (alpha) does not change down the middle rows; only the
        // gradient's colour may.
        for (int x = 0; x < c.Width(); ++x)
            for (int y = t + 1; y < c.Height() - b; ++y)
                ASSERT_NEAR(c.At(x, y).a, c.At(x, t).a, 1.5f / 255.0f)
                    << picture.name << " at " << x << "," << y;
    }
    // Without a minimum, the test would pass even if no picture had a border.
    EXPECT_GE(sliced, 10);
}

TEST(UiArtPictures, EveryCataloguePictureIsOneOfItsOwn) {
    const auto requests = CatalogueRequests();
    ASSERT_GE(requests.size(), 60u);
    // Keyed by the pixel bytes, so two requests that paint the same image collide. emplace then
    // returns the entry already there, and the message can name both pictures.
    std::map<std::vector<std::uint8_t>, std::string> seen;
    int icons = 0, maps = 0, scopes = 0;
    for (const auto& request : requests) {
        EXPECT_NE(request.kind, uiart::IconKind::Other) << request.name;
        const uiart::Picture picture = uiart::PaintItemIcon(request);
        const uiart::Canvas& c = picture.canvas;
        const auto [it, fresh] = seen.emplace(c.ToRgba8(), request.name);
        EXPECT_TRUE(fresh) << request.name << " looks exactly like " << it->second;
        // Maps fill their whole rectangle and are wider than high, so the margin checks for icons
        // further down would fail on them.
        if (request.kind == uiart::IconKind::MapPreview || request.kind == uiart::IconKind::MapLoading) {
            ++maps;
            EXPECT_EQ(OpaquePixels(c), c.Width() * c.Height()) << request.name << " has holes";
            EXPECT_GT(c.Width(), c.Height());
            continue;
        }
        // A scope is the reverse of an icon, solid at the corner and clear towards the middle, so
        // it too skips the icon checks.
        if (request.kind == uiart::IconKind::Scope) {
            ++scopes;
            EXPECT_EQ(c.At(0, 0).a, 1.0f) << "the scope hides what is outside its lens";
            EXPECT_LT(c.At(c.Width() / 3, c.Height() / 3).a, 0.05f) << "and shows what is inside";
            continue;
        }
        ++icons;
        EXPECT_EQ(c.Width(), uiart::kIconSize);
        float edge = 0.0f; // nothing is cut off by the picture's edge
        // One index walks all four sides, which relies on icons being square.
        for (int i = 0; i < c.Width(); ++i)
            edge = std::max(
                {edge, c.At(i, 0).a, c.At(i, c.Height() - 1).a, c.At(0, i).a, c.At(c.Width() - 1, i).a});
        EXPECT_LT(edge, 0.05f) << request.name << " touches the edge of its picture";
        // More than a twelfth must be covered: for a picture 120 on a side, over 1200 of its 14400
        // pixels.
        EXPECT_GT(OpaquePixels(c), c.Width() * c.Height() / 12) << request.name << " is nearly empty";
    }
    EXPECT_GE(icons, 60);
    EXPECT_GE(maps, 2);
    EXPECT_EQ(scopes, 1); // every sniper rifle names the same scope
}

TEST(UiArtPictures, WeaponTypesHaveDifferentShapes) {
    // Silhouettes, not only colours, tell the types apart.
    std::vector<std::vector<bool>> masks;
    for (const char* type : {"Melee", "Pistols", "AssaultRifle", "SniperRifle", "RocketLauncher"}) {
        // The id "x" contains none of the words that select a special shape, so the knife and the
        // single-tube launcher are compared. The tiers keep their defaults.
        uiart::IconRequest request{
            .name = "Sprites/Icons/x", .id = "x", .kind = uiart::IconKind::Weapon, .type = type};
        const auto picture = uiart::PaintItemIcon(request);
        std::vector<bool> mask;
        for (int y = 0; y < picture.canvas.Height(); ++y)
            for (int x = 0; x < picture.canvas.Width(); ++x)
                mask.push_back(picture.canvas.At(x, y).a > 0.5f);
        masks.push_back(std::move(mask));
    }
    for (std::size_t a = 0; a < masks.size(); ++a)
        for (std::size_t b = a + 1; b < masks.size(); ++b) {
            // Measures overlap as shared pixels over pixels covered by either mask: 300 of 500
            // gives 0.6 and passes, 450 of 500 gives 0.9 and fails. The counts are cast because
            // integer division would give 0.
            int both = 0, either = 0;
            for (std::size_t i = 0; i < masks[a].size(); ++i) {
                both += masks[a][i] && masks[b][i];
                either += masks[a][i] || masks[b][i];
            }
            EXPECT_LT(static_cast<float>(both) / static_cast<float>(either), 0.8f) << a << " and " << b;
        }
}

TEST(UiArtPictures, WriterLeavesPngsSidecarsAndAManifest) {
    const fs::path root = fs::temp_directory_path() / ("ui-art-out-" + std::to_string(::getpid()));
    fs::remove_all(root);
    uiart::PictureWriter writer(root);
    std::string error;
    const auto pictures = uiart::PaintInterfacePictures();
    for (const auto& picture : pictures)
        ASSERT_TRUE(writer.Write(picture, error)) << error;
    ASSERT_TRUE(writer.WriteManifest(error)) << error;

    for (const auto& picture : pictures) {
        // Asking stb_image for 4 channels changes only the returned pixels; channels still reports
        // what the file holds, so the check below proves that alpha was saved.
        int w = 0, h = 0, channels = 0;
        const std::string png = (root / (picture.name + ".png")).string();
        unsigned char* pixels = stbi_load(png.c_str(), &w, &h, &channels, 4);
        ASSERT_NE(pixels, nullptr) << png;
        EXPECT_EQ(w, picture.canvas.Width());
        EXPECT_EQ(h, picture.canvas.Height());
        EXPECT_EQ(channels, 4);
        stbi_image_free(pixels);
        const fs::path sidecar = root / (picture.name + ".json");
        // Checks both ways: a bordered picture must have a sidecar, and one without a border must
        // not.
        EXPECT_EQ(fs::exists(sidecar), picture.border.has_value()) << sidecar;
        if (picture.border) {
            const auto json = nlohmann::json::parse(std::ifstream(sidecar));
            EXPECT_EQ(json.at("border").get<std::vector<int>>(),
                      std::vector<int>(picture.border->begin(), picture.border->end()));
        }
    }
    const auto manifest = nlohmann::json::parse(std::ifstream(uiart::PictureWriter::ManifestPath(root)));
    // The manifest holds one entry per picture written, and its first entry is the first one
    // written.
    EXPECT_EQ(manifest.at("pictures").size(), pictures.size());
    EXPECT_EQ(manifest["pictures"][0].at("name"), pictures[0].name);

    // An unwritable place is an error, not a silent success.
    fs::create_directories(root / "blocked");
    // A plain file named Sprites stops the writer from making a folder of that name, so the write
    // fails whatever the user's permissions.
    std::ofstream(root / "blocked" / "Sprites") << "a file where a folder should be";
    uiart::PictureWriter blocked(root / "blocked");
    EXPECT_FALSE(blocked.Write(pictures[0], error));
    EXPECT_NE(error.find("Sprites"), std::string::npos);
    fs::remove_all(root);
}

// Comparing bytes catches state carried over from one painting to the next. The size check comes
// first so that the shared index is valid for both lists.
TEST(UiArtPictures, PaintingIsRepeatable) {
    const auto first = uiart::PaintInterfacePictures();
    const auto second = uiart::PaintInterfacePictures();
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(first[i].canvas.ToRgba8(), second[i].canvas.ToRgba8()) << first[i].name;
}

} // namespace
