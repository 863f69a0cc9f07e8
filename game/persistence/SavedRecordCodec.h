#pragma once
// The file form of the general save service's records: CBOR (RFC 8949) of one map holding the
// record's class name under "$type" and its members by name:
//   {"$type": "MainSettings", "m_saveFileVersion": 4, "m_isSound": true, "friends": [...], ...}
//
// Decoding refuses (false and why) anything else: bytes that are not one complete CBOR item,
// nesting deeper than kMaxDepth, an unknown class name, members of the wrong type, files larger
// than kMaxFileBytes. Members the file lacks keep the defaults of a new record.

#include "game/persistence/ClassToBeSavedBase.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace game {

class SavedRecordCodec {
public:
    static constexpr std::size_t kMaxDepth = 16;
    static constexpr std::uintmax_t kMaxFileBytes = 4u * 1024u * 1024u;

    static std::vector<uint8_t> Encode(const ClassToBeSavedBase& record);
    static std::unique_ptr<ClassToBeSavedBase> Decode(std::span<const uint8_t> bytes, std::string& error);

    // Reads and decodes a file (null and why when it cannot be read).
    static std::unique_ptr<ClassToBeSavedBase> ReadFile(const std::filesystem::path& file,
                                                        std::string& error);
    // Writes the record beside the file and renames it over the file, so a failed write never
    // leaves half a record. False and why on failure.
    static bool WriteFile(const ClassToBeSavedBase& record, const std::filesystem::path& file,
                          std::string& error);
};

} // namespace game
