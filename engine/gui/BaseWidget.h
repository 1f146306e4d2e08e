#pragma once

#include <cstdint>

#include "engine/misc/RefCountedObj.h"

namespace hx
{
class CRenderer;
}

namespace hx::gui
{
// A point in a widget's own space, in whole design units.
struct WidgetPoint
{
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// Flag bits of a widget that the root holder reads.
namespace widget_flags
{
inline constexpr std::uint32_t Hidden = 0x1;
inline constexpr std::uint32_t Disabled = 0x2;
inline constexpr std::uint32_t Removed = 0x8;
} // namespace widget_flags

// The node of the widget tree, as far as the root holder and the application drive it: flags, the
// per-frame update, drawing, point conversion and the input operations with their pass (false: the
// hit pass, true: the mask pass). The tree itself (children, layout, event masks) grows on this
// base; until then every input operation declines the event.
class CBaseWidget : public misc::CRefCountedObj
{
public:
    CBaseWidget() = default;
    ~CBaseWidget() override = default;

    std::uint32_t GetFlags() const { return m_Flags; }
    void SetFlags(std::uint32_t flags) { m_Flags = flags; }

    // Once per frame from the root holder.
    virtual void Update() { OnUpdate(); }
    // Draws the widget (and its subtree) with the renderer's current state.
    virtual void Render(CRenderer& renderer) { Draw(renderer); }
    // Maps a point of the root's parent space (design space for a root) into this widget's space.
    virtual WidgetPoint ScreenToLocal(WidgetPoint point) const { return point; }

    virtual bool OnChar(std::uint16_t character, int modifiers, std::uint32_t keyData, bool pass);
    virtual bool OnKeyDown(int keyCode, int modifiers, std::uint32_t keyData, bool pass);
    virtual bool OnKeyUp(int keyCode, int modifiers, std::uint32_t keyData, bool pass);
    virtual bool OnMouseMove(WidgetPoint point, int modifiers, bool pass);
    virtual bool OnMouseDown(WidgetPoint point, int button, int modifiers, bool pass);
    virtual bool OnMouseUp(WidgetPoint point, int button, int modifiers, bool pass);
    virtual bool OnDoubleClick(WidgetPoint point, int modifiers, bool pass);
    virtual bool OnMouseWheel(WidgetPoint point, std::int32_t delta, int modifiers, bool pass);

protected:
    virtual void Draw(CRenderer& renderer) { (void)renderer; }
    virtual void OnUpdate() {}

private:
    std::uint32_t m_Flags = 0;
};
} // namespace hx::gui
