/*
 * Reads single members of a saved record with strict type checks. Each Read overload looks the
 * name up through ReadMember and hands a found value to the ReadValue of its type, which converts
 * it or throws through Wrong. The output is assigned only after the checks, so a refused value
 * leaves it as it was.
 */
#include "game/persistence/SavedRecordMembers.h"

#include <limits>
#include <stdexcept>

namespace game::saved {

namespace {

[[noreturn]] void Wrong(const char* name, const char* what) {
    throw std::runtime_error(std::string("member ") + name + " is not " + what);
}

// An absent member leaves out unchanged, which is how defaults survive. A member that is present
// but null is not absent: it reaches ReadValue and throws.
template <class T> void ReadMember(const nlohmann::json& in, const char* name, T& out) {
    const auto it = in.find(name);
    if (it != in.end())
        ReadValue(*it, name, out);
}

} // namespace

// Numbers are not converted, so 1 is refused where true is expected.
void ReadValue(const nlohmann::json& value, const char* name, bool& out) {
    if (!value.is_boolean())
        Wrong(name, "a bool");
    out = value.get<bool>();
}

void ReadValue(const nlohmann::json& value, const char* name, int32_t& out) {
    // Unsigned values are handled first, in their own type. Read as int64_t, 18446744073709551615
    // would turn into -1 and pass the range check below; here it is refused, as is 2147483648, one
    // above the maximum.
    if (value.is_number_unsigned()) {
        const auto n = value.get<uint64_t>();
        if (n > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
            Wrong(name, "a 32-bit integer");
        out = static_cast<int32_t>(n);
        return;
    }
    // Floating-point values are refused even when whole, such as 3.0.
    if (!value.is_number_integer())
        Wrong(name, "an integer");
    const auto n = value.get<int64_t>();
    if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
        Wrong(name, "a 32-bit integer");
    out = static_cast<int32_t>(n);
}

void ReadValue(const nlohmann::json& value, const char* name, float& out) {
    // Integers count as numbers too, so a stored 2 reads as 2.0.
    if (!value.is_number())
        Wrong(name, "a number");
    // Narrowing rounds to the nearest float, so digits beyond float precision are lost without an
    // error.
    out = static_cast<float>(value.get<double>());
}

void ReadValue(const nlohmann::json& value, const char* name, double& out) {
    if (!value.is_number())
        Wrong(name, "a number");
    out = value.get<double>();
}

void ReadValue(const nlohmann::json& value, const char* name, std::string& out) {
    if (!value.is_string())
        Wrong(name, "a text");
    out = value.get<std::string>();
}

void Read(const nlohmann::json& in, const char* name, bool& out) {
    ReadMember(in, name, out);
}
void Read(const nlohmann::json& in, const char* name, int32_t& out) {
    ReadMember(in, name, out);
}
void Read(const nlohmann::json& in, const char* name, float& out) {
    ReadMember(in, name, out);
}
void Read(const nlohmann::json& in, const char* name, double& out) {
    ReadMember(in, name, out);
}
void Read(const nlohmann::json& in, const char* name, std::string& out) {
    ReadMember(in, name, out);
}

} // namespace game::saved
