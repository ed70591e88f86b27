#pragma once
// A linked GLSL ES 3.00 program built from a vertex and a fragment source, with the compiler's
// or linker's log when GL refuses. Backend-internal.

#include <string>

#include "platform/render/gl/detail/GlApi.h"

namespace Engine::GlDetail {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links, leaving the program in use; the log on failure.
    [[nodiscard]] std::string Build(const char* vertexSource, const char* fragmentSource);
    void Use() const;
    [[nodiscard]] GLint Uniform(const char* name) const;

private:
    GLuint program = 0;
};

}  // namespace Engine::GlDetail
