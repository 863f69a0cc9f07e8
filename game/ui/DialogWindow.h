#pragma once
// The plain description of a built dialog: title and description keys, buttons, and how it looks.
// Owned by the builder that assembles it (or authored on the director as its custom settings).
// Texts are localization keys, looked up when the dialog is built.

#include "engine/core/FieldVisitor.h"

#include <functional>
#include <string>
#include <vector>

namespace game {

struct DialogWindow {
    struct ButtonData {
        enum class Type { Positive = 0, Negative = 1, Neutral = 2 };

        Type type = Type::Positive;
        std::string name; // the label's key
        float width = 300.0f;
        std::function<void()> action; // may be empty
        bool isQuit = true;           // the dialog closes after the click

        void DeclareFields(engine::FieldVisitor& v);
    };

    std::string title;
    std::string description;
    std::vector<ButtonData> buttonDataList;
    bool isCancelable = false;
    bool isUseBackground = false;
    bool isUsePanel = true;
    bool isCentered = false;

    void DeclareFields(engine::FieldVisitor& v);
};

} // namespace game
