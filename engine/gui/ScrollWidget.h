#pragma once

#include "engine/graphics/Sprite.h"
#include "engine/gui/Widget.h"

namespace hx
{
class CImage;
}

namespace hx::gui
{
class CButtonWidget;
class CImageWidget;

// A scroll bar, vertical or horizontal: a track image with a draggable thumb between a decrement
// and an increment button. It holds a value in 0..(maximum - page size), in whatever unit its owner
// counts (lines, pixels); the thumb's length shows the page against the maximum. Track clicks page,
// the buttons step, the wheel moves by its factor, dragging the thumb sets the value directly.
// Every change sends "value_changed" to the holder. Container controls create their own bars and
// drive them through SetValue, SetMaxValue and SetPageSize.
class CScrollWidget : public CWidget
{
public:
    CScrollWidget(CImage* track = nullptr, CImage* thumb = nullptr, CImage* decrement = nullptr,
                  CImage* increment = nullptr, bool vertical = true, const char* id = "",
                  std::int32_t layer = 0, std::uint32_t eventMask = 0);
    ~CScrollWidget() override;

    // A vertical bar that has a width keeps it (and a horizontal one its height).
    void SetSize(float width, float height) override;
    WidgetSize GetContentSize() const override;
    bool OnMouseMove(WidgetPoint point, int modifiers, bool pass) override;
    bool OnMouseDown(WidgetPoint point, int button, int modifiers, bool pass) override;
    bool OnMouseUp(WidgetPoint point, int button, int modifiers, bool pass) override;
    // A forward notch (delta > 0) lowers the value.
    bool OnMouseWheel(WidgetPoint point, std::int32_t delta, int modifiers, bool pass) override;
    void Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates) override;
    // "value_changed" to the holder, when there is one.
    virtual void FireOwnEvent();

    // Clamped to 0..(maximum - page size); always sends "value_changed", also when nothing moved.
    void SetValue(float value);
    // At least 1; the value scales with the maximum; the page shrinks to it. No event.
    void SetMaxValue(float maximum);
    // Within 1..maximum. No event.
    void SetPageSize(float pageSize);
    float GetValue() const { return m_Value; }
    float GetMaxValue() const { return m_Maximum; }
    float GetPageSize() const { return m_PageSize; }
    // Value change per step button click.
    void SetButtonStep(float step) { m_ButtonStep = step; }
    float GetButtonStep() const { return m_ButtonStep; }
    // Value change per wheel notch.
    void SetWheelFactor(float factor) { m_WheelFactor = factor; }
    float GetWheelFactor() const { return m_WheelFactor; }
    bool IsVertical() const { return m_Vertical; }

    void UpdateThumbPosition();
    void UpdateThumbSize();

    CButtonWidget* GetThumb() const { return m_Thumb.Get(); }
    CButtonWidget* GetDecrementButton() const { return m_Decrement.Get(); }
    CButtonWidget* GetIncrementButton() const { return m_Increment.Get(); }
    CImageWidget* GetTrack() const { return m_Track.Get(); }
    const NameKey& GetDragSound() const { return m_DragSound; }
    const NameKey& GetButtonSound() const { return m_ButtonSound; }
    const NameKey& GetSetValueSound() const { return m_SetValueSound; }

private:
    void BuildParts(const CSprite& track, const CSprite& thumb, const CSprite& decrement,
                    const CSprite& increment);
    void LayoutParts();
    float Along(FloatPoint point) const { return m_Vertical ? point.y : point.x; }
    float Along(WidgetPoint point) const { return float(m_Vertical ? point.y : point.x); }
    float Along(const WidgetSize& size) const { return m_Vertical ? size.height : size.width; }
    float TrackStart() const;
    float TrackLength() const;
    float ThumbLength() const;
    float Clamp(float value) const;
    void MoveTo(float value);

    RefPtr<CButtonWidget> m_Thumb;
    RefPtr<CButtonWidget> m_Decrement;
    RefPtr<CButtonWidget> m_Increment;
    RefPtr<CImageWidget> m_Track;
    float m_DragOffset = 0.0f;
    float m_Value = 0.0f;
    float m_Maximum = 1.0f;
    float m_PageSize = 1.0f;
    float m_ButtonStep = 1.0f;
    float m_WheelFactor = 1.0f;
    bool m_Vertical;
    NameKey m_DragSound;
    NameKey m_ButtonSound;
    NameKey m_SetValueSound;
    // A drag move over the bar arrives in both passes; the second delivery of the same point is
    // not a new move.
    WidgetPoint m_LastDragPoint;
    bool m_HasLastDragPoint = false;
};
} // namespace hx::gui
