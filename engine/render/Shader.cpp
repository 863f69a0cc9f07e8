/*
 * Builds a GL program from two sources and ties it to the context it was made in. Compile makes
 * both stages, links them and returns a Shader only if all of it worked, deleting the GL objects
 * it made on the failing paths. Location then remembers looked-up uniforms for the program's
 * lifetime.
 */
#include "engine/render/Shader.h"

#include "engine/core/Log.h"
#include "engine/render/Window.h"

#include <epoxy/gl.h>
#include <vector>

namespace engine {

namespace {
// Returns 0 on failure, which GL never uses as a shader name, so callers can test it.
GLuint CompileStage(GLenum type, std::string_view source) {
    GLuint s = glCreateShader(type);
    const char* text = source.data();
    const GLint len = static_cast<GLint>(source.size());
    glShaderSource(s, 1, &text, &len);
    glCompileShader(s);
    GLint ok = GL_FALSE;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint logLen = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &logLen);
        // At least one zeroed char, so an empty log still prints as a terminated string.
        std::vector<char> text2(static_cast<std::size_t>(std::max(logLen, 1)));
        glGetShaderInfoLog(s, logLen, nullptr, text2.data());
        log::Error("render", "{} shader does not compile: {}",
                   type == GL_VERTEX_SHADER ? "vertex" : "fragment", text2.data());
        glDeleteShader(s);
        return 0;
    }
    return s;
}
} // namespace

std::unique_ptr<Shader> Shader::Compile(std::string_view vertexSource, std::string_view fragmentSource) {
    if (Window::LiveContext() == 0) {
        log::Error("render", "no GL context to compile shaders in");
        return nullptr;
    }
    GLuint vs = CompileStage(GL_VERTEX_SHADER, vertexSource);
    // Skipped after a vertex failure, so one error is logged rather than two.
    GLuint fs = vs ? CompileStage(GL_FRAGMENT_SHADER, fragmentSource) : 0;
    if (vs == 0 || fs == 0) {
        if (vs)
            glDeleteShader(vs);
        return nullptr;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // GL keeps attached shaders until the program goes, so their names can be given up here
    // whether or not the link worked.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint logLen = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &logLen);
        std::vector<char> text(static_cast<std::size_t>(std::max(logLen, 1)));
        glGetProgramInfoLog(program, logLen, nullptr, text.data());
        log::Error("render", "shader program does not link: {}", text.data());
        glDeleteProgram(program);
        return nullptr;
    }
    auto shader = std::unique_ptr<Shader>(new Shader());
    shader->m_program = program;
    shader->m_context = Window::LiveContext();
    return shader;
}

Shader::~Shader() {
    // Another context may use the same number for its own program, so the name is deleted only in
    // its own context.
    if (m_program != 0 && m_context == Window::LiveContext())
        glDeleteProgram(m_program);
}

void Shader::Use() const {
    glUseProgram(m_program);
}

int Shader::Location(const std::string& uniform) {
    auto it = m_locations.find(uniform);
    if (it != m_locations.end())
        return it->second;
    const int loc = glGetUniformLocation(m_program, uniform.c_str());
    // A result of -1 is stored too, so unused names are not asked for again.
    m_locations.emplace(uniform, loc);
    return loc;
}

} // namespace engine
