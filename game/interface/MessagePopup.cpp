#include "game/interface/MessagePopup.h"

#include "engine/core/CursorManager.h"
#include "engine/graphics/FontManager.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextureManager.h"
#include "engine/misc/Color16.h"
#include "engine/misc/IntRect.h"

namespace hx::game
{
namespace
{
constexpr const char* kImageNames[] = {"gui_gui_velmoria_popup_knopk", "gui_gui_velmoria_popup_knopk_naveden",
                                       "gui_gui_velmoria_popup_knopk_nazhat"};
constexpr std::uint32_t kCaptionFlags = 0x248;
} // namespace

CMessagePopup::CMessagePopup()
{
    for (std::size_t i = 0; i < m_Images.size(); ++i)
    {
        m_Images[i] = CTextureManager::Instance().GetImage(kImageNames[i]);
    }
    m_Font = core::CFontManager::Instance().FindFont("font_14");
    if (m_Images[0] != nullptr && m_Images[0]->GetWidth() > 0)
    {
        m_Width = float(m_Images[0]->GetWidth());
        m_Height = float(m_Images[0]->GetHeight());
    }
    SetPosition(0.0f, 0.0f);
}

void CMessagePopup::SetPosition(float x, float y)
{
    m_ButtonRect = {x - m_Width / 2.0f, y - m_Height / 2.0f, m_Width, m_Height};
}

bool CMessagePopup::Inside(std::int32_t x, std::int32_t y) const
{
    return m_ButtonRect.Contains(x, y);
}

void CMessagePopup::Update()
{
    if (!m_Shown)
    {
        return;
    }
    const gui::WidgetPoint pointer = CCursorManager::Instance().GetPosition();
    m_State = Inside(pointer.x, pointer.y) ? (m_Pressed ? 2 : 1) : 0;
}

void CMessagePopup::Render(CRenderer& renderer)
{
    if (!m_Shown)
    {
        return;
    }
    const Color16 white{255, 255, 255, 255};
    if (const CImage* image = m_Images[std::size_t(m_State)])
    {
        renderer.DrawImageFrame(image, m_ButtonRect, 0, &white);
    }
    else
    {
        const Color16 grey{160, 160, 160, 255};
        const FloatRect& r = m_ButtonRect;
        renderer.FillQuad({r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height},
                          {r.x, r.y + r.height}, &grey);
    }
    if (m_Font != nullptr && m_Caption != nullptr)
    {
        static const Color16 kStateColours[] = {
            {200, 200, 200, 255}, {255, 255, 255, 255}, {125, 125, 125, 255}};
        const IntRect box{std::int32_t(m_ButtonRect.x), std::int32_t(m_ButtonRect.y) - 3,
                          std::int32_t(m_ButtonRect.width) - 5, std::int32_t(m_ButtonRect.height)};
        renderer.DrawText(m_Font, m_Caption, box, kCaptionFlags, 0, &kStateColours[m_State], nullptr, nullptr,
                          nullptr, 0, 0);
    }
}

bool CMessagePopup::OnMouseDown(std::int32_t x, std::int32_t y)
{
    if (!m_Shown)
    {
        return false;
    }
    m_Pressed = Inside(x, y);
    return m_Pressed;
}

bool CMessagePopup::OnMouseMove(std::int32_t x, std::int32_t y)
{
    if (!m_Shown)
    {
        return false;
    }
    if (Inside(x, y))
    {
        m_State = 1;
        return true;
    }
    m_State = 0;
    m_Pressed = false;
    return false;
}

bool CMessagePopup::OnMouseUp()
{
    m_Pressed = false;
    return false;
}
} // namespace hx::game
