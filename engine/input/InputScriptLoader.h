#pragma once
// Reads a ScriptedInputSource from a JSON document, so a headless run can be driven from a file.
//
//   [
//     {"time": 0.5, "hold": "W", "seconds": 2},
//     {"frame": 10, "mouseBy": [40, 0]},
//     {"time": 1.0, "drag": 0, "from": [900, 400], "to": [960, 380], "frames": 6},
//     {"frame": 30, "text": "Player"},
//     {"time": 5, "quit": true}
//   ]
//
// Every action has exactly one of "time" (seconds, >= 0) or "frame" (>= 0) and one verb:
//   "press" / "release" / "tap" KEY          KEY is a key name: "W", "Space", "Escape", "F1", ...
//   "hold" KEY with "seconds" or "frames"
//   "mouseBy" [dx, dy]   "mouseTo" [x, y]   "wheel" [x, y]
//   "mouseDown" / "mouseUp" / "click" BUTTON   BUTTON is "Left", "Right", "Middle", "Back", "Forward"
//   "pointerDown" FINGER with "position" [x, y]   "pointerMove" FINGER with "position"   "pointerUp" FINGER
//   "drag" FINGER with "from", "to", "frames"
//   "text" STRING   "quit" true   "resize" [width, height]   "focus" true|false
// The document is checked whole before anything is used: an unknown verb or key, a missing or
// mistyped field, a number out of range or a document that is too big fails the load with a message
// naming the action, and no script is made.

#include "engine/input/ScriptedInputSource.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class InputScriptLoader {
public:
    static constexpr std::size_t kMaxDocumentBytes = 4u << 20;
    static constexpr std::size_t kMaxActions = 100000;
    static constexpr std::int64_t kMaxFrames = 100000000; // frame numbers and frame counts
    static constexpr double kMaxSeconds = 1.0e6;
    static constexpr float kMaxCoordinate = 1.0e6f;
    static constexpr int kMaxFinger = 1000;
    static constexpr int kMaxDragFrames = 10000;
    static constexpr std::size_t kMaxTextBytes = 4096;

    // Null, with the reason in `error`, when the document is not a valid script.
    static std::unique_ptr<ScriptedInputSource> FromJson(std::string_view document, std::string& error);
    static std::unique_ptr<ScriptedInputSource> FromFile(const std::filesystem::path& file,
                                                         std::string& error);
};

} // namespace engine
