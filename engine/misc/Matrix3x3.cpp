/*
 * Builds, multiplies and scales affine matrices and applies them to points. Each builder
 * overwrites all nine elements through Set and hands the same matrix back, so whatever it held
 * before does not matter. RotationAbout chains the other builders with Multiply, and
 * MultiplyInPlace wraps Multiply with a copy.
 */
#include "engine/misc/Matrix3x3.h"

#include <cmath>
#include <initializer_list>

namespace hx
{
Matrix3x3& Matrix3x3::Set(float a00, float a01, float a02, float a10, float a11, float a12, float a20,
                          float a21, float a22)
{
    m00 = a00, m01 = a01, m02 = a02;
    m10 = a10, m11 = a11, m12 = a12;
    m20 = a20, m21 = a21, m22 = a22;
    return *this;
}

Matrix3x3& SetIdentityMatrix(Matrix3x3& m)
{
    return m.Set(1, 0, 0, 0, 1, 0, 0, 0, 1);
}

Matrix3x3& Matrix3x3::Translation(Matrix3x3& m, float x, float y)
{
    return m.Set(1, 0, 0, 0, 1, 0, x, y, 1);
}

Matrix3x3& Matrix3x3::Scale(Matrix3x3& m, float sx, float sy)
{
    return m.Set(sx, 0, 0, 0, sy, 0, 0, 0, 1);
}

Matrix3x3& Matrix3x3::Rotation(Matrix3x3& m, float radians)
{
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    // The angle turns +x toward +y: at a quarter turn c is about 0 and s is 1, so TransformPoint
    // takes (1, 0) to about (0, 1).
    return m.Set(c, s, 0, -s, c, 0, 0, 0, 1);
}

Matrix3x3& Matrix3x3::RotationAbout(Matrix3x3& m, float radians, float x, float y)
{
    Matrix3x3 to;
    Matrix3x3 turn;
    Matrix3x3 back;
    Matrix3x3 first;
    Translation(to, -x, -y);
    Rotation(turn, radians);
    Translation(back, x, y);
    // Multiply cannot write to one of its inputs, hence the extra matrix for the half-done
    // product. The pivot stays put: (2, 3) moves to (0, 0), is unchanged by the turn, and moves
    // back to (2, 3).
    to.Multiply(first, turn);
    first.Multiply(m, back);
    return m;
}

void Matrix3x3::Multiply(Matrix3x3& d, const Matrix3x3& o) const
{
    d.m00 = m00 * o.m00 + m01 * o.m10 + m02 * o.m20;
    d.m01 = m00 * o.m01 + m01 * o.m11 + m02 * o.m21;
    d.m02 = m00 * o.m02 + m01 * o.m12 + m02 * o.m22;
    d.m10 = m10 * o.m00 + m11 * o.m10 + m12 * o.m20;
    d.m11 = m10 * o.m01 + m11 * o.m11 + m12 * o.m21;
    d.m12 = m10 * o.m02 + m11 * o.m12 + m12 * o.m22;
    d.m20 = m20 * o.m00 + m21 * o.m10 + m22 * o.m20;
    d.m21 = m20 * o.m01 + m21 * o.m11 + m22 * o.m21;
    d.m22 = m20 * o.m02 + m21 * o.m12 + m22 * o.m22;
}

Matrix3x3& Matrix3x3::MultiplyInPlace(const Matrix3x3& other)
{
    // Multiply stores elements while it still reads both inputs, so the left side is copied out
    // first. This does not cover other being this same matrix.
    const Matrix3x3 self = *this;
    self.Multiply(*this, other);
    return *this;
}

Matrix3x3& Matrix3x3::DivideBy(float s)
{
    // m22 is divided too, but TransformPoint never reads it: after DivideBy(2) points come out at
    // half their coordinates.
    for (float* e : {&m00, &m01, &m02, &m10, &m11, &m12, &m20, &m21, &m22})
    {
        *e /= s;
    }
    return *this;
}

FloatPoint Matrix3x3::TransformPoint(FloatPoint p) const
{
    return {p.x * m00 + p.y * m10 + m20, p.x * m01 + p.y * m11 + m21};
}
} // namespace hx
