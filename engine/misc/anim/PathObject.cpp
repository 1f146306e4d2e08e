/*
 * Gives a PathCurve the interface of a clip object, with quad, position and angle going straight
 * to the curve's placement. The curve measures itself while points are added, so copying and
 * loading set the closed flag first and add the points last.
 */
#include "engine/misc/anim/PathObject.h"

namespace hx::misc::anim
{
CPathObject::CPathObject(const CPathObject& other) : CClipObject(other)
{
    m_Curve.SetClosed(other.m_Curve.IsClosed());
    // Has to precede the points, since AddPoint measures in world units; the copy's lengths are
    // those of this placement.
    m_Curve.SetPlacement(other.m_Curve.GetPlacement());
    for (const PathPoint& p : other.m_Curve.Points())
        m_Curve.AddPoint(p);
}

void CPathObject::Draw(CRenderer& renderer)
{
    if (IsVisible())
        m_Curve.DrawDebug(renderer, Color16{255, 255, 0, 255});
}

void CPathObject::SetQuad(const float corners[8])
{
    for (int i = 0; i < 4; ++i)
        m_Curve.Placement().corners[i] = {corners[2 * i], corners[2 * i + 1]};
}

void CPathObject::GetQuad(float corners[8]) const
{
    for (int i = 0; i < 4; ++i)
    {
        corners[2 * i] = m_Curve.GetPlacement().corners[i].x;
        corners[2 * i + 1] = m_Curve.GetPlacement().corners[i].y;
    }
}

bool CPathObject::HitTest(FloatPoint point) const
{
    FloatPoint offset;
    m_Curve.NearestParameter(point, offset);
    return offset.x * offset.x + offset.y * offset.y <= 9.0f;
}

bool CPathObject::Load(const ObjectDeclaration& declaration, LoadPathHelper& paths)
{
    m_Curve = PathCurve();
    CClipObject::Load(declaration, paths);
    // On an empty curve this only sets the flag; with points present it could refit the curve and
    // replace its placement.
    m_Curve.SetClosed(declaration.TypePart<PathPart>().closed != 0);
    const PathPoint* points = declaration.PathPoints();
    for (std::uint32_t i = 0; i < declaration.PathPointCount(); ++i)
        m_Curve.AddPoint(points[i]);
    return true;
}

std::unique_ptr<CClipObject> CPathObject::Clone() const
{
    return std::make_unique<CPathObject>(*this);
}
} // namespace hx::misc::anim
