#pragma once
// A source of translation tables: language name -> (key -> text). Keys and language names are
// compared exactly. Readers hand out a shared, read-only table; an empty table when the source was
// not found or could not be read.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace game {

struct LocalizationKeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

// key -> text of one language
using LocalizationDictionary =
    std::unordered_map<std::string, std::string, LocalizationKeyHash, std::equal_to<>>;
// language name -> its texts
using LocalizationTable = std::map<std::string, LocalizationDictionary, std::less<>>;
using LocalizationTablePtr = std::shared_ptr<const LocalizationTable>;

class ILocalizationReader {
public:
    virtual ~ILocalizationReader() = default;
    // The reader's cached table when it holds one with at least one language; otherwise reads the
    // source at path. True when the source was found.
    virtual bool Read(std::string_view path, LocalizationTablePtr& table) = 0;
    // Reads the source at path now, whatever is cached.
    virtual bool ReadForce(std::string_view path, LocalizationTablePtr& table) = 0;
};

} // namespace game
