/*
 * Runs a modal box for a picked-up item through fade-in, confirmation and fade-out. Show opens it,
 * Update raises m_FadeTime to its limit, and only then does a press start m_ConfirmTime. When that
 * count ends, Update clears m_Open and sets m_Done, and from there IsClosed, not Update, brings
 * m_FadeTime back to 0. The owner therefore has to go on calling IsClosed after the confirmation,
 * or the box stays on the screen. Render takes the opacity of the images and texts from the same
 * m_FadeTime.
 */
#include "game/interface/TakePopup.h"

#include "engine/graphics/Image.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextRender.h"
#include "engine/misc/CodeName.h"
#include "engine/misc/Color16.h"
#include "engine/misc/IntRect.h"
#include "game/interface/HudAssets.h"

#include <algorithm>

namespace hx::game
{
namespace
{
constexpr std::int32_t kCaptionText = 914;
constexpr std::uint32_t kTextFlags = graphics::kTextCenter | graphics::kTextWordWrap;

FloatRect SizeOf(const CImage* image)
{
    return image != nullptr ? FloatRect{0.0f, 0.0f, float(image->GetWidth()), float(image->GetHeight())}
                            : FloatRect{};
}

// The clamp keeps the value within 0 to 255 and the cast drops the fraction: 150 ms of the 300 ms
// fade gives 127.5, stored as 127.
Color16 White(float alpha)
{
    return Color16{255, 255, 255, std::int16_t(std::clamp(alpha, 0.0f, 255.0f))};
}
} // namespace

// Looks up the art and lays the box out once, around the centre of the design space. A missing
// image counts as 0 by 0 in the layout.
CTakePopup::CTakePopup()
{
    m_Background = hud::Image("gui_gui_velmoria_popup_fon");
    m_ButtonNormal = hud::Image("gui_gui_velmoria_popup_knopk");
    m_ButtonHover = hud::Image("gui_gui_velmoria_popup_knopk_naveden");
    m_ButtonPressed = hud::Image("gui_gui_velmoria_popup_knopk_nazhat");
    m_OkLabel = hud::Image("gui_gui_velmoria_popup_ok");
    m_Button = m_ButtonNormal;
    m_Font = hud::Font("font_14");
    m_Caption = hud::String(kCaptionText);

    const FloatRect background = SizeOf(m_Background);
    m_BackgroundRect = {float(hud::kDesignWidth) / 2.0f - background.width / 2.0f,
                        float(hud::kDesignHeight) / 2.0f - background.height / 2.0f, background.width,
                        background.height};
    const float centreX = m_BackgroundRect.x + m_BackgroundRect.width / 2.0f;
    const FloatRect button = SizeOf(m_ButtonNormal);
    // The button's top lies 13 above the background's lower edge, so a taller button hangs out
    // below it.
    m_ButtonRect = {centreX - button.width / 2.0f, m_BackgroundRect.y + m_BackgroundRect.height - 13.0f,
                    button.width, button.height};
    const FloatRect label = SizeOf(m_OkLabel);
    m_OkRect = {centreX - label.width / 2.0f, m_ButtonRect.y + 7.0f, label.width, label.height};
    m_CaptionRect = m_BackgroundRect;
    m_CaptionRect.y += 20.0f;

    m_PopupClipLoaded = m_PopupClip.Load(names::Clip("popUpTake").c_str(), true);
    m_ButtonClipLoaded = m_ButtonClip.Load(names::Clip("button_clip").c_str(), true);
    if (m_ButtonClipLoaded)
    {
        m_ButtonClip.SetPosition(m_OkRect.x + m_OkRect.width / 2.0f,
                                 m_OkRect.y + m_OkRect.height / 2.0f + 7.0f);
        // This clip plays from the start; what makes it appear or vanish is the glow alpha that
        // Update gives it.
        m_ButtonClip.Play();
    }
}

// Leaves m_Done alone, so a popup confirmed earlier needs ClearDone or Reset first; otherwise
// IsClosed reports true straight away. The fade starts from the current m_FadeTime, which is 0
// after a finished fade-out.
void CTakePopup::Show(std::int32_t textId)
{
    m_Open = true;
    if (m_PopupClipLoaded)
    {
        m_PopupClip.SetTime(0);
        m_PopupClip.Play();
    }
    if (m_ButtonClipLoaded)
    {
        m_ButtonClip.Play();
    }
    const WChar* text = hud::ContentString(textId);
    // A missing string becomes an empty name, which Render leaves out.
    m_ItemText = text != nullptr ? WString(text) : WString();
}

void CTakePopup::Reset()
{
    m_Open = false;
    m_Done = false;
    m_FadeTime = 0;
    // -1 means that no confirmation is running; 0 would already start the count in Update.
    m_ConfirmTime = -1;
    m_GlowTime = 0;
    m_GlowState = 0;
    m_Button = m_ButtonNormal;
    if (m_PopupClipLoaded)
    {
        m_PopupClip.Stop();
    }
}

// m_GlowTime moves between 0 and kGlowMs and turns round wherever it is, so the glow does not jump
// when the pointer leaves early. State 1 is rising, 2 falling and 0 at rest. Falling from 100 with
// 40 ms frames gives 60, 20, then 0 and rest.
void CTakePopup::RunGlow(bool rising, std::int32_t delta)
{
    if (rising)
    {
        m_GlowState = 1;
        m_GlowTime = std::min(kGlowMs, m_GlowTime + delta);
    }
    else if (m_GlowState != 0)
    {
        m_GlowState = 2;
        m_GlowTime = std::max(0, m_GlowTime - delta);
        if (m_GlowTime == 0)
        {
            m_GlowState = 0;
        }
    }
}

// The call that brings the fade to 0 still returns false; the next one returns m_Done. An open
// popup skips the fade and returns m_Done as well.
bool CTakePopup::IsClosed()
{
    if (m_FadeTime > 0 && !m_Open)
    {
        const std::int32_t delta = hud::FrameDelta();
        m_FadeTime = std::max(0, m_FadeTime - delta);
        RunGlow(false, delta);
        return false;
    }
    return m_Done;
}

void CTakePopup::Update()
{
    const std::int32_t delta = std::max(0, hud::FrameDelta());
    // Only an open popup fades in here. Once m_Open is cleared the fade time belongs to IsClosed,
    // and raising it here would work against the fade-out.
    if (m_Open)
    {
        m_FadeTime = std::min(kFadeMs, m_FadeTime + delta);
    }
    const Color16 faded = White(Alpha());
    if (m_PopupClipLoaded)
    {
        m_PopupClip.SetPosition(m_BackgroundRect.x + m_BackgroundRect.width / 2.0f,
                                m_BackgroundRect.y + m_BackgroundRect.height / 2.0f);
        m_PopupClip.Update();
        m_PopupClip.SetColor(faded);
    }
    std::int32_t x = 0;
    std::int32_t y = 0;
    hud::PointerPosition(x, y);
    // The pointer is asked for each frame, so the glow also falls back when no move event arrives.
    // It rises only once the box is fully shown.
    RunGlow(m_ButtonRect.Contains(x, y) && m_FadeTime == kFadeMs, delta);
    if (m_ButtonClipLoaded)
    {
        m_ButtonClip.SetColor(White(float(m_GlowTime) * 255.0f / float(kGlowMs)));
        m_ButtonClip.Update();
    }
    if (m_ConfirmTime != -1)
    {
        m_ConfirmTime += delta;
        // Set again on each frame of the confirmation, because OnMouseMove puts the normal or
        // hover picture back.
        m_Button = m_ButtonPressed;
        // With 16 ms frames the count ends on the 32nd update, at 512 ms.
        if (m_ConfirmTime >= kConfirmMs)
        {
            m_Open = false;
            m_Done = true;
            if (m_PopupClipLoaded)
            {
                m_PopupClip.Stop();
            }
            m_ConfirmTime = -1;
        }
    }
}

void CTakePopup::Render(CRenderer& renderer)
{
    if (m_FadeTime <= 0)
    {
        return;
    }
    const Color16 colour = White(Alpha());
    if (m_PopupClipLoaded)
    {
        m_PopupClip.Render(renderer);
    }
    renderer.DrawImageFrame(m_Background, m_BackgroundRect, 0, &colour);
    // A "take" of something that is not a picture has no image: the box shows its texts only.
    const CImage* item = m_ItemImage.Empty() ? nullptr : hud::ContentImage(m_ItemImage.c_str());
    // Starts as an empty box at the screen centre, so without a picture the name is still placed,
    // 10 below the centre.
    FloatRect itemRect{float(hud::kDesignWidth) / 2.0f, float(hud::kDesignHeight) / 2.0f, 0.0f, 0.0f};
    if (item != nullptr)
    {
        itemRect.width = float(item->GetWidth());
        itemRect.height = float(item->GetHeight());
        itemRect.x -= itemRect.width / 2.0f;
        itemRect.y -= itemRect.height / 2.0f;
        renderer.DrawImageFrame(item, itemRect, 0, &colour);
    }
    renderer.DrawImageFrame(m_Button, m_ButtonRect, 0, &colour);
    renderer.DrawImageFrame(m_OkLabel, m_OkRect, 0, &colour);
    if (m_ButtonClipLoaded)
    {
        m_ButtonClip.Render(renderer);
    }
    if (m_Font == nullptr)
    {
        return;
    }
    if (m_Caption != nullptr)
    {
        renderer.DrawText(m_Font, m_Caption, IntRect::FromFloatRect(m_CaptionRect), kTextFlags, 0, &colour,
                          nullptr, nullptr, nullptr, -1, -1);
    }
    if (!m_ItemText.empty())
    {
        // The name goes 10 below the picture: for one 100 high, that is 60 below the screen
        // centre.
        const IntRect textRect{std::int32_t(m_BackgroundRect.x),
                               std::int32_t(itemRect.y + itemRect.height + 10.0f),
                               std::int32_t(m_BackgroundRect.width), std::int32_t(itemRect.height)};
        renderer.DrawText(m_Font, m_ItemText.c_str(), textRect, kTextFlags, 0, &colour, nullptr, nullptr,
                          nullptr, -1, -1);
    }
}

// The position is ignored, so a press anywhere confirms. Further presses during the confirmation
// are taken too but do not restart the count.
bool CTakePopup::OnMouseDown(std::int32_t, std::int32_t)
{
    if (m_FadeTime < kFadeMs || !m_Open)
    {
        return false;
    }
    if (m_ConfirmTime == -1)
    {
        m_ConfirmTime = 0;
    }
    return true;
}

// Picks the button picture anew on each move. During the confirmation the button still takes the
// pointer, but without hover picture or hand cursor.
bool CTakePopup::OnMouseMove(std::int32_t x, std::int32_t y)
{
    m_Button = m_ButtonNormal;
    if (!m_ButtonRect.Contains(x, y))
    {
        return false;
    }
    if (m_ConfirmTime == -1)
    {
        hud::SetCursor(hud::kHandCursor);
        m_Button = m_ButtonHover;
    }
    return true;
}
} // namespace hx::game
