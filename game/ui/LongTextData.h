#pragma once
// The lines of a hyper dialog's body: plain text lines and link lines that run an action.

#include <functional>
#include <string>

namespace game {

struct LongTextData {
    struct Data {
        enum class Type { Text = 0, Button = 1 };

        Type type = Type::Text;
        std::string text;             // a localization key
        std::function<void()> action; // links only
    };
};

} // namespace game
