#pragma once
// Keyboard keys, named after their place on a US layout (the physical key: "W" is the key left of
// "E" whatever the layout prints on it, so movement keys stay put on any keyboard).
// The interface's "back" is Escape and its "submit" is Return; the keypad's Enter reads as Return
// and a device's Back button as Escape.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// clang-format off
#define QUARRION_INPUT_KEYS(ENTRY)                                                                      \
    ENTRY(None)                                                                                         \
    ENTRY(A) ENTRY(B) ENTRY(C) ENTRY(D) ENTRY(E) ENTRY(F) ENTRY(G) ENTRY(H) ENTRY(I) ENTRY(J) ENTRY(K)  \
    ENTRY(L) ENTRY(M) ENTRY(N) ENTRY(O) ENTRY(P) ENTRY(Q) ENTRY(R) ENTRY(S) ENTRY(T) ENTRY(U) ENTRY(V)  \
    ENTRY(W) ENTRY(X) ENTRY(Y) ENTRY(Z)                                                                 \
    ENTRY(Digit0) ENTRY(Digit1) ENTRY(Digit2) ENTRY(Digit3) ENTRY(Digit4)                               \
    ENTRY(Digit5) ENTRY(Digit6) ENTRY(Digit7) ENTRY(Digit8) ENTRY(Digit9)                               \
    ENTRY(Space) ENTRY(Return) ENTRY(Escape) ENTRY(Tab) ENTRY(Backspace) ENTRY(Delete) ENTRY(Insert)    \
    ENTRY(Home) ENTRY(End) ENTRY(PageUp) ENTRY(PageDown)                                                \
    ENTRY(UpArrow) ENTRY(DownArrow) ENTRY(LeftArrow) ENTRY(RightArrow)                                  \
    ENTRY(LeftShift) ENTRY(RightShift) ENTRY(LeftControl) ENTRY(RightControl)                           \
    ENTRY(LeftAlt) ENTRY(RightAlt) ENTRY(CapsLock)                                                      \
    ENTRY(F1) ENTRY(F2) ENTRY(F3) ENTRY(F4) ENTRY(F5) ENTRY(F6)                                         \
    ENTRY(F7) ENTRY(F8) ENTRY(F9) ENTRY(F10) ENTRY(F11) ENTRY(F12)                                      \
    ENTRY(Minus) ENTRY(Equals) ENTRY(LeftBracket) ENTRY(RightBracket) ENTRY(Backslash)                  \
    ENTRY(Semicolon) ENTRY(Quote) ENTRY(BackQuote) ENTRY(Comma) ENTRY(Period) ENTRY(Slash)              \
    ENTRY(Keypad0) ENTRY(Keypad1) ENTRY(Keypad2) ENTRY(Keypad3) ENTRY(Keypad4)                          \
    ENTRY(Keypad5) ENTRY(Keypad6) ENTRY(Keypad7) ENTRY(Keypad8) ENTRY(Keypad9)                          \
    ENTRY(KeypadPlus) ENTRY(KeypadMinus) ENTRY(KeypadMultiply) ENTRY(KeypadDivide) ENTRY(KeypadPeriod)
// clang-format on

enum class Key : std::uint16_t {
#define QUARRION_INPUT_KEY_ENUM(name) name,
    QUARRION_INPUT_KEYS(QUARRION_INPUT_KEY_ENUM)
#undef QUARRION_INPUT_KEY_ENUM
        Count
};

inline constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);
inline constexpr Key kBackKey = Key::Escape;
inline constexpr Key kSubmitKey = Key::Return;

// A real key (not None, not out of range).
constexpr bool IsValidKey(Key key) {
    return key != Key::None && static_cast<std::size_t>(key) < kKeyCount;
}

// "A", "Digit0", "Space", "LeftShift", "F1", ...; "None" for anything else.
std::string_view KeyName(Key key);
// The key of that name, matched exactly.
std::optional<Key> KeyFromName(std::string_view name);

} // namespace engine
