/*
 * Converts JSON values into typed fields, checking kind and range before anything is written. The
 * Field overloads share one path: Find or FindList fetches the value and logs a miss, the value is
 * checked and converted, and a mismatch is logged through Problem. A rejected single value leaves
 * the field as it was, while a list is replaced as a whole and its bad items are dropped or
 * blanked one by one.
 */
#include "game/data/RecordReader.h"

#include "engine/core/Log.h"

#include <cmath>
#include <limits>

namespace game {

namespace {

constexpr std::string_view kChannel = "data";

bool IsNumber(const nlohmann::json& value) {
    return value.is_number() && !value.is_boolean();
}

// A JSON number as a finite float, when it is one.
bool ToFloat(const nlohmann::json& value, float& out) {
    if (!IsNumber(value))
        return false;
    // Checked as a double before narrowing, since converting an out-of-range double to float is
    // undefined: 1e39 is a fine double but lies above the largest float, about 3.4e38, and is
    // refused.
    const double number = value.get<double>();
    if (!std::isfinite(number) || std::fabs(number) > static_cast<double>(std::numeric_limits<float>::max()))
        return false;
    out = static_cast<float>(number);
    return true;
}

// A JSON number as a whole number in [low, high], when it is one.
bool ToInteger(const nlohmann::json& value, int64_t low, int64_t high, int64_t& out) {
    // Goes by how the number is stored, not by its value: 2.0 is a floating-point number in JSON
    // and is refused although it is whole.
    if (!value.is_number_integer())
        return false;
    // Non-negative integers parsed from text are stored as unsigned 64-bit. Comparing with high
    // before the cast keeps a huge value from turning negative. With the range 0 to 255, 300 stops
    // here, while -5 takes the other branch and fails the check against low. high itself must not
    // be negative.
    if (value.is_number_unsigned()) {
        const auto number = value.get<uint64_t>();
        if (number > static_cast<uint64_t>(high))
            return false;
        out = static_cast<int64_t>(number);
    } else {
        out = value.get<int64_t>();
    }
    return out >= low && out <= high;
}

// On success x and y point into value and last only as long as it does. Other members are ignored,
// and the kinds of x and y are left for the caller to check.
bool ToPair(const nlohmann::json& value, const nlohmann::json*& x, const nlohmann::json*& y) {
    if (!value.is_object())
        return false;
    const auto xs = value.find("x");
    const auto ys = value.find("y");
    if (xs == value.end() || ys == value.end())
        return false;
    x = &*xs;
    y = &*ys;
    return true;
}

} // namespace

// The name is copied, but the JSON object is only referred to and must outlive the reader. loader
// may be null; references then read as none.
RecordReader::RecordReader(std::string_view recordName, const nlohmann::json& object, RecordLoader* loader)
    : name_(recordName), object_(object), loader_(loader) {}

// Unlike Find, this logs nothing when the field is absent.
bool RecordReader::Has(std::string_view field) const {
    return object_.is_object() && object_.find(field) != object_.end();
}

// Nested readers carry their whole path in name_, so a bad level in the second row is logged with
// a path ending in levelRewardData[1].reachLevel.
void RecordReader::Problem(std::string_view field, std::string_view text) const {
    engine::log::Warning(kChannel, "{}.{}: {}", name_, field, text);
}

// An explicit JSON null counts as present and is returned as such; the caller decides whether it
// means none or a wrong kind of value.
const nlohmann::json* RecordReader::Find(std::string_view name) const {
    if (object_.is_object()) {
        const auto it = object_.find(name);
        if (it != object_.end())
            return &*it;
    }
    Problem(name, "missing");
    return nullptr;
}

const nlohmann::json* RecordReader::FindList(std::string_view name) const {
    const nlohmann::json* value = Find(name);
    if (value == nullptr)
        return nullptr;
    if (!value->is_array()) {
        Problem(name, "should be a list");
        return nullptr;
    }
    return value;
}

void RecordReader::Field(std::string_view name, std::string& out) {
    if (const nlohmann::json* value = Find(name)) {
        if (value->is_string())
            out = value->get<std::string>();
        else
            Problem(name, "should be a text");
    }
}

void RecordReader::Field(std::string_view name, bool& out) {
    if (const nlohmann::json* value = Find(name)) {
        if (value->is_boolean())
            out = value->get<bool>();
        else
            Problem(name, "should be true or false");
    }
}

void RecordReader::Field(std::string_view name, int32_t& out) {
    if (const nlohmann::json* value = Find(name)) {
        int64_t number = 0;
        // The range is tested in 64 bits before narrowing: 2147483648, one above the largest
        // int32_t, is refused rather than wrapped.
        if (ToInteger(*value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(),
                      number))
            out = static_cast<int32_t>(number);
        else
            Problem(name, "should be a 32-bit whole number");
    }
}

void RecordReader::Field(std::string_view name, uint8_t& out) {
    if (const nlohmann::json* value = Find(name)) {
        int64_t number = 0;
        if (ToInteger(*value, 0, 255, number))
            out = static_cast<uint8_t>(number);
        else
            Problem(name, "should be a whole number from 0 to 255");
    }
}

void RecordReader::Field(std::string_view name, float& out) {
    if (const nlohmann::json* value = Find(name)) {
        // ToFloat writes only on success, so it can be given the field itself.
        if (!ToFloat(*value, out))
            Problem(name, "should be a finite number");
    }
}

void RecordReader::Field(std::string_view name, glm::vec2& out) {
    const nlohmann::json* value = Find(name);
    if (value == nullptr)
        return;
    const nlohmann::json* x = nullptr;
    const nlohmann::json* y = nullptr;
    // Both halves are converted into a local first, so a good x with a bad y leaves out untouched
    // instead of half changed.
    glm::vec2 pair{};
    if (!ToPair(*value, x, y) || !ToFloat(*x, pair.x) || !ToFloat(*y, pair.y)) {
        Problem(name, "should be {\"x\": number, \"y\": number}");
        return;
    }
    out = pair;
}

void RecordReader::Field(std::string_view name, glm::ivec2& out) {
    const nlohmann::json* value = Find(name);
    if (value == nullptr)
        return;
    constexpr int64_t low = std::numeric_limits<int32_t>::min();
    constexpr int64_t high = std::numeric_limits<int32_t>::max();
    const nlohmann::json* x = nullptr;
    const nlohmann::json* y = nullptr;
    int64_t first = 0;
    int64_t second = 0;
    if (!ToPair(*value, x, y) || !ToInteger(*x, low, high, first) || !ToInteger(*y, low, high, second)) {
        Problem(name, "should be {\"x\": whole number, \"y\": whole number}");
        return;
    }
    out = glm::ivec2(static_cast<int32_t>(first), static_cast<int32_t>(second));
}

void RecordReader::Field(std::string_view name, engine::ResourceRef& out) {
    const nlohmann::json* value = Find(name);
    if (value == nullptr)
        return;
    if (value->is_null())
        out = {};
    else if (value->is_string())
        out = {value->get<std::string>()};
    else
        Problem(name, "should be a resource name or null");
}

void RecordReader::Field(std::string_view name, std::vector<engine::ResourceRef>& out) {
    const nlohmann::json* value = FindList(name);
    if (value == nullptr)
        return;
    // Cleared only once the value is known to be a list, so a missing or wrong field keeps its
    // earlier contents.
    out.clear();
    for (std::size_t i = 0; i < value->size() && i < kMaxListItems; ++i) {
        const auto& item = (*value)[i];
        if (item.is_string()) {
            out.push_back({item.get<std::string>()});
            continue;
        }
        if (!item.is_null())
            Problem(name, "item " + std::to_string(i) + " should be a resource name or null");
        out.emplace_back(); // none, in its place: the entries after it keep their positions
    }
}

void RecordReader::Field(std::string_view name, std::vector<std::string>& out) {
    const nlohmann::json* value = FindList(name);
    if (value == nullptr)
        return;
    out.clear();
    for (std::size_t i = 0; i < value->size() && i < kMaxListItems; ++i) {
        const auto& item = (*value)[i];
        // A bad item is left out and the later ones move up: a, 5, b is read as a, b. Positions
        // therefore do not hold here as they do in the resource list.
        if (item.is_string())
            out.push_back(item.get<std::string>());
        else
            Problem(name, "item " + std::to_string(i) + " should be a text");
    }
}

void RecordReader::Field(std::string_view name, AnimationCurve& out) {
    const nlohmann::json* value = FindList(name);
    if (value == nullptr)
        return;
    std::vector<AnimationCurve::Keyframe> keys;
    for (std::size_t i = 0; i < value->size() && i < kMaxListItems; ++i) {
        const auto& item = (*value)[i];
        AnimationCurve::Keyframe key;
        // Tells whether a member is acceptable. An absent tangent passes and keeps the Keyframe
        // default, an absent time or value fails, and a member that is present must be a finite
        // number in either case.
        const auto number = [&item](const char* field, float& into, bool required) {
            const auto it = item.find(field);
            if (it == item.end())
                return !required;
            return ToFloat(*it, into);
        };
        if (!item.is_object() || !number("time", key.time, true) || !number("value", key.value, true) ||
            !number("inTangent", key.inTangent, false) || !number("outTangent", key.outTangent, false)) {
            Problem(name, "key " + std::to_string(i) + " needs finite numbers for time, value and tangents");
            continue;
        }
        keys.push_back(key);
    }
    // Built from the keys that passed, so an empty list, or one with only bad keys, replaces the
    // earlier curve with one made from no keys.
    out = AnimationCurve(std::move(keys));
}

bool RecordReader::ReferenceName(const nlohmann::json& value, std::string_view field,
                                 std::string& out) const {
    if (value.is_null())
        return false;
    // The kind is tested first because get_ref throws when the stored type is not a string.
    if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
        Problem(field, "should name a record or be null");
        return false;
    }
    out = value.get<std::string>();
    return true;
}

} // namespace game
