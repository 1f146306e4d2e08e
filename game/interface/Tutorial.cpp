/*
 * Points the player at a place on the screen with a text box, a dimmed surround, an arrow and
 * particles, and first asks whether such help is wanted. Init decides whether the feature can run,
 * and Show lays out one box and starts its fade-in. Update moves the box through fading in, shown,
 * fading out and gone, while presses count only in the shown state. m_Mode says whether boxes may
 * appear at all; m_Ask turns the current box into the question with its two buttons. Both are
 * saved, but a box on the screen is not.
 */
#include "game/interface/Tutorial.h"

#include "engine/core/Log.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Renderer.h"
#include "engine/misc/CodeName.h"
#include "engine/misc/IntRect.h"
#include "game/interface/HelpFrame.h"
#include "game/interface/HudAssets.h"
#include "game/interface/Interface.h"
#include "qe/StateReader.h"
#include "qe/StateWriter.h"

#include <algorithm>
#include <cmath>

namespace hx::game
{
namespace
{
constexpr const char* kCaption = "error Tutorial";
constexpr std::int32_t kAcceptText = 497;
constexpr std::int32_t kDeclineText = 498;
constexpr std::uint32_t kCentredWrap = 0x248;
constexpr float kInnerMargin = 40.0f;

float Width(const CImage* image)
{
    return image != nullptr ? float(image->GetWidth()) : 0.0f;
}

float Height(const CImage* image)
{
    return image != nullptr ? float(image->GetHeight()) : 0.0f;
}
} // namespace

void CTutorial::Init(CInterface& hud)
{
    m_Hud = &hud;
    // A game without the tutorial's art plays on without it; the log tells the content author.
    bool available = true;
    // Clears the shared flag instead of stopping, so one run logs each missing image and not just
    // the first.
    const auto take = [&available](names::Image name, const char* role)
    {
        CImage* image = hud::Image(name);
        if (image == nullptr)
        {
            CLog::Instance().Write("game", kLogWarning, "%s: img not found '%s'.", kCaption, role);
            available = false;
        }
        return image;
    };
    m_BoxImage = take("gui_gui_velmoria_tutorial_window", "TextureFon");
    m_Font = hud::Font("font_20");
    if (m_Font == nullptr)
    {
        CLog::Instance().Write("game", kLogWarning, "%s: font not found '%s'.", kCaption, "font_20");
        available = false;
    }
    m_EyeletImage = take("gui_gui_velmoria_eyelet", "EyeFon");
    m_DarkImage = take("gui_gui_velmoria_dark", "DarkFon");
    // Neither the arrow clip nor the particles count towards availability; without the clip the
    // boxes appear with no arrow.
    m_ArrowLoaded = m_Arrow.Load(names::Clip("Strelka").c_str(), true);
    m_Particles.Load();
    m_Visible = false;
    if (!available)
    {
        // Show refuses to open a box in this mode, so the missing art is not needed later.
        m_Mode = kModeUnavailable;
        return;
    }
    m_Mode = kModeOn;
    m_FadeLength = 2000;
    m_FadeTime = 0;
    // A new game asks first: the first box of any caller carries the two answer buttons.
    m_Ask = true;
    m_ParticlesShown = false;
}

void CTutorial::Show(float boxX, float boxY, float targetX, float targetY, std::int32_t textId,
                     bool withArrow)
{
    // The difficulty is looked at on each call, so a change in the profile takes effect with the
    // next box, in either direction.
    if (m_Hud != nullptr && m_Hud->GetProfileDifficulty() == 1)
    {
        m_Mode = kModeOffByDifficulty;
        return;
    }
    if (m_Mode == kModeOffByDifficulty)
    {
        m_Mode = kModeOn;
    }
    // A declined or unavailable tutorial returns before anything of the box is changed.
    if (m_Mode != kModeOn)
    {
        return;
    }
    m_TextId = textId;
    m_BoxCentre = {boxX, boxY};
    const float bw = Width(m_BoxImage);
    const float bh = Height(m_BoxImage);
    // The given point is the box's centre: a 400 by 200 box at (500, 300) starts at (300, 200),
    // and its text area runs from x 345 with a width of 310.
    m_BoxRect = {boxX - bw / 2.0f, boxY - bh / 2.0f, bw, bh};
    m_TextRect = {m_BoxRect.x + 45.0f, m_BoxRect.y - 3.0f, m_BoxRect.width - 90.0f, m_BoxRect.height};
    m_Target = {targetX, targetY};
    m_Text = hud::ContentString(textId);
    m_Particles.Start(m_BoxCentre, m_Target);

    // A target on the box centre has no direction: the arrow then stands on the target.
    const float dx = boxX - targetX;
    const float dy = boxY - targetY;
    const float distance = std::sqrt(dx * dx + dy * dy);
    // With x as the first argument the angle is measured from the downward axis: a target straight
    // below the box gives 0, one straight to the right gives minus a quarter turn, in radians.
    m_ArrowRotation = -std::atan2(targetX - boxX, targetY - boxY);
    // Steps back from the target towards the box by kArrowDistance. The test for 0 avoids dividing
    // by a zero distance.
    const float ax = distance > 0.0f ? targetX + dx / distance * kArrowDistance : targetX;
    const float ay = distance > 0.0f ? targetY + dy / distance * kArrowDistance : targetY;
    m_Arrow.SetRotation(m_ArrowRotation);
    m_Arrow.SetPosition(ax, ay);
    if (m_ArrowLoaded)
    {
        m_Arrow.Play();
    }
    m_Visible = true;

    const float ew = Width(m_EyeletImage);
    const float eh = Height(m_EyeletImage);
    const float ex = targetX - ew / 2.0f;
    const float ey = targetY - eh / 2.0f;
    const float width = float(hud::kDesignWidth);
    const float height = float(hud::kDesignHeight);
    m_EyeletRect = {ex, ey, ew, eh};
    // The window is 40 smaller than the eyelet on each side: a 200 by 200 eyelet leaves 120 by
    // 120. Inside it OnMouseMove and HitTest let the pointer through.
    m_InnerWindow = {ex + kInnerMargin, ey + kInnerMargin, ew - 2.0f * kInnerMargin,
                     eh - 2.0f * kInnerMargin};
    // Top, left, right and bottom bands around the eyelet. They meet without overlapping, so no
    // strip is darkened twice while they are translucent.
    m_DarkBands = {FloatRect{0.0f, 0.0f, width, ey}, FloatRect{0.0f, ey, ex, eh},
                   FloatRect{ex + ew, ey, width - (ex + ew), eh},
                   FloatRect{0.0f, ey + eh, width, height - (ey + eh)}};

    if (m_Ask)
    {
        // The answers sit 115 in from the box's sides and 45 above its lower edge: in a box 400
        // wide starting at x 300, at x 415 and 585.
        m_Accept.CenterAt(m_BoxRect.x + 115.0f, m_BoxRect.y + m_BoxRect.height - 45.0f);
        m_Decline.CenterAt(m_BoxRect.x + m_BoxRect.width - 115.0f, m_BoxRect.y + m_BoxRect.height - 45.0f);
        m_Accept.SetShown(true);
        m_Decline.SetShown(true);
        m_Accept.SetCaption(hud::String(kAcceptText));
        m_Decline.SetCaption(hud::String(kDeclineText));
        m_Accept.SetClips("button_clip", "button_clip");
        m_Decline.SetClips("button_clip", "button_clip");
    }
    // Replaces the length set by Init, and restarts the fade even if another box was still up.
    m_FadeLength = kFadeMs;
    m_FadeTime = 0;
    m_BoxState = kBoxFadingIn;
    // withArrow decides only about the particles; the arrow itself is drawn whenever its clip has
    // loaded.
    m_ParticlesShown = withArrow;
}

// Called only for a fully shown box, so starting from the full length causes no jump in opacity.
void CTutorial::StartFadeOut()
{
    m_FadeTime = m_FadeLength;
    m_BoxState = kBoxFadingOut;
}

void CTutorial::Update()
{
    if (!m_Visible)
    {
        return;
    }
    const std::int32_t delta = std::max(0, hud::FrameDelta());
    // Worked out before the state changes below, so that the frame which ends a fade still sets
    // the final colour, 255 or 0. Testing the new state instead would leave the alpha of the frame
    // before.
    const bool fading = (m_BoxState == kBoxFadingIn && m_FadeTime <= m_FadeLength) ||
                        (m_BoxState == kBoxFadingOut && m_FadeTime >= 0);
    if (m_BoxState == kBoxFadingIn && m_FadeTime <= m_FadeLength)
    {
        m_FadeTime += delta;
        // Landing exactly on the full length does not end the fade; the next frame with a positive
        // delta does. The fade-out treats 0 in the same way.
        if (m_FadeTime > m_FadeLength)
        {
            m_FadeTime = m_FadeLength;
            m_BoxState = kBoxShown;
        }
    }
    else if (m_BoxState == kBoxFadingOut && m_FadeTime >= 0)
    {
        m_FadeTime -= delta;
        if (m_FadeTime < 0)
        {
            m_FadeTime = 0;
            m_BoxState = kBoxGone;
            m_Visible = false;
            // The question is over only when its box has vanished. Until then Render needs the
            // flag to draw the fading buttons, and the next box is a plain one.
            m_Ask = false;
        }
    }
    if (fading && m_FadeLength > 0)
    {
        // Whole-number arithmetic: halfway through a 300 ms fade, 150 * 255 / 300 gives 127.
        m_FadeColour.a = std::int16_t(std::clamp(m_FadeTime * 255 / m_FadeLength, 0, 255));
        m_Arrow.SetColor(m_FadeColour);
        m_Particles.SetColour(m_FadeColour);
    }
    m_Accept.SetAlpha(m_FadeColour.a);
    m_Decline.SetAlpha(m_FadeColour.a);
    m_Accept.Update();
    m_Decline.Update();
    m_Particles.Update(delta);
    if (m_ArrowLoaded)
    {
        m_Arrow.Update();
    }
}

void CTutorial::Render(CRenderer& renderer)
{
    // Drawn while a box is up, so a declined question still fades out.
    if (!m_Visible)
    {
        return;
    }
    // The question points at nothing, so it is drawn without the dimming, eyelet, arrow and
    // particles.
    if (!m_Ask)
    {
        if (m_DarkImage != nullptr)
        {
            for (const FloatRect& band : m_DarkBands)
            {
                renderer.DrawImageFrame(m_DarkImage, band, 0, &m_FadeColour);
            }
        }
        if (m_EyeletImage != nullptr)
        {
            renderer.DrawImageFrame(m_EyeletImage, m_EyeletRect, 0, &m_FadeColour);
        }
        if (m_ArrowLoaded)
        {
            m_Arrow.Render(renderer);
        }
        if (m_ParticlesShown)
        {
            m_Particles.Render(renderer);
        }
    }
    if (m_BoxImage != nullptr)
    {
        renderer.DrawImageFrame(m_BoxImage, m_BoxRect, 0, &m_FadeColour);
    }
    if (m_Font != nullptr && m_Text != nullptr)
    {
        const IntRect box = IntRect::FromFloatRect(m_TextRect);
        renderer.DrawText(m_Font, m_Text, box, kCentredWrap, 0, &m_FadeColour, nullptr, nullptr, nullptr, -1,
                          -1);
    }
    if (m_Ask)
    {
        m_Accept.Render(renderer);
        m_Decline.Render(renderer);
    }
}

// The question takes each press once fully shown, whether or not it hits a button. A plain box
// starts to fade on a press anywhere but returns false, so the same press can still act on what
// the box explains. During a fade no press is taken.
bool CTutorial::HandlePress(std::int32_t x, std::int32_t y)
{
    if (!m_Visible || m_Mode == kModeDeclined || m_Mode == kModeOffByDifficulty)
    {
        return false;
    }
    const bool shown = m_BoxState == kBoxShown;
    if (m_Mode == kModeOn && shown && m_Ask)
    {
        // The answer holds for the tip frames too: a player who declined is shown none of them,
        // across level starts and, through the frames' saved switch, across restarts.
        if (m_Accept.OnMouseDown(x, y))
        {
            m_Mode = kModeOn;
            CHelpFrame::SetTipsOn(true);
            StartFadeOut();
            return true;
        }
        if (m_Decline.OnMouseDown(x, y))
        {
            m_Mode = kModeDeclined;
            CHelpFrame::SetTipsOn(false);
            // The new mode does not hide the box: Update and Render look at m_Visible, so the
            // fade-out still runs.
            StartFadeOut();
            return true;
        }
    }
    if (shown && m_Ask)
    {
        return true;
    }
    if (shown)
    {
        StartFadeOut();
    }
    return false;
}

// Follows the same rule as HitTest, and also passes the move to the answer buttons while the
// question is up.
bool CTutorial::OnMouseMove(std::int32_t x, std::int32_t y)
{
    if (!m_Visible || m_Mode != kModeOn || m_BoxState != kBoxShown)
    {
        return false;
    }
    if (m_Ask)
    {
        m_Accept.OnMouseMove(x, y);
        m_Decline.OnMouseMove(x, y);
        return true;
    }
    return !m_InnerWindow.Contains(x, y);
}

// Tells the buttons of the release but does not claim it, so the result is false in each case.
bool CTutorial::OnMouseUp()
{
    if (m_Visible && m_Ask && m_BoxState == kBoxShown)
    {
        m_Accept.OnMouseUp();
        m_Decline.OnMouseUp();
    }
    return false;
}

bool CTutorial::HitTest(std::int32_t x, std::int32_t y) const
{
    if (!m_Visible || m_Mode != kModeOn || m_BoxState != kBoxShown)
    {
        return false;
    }
    // The question covers the whole screen; a plain box leaves the inner window open.
    return m_Ask || !m_InnerWindow.Contains(x, y);
}

void CTutorial::SaveState(qe::CStateWriter& writer) const
{
    writer.WriteInt(m_Ask ? 1 : 0);
    writer.WriteInt(m_Mode);
}

bool CTutorial::LoadState(qe::CStateReader& reader)
{
    const std::int32_t ask = reader.ReadInt();
    const std::int32_t mode = reader.ReadInt();
    // The range check relies on kModeNone being the lowest mode and kModeOffByDifficulty the
    // highest, so a mode added outside that range would be refused on loading. Nothing has been
    // applied at this point.
    if (reader.HasFailed() || (ask != 0 && ask != 1) || mode < kModeNone || mode > kModeOffByDifficulty)
    {
        return false;
    }
    // Applied even when the saved mode is passed over below.
    m_Ask = ask != 0;
    // The images this game lacks stay lacking, and a save from a game that lacked them does not
    // turn off a tutorial that has them.
    if (m_Mode != kModeUnavailable && mode != kModeUnavailable && mode != kModeNone)
    {
        m_Mode = mode;
    }
    return true;
}
} // namespace hx::game
