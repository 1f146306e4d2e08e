#pragma once

#include "engine/graphics/LocalizedText.h"
#include "engine/gui/Widget.h"

namespace hx::gui
{
class CBaseWindow;

// The invisible control laid over a widget that has a tool-tip text. After the pointer has rested
// on it for more than 500 ms it asks its window to show the text 30 units below the pointer, once
// per hover; the tip goes when the pointer leaves. It never takes an event, so the controls under
// it still get theirs.
class CToolTipHelperWidget : public CWidget
{
public:
    static constexpr std::uint32_t kHoverDelayMs = 500;
    static constexpr std::int32_t kTipOffsetY = 30;

    CToolTipHelperWidget();

    void SetText(WStringView text);
    const WString& GetText() const { return m_Text.GetText(); }
    bool IsShown() const { return m_Shown; }

    void SetParent(CBaseWidget* holder) override;
    bool OnMouseMove(WidgetPoint point, int modifiers, bool pass) override;

protected:
    void OnUpdate() override;

private:
    bool Inside(WidgetPoint point) const;
    CBaseWindow* FindEnclosingWindow() const;

    std::uint32_t m_HoverStart = 0;
    bool m_Shown = false;
    WidgetPoint m_HoverPoint;
    bool m_Hovering = false; // a hover that starts when the clock reads 0 still counts
    CLocalizedText m_Text;
};
} // namespace hx::gui
