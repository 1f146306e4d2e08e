#pragma once

#include "engine/graphics/Sprite.h"
#include "engine/gui/Widget.h"

namespace hx::gui
{
// A frame image drawn in nine tiled parts over the whole widget, on top of its children. It takes
// pointer moves, presses and wheel turns for itself in both passes, so its children never see them
// (only its own tool tip follows the pointer), and reports every press on it to its holder as
// "on_mouse_down".
class CImageBoxWidget : public CWidget
{
public:
    enum Stretch : std::uint32_t
    {
        StretchNo = 0,
        StretchFit = 1,
        StretchWidth = 2,
        StretchHeight = 3,
        StretchFill = 4,
    };

    CImageBoxWidget(const char* imageName = "", const char* id = "", std::int32_t layer = 0,
                    std::uint32_t eventMask = 0);
    ~CImageBoxWidget() override;

    void SetSize(float width, float height) override;
    bool OnMouseMove(WidgetPoint point, int modifiers, bool pass) override;
    bool OnMouseDown(WidgetPoint point, int button, int modifiers, bool pass) override;
    bool OnMouseWheel(WidgetPoint point, std::int32_t delta, int modifiers, bool pass) override;
    void Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates) override;

    const CSprite& GetFrame() const { return m_Frame; }
    // Kept for the content; every mode draws the frame over the whole widget.
    std::uint32_t GetStretchMode() const { return m_Stretch; }

protected:
    void Draw(CRenderer& renderer) override;
    void OnUpdate() override {}

private:
    void FitFrame();

    CSprite m_Frame;
    std::uint32_t m_Stretch = StretchFit;
};
} // namespace hx::gui
