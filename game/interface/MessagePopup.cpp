/*
 * Runs the button of a message box, from its placing to its drawing and mouse handling. The mouse
 * handlers record the press and the direction of the glow, Update moves the glow's time and the
 * clips by one frame, and Render draws the layers from the bottom up. They share one rectangle,
 * which serves for both drawing and hit testing, and one opacity. While the button is not shown,
 * Update, Render and the press and move handlers do nothing.
 */
#include "game/interface/MessagePopup.h"

#include "engine/core/CursorManager.h"
#include "engine/graphics/FontManager.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextureManager.h"
#include "engine/misc/CodeName.h"
#include "engine/misc/Color16.h"
#include "engine/misc/IntRect.h"
#include "game/interface/HudAssets.h"

#include <algorithm>

namespace hx::game
{
namespace
{
// The order follows CMessagePopup::State: normal, hovered, pressed.
constexpr names::Image kImageNames[] = {"gui_gui_velmoria_popup_knopk",
                                        "gui_gui_velmoria_popup_knopk_naveden",
                                        "gui_gui_velmoria_popup_knopk_nazhat"};
constexpr std::uint32_t kCaptionFlags = 0x248;
} // namespace

CMessagePopup::CMessagePopup()
{
    for (std::size_t i = 0; i < m_Images.size(); ++i)
    {
        m_Images[i] = CTextureManager::Instance().GetImage(kImageNames[i].c_str());
    }
    m_Font = core::CFontManager::Instance().FindFont(names::Font("font_14").View());
    if (m_Images[0] != nullptr && m_Images[0]->GetWidth() > 0)
    {
        m_Width = float(m_Images[0]->GetWidth());
        m_Height = float(m_Images[0]->GetHeight());
    }
    // Comes after the size is settled, since the rectangle is computed from it; until the owner
    // places the button it is centred on the origin.
    SetPosition(0.0f, 0.0f);
}

// The point is the button's centre: at the fallback size of 150 by 50, (400, 300) gives a
// rectangle starting at (325, 275).
void CMessagePopup::SetPosition(float x, float y)
{
    m_ButtonRect = {x - m_Width / 2.0f, y - m_Height / 2.0f, m_Width, m_Height};
}

void CMessagePopup::SetClips(const char* glowClip, const char* underClip)
{
    m_UnderLoaded = m_UnderClip.Load(underClip, true);
    m_GlowLoaded = m_GlowClip.Load(glowClip, true);
    if (m_UnderLoaded)
    {
        m_UnderClip.Play();
    }
    if (m_GlowLoaded)
    {
        m_GlowClip.Play();
    }
}

void CMessagePopup::SetAlpha(std::int16_t alpha)
{
    m_Colour.a = std::clamp<std::int16_t>(alpha, 0, 255);
    // The under clip gets the opacity only if it is already loaded, so call SetClips first. The
    // glow clip takes it up in Update.
    if (m_UnderLoaded)
    {
        m_UnderClip.SetColor(Color16{255, 255, 255, m_Colour.a});
    }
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
    const float centreX = m_ButtonRect.x + m_ButtonRect.width / 2.0f;
    const float centreY = m_ButtonRect.y + m_ButtonRect.height / 2.0f;
    if (m_UnderLoaded)
    {
        m_UnderClip.SetPosition(centreX, centreY);
        m_UnderClip.Update();
    }
    // A negative frame time counts as 0, so the glow never runs against its direction.
    const std::int32_t delta = std::max(0, hud::FrameDelta());
    // A full rise or fall takes kGlowMs. At the top the direction stays 1, which holds the glow
    // until the pointer leaves.
    if (m_GlowDirection == 1)
    {
        m_GlowTime = std::min(kGlowMs, m_GlowTime + delta);
    }
    else if (m_GlowDirection == 2)
    {
        m_GlowTime = std::max(0, m_GlowTime - delta);
        if (m_GlowTime == 0)
        {
            m_GlowDirection = 0;
        }
    }
    if (m_GlowLoaded)
    {
        // The glow's share of the time scales the button's opacity: 250 ms of 500 at opacity 200
        // gives 100.
        m_GlowClip.SetColor(Color16{255, 255, 255, std::int16_t(m_GlowTime * m_Colour.a / kGlowMs)});
        m_GlowClip.SetPosition(centreX, centreY);
        m_GlowClip.Update();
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
    if (m_UnderLoaded)
    {
        m_UnderClip.Render(renderer);
    }
    if (const CImage* image = m_Images[std::size_t(m_State)])
    {
        renderer.DrawImageFrame(image, m_ButtonRect, 0, &m_Colour);
    }
    else
    {
        const Color16 grey{160, 160, 160, m_Colour.a};
        const FloatRect& r = m_ButtonRect;
        renderer.FillQuad({r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height},
                          {r.x, r.y + r.height}, &grey);
    }
    if (m_Font != nullptr && m_Caption != nullptr)
    {
        Color16 stateColours[] = {{200, 200, 200, 255}, {255, 255, 255, 255}, {125, 125, 125, 255}};
        // The caption colours differ only in brightness; their opacity is replaced by the button's
        // so the text fades with it.
        for (Color16& colour : stateColours)
        {
            colour.a = m_Colour.a;
        }
        // The caption's box sits 3 higher and is 5 narrower than the button: a button at (325,
        // 275) of 150 by 50 gives (325, 272) and 145 by 50.
        const IntRect box{std::int32_t(m_ButtonRect.x), std::int32_t(m_ButtonRect.y) - 3,
                          std::int32_t(m_ButtonRect.width) - 5, std::int32_t(m_ButtonRect.height)};
        renderer.DrawText(m_Font, m_Caption, box, kCaptionFlags, 0, &stateColours[m_State], nullptr, nullptr,
                          nullptr, -1, -1);
    }
    if (m_GlowLoaded)
    {
        m_GlowClip.Render(renderer);
    }
}

bool CMessagePopup::OnMouseDown(std::int32_t x, std::int32_t y)
{
    if (!m_Shown)
    {
        return false;
    }
    // A press elsewhere also clears an earlier one.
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
        m_GlowDirection = 1;
        m_State = 1;
        return true;
    }
    // A glow that never started, or has already faded out, is left at rest.
    if (m_GlowDirection != 0)
    {
        m_GlowDirection = 2;
    }
    m_State = 0;
    // Leaving the button drops the press, so coming back with the mouse button still held does not
    // restore it.
    m_Pressed = false;
    return false;
}

bool CMessagePopup::OnMouseUp()
{
    // The owner has already acted on the press in OnMouseDown, so a release is never reported as
    // taken.
    m_Pressed = false;
    return false;
}
} // namespace hx::game
