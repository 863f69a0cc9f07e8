#pragma once
// Reads the translation document (the built-in text resource "Localization"):
//   {"LocalizationItems": [{"Key": "...", "LocalizationStrings": [{"Language": "...", "Text": "..."}]}]}
//
// - A missing resource: false and an empty table.
// - A document that is not that form (bad JSON, wrong root, nested too deep): true, an empty table
//   and an error line. Items or translations of the wrong shape are skipped with one warning.
// - A key repeated within one language keeps its first text (warning).
// The first table read with at least one language is kept: later Read() calls return it for any
// path; ReadForce() always reads.

#include "game/Scripts/Localization/ILocalizationReader.h"

#include <string>

namespace game {

class LocalizationJSONReader : public ILocalizationReader {
public:
    bool Read(std::string_view path, LocalizationTablePtr& table) override;
    bool ReadForce(std::string_view path, LocalizationTablePtr& table) override;
    bool ReadFile(std::string_view path, LocalizationTablePtr& table);

    // Builds a table from a document's text (what ReadFile does once the resource is loaded).
    static LocalizationTable Parse(std::string_view text, std::string_view what);
    // The document form of a table: one item per key, in the order keys are first met walking the
    // languages (in name order, each language's keys in key order), each with one translation per
    // language that has the key.
    static std::string ToDocument(const LocalizationTable& table);
    // Writes ToDocument(table) and one line break to the streaming-assets folder as
    // fileName + ".json". fileName must be a plain resource name (no "..", no absolute path).
    static bool Write(std::string_view fileName, const LocalizationTable& table);

private:
    LocalizationTablePtr _dictionary;
};

} // namespace game
