/*
 * Converts saved records to CBOR bytes and back, and reads and writes them as files. Decoding
 * passes over the bytes twice: DepthCheck first walks them without building anything, then the
 * JSON tree is built and its "$type" picks the class that MakeRecord creates. That new record
 * fills itself from the tree through ReadMembers. Decoding and file errors are reported as null or
 * false with a text in error, and the caller owns a returned record.
 */
#include "game/persistence/SavedRecordCodec.h"

#include "game/persistence/MainSettings.h"
#include "game/persistence/PlayerPrefsLike.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <system_error>

namespace game {

namespace {

constexpr const char* kTypeMember = "$type";

// Walks a CBOR item without building it, refusing nesting deeper than the limit before the
// reader recurses into it.
class DepthCheck : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit DepthCheck(std::size_t limit) : limit_(limit) {}

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return Enter(); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return Leave(); }
    bool start_array(std::size_t) override { return Enter(); }
    bool end_array() override { return Leave(); }
    // Returning false ends the walk; the text is kept for the message that Decode builds.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        error = e.what();
        return false;
    }

    // Tells the two kinds of failure apart: when Enter stops the walk, parse_error is not called
    // and error stays empty.
    bool tooDeep = false;
    std::string error;

private:
    // Maps and arrays count alike. The depth is raised before the comparison, so with a limit of
    // 16 the 16th nested container passes and the 17th stops the walk.
    bool Enter() {
        if (++depth_ > limit_) {
            tooDeep = true;
            return false;
        }
        return true;
    }
    // Without this step, containers lying side by side would add up as if they were nested.
    bool Leave() {
        --depth_;
        return true;
    }

    std::size_t limit_;
    std::size_t depth_ = 0;
};

// A record class can be loaded only if it has a branch here; for other names the null result
// becomes the "unknown record class" error in Decode.
std::unique_ptr<ClassToBeSavedBase> MakeRecord(std::string_view type) {
    if (type == MainSettings::kRecordType)
        return std::make_unique<MainSettings>();
    if (type == PlayerPrefsLike::kRecordType)
        return std::make_unique<PlayerPrefsLike>();
    if (type == ClassToBeSavedBase::kRecordType)
        return std::make_unique<ClassToBeSavedBase>();
    return nullptr;
}

} // namespace

std::vector<uint8_t> SavedRecordCodec::Encode(const ClassToBeSavedBase& record) {
    nlohmann::json object = nlohmann::json::object();
    // The name comes from the virtual RecordType(), so a record passed as its base class is still
    // written under its own class name.
    object[kTypeMember] = std::string(record.RecordType());
    record.WriteMembers(object);
    return nlohmann::json::to_cbor(object);
}

std::unique_ptr<ClassToBeSavedBase> SavedRecordCodec::Decode(std::span<const uint8_t> bytes,
                                                             std::string& error) {
    DepthCheck check(kMaxDepth);
    // The final true demands that the input ends with the item, so extra bytes after a complete
    // record make it fail.
    const bool wellFormed = nlohmann::json::sax_parse(bytes.begin(), bytes.end(), &check,
                                                      nlohmann::json::input_format_t::cbor, true);
    if (!wellFormed) {
        error = check.tooDeep ? "nested too deep" : "not a CBOR record: " + check.error;
        return nullptr;
    }
    // Runs only on bytes that passed the depth check. The final false turns off exceptions, so a
    // failure gives a discarded value, which the is_object() test below rejects.
    const nlohmann::json object = nlohmann::json::from_cbor(bytes.begin(), bytes.end(), true, false);
    if (!object.is_object()) {
        error = "not a record";
        return nullptr;
    }
    const auto type = object.find(kTypeMember);
    if (type == object.end() || !type->is_string()) {
        error = "no record class name";
        return nullptr;
    }
    auto record = MakeRecord(type->get_ref<const std::string&>());
    if (!record) {
        error = "unknown record class " + type->get<std::string>();
        return nullptr;
    }
    // Members of a wrong type or range throw from ReadMembers. The catch turns that into an error
    // text, and the half-filled record is destroyed on return.
    try {
        record->ReadMembers(object);
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
    return record;
}

std::unique_ptr<ClassToBeSavedBase> SavedRecordCodec::ReadFile(const std::filesystem::path& file,
                                                               std::string& error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = ec.message();
        return nullptr;
    }
    // Tested before the buffer is allocated, so the file's size cannot demand more memory than the
    // limit.
    if (size > kMaxFileBytes) {
        error = "file larger than the limit";
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open";
        return nullptr;
    }
    std::vector<uint8_t> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Fewer bytes than the size taken earlier mean the file shrank in between; decoding the
    // zero-filled rest is avoided.
    if (static_cast<std::uintmax_t>(in.gcount()) != size) {
        error = "file changed while reading";
        return nullptr;
    }
    return Decode(bytes, error);
}

bool SavedRecordCodec::WriteFile(const ClassToBeSavedBase& record, const std::filesystem::path& file,
                                 std::string& error) {
    const auto bytes = Encode(record);
    auto temp = file;
    temp += ".tmp";
    std::error_code ec;
    {
        // The block ends the stream's life, and so closes the file, before the rename below.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        // Covers opening, writing and flushing together. The old file has not been touched yet, so
        // it stays usable after this failure.
        if (!out) {
            error = "cannot write " + temp.string();
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        // The message is built before the clean-up, because remove() writes its own result into
        // ec.
        error = "cannot replace " + file.string() + ": " + ec.message();
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

} // namespace game
