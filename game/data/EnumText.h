#pragma once
// Names of the game's enumerations as the authored records and the store keys spell them
// ("AssaultRifle", "GOLD"). Each enumeration with values 0..N-1 specializes EnumText with its names
// in value order:
//
//   template <> struct EnumText<CurrencyData::CurrencyType> {
//       static constexpr std::array<std::string_view, 3> names{"GOLD", "DIAMOND", "KEYS"};
//   };
//
// A value outside the named range is written as its decimal number, the way the store keys of an
// unnamed value read; parsing accepts the names only.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace game {

template <class E> struct EnumText;

template <class E> std::string EnumName(E value) {
    const auto number = static_cast<long long>(static_cast<std::underlying_type_t<E>>(value));
    const auto& names = EnumText<E>::names;
    if (number >= 0 && static_cast<std::size_t>(number) < names.size())
        return std::string(names[static_cast<std::size_t>(number)]);
    return std::to_string(number);
}

template <class E> std::optional<E> ParseEnum(std::string_view name) {
    const auto& names = EnumText<E>::names;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return static_cast<E>(i);
    return std::nullopt;
}

// True for the named values only.
template <class E> bool IsNamedValue(E value) {
    const auto number = static_cast<long long>(static_cast<std::underlying_type_t<E>>(value));
    return number >= 0 && static_cast<std::size_t>(number) < EnumText<E>::names.size();
}

} // namespace game
