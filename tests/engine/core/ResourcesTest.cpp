/*
 * Checks which resource names are accepted and how a name is resolved to a file. The fixture fills
 * two temporary root folders and gives both to one Resources object, so the tests can see which
 * root wins, that parsed JSON is shared between calls, and that bad names or content give an empty
 * result.
 */
#include "engine/core/Resources.h"

#include "TempDir.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(Resources, NamesThatCouldLeaveTheRootsAreRefused) {
    struct Case {
        const char* name;
        bool valid;
    };
    const Case cases[] = {
        {"GameSettings", true},
        {"Prefabs/Character", true},
        {"a.b/c..d", true},
        {"", false},
        {"/etc/passwd", false},
        {"../secret", false},
        {"Prefabs/../../x", false},
        {"a//b", false},
        {"./a", false},
        {"a/.", false},
        {"a\\b", false},
        {"Prefabs/", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Resources::IsValidName(c.name), c.valid) << c.name;
    // The explicit length of 3 keeps the null and the "b" in the view; built from the pointer
    // alone, it would stop at "a".
    EXPECT_FALSE(Resources::IsValidName(std::string_view("a\0b", 3)));
}

class ResourceRoots : public ::testing::Test {
protected:
    void SetUp() override {
        log::SetSink([](log::Level, std::string_view, std::string_view) {});
        first.Write("Settings.json", R"({"from": "first"})");
        second.Write("Settings.json", R"({"from": "second"})");
        second.Write("Localization.txt", "hello");
        second.Write("Broken.json", "{\"a\": ");
        // The brackets balance, so this is well-formed JSON and its depth of 1000 is the one
        // reason to refuse it.
        second.Write("Deep.json", std::string(1000, '[') + std::string(1000, ']'));
        resources.SetRoots({first.Path(), second.Path()});
    }
    void TearDown() override { log::SetSink({}); }
    coretest::TempDir first, second, outside;
    Resources resources;
};

TEST_F(ResourceRoots, RootsAreSearchedInOrderWithTheUsualExtensions) {
    auto settings = resources.LoadJson("Settings");
    ASSERT_TRUE(settings);
    EXPECT_EQ((*settings)["from"], "first");
    EXPECT_EQ(resources.LoadText("Localization"), "hello");
    EXPECT_EQ(resources.LoadJson("Settings").get(), settings.get()) << "parsed once, then cached";
    auto bytes = resources.LoadBytes("Localization", {".txt"});
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), 5u);
}

TEST_F(ResourceRoots, MissingBrokenOrHostileResourcesGiveNothing) {
    EXPECT_FALSE(resources.LoadText("Nope"));
    EXPECT_FALSE(resources.LoadJson("Broken"));
    EXPECT_FALSE(resources.LoadJson("Deep")) << "nesting is bounded before parsing";
    // The temporary folders are siblings, so this path would reach the real Localization.txt if
    // ".." were followed; the refusal is not just a missing file.
    EXPECT_FALSE(resources.LoadText("../" + second.Path().filename().string() + "/Localization"));

    // A link inside a root that leads outside it is not followed.
    outside.Write("secret.txt", "secret");
    std::filesystem::create_symlink(outside.Path() / "secret.txt", second.Path() / "leak.txt");
    EXPECT_FALSE(resources.LoadText("leak"));
}

} // namespace
