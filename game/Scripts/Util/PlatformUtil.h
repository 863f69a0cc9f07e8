#pragma once
// Answers fixed by the build target: this is the desktop build, not run inside an editor.

namespace game {

class PlatformUtil {
public:
    static constexpr bool IsAndroid() { return false; }
    static constexpr bool IsIOS() { return false; }
    static constexpr bool IsPC() { return true; }
    static constexpr bool IsEditor() { return false; }
    static constexpr bool IsNotEditor() { return !IsEditor(); }
};

} // namespace game
