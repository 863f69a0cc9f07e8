#pragma once
// A linked GLSL program with its uniform locations looked up once.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class Shader {
public:
    // None (and the compiler's log as an error) when a stage fails to compile or link.
    static std::unique_ptr<Shader> Compile(std::string_view vertexSource, std::string_view fragmentSource);
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    void Use() const;
    // -1 for a name the program does not use (setting it is then a no-op in GL).
    int Location(const std::string& uniform);
    std::uint32_t Program() const { return m_program; }

private:
    Shader() = default;

    std::uint32_t m_program = 0;
    std::uint64_t m_context = 0;
    std::unordered_map<std::string, int> m_locations;
};

} // namespace engine
