/*
 * Applies one tool to each named reference met during a field walk and collects the report lines.
 * Begin calls push a frame with the field's name and suffix, End calls pop it, and
 * NamedReferenceField reads the top frame to learn which field it stands in. A record frame starts
 * as pending: a named reference claims it, while another field, record or list inside it, or its
 * own end, shows it to be a nested record. Calls must arrive properly nested, because the position
 * in the walk is known only from this stack.
 */
#include "game/binding/NamedReferenceWalker.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/binding/NamedReference.h"

#include <cctype>
#include <fmt/format.h>

namespace game {
namespace {

std::string_view Verb(NamedReferenceWalker::Tool tool) {
    switch (tool) {
    case NamedReferenceWalker::Tool::SaveName:
        return "IgnoredSave";
    case NamedReferenceWalker::Tool::Rename:
        return "IgnoredRename";
    // The three loads share one word in the report.
    default:
        return "IgnoredLoad";
    }
}

std::string ComponentTypeName(engine::ObjectId id) {
    const auto* component = dynamic_cast<const engine::Component*>(engine::Object::Lookup(id));
    return component != nullptr ? std::string(component->TypeName()) : std::string("???");
}

} // namespace

NamedReferenceWalker::NamedReferenceWalker(Tool tool, std::string scope, std::string forListOnly)
    : tool_(tool), scope_(std::move(scope)), topSuffix_(std::move(forListOnly)) {}

std::string NamedReferenceWalker::ObjectNameFor(std::string_view fieldName, std::string_view forListOnly) {
    std::string name;
    for (std::size_t i = 0; i < fieldName.size(); ++i) {
        // The inner ++i moves onto the underscore and the loop's own increment moves past it, so
        // both characters go. The test runs at every position: m_team_icon ends up as Teaicon.
        if (fieldName.substr(i, 2) == "m_") {
            ++i;
            continue;
        }
        name += fieldName[i];
    }
    name += forListOnly;
    if (!name.empty() && name.front() == '_')
        name.erase(0, 1);
    // Comes after the underscore is dropped, so _icon becomes Icon. The cast to unsigned char is
    // needed because toupper is undefined for negative char values.
    if (!name.empty())
        name.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(name.front())));
    return name;
}

const std::string& NamedReferenceWalker::Suffix() const {
    // Frames copy the suffix of the frame around them, so a field in a record inside list item 2
    // still gets " (2)".
    return frames_.empty() ? topSuffix_ : frames_.back().suffix;
}

void NamedReferenceWalker::ResolvePending() {
    if (frames_.empty() || !frames_.back().pending)
        return;
    // Clearing the flag makes the line appear once, however many fields the record has.
    frames_.back().pending = false;
    lines_.push_back("SerializableClassExtraction " + frames_.back().name);
}

void NamedReferenceWalker::Other(std::string_view typeName) {
    // A plain field proves that the open frame is a nested record, whose line has to stand before
    // those of its fields.
    ResolvePending();
    lines_.push_back(fmt::format("{} {}", typeName, Verb(tool_)));
}

void NamedReferenceWalker::NamedReferenceField(NamedReference& reference) {
    std::string fieldName;
    std::string suffix = Suffix();
    // A pending record or a list item is the reference's own field and supplies its name. Clearing
    // pending here stops EndRecord from reporting the reference as a nested record. With no such
    // frame the label is the suffix alone.
    if (!frames_.empty() && (frames_.back().pending || frames_.back().isItem)) {
        frames_.back().pending = false;
        fieldName = frames_.back().name;
        suffix = frames_.back().suffix;
    }
    const std::string label = fieldName + suffix;
    switch (tool_) {
    case Tool::SaveName:
        reference.SaveName();
        lines_.push_back(label + " SaveName");
        break;
    case Tool::LoadByName:
        reference.LoadByName();
        lines_.push_back(label + " LoadByName");
        break;
    case Tool::LoadByRootChildName:
        reference.LoadByRootChildName(scope_);
        lines_.push_back(label + " LoadByName");
        break;
    case Tool::LoadByParentChildName:
        reference.LoadByParentChildName(scope_);
        lines_.push_back(label + " LoadByName");
        break;
    case Tool::Rename: {
        engine::GameObject* object = reference.ReferencedObject();
        // With nothing bound there is nothing to rename, and no report line is written.
        if (object == nullptr)
            break;
        std::string newName = ObjectNameFor(fieldName, suffix);
        // The object is renamed before the load, because the load searches by the new name, which
        // the object would not have yet in the other order.
        object->SetName(newName);
        reference.m_nameOfObject = newName;
        reference.LoadByName();
        lines_.push_back(std::move(newName));
        break;
    }
    }
}

bool NamedReferenceWalker::BeginRecord(std::string_view name) {
    // The enclosing record now has content, so its line is written before the new frame hides it.
    ResolvePending();
    frames_.push_back({std::string(name), Suffix(), true, false});
    return true;
}

void NamedReferenceWalker::EndRecord() {
    // A record without fields is still pending here and gets its line now; one claimed by a named
    // reference adds nothing.
    ResolvePending();
    if (!frames_.empty())
        frames_.pop_back();
}

bool NamedReferenceWalker::BeginList(std::string_view name, std::size_t& /*count*/) {
    ResolvePending();
    lines_.push_back(fmt::format("ListExtraction {}", name));
    // Not pending, since the list's line is already written.
    frames_.push_back({std::string(name), Suffix(), false, false});
    return true;
}

void NamedReferenceWalker::BeginItem(std::size_t index) {
    // An item has no name of its own and takes the list's: item 2 of m_icons is reported as
    // "m_icons (2)" and renamed to "Icons (2)".
    const std::string listName = frames_.empty() ? std::string() : frames_.back().name;
    frames_.push_back({listName, fmt::format(" ({})", index), false, true});
}

void NamedReferenceWalker::EndItem() {
    if (!frames_.empty())
        frames_.pop_back();
}

void NamedReferenceWalker::EndList() {
    if (!frames_.empty())
        frames_.pop_back();
}

// The Field overloads leave the values untouched and only supply a type name for the report.
void NamedReferenceWalker::Field(std::string_view, bool&) {
    Other("bool");
}
void NamedReferenceWalker::Field(std::string_view, int&) {
    Other("int");
}
void NamedReferenceWalker::Field(std::string_view, std::int64_t&) {
    Other("int64");
}
void NamedReferenceWalker::Field(std::string_view, float&) {
    Other("float");
}
void NamedReferenceWalker::Field(std::string_view, double&) {
    Other("double");
}
void NamedReferenceWalker::Field(std::string_view, std::string&) {
    Other("string");
}
void NamedReferenceWalker::Field(std::string_view, glm::vec2&) {
    Other("vec2");
}
void NamedReferenceWalker::Field(std::string_view, glm::vec3&) {
    Other("vec3");
}
void NamedReferenceWalker::Field(std::string_view, glm::vec4&) {
    Other("vec4");
}
void NamedReferenceWalker::Field(std::string_view, glm::quat&) {
    Other("quat");
}
void NamedReferenceWalker::Field(std::string_view, engine::ResourceRef&) {
    Other("ResourceRef");
}
void NamedReferenceWalker::Field(std::string_view, engine::Handle<engine::GameObject>& value) {
    Other(value ? "GameObject" : "???");
}
void NamedReferenceWalker::Field(std::string_view, std::vector<bool>&) {
    Other("list<bool>");
}
void NamedReferenceWalker::Field(std::string_view, std::vector<int>&) {
    Other("list<int>");
}
void NamedReferenceWalker::Field(std::string_view, std::vector<std::int64_t>&) {
    Other("list<int64>");
}
void NamedReferenceWalker::Field(std::string_view, std::vector<float>&) {
    Other("list<float>");
}
void NamedReferenceWalker::Field(std::string_view, std::vector<double>&) {
    Other("list<double>");
}
void NamedReferenceWalker::Field(std::string_view, std::vector<std::string>&) {
    Other("list<string>");
}
void NamedReferenceWalker::Field(std::string_view, std::vector<glm::vec2>&) {
    Other("list<vec2>");
}
void NamedReferenceWalker::Field(std::string_view, std::vector<glm::vec3>&) {
    Other("list<vec3>");
}
void NamedReferenceWalker::Field(std::string_view, std::vector<glm::vec4>&) {
    Other("list<vec4>");
}
void NamedReferenceWalker::Field(std::string_view, std::vector<glm::quat>&) {
    Other("list<quat>");
}
void NamedReferenceWalker::Field(std::string_view, std::vector<engine::ResourceRef>&) {
    Other("list<ResourceRef>");
}
void NamedReferenceWalker::Field(std::string_view, std::vector<engine::Handle<engine::GameObject>>&) {
    Other("list<GameObject>");
}
void NamedReferenceWalker::ComponentField(std::string_view, engine::ObjectId& id, ComponentCheck) {
    // The field gives just an id, so the type name is asked of the component itself.
    Other(ComponentTypeName(id));
}
void NamedReferenceWalker::ComponentFields(std::string_view, std::vector<engine::ObjectId>&, ComponentCheck) {
    Other("list<Component>");
}

} // namespace game
