#pragma once
// Tools over every named reference of a component or record at once, through its declared fields
// (nested records and lists of records included). Each returns one line per field it met and,
// with isDebug, writes them to the developer log:
//
//   GetNamesAll(hud)                           SaveName() on every reference   "<field> SaveName"
//   FindByNamesAll(hud)                        LoadByName()                    "<field> LoadByName"
//   FindByRootNamesChildren(n, hud, root)      LoadByRootChildName(root)       "<field> LoadByName"
//   FindByParentNamesChildren(n, hud, parent)  LoadByParentChildName(parent; empty: n)
//   RenameObjectsLikeScriptNames(hud, "")      renames each referenced object after its field,
//                                              stores the name and binds by it  "<new name>"
//
// A list of records writes "ListExtraction <field>" and is walked item by item (the items' names
// get " (n)"); a nested record writes "SerializableClassExtraction <field>"; any other field
// writes its type ("???" for an unset reference) and " IgnoredSave", " IgnoredLoad" or
// " IgnoredRename". Unset references are not renamed.

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "game/binding/NamedReferenceWalker.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class DataTypes {
public:
    static inline bool isDebug = false;

    using Declare = std::function<void(engine::FieldVisitor&)>;
    using Lines = std::vector<std::string>;

    static Lines GetNamesAll(const Declare& mono);
    static Lines FindByNamesAll(const Declare& mono);
    static Lines FindByRootNamesChildren(std::string_view nameOfMono, const Declare& mono,
                                         std::string_view rootName);
    static Lines FindByParentNamesChildren(std::string_view nameOfMono, const Declare& mono,
                                           std::string_view parentName);
    static Lines RenameObjectsLikeScriptNames(const Declare& mono, std::string_view forListOnly = {});

    // The fields of a component or of a record, for the tools above.
    static Declare FieldsOf(engine::Component& component) {
        return [&component](engine::FieldVisitor& v) { component.DeclareFields(v); };
    }
    template <engine::FieldRecord R> static Declare FieldsOf(R& record) {
        return [&record](engine::FieldVisitor& v) { record.DeclareFields(v); };
    }

private:
    static Lines Run(NamedReferenceWalker::Tool tool, std::string scope, const Declare& mono,
                     std::string_view forListOnly = {});
};

} // namespace game
