#pragma once
// The scene pass's lit program: base colour times texture, occlusion and normal maps, one
// directional key light over a sky/ground ambient term; materials of the "Unlit" shader show
// colour times texture as it is (a camera picture). Backend-internal.

#include <string>

#include "platform/render/gl/detail/GlProgram.h"

namespace Engine::GlDetail {

class GlLitShader {
public:
    struct Uniforms {
        GLint viewProjection = -1;
        GLint model = -1;
        GLint normalMatrix = -1;
        GLint cameraPosition = -1;
        GLint lightDirection = -1;
        GLint lightColor = -1;
        GLint skyColor = -1;
        GLint groundColor = -1;
        GLint color = -1;
        GLint mainSt = -1;
        GLint occlusionSt = -1;
        GLint bumpSt = -1;
        GLint bumpScale = -1;
        GLint occlusionStrength = -1;
        GLint glossiness = -1;
        GLint unlit = -1;
    };

    // Texture units the samplers read.
    static constexpr GLint kMainUnit = 0;
    static constexpr GLint kOcclusionUnit = 1;
    static constexpr GLint kBumpUnit = 2;

    // Compiles and links; the compiler's log on failure.
    [[nodiscard]] std::string Build();
    void Use() const;
    [[nodiscard]] const Uniforms& Locations() const { return uniforms; }

private:
    GlProgram program;
    Uniforms uniforms;
};

}  // namespace Engine::GlDetail
