/*
 * Holds the GLSL for lit surfaces and hands out its uniform locations. The vertex stage moves
 * position, normal and tangent to world space; the fragment stage bends the normal by the normal
 * map, adds ambient, diffuse and specular light in linear space, then compresses the sum and
 * encodes it with gamma 1/2.2. Unlit surfaces leave early with colour times texture, untouched by
 * that conversion. Build must succeed before Use, and Use must precede setting uniforms through
 * Locations.
 */
#include "platform/render/gl/detail/GlLitShader.h"

namespace Engine::GlDetail {
namespace {

// The attribute locations 0 to 3 match the order in which GlMeshCache interleaves its streams, so
// the two change together. Normals take their own matrix because a non-uniform scale would tilt
// them off the surface, while tangents lie in the surface and follow the model matrix. A zero
// tangent makes the fragment stage drop the map's sideways tilt and keep the mesh's normal.
const char* const kVertexSource = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aTangent;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
out vec3 vWorldPosition;
out vec3 vNormal;
out vec4 vTangent;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPosition = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vTangent = vec4(mat3(uModel) * aTangent.xyz, aTangent.w);
    vUv = aUv;
    gl_Position = uViewProjection * world;
}
)";

// Colours and textures are authored in sRGB; light adds up in linear space.
const char* const kFragmentSource = R"(#version 300 es
precision highp float;
in vec3 vWorldPosition;
in vec3 vNormal;
in vec4 vTangent;
in vec2 vUv;
uniform vec3 uCameraPosition;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform vec4 uColor;
uniform vec4 uMainSt;
uniform vec4 uOcclusionSt;
uniform vec4 uBumpSt;
uniform float uBumpScale;
uniform float uOcclusionStrength;
uniform float uGlossiness;
uniform bool uUnlit;
uniform sampler2D uMainTex;
uniform sampler2D uOcclusionMap;
uniform sampler2D uBumpMap;
out vec4 fragColor;

vec3 ToLinear(vec3 c) { return pow(c, vec3(2.2)); }

vec3 SurfaceNormal() {
    vec3 n = normalize(vNormal);
    vec3 t = vTangent.xyz - n * dot(n, vTangent.xyz);
    t = dot(t, t) > 1e-8 ? normalize(t) : vec3(0.0);
    vec3 b = cross(n, t) * (vTangent.w < 0.0 ? -1.0 : 1.0);
    vec3 m = texture(uBumpMap, vUv * uBumpSt.xy + uBumpSt.zw).xyz * 2.0 - 1.0;
    m.xy *= uBumpScale;
    return normalize(t * m.x + b * m.y + n * max(m.z, 1e-3));
}

void main() {
    vec4 texel = texture(uMainTex, vUv * uMainSt.xy + uMainSt.zw);
    if (uUnlit) {
        fragColor = vec4(uColor.rgb * texel.rgb, 1.0);
        return;
    }
    vec3 n = SurfaceNormal();
    vec3 albedo = ToLinear(uColor.rgb) * ToLinear(texel.rgb);
    float occlusion = mix(1.0, texture(uOcclusionMap, vUv * uOcclusionSt.xy + uOcclusionSt.zw).g,
                          uOcclusionStrength);
    vec3 ambient = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5) * occlusion;
    vec3 toLight = -uLightDirection;
    float diffuse = max(dot(n, toLight), 0.0);
    vec3 toEye = normalize(uCameraPosition - vWorldPosition);
    vec3 halfway = normalize(toLight + toEye);
    float shininess = exp2(10.0 * uGlossiness + 1.0);
    float specular = pow(max(dot(n, halfway), 0.0), shininess) * (shininess + 8.0) / 25.13;
    vec3 lit = albedo * (ambient + uLightColor * diffuse) +
               uLightColor * (0.04 * specular * diffuse * occlusion);
    // A soft shoulder instead of a hard clip keeps bright walls from burning out.
    lit = lit / (1.0 + 0.15 * lit);
    fragColor = vec4(pow(lit, vec3(1.0 / 2.2)), 1.0);
}
)";

}  // namespace

std::string GlLitShader::Build() {
    if (std::string error = program.Build(kVertexSource, kFragmentSource); !error.empty()) {
        return error;
    }
    const auto at = [this](const char* name) { return program.Uniform(name); };
    // Filled by position, so the order must match the fields of Uniforms; a swapped pair would
    // still compile and set the wrong uniform. A name GL doesn't find gives -1, which the
    // glUniform calls ignore.
    uniforms = {at("uViewProjection"), at("uModel"),
                at("uNormalMatrix"),   at("uCameraPosition"),
                at("uLightDirection"), at("uLightColor"),
                at("uSkyColor"),       at("uGroundColor"),
                at("uColor"),          at("uMainSt"),
                at("uOcclusionSt"),    at("uBumpSt"),
                at("uBumpScale"),      at("uOcclusionStrength"),
                at("uGlossiness"),     at("uUnlit")};
    // glUniform1i acts on the program in use, which program.Build has just made this one. The
    // values stay with the program, so once is enough.
    glUniform1i(at("uMainTex"), kMainUnit);
    glUniform1i(at("uOcclusionMap"), kOcclusionUnit);
    glUniform1i(at("uBumpMap"), kBumpUnit);
    return {};
}

void GlLitShader::Use() const {
    program.Use();
}

}  // namespace Engine::GlDetail
