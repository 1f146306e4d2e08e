/*
 * Turns mouse input and owner calls into one clamped value and places the thumb from it. Paging,
 * stepping, wheel turns, drags and SetValue all go through MoveTo, which clamps, moves the thumb
 * and then notifies the holder. Changes of maximum, page or bar size go through UpdateThumbSize
 * instead, which sends nothing. Parts must be built before the bar is measured, and laid out
 * before the thumb is sized, because the thumb's length and position are read off the track.
 */
#include "engine/gui/ScrollWidget.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SettingsGroup.h"
#include "engine/gui/ButtonWidget.h"
#include "engine/gui/ControlSupport.h"
#include "engine/gui/ImageWidget.h"
#include "engine/gui/LabelWidget.h"
#include "engine/gui/QuadHitTest.h"

namespace hx::gui
{
namespace
{
// Drag distances are divided by the thumb's free travel, so a travel below this is treated as
// none.
constexpr float kSmallestTravel = 0.01f;

RefPtr<CButtonWidget> MakePartButton(const CSprite& image)
{
    return RefPtr<CButtonWidget>(new CButtonWidget(image, RefPtr<CLabelWidget>(), "", 0, 0));
}

bool IsPressed(const CButtonWidget* button)
{
    return button != nullptr && button->GetState() == CButtonWidget::Pressed;
}

WidgetSize ContentOf(const CWidget* part)
{
    return part != nullptr ? part->GetContentSize() : WidgetSize{};
}

WidgetSize SizeOf(const CWidget* part)
{
    return part != nullptr ? part->GetSize() : WidgetSize{};
}

// Measures the image, not the widget, so the natural size of the bar does not depend on how far
// the track has been stretched.
WidgetSize ImageSizeOf(const CImageWidget* track)
{
    int width = 0;
    int height = 0;
    if (track != nullptr)
        track->GetSprite().GetImageSize(width, height);
    return {float(width), float(height)};
}

CSprite SpriteOf(CImage* image)
{
    return CSprite(image);
}

CSprite SpriteNamed(const core::CSettingsGroup& tmpl, const char* key)
{
    CSprite sprite;
    sprite.ConstructByName(NameKey(tmpl.GetAttribute(key)));
    return sprite;
}
} // namespace

// The mouse move and mouse up bits are added to whatever mask the caller gives, since dragging and
// button steps depend on those events.
CScrollWidget::CScrollWidget(CImage* track, CImage* thumb, CImage* decrement, CImage* increment,
                             bool vertical, const char* id, std::int32_t layer, std::uint32_t eventMask)
    : CWidget(id, layer, eventMask | event_bits::MouseMove | event_bits::MouseUp), m_Vertical(vertical)
{
    BuildParts(SpriteOf(track), SpriteOf(thumb), SpriteOf(decrement), SpriteOf(increment));
    const WidgetSize content = GetContentSize();
    // The base version is called because the thumb cannot be sized yet: the track gets its length
    // only in LayoutParts.
    CWidget::SetSize(content.width, content.height);
    LayoutParts();
    UpdateThumbSize();
}

CScrollWidget::~CScrollWidget()
{
    m_Track.Reset();
    m_Increment.Reset();
    m_Decrement.Reset();
    m_Thumb.Reset();
}

// Only creates the parts; LayoutParts adds them to the tree. GetContentSize can thus measure them
// before the bar has a size.
void CScrollWidget::BuildParts(const CSprite& track, const CSprite& thumb, const CSprite& decrement,
                               const CSprite& increment)
{
    m_Thumb = MakePartButton(thumb);
    m_Track = new CImageWidget(track, "", 0, 0);
    m_Decrement = MakePartButton(decrement);
    m_Increment = MakePartButton(increment);
}

// The track takes what the two buttons leave along the bar, and each part is centred across it. A
// vertical bar 200 high with buttons of 16 gets a track of 168 starting at 16 and an increment
// button at 184. It also adds the parts as children, so parts from an earlier layout must be
// removed first.
void CScrollWidget::LayoutParts()
{
    const WidgetSize size = GetSize();
    const WidgetSize dec = SizeOf(m_Decrement.Get());
    const WidgetSize inc = SizeOf(m_Increment.Get());
    const WidgetSize thumb = SizeOf(m_Thumb.Get());
    const float length =
        m_Vertical ? size.height - dec.height - inc.height : size.width - dec.width - inc.width;

    m_Track->GetSprite().SetFlags(kSpriteTiled | kSpriteSnap);
    if (m_Vertical)
    {
        m_Track->SetAnchors(anchor::Top | anchor::Bottom);
        m_Track->SetPosition(0, dec.height);
        m_Track->SetSize(size.width, length);
        m_Thumb->SetAnchors(anchor::Top);
        m_Thumb->SetPosition((size.width - thumb.width) / 2, dec.height);
        m_Decrement->SetAnchors(anchor::Top);
        m_Decrement->SetPosition((size.width - dec.width) / 2, 0);
        m_Increment->SetAnchors(anchor::Bottom);
        m_Increment->SetPosition((size.width - inc.width) / 2, dec.height + length);
    }
    else
    {
        m_Track->SetAnchors(anchor::Left | anchor::Right);
        m_Track->SetPosition(dec.width, 0);
        m_Track->SetSize(length, size.height);
        m_Thumb->SetAnchors(anchor::Left);
        m_Thumb->SetPosition(dec.width, (size.height - thumb.height) / 2);
        m_Decrement->SetAnchors(anchor::Left);
        m_Decrement->SetPosition(0, (size.height - dec.height) / 2);
        m_Increment->SetAnchors(anchor::Right);
        m_Increment->SetPosition(dec.width + length, (size.height - inc.height) / 2);
    }
    AddChild(RefPtr<CWidget>(m_Track));
    AddChild(RefPtr<CWidget>(m_Thumb));
    AddChild(RefPtr<CWidget>(m_Decrement));
    AddChild(RefPtr<CWidget>(m_Increment));
}

WidgetSize CScrollWidget::GetContentSize() const
{
    const WidgetSize track = ImageSizeOf(m_Track.Get());
    const WidgetSize dec = ContentOf(m_Decrement.Get());
    const WidgetSize inc = ContentOf(m_Increment.Get());
    const WidgetSize thumb = ContentOf(m_Thumb.Get());
    // With a track image 32 high, a thumb of 20 and buttons of 16, the height is 32 + 16 + 16 =
    // 64. The thumb's width does not count towards the bar's width.
    if (m_Vertical)
        return {std::max({track.width, dec.width, inc.width}),
                std::max(thumb.height, track.height) + dec.height + inc.height};
    return {std::max(thumb.width, track.width) + dec.width + inc.width,
            std::max({track.height, dec.height, inc.height})};
}

void CScrollWidget::SetSize(float width, float height)
{
    const WidgetSize current = GetSize();
    if (m_Vertical && current.width != 0.0f)
        width = current.width;
    if (!m_Vertical && current.height != 0.0f)
        height = current.height;
    CWidget::SetSize(width, height);
    // Runs after the base call, since the thumb is worked out from the track's current length.
    UpdateThumbSize();
}

float CScrollWidget::TrackStart() const
{
    return m_Track ? Along(m_Track->GetLocalPosition()) : 0.0f;
}

float CScrollWidget::TrackLength() const
{
    return m_Track ? Along(m_Track->GetSize()) : 0.0f;
}

float CScrollWidget::ThumbLength() const
{
    return m_Thumb ? Along(m_Thumb->GetSize()) : 0.0f;
}

// With maximum 100 and page 10 the range is 0..90. The inner max keeps the upper bound from
// falling below the lower one, which std::clamp requires.
float CScrollWidget::Clamp(float value) const
{
    return std::clamp(value, 0.0f, std::max(0.0f, m_Maximum - m_PageSize));
}

void CScrollWidget::MoveTo(float value)
{
    m_Value = Clamp(value);
    UpdateThumbPosition();
    // Sent last, so the holder sees the new value and thumb position. A handler that calls
    // SetValue on this bar causes another event.
    FireOwnEvent();
}

void CScrollWidget::SetValue(float value)
{
    MoveTo(value);
}

void CScrollWidget::SetMaxValue(float maximum)
{
    maximum = std::max(maximum, 1.0f);
    // Keeps the relative position: 30 of 100 becomes 60 of 200. The floor of 1 above also keeps
    // this divisor from being zero the next time.
    m_Value *= maximum / m_Maximum;
    m_Maximum = maximum;
    if (maximum < m_PageSize)
        m_PageSize = maximum;
    UpdateThumbSize();
}

void CScrollWidget::SetPageSize(float pageSize)
{
    // The bounds are in order because SetMaxValue keeps the maximum at 1 or more.
    m_PageSize = std::clamp(pageSize, 1.0f, m_Maximum);
    UpdateThumbSize();
}

void CScrollWidget::UpdateThumbPosition()
{
    if (!m_Thumb)
        return;
    // With a track of 168 starting at 16, value 50 of 100 puts the thumb at 16 + 84 = 100.
    const float along = TrackStart() + m_Value / m_Maximum * TrackLength();
    const FloatPoint at = m_Thumb->GetLocalPosition();
    if (m_Vertical)
        m_Thumb->SetPosition(at.x, along);
    else
        m_Thumb->SetPosition(along, at.y);
}

void CScrollWidget::UpdateThumbSize()
{
    if (!m_Thumb)
        return;
    // Rounded up to a whole unit: page 10 of 100 on a track of 168 gives 16.8, so 17.
    const float length = std::ceil(m_PageSize / m_Maximum * TrackLength());
    const WidgetSize size = m_Thumb->GetSize();
    if (m_Vertical)
        m_Thumb->SetSize(size.width, length);
    else
        m_Thumb->SetSize(length, size.height);
    // The thumb's place depends on the maximum and the track too, which may be what changed.
    UpdateThumbPosition();
}

void CScrollWidget::FireOwnEvent()
{
    if (CBaseWidget* holder = GetParent())
        holder->OnEvent("value_changed", this);
}

bool CScrollWidget::OnMouseDown(WidgetPoint point, int button, int modifiers, bool pass)
{
    // Taken before the base call, so that a press which starts a drag can be told from a thumb
    // already held.
    const bool thumbWasPressed = IsPressed(m_Thumb.Get());
    if (!CWidget::OnMouseDown(point, button, modifiers, pass))
    {
        // Reached when the base did not take the press; a point off the track is left unhandled.
        if (!m_Track || !IsPointInWidgetQuad(*m_Track, {float(point.x), float(point.y)}))
            return false;
        PlayControlSound(m_SetValueSound);
        const float thumbAlong = m_Thumb ? Along(m_Thumb->GetLocalPosition()) : 0.0f;
        // Compared with the thumb's start: a click at or after it pages forward, one before it
        // pages back.
        MoveTo(Along(point) >= thumbAlong ? m_Value + m_PageSize : m_Value - m_PageSize);
        return true;
    }
    if (!thumbWasPressed && IsPressed(m_Thumb.Get()))
    {
        PlayControlSound(m_DragSound);
        // Remembers where the thumb was gripped, so it does not jump to the pointer. A press at
        // 110 on a thumb at 100 gives 10.
        m_DragOffset = Along(point) - Along(m_Thumb->GetLocalPosition());
        // The first move of a new drag must count even at the point where the last drag ended.
        m_HasLastDragPoint = false;
    }
    return true;
}

bool CScrollWidget::OnMouseMove(WidgetPoint point, int modifiers, bool pass)
{
    CWidget::OnMouseMove(point, modifiers, pass);
    if (!IsPressed(m_Thumb.Get()))
        return false;
    const float travel = TrackLength() - ThumbLength();
    if (std::fabs(travel) < kSmallestTravel)
        return false;
    // A repeated point still counts as handled but sends no second event.
    if (m_HasLastDragPoint && m_LastDragPoint == point)
        return true;
    m_LastDragPoint = point;
    m_HasLastDragPoint = true;
    // Maps the thumb's free travel onto the value range. With track start 16, travel 151, grip 10,
    // maximum 100 and page 10, a pointer at 177 gives 151 * 90 / 151 = 90, the end of the range.
    MoveTo((Along(point) - m_DragOffset - TrackStart()) * (m_Maximum - m_PageSize) / travel);
    return true;
}

bool CScrollWidget::OnMouseUp(WidgetPoint point, int button, int modifiers, bool pass)
{
    // The base call changes the button states, so they are taken first; a part pressed before and
    // not after has just been released.
    const bool decrementWasPressed = IsPressed(m_Decrement.Get());
    const bool incrementWasPressed = IsPressed(m_Increment.Get());
    const bool thumbWasPressed = IsPressed(m_Thumb.Get());
    if (!CWidget::OnMouseUp(point, button, modifiers, pass))
        return false;
    if (decrementWasPressed && !IsPressed(m_Decrement.Get()))
    {
        PlayControlSound(m_ButtonSound);
        MoveTo(m_Value - m_ButtonStep);
    }
    else if (incrementWasPressed && !IsPressed(m_Increment.Get()))
    {
        PlayControlSound(m_ButtonSound);
        MoveTo(m_Value + m_ButtonStep);
    }
    else if (thumbWasPressed && !IsPressed(m_Thumb.Get()))
    {
        // The value was already set by the moves, so the release only plays the sound.
        PlayControlSound(m_DragSound);
    }
    return true;
}

bool CScrollWidget::OnMouseWheel(WidgetPoint point, std::int32_t delta, int modifiers, bool pass)
{
    if (CWidget::OnMouseWheel(point, delta, modifiers, pass))
        return true;
    MoveTo(m_Value - float(delta) * m_WheelFactor);
    // Counts as handled even when the value was already at the end of its range.
    return true;
}

void CScrollWidget::Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates)
{
    // The old parts must leave the tree before BuildParts replaces the pointers used to find them.
    for (CWidget* part : {static_cast<CWidget*>(m_Thumb.Get()), static_cast<CWidget*>(m_Track.Get()),
                          static_cast<CWidget*>(m_Decrement.Get()), static_cast<CWidget*>(m_Increment.Get())})
        RemoveChild(part);
    PurgeRemovedChildren();

    const core::CSettingsGroup& tmpl = FindControlTemplate(node, templates, "scroll_template");
    ReadName(tmpl, "sound_on_drag_and_drop", m_DragSound);
    ReadName(tmpl, "sound_on_button_press", m_ButtonSound);
    ReadName(tmpl, "sound_on_set_value", m_SetValueSound);
    // Read before the parts are measured, because content size and layout both depend on the
    // direction.
    if (tmpl.HasAttribute("vertical"))
        m_Vertical = IsTrueText(tmpl.GetAttribute("vertical"));

    BuildParts(SpriteNamed(tmpl, "back_image"), SpriteNamed(tmpl, "thumb_image"),
               SpriteNamed(tmpl, "top_image"), SpriteNamed(tmpl, "bottom_image"));
    const WidgetSize content = GetContentSize();
    SetSize(content.width, content.height);
    LayoutParts();

    // The order matters: the page is limited by the maximum, and the value by both.
    SetMaxValue(node.GetAttributeFloat("max_value"));
    SetPageSize(node.GetAttributeFloat("page_size"));
    m_Value = Clamp(node.GetAttributeFloat("value"));
    UpdateThumbPosition();
    // Sent once the value is final; the wheel factor and button step are read after it and keep
    // their current values when absent.
    FireOwnEvent();
    if (node.HasAttribute("mouse_wheel_k"))
        m_WheelFactor = node.GetAttributeFloat("mouse_wheel_k");
    if (node.HasAttribute("button_value"))
        m_ButtonStep = node.GetAttributeFloat("button_value");
    CWidget::Load(node, templates);
}
} // namespace hx::gui
