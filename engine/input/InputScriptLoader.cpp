/*
 * Turns JSON text into a ScriptedInputSource by making one call on it for each array entry, in
 * document order. FromFile bounds and reads a file, then hands its text to FromJson, which checks
 * size, syntax and shape before passing the entries to AddAction. Small field readers convert one
 * JSON value at a time and call Fail on a bad one; the ScriptError unwinds to FromJson, which adds
 * the entry's number and returns null. The script grows as entries pass, but the caller receives
 * it only after the last one has succeeded.
 */
#include "engine/input/InputScriptLoader.h"

#include <cmath>
#include <fmt/format.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

namespace engine {
namespace {

using nlohmann::json;
using When = ScriptedInputSource::When;

// Thrown inside the loader only, caught at its door.
struct ScriptError {
    std::string message;
};

// Being [[noreturn]] lets a reader such as ButtonField end in a call to this without a return
// value after it.
[[noreturn]] void Fail(std::string message) {
    throw ScriptError{std::move(message)};
}

// Looks the field up with find because operator[] on a const object requires the key to exist. The
// reference points into the parsed document, so it must not outlive the root held by FromJson.
const json& Field(const json& action, const char* name) {
    auto it = action.find(name);
    if (it == action.end())
        Fail(fmt::format("\"{}\" is missing", name));
    return *it;
}

// Both bounds are inclusive, and `what` is the text the error message starts with.
double Number(const json& value, const char* what, double min, double max) {
    if (!value.is_number())
        Fail(fmt::format("{} must be a number", what));
    const double d = value.get<double>();
    // The finite test is needed besides the range: comparisons with NaN are false, so NaN would
    // pass both bounds.
    if (!std::isfinite(d) || d < min || d > max)
        Fail(fmt::format("{} must be between {} and {}", what, min, max));
    return d;
}

// Goes by how the JSON library stored the number, so 6 is accepted and 6.0 is not. `max` must not
// be negative, because it is cast to unsigned below.
std::int64_t Integer(const json& value, const char* what, std::int64_t min, std::int64_t max) {
    if (!value.is_number_integer())
        Fail(fmt::format("{} must be a whole number", what));
    // Large unsigned values are compared before any conversion to signed. 18446744073709551615
    // would turn into -1 as an int64, and the range check would then judge the wrong number.
    const bool tooBig =
        value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(max);
    const std::int64_t i = tooBig ? max : value.get<std::int64_t>();
    if (tooBig || i < min || i > max)
        Fail(fmt::format("{} must be between {} and {}", what, min, max));
    return i;
}

// Checks each coordinate as a double against plus or minus kMaxCoordinate, and only then narrows
// it to float.
glm::vec2 Vector(const json& value, const char* what) {
    if (!value.is_array() || value.size() != 2)
        Fail(fmt::format("{} must be [x, y]", what));
    const double limit = static_cast<double>(InputScriptLoader::kMaxCoordinate);
    return {static_cast<float>(Number(value[0], what, -limit, limit)),
            static_cast<float>(Number(value[1], what, -limit, limit))};
}

// The type test has to come first, since get_ref throws the library's own exception on a value
// that is not a string.
Key KeyField(const json& value) {
    if (!value.is_string())
        Fail("a key must be a key name");
    const auto key = KeyFromName(value.get_ref<const std::string&>());
    if (!key)
        Fail(fmt::format("unknown key \"{}\"", value.get_ref<const std::string&>()));
    return *key;
}

// Names must match exactly, including case. A value that is not a string skips the loop and gets
// the same message as an unknown name.
MouseButton ButtonField(const json& value) {
    static constexpr std::pair<std::string_view, MouseButton> kNames[] = {{"Left", MouseButton::Left},
                                                                          {"Right", MouseButton::Right},
                                                                          {"Middle", MouseButton::Middle},
                                                                          {"Back", MouseButton::Back},
                                                                          {"Forward", MouseButton::Forward}};
    if (value.is_string())
        for (const auto& [name, button] : kNames)
            if (name == value.get_ref<const std::string&>())
                return button;
    Fail("a mouse button must be \"Left\", \"Right\", \"Middle\", \"Back\" or \"Forward\"");
}

// The range 0 to kMaxFinger makes the narrowing to int lossless.
int FingerField(const json& value) {
    return static_cast<int>(Integer(value, "a finger", 0, InputScriptLoader::kMaxFinger));
}

When WhenOf(const json& action) {
    const bool hasTime = action.contains("time");
    const bool hasFrame = action.contains("frame");
    // The two flags are equal both when neither field is present and when both are, so one
    // comparison rejects both mistakes.
    if (hasTime == hasFrame)
        Fail("give exactly one of \"time\" and \"frame\"");
    if (hasTime)
        return When::AtTime(Number(action["time"], "\"time\"", 0.0, InputScriptLoader::kMaxSeconds));
    return When::AtFrame(Integer(action["frame"], "\"frame\"", 0, InputScriptLoader::kMaxFrames));
}

void AddAction(ScriptedInputSource& script, const json& action) {
    if (!action.is_object())
        Fail("an action must be an object");
    // A verb added here also needs a branch below: without one its entry would pass the checks and
    // add nothing to the script.
    static constexpr const char* kVerbs[] = {"press",       "release",     "tap",       "hold",    "mouseBy",
                                             "mouseTo",     "wheel",       "mouseDown", "mouseUp", "click",
                                             "pointerDown", "pointerMove", "pointerUp", "drag",    "text",
                                             "quit",        "resize",      "focus"};
    const char* verb = nullptr;
    // The scan goes on after a match so that a second verb is caught. The message names the two in
    // table order, not in document order.
    for (const char* v : kVerbs) {
        if (action.contains(v)) {
            if (verb != nullptr)
                Fail(fmt::format("one verb per action (\"{}\" and \"{}\")", verb, v));
            verb = v;
        }
    }
    if (verb == nullptr)
        Fail("no verb");
    // The moment is read before the verb's argument, so an entry with both wrong reports the
    // moment.
    const When when = WhenOf(action);
    const json& arg = action[verb];
    const std::string_view v = verb;

    if (v == "press") {
        script.PressKey(when, KeyField(arg));
    } else if (v == "release") {
        script.ReleaseKey(when, KeyField(arg));
    } else if (v == "tap") {
        script.TapKey(when, KeyField(arg));
    } else if (v == "hold") {
        const Key key = KeyField(arg);
        // Equal means both or neither were given. The field that is present decides between a
        // duration in time and one counted in frames.
        if (action.contains("seconds") == action.contains("frames"))
            Fail("\"hold\" needs exactly one of \"seconds\" and \"frames\"");
        if (action.contains("seconds"))
            script.HoldKey(when, key,
                           Number(action["seconds"], "\"seconds\"", 0.0, InputScriptLoader::kMaxSeconds));
        else
            script.HoldKeyFrames(when, key,
                                 Integer(action["frames"], "\"frames\"", 0, InputScriptLoader::kMaxFrames));
    } else if (v == "mouseBy") {
        script.MoveMouse(when, Vector(arg, "\"mouseBy\""));
    } else if (v == "mouseTo") {
        script.MoveMouseTo(when, Vector(arg, "\"mouseTo\""));
    } else if (v == "wheel") {
        script.ScrollWheel(when, Vector(arg, "\"wheel\""));
    } else if (v == "mouseDown") {
        script.PressMouseButton(when, ButtonField(arg));
    } else if (v == "mouseUp") {
        script.ReleaseMouseButton(when, ButtonField(arg));
    } else if (v == "click") {
        script.ClickMouseButton(when, ButtonField(arg));
    } else if (v == "pointerDown") {
        script.PointerDown(when, FingerField(arg), Vector(Field(action, "position"), "\"position\""));
    } else if (v == "pointerMove") {
        script.PointerMove(when, FingerField(arg), Vector(Field(action, "position"), "\"position\""));
    } else if (v == "pointerUp") {
        script.PointerUp(when, FingerField(arg));
    } else if (v == "drag") {
        const int finger = FingerField(arg);
        const glm::vec2 from = Vector(Field(action, "from"), "\"from\"");
        const glm::vec2 to = Vector(Field(action, "to"), "\"to\"");
        // The minimum is 1, so a drag of zero frames is refused here and never reaches Drag.
        const auto frames =
            Integer(Field(action, "frames"), "\"frames\"", 1, InputScriptLoader::kMaxDragFrames);
        script.Drag(when, finger, from, to, static_cast<int>(frames));
    } else if (v == "text") {
        if (!arg.is_string())
            Fail("\"text\" must be a string");
        // The limit counts UTF-8 bytes, not characters: an accented letter stored in two bytes
        // uses up two.
        if (arg.get_ref<const std::string&>().size() > InputScriptLoader::kMaxTextBytes)
            Fail(fmt::format("\"text\" is longer than {} bytes", InputScriptLoader::kMaxTextBytes));
        script.TypeText(when, arg.get<std::string>());
    } else if (v == "quit") {
        // Compares whole JSON values, so false, 1 and the string "true" are all refused.
        if (arg != json(true))
            Fail("\"quit\" must be true");
        script.RequestQuit(when);
    } else if (v == "resize") {
        if (!arg.is_array() || arg.size() != 2)
            Fail("\"resize\" must be [width, height]");
        // A side of zero is refused, in line with InputState, which ignores window sizes that are
        // not positive.
        script.ResizeWindow(when, {static_cast<int>(Integer(arg[0], "a width", 1, 65536)),
                                   static_cast<int>(Integer(arg[1], "a height", 1, 65536))});
    } else if (v == "focus") {
        if (!arg.is_boolean())
            Fail("\"focus\" must be true or false");
        script.SetFocus(when, arg.get<bool>());
    }
}

} // namespace

// `error` is written only on failure; after a success it still holds whatever the caller had in
// it.
std::unique_ptr<ScriptedInputSource> InputScriptLoader::FromJson(std::string_view document,
                                                                 std::string& error) {
    // Checked before parsing, so an oversized document costs no parsing time or memory.
    if (document.size() > kMaxDocumentBytes) {
        error = fmt::format("the script is larger than {} bytes", kMaxDocumentBytes);
        return nullptr;
    }
    // With exceptions off, a syntax error comes back as a discarded value, which the next test
    // turns into a plain message.
    const json root = json::parse(document.begin(), document.end(), nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) {
        error = "the script is not valid JSON";
        return nullptr;
    }
    if (!root.is_array()) {
        error = "the script must be a list of actions";
        return nullptr;
    }
    if (root.size() > kMaxActions) {
        error = fmt::format("the script has more than {} actions", kMaxActions);
        return nullptr;
    }
    auto script = std::make_unique<ScriptedInputSource>();
    for (std::size_t i = 0; i < root.size(); ++i) {
        // The try sits inside the loop so the handlers know which entry failed. Numbers start at
        // 1: a failure at i = 2 with no verb reads "action 3: no verb". Returning null destroys
        // the partly filled script.
        try {
            AddAction(*script, root[i]);
        } catch (const ScriptError& e) {
            error = fmt::format("action {}: {}", i + 1, e.message);
            return nullptr;
        } catch (const json::exception& e) {
            // Errors raised by the JSON library itself are reported the same way, so they do not
            // escape to the caller.
            error = fmt::format("action {}: {}", i + 1, e.what());
            return nullptr;
        }
    }
    return script;
}

std::unique_ptr<ScriptedInputSource> InputScriptLoader::FromFile(const std::filesystem::path& file,
                                                                 std::string& error) {
    std::error_code ec;
    // The error_code overload reports a missing or unreadable path through `ec` instead of
    // throwing.
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = fmt::format("{}: {}", file.string(), ec.message());
        return nullptr;
    }
    // Tested before the buffer below is allocated, so the file's size cannot force a huge
    // allocation.
    if (size > kMaxDocumentBytes) {
        error = fmt::format("{}: larger than {} bytes", file.string(), kMaxDocumentBytes);
        return nullptr;
    }
    // Binary mode keeps the bytes read equal to the size measured above on platforms that
    // translate line endings.
    std::ifstream in(file, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    // A file that did not open and one that ends before `size` bytes both fail this read, so they
    // share one message.
    if (!in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
        error = fmt::format("{}: cannot be read", file.string());
        return nullptr;
    }
    // On failure the path is put in front of FromJson's reason, giving "path: action 3: no verb".
    auto script = FromJson(text, error);
    if (!script)
        error = fmt::format("{}: {}", file.string(), error);
    return script;
}

} // namespace engine
