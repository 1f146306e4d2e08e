#pragma once

#include "engine/misc/FloatPoint.h"

#include <cstdint>

namespace hx
{
class CRenderer;
}

namespace qe
{
class CScene;

// One scene shown in a rectangle of the screen: scene points map to screen points through a scale
// and an integer offset (the scene point at the view's top-left corner), fitted to the scene by
// the fit mode. The view opens the scene it starts to show and closes the one it stops showing,
// drives the shown scene's update and draws it. It never owns the scene; the level does. Close-up
// views derive from it and replace the drawing, the conversions and the scene switch.
// Main thread only.
class CSceneView
{
public:
    // Stretch the scene over the view.
    static constexpr std::int32_t kFitStretch = 0;
    // Fill the view's height, or its width when the view is narrower than the work area.
    static constexpr std::int32_t kFitWorkArea = 1;
    // Keep the scale; margins around the work area bound the offset.
    static constexpr std::int32_t kFitWorkAreaMargins = 2;

    struct Margins
    {
        float left = 0.0f;
        float top = 0.0f;
        float right = 0.0f;
        float bottom = 0.0f;
    };

    CSceneView() = default;
    virtual ~CSceneView() = default;
    CSceneView(const CSceneView&) = delete;
    CSceneView& operator=(const CSceneView&) = delete;

    // Nothing without a scene; at scale 1 and no offset without touching the transform stack.
    virtual void Draw(hx::CRenderer& renderer);
    // The shown scene's update, if any.
    virtual void Update();
    virtual hx::FloatPoint SceneToScreen(hx::FloatPoint scene) const;
    virtual hx::FloatPoint ScreenToScene(hx::FloatPoint screen) const;
    // Closes the shown scene (its videos stopped unless scene is a minigame scene), then opens
    // scene and fits the view to it. Null only closes; the scale and offset stay.
    virtual void SetScene(CScene* scene);

    CScene* GetScene() const { return m_Scene; }
    void SetViewSize(std::int32_t width, std::int32_t height);
    hx::FloatPoint GetViewSize() const { return {float(m_ViewWidth), float(m_ViewHeight)}; }
    void SetFitMode(std::int32_t mode);
    std::int32_t GetFitMode() const { return m_FitMode; }
    hx::FloatPoint GetScale() const { return {m_ScaleX, m_ScaleY}; }
    // Whole scene units.
    std::int32_t GetOffsetX() const { return m_OffsetX; }
    std::int32_t GetOffsetY() const { return m_OffsetY; }
    Margins GetMargins() const { return m_Margins; }

protected:
    // Fits the scale and offset to the scene, the view size and the fit mode; nothing without a
    // scene.
    void Refit();
    // Keeps the offset of the margins mode inside the work area and the view inside the scene.
    void ClampOffset();

    CScene* m_Scene = nullptr;
    std::int32_t m_ViewWidth = 0;
    std::int32_t m_ViewHeight = 0;
    float m_ScaleX = 1.0f;
    float m_ScaleY = 1.0f;
    std::int32_t m_OffsetX = 0;
    std::int32_t m_OffsetY = 0;
    std::int32_t m_FitMode = kFitStretch;
    Margins m_Margins;

private:
    void FitWorkArea();
};
} // namespace qe
