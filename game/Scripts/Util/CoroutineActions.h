#pragma once
// Small timed and conditional actions spread over frames. Each runs as a routine owned by the
// scene's CoroutineActions object and returns a handle that stops it:
//
//   auto h = CoroutineActions::ExecuteAction(0.5f, [] { ... });   // once, half a second later
//   CoroutineActions::Stop(h);
//
// All operations are main-thread only. When the scene holds no CoroutineActions object, one is
// made (and kept across scene loads) so delayed work is never silently lost. Destroying the object
// ends every action it runs. A second CoroutineActions object removes itself silently.

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "game/Scripts/Util/SceneSingleton.h"

#include <concepts>
#include <functional>
#include <string>

namespace game {

// A text element of the interface: a component with text that can be read and set.
template <class T>
concept TextElement = std::derived_from<T, engine::Component> && requires(T& t, const std::string& s) {
    t.SetText(s);
    { t.GetText() } -> std::convertible_to<std::string>;
};

class CoroutineActions : public SceneSingleton<CoroutineActions, DuplicatePolicy::Silent> {
public:
    using Condition = std::function<bool()>;
    using Action = std::function<void()>;

    // The scene's object, made when there is none; null only when no engine is running.
    static CoroutineActions* Get();

    // After delay seconds of game time, runs the action once.
    static engine::RoutineHandle ExecuteAction(float delay, Action action);
    // At once and then once per frame after drawing: runs the action while the condition holds,
    // stops (running endAction once, when given) the first time it does not.
    static engine::RoutineHandle DoActionUntilConditionIsTrue(Condition condition, Action action);
    static engine::RoutineHandle DoActionUntilConditionIsTrue(Condition condition, Action action,
                                                              Action endAction);
    // At once and then once per frame after drawing: the first time the condition holds, runs the
    // action once and stops.
    static engine::RoutineHandle WaitForConditionAndDoAction(Condition condition, Action action);
    // Once per frame after drawing, for ever: runs the action whenever the condition holds.
    static engine::RoutineHandle OnValueChangeEndless(Condition condition, Action action);
    // Calls action with from (at once when isInstaSet), waits delayBefore seconds, then moves
    // from -> to over time seconds, one call per frame; the last call is always exactly to.
    static engine::RoutineHandle ChangeFloat(std::function<void(float)> action, float from, float to,
                                             float delayBefore, float time, bool isInstaSet);
    // Stops the action; an empty handle does nothing.
    static void Stop(engine::RoutineHandle handle);

    // Shows the element with the phrase; hides it again after duration seconds when duration > 0.
    template <TextElement T> static void ShowMessage(T& text, const std::string& phrase, float duration) {
        engine::GameObject& object = text.GetGameObject();
        object.SetActive(true);
        text.SetText(phrase);
        if (duration > 0.0f) {
            engine::Handle<engine::GameObject> target = object.GetHandle();
            ExecuteAction(duration, [target] {
                if (engine::GameObject* o = target.Get())
                    o->SetActive(false);
            });
        }
    }
    // Sets the element's text only when it differs from the phrase.
    template <TextElement T> static void TryUpdateMessage(T& text, const std::string& phrase) {
        if (std::string(text.GetText()) != phrase)
            text.SetText(phrase);
    }

private:
    static engine::RoutineHandle Run(engine::Routine routine);
};

} // namespace game
