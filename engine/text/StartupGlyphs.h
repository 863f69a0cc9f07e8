#pragma once
// The characters every font rasterises when it is made: Basic Latin, Latin-1, Latin Extended-A,
// Cyrillic, common punctuation, and every character of the translation document (resource
// "Localization"), so that no language the game ships stalls on its first text.

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace engine {

// The fixed ranges plus the characters of the resource "Localization" (when it can be read); worked
// out once.
const std::u32string& StartupCharacters();
// The fixed ranges only.
std::u32string StartupRanges();
// Adds the characters of every string (keys included) anywhere in `document` to `characters`,
// keeping it sorted and free of duplicates.
void CollectCharacters(const nlohmann::json& document, std::u32string& characters);

} // namespace engine
