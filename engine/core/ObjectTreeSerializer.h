#pragma once
// Object trees to and from JSON. One object:
//   {"name": "Character", "active": true, "layer": 0, "tag": "Untagged",
//    "transform": {"position": [0,0,0], "rotation": [x,y,z,w], "scale": [1,1,1]},
//    "components": [{"type": "Health", "enabled": true, "fields": {"max": 100, "target": "Body/Head"}}],
//    "children": [ ... ]}
// Transform values are local. "euler" (degrees) may stand in for "rotation" when reading.
// Object references are paths of names from the tree's root ("." is the root itself; "#2" picks a
// child by index where names repeat); in scenes "/Root/Child" starts from a scene root. Component
// references are {"object": path, "type": "Health"} (plus "nth" when the object has several).
// Unknown component types and bad fields are logged and skipped.

#include "engine/core/Handle.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Scene;
class Transform;

class ObjectTreeSerializer {
public:
    static constexpr int kMaxDepth = 64;
    static constexpr std::size_t kMaxObjects = 100000;

    // Saves the tree under root. References out of the tree are written as null (with a warning)
    // unless keepExternal is set, which writes in-memory ids (for cloning only).
    static nlohmann::json SaveTree(const GameObject& root, bool keepExternal = false);
    static nlohmann::json SaveScene(const Scene& scene);

    // Builds the tree in the scene (under parent when given), held inactive: the caller finishes it
    // with FinishBuild to deliver Awake/OnEnable. Returns an empty handle on a malformed document.
    static Handle<GameObject> BuildTree(const nlohmann::json& document, Scene& scene, Transform* parent);
    // allowExternal honours the in-memory ids of SaveTree(root, true); only for documents made that way.
    static Handle<GameObject> BuildTreeWith(const nlohmann::json& document, Scene& scene, Transform* parent,
                                            bool allowExternal);
    // Builds every root of a scene document ({"objects": [...]}) in the (not yet activated) scene.
    static bool BuildScene(const nlohmann::json& document, Scene& scene);
    static void FinishBuild(GameObject& root);
    // Copies a live tree into the scene (under parent when given), component by component through the
    // declared fields, without going through JSON: references into the tree point at the copies,
    // references out of it keep their target. Held inactive like BuildTree.
    static Handle<GameObject> CloneTree(const GameObject& original, Scene& scene, Transform* parent);

    // Incremental scene building for asynchronous loads.
    class SceneBuild {
    public:
        SceneBuild(const nlohmann::json& document, Scene& scene);
        ~SceneBuild();
        bool Valid() const { return valid_; }
        std::size_t Total() const { return total_; }
        std::size_t Built() const { return next_; }
        bool Done() const { return next_ >= total_; }
        void BuildNext();         // one root object with its children
        void ResolveReferences(); // after the last root
    private:
        struct State;
        const nlohmann::json* roots_ = nullptr;
        Scene& scene_;
        std::size_t total_ = 0;
        std::size_t next_ = 0;
        bool valid_ = false;
        std::unique_ptr<State> state_;
    };
};

} // namespace engine
