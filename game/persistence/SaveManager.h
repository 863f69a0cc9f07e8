#pragma once
// The purchases file: the owned-item list (PurchaseManager) kept in the app's data folder as
// "gamesave.save", a binary string stream (BinaryStringStream) holding {"purchases":[ids...]}.
//
// - SaveGamePurchases() replaces the file with the current list (written aside, then renamed over
//   the old file, so a failed write never leaves half a file).
// - LoadGamePurchases() merges the file's ids into the list: ids already owned are not added
//   again, however often the lobby starts.
// - A file that cannot be read (not such a stream, a length beyond the file, no end record, not
//   the JSON record, larger than the limit) is logged and left as it is; the list is unchanged.
// - DeleteGamePurchases() removes the file (the progress reset).
// Main thread only.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class SaveManager {
public:
    static constexpr std::string_view kFileName = "gamesave.save";
    static constexpr std::uintmax_t kMaxFileBytes = 16u * 1024u * 1024u;

    // The JSON record of the file.
    struct Save {
        std::vector<std::string> purchases;
    };

    static inline bool isDebug = false;

    static std::filesystem::path FilePath();

    // True when the file was written.
    static bool SaveGamePurchases();
    // True when a file was read and merged; false when there is none or it is unreadable.
    static bool LoadGamePurchases();
    static void DeleteGamePurchases();

    // The file's bytes for a list, and the list of a file's bytes (false and why when unreadable).
    static std::vector<uint8_t> Encode(const std::vector<std::string>& purchases);
    static bool Decode(const std::vector<uint8_t>& bytes, Save& out, std::string& error);
};

} // namespace game
