/*
 * Compiles two shader stages, links them and keeps the resulting program until destruction. Errors
 * travel as text: an empty string from Build means success. Use and Uniform rely on a successful
 * Build.
 */
#include "platform/render/gl/detail/GlProgram.h"

#include <vector>

namespace Engine::GlDetail {
namespace {

std::string CompileLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed char, so text.data() is a terminated string even when GL reports no log.
    std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
    return text.data();
}

GLuint Compile(GLenum kind, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                " shader: " + CompileLog(shader);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (program != 0) {
        glDeleteProgram(program);
    }
}

std::string GlProgram::Build(const char* vertexSource, const char* fragmentSource) {
    std::string error;
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, error);
    // The fragment stage is skipped after a vertex error, so the first message survives.
    const GLuint fragment = vertex ? Compile(GL_FRAGMENT_SHADER, fragmentSource, error) : 0;
    if (!vertex || !fragment) {
        // A failed stage was already deleted in Compile and reads 0 here, which glDeleteShader
        // ignores.
        glDeleteShader(vertex);
        return error;
    }
    program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Attached shaders are only flagged here; GL frees them along with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        std::vector<char> text(1024, '\0');
        glGetProgramInfoLog(program, static_cast<GLsizei>(text.size()), nullptr, text.data());
        return std::string("link: ") + text.data();
    }
    glUseProgram(program);
    return {};
}

void GlProgram::Use() const {
    glUseProgram(program);
}

// Gives -1 for a name that isn't an active uniform, which includes one dropped as unused.
GLint GlProgram::Uniform(const char* name) const {
    return glGetUniformLocation(program, name);
}

}  // namespace Engine::GlDetail
