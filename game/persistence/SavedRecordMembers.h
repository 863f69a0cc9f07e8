#pragma once
// Reading and writing the members of a saved record in its JSON-shaped form. A member that is
// present must have the member's type (and fit it); anything else throws std::runtime_error
// naming the member, which the record reader reports as an unreadable file.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace game::saved {

void Read(const nlohmann::json& in, const char* name, bool& out);
void Read(const nlohmann::json& in, const char* name, int32_t& out);
void Read(const nlohmann::json& in, const char* name, float& out);
void Read(const nlohmann::json& in, const char* name, double& out);
void Read(const nlohmann::json& in, const char* name, std::string& out);

// A value of one of the five member types, not taken from an object (array elements).
void ReadValue(const nlohmann::json& value, const char* name, bool& out);
void ReadValue(const nlohmann::json& value, const char* name, int32_t& out);
void ReadValue(const nlohmann::json& value, const char* name, float& out);
void ReadValue(const nlohmann::json& value, const char* name, double& out);
void ReadValue(const nlohmann::json& value, const char* name, std::string& out);

// An array member whose elements are of one of the five types.
template <class T> void Read(const nlohmann::json& in, const char* name, std::vector<T>& out) {
    const auto it = in.find(name);
    if (it == in.end())
        return;
    if (!it->is_array())
        throw std::runtime_error(std::string("member ") + name + " is not a list");
    std::vector<T> values;
    values.reserve(it->size());
    for (const auto& element : *it) {
        T value{};
        ReadValue(element, name, value);
        values.push_back(std::move(value));
    }
    out = std::move(values);
}

} // namespace game::saved
