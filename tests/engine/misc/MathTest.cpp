/*
 * Checks 3x3 matrices by transforming points and reading single elements. Points are row vectors,
 * so a translation sits in the third row and products apply from left to right.
 */
#include "engine/misc/Matrix3x3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace hx
{
namespace
{
void ExpectPoint(FloatPoint actual, float x, float y)
{
    EXPECT_NEAR(actual.x, x, 1e-4f);
    EXPECT_NEAR(actual.y, y, 1e-4f);
}

TEST(Matrix3x3, ConstructorsMapPointsAsRowVectors)
{
    Matrix3x3 m;
    ExpectPoint(Matrix3x3::Translation(m, 3, -2).TransformPoint({1, 1}), 4, -1);
    EXPECT_EQ(m.m20, 3);
    EXPECT_EQ(m.m21, -2);
    ExpectPoint(Matrix3x3::Scale(m, 2, 3).TransformPoint({1, 1}), 2, 3);
    ExpectPoint(Matrix3x3::Rotation(m, std::numbers::pi_v<float> / 2).TransformPoint({1, 0}), 0, 1);
    ExpectPoint(SetIdentityMatrix(m).TransformPoint({5, 6}), 5, 6);
}

TEST(Matrix3x3, RotationAboutAPoint)
{
    Matrix3x3 m;
    Matrix3x3::RotationAbout(m, std::numbers::pi_v<float> / 2, 10, 0);
    ExpectPoint(m.TransformPoint({10, 0}), 10, 0);
    // (11, 0) is (1, 0) from the centre; a quarter turn makes that (0, 1), and adding the centre
    // back gives (10, 1).
    ExpectPoint(m.TransformPoint({11, 0}), 10, 1);
}

TEST(Matrix3x3, ProductsApplyLeftToRight)
{
    Matrix3x3 scale;
    Matrix3x3 move;
    Matrix3x3::Scale(scale, 2, 2);
    Matrix3x3::Translation(move, 10, 0);
    Matrix3x3 scaleThenMove;
    // The result goes to the first argument: (1, 1) doubles to (2, 2), then moves to (12, 2). The
    // opposite order below gives (11, 1) doubled.
    scale.Multiply(scaleThenMove, move);
    ExpectPoint(scaleThenMove.TransformPoint({1, 1}), 12, 2);
    Matrix3x3 moveThenScale = move;
    moveThenScale.MultiplyInPlace(scale);
    ExpectPoint(moveThenScale.TransformPoint({1, 1}), 22, 2);
    // Before the division m20 is 10 * 2 = 20 and m22 is 1, so the divisor reaches the corner
    // element too.
    moveThenScale.DivideBy(2);
    EXPECT_EQ(moveThenScale.m20, 10);
    EXPECT_EQ(moveThenScale.m22, 0.5f);
}
} // namespace
} // namespace hx
