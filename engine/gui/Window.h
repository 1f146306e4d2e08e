#pragma once

#include "engine/gui/BaseWindow.h"
#include "engine/misc/FixedString.h"
#include "engine/misc/WideChar.h"

namespace hx::gui
{
class CImageWidget;
class CLabelWidget;

// The window built from the GUI description: a window template gives it open and close sounds,
// show and hide effect names, a background image (tiled unless "stretched") whose size it takes,
// tile steps for that background and insets. It can be dragged with any button, kept on the design
// screen, and shows its controls' tool tips. The game's menus derive from it.
class CWindow : public CBaseWindow
{
public:
    CWindow();
    ~CWindow() override;

    void SetSize(float width, float height) override;
    // The background image's pixel size, so layout never makes the window smaller than it.
    WidgetSize GetContentSize() const override;
    bool OnMouseMove(WidgetPoint point, int modifiers, bool pass) override;
    bool OnMouseDown(WidgetPoint point, int button, int modifiers, bool pass) override;
    bool OnMouseUp(WidgetPoint point, int button, int modifiers, bool pass) override;
    void Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates) override;
    void ShowModal(const RefPtr<CBaseWindow>& window) override;
    void CloseModal() override;
    void OnShow() override;
    bool OnHide() override;

    // The tip's top edge at point, centred on it and kept inside the window; both do nothing for a
    // window whose template names no tool-tip label.
    void ShowToolTip(WidgetPoint point, WStringView text);
    void HideToolTip();
    CLabelWidget* GetToolTipLabel() const { return m_ToolTipLabel.Get(); }
    CImageWidget* GetToolTipBackground() const { return m_ToolTipBackground.Get(); }

    CImageWidget* GetBackground() const { return m_Background.Get(); }
    bool IsMoveable() const { return m_Moveable; }
    bool IsDragging() const { return m_Dragging; }
    const NameKey& GetOpenSound() const { return m_OpenSound; }
    const NameKey& GetCloseSound() const { return m_CloseSound; }
    const WString& GetShowEffect() const { return m_ShowEffect; }
    const WString& GetHideEffect() const { return m_HideEffect; }
    std::int32_t GetTileStepX() const { return m_TileStepX; }
    std::int32_t GetTileStepY() const { return m_TileStepY; }

    // The design screen that dragging keeps windows on; every window's Draw refreshes it.
    static void SetScreenSize(std::int32_t width, std::int32_t height)
    {
        s_ScreenWidth = width;
        s_ScreenHeight = height;
    }

protected:
    void Draw(CRenderer& renderer) override;
    void OnUpdate() override;

private:
    void ApplyEffect(WString& name);
    void LoadToolTip(const core::CSettingsGroup& tmpl, const core::CSettingsGroup& templates);

    struct ToolTipInsets
    {
        std::int32_t left = 0, right = 0, top = 0, bottom = 0;
    };

    RefPtr<CImageWidget> m_Background;
    // Not children: the tip is drawn over everything and takes no input.
    RefPtr<CImageWidget> m_ToolTipBackground;
    ToolTipInsets m_ToolTipInsets;
    RefPtr<CLabelWidget> m_ToolTipLabel;
    bool m_Moveable = true;
    bool m_Dragging = false;
    FloatPoint m_DragStart;
    WString m_ShowEffect;
    WString m_HideEffect;
    NameKey m_OpenSound;
    NameKey m_CloseSound;
    std::int32_t m_TileStepX = 0;
    std::int32_t m_TileStepY = 0;
    bool m_SteppingSize = false; // inside the tile-step re-call of SetSize

    static inline std::int32_t s_ScreenWidth = 0;
    static inline std::int32_t s_ScreenHeight = 0;
};
} // namespace hx::gui
