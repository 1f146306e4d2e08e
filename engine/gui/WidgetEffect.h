#pragma once

#include "engine/misc/RefCountedObj.h"

namespace hx
{
class CRenderer;
}

namespace hx::gui
{
class CBaseWidget;

// A behaviour attached to a widget: updated with it and wrapped around its drawing. The widget
// drops it at its next update once it reports itself finished.
class CWidgetEffect : public misc::CRefCountedObj
{
public:
    virtual void Attach(CBaseWidget& widget) { (void)widget; }
    virtual void Update(CBaseWidget& widget) { (void)widget; }
    virtual void BeforeDraw(CBaseWidget& widget, CRenderer& renderer)
    {
        (void)widget;
        (void)renderer;
    }
    virtual void AfterDraw(CBaseWidget& widget, CRenderer& renderer)
    {
        (void)widget;
        (void)renderer;
    }

    bool IsFinished() const { return m_Finished; }

protected:
    void SetFinished(bool finished) { m_Finished = finished; }

private:
    bool m_Finished = false;
};
} // namespace hx::gui
