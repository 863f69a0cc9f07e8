#pragma once
// Reads translation tables from comma-separated text resources: every file directly in the
// resource folder `path` (in name order) is read and merged.
//
//   Key,English,Russian          the first non-empty line: key column, then one language per cell
//   hello,Hello,Привет           one entry per further non-empty line; a line without key is skipped
//   "a, b","say ""hi""",...      quoted cells keep commas, line breaks and doubled quotes ("")
//
// Cells are trimmed of blanks at both ends; CR LF and LF both end lines. A line with fewer cells
// than the header gives empty texts for the missing languages; extra cells are ignored. A key
// repeated within one language keeps its first text. Nothing is cached: Read() reads every time.

#include "game/Scripts/Localization/ILocalizationReader.h"

#include <string>
#include <vector>

namespace game {

class LocalizationCSVReader : public ILocalizationReader {
public:
    bool Read(std::string_view path, LocalizationTablePtr& table) override;
    bool ReadForce(std::string_view path, LocalizationTablePtr& table) override;
    // False when the folder is not there; true (and maybe an empty table) otherwise.
    bool ReadFile(std::string_view path, LocalizationTablePtr& table);

    // The rows of one text: cells split, unquoted and trimmed; empty lines dropped.
    static std::vector<std::vector<std::string>> SplitRows(std::string_view text);
    // Merges one text's table into `table`.
    static void Merge(std::string_view text, LocalizationTable& table);
};

} // namespace game
