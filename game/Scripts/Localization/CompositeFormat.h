#pragma once
// Composite format texts as translators write them: "{0}", "{1}", ... replaced by the arguments.
//
//   item     "{" index ["," alignment] [":" format] "}"     "{{" and "}}" stand for braces
//   numbers  no format: shortest round-trip form; standard formats D, F, N, P, X and G with an
//            optional precision (0-99); custom formats of "0", "#", ".", "," and "%"
//            ("0" rounds half away from zero: {0:0} of 2.5 is "3", "00" pads, "0.##" keeps up to
//            two decimals, "#,0" groups thousands, "%" multiplies by 100)
//   texts    and bools ("True", "False") ignore the format
//
// Format() gives nothing for a text that is not valid for the arguments (an unclosed or stray
// brace, an index without argument, a format the argument cannot take); the caller decides what
// to show. Alignments are bounded (at most 1,000) so no text asks for huge padding.

#include "game/Scripts/Localization/FormatArgument.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace game {

class CompositeFormat {
public:
    static constexpr int kMaxAlignment = 1000;

    static std::optional<std::string> Format(std::string_view format, std::span<const FormatArgument> args);
    // One argument with one format (the part after ":"); nothing when the format does not fit it.
    static std::optional<std::string> FormatValue(const FormatArgument& arg, std::string_view format);
};

} // namespace game
