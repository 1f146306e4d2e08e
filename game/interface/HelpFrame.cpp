/*
 * Shows a tip frame with a text, a caption, a cross and a box, and optionally a bobbing pointer
 * aimed at a target. Opening works out where the pointer and frame go, and PlaceParts then hangs
 * the other parts on the frame; clicks, hovering and drawing share those rectangles. One tips
 * switch serves all frames: it gates input, drawing, OpenAt and OpenAtObject, while Open itself
 * does not ask it. Sizes come from Init, so opening and loading make sure it has run first.
 */
#include "game/interface/HelpFrame.h"

#include "engine/graphics/Image.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextRender.h"
#include "engine/misc/Color16.h"
#include "engine/misc/IntRect.h"
#include "game/interface/HudAssets.h"
#include "qe/SceneObject.h"
#include "qe/StateReader.h"
#include "qe/StateWriter.h"

#include <cmath>

namespace hx::game
{
namespace
{
bool g_TipsOn = true;
// Shared by every frame: each frame's update turns the bob of all of them.
float g_BobDirection = 1.0f;
// Half the side of the square that stands in for a target given as a bare point.
constexpr float kPointerHalf = 5.0f;
constexpr float kBobLimit = 5.0f;
// These angles are radians, passed to cos and sin when the pointer is drawn: about a half, a
// quarter and three quarters of a turn.
constexpr float kAngleUpperLeft = 3.14f;
constexpr float kAngleLowerLeft = 1.57f;
constexpr float kAngleUpperRight = 4.71f;

// The image's size, or the fallback when the image is missing.
void SizeFrom(const CImage* image, FloatRect& rect, float fallbackW, float fallbackH)
{
    // An image with no width or height counts as missing here, so the rectangle does not end up
    // empty.
    const bool usable = image != nullptr && image->GetWidth() > 0 && image->GetHeight() > 0;
    rect.width = usable ? float(image->GetWidth()) : fallbackW;
    rect.height = usable ? float(image->GetHeight()) : fallbackH;
}

float Finite(float value, float fallback)
{
    // A single NaN or infinite angle would spread through cos and sin into all four corners of the
    // pointer.
    return std::isfinite(value) ? value : fallback;
}

// The frame's rectangles are cut to whole pixels when drawn; a saved place this far off any screen
// is damage, and one further still would not fit the integer.
constexpr float kMaxSavedPlace = 1.0e6f;

float Placed(float value)
{
    // NaN fails this comparison too, so it becomes 0 just like 2000000 or an infinity.
    return std::fabs(value) <= kMaxSavedPlace ? value : 0.0f;
}

void DrawPart(CRenderer& renderer, const CImage* image, const FloatRect& rect, const Color16& fallback)
{
    if (image != nullptr)
    {
        const Color16 white{255, 255, 255, 255};
        renderer.DrawImageFrame(image, rect, 0, &white);
        return;
    }
    renderer.FillQuad({rect.x, rect.y}, {rect.x + rect.width, rect.y},
                      {rect.x + rect.width, rect.y + rect.height}, {rect.x, rect.y + rect.height}, &fallback);
}

IntRect ToInt(const FloatRect& rect)
{
    // The casts drop the fraction towards zero, so 10.9 becomes 10.
    return {std::int32_t(rect.x), std::int32_t(rect.y), std::int32_t(rect.width), std::int32_t(rect.height)};
}
} // namespace

bool CHelpFrame::AreTipsOn()
{
    return g_TipsOn;
}

void CHelpFrame::SetTipsOn(bool on)
{
    g_TipsOn = on;
}

void CHelpFrame::Init()
{
    m_Shown = false;
    m_Initialised = true;
    m_FrameImage = hud::Image("gui_gui_velmoria_ramka_help");
    m_PointerImage = hud::Image("gui_gui_velmoria_cursor_help");
    m_CrossImage = hud::Image("gui_gui_velmoria_krest");
    m_BoxImage = hud::Image("gui_gui_velmoria_kvadrat");
    // Sets widths and heights only; positions follow from opening or loading.
    SizeFrom(m_FrameImage, m_Frame, kFallbackWidth, kFallbackHeight);
    SizeFrom(m_PointerImage, m_Pointer, kFallbackPointer, kFallbackPointer);
    SizeFrom(m_CrossImage, m_Cross, kFallbackMark, kFallbackMark);
    SizeFrom(m_BoxImage, m_Box, kFallbackMark, kFallbackMark);
    m_Font = hud::Font("font_20");
    m_Caption = hud::String(kCaptionId);
    m_TextRect.width = 350.0f;
    m_TextRect.height = 176.0f;
    // The caption's width follows the frame's: the fallback width of 420 gives 390.
    m_CaptionRect.width = m_Frame.width - 30.0f;
    m_CaptionRect.height = 30.0f;
}

void CHelpFrame::EnsureInit()
{
    if (!m_Initialised)
    {
        // Init hides the frame, so the flag is carried across it and a late set-up does not change
        // what is shown.
        const bool shown = m_Shown;
        Init();
        m_Shown = shown;
    }
}

void CHelpFrame::PlaceParts()
{
    // These offsets are relative to the frame, so this has to run again after each change of the
    // frame's position. Otherwise the cross and box would be drawn and pressed at their old
    // places.
    m_TextRect.x = m_Frame.x + 30.0f;
    m_TextRect.y = m_Frame.y + 40.0f;
    m_CaptionRect.x = m_Frame.x + 80.0f;
    m_CaptionRect.y = m_Frame.y + 220.0f;
    m_Cross.x = m_Frame.x + 381.0f;
    m_Cross.y = m_Frame.y + 16.0f;
    m_Box.x = m_Frame.x + 41.0f;
    m_Box.y = m_Frame.y + 216.0f;
}

void CHelpFrame::Open(float x, float y, float width, float height, std::int32_t textId, bool withPointer)
{
    EnsureInit();
    m_WithPointer = withPointer;
    m_TextId = textId;
    m_Text = hud::ContentString(textId);
    if (!withPointer)
    {
        m_Frame = {x, y, width, height};
    }
    else
    {
        const float pw = m_Pointer.width;
        const float ph = m_Pointer.height;
        const bool left = x < float(hud::kDesignWidth) / 2.0f;
        const bool upper = y < float(hud::kDesignHeight) / 2.0f;
        // The pointer goes towards the screen's middle, one pointer size plus a quarter of the
        // target away, and the frame goes beyond it. With a 40-wide pointer and a 40-wide target
        // at x = 100 in the left half, the pointer lands at 100 + 40 + 10 = 150 and the frame at
        // 190. In the right half the frame's own width is subtracted instead, so its right edge
        // meets the pointer.
        m_Pointer.x = left ? x + pw + width / 4.0f : x - (pw + width / 4.0f);
        m_Pointer.y = upper ? y + ph + height / 4.0f : y - (ph + height / 4.0f);
        m_Frame.x = left ? m_Pointer.x + pw : m_Pointer.x - m_Frame.width;
        m_Frame.y = upper ? m_Pointer.y + ph : m_Pointer.y - m_Frame.height;
        // The signs are chosen so that a positive bob offset moves the pointer towards the target
        // in each quarter. Render adds the horizontal part and subtracts the vertical one.
        m_DirectionX = left ? -1.0f : 1.0f;
        m_DirectionY = upper ? 1.0f : -1.0f;
        if (left)
        {
            m_PointerAngle = upper ? kAngleUpperLeft : kAngleLowerLeft;
        }
        else if (upper)
        {
            m_PointerAngle = kAngleUpperRight;
        }
        // The lower-right quarter keeps the angle it had.
    }
    PlaceParts();
    m_Shown = true;
}

void CHelpFrame::OpenAtObject(const qe::CSceneObject& object, std::int32_t textId)
{
    if (!g_TipsOn)
    {
        return;
    }
    const FloatPoint at = object.GetPosition();
    const FloatPoint size = object.GetSize();
    Open(at.x, at.y, size.x, size.y, textId, true);
}

void CHelpFrame::OpenAt(float x, float y, std::int32_t textId, bool atPoint)
{
    if (!g_TipsOn)
    {
        return;
    }
    // The centring below reads the frame's size before Open is called, so Open's own set-up would
    // come too late.
    EnsureInit();
    if (atPoint)
    {
        // The point becomes the centre of a 10 by 10 target: (100, 100) is passed on as (95, 95,
        // 10, 10).
        Open(x - kPointerHalf, y - kPointerHalf, 2.0f * kPointerHalf, 2.0f * kPointerHalf, textId, true);
        return;
    }
    // Without a pointer Open overwrites the frame's size as well, so the present size is passed
    // back in to keep it.
    const float w = m_Frame.width;
    const float h = m_Frame.height;
    Open(float(hud::kDesignWidth) / 2.0f - w / 2.0f, float(hud::kDesignHeight) / 2.0f - h / 2.0f, w, h,
         textId, false);
}

bool CHelpFrame::TakesInput() const
{
    return g_TipsOn && m_Shown;
}

bool CHelpFrame::OnClick(std::int32_t x, std::int32_t y)
{
    if (!TakesInput())
    {
        return false;
    }
    // A press outside closes the frame but is reported as not taken, so the caller can still use
    // it for what lies beneath.
    if (!m_Frame.Contains(x, y))
    {
        m_Shown = false;
        return false;
    }
    if (m_Cross.Contains(x, y))
    {
        m_Shown = false;
        return true;
    }
    if (m_Box.Contains(x, y))
    {
        // The frame's own shown flag stays set; it disappears because TakesInput now fails. If
        // tips are turned on again before it is hidden, it is drawn again.
        g_TipsOn = false;
        return true;
    }
    return false;
}

bool CHelpFrame::OnMouseMove(std::int32_t x, std::int32_t y)
{
    if (!TakesInput() || !m_Frame.Contains(x, y))
    {
        return false;
    }
    m_CrossHovered = false;
    m_BoxHovered = false;
    if (m_Cross.Contains(x, y))
    {
        m_CrossHovered = true;
        hud::SetCursor(hud::kHandCursor);
        return true;
    }
    if (m_Box.Contains(x, y))
    {
        m_BoxHovered = true;
        hud::SetCursor(hud::kHandCursor);
    }
    return false;
}

void CHelpFrame::Update()
{
    // The offset moves one unit per call, whatever the time between calls. From 5 the next call
    // reaches 6, is cut back to 5 and turns the direction, and the call after that gives 4.
    m_BobOffset += g_BobDirection;
    if (m_BobOffset > kBobLimit)
    {
        m_BobOffset = kBobLimit;
        g_BobDirection = -1.0f;
    }
    else if (m_BobOffset < -kBobLimit)
    {
        m_BobOffset = -kBobLimit;
        g_BobDirection = 1.0f;
    }
}

void CHelpFrame::Render(CRenderer& renderer) const
{
    if (!TakesInput())
    {
        return;
    }
    DrawPart(renderer, m_FrameImage, m_Frame, Color16{238, 222, 186, 255});
    if (m_WithPointer)
    {
        // The pointer leans along its quadrant's diagonal, turned about its centre.
        const float cx = m_Pointer.x + m_Pointer.width / 2.0f + m_DirectionX * m_BobOffset;
        // Screen y grows downwards, hence the minus. In the upper-left quarter the directions are
        // -1 and 1, so an offset of 5 moves the centre 5 left and 5 up, towards the target.
        const float cy = m_Pointer.y + m_Pointer.height / 2.0f - m_DirectionY * m_BobOffset;
        const float c = std::cos(m_PointerAngle);
        const float s = std::sin(m_PointerAngle);
        const float hw = m_Pointer.width / 2.0f;
        const float hh = m_Pointer.height / 2.0f;
        // Rotates an offset from the centre by the pointer's angle and adds the centre back. With
        // y growing downwards, a positive angle turns clockwise on the screen.
        const auto turned = [&](float dx, float dy) {
            return FloatPoint{cx + dx * c - dy * s, cy + dx * s + dy * c};
        };
        // The corners run from top left clockwise as they stand before turning; changing their
        // order would twist or mirror the picture.
        const FloatPoint quad[4] = {turned(-hw, -hh), turned(hw, -hh), turned(hw, hh), turned(-hw, hh)};
        if (m_PointerImage != nullptr)
        {
            const Color16 white{255, 255, 255, 255};
            renderer.DrawImageFrameQuad(m_PointerImage, quad, 0, &white);
        }
        else
        {
            const Color16 brown{120, 80, 40, 255};
            renderer.FillQuad(quad[0], quad[1], quad[2], quad[3], &brown);
        }
    }
    const Color16 highlight{255, 255, 255, 255};
    const Color16 dim{215, 215, 215, 255};
    if (m_CrossImage != nullptr)
    {
        // The image's tint shows hovering: full white under the mouse, slightly darker otherwise.
        // The plain fallback shape has one colour for both.
        renderer.DrawImageFrame(m_CrossImage, m_Cross, 0, m_CrossHovered ? &highlight : &dim);
    }
    else
    {
        DrawPart(renderer, nullptr, m_Cross, Color16{160, 40, 30, 255});
    }
    if (m_BoxImage != nullptr)
    {
        renderer.DrawImageFrame(m_BoxImage, m_Box, 0, m_BoxHovered ? &highlight : &dim);
    }
    else
    {
        DrawPart(renderer, nullptr, m_Box, Color16{90, 60, 30, 255});
    }
    // A missing font costs only the two texts; the frame and its marks are already drawn and still
    // work.
    if (m_Font == nullptr)
    {
        return;
    }
    const Color16 ink{70, 45, 20, 255};
    if (m_Text != nullptr)
    {
        renderer.DrawText(m_Font, m_Text, ToInt(m_TextRect), graphics::kTextWordWrap | graphics::kTextCenter,
                          0, &ink, nullptr, nullptr, nullptr, -1, -1);
    }
    if (m_Caption != nullptr)
    {
        renderer.DrawText(m_Font, m_Caption, ToInt(m_CaptionRect), graphics::kTextLeft, 0, &ink, nullptr,
                          nullptr, nullptr, -1, -1);
    }
}

void CHelpFrame::SaveState(qe::CStateWriter& writer) const
{
    // LoadState reads these ten values in the same order, so a change here needs the same change
    // there. The first one is the switch shared by all frames, so loading one frame sets it for
    // the others too.
    writer.WriteInt(g_TipsOn ? 1 : 0);
    writer.WriteInt(m_Shown ? 1 : 0);
    writer.WriteFloat(m_DirectionX);
    writer.WriteFloat(m_DirectionY);
    writer.WriteInt(m_TextId);
    writer.WriteFloat(m_Pointer.x);
    writer.WriteFloat(m_Pointer.y);
    writer.WriteFloat(m_Frame.x);
    writer.WriteFloat(m_Frame.y);
    writer.WriteFloat(m_PointerAngle);
}

bool CHelpFrame::LoadState(qe::CStateReader& reader)
{
    // The sizes are not part of the saved data, so they must be known before the parts are placed.
    // Running Init later would also clear the shown flag just loaded.
    EnsureInit();
    const bool tipsOn = reader.ReadInt() != 0;
    const bool shown = reader.ReadInt() != 0;
    const float directionX = reader.ReadFloat();
    const float directionY = reader.ReadFloat();
    const std::int32_t textId = reader.ReadInt();
    const float pointerX = reader.ReadFloat();
    const float pointerY = reader.ReadFloat();
    const float frameX = reader.ReadFloat();
    const float frameY = reader.ReadFloat();
    const float angle = reader.ReadFloat();
    // Nothing read so far has been applied, so a failed read leaves the tips switch and the
    // frame's saved values as they were.
    if (reader.HasFailed())
    {
        return false;
    }
    // Outside bytes: a frame is never placed at a non-number or far off, nor bobs other than by one step.
    g_TipsOn = tipsOn;
    m_Shown = shown;
    // Only the sign survives: -3 becomes -1, while 0 and NaN become 1.
    m_DirectionX = directionX < 0.0f ? -1.0f : 1.0f;
    m_DirectionY = directionY < 0.0f ? -1.0f : 1.0f;
    m_TextId = textId;
    // The text is looked up again from its id, since the saved data holds no text.
    m_Text = hud::ContentString(textId);
    m_Pointer.x = Placed(pointerX);
    m_Pointer.y = Placed(pointerY);
    m_Frame.x = Placed(frameX);
    m_Frame.y = Placed(frameY);
    m_PointerAngle = Finite(angle, 0.0f);
    // Only the frame's and the pointer's positions are saved; the text, caption, cross and box are
    // worked out from the frame again.
    PlaceParts();
    return true;
}
} // namespace hx::game
