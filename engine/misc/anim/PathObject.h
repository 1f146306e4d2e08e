#pragma once

#include "engine/misc/anim/ClipObject.h"
#include "engine/misc/anim/PathCurve.h"

namespace hx::misc::anim
{
// A clip object holding a curve that other objects of its instance follow by name. Its placement
// is the curve's placement: key points move, turn and stretch the curve. Drawn only as a debug aid.
class CPathObject : public CClipObject
{
public:
    CPathObject() = default;
    CPathObject(const CPathObject& other);

    void Draw(CRenderer& renderer) override;
    FloatPoint GetPosition() const override { return m_Curve.GetPlacement().position; }
    void SetPosition(float x, float y) override { m_Curve.Placement().position = {x, y}; }
    void SetQuad(const float corners[8]) override;
    void GetQuad(float corners[8]) const override;
    void ResetQuad() override {}
    void SetAngle(float radians) override { m_Curve.Placement().angle = radians; }
    float GetAngle() const override { return m_Curve.GetPlacement().angle; }
    void SetColor(const Color16&) override {}
    Color16 GetColor() const override { return Color16{}; }
    void SetAdditive(bool) override {}
    bool GetAdditive() const override { return false; }
    std::uint32_t GetFlags() const override { return 0; }
    void SetFlags(std::uint32_t) override {}
    std::uint32_t GetControlFlags() const override { return 0; }
    void SetControlFlags(std::uint32_t) override {}
    ObjectPlacement GetPlacement() const override { return m_Curve.GetPlacement(); }
    // Within 3 units of the curve.
    bool HitTest(FloatPoint point) const override;
    bool Load(const ObjectDeclaration& declaration, LoadPathHelper& paths) override;
    const char* GetTypeName() const override { return "path"; }
    std::unique_ptr<CClipObject> Clone() const override;

    const PathCurve& Curve() const { return m_Curve; }
    PathCurve& Curve() { return m_Curve; }

private:
    PathCurve m_Curve;
};
} // namespace hx::misc::anim
