#pragma once
// Texts that arrive from other peers (nicks, chat lines, room messages) made safe to show: control
// characters dropped, invalid UTF-8 replaced, cut to a number of characters (code points), and every
// markup tag escaped so nothing in them can colour or close the game's own markup around them.

#include <cstddef>
#include <string>
#include <string_view>

namespace game {

class RemoteText {
public:
    static constexpr std::size_t kMaxNick = 64;
    static constexpr std::size_t kMaxMessage = 256;

    // Plain text, at most `maxCharacters` code points, without markup escaping.
    static std::string Clean(std::string_view text, std::size_t maxCharacters);
    // Clean, then escaped for display inside marked-up text.
    static std::string ForDisplay(std::string_view text, std::size_t maxCharacters);
    static std::string Nick(std::string_view text) { return ForDisplay(text, kMaxNick); }
    static std::string Message(std::string_view text) { return ForDisplay(text, kMaxMessage); }
};

} // namespace game
