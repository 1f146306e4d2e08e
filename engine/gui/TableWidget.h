#pragma once

#include <array>
#include <vector>

#include "engine/graphics/Sprite.h"
#include "engine/gui/Widget.h"

namespace hx::gui
{
class CImageWidget;
class CScrollWidget;

// Rows of cells in columns, with grid lines drawn from a fifteen-piece lines image, an optional
// title row that stays in place while the other rows scroll, an optional vertical scroll bar
// counted in pixels when only the first rows are to be shown, and optional row selection that
// swaps the selected row's cell backgrounds. Sends "row_selected" when a row is chosen and
// "table_double_click" on a double click on a row. Each cell's content is a plain control built
// from the cell's element; the cell widgets are hidden children the table draws itself.
class CTableWidget : public CWidget
{
public:
    struct Cell
    {
        RefPtr<CWidget> content;
        RefPtr<CImageWidget> background;
        std::int32_t flex = 0;
        NameKey backImage;
    };
    using Row = std::vector<Cell>;
    static constexpr int kLinePieces = 15;

    CTableWidget(const char* id = "", std::int32_t layer = 0, std::uint32_t eventMask = 0);
    ~CTableWidget() override;

    void SetSize(float width, float height) override;
    WidgetSize GetContentSize() const override;
    void OnEvent(const char* name, CWidget* sender) override;
    bool OnMouseDown(WidgetPoint point, int button, int modifiers, bool pass) override;
    bool OnDoubleClick(WidgetPoint point, int modifiers, bool pass) override;
    bool OnMouseWheel(WidgetPoint point, std::int32_t delta, int modifiers, bool pass) override;
    void Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates) override;
    // "row_selected" to the holder, when there is one.
    virtual void FireOwnEvent();

    void Clear();
    // Ignored for an index that is no row, the selected row, or the title row.
    void SelectRow(std::int32_t index);
    void UpdateScroll();
    void PositionCells();

    std::int32_t GetSelectedRow() const { return m_SelectedRow; }
    std::int32_t GetRowCount() const { return m_RowCount; }
    std::int32_t GetColumnCount() const { return m_ColumnCount; }
    const Cell& GetCell(std::size_t row, std::size_t column) const { return m_Rows[row][column]; }
    const std::vector<float>& GetColumnWidths() const { return m_ColumnWidths; }
    const std::vector<float>& GetRowHeights() const { return m_RowHeights; }
    CScrollWidget* GetScrollBar() const { return m_Scroll.Get(); }
    bool HasTitle() const { return m_HasTitle; }
    std::int32_t GetTableHeight() const { return m_TableHeight; }
    const CSprite& GetLinePiece(int index) const { return m_Pieces[std::size_t(index)]; }
    bool HasLinePieces() const { return m_HasPieces; }

protected:
    void Draw(CRenderer& renderer) override;

private:
    struct Columns
    {
        std::vector<float> preferred;
        std::vector<std::int32_t> flex;
        std::vector<float> rowHeights;
        std::int32_t flexSum = 0;
        float fixedWidth = 0.0f;
    };
    Columns MeasureColumns() const;
    void BuildRow(const core::CSettingsGroup& rowNode, const core::CSettingsGroup& templates);
    void LoadLinePieces(const NameKey& image);
    bool IsScrolling() const { return m_TableHeight > 0 && m_TableHeight < m_RowCount; }
    bool IsScrollShown() const;
    float SumRows(std::int32_t count) const;
    float VisibleHeight() const;
    float ScrollValue() const;
    // Whether a point in this widget's space lies on a body row's visible part.
    bool IsInBody(std::int32_t row, WidgetPoint point) const;
    void SetCellBackground(const Cell& cell, const NameKey& image) const;
    void DrawCells(CRenderer& renderer, std::int32_t row) const;
    void DrawPiece(CRenderer& renderer, int index, float x, float y, float width, float height);

    std::vector<Row> m_Rows;
    NameKey m_DefaultBackImage;
    std::int32_t m_ColumnCount = 0;
    std::int32_t m_RowCount = 0;
    std::vector<float> m_ColumnWidths;
    std::vector<float> m_RowHeights;
    std::int32_t m_TableHeight = 0;
    RefPtr<CScrollWidget> m_Scroll;
    bool m_HasTitle = false;
    bool m_SelectionEnabled = false;
    NameKey m_SelectionBackImage;
    std::int32_t m_SelectedRow = -1;
    std::array<CSprite, kLinePieces> m_Pieces;
    bool m_HasPieces = false;
};
} // namespace hx::gui
