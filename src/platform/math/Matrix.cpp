/*
 * Builds and applies affine matrices in glm's column-major layout, where m[column][row] holds an
 * element and column 3 the translation. TRS and InverseTRS write the columns directly from the
 * parts, and the Multiply functions apply such a matrix to points or offsets.
 */
#include "platform/math/Matrix.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

namespace Engine::Matrix {
namespace {

float SafeReciprocal(float value) {
    return value == 0.0f ? 0.0f : 1.0f / value;
}

}  // namespace

glm::mat4 TRS(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) {
    const glm::mat3 r = glm::mat3_cast(rotation);
    glm::mat4 m(1.0f);
    for (int column = 0; column < 3; ++column) {
        // Scaling whole columns applies the scale before the rotation.
        m[column] = glm::vec4(r[column] * scale[column], 0.0f);
    }
    m[3] = glm::vec4(position, 1.0f);
    return m;
}

glm::mat4 InverseTRS(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) {
    // (T R S)^-1 = S^-1 R^T T^-1: row i of the rotation part is R's column i divided by scale i.
    const glm::mat3 r = glm::mat3_cast(rotation);
    const glm::vec3 inverseScale(SafeReciprocal(scale.x), SafeReciprocal(scale.y),
                                 SafeReciprocal(scale.z));
    glm::mat3 linear(0.0f);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // The transpose equals the inverse only for a pure rotation, so the quaternion must be
            // of unit length.
            linear[column][row] = r[row][column] * inverseScale[row];
        }
    }
    glm::mat4 m(linear);
    // The offset passes through the inverse too: with scale 2, no rotation and x = 4, it is -2,
    // and 4 maps back to 0.
    m[3] = glm::vec4(-(linear * position), 1.0f);
    return m;
}

glm::vec3 MultiplyPoint(const glm::mat4& matrix, const glm::vec3& point) {
    const glm::vec4 result = matrix * glm::vec4(point, 1.0f);
    // w is 1 for TRS matrices; a projective matrix must not give 0 here.
    return glm::vec3(result) / result.w;
}

glm::vec3 MultiplyPoint3x4(const glm::mat4& matrix, const glm::vec3& point) {
    return glm::vec3(matrix[0]) * point.x + glm::vec3(matrix[1]) * point.y +
           glm::vec3(matrix[2]) * point.z + glm::vec3(matrix[3]);
}

glm::vec3 MultiplyVector(const glm::mat4& matrix, const glm::vec3& vector) {
    return glm::vec3(matrix[0]) * vector.x + glm::vec3(matrix[1]) * vector.y +
           glm::vec3(matrix[2]) * vector.z;
}

}  // namespace Engine::Matrix
