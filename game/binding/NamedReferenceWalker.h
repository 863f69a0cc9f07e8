#pragma once
// Walks the declared fields of a component or record (nested records and lists of records
// included) and applies one of DataTypes' tools to every named reference it meets, writing one
// report line per field. Used by DataTypes.

#include "game/binding/NamedReferenceVisitor.h"

#include <string>
#include <string_view>
#include <vector>

namespace game {

class NamedReferenceWalker final : public NamedReferenceVisitor {
public:
    enum class Tool { SaveName, LoadByName, LoadByRootChildName, LoadByParentChildName, Rename };

    // `scope` is the root name or the parent name of the two scoped loads; `forListOnly` the suffix
    // of names made at the top level.
    NamedReferenceWalker(Tool tool, std::string scope, std::string forListOnly = {});

    const std::vector<std::string>& Lines() const { return lines_; }
    std::vector<std::string> TakeLines() { return std::move(lines_); }

    // The scene object name for a reference field: "m_" removed everywhere, the list suffix
    // appended, one leading "_" dropped, the first letter upper-cased: m_quitButton -> QuitButton,
    // icon with " (2)" -> Icon (2).
    static std::string ObjectNameFor(std::string_view fieldName, std::string_view forListOnly);

    void NamedReferenceField(NamedReference& reference) override;

    void Field(std::string_view name, bool& value) override;
    void Field(std::string_view name, int& value) override;
    void Field(std::string_view name, std::int64_t& value) override;
    void Field(std::string_view name, float& value) override;
    void Field(std::string_view name, double& value) override;
    void Field(std::string_view name, std::string& value) override;
    void Field(std::string_view name, glm::vec2& value) override;
    void Field(std::string_view name, glm::vec3& value) override;
    void Field(std::string_view name, glm::vec4& value) override;
    void Field(std::string_view name, glm::quat& value) override;
    void Field(std::string_view name, engine::ResourceRef& value) override;
    void Field(std::string_view name, engine::Handle<engine::GameObject>& value) override;
    void Field(std::string_view name, std::vector<bool>& value) override;
    void Field(std::string_view name, std::vector<int>& value) override;
    void Field(std::string_view name, std::vector<std::int64_t>& value) override;
    void Field(std::string_view name, std::vector<float>& value) override;
    void Field(std::string_view name, std::vector<double>& value) override;
    void Field(std::string_view name, std::vector<std::string>& value) override;
    void Field(std::string_view name, std::vector<glm::vec2>& value) override;
    void Field(std::string_view name, std::vector<glm::vec3>& value) override;
    void Field(std::string_view name, std::vector<glm::vec4>& value) override;
    void Field(std::string_view name, std::vector<glm::quat>& value) override;
    void Field(std::string_view name, std::vector<engine::ResourceRef>& value) override;
    void Field(std::string_view name, std::vector<engine::Handle<engine::GameObject>>& value) override;
    void ComponentField(std::string_view name, engine::ObjectId& id, ComponentCheck check) override;
    void ComponentFields(std::string_view name, std::vector<engine::ObjectId>& ids,
                         ComponentCheck check) override;
    using engine::FieldVisitor::Field;

    bool BeginRecord(std::string_view name) override;
    void EndRecord() override;
    bool BeginList(std::string_view name, std::size_t& count) override;
    void BeginItem(std::size_t index) override;
    void EndItem() override;
    void EndList() override;

private:
    struct Frame {
        std::string name;     // the field (for list items: the list's field)
        std::string suffix;   // " (n)" inside the n-th list item, else the enclosing frame's
        bool pending = false; // a record whose kind (nested record or named reference) is not known yet
        bool isItem = false;
    };

    // A field that is neither a named reference nor a record: "<type> Ignored<Verb>".
    void Other(std::string_view typeName);
    // A record frame that turned out to be a nested record writes its line now.
    void ResolvePending();
    const std::string& Suffix() const;

    Tool tool_;
    std::string scope_;
    std::string topSuffix_;
    std::vector<Frame> frames_;
    std::vector<std::string> lines_;
};

} // namespace game
