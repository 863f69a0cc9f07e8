/*
 * Checks that a tree of objects survives the way from JSON document to Template to live objects
 * and back. The test components list their fields in DeclareFields, documents built by Object and
 * CharacterDocument fill them, and Instantiate copies either a template or a live object.
 * References get the closest look: a document names them by path, and in a copy they must point at
 * that copy's own objects. The fixture collects log lines, so a test can tell a full load from one
 * that skipped something.
 */
#include "engine/core/Template.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectTreeSerializer.h"

#include <cstdint>
#include <gtest/gtest.h>

using namespace engine;
using nlohmann::json;

namespace tpltest {

// Documents store the number, so the order of the names matters: the 2 in CharacterDocument is
// Red.
enum class Team { None, Blue, Red };

// Health and Weapon hold handles to each other, so one of them has to be declared ahead.
class Weapon;

// Has a field for each kind of value the tests send through a document: numbers, text, an enum,
// vectors, lists, a resource and references to objects and components. The defaults matter too,
// since a field that cannot be read must keep its own.
class Health : public Component {
public:
    int max = 100;
    float regen = 0.5f;
    double ratio = 0.25;
    bool shielded = false;
    std::string label;
    Team team = Team::None;
    std::uint8_t level = 0;
    glm::vec3 offset{0.0f};
    glm::quat facing{1.0f, 0.0f, 0.0f, 0.0f};
    std::vector<glm::vec3> points;
    std::vector<Team> allies;
    ResourceRef icon;
    Handle<GameObject> head;
    std::vector<Handle<GameObject>> limbs;
    Handle<Weapon> weapon;
    // Not listed in DeclareFields, so it is neither loaded nor saved; -1 means that Awake has not
    // run.
    int maxSeenAtAwake = -1;

    void DeclareFields(FieldVisitor& v) override;

protected:
    void Awake() override { maxSeenAtAwake = max; }
};

class Weapon : public Component {
public:
    int ammo = 0;
    Handle<Health> holder;
    void DeclareFields(FieldVisitor& v) override {
        v.Field("ammo", ammo);
        v.Field("holder", holder);
    }
};

// Defined down here so that Weapon is a complete type when its handle is visited.
void Health::DeclareFields(FieldVisitor& v) {
    v.Field("max", max);
    v.Field("regen", regen);
    v.Field("ratio", ratio);
    v.Field("shielded", shielded);
    v.Field("label", label);
    v.Field("team", team);
    v.Field("level", level);
    v.Field("offset", offset);
    v.Field("facing", facing);
    v.Field("points", points);
    v.Field("allies", allies);
    v.Field("icon", icon);
    v.Field("head", head);
    v.Field("limbs", limbs);
    v.Field("weapon", weapon);
}

// Nested records, as menus and data records use them.
struct Slot {
    std::string label;
    int count = 0;
    Handle<GameObject> target;
    // Slot has no base class, so this overrides nothing; having a method of this name and
    // signature is what lets a visitor walk into the record.
    void DeclareFields(FieldVisitor& v) {
        v.Field("label", label);
        v.Field("count", count);
        v.Field("target", target);
    }
};

class Inventory : public Component {
public:
    Slot primary;
    std::vector<Slot> extras;
    void DeclareFields(FieldVisitor& v) override {
        v.Field("primary", primary);
        v.Field("extras", extras);
    }
};

QUARRION_REGISTER_COMPONENT(Health)
QUARRION_REGISTER_COMPONENT(Weapon)
QUARRION_REGISTER_COMPONENT(Inventory)

} // namespace tpltest

namespace {

using tpltest::Health;
using tpltest::Inventory;
using tpltest::Team;
using tpltest::Weapon;

// Writes out every key that SaveTree gives for an object, defaults included, because the
// round-trip tests compare whole documents and a key left out would count as a difference.
json Object(std::string name, json components = json::array(), json children = json::array()) {
    return {{"name", std::move(name)},
            {"active", true},
            {"layer", 0},
            {"tag", "Untagged"},
            {"transform",
             {{"position", {0.0, 0.0, 0.0}}, {"rotation", {0.0, 0.0, 0.0, 1.0}}, {"scale", {1.0, 1.0, 1.0}}}},
            {"components", std::move(components)},
            {"children", std::move(children)}};
}

// A character: Health on the root points at its head, its two arms (same name) and its weapon;
// the weapon points back at the Health.
json CharacterDocument() {
    // Paths start at the root of the tree, not at the object holding the component: the Gun's
    // holder "." is the Character. "#2" is the child at index 2, counted from 0, here the second
    // Arm; the name "Arm" finds the first one. A reference to a component gives its type beside
    // the path.
    json health = {{"type", "Health"},
                   {"enabled", true},
                   {"fields",
                    {{"max", 250},
                     {"regen", 0.1},
                     {"ratio", 0.3},
                     {"shielded", true},
                     {"label", "hero"},
                     {"team", 2},
                     {"level", 7},
                     {"offset", {1.5, -2.0, 0.25}},
                     {"facing", {0.0, 0.6, 0.0, 0.8}},
                     {"points", {{1.0, 2.0, 3.0}, {4.0, 5.0, 6.0}}},
                     {"allies", {1, 2}},
                     {"icon", "Icons/Hero"},
                     {"head", "Body/Head"},
                     {"limbs", {"Body/Arm", "Body/#2", "."}},
                     {"weapon", {{"object", "Body/#2/Gun"}, {"type", "Weapon"}}}}}};
    json weapon = {{"type", "Weapon"},
                   {"enabled", false},
                   {"fields", {{"ammo", 30}, {"holder", {{"object", "."}, {"type", "Health"}}}}}};
    json root = Object(
        "Character", json::array({health}),
        json::array({Object("Body", json::array(),
                            json::array({Object("Head"), Object("Arm"),
                                         Object("Arm", json::array(),
                                                json::array({Object("Gun", json::array({weapon}))}))}))}));
    // These values differ from the ones Object fills in, so a setting lost on the way shows up in
    // the comparison.
    root["layer"] = 9;
    root["tag"] = "Player";
    root["transform"]["position"] = {1.0, 2.0, 3.0};
    // Everything below Body, the Gun included, is inactive in the hierarchy as a result.
    root["children"][0]["active"] = false;
    return root;
}

class Templates : public ::testing::Test {
protected:
    void SetUp() override {
        log::SetSink(
            [this](log::Level, std::string_view, std::string_view line) { warnings.emplace_back(line); });
    }
    // The sink holds a pointer to this fixture, so it has to be replaced before the fixture is
    // destroyed.
    void TearDown() override { log::SetSink({}); }
    Engine engine;
    std::vector<std::string> warnings;
};

TEST_F(Templates, RoundTripIsLosslessAndReferencesPointIntoTheirOwnCopy) {
    const json doc = CharacterDocument();
    const Template tpl = Template::FromJson(doc);
    GameObject& a = *Instantiate(tpl);
    // A second copy of the same template shows whether references were resolved for each copy or
    // shared between them.
    GameObject& b = *Instantiate(tpl);

    // regen is a float, and 0.1f widened to double is about 0.10000000149. To equal the document's
    // 0.1, it must be saved in its short decimal form.
    EXPECT_EQ(ObjectTreeSerializer::SaveTree(a), doc) << ObjectTreeSerializer::SaveTree(a).dump(1);
    EXPECT_TRUE(warnings.empty()) << warnings.front();

    Health& h = *a.GetComponent<Health>();
    EXPECT_EQ(h.team, Team::Red);
    EXPECT_EQ(h.level, 7);
    EXPECT_EQ(h.maxSeenAtAwake, 250) << "fields are in place before Awake";
    Transform& body = *a.GetTransform().Find("Body");
    EXPECT_EQ(h.head.Get(), &body.Find("Head")->GetGameObject());
    ASSERT_EQ(h.limbs.size(), 3u);
    EXPECT_EQ(h.limbs[0].Get(), &body.GetChild(1)->GetGameObject());
    EXPECT_EQ(h.limbs[1].Get(), &body.GetChild(2)->GetGameObject()) << "the second of two same-named arms";
    EXPECT_EQ(h.limbs[2].Get(), &a);
    ASSERT_TRUE(h.weapon);
    EXPECT_EQ(&h.weapon->GetGameObject(), &body.GetChild(2)->GetChild(0)->GetGameObject());
    EXPECT_EQ(h.weapon->holder.Get(), &h);
    EXPECT_FALSE(h.weapon->IsEnabled());

    Health& hb = *b.GetComponent<Health>();
    // If the paths were resolved just once for the template, this would still be the head of the
    // first copy.
    EXPECT_TRUE(hb.head.Get()->GetTransform().IsChildOf(b.GetTransform()));
    EXPECT_EQ(hb.weapon->holder.Get(), &hb);
}

TEST_F(Templates, CloneRemapsInsideReferencesAndKeepsOutsideOnes) {
    GameObject& outsider = *CreateGameObject("Outsider");
    Health& outsideHealth = outsider.AddComponent<Health>();
    GameObject& original = *Instantiate(Template::FromJson(CharacterDocument()));
    // The argument is needed because the Gun sits below the inactive Body.
    Weapon& originalWeapon = *original.GetComponentInChildren<Weapon>(true);
    Health& originalHealth = *original.GetComponent<Health>();
    originalHealth.max = 42; // live state, not the template's
    // Adds a fourth limb, the one reference here that leaves the tree; the clone must keep it as
    // it is while the others move to its own parts.
    original.GetComponent<Health>()->limbs.push_back(outsider.GetHandle());

    GameObject& clone = *Instantiate(original, glm::vec3(10, 0, 0), glm::quat(1, 0, 0, 0));
    Health& h = *clone.GetComponent<Health>();
    EXPECT_EQ(h.max, 42);
    EXPECT_EQ(clone.GetTransform().Position(), glm::vec3(10, 0, 0));
    EXPECT_NE(h.weapon.Get(), &originalWeapon);
    EXPECT_EQ(h.weapon->holder.Get(), &h);
    EXPECT_TRUE(h.head->GetTransform().IsChildOf(clone.GetTransform()));
    EXPECT_EQ(h.limbs.back().Get(), &outsider) << "a reference out of the tree keeps its target";
    EXPECT_FALSE(clone.GetTransform().Find("Body")->GetGameObject().ActiveSelf());
    EXPECT_FALSE(h.weapon->IsEnabled());
    // The roots are left out, as the clone was placed at (10, 0, 0) and its transform differs from
    // the original's (1, 2, 3).
    EXPECT_EQ(ObjectTreeSerializer::SaveTree(clone)["children"],
              ObjectTreeSerializer::SaveTree(original)["children"]);

    // Saving to a document drops what it cannot name.
    originalWeapon.holder = outsideHealth.GetHandleAs<Health>();
    const json saved = ObjectTreeSerializer::SaveTree(original);
    // Children 0, 2 and 0 are Body, the second Arm and the Gun, whose first component is the
    // Weapon.
    EXPECT_TRUE(
        saved["children"][0]["children"][2]["children"][0]["components"][0]["fields"]["holder"].is_null());
}

TEST_F(Templates, NestedRecordsRoundTripAndTheirReferencesAreRemapped) {
    // The target is a path from the Bag even though it sits inside a record; the extras below add
    // the Bag itself and an empty reference, which is saved as null.
    const json slot = {{"label", "main"}, {"count", 2}, {"target", "Pocket"}};
    const json doc = Object("Bag",
                            json::array({{{"type", "Inventory"},
                                          {"enabled", true},
                                          {"fields",
                                           {{"primary", slot},
                                            {"extras",
                                             {{{"label", "a"}, {"count", 1}, {"target", "."}},
                                              {{"label", "b"}, {"count", 0}, {"target", nullptr}}}}}}}}),
                            json::array({Object("Pocket")}));
    GameObject& bag = *Instantiate(Template::FromJson(doc));
    EXPECT_EQ(ObjectTreeSerializer::SaveTree(bag), doc);
    Inventory& inv = *bag.GetComponent<Inventory>();
    ASSERT_EQ(inv.extras.size(), 2u);
    EXPECT_EQ(inv.primary.target.Get(), &bag.GetTransform().GetChild(0)->GetGameObject());
    EXPECT_EQ(inv.extras[0].target.Get(), &bag);

    // Copies the live object this time, so handles inside the records and inside the list must be
    // moved to the new tree as well.
    GameObject& copy = *Instantiate(bag);
    Inventory& c = *copy.GetComponent<Inventory>();
    ASSERT_EQ(c.extras.size(), 2u);
    EXPECT_EQ(c.extras[1].label, "b");
    EXPECT_EQ(c.primary.count, 2);
    EXPECT_EQ(c.primary.target.Get(), &copy.GetTransform().GetChild(0)->GetGameObject());
    EXPECT_EQ(c.extras[0].target.Get(), &copy);

    json bad = doc;
    // One readable record and a bare number where a record belongs. The list must keep both
    // places, so that an item behind a bad one would not change its index.
    bad["components"][0]["fields"]["extras"] = {{{"label", "ok"}}, 5};
    bad["components"][0]["fields"]["primary"] = "not a record";
    Inventory& b = *Instantiate(Template::FromJson(bad))->GetComponent<Inventory>();
    ASSERT_EQ(b.extras.size(), 2u);
    EXPECT_EQ(b.extras[0].label, "ok");
    EXPECT_EQ(b.extras[1].label, "") << "a list item that is not an object stays default";
    EXPECT_EQ(b.primary.label, "");
}

TEST_F(Templates, UnknownTypesAndBadFieldsAreSkippedWithAWarning) {
    json doc = Object("Thing", json::array({{{"type", "NoSuchComponent"}},
                                            {{"type", "Health"},
                                             {"fields",
                                              {{"max", "lots"},
                                               {"regen", 2.0},
                                               {"offset", {1, 2}},
                                               {"level", 300},
                                               {"head", "No/Such/Child"},
                                               {"weapon", {{"object", "."}, {"type", "Health"}}}}}}}));
    GameObject& go = *Instantiate(Template::FromJson(doc));
    Health& h = *go.GetComponent<Health>();
    // The unknown type is left out altogether and takes no place in the component list.
    EXPECT_EQ(go.Components().size(), 1u);
    EXPECT_EQ(h.max, 100) << "wrong type leaves the default";
    EXPECT_EQ(h.regen, 2.0f) << "good fields beside bad ones still load";
    EXPECT_EQ(h.offset, glm::vec3(0.0f));
    EXPECT_EQ(h.level, 255) << "out-of-range integers are clamped to the field's type";
    EXPECT_FALSE(h.head);
    EXPECT_FALSE(h.weapon) << "a Health is not a Weapon";
    // Five entries are skipped: the unknown type, max, offset, head and weapon. Clamping level may
    // add a line, so this is a lower bound.
    EXPECT_GE(warnings.size(), 5u);
}

TEST_F(Templates, MalformedDocumentsNeverCrash) {
    // Built from the inside out: each pass wraps the tree so far in a new parent, which gives 201
    // nested objects.
    json deep = Object("d");
    for (int i = 0; i < 200; ++i)
        deep = Object("d", json::array(), json::array({deep}));
    const std::vector<json> documents = {
        json::array(),
        json("text"),
        json::object(),
        {{"name", 5}, {"components", "x"}, {"children", {1, 2, "three"}}},
        {{"transform", {{"position", "here"}, {"rotation", {0, 0, 0, 0}}, {"scale", {1}}}}},
        {{"components", {{{"type", 7}}, {{"type", "Health"}, {"fields", {1, 2}}}}}},
        {{"layer", 99}, {"active", "yes"}},
        deep,
    };
    for (const json& doc : documents) {
        Handle<GameObject> h = Instantiate(Template::FromJson(doc));
        // Refusing a document is a valid outcome. Where an object does come out, it must have a
        // usable rotation: four zeros describe none, so that document has to end up with the
        // identity.
        if (h) {
            EXPECT_EQ(h->GetTransform().LocalRotation(), glm::quat(1, 0, 0, 0));
        }
    }
    // With no object at the top there is nothing to create, and the handle is empty.
    EXPECT_FALSE(Instantiate(Template::FromJson(json::array())));
}

TEST_F(Templates, PlacementUnderAParentAndAtAPose) {
    GameObject& holder = *CreateGameObject("Holder");
    holder.GetTransform().SetPosition({0, 5, 0});
    const Template tpl = Template::FromJson(CharacterDocument());
    // With a parent but no pose, the template's position counts as local: (1, 2, 3) under a holder
    // at (0, 5, 0) is (1, 7, 3) in the world.
    GameObject& local = *Instantiate(tpl, &holder.GetTransform());
    EXPECT_EQ(local.GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(local.GetTransform().Position(), glm::vec3(1, 7, 3));
    // A given pose is meant in world space even under a parent, so y must come out as 4 and not as
    // 4 + 5 = 9.
    GameObject& placed =
        *Instantiate(tpl, glm::vec3(4, 4, 4), Transform::EulerToQuat({0, 90, 0}), &holder.GetTransform());
    const glm::vec3 p = placed.GetTransform().Position();
    EXPECT_NEAR(p.x, 4.0f, 1e-5f);
    EXPECT_NEAR(p.y, 4.0f, 1e-5f);
    EXPECT_NEAR(placed.GetTransform().EulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(holder.GetTransform().ChildCount(), 2u);
}

} // namespace
