/*
 * Lets a test check the order of engine callbacks. Each override appends one line to a list shared
 * by the whole process, and a test empties it with Take before the part it wants to compare. Where
 * a hook is set, it runs after the line is written, so whatever the hook causes is listed behind
 * the call that caused it.
 */
#pragma once
// A component that writes every lifecycle call it gets into a shared list, "<object>:<call>".

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <functional>
#include <string>
#include <vector>

namespace coretest {

inline std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

class Recorder : public engine::Component {
public:
    std::function<void(Recorder&)> onAwake, onStart, onUpdate, onDestroy;

protected:
    void Note(const char* what) { Events().push_back(GetGameObject().GetName() + ":" + what); }
    void Awake() override {
        Note("Awake");
        if (onAwake)
            onAwake(*this);
    }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override {
        Note("Start");
        if (onStart)
            onStart(*this);
    }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override {
        Note("Update");
        if (onUpdate)
            onUpdate(*this);
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override {
        Note("OnDestroy");
        if (onDestroy)
            onDestroy(*this);
    }
    void OnTriggerEnter(const engine::Contact&) override { Note("TriggerEnter"); }
};

// Events since the last call, then cleared.
inline std::vector<std::string> Take() {
    std::vector<std::string> out;
    // Swapping with an empty vector hands the lines over without copying and leaves the shared
    // list empty.
    out.swap(Events());
    return out;
}

} // namespace coretest
