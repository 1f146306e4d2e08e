#pragma once

#include <map>
#include <vector>

#include "engine/gui/ScrollWidget.h"
#include "engine/gui/Widget.h"

namespace hx
{
class CImage;
namespace graphics
{
class CFont;
}
} // namespace hx

namespace hx::gui
{
class CImageWidget;
class CLabelWidget;

// A vertical list of one-line texts in one font, with one selected and one hovered line coloured
// by state, the selected line's rectangle filled, and an optional vertical scroll bar counted in
// lines that shows only when the lines overflow. A click on a line sends "line_selected". The
// lines are labels the list owns, places and draws itself; they are not in the widget tree and
// get no input. Without a font the list holds no lines.
class CListWidget : public CWidget
{
public:
    // Keys of the line colours.
    enum ColorKey : int
    {
        ColorNormal = 0,
        ColorSelected = 1,
        ColorOver = 2,
        ColorSelection = 3,
    };

    CListWidget(CImage* background = nullptr, const RefPtr<CScrollWidget>& scroll = RefPtr<CScrollWidget>(),
                graphics::CFont* font = nullptr, const char* id = "", std::int32_t layer = 0,
                std::uint32_t eventMask = 0);
    ~CListWidget() override;

    void SetSize(float width, float height) override;
    WidgetSize GetContentSize() const override;
    void OnEvent(const char* name, CWidget* sender) override;
    bool OnMouseMove(WidgetPoint point, int modifiers, bool pass) override;
    bool OnMouseDown(WidgetPoint point, int button, int modifiers, bool pass) override;
    bool OnMouseWheel(WidgetPoint point, std::int32_t delta, int modifiers, bool pass) override;
    void Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates) override;
    // "line_selected" to the holder, when there is one.
    virtual void FireOwnEvent();

    void AddLine(WStringView text);
    // No event.
    void Clear();
    // -1 clears the selection; an index that is not a line is ignored.
    void SetSelectedIndex(std::int32_t index, bool sendEvent);
    std::int32_t GetSelectedIndex() const { return m_SelectedIndex; }
    std::int32_t GetHoveredIndex() const { return m_HoveredIndex; }
    // Empty for an index that is not a line.
    WString GetLineText(std::int32_t index) const;
    std::size_t GetLineCount() const { return m_Lines.size(); }
    CLabelWidget* GetLine(std::size_t index) const;
    // All channels 0 for a key never set.
    Color16 GetLineColor(int key) const;
    // 0 without a scroll bar or when it is removed.
    float GetScrollWidth() const;
    // 0 or less gives 5. Nothing is laid out again.
    void SetListHeight(std::int32_t lines);
    std::int32_t GetListHeight() const { return m_ListHeight; }
    float GetScrollOffset() const { return m_ScrollOffset; }
    float GetLineHeight() const;
    CScrollWidget* GetScrollBar() const { return m_Scroll.Get(); }
    CImageWidget* GetBackground() const { return m_Background.Get(); }
    graphics::CFont* GetFont() const { return m_Font; }
    const NameKey& GetSelectSound() const { return m_SelectSound; }

protected:
    void Draw(CRenderer& renderer) override;

private:
    void LayoutBackgroundAndScroll();
    void LayoutLines();
    // The colour of the line's state; an index that is not a line is ignored.
    void ColorLine(std::int32_t index);
    // The lines whose state changed since the last refresh.
    void UpdateLineColors();
    void RecolorAllLines();
    void UpdateScroll();
    bool IsScrollShown() const;
    // The first line under a point of this widget's space, or -1.
    std::int32_t LineAt(WidgetPoint point) const;
    void ShowScroll(bool shown);

    // What every line was last placed with: insets, size, and the top of line 0.
    struct LineGeometry
    {
        Insets insets;
        float width = -1.0f;
        float height = -1.0f;
        float top = 0.0f;
        bool operator==(const LineGeometry& other) const
        {
            return insets.left == other.insets.left && insets.right == other.insets.right &&
                   insets.top == other.insets.top && insets.bottom == other.insets.bottom &&
                   width == other.width && height == other.height && top == other.top;
        }
    };

    RefPtr<CScrollWidget> m_Scroll;
    RefPtr<CImageWidget> m_Background;
    graphics::CFont* m_Font;
    std::vector<RefPtr<CLabelWidget>> m_Lines;
    std::map<int, Color16> m_Colors;
    std::int32_t m_ListHeight = 5;
    std::int32_t m_HorizontalJustification = 0;
    std::int32_t m_VerticalJustification = 0;
    std::int32_t m_SelectedIndex = -1;
    std::int32_t m_HoveredIndex = -1;
    float m_ScrollOffset = 0.0f;
    NameKey m_SelectSound;
    Insets m_LabelInsets;
    LineGeometry m_LineGeometry;
    // Lines [0, m_LaidOutLines) stand where m_LineGeometry puts them.
    std::size_t m_LaidOutLines = 0;
    // The hovered and selected lines as last coloured; every other line shows the normal colour.
    std::int32_t m_ColoredHoveredIndex = -1;
    std::int32_t m_ColoredSelectedIndex = -1;
};
} // namespace hx::gui
