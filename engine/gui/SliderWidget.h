#pragma once

#include "engine/graphics/Sprite.h"
#include "engine/gui/Widget.h"
#include "engine/misc/FloatRect.h"

namespace hx::gui
{
class CImageWidget;

// A horizontal slider holding a value from 0 to 1: a track image with a thumb that travels between
// the left inset and the width minus the right inset. A press on the thumb drags it, a press on
// the track jumps there; every change sends "value_changed" to the holder. Its height is always
// its content height.
class CSliderWidget : public CWidget
{
public:
    CSliderWidget(const CSprite& track = CSprite(), const CSprite& thumb = CSprite(), const char* id = "",
                  std::int32_t layer = 0, std::uint32_t eventMask = 0);
    ~CSliderWidget() override;

    void SetSize(float width, float height) override;
    WidgetSize GetContentSize() const override;
    bool OnMouseMove(WidgetPoint point, int modifiers, bool pass) override;
    bool OnMouseDown(WidgetPoint point, int button, int modifiers, bool pass) override;
    bool OnMouseUp(WidgetPoint point, int button, int modifiers, bool pass) override;
    void Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates) override;
    // "value_changed" to the holder, when there is one.
    virtual void FireOwnEvent();

    // Clamped to 0..1; notify sends "value_changed".
    void SetValue(float value, bool notify);
    float GetValue() const { return m_Value; }
    bool IsDragging() const { return m_Dragging; }
    CImageWidget* GetThumb() const { return m_Thumb.Get(); }
    CImageWidget* GetTrack() const { return m_Track.Get(); }
    const NameKey& GetGrabSound() const { return m_GrabSound; }
    const NameKey& GetReleaseSound() const { return m_ReleaseSound; }

    // A widget's position and size in its holder's space; the size is 0 while it is removed.
    static FloatRect GetWidgetBounds(const CBaseWidget& widget);

private:
    float GetTravel() const;
    void PlaceThumb();
    void SetValueFromX(float x);
    void CentreVertically(CImageWidget& part);
    void AdoptParts(const CSprite& track, const CSprite& thumb);

    float m_Value = 0.0f;
    RefPtr<CImageWidget> m_Thumb;
    RefPtr<CImageWidget> m_Track;
    bool m_Dragging = false;
    NameKey m_GrabSound;
    NameKey m_ReleaseSound;
};
} // namespace hx::gui
