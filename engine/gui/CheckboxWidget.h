#pragma once

#include "engine/graphics/Sprite.h"
#include "engine/gui/ImageWidget.h"
#include "engine/gui/LabelWidget.h"
#include "engine/gui/Widget.h"
#include "engine/misc/FixedString.h"

namespace hx
{
class CTimer;
namespace graphics
{
class CFont;
}
} // namespace hx

namespace hx::gui
{
// The two-state toggle: a box with a check mark centred on it, a caption left or right of it, gray
// images shown while the widget is disabled, an optional fade of the mark, sounds on every toggle,
// and the events "check_changed", "overed" and "lost_over" for its holder.
class CCheckboxWidget : public CWidget
{
public:
    enum TextLocation : std::int32_t
    {
        TextLeft = 0,
        TextRight = 1,
    };

    // The images are made from copies of the sprites; the font belongs to the font manager.
    CCheckboxWidget(const CSprite& box, const CSprite& check, graphics::CFont* font, WStringView text,
                    const char* id, std::int32_t layer, std::uint32_t eventMask);
    CCheckboxWidget();
    ~CCheckboxWidget() override;

    WidgetSize GetContentSize() const override;
    bool OnMouseMove(WidgetPoint point, int modifiers, bool pass) override;
    bool OnMouseDown(WidgetPoint point, int button, int modifiers, bool pass) override;
    void Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates) override;

    // Sends "check_changed".
    virtual void FireOwnEvent();

    // notify sends "check_changed" even when the state stays the same.
    void SetChecked(bool checked, bool notify);
    bool IsChecked() const { return m_Checked != 0; }

    std::int32_t GetHover() const { return m_Hover; }
    CImageWidget* GetBox() const { return m_Box.Get(); }
    CImageWidget* GetCheck() const { return m_Check.Get(); }
    CImageWidget* GetGrayBox() const { return m_GrayBox.Get(); }
    CImageWidget* GetGrayCheck() const { return m_GrayCheck.Get(); }
    CLabelWidget* GetCaption() const { return m_Caption.Get(); }
    std::int32_t GetTextLocation() const { return m_TextLocation; }
    float GetIndent() const { return m_Indent; }
    std::int32_t GetCheckTime() const { return m_CheckTime; }
    bool IsMultiline() const { return m_Multiline; }
    const NameKey& GetToggleSound() const { return m_ToggleSound; }
    const NameKey& GetCheckedSound() const { return m_CheckedSound; }
    const NameKey& GetUncheckedSound() const { return m_UncheckedSound; }

    // The checked state, read directly by holders when "check_changed" arrives.
    std::int32_t m_Checked = 0;

protected:
    void Draw(CRenderer& renderer) override;
    void OnUpdate() override;

private:
    void LayoutParts();
    void SwapGrayImages();
    void AddParts();
    void RemoveParts();
    // The check timer's elapsed time, moved in the fade's direction by what the clock added.
    std::int32_t AdvanceCheckTimer();

    std::int32_t m_Hover = 0;
    RefPtr<CImageWidget> m_Box;
    RefPtr<CImageWidget> m_Check;
    RefPtr<CImageWidget> m_GrayBox;
    RefPtr<CImageWidget> m_GrayCheck;
    RefPtr<CLabelWidget> m_Caption;
    std::int32_t m_TextLocation = TextRight;
    float m_Indent = 0.0f;
    NameKey m_ToggleSound;
    NameKey m_CheckedSound;
    NameKey m_UncheckedSound;
    CTimer* m_CheckTimer = nullptr;
    // The clock's timers count forward only; the direction of the fade is kept here.
    std::int32_t m_CheckDirection = -1;
    std::int32_t m_SeenElapsed = 0;
    std::int32_t m_CheckTime = 0;
    bool m_Multiline = false;
};
} // namespace hx::gui
