#pragma once
// Reads an authored table asset (a JSON resource):
//   {"LocalizationData": [{"Key": "...", "LocalizationStrings":
//       [{"Name": "label for editing", "Language": "Spanish" or 3, "Text": "..."}]}]}
// Languages are named by the enumeration's names ("Spanish", "Arabic"; or its numbers), and the
// table uses those names. Unknown languages and entries of the wrong shape are skipped with a
// warning; a key repeated within one language keeps its first text. Not cached.

#include "game/Scripts/Localization/ILocalizationReader.h"

namespace game {

class LocalizationSOReader : public ILocalizationReader {
public:
    bool Read(std::string_view path, LocalizationTablePtr& table) override;
    bool ReadForce(std::string_view path, LocalizationTablePtr& table) override;
    bool ReadFile(std::string_view path, LocalizationTablePtr& table);

    static LocalizationTable Parse(std::string_view text, std::string_view what);
};

} // namespace game
