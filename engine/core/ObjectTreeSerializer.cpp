/*
 * Turns trees of scene objects into JSON, builds them back, and clones them directly without JSON.
 * All three lean on a component's DeclareFields, which names its fields to a visitor: one writes
 * JSON, one reads it, and a capture and apply pair copies values between components. Building and
 * cloning go in two steps, objects first and references after, because a reference may name an
 * object that comes later. Between the steps BuildState keeps pointers into the JSON document,
 * which must stay alive and unchanged until references are resolved. Trees built or cloned on
 * their own are held inactive until FinishBuild.
 */
#include "engine/core/ObjectTreeSerializer.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fmt/format.h>
#include <limits>
#include <unordered_map>
#include <variant>

namespace engine {
namespace {

using nlohmann::json;

// Floats are written with the shortest decimal that reads back as the same float, so documents stay
// readable ("0.1", not "0.10000000149011612") and a save after a load is identical.
json FloatJson(float f) {
    // JSON has no NaN or infinity, so these become null. ReadFloat refuses null, and the field
    // then keeps its value on loading.
    if (!std::isfinite(f))
        return nullptr;
    // The size limit sends large whole floats through the text path: 1e20f widened directly would
    // print as 100000002004087734272, while the text gives 1e20.
    if (f == std::trunc(f) && std::abs(f) < 1e7f)
        return static_cast<double>(f); // whole numbers are exact either way
    const std::string text = fmt::format("{}", f);
    return std::strtod(text.c_str(), nullptr);
}

// Written as a plain array of N numbers. One non-finite element becomes null, and ReadVec then
// refuses the whole vector on loading.
template <int N> json VecJson(const glm::vec<N, float, glm::defaultp>& v) {
    json a = json::array();
    for (int i = 0; i < N; ++i)
        a.push_back(FloatJson(v[i]));
    return a;
}

// The stored order is x, y, z, w. ReadQuat relies on it, so the two must change together.
json QuatJson(const glm::quat& q) {
    return json::array({FloatJson(q.x), FloatJson(q.y), FloatJson(q.z), FloatJson(q.w)});
}

bool ReadFloat(const json& j, float& out) {
    if (!j.is_number())
        return false;
    const double d = j.get<double>();
    // The range test comes before the cast, because converting a double beyond the float range is
    // undefined. For example 1e39 is refused, and out keeps its old value.
    if (!std::isfinite(d) || std::abs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        return false;
    out = static_cast<float>(d);
    return true;
}

template <int N> bool ReadVec(const json& j, glm::vec<N, float, glm::defaultp>& out) {
    if (!j.is_array() || j.size() != static_cast<std::size_t>(N))
        return false;
    // Elements are read into a local vector, so a bad third element cannot leave out with two new
    // values and one old one.
    glm::vec<N, float, glm::defaultp> v;
    for (int i = 0; i < N; ++i)
        if (!ReadFloat(j[static_cast<std::size_t>(i)], v[i]))
            return false;
    out = v;
    return true;
}

bool ReadQuat(const json& j, glm::quat& out) {
    glm::vec4 v;
    if (!ReadVec<4>(j, v))
        return false;
    // The glm constructor takes w first, while the document stores it last.
    out = glm::quat(v.w, v.x, v.y, v.z);
    return true;
}

bool ReadInt64(const json& j, std::int64_t& out) {
    // Unsigned numbers are tested first because is_number_integer also holds for them, and a
    // direct read of a value above 9223372036854775807 would wrap to a negative one. Numbers
    // stored as floating point, such as 3.0, are refused.
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return false;
        out = static_cast<std::int64_t>(u);
        return true;
    }
    if (j.is_number_integer()) {
        out = j.get<std::int64_t>();
        return true;
    }
    return false;
}

// ---- paths -------------------------------------------------------------------------------------

bool NameUsableInPath(const std::string& name) {
    // Refuses names the path reader would take for something else: FollowPath skips empty and "."
    // segments and splits at '/', and FindSegment reads a leading '#' as an index.
    return !name.empty() && name != "." && name.find('/') == std::string::npos && name.front() != '#';
}

// The segment naming child `t` among its siblings.
std::string Segment(const Transform& t, const std::vector<Transform*>& siblings) {
    const std::string& name = t.GetGameObject().GetName();
    std::size_t index = 0;
    bool earlierSameName = false;
    // Looks for an earlier sibling with the same name, because FindSegment returns the first
    // match. With siblings A, B, A the first is written "A" and the last "#2". The index counts
    // all siblings, not just those sharing the name, and t has to be in the list for it to mean
    // anything.
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i] == &t) {
            index = i;
            break;
        }
        if (siblings[i]->GetGameObject().GetName() == name)
            earlierSameName = true;
    }
    if (!earlierSameName && NameUsableInPath(name))
        return name;
    return fmt::format("#{}", index);
}

std::vector<Transform*> ChildrenOf(const Transform& t) {
    std::vector<Transform*> out;
    for (std::size_t i = 0; i < t.ChildCount(); ++i)
        out.push_back(t.GetChild(i));
    return out;
}

std::vector<Transform*> SceneRoots(const Scene& scene) {
    std::vector<Transform*> out;
    for (GameObject* o : scene.GetRootGameObjects())
        out.push_back(&o->GetTransform());
    return out;
}

// Path from `root` down to `target` (which must be below or equal to root).
std::string RelativePath(const Transform& root, const Transform& target) {
    // The root itself is ".", which FollowPath skips, so it ends where it started. An empty path
    // would lead there too, but "." is visible in a document.
    if (&root == &target)
        return ".";
    std::vector<std::string> parts;
    // Climbs from the target, so the parts come out deepest first and are joined in reverse below.
    // For a Label inside a Panel under the root, parts is {"Label", "Panel"} and the path is
    // "Panel/Label".
    for (const Transform* t = &target; t != &root; t = t->GetParent())
        parts.push_back(Segment(*t, ChildrenOf(*t->GetParent())));
    std::string path;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        if (!path.empty())
            path += '/';
        path += *it;
    }
    return path;
}

std::string AbsolutePath(const Scene& scene, const Transform& target) {
    const Transform& top = const_cast<Transform&>(target).Root();
    // A root target gets its own form, since the general one would append "/." to it. A Panel
    // under the root Canvas gives "/Canvas/Panel", and the Canvas gives "/Canvas".
    if (&top == &target)
        return fmt::format("/{}", Segment(top, SceneRoots(scene)));
    return fmt::format("/{}/{}", Segment(top, SceneRoots(scene)), RelativePath(top, target));
}

Transform* FindSegment(const std::vector<Transform*>& candidates, std::string_view segment) {
    if (segment.size() > 1 && segment.front() == '#') {
        std::size_t index = 0;
        const auto* first = segment.data() + 1;
        const auto* last = segment.data() + segment.size();
        auto [ptr, ec] = std::from_chars(first, last, index);
        // The digits must fill the whole segment. "#2" picks the third candidate, or nothing when
        // there are fewer, while "#2x" falls through and is compared as a name.
        if (ec == std::errc() && ptr == last)
            return index < candidates.size() ? candidates[index] : nullptr;
    }
    // The first of several equal names wins, which is why Segment writes an index for the later
    // ones.
    for (Transform* t : candidates)
        if (t->GetGameObject().GetName() == segment)
            return t;
    return nullptr;
}

Transform* FollowPath(Transform* start, std::string_view path) {
    Transform* current = start;
    // Takes segments from the front: "Panel/Label" looks for Panel among the children of start,
    // then for Label among the children of Panel. A segment that is not found makes current null
    // and ends the walk; a null start gives null and an empty path gives start.
    while (current != nullptr && !path.empty()) {
        const std::size_t slash = path.find('/');
        // When there is no slash, npos as the length takes the rest of the path.
        const std::string_view segment = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (segment.empty() || segment == ".")
            continue;
        current = FindSegment(ChildrenOf(*current), segment);
    }
    return current;
}

// ---- references --------------------------------------------------------------------------------

struct RefEncoder {
    // Decides how a reference is written. A target inside the saved tree gets a relative path, one
    // elsewhere in the saved scene an absolute path, and one outside either its live id or null
    // with a warning. At least one of root and scene has to be set for a path to be written.
    const Transform* root = nullptr; // tree being saved (null when saving a whole scene)
    const Scene* scene = nullptr;    // scene being saved, for "/..." paths
    bool keepExternal = false;

    json Object(const GameObject* target) const {
        // An unset, dead or dying target is written as null without a warning, since it already
        // counts as no reference.
        if (target == nullptr || target->IsDestroying())
            return nullptr;
        const Transform& t = target->GetTransform();
        // Tested before the scene, so when a whole scene is saved, references within one root's
        // tree stay relative and do not depend on the names of the roots.
        if (root != nullptr && t.IsChildOf(*root))
            return RelativePath(*root, t);
        if (scene != nullptr && target->GetScene() == scene)
            return AbsolutePath(*scene, t);
        if (keepExternal)
            return json{{"external", {target->Id().index, target->Id().generation}}};
        log::Warning("core", "reference to '{}' outside the saved objects written as none",
                     target->GetName());
        return nullptr;
    }

    json ComponentRef(ObjectId id) const {
        // The id has to come from a component field, because the cast is unchecked. A vanished
        // component gives null from Lookup.
        auto* c = static_cast<Component*>(Object::Lookup(id));
        if (c == nullptr || c->IsDestroying())
            return nullptr;
        const GameObject& owner = c->GetGameObject();
        const Transform& t = owner.GetTransform();
        const bool inside =
            (root != nullptr && t.IsChildOf(*root)) || (scene != nullptr && owner.GetScene() == scene);
        // Handled here rather than left to Object, which would store the owner's id and lose which
        // component was meant.
        if (!inside) {
            if (keepExternal)
                return json{{"external", {id.index, id.generation}}};
            log::Warning("core", "reference to a component of '{}' outside the saved objects written as none",
                         owner.GetName());
            return nullptr;
        }
        const std::string_view type = c->TypeName();
        // Counts the live components of the same type that come before this one. The third of
        // three gets nth 2; the first gets 0, which is left out of the JSON and assumed on
        // reading.
        int nth = 0;
        for (const auto& other : owner.Components()) {
            if (other.get() == c)
                break;
            if (!other->IsDestroying() && other->TypeName() == type)
                ++nth;
        }
        json j{{"object", Object(&owner)}, {"type", std::string(type)}};
        if (nth > 0)
            j["nth"] = nth;
        return j;
    }
};

// The reading side of RefEncoder. ok turns false when the JSON has the wrong shape, and the field
// is then left alone. A null result with ok still true means no reference, or a well-formed one
// whose target was not found, and clears the field.
struct RefDecoder {
    Transform* root = nullptr;
    Scene* scene = nullptr;
    bool allowExternal = false;

    GameObject* Object(const json& j, bool& ok) const {
        ok = true;
        if (j.is_null())
            return nullptr;
        // Live ids are honoured only where the caller allowed them. Otherwise, or when the pair is
        // malformed, the entry falls through to the string test and is refused as the wrong type.
        if (j.is_object() && allowExternal && j.contains("external")) {
            const json& e = j["external"];
            if (e.is_array() && e.size() == 2 && e[0].is_number_unsigned() && e[1].is_number_unsigned()) {
                ObjectId id{e[0].get<std::uint32_t>(), e[1].get<std::uint32_t>()};
                // Checked cast, because the id comes from the document and could name a component.
                // A dead id gives null, the same as no reference.
                return dynamic_cast<GameObject*>(Object::Lookup(id));
            }
        }
        if (!j.is_string()) {
            ok = false;
            return nullptr;
        }
        const std::string& path = j.get_ref<const std::string&>();
        Transform* found = nullptr;
        // A leading '/' starts at the roots of the scene, and FollowPath takes the rest from
        // there. For "/Canvas/Panel/Label", Canvas is looked up among the roots and "Panel/Label"
        // below it. An unknown root makes top null, which FollowPath hands back.
        if (!path.empty() && path.front() == '/') {
            if (scene != nullptr) {
                std::string_view rest(path);
                rest.remove_prefix(1);
                const std::size_t slash = rest.find('/');
                Transform* top = FindSegment(SceneRoots(*scene), rest.substr(0, slash));
                found = slash == std::string_view::npos ? top : FollowPath(top, rest.substr(slash + 1));
            }
        } else if (root != nullptr) {
            // A path without a leading '/' counts from the root of the tree that was built, not
            // from the object that holds the reference.
            found = FollowPath(root, path);
        }
        if (found == nullptr) {
            log::Warning("core", "reference '{}' names no object", path);
            return nullptr;
        }
        return &found->GetGameObject();
    }

    Component* ComponentRef(const json& j, FieldVisitor::ComponentCheck check, bool& ok) const {
        ok = true;
        if (j.is_null())
            return nullptr;
        if (!j.is_object()) {
            ok = false;
            return nullptr;
        }
        if (allowExternal && j.contains("external")) {
            const json& e = j["external"];
            if (e.is_array() && e.size() == 2 && e[0].is_number_unsigned() && e[1].is_number_unsigned()) {
                auto* c = dynamic_cast<Component*>(
                    Object::Lookup({e[0].get<std::uint32_t>(), e[1].get<std::uint32_t>()}));
                // A live component that fails the check gives null, so the field never receives a
                // component of the wrong kind.
                return c != nullptr && check(*c) ? c : nullptr;
            }
        }
        const auto objectIt = j.find("object");
        const auto typeIt = j.find("type");
        if (objectIt == j.end() || typeIt == j.end() || !typeIt->is_string()) {
            ok = false;
            return nullptr;
        }
        // The owner is found by the same rules as an object reference, and a malformed owner
        // passes its false ok on to the caller.
        GameObject* owner = Object(*objectIt, ok);
        if (!ok || owner == nullptr)
            return nullptr;
        std::int64_t nth = 0;
        if (auto nthIt = j.find("nth"); nthIt != j.end() && !ReadInt64(*nthIt, nth)) {
            ok = false;
            return nullptr;
        }
        const std::string& type = typeIt->get_ref<const std::string&>();
        for (const auto& c : owner->Components()) {
            if (c->IsDestroying() || c->TypeName() != type)
                continue;
            // Counts down over live components of the type. With nth 1 the first match compares 1
            // and leaves 0, and the second compares 0 and is taken. A negative or too large nth
            // finds nothing and ends at the warning below.
            if (nth-- == 0) {
                if (!check(*c)) {
                    log::Warning("core", "component '{}' on '{}' does not fit the reference", type,
                                 owner->GetName());
                    return nullptr;
                }
                return c.get();
            }
        }
        log::Warning("core", "no component '{}' on '{}' for a reference", type, owner->GetName());
        return nullptr;
    }
};

// ---- field visitors ----------------------------------------------------------------------------

class JsonFieldWriter final : public FieldVisitor {
public:
    // Writes fields at a cursor, out_, which moves into a record, list or item on Begin and back
    // on End through stack_. Begin and End calls must therefore pair up. refs is kept by reference
    // and has to outlive the writer.
    JsonFieldWriter(json& out, const RefEncoder& refs) : out_(&out), refs_(refs) {}

    bool BeginRecord(std::string_view name) override {
        // The enclosing value is saved before the cursor moves. It gains no members while the
        // inner one is open, so the saved pointers stay valid.
        stack_.push_back(out_);
        json& record = (*out_)[std::string(name)];
        record = json::object();
        out_ = &record;
        return true;
    }
    void EndRecord() override { Pop(); }
    // The list length is not stored: the array's own size gives it back on reading, so the count
    // argument goes unused.
    bool BeginList(std::string_view name, std::size_t&) override {
        stack_.push_back(out_);
        json& list = (*out_)[std::string(name)];
        list = json::array();
        out_ = &list;
        return true;
    }
    void BeginItem(std::size_t) override {
        stack_.push_back(out_);
        // push_back may move the earlier items in memory. That is harmless because EndItem has
        // already returned the cursor to the list, so no pointer to an item is held here.
        out_->push_back(json::object());
        out_ = &out_->back();
    }
    void EndItem() override { Pop(); }
    void EndList() override { Pop(); }
    using FieldVisitor::Field;

    void Field(std::string_view n, bool& v) override { Put(n, v); }
    void Field(std::string_view n, int& v) override { Put(n, v); }
    void Field(std::string_view n, std::int64_t& v) override { Put(n, v); }
    void Field(std::string_view n, float& v) override { Put(n, FloatJson(v)); }
    // Non-finite doubles become null like floats do; finite ones need no shortening, since JSON
    // numbers are held as doubles already.
    void Field(std::string_view n, double& v) override { Put(n, std::isfinite(v) ? json(v) : json(nullptr)); }
    void Field(std::string_view n, std::string& v) override { Put(n, v); }
    void Field(std::string_view n, glm::vec2& v) override { Put(n, VecJson<2>(v)); }
    void Field(std::string_view n, glm::vec3& v) override { Put(n, VecJson<3>(v)); }
    void Field(std::string_view n, glm::vec4& v) override { Put(n, VecJson<4>(v)); }
    void Field(std::string_view n, glm::quat& v) override { Put(n, QuatJson(v)); }
    void Field(std::string_view n, ResourceRef& v) override { Put(n, v.name); }
    // Get gives null for a handle whose object has gone, so a stale handle is saved as no
    // reference.
    void Field(std::string_view n, Handle<GameObject>& v) override { Put(n, refs_.Object(v.Get())); }

    void Field(std::string_view n, std::vector<bool>& v) override {
        PutArray(n, v, [](bool x) { return json(x); });
    }
    void Field(std::string_view n, std::vector<int>& v) override {
        PutArray(n, v, [](int x) { return json(x); });
    }
    void Field(std::string_view n, std::vector<std::int64_t>& v) override {
        PutArray(n, v, [](std::int64_t x) { return json(x); });
    }
    void Field(std::string_view n, std::vector<float>& v) override { PutArray(n, v, FloatJson); }
    void Field(std::string_view n, std::vector<double>& v) override {
        PutArray(n, v, [](double x) { return std::isfinite(x) ? json(x) : json(nullptr); });
    }
    void Field(std::string_view n, std::vector<std::string>& v) override {
        PutArray(n, v, [](const std::string& x) { return json(x); });
    }
    void Field(std::string_view n, std::vector<glm::vec2>& v) override { PutArray(n, v, VecJson<2>); }
    void Field(std::string_view n, std::vector<glm::vec3>& v) override { PutArray(n, v, VecJson<3>); }
    void Field(std::string_view n, std::vector<glm::vec4>& v) override { PutArray(n, v, VecJson<4>); }
    void Field(std::string_view n, std::vector<glm::quat>& v) override { PutArray(n, v, QuatJson); }
    void Field(std::string_view n, std::vector<ResourceRef>& v) override {
        PutArray(n, v, [](const ResourceRef& r) { return json(r.name); });
    }
    void Field(std::string_view n, std::vector<Handle<GameObject>>& v) override {
        // A vanished or unreachable target becomes a null entry rather than being dropped, so the
        // other entries keep their positions.
        PutArray(n, v, [this](const Handle<GameObject>& h) { return refs_.Object(h.Get()); });
    }
    void ComponentField(std::string_view n, ObjectId& id, ComponentCheck) override {
        Put(n, refs_.ComponentRef(id));
    }
    void ComponentFields(std::string_view n, std::vector<ObjectId>& ids, ComponentCheck) override {
        PutArray(n, ids, [this](ObjectId id) { return refs_.ComponentRef(id); });
    }

private:
    // A second field of the same name in the same record overwrites the first, so names must
    // differ within a record.
    void Put(std::string_view name, json value) { (*out_)[std::string(name)] = std::move(value); }
    void Pop() {
        if (!stack_.empty()) {
            out_ = stack_.back();
            stack_.pop_back();
        }
    }
    template <class V, class F> void PutArray(std::string_view name, const V& values, F&& convert) {
        json a = json::array();
        for (const auto& v : values)
            a.push_back(convert(v));
        Put(name, std::move(a));
    }
    json* out_;
    std::vector<json*> stack_;
    const RefEncoder& refs_;
};

// The same JSON is read twice through DeclareFields. Values fills plain fields while the tree is
// still growing; References fills handles and component ids once the objects they name exist. A
// visitor method for one pass does nothing in the other.
enum class ReadPass { Values, References };

// Reads fields from JSON at a cursor that moves like the writer's. Missing fields keep the value
// the component already has, and fields of the wrong type do too, with a warning. This lets an
// older or hand-written document name just the fields it wants to change.
class JsonFieldReader final : public FieldVisitor {
public:
    JsonFieldReader(const json& in, ReadPass pass, const RefDecoder& refs, std::string_view where)
        : in_(&in), pass_(pass), refs_(refs), where_(where) {}

    bool BeginRecord(std::string_view name) override {
        const json* j = Find(name);
        // False tells DeclareFields the record is absent. Nothing has been pushed at this point,
        // so the cursor is still where it was.
        if (j == nullptr)
            return false;
        if (!j->is_object()) {
            Bad(name);
            return false;
        }
        stack_.push_back(in_);
        in_ = j;
        return true;
    }
    void EndRecord() override { Pop(); }
    bool BeginList(std::string_view name, std::size_t& count) override {
        const json* j = Find(name);
        if (j == nullptr)
            return false;
        if (!j->is_array()) {
            Bad(name);
            return false;
        }
        stack_.push_back(in_);
        in_ = j;
        // The document decides the length; the component's own count is overwritten. It is left
        // alone when the list is missing or is not an array.
        count = j->size();
        return true;
    }
    void BeginItem(std::size_t index) override {
        const json* list = in_;
        stack_.push_back(in_);
        if (index < list->size() && (*list)[index].is_object()) {
            in_ = &(*list)[index];
        } else {
            // Reported in the first pass only, since the second pass meets the same item again.
            if (pass_ == ReadPass::Values)
                log::Warning("core", "{}: list item {} is not an object; left as default", where_, index);
            // An empty object stands in for the bad item, so its fields are simply not found and
            // keep their values. The cursor has still moved, which keeps EndItem's Pop in balance.
            in_ = &EmptyObject();
        }
    }
    void EndItem() override { Pop(); }
    void EndList() override { Pop(); }
    using FieldVisitor::Field;

    void Field(std::string_view n, bool& v) override {
        // The comma expression stores the value and then yields true, so one lambda both reads and
        // reports success.
        Value(n, v,
              [](const json& j, bool& out) { return j.is_boolean() ? (out = j.get<bool>(), true) : false; });
    }
    void Field(std::string_view n, int& v) override { Value(n, v, ReadInt); }
    void Field(std::string_view n, std::int64_t& v) override { Value(n, v, ReadInt64); }
    void Field(std::string_view n, float& v) override { Value(n, v, ReadFloat); }
    void Field(std::string_view n, double& v) override { Value(n, v, ReadDouble); }
    void Field(std::string_view n, std::string& v) override { Value(n, v, ReadString); }
    void Field(std::string_view n, glm::vec2& v) override { Value(n, v, ReadVec<2>); }
    void Field(std::string_view n, glm::vec3& v) override { Value(n, v, ReadVec<3>); }
    void Field(std::string_view n, glm::vec4& v) override { Value(n, v, ReadVec<4>); }
    void Field(std::string_view n, glm::quat& v) override { Value(n, v, ReadQuat); }
    void Field(std::string_view n, ResourceRef& v) override { Value(n, v, ReadResource); }
    void Field(std::string_view n, Handle<GameObject>& v) override {
        Reference(n, v, [this](const json& j, Handle<GameObject>& out) {
            bool ok = true;
            GameObject* o = refs_.Object(j, ok);
            // Null JSON and a path that names no object both clear the handle; just JSON of the
            // wrong shape leaves it as it was.
            out = o != nullptr ? o->GetHandle() : Handle<GameObject>();
            return ok;
        });
    }

    void Field(std::string_view n, std::vector<bool>& v) override {
        Array(n, v,
              [](const json& j, bool& out) { return j.is_boolean() ? (out = j.get<bool>(), true) : false; });
    }
    void Field(std::string_view n, std::vector<int>& v) override { Array(n, v, ReadInt); }
    void Field(std::string_view n, std::vector<std::int64_t>& v) override { Array(n, v, ReadInt64); }
    void Field(std::string_view n, std::vector<float>& v) override { Array(n, v, ReadFloat); }
    void Field(std::string_view n, std::vector<double>& v) override { Array(n, v, ReadDouble); }
    void Field(std::string_view n, std::vector<std::string>& v) override { Array(n, v, ReadString); }
    void Field(std::string_view n, std::vector<glm::vec2>& v) override { Array(n, v, ReadVec<2>); }
    void Field(std::string_view n, std::vector<glm::vec3>& v) override { Array(n, v, ReadVec<3>); }
    void Field(std::string_view n, std::vector<glm::vec4>& v) override { Array(n, v, ReadVec<4>); }
    void Field(std::string_view n, std::vector<glm::quat>& v) override { Array(n, v, ReadQuat); }
    void Field(std::string_view n, std::vector<ResourceRef>& v) override { Array(n, v, ReadResource); }
    void Field(std::string_view n, std::vector<Handle<GameObject>>& v) override {
        // Object lists call ReadArray themselves, because Array lets through the Values pass only
        // and the objects may not exist yet then.
        if (pass_ != ReadPass::References)
            return;
        ReadArray(n, v, [this](const json& j, Handle<GameObject>& out) {
            bool ok = true;
            GameObject* o = refs_.Object(j, ok);
            out = o != nullptr ? o->GetHandle() : Handle<GameObject>();
            return ok;
        });
    }
    void ComponentField(std::string_view n, ObjectId& id, ComponentCheck check) override {
        Reference(n, id, [this, check](const json& j, ObjectId& out) {
            bool ok = true;
            Component* c = refs_.ComponentRef(j, check, ok);
            // An unset or unfitting reference is stored as the default id, whose generation 0
            // never names a live object.
            out = c != nullptr ? c->Id() : ObjectId{};
            return ok;
        });
    }
    void ComponentFields(std::string_view n, std::vector<ObjectId>& ids, ComponentCheck check) override {
        if (pass_ != ReadPass::References)
            return;
        ReadArray(n, ids, [this, check](const json& j, ObjectId& out) {
            bool ok = true;
            Component* c = refs_.ComponentRef(j, check, ok);
            out = c != nullptr ? c->Id() : ObjectId{};
            return ok;
        });
    }

private:
    static bool ReadInt(const json& j, int& out) {
        std::int64_t v = 0;
        // Goes through 64 bits so that 3000000000 is seen as out of range and refused instead of
        // wrapping to a negative int.
        if (!ReadInt64(j, v) || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            return false;
        out = static_cast<int>(v);
        return true;
    }
    static bool ReadDouble(const json& j, double& out) {
        if (!j.is_number())
            return false;
        out = j.get<double>();
        // out may already hold a non-finite value when this returns false. The callers pass a
        // temporary and drop it on failure, so the field does not see it.
        return std::isfinite(out);
    }
    static bool ReadString(const json& j, std::string& out) {
        if (!j.is_string())
            return false;
        out = j.get<std::string>();
        return true;
    }
    static bool ReadResource(const json& j, ResourceRef& out) {
        // Null means no resource and clears the name, unlike a plain string field, where null is
        // refused.
        if (j.is_null()) {
            out.name.clear();
            return true;
        }
        return ReadString(j, out.name);
    }

    const json* Find(std::string_view name) const {
        // The cursor can stand on an array between BeginList and BeginItem, where a lookup by name
        // has nothing to search.
        if (!in_->is_object())
            return nullptr;
        auto it = in_->find(std::string(name));
        return it == in_->end() ? nullptr : &*it;
    }
    void Bad(std::string_view name) const {
        log::Warning("core", "{}: field '{}' has the wrong type; left as it was", where_, name);
    }
    template <class T, class F> void Value(std::string_view name, T& value, F&& read) {
        if (pass_ != ReadPass::Values)
            return;
        if (const json* j = Find(name)) {
            // Parsing goes into a copy, so a reader that fails halfway cannot leave the field half
            // changed.
            T parsed = value;
            if (read(*j, parsed))
                value = std::move(parsed);
            else
                Bad(name);
        }
    }
    template <class T, class F> void Reference(std::string_view name, T& value, F&& read) {
        if (pass_ != ReadPass::References)
            return;
        if (const json* j = Find(name)) {
            // Starts from an empty reference rather than the current value, because the readers
            // assign the result in full.
            T parsed{};
            if (read(*j, parsed))
                value = parsed;
            else
                Bad(name);
        }
    }
    template <class V, class F> void ReadArray(std::string_view name, V& values, F&& read) {
        const json* j = Find(name);
        if (j == nullptr)
            return;
        if (!j->is_array()) {
            Bad(name);
            return;
        }
        // All or nothing: [1, 2, "x"] for a list of ints keeps the old list whole instead of
        // ending with 1 and 2. An empty array does replace the old list with an empty one.
        V parsed;
        for (const json& item : *j) {
            typename V::value_type v{};
            if (!read(item, v)) {
                Bad(name);
                return;
            }
            parsed.push_back(v);
        }
        values = std::move(parsed);
    }
    template <class V, class F> void Array(std::string_view name, V& values, F&& read) {
        if (pass_ == ReadPass::Values)
            ReadArray(name, values, read);
    }

    static const json& EmptyObject() {
        static const json empty = json::object();
        return empty;
    }
    void Pop() {
        if (!stack_.empty()) {
            in_ = stack_.back();
            stack_.pop_back();
        }
    }
    const json* in_;
    std::vector<const json*> stack_;
    ReadPass pass_;
    const RefDecoder& refs_;
    // An owned copy, because the callers build this text as a temporary that is gone once the
    // constructor returns, while warnings need it later.
    std::string where_;
};

// ---- building ----------------------------------------------------------------------------------

struct PendingRefs {
    // A component waiting for its references. It is held by id, so one destroyed in the meantime
    // is noticed, whereas fields points into the source document and needs it alive and unmoved.
    // treeRoot is where the relative paths of this component start.
    ObjectId component;
    const json* fields;
    Transform* treeRoot;
};

struct BuildState {
    std::vector<PendingRefs> pending;
    // Counts objects over the whole build. In a scene build the roots share it, so the limit
    // covers the scene and not one tree.
    std::size_t objects = 0;
    bool allowExternal = false;
};

// Position, rotation and scale are read separately, so a bad one is reported and skipped while the
// others still apply. Parts that are missing keep the transform's current values.
void ApplyTransform(const json& doc, Transform& t) {
    const auto it = doc.find("transform");
    if (it == doc.end())
        return;
    if (!it->is_object()) {
        log::Warning("core", "'{}': transform is not an object", t.GetGameObject().GetName());
        return;
    }
    glm::vec3 v;
    glm::quat q;
    if (auto p = it->find("position"); p != it->end()) {
        if (ReadVec<3>(*p, v))
            t.SetLocalPosition(v);
        else
            log::Warning("core", "'{}': bad position", t.GetGameObject().GetName());
    }
    if (auto r = it->find("rotation"); r != it->end()) {
        // A quaternion of nearly zero length describes no rotation and cannot be normalized, so it
        // is refused like malformed JSON.
        if (ReadQuat(*r, q) && glm::length(glm::vec4(q.x, q.y, q.z, q.w)) > 1e-6f)
            t.SetLocalRotation(q);
        else
            log::Warning("core", "'{}': bad rotation", t.GetGameObject().GetName());
    } else if (auto e = it->find("euler"); e != it->end()) {
        if (ReadVec<3>(*e, v))
            t.SetLocalEulerAngles(v);
        else
            log::Warning("core", "'{}': bad euler angles", t.GetGameObject().GetName());
    }
    if (auto s = it->find("scale"); s != it->end()) {
        if (ReadVec<3>(*s, v))
            t.SetLocalScale(v);
        else
            log::Warning("core", "'{}': bad scale", t.GetGameObject().GetName());
    }
}

// ---- cloning -----------------------------------------------------------------------------------

struct ComponentRefValue {
    // Gives a single component reference its own alternative in FieldValue, so that applying it
    // goes through the id map and is not confused with another kind of field.
    ObjectId id;
};

using FieldValue =
    std::variant<bool, int, std::int64_t, float, double, std::string, glm::vec2, glm::vec3, glm::vec4,
                 glm::quat, ResourceRef, Handle<GameObject>, std::vector<bool>, std::vector<int>,
                 std::vector<std::int64_t>, std::vector<float>, std::vector<double>, std::vector<std::string>,
                 std::vector<glm::vec2>, std::vector<glm::vec3>, std::vector<glm::vec4>,
                 std::vector<glm::quat>, std::vector<ResourceRef>, std::vector<Handle<GameObject>>,
                 ComponentRefValue, std::vector<ObjectId>>;
using CapturedFields = std::vector<std::pair<std::string, FieldValue>>;

std::uint64_t Key(ObjectId id) {
    // Index goes in the high half and generation in the low half, so different ids cannot collide:
    // index 3 with generation 2 gives 3 * 2^32 + 2 = 12884901890.
    return (static_cast<std::uint64_t>(id.index) << 32) | id.generation;
}

// Source object or component id -> id of its copy.
struct CloneMap {
    std::unordered_map<std::uint64_t, ObjectId> ids;
    ObjectId Map(ObjectId id) const {
        auto it = ids.find(Key(id));
        // An id that was not cloned comes back unchanged. References within the tree move to the
        // copies, while references to objects outside it keep naming the same object.
        return it == ids.end() ? id : it->second;
    }
};

// Copies a component's fields into a flat list of name and value pairs, in declaration order.
// Nesting is folded into the names: a list "items" stores its length as "items#", and the field
// "count" of its first item is "items[0].count". FieldApply builds the same names, so the two must
// stay alike.
class FieldCapture final : public FieldVisitor {
public:
    explicit FieldCapture(CapturedFields& out) : out_(out) {}

    bool BeginRecord(std::string_view name) override {
        // Remembers the prefix length, so PopPrefix can cut the prefix back without knowing what
        // was added.
        marks_.push_back(prefix_.size());
        prefix_.append(name).append(".");
        return true;
    }
    void EndRecord() override { PopPrefix(); }
    bool BeginList(std::string_view name, std::size_t& count) override {
        // The length is stored under the outer prefix, before the list's own name is added,
        // because FieldApply asks for it before it enters the list.
        Put(std::string(name) + "#", static_cast<std::int64_t>(count));
        marks_.push_back(prefix_.size());
        prefix_.append(name);
        return true;
    }
    void BeginItem(std::size_t index) override {
        marks_.push_back(prefix_.size());
        // There is no dot between the list name and the bracket; the dot after the bracket leads
        // to the item's fields.
        prefix_.append(fmt::format("[{}].", index));
    }
    void EndItem() override { PopPrefix(); }
    void EndList() override { PopPrefix(); }
    using FieldVisitor::Field;
    void Field(std::string_view n, bool& v) override { Put(n, v); }
    void Field(std::string_view n, int& v) override { Put(n, v); }
    void Field(std::string_view n, std::int64_t& v) override { Put(n, v); }
    void Field(std::string_view n, float& v) override { Put(n, v); }
    void Field(std::string_view n, double& v) override { Put(n, v); }
    void Field(std::string_view n, std::string& v) override { Put(n, v); }
    void Field(std::string_view n, glm::vec2& v) override { Put(n, v); }
    void Field(std::string_view n, glm::vec3& v) override { Put(n, v); }
    void Field(std::string_view n, glm::vec4& v) override { Put(n, v); }
    void Field(std::string_view n, glm::quat& v) override { Put(n, v); }
    void Field(std::string_view n, ResourceRef& v) override { Put(n, v); }
    void Field(std::string_view n, Handle<GameObject>& v) override { Put(n, v); }
    void Field(std::string_view n, std::vector<bool>& v) override { Put(n, v); }
    void Field(std::string_view n, std::vector<int>& v) override { Put(n, v); }
    void Field(std::string_view n, std::vector<std::int64_t>& v) override { Put(n, v); }
    void Field(std::string_view n, std::vector<float>& v) override { Put(n, v); }
    void Field(std::string_view n, std::vector<double>& v) override { Put(n, v); }
    void Field(std::string_view n, std::vector<std::string>& v) override { Put(n, v); }
    void Field(std::string_view n, std::vector<glm::vec2>& v) override { Put(n, v); }
    void Field(std::string_view n, std::vector<glm::vec3>& v) override { Put(n, v); }
    void Field(std::string_view n, std::vector<glm::vec4>& v) override { Put(n, v); }
    void Field(std::string_view n, std::vector<glm::quat>& v) override { Put(n, v); }
    void Field(std::string_view n, std::vector<ResourceRef>& v) override { Put(n, v); }
    void Field(std::string_view n, std::vector<Handle<GameObject>>& v) override { Put(n, v); }
    void ComponentField(std::string_view n, ObjectId& id, ComponentCheck) override {
        Put(n, ComponentRefValue{id});
    }
    void ComponentFields(std::string_view n, std::vector<ObjectId>& ids, ComponentCheck) override {
        Put(n, ids);
    }

private:
    template <class T> void Put(std::string_view name, const T& value) {
        // The value is copied, so the list stays valid whatever happens to the source component
        // afterwards.
        out_.emplace_back(prefix_.empty() ? std::string(name) : prefix_ + std::string(name), value);
    }
    void PopPrefix() {
        prefix_.resize(marks_.back());
        marks_.pop_back();
    }
    CapturedFields& out_;
    std::string prefix_;
    std::vector<std::size_t> marks_;
};

// Writes captured values into another component of the same type, passing references through the
// clone map. It keeps references to the captured list and the map, so neither may change while it
// is in use. A field that was not captured keeps the copy's own value.
class FieldApply final : public FieldVisitor {
public:
    FieldApply(const CapturedFields& in, const CloneMap& map) : in_(in), map_(map) {}

    bool BeginRecord(std::string_view name) override {
        marks_.push_back(prefix_.size());
        prefix_.append(name).append(".");
        return true;
    }
    void EndRecord() override { PopPrefix(); }
    bool BeginList(std::string_view name, std::size_t& count) override {
        // The captured length goes to the component through count, which lets it size its list
        // before the items are visited. Returning false when there is none leaves the prefix
        // untouched.
        const auto* n = Take<std::int64_t>(std::string(name) + "#");
        if (n == nullptr || *n < 0)
            return false;
        count = static_cast<std::size_t>(*n);
        marks_.push_back(prefix_.size());
        prefix_.append(name);
        return true;
    }
    void BeginItem(std::size_t index) override {
        marks_.push_back(prefix_.size());
        prefix_.append(fmt::format("[{}].", index));
    }
    void EndItem() override { PopPrefix(); }
    void EndList() override { PopPrefix(); }
    using FieldVisitor::Field;
    void Field(std::string_view n, bool& v) override { Copy(n, v); }
    void Field(std::string_view n, int& v) override { Copy(n, v); }
    void Field(std::string_view n, std::int64_t& v) override { Copy(n, v); }
    void Field(std::string_view n, float& v) override { Copy(n, v); }
    void Field(std::string_view n, double& v) override { Copy(n, v); }
    void Field(std::string_view n, std::string& v) override { Copy(n, v); }
    void Field(std::string_view n, glm::vec2& v) override { Copy(n, v); }
    void Field(std::string_view n, glm::vec3& v) override { Copy(n, v); }
    void Field(std::string_view n, glm::vec4& v) override { Copy(n, v); }
    void Field(std::string_view n, glm::quat& v) override { Copy(n, v); }
    void Field(std::string_view n, ResourceRef& v) override { Copy(n, v); }
    void Field(std::string_view n, Handle<GameObject>& v) override {
        // Maps the stored id without looking the object up, so a handle to a destroyed object
        // stays equal to the original's handle.
        if (const auto* p = Take<Handle<GameObject>>(n))
            v = Handle<GameObject>::FromId(map_.Map(p->Id()));
    }
    void Field(std::string_view n, std::vector<bool>& v) override { Copy(n, v); }
    void Field(std::string_view n, std::vector<int>& v) override { Copy(n, v); }
    void Field(std::string_view n, std::vector<std::int64_t>& v) override { Copy(n, v); }
    void Field(std::string_view n, std::vector<float>& v) override { Copy(n, v); }
    void Field(std::string_view n, std::vector<double>& v) override { Copy(n, v); }
    void Field(std::string_view n, std::vector<std::string>& v) override { Copy(n, v); }
    void Field(std::string_view n, std::vector<glm::vec2>& v) override { Copy(n, v); }
    void Field(std::string_view n, std::vector<glm::vec3>& v) override { Copy(n, v); }
    void Field(std::string_view n, std::vector<glm::vec4>& v) override { Copy(n, v); }
    void Field(std::string_view n, std::vector<glm::quat>& v) override { Copy(n, v); }
    void Field(std::string_view n, std::vector<ResourceRef>& v) override { Copy(n, v); }
    void Field(std::string_view n, std::vector<Handle<GameObject>>& v) override {
        if (const auto* p = Take<std::vector<Handle<GameObject>>>(n)) {
            // Cleared because a fresh component may start with entries of its own, which would
            // otherwise stay in front of the copied ones.
            v.clear();
            for (const auto& h : *p)
                v.push_back(Handle<GameObject>::FromId(map_.Map(h.Id())));
        }
    }
    void ComponentField(std::string_view n, ObjectId& id, ComponentCheck) override {
        if (const auto* p = Take<ComponentRefValue>(n))
            id = map_.Map(p->id);
    }
    void ComponentFields(std::string_view n, std::vector<ObjectId>& ids, ComponentCheck) override {
        if (const auto* p = Take<std::vector<ObjectId>>(n)) {
            ids.clear();
            for (ObjectId id : *p)
                ids.push_back(map_.Map(id));
        }
    }

private:
    // Fields come in declaration order, so the next captured value is almost always the one; a
    // declaration that depends on state falls back to a search by name.
    template <class T> const T* Take(std::string_view shortName) {
        // The joined name is built only inside a record or list. At the top level the short name
        // is used as it is, which saves a string per field.
        const std::string full = prefix_.empty() ? std::string() : prefix_ + std::string(shortName);
        const std::string_view name = prefix_.empty() ? shortName : std::string_view(full);
        if (next_ < in_.size() && in_[next_].first == name)
            return std::get_if<T>(&in_[next_++].second);
        // The search leaves next_ where it is, so fields that follow in the captured order can
        // still be matched directly.
        for (const auto& [n, value] : in_)
            if (n == name)
                return std::get_if<T>(&value);
        return nullptr;
    }
    template <class T> void Copy(std::string_view name, T& value) {
        if (const T* p = Take<T>(name))
            value = *p;
    }
    void PopPrefix() {
        prefix_.resize(marks_.back());
        marks_.pop_back();
    }
    const CapturedFields& in_;
    const CloneMap& map_;
    std::size_t next_ = 0;
    std::string prefix_;
    std::vector<std::size_t> marks_;
};

} // namespace

// Builds one object and its children; the caller links the result to an outside parent.
struct TreeBuilder {
    static GameObject* Build(const json& doc, Scene& scene, Transform* parent, int depth, bool holdInactive,
                             BuildState& st, Transform* treeRoot) {
        if (!doc.is_object()) {
            log::Warning("core", "object entry is not a JSON object; skipped");
            return nullptr;
        }
        // Checked before the object is created. A refused child is left out with everything below
        // it, while its parent and the siblings already built remain. Depth starts at 0, so
        // kMaxDepth itself is still allowed.
        if (depth > ObjectTreeSerializer::kMaxDepth || st.objects >= ObjectTreeSerializer::kMaxObjects) {
            log::Warning("core", "object tree too deep or too large; the rest is skipped");
            return nullptr;
        }
        ++st.objects;
        std::string name = "GameObject";
        if (auto n = doc.find("name"); n != doc.end() && n->is_string())
            name = n->get<std::string>();
        GameObject& go = scene.Adopt(std::make_unique<GameObject>(std::move(name)));
        // Holding the root is enough: children take their state from the parent's
        // activeInHierarchy_, so none of them becomes active while the root is held.
        go.constructing_ = holdInactive && depth == 0;
        if (parent != nullptr) {
            // The link is made on both sides by hand, because SetParent is meant for finished
            // objects. Children are appended in document order, which the "#index" path segments
            // depend on.
            go.transform_.parent_ = parent;
            parent->children_.push_back(&go.transform_);
        }
        if (auto a = doc.find("active"); a != doc.end()) {
            // Written to the member directly, because SetActive would refresh activation in the
            // middle of the build.
            if (a->is_boolean())
                go.activeSelf_ = a->get<bool>();
            else
                log::Warning("core", "'{}': 'active' is not a boolean", go.GetName());
        }
        if (auto l = doc.find("layer"); l != doc.end()) {
            std::int64_t layer = 0;
            // The range is tested here since layer_ is set directly and SetLayer's own check is
            // bypassed. A bad value leaves layer 0.
            if (ReadInt64(*l, layer) && layer >= 0 && layer < GameObject::kLayerCount)
                go.layer_ = static_cast<int>(layer);
            else
                log::Warning("core", "'{}': bad layer", go.GetName());
        }
        if (auto tag = doc.find("tag"); tag != doc.end() && tag->is_string())
            go.tag_ = tag->get<std::string>();
        ApplyTransform(doc, go.transform_);
        // The outermost object has no treeRoot passed in and becomes the root itself; it is then
        // handed down, so the whole tree shares one starting point for relative paths.
        Transform* root = treeRoot != nullptr ? treeRoot : &go.transform_;

        if (auto cs = doc.find("components"); cs != doc.end() && cs->is_array()) {
            for (const json& entry : *cs) {
                if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
                    log::Warning("core", "'{}': component entry without a type; skipped", go.GetName());
                    continue;
                }
                const std::string& type = entry["type"].get_ref<const std::string&>();
                std::unique_ptr<Component> c = ComponentRegistry::Instance().Create(type);
                // An unknown type costs that component and no more. References to it will later
                // find nothing and be cleared with a warning.
                if (!c) {
                    log::Warning("core", "'{}': unknown component type '{}'; skipped", go.GetName(), type);
                    continue;
                }
                // Set before attaching, so that the refresh inside AttachComponent already sees
                // the right value and a disabled component does not get OnEnable.
                if (auto en = entry.find("enabled"); en != entry.end() && en->is_boolean())
                    c->enabled_ = en->get<bool>();
                const json* fields = nullptr;
                if (auto f = entry.find("fields"); f != entry.end()) {
                    if (f->is_object())
                        fields = &*f;
                    else
                        log::Warning("core", "'{}': fields of '{}' are not an object", go.GetName(), type);
                }
                Component* added = go.AttachComponent(std::move(c));
                if (fields != nullptr) {
                    // An empty decoder is enough here, because the Values pass never asks it for
                    // anything.
                    RefDecoder none;
                    JsonFieldReader reader(*fields, ReadPass::Values, none, go.GetName() + "/" + type);
                    added->DeclareFields(reader);
                    // The fields are queued for the second pass whether or not they hold
                    // references, since that is known only to DeclareFields. A component without
                    // fields has nothing to resolve and is not queued.
                    st.pending.push_back({added->Id(), fields, root});
                }
            }
        } else if (cs != doc.end()) {
            log::Warning("core", "'{}': components is not an array", go.GetName());
        }

        if (auto ch = doc.find("children"); ch != doc.end() && ch->is_array()) {
            for (const json& child : *ch)
                Build(child, scene, &go.transform_, depth + 1, holdInactive, st, root);
        }
        return &go;
    }

    static void ResolveRefs(BuildState& st, Scene& scene) {
        for (const PendingRefs& p : st.pending) {
            auto* c = static_cast<Component*>(Object::Lookup(p.component));
            // A component may have been destroyed between the two passes; its id then finds
            // nothing and the entry is passed over.
            if (c == nullptr)
                continue;
            // Relative paths start at the component's own tree, absolute ones at the roots of the
            // scene, which is why the scene's objects should all be built by now.
            RefDecoder decoder{p.treeRoot, &scene, st.allowExternal};
            JsonFieldReader reader(*p.fields, ReadPass::References, decoder,
                                   c->GetGameObject().GetName() + "/" + std::string(c->TypeName()));
            c->DeclareFields(reader);
        }
        // Drops the pointers into the document, so it may go away after this, and a second call
        // does no work.
        st.pending.clear();
    }

    // A source component and its copy, remembered so that fields can be copied once the whole tree
    // exists.
    struct ClonePair {
        const Component* source;
        Component* copy;
    };

    // First step of a clone: copies the objects, their transforms and empty components, and
    // records in map which copy belongs to which source. Field values wait for Clone, because a
    // field may refer to an object further down that has no copy yet.
    static GameObject& CloneObject(const GameObject& src, Scene& scene, Transform* parent, CloneMap& map,
                                   std::vector<ClonePair>& pairs) {
        GameObject& go = scene.Adopt(std::make_unique<GameObject>(src.GetName()));
        // Only the root of the clone is held; the objects below it are inactive through their
        // parent.
        go.constructing_ = parent == nullptr;
        if (parent != nullptr) {
            go.transform_.parent_ = parent;
            parent->children_.push_back(&go.transform_);
        }
        go.activeSelf_ = src.activeSelf_;
        go.layer_ = src.layer_;
        go.tag_ = src.tag_;
        go.transform_.localPosition_ = src.transform_.localPosition_;
        go.transform_.localRotation_ = src.transform_.localRotation_;
        go.transform_.localScale_ = src.transform_.localScale_;
        // The local values above went straight into the members, so Touch is called once after all
        // three instead of once for each.
        go.transform_.Touch();
        map.ids[Key(src.Id())] = go.Id();
        for (const auto& c : src.components_) {
            // A skipped component gets no entry in map, so a copied reference to it keeps naming
            // the original.
            if (c->IsDestroying())
                continue;
            // The copy is a fresh instance from the registry, not a C++ copy, so state that
            // DeclareFields does not name starts at its defaults.
            std::unique_ptr<Component> copy = ComponentRegistry::Instance().Create(c->TypeName());
            if (!copy) {
                log::Warning("core", "'{}': component of an unregistered type not cloned", src.GetName());
                continue;
            }
            copy->enabled_ = c->enabled_;
            Component* added = go.AttachComponent(std::move(copy));
            map.ids[Key(c->Id())] = added->Id();
            pairs.push_back({c.get(), added});
        }
        for (const Transform* child : src.transform_.children_)
            if (!child->GetGameObject().IsDestroying())
                CloneObject(child->GetGameObject(), scene, &go.transform_, map, pairs);
        return go;
    }

    // Second step of a clone: captures the fields of each source and applies them to its copy. If
    // the source has id {5, 1} and its copy {9, 1}, a handle to {5, 1} becomes {9, 1}, while a
    // handle to an outside object is kept. Values do not pass through JSON, so non-finite numbers
    // survive as well.
    static GameObject& Clone(const GameObject& original, Scene& scene) {
        CloneMap map;
        std::vector<ClonePair> pairs;
        GameObject& root = CloneObject(original, scene, nullptr, map, pairs);
        CapturedFields captured;
        for (const ClonePair& p : pairs) {
            // The list is reused from pair to pair. The FieldApply reading it belongs to one round
            // of the loop, so it is gone before the next clear.
            captured.clear();
            FieldCapture capture(captured);
            // DeclareFields takes the component as non-const because readers write through it.
            // FieldCapture just copies values out.
            const_cast<Component*>(p.source)->DeclareFields(capture);
            FieldApply apply(captured, map);
            p.copy->DeclareFields(apply);
        }
        return root;
    }

    static json Save(const GameObject& o, const RefEncoder& enc) {
        json j;
        j["name"] = o.GetName();
        j["active"] = o.ActiveSelf();
        j["layer"] = o.GetLayer();
        j["tag"] = o.GetTag();
        const Transform& t = o.GetTransform();
        j["transform"] = {{"position", VecJson<3>(t.LocalPosition())},
                          {"rotation", QuatJson(t.LocalRotation())},
                          {"scale", VecJson<3>(t.LocalScale())}};
        json components = json::array();
        for (const auto& c : o.Components()) {
            if (c->IsDestroying())
                continue;
            const std::string_view type = c->TypeName();
            // Such a type is left out because Build creates components by registered name and
            // could not bring it back.
            if (!ComponentRegistry::Instance().Contains(type)) {
                log::Warning("core", "'{}': component of an unregistered type not saved", o.GetName());
                continue;
            }
            json fields = json::object();
            // The writer fills fields in place, and the object is put into the entry after
            // DeclareFields has returned.
            JsonFieldWriter writer(fields, enc);
            c->DeclareFields(writer);
            components.push_back(
                {{"type", std::string(type)}, {"enabled", c->IsEnabled()}, {"fields", fields}});
        }
        j["components"] = std::move(components);
        json children = json::array();
        for (std::size_t i = 0; i < t.ChildCount(); ++i) {
            const GameObject& child = t.GetChild(i)->GetGameObject();
            // Objects waiting for destruction are not saved, nor is anything below them.
            if (!child.IsDestroying())
                children.push_back(Save(child, enc));
        }
        j["children"] = std::move(children);
        return j;
    }
};

json ObjectTreeSerializer::SaveTree(const GameObject& root, bool keepExternal) {
    // With no scene set, a reference leaving the tree cannot become a path. It is written as a
    // live id when keepExternal is set and as null with a warning otherwise.
    RefEncoder enc{&root.GetTransform(), nullptr, keepExternal};
    return TreeBuilder::Save(root, enc);
}

json ObjectTreeSerializer::SaveScene(const Scene& scene) {
    json objects = json::array();
    for (GameObject* root : scene.GetRootGameObjects()) {
        if (root->IsDestroying())
            continue;
        // A new encoder for each root, so references inside one tree are relative to it and
        // references to another root's tree use "/" paths.
        RefEncoder enc{&root->GetTransform(), &scene, false};
        objects.push_back(TreeBuilder::Save(*root, enc));
    }
    return json{{"name", scene.GetName()}, {"objects", std::move(objects)}};
}

Handle<GameObject> ObjectTreeSerializer::BuildTree(const json& document, Scene& scene, Transform* parent) {
    // Live ids in the document are not accepted here; use BuildTreeWith for a document saved with
    // keepExternal.
    return BuildTreeWith(document, scene, parent, false);
}

Handle<GameObject> ObjectTreeSerializer::BuildTreeWith(const json& document, Scene& scene, Transform* parent,
                                                       bool allowExternal) {
    BuildState st;
    st.allowExternal = allowExternal;
    // Built without its outside parent and held inactive, so no Awake or OnEnable runs before the
    // fields and references are in place. The caller has to end the hold with FinishBuild.
    GameObject* root = TreeBuilder::Build(document, scene, nullptr, 0, true, st, nullptr);
    if (root == nullptr)
        return {};
    if (parent != nullptr)
        root->GetTransform().SetParent(parent, false);
    // The scene is asked from the root, not taken from the argument, because attaching it to a
    // parent may have put it in that parent's scene, and "/" paths must be looked up where the
    // tree now is.
    TreeBuilder::ResolveRefs(st, *root->GetScene());
    return root->GetHandle();
}

Handle<GameObject> ObjectTreeSerializer::CloneTree(const GameObject& original, Scene& scene,
                                                   Transform* parent) {
    // References are already mapped when this returns, so attaching to the parent can come last.
    // Like a built tree, the clone stays inactive until FinishBuild.
    GameObject& root = TreeBuilder::Clone(original, scene);
    if (parent != nullptr)
        root.GetTransform().SetParent(parent, false);
    return root.GetHandle();
}

void ObjectTreeSerializer::FinishBuild(GameObject& root) {
    // The flag has to fall first, because ComputeActiveInHierarchy returns false while it is set.
    // The refresh then wakes the tree from the root down, if its parent or scene is active.
    root.constructing_ = false;
    root.RefreshActivation();
}

// Runs a SceneBuild to its end in one call. The result is false only for a document of the wrong
// shape; bad entries inside it are reported and skipped, and the scene still counts as built.
bool ObjectTreeSerializer::BuildScene(const json& document, Scene& scene) {
    SceneBuild build(document, scene);
    if (!build.Valid())
        return false;
    while (!build.Done())
        build.BuildNext();
    build.ResolveReferences();
    return true;
}

// Defined here because BuildState is local to this file and cannot appear in the header.
struct ObjectTreeSerializer::SceneBuild::State {
    BuildState build;
};

ObjectTreeSerializer::SceneBuild::SceneBuild(const json& document, Scene& scene)
    : scene_(scene), state_(std::make_unique<State>()) {
    if (!document.is_object()) {
        log::Warning("core", "scene '{}': document is not a JSON object", scene.GetName());
        return;
    }
    auto it = document.find("objects");
    if (it == document.end()) {
        // No "objects" entry is accepted: roots_ stays null, and BuildNext then has nothing to do.
        valid_ = true; // an empty scene
        return;
    }
    if (!it->is_array()) {
        log::Warning("core", "scene '{}': 'objects' is not an array", scene.GetName());
        return;
    }
    // Points into the document instead of copying it, so the document has to outlive the
    // SceneBuild.
    roots_ = &*it;
    total_ = it->size();
    valid_ = true;
}

// Defaulted here, where State is a complete type, because the unique_ptr must be able to delete
// it.
ObjectTreeSerializer::SceneBuild::~SceneBuild() = default;

void ObjectTreeSerializer::SceneBuild::BuildNext() {
    if (roots_ == nullptr || next_ >= total_)
        return;
    // Builds one root with everything below it, so a caller can spread a large scene over several
    // calls. next_ moves on even when the entry is refused, so a bad one cannot stall the loop.
    // The roots are not held by constructing_; they wait for the scene to be activated.
    TreeBuilder::Build((*roots_)[next_++], scene_, nullptr, 0, false, state_->build, nullptr);
}

void ObjectTreeSerializer::SceneBuild::ResolveReferences() {
    // Call this once the last root is built. A "/" path to a root that does not exist yet would be
    // reported and cleared, and the queue is emptied, so it would not be tried again.
    TreeBuilder::ResolveRefs(state_->build, scene_);
}

} // namespace engine
