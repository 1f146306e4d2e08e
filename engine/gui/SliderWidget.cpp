/*
 * Keeps a slider's value, a fraction from 0 to 1, in step with the place of its thumb. Mouse input
 * goes through SetValueFromX, which turns an x coordinate into the fraction, while calls from code
 * use SetValue; both store m_Value and let PlaceThumb turn it back into a position. The
 * constructor and Load build the two child images in AdoptParts. m_Dragging links the mouse
 * handlers: a press on the thumb sets it, moves act only while it is set, and the release clears
 * it.
 */
#include "engine/gui/SliderWidget.h"

#include <algorithm>

#include "engine/core/SettingsGroup.h"
#include "engine/gui/ControlSupport.h"
#include "engine/gui/ImageWidget.h"

namespace hx::gui
{
namespace
{
constexpr std::uint32_t kTrackAnchors = anchor::Left | anchor::Right | anchor::Top | anchor::Bottom;
constexpr std::uint32_t kThumbAnchors = anchor::Left | anchor::Top;

// Measures the image, not the widget, so stretching a part does not alter the content size. A null
// part counts as 0 by 0.
WidgetSize DeclaredSize(const CImageWidget* part)
{
    int width = 0;
    int height = 0;
    if (part != nullptr)
        part->GetSprite().GetImageSize(width, height);
    return {float(width), float(height)};
}
} // namespace

// A drag depends on move and release events, so both bits are added to whatever mask the caller
// passes.
CSliderWidget::CSliderWidget(const CSprite& track, const CSprite& thumb, const char* id, std::int32_t layer,
                             std::uint32_t eventMask)
    : CWidget(id, layer, eventMask | event_bits::MouseMove | event_bits::MouseUp)
{
    AdoptParts(track, thumb);
}

CSliderWidget::~CSliderWidget()
{
    m_Track.Reset();
    m_Thumb.Reset();
}

void CSliderWidget::AdoptParts(const CSprite& track, const CSprite& thumb)
{
    m_Track = new CImageWidget(track, "", 0, 0);
    m_Track->SetAnchors(kTrackAnchors);
    m_Thumb = new CImageWidget(thumb, "", 0, 0);
    // Sized once both parts exist, so the height is the taller of the two images from the start.
    CWidget::SetSize(DeclaredSize(m_Track.Get()).width, GetContentSize().height);
    PlaceThumb();
    CentreVertically(*m_Thumb);
    m_Thumb->SetAnchors(kThumbAnchors);
    m_Thumb->GetSprite().SetFlags(kSpriteSnap);
    m_Track->GetSprite().SetFlags(kSpriteTiled | kSpriteSnap);
    CentreVertically(*m_Track);
    AddChild(RefPtr<CWidget>(m_Track));
    AddChild(RefPtr<CWidget>(m_Thumb));
    // CentreVertically sets x to 0 and so undoes the first PlaceThumb; this call restores the x
    // that the value asks for.
    PlaceThumb();
}

// Needs the slider's height to be set already: a part 20 high in a slider 30 high goes to y 5.
void CSliderWidget::CentreVertically(CImageWidget& part)
{
    part.SetPosition(0, (GetSize().height - part.GetSize().height) * 0.5f);
}

FloatRect CSliderWidget::GetWidgetBounds(const CBaseWidget& widget)
{
    const FloatPoint position = widget.GetLocalPosition();
    const WidgetSize size = widget.GetSize();
    return {position.x, position.y, size.width, size.height};
}

// How far the thumb's left edge can move: a width of 200, insets of 10 on both sides and a thumb
// 20 wide leave 160.
float CSliderWidget::GetTravel() const
{
    if ((GetFlags() & widget_flags::Removed) != 0)
        return 0.0f;
    const Insets& insets = GetInsets();
    const float thumbWidth = m_Thumb ? m_Thumb->GetSize().width : 0.0f;
    // A thumb wider than the room it has cannot travel; a negative length would run values backwards.
    return std::max(0.0f, GetSize().width - insets.left - insets.right - thumbWidth);
}

void CSliderWidget::PlaceThumb()
{
    if (!m_Thumb)
        return;
    const float left = (GetFlags() & widget_flags::Removed) != 0 ? 0.0f : GetInsets().left;
    m_Thumb->SetPosition(GetTravel() * m_Value + left, m_Thumb->GetLocalPosition().y);
}

void CSliderWidget::SetValue(float value, bool notify)
{
    m_Value = std::clamp(value, 0.0f, 1.0f);
    PlaceThumb();
    if (notify)
        FireOwnEvent();
}

// Treats x as the wanted centre of the thumb, hence the half thumb width. With a travel of 160, a
// left inset of 10 and a thumb 20 wide, x 100 lies 80 along and gives 0.5.
void CSliderWidget::SetValueFromX(float x)
{
    const float travel = GetTravel();
    const float thumbWidth = m_Thumb ? m_Thumb->GetSize().width : 0.0f;
    const float along = std::clamp(x - GetInsets().left - thumbWidth * 0.5f, 0.0f, travel);
    // With no travel the division would be by zero, so the value falls back to 0.
    m_Value = travel == 0.0f ? 0.0f : std::clamp(along / travel, 0.0f, 1.0f);
    PlaceThumb();
    FireOwnEvent();
}

void CSliderWidget::FireOwnEvent()
{
    if (CBaseWidget* holder = GetParent())
        holder->OnEvent("value_changed", this);
}

WidgetSize CSliderWidget::GetContentSize() const
{
    const WidgetSize track = DeclaredSize(m_Track.Get());
    const WidgetSize thumb = DeclaredSize(m_Thumb.Get());
    return {track.width, std::max(track.height, thumb.height)};
}

void CSliderWidget::SetSize(float width, float height)
{
    (void)height; // the height is always the content height
    CWidget::SetSize(width, GetContentSize().height);
    PlaceThumb();
}

bool CSliderWidget::OnMouseDown(WidgetPoint point, int button, int modifiers, bool pass)
{
    CWidget::OnMouseDown(point, button, modifiers, pass);
    // The thumb lies over the track, so it is tested first. Grabbing it leaves the value alone
    // until the mouse moves.
    if (m_Thumb && GetWidgetBounds(*m_Thumb).Contains(point.x, point.y))
    {
        m_Dragging = true;
        PlayControlSound(m_GrabSound);
        return true;
    }
    const FloatRect track = m_Track ? GetWidgetBounds(*m_Track) : FloatRect{};
    const float py = float(point.y);
    if (point.x >= 0 && float(point.x) < GetSize().width && track.y <= py && py < track.y + track.height)
    {
        // A jump does not set m_Dragging, so later moves have no effect after a press on the bare
        // track.
        SetValueFromX(float(point.x));
        PlayControlSound(m_GrabSound);
        return true;
    }
    return false;
}

bool CSliderWidget::OnMouseMove(WidgetPoint point, int modifiers, bool pass)
{
    CWidget::OnMouseMove(point, modifiers, pass);
    if (!m_Dragging)
        return false;
    // A move over the slider comes in both passes; the mask pass always comes, so only it moves
    // the value and each move sends one "value_changed".
    if (pass)
        SetValueFromX(float(point.x));
    return true;
}

bool CSliderWidget::OnMouseUp(WidgetPoint point, int button, int modifiers, bool pass)
{
    CWidget::OnMouseUp(point, button, modifiers, pass);
    if (!m_Dragging)
        return false;
    // The last "value_changed" goes out while IsDragging() is still true; the flag drops only
    // afterwards.
    SetValueFromX(float(point.x));
    PlayControlSound(m_ReleaseSound);
    m_Dragging = false;
    return true;
}

void CSliderWidget::Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates)
{
    const core::CSettingsGroup& tmpl = FindControlTemplate(node, templates, "slider_template");
    ReadName(tmpl, "sound", m_GrabSound);
    ReadName(tmpl, "sound_up", m_ReleaseSound);
    // Insets must be in place before AdoptParts, because PlaceThumb reads them. Without an
    // "insets" group the current ones stay.
    Insets insets = GetInsets();
    if (ReadInsetsGroup(tmpl, "insets", insets))
        SetInsets(insets);

    if (m_Track)
        RemoveChild(m_Track.Get());
    if (m_Thumb)
        RemoveChild(m_Thumb.Get());
    PurgeRemovedChildren();
    CSprite track;
    track.ConstructByName(NameKey(tmpl.GetAttribute("slider_image")));
    CSprite thumb;
    thumb.ConstructByName(NameKey(tmpl.GetAttribute("thumb_image")));
    AdoptParts(track, thumb);

    const float value = node.HasAttribute("value") ? node.GetAttributeFloat("value") : 0.0f;
    // Comes after AdoptParts so that there is a thumb to move; loading therefore notifies the
    // holder too.
    SetValue(value, true);
    CWidget::Load(node, templates);
}
} // namespace hx::gui
