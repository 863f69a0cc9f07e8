#pragma once
// Progress of an asynchronous scene load. Loading goes on over several frames on the main thread;
// with activation held back, Progress() stops at 0.9 until SetAllowSceneActivation(true).

#include <functional>
#include <string>
#include <vector>

namespace engine {

class AsyncOperation {
public:
    explicit AsyncOperation(std::string sceneName) : sceneName_(std::move(sceneName)) {}

    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }
    bool Failed() const { return failed_; } // done without loading (unknown scene, bad document)
    bool AllowSceneActivation() const { return allowSceneActivation_; }
    void SetAllowSceneActivation(bool allow) { allowSceneActivation_ = allow; }
    const std::string& SceneName() const { return sceneName_; }
    // Called once when done (at once if already done).
    void OnCompleted(std::function<void(AsyncOperation&)> callback);

private:
    friend class SceneManager;
    void Finish(bool failed);

    std::string sceneName_;
    float progress_ = 0.0f;
    bool done_ = false;
    bool failed_ = false;
    bool allowSceneActivation_ = true;
    std::vector<std::function<void(AsyncOperation&)>> callbacks_;
};

} // namespace engine
