/*
 * Keeps two pictures with their rectangles and a current pair, which the state switches copy from
 * one or the other. Drawing and hit-testing read that pair, so the clickable area follows the
 * picture shown by state. The setters all go through Place, which puts the button back to its
 * first picture, and then record the kind that HitTest checks.
 */
#include "game/interface/LabelButton.h"

#include "engine/graphics/Image.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextRender.h"
#include "engine/misc/Color16.h"
#include "engine/misc/IntRect.h"
#include "game/interface/HudAssets.h"

namespace hx::game
{
namespace
{
constexpr std::uint32_t kCaptionFlags = graphics::kTextCenter | graphics::kTextWordWrap;
constexpr float kCaptionDrop = 20.0f;

// A missing image still keeps its position but has no size.
FloatRect RectAt(const CImage* image, float x, float y)
{
    return image != nullptr ? FloatRect{x, y, float(image->GetWidth()), float(image->GetHeight())}
                            : FloatRect{x, y, 0.0f, 0.0f};
}
} // namespace

CLabelButton::CLabelButton()
{
    m_Font = hud::Font("forum_22st");
}

// An empty second name leaves a null image and a default rectangle, which is how Render recognises
// a one-image button. Kind and caption are left to the callers.
void CLabelButton::Place(names::Image first, names::Image second, float x, float y)
{
    m_First = hud::Image(first);
    m_Second = !second.IsEmpty() ? hud::Image(second) : nullptr;
    m_FirstRect = RectAt(m_First, x, y);
    m_SecondRect = !second.IsEmpty() ? RectAt(m_Second, x, y) : FloatRect{};
    m_Current = m_First;
    m_CurrentRect = m_FirstRect;
    m_SecondCurrent = false;
}

void CLabelButton::SetImage(names::Image name, float x, float y)
{
    Place(name, nullptr, x, y);
    m_Kind = kOneImage;
}

void CLabelButton::SetImages(names::Image first, names::Image second, float x, float y)
{
    Place(first, second, x, y);
    m_Kind = kTwoImages;
}

void CLabelButton::SetImagesAndCaption(names::Image first, names::Image second, float x, float y,
                                       names::StringId textId)
{
    Place(first, second, x, y);
    m_Kind = kTwoImagesWithCaption;
    m_Caption = hud::String(textId);
}

bool CLabelButton::SetNormal()
{
    if (!m_SecondCurrent)
    {
        return true;
    }
    m_Current = m_First;
    m_CurrentRect = m_FirstRect;
    m_SecondCurrent = false;
    return false;
}

bool CLabelButton::SetHighlighted()
{
    if (m_SecondCurrent)
    {
        return true;
    }
    m_Current = m_Second;
    m_CurrentRect = m_SecondRect;
    m_SecondCurrent = true;
    return false;
}

// useSecond affects this drawing only: the current picture and the area HitTest uses stay as they
// were.
void CLabelButton::Render(CRenderer& renderer, bool useSecond)
{
    const Color16 white{255, 255, 255, 255};
    // A one-image button has no second picture: it shows its only one.
    if (useSecond && m_Second != nullptr)
    {
        renderer.DrawImageFrame(m_Second, m_SecondRect, 0, &white);
    }
    else
    {
        renderer.DrawImageFrame(m_Current, m_CurrentRect, 0, &white);
    }
    if (m_Caption != nullptr && m_Font != nullptr)
    {
        const Color16 ink{50, 0, 0, 255};
        // The caption is laid out from the first picture's rectangle, so it does not shift when
        // the second is shown. The box moves down without shrinking: a top of 100 and height of 60
        // give 120 to 180.
        FloatRect box = m_FirstRect;
        box.y += kCaptionDrop;
        renderer.DrawText(m_Font, m_Caption, IntRect::FromFloatRect(box), kCaptionFlags, 0, &ink, nullptr,
                          nullptr, nullptr, -1, -1);
    }
}

bool CLabelButton::HitTest(std::int32_t x, std::int32_t y) const
{
    // A button that has not been set up has kind kNone, which lies outside this range, so it is
    // never hit.
    return m_Kind >= kOneImage && m_Kind <= kTwoImagesWithCaption && m_CurrentRect.Contains(x, y);
}
} // namespace hx::game
