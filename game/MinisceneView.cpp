/*
 * Shows a scene as a small framed window centred over the main view, with a close button at its
 * upper right corner. Setting a scene or showing the view computes the layout: position, frame,
 * button and clip corners. Drawing, coordinate conversion and hit tests then all read that stored
 * layout, so it must be recomputed when the scene or the size factor changes. Frame and button
 * work in screen pixels, while the scene is drawn shifted to the view's corner.
 */
#include "game/MinisceneView.h"

#include "engine/core/CursorManager.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/PixelRect.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextureManager.h"
#include "engine/misc/CodeName.h"
#include "engine/misc/Color16.h"
#include "engine/misc/Matrix3x3.h"
#include "qe/Scene.h"

namespace hx::game
{
namespace
{
constexpr std::int32_t kDesignWidth = 1280;
constexpr std::int32_t kDesignHeight = 800;
// The HUD's bar at the bottom and the room above the frame for the close button.
constexpr std::int32_t kBottomBar = 140;
constexpr std::int32_t kTopRoom = 40;
constexpr std::int32_t kFrameBorder = 8;
constexpr float kCloseOutside = 50.0f;
constexpr float kCloseAbove = 47.0f;
// The one scene whose content reaches past its frame and must be clipped to it.
constexpr const char* kClippedScene = "MG_Klubki";
} // namespace

CMinisceneView::CMinisceneView()
{
    CTextureManager& textures = CTextureManager::Instance();
    // Images are looked up once and may be null, which layout and drawing allow for. The three
    // button images are in the order of m_CloseState: 0 normal, 1 hovered, 2 pressed.
    m_Frame = textures.GetImage(names::Image("windows_miniframe_miniframe").c_str());
    m_Close = {textures.GetImage(names::Image("windows_miniframe_button_closed_normal").c_str()),
               textures.GetImage(names::Image("windows_miniframe_button_closed_on").c_str()),
               textures.GetImage(names::Image("windows_miniframe_button_closed_press").c_str())};
}

void CMinisceneView::ClearLayout()
{
    m_Clip = {};
    m_X = m_Y = m_Width = m_Height = 0;
    m_FrameRect = IntRect{};
    m_CloseRect = FloatRect{};
}

void CMinisceneView::SetScene(qe::CScene* scene)
{
    // The view takes the scene's size before the scene is fitted to it: fitted first, a view that
    // never showed a scene would be 0 x 0 and the fit would fail (and log) before the layout sizes it.
    if (scene != nullptr)
    {
        const qe::CScene::Size size = scene->GetSize();
        SetViewSize(std::int32_t(float(size.width) * m_SizeFactor),
                    std::int32_t(float(size.height) * m_SizeFactor));
    }
    qe::CSceneView::SetScene(scene);
    if (scene != nullptr)
    {
        Layout();
    }
    else
    {
        ClearLayout();
    }
}

// For a 640 x 480 scene at factor 1, x is (1280 - 640) / 2 = 320 and y is (800 - 140 - 480) / 2 +
// 40 = 130. The frame adds 8 on each side: 312, 122, 656 x 496. A button 60 wide then starts at
// 312 + 656 - 60 + 50 = 958, with its top at 122 - 47 = 75.
void CMinisceneView::Layout()
{
    if (m_Scene == nullptr)
    {
        return;
    }
    const qe::CScene::Size size = m_Scene->GetSize();
    m_Width = std::int32_t(float(size.width) * m_SizeFactor);
    m_Height = std::int32_t(float(size.height) * m_SizeFactor);
    SetViewSize(m_Width, m_Height);
    m_X = (kDesignWidth - m_Width) / 2;
    m_Y = (kDesignHeight - kBottomBar - m_Height) / 2 + kTopRoom;
    m_FrameRect = {m_X - kFrameBorder, m_Y - kFrameBorder, m_Width + 2 * kFrameBorder,
                   m_Height + 2 * kFrameBorder};
    // Without an image the button has no area, so InClose is never true; a press outside the frame
    // still counts as closing.
    const float buttonWidth = m_Close[0] != nullptr ? float(m_Close[0]->GetWidth()) : 0.0f;
    const float buttonHeight = m_Close[0] != nullptr ? float(m_Close[0]->GetHeight()) : 0.0f;
    m_CloseRect = {float(m_FrameRect.x + m_FrameRect.width) - buttonWidth + kCloseOutside,
                   float(m_FrameRect.y) - kCloseAbove, buttonWidth, buttonHeight};
    m_CloseState = 0;
    // Corners are relative to the view, not the screen, running from top left through top right
    // and bottom right to bottom left.
    m_Clip = {FloatPoint{0.0f, 0.0f}, FloatPoint{float(m_Width), 0.0f},
              FloatPoint{float(m_Width), float(m_Height)}, FloatPoint{0.0f, float(m_Height)}};
}

void CMinisceneView::OnShow()
{
    // Each showing starts at full size, whatever factor was set before.
    m_SizeFactor = 1.0f;
    Layout();
}

FloatPoint CMinisceneView::ScreenToScene(FloatPoint screen) const
{
    // The window's offset comes off before the base conversion and goes on after it in
    // SceneToScreen, so the two undo each other.
    return qe::CSceneView::ScreenToScene({screen.x - float(m_X), screen.y - float(m_Y)});
}

FloatPoint CMinisceneView::SceneToScreen(FloatPoint scene) const
{
    const FloatPoint p = qe::CSceneView::SceneToScreen(scene);
    return {p.x + float(m_X), p.y + float(m_Y)};
}

void CMinisceneView::Draw(CRenderer& renderer)
{
    if (m_Scene == nullptr)
    {
        return;
    }
    renderer.PushState();
    Matrix3x3 shift;
    // The shift comes before the clip, whose corners start at 0, 0.
    renderer.MultiplyTransform(Matrix3x3::Translation(shift, float(m_X), float(m_Y)));
    if (m_Scene->GetId().View() == kClippedScene)
    {
        renderer.PushClip(m_Clip.data());
    }
    qe::CSceneView::Draw(renderer);
    renderer.PopState();
}

void CMinisceneView::DrawFrame(CRenderer& renderer)
{
    const Color16 white{255, 255, 255, 255};
    if (m_Frame != nullptr)
    {
        renderer.DrawImageFrameTiled(m_Frame,
                                     FloatRect{float(m_FrameRect.x), float(m_FrameRect.y),
                                               float(m_FrameRect.width), float(m_FrameRect.height)},
                                     0, &white);
    }
    const CImage* button = m_Close[std::size_t(m_CloseState)];
    if (button != nullptr)
    {
        const PixelRect all{0, 0, std::int16_t(button->GetWidth()), std::int16_t(button->GetHeight())};
        renderer.DrawImagePartAt(button, m_CloseRect.x, m_CloseRect.y, all, &white);
    }
}

bool CMinisceneView::InClose(std::int32_t x, std::int32_t y) const
{
    const float px = float(x);
    const float py = float(y);
    // Left and top edges are inside, right and bottom edges outside, as in InFrame.
    return px >= m_CloseRect.x && px < m_CloseRect.x + m_CloseRect.width && py >= m_CloseRect.y &&
           py < m_CloseRect.y + m_CloseRect.height;
}

bool CMinisceneView::InFrame(std::int32_t x, std::int32_t y) const
{
    return x >= m_FrameRect.x && x < m_FrameRect.x + m_FrameRect.width && y >= m_FrameRect.y &&
           y < m_FrameRect.y + m_FrameRect.height;
}

bool CMinisceneView::OnFrameClick(std::int32_t x, std::int32_t y)
{
    if (m_Scene == nullptr)
    {
        return false;
    }
    // A press outside the frame counts as one on the close button.
    if (InClose(x, y) || !InFrame(x, y))
    {
        m_CloseState = 2;
        return true;
    }
    return false;
}

bool CMinisceneView::OnFrameHover(std::int32_t x, std::int32_t y)
{
    if (m_Scene == nullptr)
    {
        return false;
    }
    if (InClose(x, y))
    {
        CCursorManager::Instance().SetCursor(CCursorManager::kHand);
        m_CloseState = 1;
        return true;
    }
    // Any move off the button drops its hovered or pressed look. Inside the frame the move is left
    // to the scene; outside, the hand shows that a press there closes.
    m_CloseState = 0;
    if (InFrame(x, y))
    {
        return false;
    }
    CCursorManager::Instance().SetCursor(CCursorManager::kHand);
    return true;
}

bool CMinisceneView::IsFrameless() const
{
    return m_Scene != nullptr && m_Scene->HasFlag(kFramelessFlag);
}
} // namespace hx::game
