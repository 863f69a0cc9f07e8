/*
 * Checks that references held in a component's fields can name the objects they point at after
 * those fields, and can find the objects again from the stored names. The Tools fixture builds a
 * scene whose HudMenus mixes bound references, a list, a nested record and plain fields.
 * DeclareFields fixes the order in which DataTypes::FieldsOf presents them, and the expected
 * report lines follow that order. Tests that load by name finish renaming or adding objects first,
 * then call Reinitialize on the collector, then load.
 */
#include "game/binding/DataTypes.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/ObjectTreeSerializer.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "game/binding/ButtonString.h"
#include "game/binding/CollectorScript.h"
#include "game/binding/GameObjectString.h"
#include "game/binding/ImageString.h"

#include <gtest/gtest.h>

using engine::GameObject;
using game::DataTypes;
using game::NamedReferenceWalker;

namespace {

// List element with one named reference and one plain field, so each slot adds two lines to the
// rename report.
struct WeaponSlot {
    game::ImageString icon;
    int ammo = 0;
    void DeclareFields(engine::FieldVisitor& v) {
        v.Field("icon", icon);
        v.Field("ammo", ammo);
    }
};

// Serves both as a nested record inside HudMenus and as a record of its own in the parent-scoped
// test. Moving m_root below m_resumeButton would change the order of the reported lines there.
struct PausePanel {
    game::GameObjectString m_root;
    game::ButtonString m_resumeButton;
    void DeclareFields(engine::FieldVisitor& v) {
        v.Field("m_root", m_root);
        v.Field("m_resumeButton", m_resumeButton);
    }
};

class HudMenus : public engine::Component {
public:
    game::ButtonString m_quitButton;
    game::ImageString _healthBar;
    std::vector<WeaponSlot> slots;
    PausePanel pause;
    int counter = 0;
    engine::Handle<GameObject> nothing;
    // SetUp leaves its Value unset: renaming must then add no line for it and leave its stored
    // name empty.
    game::ButtonString m_unboundButton;

    void DeclareFields(engine::FieldVisitor& v) override {
        v.Field("m_quitButton", m_quitButton);
        v.Field("_healthBar", _healthBar);
        v.Field("slots", slots);
        v.Field("pause", pause);
        v.Field("counter", counter);
        v.Field("nothing", nothing);
        v.Field("m_unboundButton", m_unboundButton);
    }
};

class Tools : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* canvas = Make("Canvas");
        quit = Make("Button A", canvas);
        health = Make("Image", canvas);
        root = Make("Pause", canvas);
        resume = Make("Button B", root);
        hud = &Make("Hud", canvas)->AddComponent<HudMenus>();
        // Value holds a handle to the Button component, not to its object, while the rename acts
        // on the object that carries the component.
        hud->m_quitButton.Value = quit->AddComponent<engine::Button>().GetHandleAs<engine::Button>();
        hud->_healthBar.Value = health->AddComponent<engine::UiImage>().GetHandleAs<engine::UiImage>();
        hud->pause.m_root.Value = root->GetHandle();
        hud->pause.m_resumeButton.Value =
            resume->AddComponent<engine::Button>().GetHandleAs<engine::Button>();
        // The three icons and the health object all start out as "Image", so distinct names after
        // a rename can come only from the field name and the list index.
        for (int i = 0; i < 3; ++i) {
            icons.push_back(Make("Image", canvas));
            hud->slots.push_back({});
            hud->slots.back().icon.Value =
                icons.back()->AddComponent<engine::UiImage>().GetHandleAs<engine::UiImage>();
        }
        collector = &Make("Services")->AddComponent<game::CollectorScript>();
    }

    // Without a parent the object is created at the top level. The raw pointer does not own the
    // object and must not be used after the object is destroyed.
    GameObject* Make(std::string name, GameObject* parent = nullptr) {
        return engine::CreateGameObject(std::move(name),
                                        parent != nullptr ? &parent->GetTransform() : nullptr)
            .Get();
    }

    engine::Engine engine;
    GameObject* quit = nullptr;
    GameObject* health = nullptr;
    GameObject* root = nullptr;
    GameObject* resume = nullptr;
    std::vector<GameObject*> icons;
    HudMenus* hud = nullptr;
    game::CollectorScript* collector = nullptr;
};

} // namespace

// The table pins the naming rule: strip the prefix, raise the first letter, append the suffix.
// Both "m_" of "m_m_title" go, but "__deep" loses just one underscore, and the one left has no
// upper case. "m_" leaves nothing, so the name is the suffix alone.
TEST(ObjectNames, FollowTheFieldNames) {
    const struct {
        const char* field;
        const char* suffix;
        const char* name;
    } cases[] = {
        {"m_quitButton", "", "QuitButton"}, {"icon", " (2)", "Icon (2)"}, {"_healthBar", "", "HealthBar"},
        {"m_m_title", "", "Title"},         {"__deep", "", "_deep"},      {"m_", " (0)", " (0)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NamedReferenceWalker::ObjectNameFor(c.field, c.suffix), c.name) << c.field;
}

TEST_F(Tools, RenamingNamesEveryBoundObjectAfterItsFieldAndReportsEachField) {
    const auto lines = DataTypes::RenameObjectsLikeScriptNames(DataTypes::FieldsOf(*hud));
    EXPECT_EQ(quit->GetName(), "QuitButton");
    EXPECT_EQ(health->GetName(), "HealthBar");
    EXPECT_EQ(icons[0]->GetName(), "Icon (0)");
    EXPECT_EQ(icons[2]->GetName(), "Icon (2)");
    EXPECT_EQ(root->GetName(), "Root");
    EXPECT_EQ(resume->GetName(), "ResumeButton");
    // The reference's stored name changes together with the object's name, so the two agree and a
    // later load can look for it.
    EXPECT_EQ(hud->slots[1].icon.m_nameOfObject, "Icon (1)");
    EXPECT_EQ(hud->m_quitButton.m_nameOfObject, "QuitButton");
    // A list or nested record puts its own line before the lines of its contents. The int inside
    // each slot is reported between the icons, and the last two lines come from counter and
    // nothing.
    const std::vector<std::string> expected = {
        "QuitButton",
        "HealthBar",
        "ListExtraction slots",
        "Icon (0)",
        "int IgnoredRename",
        "Icon (1)",
        "int IgnoredRename",
        "Icon (2)",
        "int IgnoredRename",
        "SerializableClassExtraction pause",
        "Root",
        "ResumeButton",
        "int IgnoredRename",
        "??? IgnoredRename",
    };
    EXPECT_EQ(lines, expected); // the unbound button is skipped
    EXPECT_TRUE(hud->m_unboundButton.m_nameOfObject.empty());
}

TEST_F(Tools, SavedNamesBindAgainByName) {
    DataTypes::RenameObjectsLikeScriptNames(DataTypes::FieldsOf(*hud));
    const auto saved = DataTypes::GetNamesAll(DataTypes::FieldsOf(*hud));
    EXPECT_EQ(saved.front(), "m_quitButton SaveName");
    // Save lines carry the field name with its list index, "icon (2)", not the object's new name
    // "Icon (2)".
    EXPECT_NE(std::find(saved.begin(), saved.end(), "icon (2) SaveName"), saved.end());
    EXPECT_NE(std::find(saved.begin(), saved.end(), "int IgnoredSave"), saved.end());

    // A fresh record with only the names, as authored data would hold them.
    HudMenus copy;
    copy.m_quitButton.m_nameOfObject = hud->m_quitButton.m_nameOfObject;
    copy.pause.m_root.m_nameOfObject = "Root";
    copy.slots.resize(3);
    for (int i = 0; i < 3; ++i)
        copy.slots[static_cast<std::size_t>(i)].icon.m_nameOfObject = "Icon (" + std::to_string(i) + ")";
    // The objects got their new names after the collector was created. Keep this call after the
    // rename and before the load, which looks for the new names.
    collector->Reinitialize();
    const auto loaded = DataTypes::FindByNamesAll(DataTypes::FieldsOf(copy));
    EXPECT_EQ(loaded.front(), "m_quitButton LoadByName");
    EXPECT_EQ(copy.m_quitButton.gameObject(), quit);
    EXPECT_EQ(copy.pause.m_root.gameObject(), root);
    // Three slots differ only in their index, so this shows that "Icon (2)" leads to the third
    // object and not just to some icon.
    EXPECT_EQ(copy.slots[2].icon.gameObject(), icons[2]);
    EXPECT_EQ(copy.pause.m_resumeButton.gameObject(), nullptr); // no name, nothing bound
}

// Two buttons are both called "Close", so the name alone cannot decide between them and the scope
// has to. An empty last argument makes the first one, "Menu", the scope; a given one, "Shop", is
// used in its place.
TEST_F(Tools, ParentScopedLoadDefaultsToTheComponentName) {
    GameObject* shop = Make("Shop");
    GameObject* shopClose = Make("Close", shop);
    shopClose->AddComponent<engine::Button>();
    GameObject* menu = Make("Menu");
    // This button sits under Frame, two levels below Menu, so the scoped search has to go deeper
    // than direct children.
    GameObject* menuClose = Make("Close", Make("Frame", menu));
    menuClose->AddComponent<engine::Button>();
    collector->Reinitialize();

    PausePanel panel;
    panel.m_resumeButton.m_nameOfObject = "Close";
    DataTypes::FindByParentNamesChildren("Menu", DataTypes::FieldsOf(panel), "");
    EXPECT_EQ(panel.m_resumeButton.gameObject(), menuClose);

    PausePanel rooted;
    rooted.m_resumeButton.m_nameOfObject = "Close";
    rooted.m_root.m_nameOfObject = "Close";
    // The scene has no object called "Panel", so finding the Shop button proves that the last
    // argument was used.
    const auto lines = DataTypes::FindByRootNamesChildren("Panel", DataTypes::FieldsOf(rooted), "Shop");
    EXPECT_EQ(rooted.m_resumeButton.gameObject(), shopClose);
    // A GameObjectString binds the object itself, so it can share the name "Close" with the button
    // reference and reach the same object.
    EXPECT_EQ(rooted.m_root.gameObject(), shopClose);
    EXPECT_EQ(lines, (std::vector<std::string>{"m_root LoadByName", "m_resumeButton LoadByName"}));
}

TEST_F(Tools, NamedReferencesTravelThroughTemplatesAsPlainFields) {
    // Done before saving and instantiating, which have to write this component type and create it
    // again.
    engine::ComponentRegistry::Instance().Register<HudMenus>("BindingTestHudMenus");
    GameObject& panel = *Make("Panel");
    GameObject& close = *Make("Close", &panel);
    auto& menus = panel.AddComponent<HudMenus>();
    menus.m_quitButton.m_nameOfObject = "Close";
    // The target is a child inside the saved tree, so the copy's reference must be moved to the
    // copied child instead of keeping the original handle.
    menus.m_quitButton.Value = close.AddComponent<engine::Button>().GetHandleAs<engine::Button>();
    // This slot has a name but no bound image, which checks that a name survives the trip on its
    // own.
    menus.slots.resize(1);
    menus.slots[0].icon.m_nameOfObject = "Icon (0)";

    const nlohmann::json saved = engine::ObjectTreeSerializer::SaveTree(panel);
    const auto& fields = saved["components"][0]["fields"];
    EXPECT_EQ(fields["m_quitButton"]["m_nameOfObject"], "Close");
    EXPECT_EQ(fields["slots"][0]["icon"]["m_nameOfObject"], "Icon (0)");

    GameObject* copy = engine::Instantiate(engine::Template::FromJson(saved)).Get();
    ASSERT_NE(copy, nullptr);
    auto* copied = copy->GetComponent<HudMenus>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->m_quitButton.m_nameOfObject, "Close");
    ASSERT_NE(copied->m_quitButton.gameObject(), nullptr);
    EXPECT_NE(copied->m_quitButton.gameObject(), &close); // the copy's own button
    // The parent check places the bound button inside the new tree; being different from the
    // original would not prove that by itself.
    EXPECT_EQ(copied->m_quitButton.gameObject()->GetTransform().GetParent(), &copy->GetTransform());
    EXPECT_EQ(copied->slots[0].icon.m_nameOfObject, "Icon (0)");
}
