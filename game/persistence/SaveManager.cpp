/*
 * Moves the list of purchased ids between PurchaseManager and one file. Saving goes from the list
 * through JSON and BinaryStringStream to a temporary file, which is then renamed over the real
 * one. Loading takes the same steps backwards, and the list is touched only after the whole file
 * has decoded. Failures are logged and returned as false, not thrown by the file system calls that
 * take an error code.
 */
#include "game/persistence/SaveManager.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/Scripts/Monetization/Purchase/PurchaseManager.h"
#include "game/persistence/BinaryStringStream.h"
#include "game/persistence/PersistentData.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

namespace game {

namespace {

constexpr std::string_view kChannel = "SaveManager";

// The same messages go out at Info level while isDebug is set and at Debug level otherwise, so the
// flag changes how visible they are, not whether they are sent.
template <typename... Args> void Diagnostic(fmt::format_string<Args...> format, Args&&... args) {
    if (SaveManager::isDebug)
        engine::log::Info(kChannel, format, std::forward<Args>(args)...);
    else
        engine::log::Debug(kChannel, format, std::forward<Args>(args)...);
}

std::string ToJson(const std::vector<std::string>& purchases) {
    nlohmann::json record = nlohmann::json::object();
    record["purchases"] = purchases;
    // Compact output; invalid UTF-8 in an id is replaced, so dump does not throw on it.
    return record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool ReadBounded(const std::filesystem::path& path, std::vector<uint8_t>& out, std::string& error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    // Checked before the buffer is sized, so an oversized file costs no memory. A file of exactly
    // the limit is still accepted.
    if (size > SaveManager::kMaxFileBytes) {
        error = "file larger than the limit";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open";
        return false;
    }
    out.resize(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // Catches a file that became shorter after its size was taken: 100 bytes expected but 60 read
    // gives gcount() 60 and a failure, not a buffer ending in 40 zero bytes.
    if (static_cast<std::uintmax_t>(in.gcount()) != size) {
        error = "file changed while reading";
        return false;
    }
    return true;
}

} // namespace

std::filesystem::path SaveManager::FilePath() {
    return PersistentData::Folder() / kFileName;
}

std::vector<uint8_t> SaveManager::Encode(const std::vector<std::string>& purchases) {
    return BinaryStringStream::Encode(ToJson(purchases));
}

// Works in layers, from stream to text to JSON to list, and the first layer that fails sets the
// error. On a false return the list in out is empty.
bool SaveManager::Decode(const std::vector<uint8_t>& bytes, Save& out, std::string& error) {
    out.purchases.clear();
    std::string text;
    if (!BinaryStringStream::Decode(bytes, text, error))
        return false;
    const auto parsed = engine::Resources::ParseJson(text, "purchases file");
    if (!parsed) {
        error = "not JSON";
        return false;
    }
    // JSON that is not an object is given end() as well, so the next test covers both a wrong root
    // and a missing member.
    const auto member = parsed->is_object() ? parsed->find("purchases") : parsed->end();
    if (member == parsed->end() || !member->is_array()) {
        error = "no \"purchases\" list";
        return false;
    }
    for (const auto& id : member->get_ref<const nlohmann::json::array_t&>()) {
        if (!id.is_string()) {
            // Drops the ids collected before the bad entry, so the caller does not receive part of
            // a list.
            out.purchases.clear();
            error = "an entry of \"purchases\" is not a string";
            return false;
        }
        out.purchases.push_back(id.get<std::string>());
    }
    return true;
}

bool SaveManager::SaveGamePurchases() {
    const auto& purchases = PurchaseManager::GetPurchaseList();
    const auto bytes = Encode(purchases);
    const auto path = FilePath();
    auto temp = path;
    // The temporary file lies in the same folder as the target, which keeps the rename within one
    // file system.
    temp += ".tmp";
    {
        // The enclosing block closes the stream before the rename; Windows can refuse to rename a
        // file that is still open.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        // One test is enough for a failed open, write or flush, since the stream keeps its error
        // state. The flush comes first so that buffered bytes have been handed over before the
        // test.
        if (!out) {
            engine::log::Error(kChannel, "cannot write the purchases file {}", temp.string());
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        engine::log::Error(kChannel, "cannot replace the purchases file {}: {}", path.string(), ec.message());
        // Reuses ec and overwrites the rename error, so the log line has to come before it.
        std::filesystem::remove(temp, ec);
        return false;
    }
    Diagnostic("Game Saved");
    Diagnostic("Json {0}", ToJson(purchases));
    return true;
}

bool SaveManager::LoadGamePurchases() {
    const auto path = FilePath();
    std::error_code ec;
    // If the check itself fails, exists() returns false, and the case is handled like a missing
    // file.
    if (!std::filesystem::exists(path, ec)) {
        Diagnostic("No Games Saved!");
        return false;
    }
    Diagnostic("Open file with purchases: {}", path.string());
    std::vector<uint8_t> bytes;
    std::string error;
    Save save;
    // Decode runs only when the read succeeded, and error holds the reason of whichever step
    // failed.
    if (!ReadBounded(path, bytes, error) || !Decode(bytes, save, error)) {
        engine::log::Warning(kChannel, "purchases file {} is unreadable ({}); left as it is", path.string(),
                             error);
        return false;
    }
    PurchaseManager::SetPurchaseList(save.purchases);
    Diagnostic("Game Loaded");
    Diagnostic("Json {0}", ToJson(save.purchases));
    return true;
}

void SaveManager::DeleteGamePurchases() {
    const auto path = FilePath();
    std::error_code ec;
    // With no file there is nothing to delete, and neither a message nor an error is logged.
    if (std::filesystem::exists(path, ec)) {
        std::filesystem::remove(path, ec);
        if (ec)
            engine::log::Error(kChannel, "cannot delete {}: {}", path.string(), ec.message());
        else
            Diagnostic("Save Game Deleted");
    }
}

} // namespace game
