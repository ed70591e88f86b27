/*
 * Checks that TRS composes scale, rotation and translation in that order, that InverseTRS undoes
 * it, and that the three multiply functions treat translation and w differently. Rotations come
 * from Euler degrees, where a yaw of 90 takes +x to -z and +z to +x. The last test chains these
 * functions the way nested objects do, going from a collider to world space, into a module and on
 * to a snap point.
 */
#include "platform/math/Matrix.h"

#include <gtest/gtest.h>

#include <cmath>

#include "MathExpect.h"
#include "platform/math/Rotation.h"

namespace {

namespace Matrix = Engine::Matrix;
namespace Rotation = Engine::Rotation;
using MathTesting::Near;

TEST(MatrixTest, TrsScalesThenRotatesThenTranslates) {
    const glm::mat4 m = Matrix::TRS({1, 2, 3}, Rotation::FromEuler({0, 90, 0}), {2, 3, 4});
    // (1,0,0) scales to (2,0,0), yaws to (0,0,-2), moves to (1,2,1).
    EXPECT_TRUE(Near(Matrix::MultiplyPoint3x4(m, {1, 0, 0}), {1, 2, 1}));
    EXPECT_TRUE(Near(Matrix::MultiplyPoint(m, {1, 0, 0}), {1, 2, 1}));
    // A vector is a direction, so it is scaled and turned but not translated.
    EXPECT_TRUE(Near(Matrix::MultiplyVector(m, {1, 0, 0}), {0, 0, -2}));
    // (0,1,1) scales to (0,3,4), yaws to (4,3,0) and moves to (5,5,3).
    EXPECT_TRUE(Near(Matrix::MultiplyPoint3x4(m, {0, 1, 1}), {5, 5, 3}));
}

TEST(MatrixTest, InverseTrsUndoesTrsWithNonUniformScale) {
    const glm::vec3 position(0.4f, -1.5f, 2);
    const glm::quat rotation = Rotation::FromEuler({20, 130, -35});
    const glm::vec3 scale(2, 0.5f, -1);  // a mirrored axis, as snap points use
    const glm::mat4 m = Matrix::TRS(position, rotation, scale);
    const glm::mat4 inverse = Matrix::InverseTRS(position, rotation, scale);
    EXPECT_TRUE(Near(inverse * m, glm::mat4(1.0f)));
    // The result must also agree with the general matrix inverse, which knows nothing of the three
    // parts.
    EXPECT_TRUE(Near(inverse, glm::inverse(m)));
    const glm::vec3 local(0.3f, 0.7f, -1.1f);
    EXPECT_TRUE(Near(Matrix::MultiplyPoint3x4(inverse, Matrix::MultiplyPoint3x4(m, local)), local));
}

TEST(MatrixTest, InverseTrsFlattensAZeroScaleAxisInsteadOfBlowingUp) {
    // Scale y is 0 and has no reciprocal, so that axis maps to 0: x is (5 - 1) / 2 = 2, y is 0
    // whatever the input, and z stays 3.
    const glm::mat4 inverse = Matrix::InverseTRS({1, 0, 0}, Rotation::Identity(), {2, 0, 1});
    const glm::vec3 local = Matrix::MultiplyPoint3x4(inverse, {5, 7, 3});
    EXPECT_TRUE(Near(local, {2, 0, 3}));
}

TEST(MatrixTest, MultiplyPointDividesByWAndTheOthersIgnoreIt) {
    // w = z: a point twice as far shrinks to half.
    glm::mat4 projective(1.0f);
    // Indices are column then row, so this adds z into w, and clearing [3][3] drops the constant
    // 1. The point (2, 4, 2) gets w 2 and divides to (1, 2, 1).
    projective[2][3] = 1;
    projective[3][3] = 0;
    EXPECT_TRUE(Near(Matrix::MultiplyPoint(projective, {2, 4, 2}), {1, 2, 1}));
    EXPECT_TRUE(Near(Matrix::MultiplyPoint3x4(projective, {2, 4, 2}), {2, 4, 2}));
    EXPECT_TRUE(Near(Matrix::MultiplyVector(projective, {2, 4, 2}), {2, 4, 2}));
}

// A box collider on a hinge, taken into the frame of the module that owns it and placed at a
// snap point: the chain of frames the obstruction test walks.
TEST(MatrixTest, ChainedFramesCarryAPointIntoAnotherObjectsSpace) {
    const glm::vec3 modulePosition(2, 0, 1);
    const glm::quat moduleRotation = Rotation::FromEuler({0, 90, 0});
    // The right-hand factor applies first: the collider's offset (0.5, 0, 0) yaws to (0, 0, -0.5),
    // then the hinge at (2, 1, 1) carries it to (2, 1, 0.5).
    const glm::mat4 colliderToWorld =
        Matrix::TRS({2, 1, 1}, Rotation::FromEuler({0, 90, 0}), {1, 1, 1}) *
        Matrix::TRS({0.5f, 0, 0}, Rotation::Identity(), {1, 1, 1});
    const glm::vec3 world = Matrix::MultiplyPoint3x4(colliderToWorld, {0, 0, 0});
    EXPECT_TRUE(Near(world, {2, 1, 0.5f}));
    // Subtracting the module position leaves (0, 1, -0.5), and undoing the yaw turns -z back into
    // +x.
    const glm::vec3 inModule = Matrix::MultiplyPoint3x4(
        Matrix::InverseTRS(modulePosition, moduleRotation, {1, 1, 1}), world);
    EXPECT_TRUE(Near(inModule, {0.5f, 1, 0}));
    // Mirrors x first and then moves 4 along z, so 0.5 becomes -0.5.
    const glm::mat4 snapPoint = Matrix::TRS({0, 0, 4}, Rotation::Identity(), {-1, 1, 1});
    EXPECT_TRUE(Near(Matrix::MultiplyPoint3x4(snapPoint, inModule), {-0.5f, 1, 4}));
}

}  // namespace
