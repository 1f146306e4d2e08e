#pragma once

#include "engine/graphics/LocalizedText.h"
#include "engine/gui/Widget.h"
#include "engine/misc/IntRect.h"

namespace hx::graphics
{
class CFont;
}

namespace hx::gui
{
// One localized text in one bitmap font inside the widget's rectangle: aligned, optionally
// wrapped, underlined or framed, and scaled through the widget's transform, either by a fixed
// font scale or by fitting the text into the inner size. Captions of buttons, check boxes, tool
// tips and list lines are labels.
class CLabelWidget : public CWidget
{
public:
    enum AutoScale : std::int32_t
    {
        AutoScaleNone = 0,
        AutoScaleFull = 1,  // fit both ways
        AutoScaleMinor = 2, // only shrink
        AutoScaleMajor = 3, // only grow
    };

    // The font belongs to the font manager; null gives a label that draws and measures nothing.
    CLabelWidget(graphics::CFont* font, WStringView text, const char* id, std::int32_t layer,
                 std::uint32_t eventMask);
    CLabelWidget();
    ~CLabelWidget() override;

    void SetText(WStringView text);
    const WString& GetText() const { return m_Text.GetText(); }
    // -1 left (top), 0 centre, 1 right (bottom), any other value none.
    void SetJustification(std::int32_t horizontal, std::int32_t vertical);
    void SetFontScale(float scale);
    void SetMultiline(bool multiline) { m_Multiline = multiline; }
    void SetFrame(bool frame) { m_Frame = frame; }
    void SetSecondColor(const Color16& color) { m_SecondColor = color; }
    // exact: the content size; otherwise the label only grows to it.
    void FitSize(bool exact);

    WidgetSize GetContentSize() const override;
    void Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates) override;

    graphics::CFont* GetFont() const { return m_Font; }
    std::uint32_t GetJustification() const { return m_Justification; }
    float GetScale() const { return m_Scale; }
    bool IsMultiline() const { return m_Multiline; }
    bool IsUnderlined() const { return m_Underline; }
    std::int32_t GetAutoScale() const { return m_AutoScale; }
    // The unscaled measured text size.
    WidgetSize MeasureText() const;

    // Text renderer alignment flags read from a justification text ("left", "right", "center",
    // "top", "bottom" as substrings).
    static std::uint32_t ParseJustification(std::string_view text);

protected:
    void Draw(CRenderer& renderer) override;

private:
    void Relayout();
    void SetScale(float scale);
    IntRect GetTextRect() const;

    CLocalizedText m_Text;
    graphics::CFont* m_Font = nullptr;
    Color16 m_SecondColor{0, 0, 0, 0};
    std::uint32_t m_Justification = 0;
    float m_Scale = 1.0f;
    bool m_Multiline = false;
    bool m_Frame = false;
    bool m_Underline = false;
    std::int32_t m_AutoScale = AutoScaleNone;
};
} // namespace hx::gui
