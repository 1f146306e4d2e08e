/*
 * Shows one scene through a scale and an offset: screen = (scene - offset) * scale, with the
 * offset in scene units. Refit runs after a scene, view size or fit mode is set; it chooses both
 * values or, in the margins mode, only limits the offset. Draw applies the mapping to the
 * renderer, while SceneToScreen and ScreenToScene apply it to points, so all three must stay in
 * step.
 */
#include "qe/SceneView.h"

#include "engine/core/Log.h"
#include "engine/graphics/Renderer.h"
#include "engine/misc/Matrix3x3.h"
#include "qe/Scene.h"

#include <algorithm>

namespace qe
{
namespace
{
constexpr std::uint32_t kMinigameSceneFlag = 2;
// How far the view may be narrower than the work area and still be fitted by its height.
constexpr double kAspectSlack = -0.01;
} // namespace

void CSceneView::Draw(hx::CRenderer& renderer)
{
    if (m_Scene == nullptr)
        return;
    if (m_ScaleX == 1.0f && m_ScaleY == 1.0f && m_OffsetX == 0 && m_OffsetY == 0)
    {
        m_Scene->Draw(renderer);
        return;
    }
    hx::Matrix3x3 shift;
    hx::Matrix3x3 scale;
    hx::Matrix3x3 transform;
    // The shift has to act before the scale, since the offset is in scene units.
    hx::Matrix3x3::Translation(shift, -float(m_OffsetX), -float(m_OffsetY));
    hx::Matrix3x3::Scale(scale, m_ScaleX, m_ScaleY);
    shift.Multiply(transform, scale);
    renderer.PushTransform();
    renderer.MultiplyTransform(transform);
    m_Scene->Draw(renderer);
    renderer.PopTransform();
}

void CSceneView::Update()
{
    if (m_Scene)
        m_Scene->Update();
}

hx::FloatPoint CSceneView::SceneToScreen(hx::FloatPoint scene) const
{
    return {(scene.x - float(m_OffsetX)) * m_ScaleX, (scene.y - float(m_OffsetY)) * m_ScaleY};
}

// Inverse of SceneToScreen: with scale 2 and offset 100, screen 50 gives 125, and (125 - 100) * 2
// is 50 again. Neither scale may be 0.
hx::FloatPoint CSceneView::ScreenToScene(hx::FloatPoint screen) const
{
    return {screen.x / m_ScaleX + float(m_OffsetX), screen.y / m_ScaleY + float(m_OffsetY)};
}

void CSceneView::SetScene(CScene* scene)
{
    // The old scene closes before the new one opens. Close gets false when the next scene is a
    // minigame scene, and true for another scene or null.
    if (m_Scene)
        m_Scene->Close(!(scene && scene->HasFlag(kMinigameSceneFlag)));
    m_Scene = scene;
    if (m_Scene)
    {
        m_Scene->Open();
        Refit();
    }
}

void CSceneView::SetViewSize(std::int32_t width, std::int32_t height)
{
    m_ViewWidth = width;
    m_ViewHeight = height;
    Refit();
}

void CSceneView::SetFitMode(std::int32_t mode)
{
    m_FitMode = mode;
    Refit();
}

void CSceneView::Refit()
{
    if (m_Scene == nullptr)
        return;
    const CScene::Size size = m_Scene->GetSize();
    // This mode keeps the current scale. Margins are the strips outside the work area in screen
    // lengths: scene width 2000, area x 300, area width 1400 and scale 0.5 give 150 left and
    // right.
    if (m_FitMode == kFitWorkAreaMargins)
    {
        const CScene::Rect area = m_Scene->GetWorkArea();
        m_Margins.left = float(area.x) * m_ScaleX;
        m_Margins.top = float(area.y) * m_ScaleY;
        m_Margins.right = float(size.width - area.width - area.x) * m_ScaleX;
        m_Margins.bottom = float(size.height - area.height - area.y) * m_ScaleY;
        ClampOffset();
        return;
    }
    if (size.width == m_ViewWidth && size.height == m_ViewHeight)
    {
        m_ScaleX = m_ScaleY = 1.0f;
        m_OffsetX = m_OffsetY = 0;
        return;
    }
    // Any other mode leaves the scale and offset as they are.
    if (m_FitMode != kFitStretch && m_FitMode != kFitWorkArea)
        return;
    const CScene::Rect area = m_Scene->GetWorkArea();
    const bool areaUsable = m_FitMode == kFitStretch || (area.width > 0 && area.height > 0);
    // A scene without a size (or a view without one) has nothing to fit: stretching would give an
    // infinite or zero scale that no click could be mapped through.
    if (size.width <= 0 || size.height <= 0 || m_ViewWidth <= 0 || m_ViewHeight <= 0 || !areaUsable)
    {
        hx::CLog::Instance().Write(
            "qe", hx::kLogError,
            "scene '%s' (%d x %d, work area %d x %d) cannot be fitted to a %d x %d view; "
            "shown at scale 1",
            m_Scene->GetId().c_str(), size.width, size.height, area.width, area.height, m_ViewWidth,
            m_ViewHeight);
        m_ScaleX = m_ScaleY = 1.0f;
        m_OffsetX = m_OffsetY = 0;
        return;
    }
    if (m_FitMode == kFitStretch)
    {
        m_ScaleX = float(m_ViewWidth) / float(size.width);
        m_ScaleY = float(m_ViewHeight) / float(size.height);
        m_OffsetX = m_OffsetY = 0;
        return;
    }
    FitWorkArea();
}

void CSceneView::FitWorkArea()
{
    const CScene::Size size = m_Scene->GetSize();
    const CScene::Rect area = m_Scene->GetWorkArea();
    const double viewAspect = double(m_ViewWidth) / double(m_ViewHeight);
    const double areaAspect = double(area.width) / double(area.height);
    if (viewAspect - areaAspect > kAspectSlack)
    {
        m_ScaleX = m_ScaleY = float(m_ViewHeight) / float(size.height);
        // The work area's left edge moves toward the scene's as the view shows more than the area.
        double k = 1.0;
        // Skipped at equal widths, which would divide by 0. With a scene 1400 wide, area x 200,
        // area width 1000 and 1200 visible, k is 1 - 200 / 400 = 0.5 and the offset 100, so 100
        // shows on both sides of the area.
        if (size.width != area.width)
            k = 1.0 - (double(float(m_ViewWidth) / m_ScaleX) - area.width) / double(size.width - area.width);
        m_OffsetX = std::int32_t(double(area.x) * k);
        m_OffsetY = 0;
        return;
    }
    m_OffsetX = area.x;
    m_ScaleX = m_ScaleY = float(m_ViewWidth) / float(size.width);
    m_OffsetY = -((m_ViewHeight - size.height) / 2);
}

void CSceneView::ClampOffset()
{
    const CScene::Size size = m_Scene->GetSize();
    const float width = float(size.width);
    const float height = float(size.height);
    const float visibleWidth = float(m_ViewWidth) / m_ScaleX;
    const float visibleHeight = float(m_ViewHeight) / m_ScaleY;
    const float left = m_Margins.left / m_ScaleX;
    const float top = m_Margins.top / m_ScaleY;
    // The max keeps the upper bound from falling below the lower, as std::clamp requires. Width
    // 2000, 1200 visible and margins of 300 scene units allow offsets 300 to 500, which keeps the
    // view inside the work area.
    const float right = std::max(left, width - visibleWidth - m_Margins.right / m_ScaleX);
    const float bottom = std::max(top, height - visibleHeight - m_Margins.bottom / m_ScaleY);
    m_OffsetX = std::int32_t(std::clamp(float(m_OffsetX), left, right));
    m_OffsetY = std::int32_t(std::clamp(float(m_OffsetY), top, bottom));
    // Runs after the clamp, so the scene's edge wins over the margin: with 1800 visible of 2000,
    // an offset of 300 is pulled back to 200.
    if (float(m_OffsetX) + visibleWidth > width)
        m_OffsetX = std::int32_t(width - visibleWidth);
    if (float(m_OffsetY) + visibleHeight > height)
        m_OffsetY = std::int32_t(height - visibleHeight);
}
} // namespace qe
