#pragma once

#include "qe/SceneObject.h"

namespace qe
{
struct AreaPayload;

// An invisible outline that only takes clicks: its points live in the scene data, in scene
// coordinates, and it never moves or draws.
class CAreaObject : public CSceneObject
{
public:
    struct Bounds
    {
        float left = 0.0f;
        float top = 0.0f;
        float right = 0.0f;
        float bottom = 0.0f;
    };

    explicit CAreaObject(CScene* scene) : CSceneObject(scene) {}

    void LoadFromRecord(const ObjectRecord* record);
    // Smallest and largest x and y of the points; all 0 without points.
    Bounds GetBounds() const;

    void Update() override {}
    // Inside, or on the outline; fewer than 3 points are never hit.
    bool HitTest(std::int32_t x, std::int32_t y) override;
    int GetType() const override { return kTypeArea; }
    std::unique_ptr<CSceneObject> Clone() const override;
    void SetPosition(float, float) override {}
    // The mean of the points.
    hx::FloatPoint GetPosition() const override;
    hx::FloatPoint GetSize() const override;
    void SetSize(float, float) override {}
    float GetAngle() const override { return 0.0f; }
    void SetAngle(float) override {}
    void Draw(hx::CRenderer&) override {}

private:
    CAreaObject(const CAreaObject&) = default;
    std::uint32_t PointCount() const;

    const AreaPayload* m_Points = nullptr;
};
} // namespace qe
