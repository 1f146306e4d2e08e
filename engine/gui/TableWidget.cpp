/*
 * Lays out, scrolls and draws a grid of cells, each with a background image and a content widget.
 * Load builds the rows and calls SetSize, which measures the cells, fixes m_ColumnWidths and
 * m_RowHeights and goes on to UpdateScroll and PositionCells. When the scroll bar's value changes,
 * only PositionCells runs again. Cells are hidden children: Draw renders them itself, together
 * with the grid lines and a title row that stays put while the body scrolls. Mouse presses are
 * matched to cells and lead to SelectRow, which swaps background images and tells the holder.
 */
#include "engine/gui/TableWidget.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SettingsGroup.h"
#include "engine/graphics/Renderer.h"
#include "engine/gui/ControlSupport.h"
#include "engine/gui/ImageWidget.h"
#include "engine/gui/LayoutBox.h"
#include "engine/gui/QuadHitTest.h"
#include "engine/gui/ScrollWidget.h"

namespace hx::gui
{
namespace
{
constexpr std::uint32_t kHiddenAndDisabled = widget_flags::Hidden | widget_flags::Disabled;
constexpr std::int32_t kTitleLayer = -1;
constexpr float kScrollButtonStep = 35.0f;
// One wheel step moves this share of the visible body: 20 for a body 100 high.
constexpr float kWheelShareOfPage = 0.2f;

// Pieces of the lines image, by index.
enum Piece : int
{
    TopLeft = 0,
    TopRight = 1,
    BottomLeft = 2,
    BottomRight = 3,
    LeftJunction = 4,
    TopJunction = 5,
    RightJunction = 6,
    BottomJunction = 7,
    Crossing = 8,
    TopEdge = 9,
    BottomEdge = 10,
    LeftEdge = 11,
    RightEdge = 12,
    InnerHorizontal = 13,
    InnerVertical = 14,
};

// Content without a layout box asks for no room, so it does not widen its column or raise its row.
WidgetSize PreferredSizeOf(const CWidget& content)
{
    const std::shared_ptr<CBaseWidget::CLayoutBox>& box = content.GetLayoutBox();
    return box ? box->ComputePreferredSize() : WidgetSize{};
}

// Skips missing widgets, as in the empty cells that pad short rows. The background comes first, so
// that drawing through this helper puts the content over it.
template <typename Each> void ForEachCellWidget(const CTableWidget::Cell& cell, Each each)
{
    if (cell.background)
        each(*cell.background);
    if (cell.content)
        each(*cell.content);
}
} // namespace

CTableWidget::CTableWidget(const char* id, std::int32_t layer, std::uint32_t eventMask)
    : CWidget(id, layer, eventMask)
{
    // A scrolling table places rows beyond its own bounds; clipping keeps them from showing there.
    AddFlags(widget_flags::Clip);
}

CTableWidget::~CTableWidget()
{
    m_Rows.clear();
    m_Scroll.Reset();
}

void CTableWidget::FireOwnEvent()
{
    if (CBaseWidget* holder = GetParent())
        holder->OnEvent("row_selected", this);
}

// Removes the cells but keeps the scroll bar and the settings that were read. The holder's focus
// is dropped first, as it could be in a cell that is about to go.
void CTableWidget::Clear()
{
    if (m_RowCount > 0 && m_ColumnCount > 0)
    {
        if (CBaseWidget* holder = GetParent())
            holder->SetFocus(nullptr);
    }
    // m_Rows is what leads to the cell widgets, so they must be taken out of the child list before
    // it is cleared.
    for (const Row& row : m_Rows)
    {
        for (const Cell& cell : row)
            ForEachCellWidget(cell, [this](CWidget& widget) { RemoveChild(&widget); });
    }
    m_Rows.clear();
    m_RowCount = 0;
    m_ColumnCount = 0;
    m_SelectedRow = -1;
}

void CTableWidget::SetCellBackground(const Cell& cell, const NameKey& image) const
{
    if (!cell.background)
        return;
    cell.background->SetImageByName(image);
    cell.background->GetSprite().SetFlags(kSpriteTiled | kSpriteSnap);
}

void CTableWidget::SelectRow(std::int32_t index)
{
    // The title row cannot be selected, and choosing the selected row again sends no event.
    if (index < 0 || index >= m_RowCount || index == m_SelectedRow || (index == 0 && m_HasTitle))
        return;
    if (m_SelectedRow >= 0)
    {
        // The old row goes back to each cell's own image, which BuildRow stored for this purpose.
        for (const Cell& cell : m_Rows[std::size_t(m_SelectedRow)])
            SetCellBackground(cell, cell.backImage);
    }
    for (const Cell& cell : m_Rows[std::size_t(index)])
        SetCellBackground(cell, m_SelectionBackImage);
    m_SelectedRow = index;
    FireOwnEvent();
}

// Finds the needs of columns and rows from the content alone, without changing the table. A column
// is as wide as its widest cell: rows of 50, 80 and 70, 60 give 70 and 80. Columns with a flex of
// 0 add up to fixedWidth; the others share what is left.
CTableWidget::Columns CTableWidget::MeasureColumns() const
{
    Columns columns;
    columns.preferred.assign(std::size_t(m_ColumnCount), 0.0f);
    columns.flex.assign(std::size_t(m_ColumnCount), 0);
    columns.rowHeights.assign(std::size_t(m_RowCount), 0.0f);
    for (std::size_t r = 0; r < m_Rows.size(); ++r)
    {
        for (std::size_t c = 0; c < m_Rows[r].size() && c < columns.preferred.size(); ++c)
        {
            const Cell& cell = m_Rows[r][c];
            if (!cell.content)
                continue;
            const WidgetSize preferred = PreferredSizeOf(*cell.content);
            columns.preferred[c] = std::max(columns.preferred[c], preferred.width);
            columns.rowHeights[r] = std::max(columns.rowHeights[r], preferred.height);
            // The largest flex in a column wins. As the count starts at 0, a negative flex is
            // treated as 0.
            columns.flex[c] = std::max(columns.flex[c], cell.flex);
        }
    }
    for (std::size_t c = 0; c < columns.preferred.size(); ++c)
    {
        columns.flexSum += columns.flex[c];
        if (columns.flex[c] == 0)
            columns.fixedWidth += columns.preferred[c];
    }
    return columns;
}

// Adds the heights of the first count rows, stopping at the end of m_RowHeights. Those heights
// come from SetSize, so the sum is current only after that has run.
float CTableWidget::SumRows(std::int32_t count) const
{
    float sum = 0.0f;
    for (std::int32_t i = 0; i < count && std::size_t(i) < m_RowHeights.size(); ++i)
        sum += m_RowHeights[std::size_t(i)];
    return sum;
}

// m_TableHeight counts rows, title included, not pixels: with heights of 24, 20, 20 and 20, a
// value of 3 gives 64.
float CTableWidget::VisibleHeight() const
{
    return SumRows(IsScrolling() ? m_TableHeight : m_RowCount);
}

bool CTableWidget::IsScrollShown() const
{
    return m_Scroll && (m_Scroll->GetFlags() & widget_flags::Disabled) == 0;
}

float CTableWidget::ScrollValue() const
{
    // A bar that is off keeps a scaled leftover value; it must not shift the rows.
    return IsScrollShown() ? m_Scroll->GetValue() : 0.0f;
}

// Measures afresh instead of using the stored widths and heights, because Load calls this before
// SetSize has filled them. The width includes the bar whenever there is one, even if it is not
// needed now.
WidgetSize CTableWidget::GetContentSize() const
{
    const Columns columns = MeasureColumns();
    float flexible = 0.0f;
    for (std::size_t c = 0; c < columns.flex.size(); ++c)
    {
        if (columns.flex[c] > 0)
            flexible =
                std::max(flexible, columns.preferred[c] * float(columns.flexSum) / float(columns.flex[c]));
    }
    const float scrollWidth = m_Scroll ? m_Scroll->GetSize().width : 0.0f;
    float height = 0.0f;
    const std::int32_t rows = IsScrolling() ? m_TableHeight : m_RowCount;
    for (std::int32_t i = 0; i < rows && std::size_t(i) < columns.rowHeights.size(); ++i)
        height += columns.rowHeights[std::size_t(i)];
    return {flexible + columns.fixedWidth + scrollWidth, height};
}

// Recomputes the whole layout, so it is also the step that brings the stored widths and heights up
// to date with the rows.
void CTableWidget::SetSize(float width, float height)
{
    CWidget::SetSize(width, height);
    const Columns columns = MeasureColumns();
    m_ColumnWidths = columns.preferred;
    m_RowHeights = columns.rowHeights;
    // The bar takes its own column whenever it will show, so the last column stays clear of it.
    const float scrollWidth = m_Scroll && IsScrolling() ? m_Scroll->GetSize().width : 0.0f;
    const float available = GetSize().width - columns.fixedWidth - scrollWidth;
    for (std::size_t c = 0; c < m_ColumnWidths.size(); ++c)
    {
        // Fixed columns keep their preferred width. At a width of 400 with 100 fixed and a bar of
        // 20, the remaining 280 is split into 70 and 210 for flex 1 and 3.
        if (columns.flex[c] > 0)
            m_ColumnWidths[c] = available * float(columns.flex[c]) / float(columns.flexSum);
    }
    for (std::size_t r = 0; r < m_Rows.size(); ++r)
    {
        for (std::size_t c = 0; c < m_Rows[r].size() && c < m_ColumnWidths.size(); ++c)
        {
            ForEachCellWidget(m_Rows[r][c],
                              [&](CWidget& widget) { widget.SetSize(m_ColumnWidths[c], m_RowHeights[r]); });
        }
    }
    // Must come last, since it reads the row heights and then places the cells by the new column
    // widths.
    UpdateScroll();
}

void CTableWidget::UpdateScroll()
{
    // With no cells there is nothing to place, and m_RowHeights[0] below would not exist.
    if (m_ColumnCount == 0 || m_RowCount == 0)
        return;
    if (m_Scroll && IsScrolling())
    {
        const float title = m_HasTitle ? m_RowHeights[0] : 0.0f;
        // The title does not scroll, so it is left out of both lengths. With a title of 24 over
        // ten rows of 20, of which five show, total is 200 and visible is 100.
        const float total = SumRows(m_RowCount) - title;
        const float visible = SumRows(m_TableHeight) - title;
        // Enabling the bar is also what makes ScrollValue return its value instead of 0.
        m_Scroll->RemoveFlags(kHiddenAndDisabled);
        m_Scroll->SetMaxValue(total);
        m_Scroll->SetPageSize(visible);
        m_Scroll->SetWheelFactor(visible * kWheelShareOfPage);
        const float barWidth = m_Scroll->GetSize().width;
        m_Scroll->SetPosition(GetSize().width - barWidth, title);
        // The bar runs beside the body only, starting under the title.
        m_Scroll->SetSize(barWidth, GetSize().height - title);
    }
    else if (m_Scroll)
    {
        m_Scroll->SetMaxValue(0);
        m_Scroll->SetPageSize(0);
        m_Scroll->AddFlags(kHiddenAndDisabled);
    }
    // Needed in both branches: turning the bar off changes the rows' offset as well.
    PositionCells();
}

// Walks down the rows from minus the scroll value. The title is set at y 0, yet its height still
// counts for the rows below: with a title of 24 and a scroll of 30, the next row lands at -6,
// partly behind it.
void CTableWidget::PositionCells()
{
    float y = -ScrollValue();
    for (std::size_t r = 0; r < m_Rows.size(); ++r)
    {
        const bool titleRow = m_HasTitle && r == 0;
        float x = 0.0f;
        for (std::size_t c = 0; c < m_Rows[r].size(); ++c)
        {
            ForEachCellWidget(m_Rows[r][c],
                              [&](CWidget& widget) { widget.SetPosition(x, titleRow ? 0.0f : y); });
            if (c < m_ColumnWidths.size())
                x += m_ColumnWidths[c];
        }
        if (r < m_RowHeights.size())
            y += m_RowHeights[r];
    }
}

void CTableWidget::OnEvent(const char* name, CWidget* sender)
{
    CWidget::OnEvent(name, sender);
    if (m_Scroll && sender == m_Scroll.Get() && EqualsIgnoreCase(name, "value_changed"))
        PositionCells();
}

// Tells whether a point can belong to the given row as it is seen. The test matters only for body
// rows under a fixed title; other rows pass at once.
bool CTableWidget::IsInBody(std::int32_t row, WidgetPoint point) const
{
    if ((m_HasTitle && row == 0) || !m_HasTitle || !IsScrolling() || m_RowHeights.empty())
        return true;
    // Rows scrolled under the fixed title row are clipped away; the title hides them.
    const float py = float(point.y);
    return py >= m_RowHeights[0] && py < VisibleHeight();
}

bool CTableWidget::OnMouseDown(WidgetPoint point, int button, int modifiers, bool pass)
{
    if (m_SelectionEnabled)
    {
        // The loop may start at the title because SelectRow refuses it. A repeated hit on the same
        // row changes nothing, so it sends one event.
        for (std::size_t r = 0; r < m_Rows.size(); ++r)
        {
            for (const Cell& cell : m_Rows[r])
            {
                if (cell.content && IsInBody(std::int32_t(r), point) &&
                    IsPointInWidgetQuad(*cell.content, {float(point.x), float(point.y)}))
                    SelectRow(std::int32_t(r));
            }
        }
    }
    // Selecting does not use up the press; the base class still handles it and decides the result.
    return CWidget::OnMouseDown(point, button, modifiers, pass);
}

bool CTableWidget::OnDoubleClick(WidgetPoint point, int modifiers, bool pass)
{
    // Starts after the title and works even when selection is off. The event names no row, so a
    // holder has to ask for the selected one.
    for (std::size_t r = m_HasTitle ? 1 : 0; r < m_Rows.size(); ++r)
    {
        for (const Cell& cell : m_Rows[r])
        {
            if (!cell.content || !IsInBody(std::int32_t(r), point) ||
                !IsPointInWidgetQuad(*cell.content, {float(point.x), float(point.y)}))
                continue;
            if (CBaseWidget* holder = GetParent())
                holder->OnEvent("table_double_click", this);
        }
    }
    return CWidget::OnDoubleClick(point, modifiers, pass);
}

bool CTableWidget::OnMouseWheel(WidgetPoint point, std::int32_t delta, int modifiers, bool pass)
{
    // The base class goes first; only a wheel step it leaves unhandled moves the table's bar.
    if (CWidget::OnMouseWheel(point, delta, modifiers, pass))
        return true;
    if (!m_Scroll)
        return false;
    // The bar gets the step wherever the pointer is over the table. Its answer is ignored, so a
    // table with a bar reports the wheel as handled.
    m_Scroll->OnMouseWheel(point, delta, modifiers, pass);
    return true;
}

void CTableWidget::LoadLinePieces(const NameKey& image)
{
    CSprite strip;
    strip.ConstructByName(image);
    strip.SetFlags(kSpriteSnap);
    int width = 0;
    int height = 0;
    strip.GetImageSize(width, height);
    // Whole division, so spare pixels at the right end of the strip are ignored.
    const int cell = width / kLinePieces;
    m_HasPieces = cell > 2;
    if (!m_HasPieces)
    {
        // Each piece drops one column of pixels on either side: a narrower strip leaves nothing.
        if (!image.Empty())
            CLog::Instance().Write("gui", kLogWarning,
                                   "table lines image %s is %d pixels wide, at least 45 needed",
                                   image.c_str(), width);
        return;
    }
    for (int n = 0; n < kLinePieces; ++n)
    {
        m_Pieces[std::size_t(n)] = strip;
        // Each piece leaves out the outer pixel column on both sides of its slot: in a strip 150
        // wide with 15 slots, piece 2 starts at 21 and is 8 wide.
        m_Pieces[std::size_t(n)].SetSourceRect(1 + n * cell, 0, cell - 2, height);
    }
}

void CTableWidget::BuildRow(const core::CSettingsGroup& rowNode, const core::CSettingsGroup& templates)
{
    // The title is simply the first row built, so m_HasTitle must be read before any row is.
    const bool titleRow = m_HasTitle && m_Rows.empty();
    Row row;
    for (const core::CSettingsGroup* item = rowNode.GetFirstChildOrNull(); item != nullptr;
         item = item->GetNextSibling())
    {
        if (!item->GetName().Equals(1, NameKey("cell")))
            continue;
        Cell cell;
        cell.content = new CWidget("", 0, 0);
        cell.content->Load(*item, templates);
        // Hidden here because Draw renders the cells itself, in its own order and inside the body
        // clip; they remain children for placing and input.
        cell.content->AddFlags(widget_flags::Hidden);
        ReadName(*item, "back_image", cell.backImage);
        if (cell.backImage.Empty())
            cell.backImage = m_DefaultBackImage;
        cell.background = new CImageWidget(cell.backImage.c_str(), "", 0, 0);
        cell.background->AddFlags(widget_flags::Hidden);
        cell.background->GetSprite().SetFlags(kSpriteTiled | kSpriteSnap);
        cell.flex = item->GetAttributeInt("flex");
        if (titleRow)
        {
            cell.background->SetLayer(kTitleLayer);
            cell.content->SetLayer(kTitleLayer);
        }
        AddChild(RefPtr<CWidget>(cell.background));
        AddChild(cell.content);
        row.push_back(std::move(cell));
    }
    // The widest row sets the column count: rows of 3, 5 and 4 cells make 5 columns.
    m_ColumnCount = std::max(m_ColumnCount, std::int32_t(row.size()));
    m_Rows.push_back(std::move(row));
    ++m_RowCount;
}

void CTableWidget::Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates)
{
    // Runs while the old row data is still there, before new settings are read. Attributes missing
    // from the node leave the height, title and selection settings as they were.
    Clear();
    const core::CSettingsGroup& tmpl = FindControlTemplate(node, templates, "table_template");
    ReadName(tmpl, "default_back_image", m_DefaultBackImage);
    LoadLinePieces(NameKey(tmpl.GetAttribute("lines_image")));
    if (node.HasAttribute("table_height"))
        m_TableHeight = node.GetAttributeInt("table_height");
    if (node.HasAttribute("has_title"))
        m_HasTitle = IsTrueText(node.GetAttribute("has_title"));
    if (node.HasAttribute("enable_selection"))
        m_SelectionEnabled = IsTrueText(node.GetAttribute("enable_selection"));
    ReadName(node, "selection_back", m_SelectionBackImage);
    // The table's own selection image comes before the template's default.
    if (m_SelectionBackImage.Empty())
        ReadName(tmpl, "default_selection_back", m_SelectionBackImage);

    if (!tmpl.GetAttribute("scroll_template").empty())
    {
        if (m_Scroll)
            RemoveChild(m_Scroll.Get());
        // Created before the size is worked out, so that GetContentSize can include its width. It
        // starts hidden; UpdateScroll turns it on when needed.
        m_Scroll = new CScrollWidget(nullptr, nullptr, nullptr, nullptr, true, "", 0, 0);
        m_Scroll->Load(tmpl, templates);
        m_Scroll->AddFlags(kHiddenAndDisabled);
        m_Scroll->SetButtonStep(kScrollButtonStep);
    }

    const core::CSettingsGroup& rows = node.FindChild("rows");
    for (const core::CSettingsGroup* item = rows.GetFirstChildOrNull(); item != nullptr;
         item = item->GetNextSibling())
    {
        if (item->GetName().Equals(1, NameKey("row")))
            BuildRow(*item, templates);
    }
    // Short rows are filled with cells that have no widgets, so each row has m_ColumnCount
    // entries.
    for (Row& row : m_Rows)
        row.resize(std::size_t(m_ColumnCount));

    const WidgetSize content = GetContentSize();
    SetSize(content.width, content.height);
    if (m_Scroll)
    {
        m_Scroll->SetValue(0);
        m_Scroll->SetAnchors(anchor::Right | anchor::Top | anchor::Bottom);
        m_Scroll->SetPosition(GetSize().width - m_Scroll->GetSize().width, 0);
        m_Scroll->SetSize(0, GetSize().height);
        AddChild(RefPtr<CWidget>(m_Scroll));
        // The lines above stretch the bar over the full height; this moves it back below the title
        // if it shows, and places the rows for a scroll of 0.
        UpdateScroll();
    }
    CWidget::Load(node, templates);
}

// Does nothing without usable pieces, so Draw can ask for every line and corner without checking.
void CTableWidget::DrawPiece(CRenderer& renderer, int index, float x, float y, float width, float height)
{
    if (m_HasPieces)
        m_Pieces[std::size_t(index)].DrawAt(renderer, {x, y, width, height});
}

void CTableWidget::DrawCells(CRenderer& renderer, std::int32_t row) const
{
    for (const Cell& cell : m_Rows[std::size_t(row)])
        ForEachCellWidget(cell, [&renderer](CWidget& widget) { widget.Render(renderer); });
}

// Draws the fixed title first, then the scrolled body, and the frame last. Grid lines and their
// junctions move with the rows, while the frame keeps to the visible height.
void CTableWidget::Draw(CRenderer& renderer)
{
    CWidget::Draw(renderer);
    // Clear empties the rows but not the stored heights; a mismatch means SetSize has not run
    // since, and the indexing below needs one height per row.
    if (m_Rows.empty() || m_RowHeights.size() != m_Rows.size())
        return;
    // All pieces are cut to the same size, so the first gives the line thickness c and d. Without
    // pieces both are 0.
    const PixelRect first = m_Pieces[0].GetSourceRect();
    const float c = m_HasPieces ? float(first.w) : 0.0f;
    const float d = m_HasPieces ? float(first.h) : 0.0f;
    float total = 0.0f;
    for (const float w : m_ColumnWidths)
        total += w;
    const float W = total;
    const float T = SumRows(m_RowCount);
    const float V = VisibleHeight();
    const float S = -ScrollValue();
    std::vector<float> X; // right edge of each column
    // Running sums: widths of 70 and 80 give right edges at 70 and 150.
    for (const float w : m_ColumnWidths)
        X.push_back((X.empty() ? 0.0f : X.back()) + w);
    std::vector<float> Y; // bottom edge of each row
    for (const float h : m_RowHeights)
        Y.push_back((Y.empty() ? 0.0f : Y.back()) + h);
    // Only inner edges count as boundaries, one fewer than the columns; the outer edge belongs to
    // the frame.
    const std::size_t columnBoundaries = m_ColumnWidths.empty() ? 0 : m_ColumnWidths.size() - 1;
    const std::size_t rowBoundaries = m_RowHeights.empty() ? 0 : m_RowHeights.size() - 1;

    const bool titleBlock = m_HasTitle && IsScrolling();
    if (titleBlock)
    {
        DrawCells(renderer, 0);
        DrawPiece(renderer, TopEdge, 0, 0, W, d);
        DrawPiece(renderer, LeftEdge, 0, 0, c, V);
        DrawPiece(renderer, RightEdge, W - c, 0, c, V);
        DrawPiece(renderer, InnerHorizontal, 0, Y[0] - d / 2, W, d);
        for (std::size_t j = 0; j < columnBoundaries; ++j)
        {
            DrawPiece(renderer, InnerVertical, X[j] - c / 2, 0, c, m_RowHeights[0]);
            DrawPiece(renderer, Crossing, X[j] - c / 2, Y[0] - d / 2, c, d);
            // The frame below is clipped to the body; the title's top junctions go here.
            DrawPiece(renderer, TopJunction, X[j] - c / 2, 0, c, d);
        }
        DrawPiece(renderer, LeftJunction, 0, Y[0] - d / 2, c, d);
        DrawPiece(renderer, RightJunction, W - c, Y[0] - d / 2, c, d);
        DrawPiece(renderer, TopLeft, 0, 0, c, d);
        DrawPiece(renderer, TopRight, W - c, 0, c, d);
        renderer.PushState();
        // The clip spans from the title's bottom edge to the visible height, so rows scrolled
        // upwards cannot paint over the title drawn above.
        const FloatPoint body[4] = {{0, Y[0]}, {W, Y[0]}, {W, V}, {0, V}};
        renderer.PushClip(body);
    }
    // Goes from the last row to the first, so an upper row covers a lower one where they overlap.
    // A fixed title is already drawn and is left out.
    for (std::int32_t r = m_RowCount - 1; r >= (titleBlock ? 1 : 0); --r)
        DrawCells(renderer, r);
    // Lines are centred on the row edge: with an edge at 24, a scroll of 30 and d of 8, the line
    // starts at -10.
    for (std::size_t i = 0; i < rowBoundaries; ++i)
        DrawPiece(renderer, InnerHorizontal, 0, S + Y[i] - d / 2, W, d);
    for (std::size_t j = 0; j < columnBoundaries; ++j)
        DrawPiece(renderer, InnerVertical, X[j] - c / 2, S, c, T);
    for (std::size_t i = 0; i < rowBoundaries; ++i)
    {
        // Crossings come after both sets of lines to cover the places where they meet.
        for (std::size_t j = 0; j < columnBoundaries; ++j)
            DrawPiece(renderer, Crossing, X[j] - c / 2, S + Y[i] - d / 2, c, d);
    }
    DrawPiece(renderer, TopEdge, 0, 0, W, d);
    // The frame lies inside the table, so the bottom and right edges are moved in by their own
    // thickness.
    DrawPiece(renderer, BottomEdge, 0, V - d, W, d);
    DrawPiece(renderer, LeftEdge, 0, 0, c, V);
    DrawPiece(renderer, RightEdge, W - c, 0, c, V);
    for (std::size_t j = 0; j < columnBoundaries; ++j)
    {
        DrawPiece(renderer, TopJunction, X[j] - c / 2, 0, c, d);
        DrawPiece(renderer, BottomJunction, X[j] - c / 2, V - d, c, d);
    }
    // These junctions sit on the fixed side edges but follow the scrolled row lines.
    for (std::size_t i = 0; i < rowBoundaries; ++i)
    {
        DrawPiece(renderer, LeftJunction, 0, S + Y[i] - d / 2, c, d);
        DrawPiece(renderer, RightJunction, W - c, S + Y[i] - d / 2, c, d);
    }
    // Corners are drawn last to cover the ends of the edges.
    DrawPiece(renderer, TopLeft, 0, 0, c, d);
    DrawPiece(renderer, TopRight, W - c, 0, c, d);
    DrawPiece(renderer, BottomRight, W - c, V - d, c, d);
    DrawPiece(renderer, BottomLeft, 0, V - d, c, d);
    // Matches the PushState made for the fixed title; without one there is no state to restore.
    if (titleBlock)
        renderer.PopState();
}
} // namespace hx::gui
