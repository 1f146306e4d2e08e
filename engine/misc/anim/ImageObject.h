#pragma once

#include "engine/misc/anim/ClipObject.h"

namespace hx
{
class CImage;
}

namespace hx::misc::anim
{
// A declared image, animated or not, stretched into the object's quad. Its corners are cached and
// recomputed only when the placement moves by more than the tolerances (0.1 for position and
// corners, 0.001 for the angle) or the flips change.
class CImageObject : public CClipObject
{
public:
    // The natural rectangle of the named image becomes the quad; clip instances pass "".
    explicit CImageObject(const char* imageName = "");
    CImageObject(const CImageObject& other) = default;

    void Draw(CRenderer& renderer) override;
    void Advance() override;
    const FixedString& GetResourceName() const override;
    FloatPoint GetPosition() const override { return m_Placement.position; }
    void SetPosition(float x, float y) override;
    void SetQuad(const float corners[8]) override;
    void GetQuad(float corners[8]) const override;
    void ResetQuad() override;
    void SetAngle(float radians) override;
    float GetAngle() const override { return m_Placement.angle; }
    void SetColor(const Color16& color) override { m_Color = color; }
    Color16 GetColor() const override { return m_Color; }
    void SetAdditive(bool additive) override { m_Additive = additive; }
    bool GetAdditive() const override { return m_Additive; }
    std::uint32_t GetFlags() const override { return m_Flip; }
    void SetFlags(std::uint32_t flags) override;
    std::uint32_t GetControlFlags() const override { return 0; }
    void SetControlFlags(std::uint32_t) override {}
    ObjectPlacement GetPlacement() const override { return m_Placement; }
    bool Load(const ObjectDeclaration& declaration, LoadPathHelper& paths) override;
    void Play() override;
    const char* GetTypeName() const override { return "image"; }
    std::unique_ptr<CClipObject> Clone() const override;

    const CImage* GetImage() const { return m_Image; }
    std::int32_t GetAnimationTime() const { return m_AnimationTime; }
    bool IsDirty() const { return m_Dirty; }
    // The corners last drawn (world space of the clip).
    const FloatPoint* GetDrawnCorners() const { return m_Corners; }

private:
    void FindImage(const char* name);
    void SetNaturalQuad();

    CImage* m_Image = nullptr;
    ObjectPlacement m_Placement;
    Color16 m_Color;
    std::int32_t m_AnimationTime = 0;
    FloatPoint m_Corners[4];
    std::uint32_t m_Flip = 0;
    bool m_Additive = false;
    bool m_Dirty = true;
};
} // namespace hx::misc::anim
