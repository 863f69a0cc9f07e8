#pragma once
// One argument of a composite format text ("Buy for {0:0}"): a whole number, a floating-point
// number, a bool or a text. Built implicitly from any of them.

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

namespace game {

struct FormatArgument {
    enum class Kind { Integer, Float, Double, Bool, Text };

    template <std::integral T>
    requires(!std::same_as<T, bool>) FormatArgument(T value)
        : kind(Kind::Integer), integer(static_cast<int64_t>(value)) {}
    FormatArgument(bool value) : kind(Kind::Bool), boolean(value) {}
    FormatArgument(float value) : kind(Kind::Float), real(static_cast<double>(value)), single(value) {}
    FormatArgument(double value) : kind(Kind::Double), real(value) {}
    FormatArgument(std::string_view value) : kind(Kind::Text), text(value) {}
    FormatArgument(const char* value) : kind(Kind::Text), text(value != nullptr ? value : "") {}
    FormatArgument(const std::string& value) : kind(Kind::Text), text(value) {}

    bool IsNumber() const { return kind == Kind::Integer || kind == Kind::Float || kind == Kind::Double; }
    double AsDouble() const { return kind == Kind::Integer ? static_cast<double>(integer) : real; }

    Kind kind;
    int64_t integer = 0;
    double real = 0.0;
    float single = 0.0f;
    bool boolean = false;
    std::string text;
};

} // namespace game
