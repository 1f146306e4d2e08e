#pragma once

#include "engine/misc/FloatPoint.h"

namespace hx
{
// A 3x3 affine matrix stored row by row. Points are row vectors, [x y 1] x M, so translation sits
// in m20 and m21; A x B applies A first, then B.
struct Matrix3x3
{
    float m00 = 1, m01 = 0, m02 = 0;
    float m10 = 0, m11 = 1, m12 = 0;
    float m20 = 0, m21 = 0, m22 = 1;

    Matrix3x3& Set(float a00, float a01, float a02, float a10, float a11, float a12, float a20, float a21,
                   float a22);

    // Each writes m and returns it.
    static Matrix3x3& Translation(Matrix3x3& m, float x, float y);
    static Matrix3x3& Scale(Matrix3x3& m, float sx, float sy);
    static Matrix3x3& Rotation(Matrix3x3& m, float radians);
    // Rotation about (x, y): Translation(-x, -y) x Rotation x Translation(x, y).
    static Matrix3x3& RotationAbout(Matrix3x3& m, float radians, float x, float y);

    // destination := this x other; destination must be neither input.
    void Multiply(Matrix3x3& destination, const Matrix3x3& other) const;
    // this := this x other.
    Matrix3x3& MultiplyInPlace(const Matrix3x3& other);
    // Every element divided by s.
    Matrix3x3& DivideBy(float s);

    // [p.x p.y 1] x this, the affine part.
    FloatPoint TransformPoint(FloatPoint p) const;
};

Matrix3x3& SetIdentityMatrix(Matrix3x3& m);
} // namespace hx
