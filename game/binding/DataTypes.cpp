/*
 * Each tool ends in Run, which makes a walker for one job, lets the declared fields drive it and
 * returns the lines it gathered. The tools differ only in the job, the scope name and the list
 * argument they pass. Every run has its own walker, so no lines carry over to the next.
 */
#include "game/binding/DataTypes.h"

#include "game/Scripts/Util/Log.h"

namespace game {

DataTypes::Lines DataTypes::Run(NamedReferenceWalker::Tool tool, std::string scope, const Declare& mono,
                                std::string_view forListOnly) {
    NamedReferenceWalker walker(tool, std::move(scope), std::string(forListOnly));
    // Calling an empty std::function throws, so without one no field is visited.
    if (mono)
        mono(walker);
    Lines lines = walker.TakeLines();
    if (Log::On(isDebug))
        for (const auto& line : lines)
            Log::D(line);
    return lines;
}

DataTypes::Lines DataTypes::GetNamesAll(const Declare& mono) {
    return Run(NamedReferenceWalker::Tool::SaveName, {}, mono);
}

DataTypes::Lines DataTypes::FindByNamesAll(const Declare& mono) {
    return Run(NamedReferenceWalker::Tool::LoadByName, {}, mono);
}

DataTypes::Lines DataTypes::FindByRootNamesChildren(std::string_view /*nameOfMono*/, const Declare& mono,
                                                    std::string_view rootName) {
    return Run(NamedReferenceWalker::Tool::LoadByRootChildName, std::string(rootName), mono);
}

DataTypes::Lines DataTypes::FindByParentNamesChildren(std::string_view nameOfMono, const Declare& mono,
                                                      std::string_view parentName) {
    // With nameOfMono "Hud" and an empty parentName, the search runs under "Hud". The root form
    // has no such fallback.
    const std::string_view parent = parentName.empty() ? nameOfMono : parentName;
    return Run(NamedReferenceWalker::Tool::LoadByParentChildName, std::string(parent), mono);
}

DataTypes::Lines DataTypes::RenameObjectsLikeScriptNames(const Declare& mono, std::string_view forListOnly) {
    return Run(NamedReferenceWalker::Tool::Rename, {}, mono, forListOnly);
}

} // namespace game
