// The table: column widths from preferred sizes and flex shares, the visible height, the title row
// that stays while the body scrolls, row selection and double clicks (never through the title),
// and the pieces cut from the lines image.

#include "engine/gui/TableWidget.h"

#include "engine/gui/ImageWidget.h"
#include "engine/gui/ScrollWidget.h"
#include "engine/gui/WidgetFactory.h"
#include "tests/engine/gui/ControlWorld.h"

namespace hx::test
{
namespace
{
using gui::CTableWidget;

// Template "t" has a selection background but no scroll template, while "scrolled" is the other
// way round, so a test picks by name whether a bar or a selection image exists. Their lines images
// differ in width as well, which decides whether line pieces can be cut.
const char* const kTemplates =
    "<table_template id=\"t\" default_back_image=\"tile30\" default_selection_back=\"box24\" "
    "lines_image=\"strip4\"/>"
    "<table_template id=\"scrolled\" default_back_image=\"tile30\" scroll_template=\"bar\" "
    "lines_image=\"tile30\"/>"
    "<scroll_template id=\"bar\" thumb_image=\"strip4\" back_image=\"box24\" top_image=\"strip4\" "
    "bottom_image=\"strip4\"/>";

// A flex of 0 makes the column fixed at its preferred width; a positive flex is its weight when
// spare width is shared out.
std::string Cell(int width, int height, int flex = 0)
{
    return "<cell width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" flex=\"" +
           std::to_string(flex) + "\"/>";
}

// The cells carry no flex, so a table built from these rows is columns x width wide, 2 x 40 = 80
// by default, plus a bar if one shows.
std::string Rows(int count, int height, int columns = 2, int width = 40)
{
    std::string out = "<rows>";
    for (int r = 0; r < count; ++r)
    {
        out += "<row>";
        for (int c = 0; c < columns; ++c)
            out += Cell(width, height);
        out += "</row>";
    }
    return out + "</rows>";
}

// Tables are placed at (100, 50), so a test adds that offset to reach a point inside: Click(105,
// 50 + 15) lands at (5, 15) of the table.
class Table : public ControlFixture
{
protected:
    // The parsed description is kept in m_Xml and replaced by the next Load. The local RefPtr ends
    // with this method, so the raw pointer returned stays valid through the reference held where
    // Add put the table.
    CTableWidget* Load(const std::string& attributes, const std::string& rows, const char* tmpl = "t")
    {
        m_Xml = std::make_unique<GuiXml>("<table_widget id=\"table\" table_template=\"" + std::string(tmpl) +
                                             "\" " + attributes + ">" + rows + "</table_widget>",
                                         kTemplates);
        RefPtr<CTableWidget> table = new CTableWidget();
        table->Load(m_Xml->Element(), m_Xml->Templates());
        return Add(table, 100, 50);
    }
    void DoubleClick(int x, int y) { m_Holder.OnDoubleClick({x, y}, 0); }

    std::unique_ptr<GuiXml> m_Xml;
};

TEST_F(Table, FlexibleColumnsShareWhatTheFixedOnesLeave)
{
    // At width 400 the fixed column keeps 100 and the other 300 is split 1 : 2 into 100 and 200.
    // The preferred 10 of the flexible columns plays no part here, and the third column starts at
    // 100 + 200 = 300.
    CTableWidget* table =
        Load("", "<rows><row>" + Cell(10, 20, 1) + Cell(10, 20, 2) + Cell(100, 20) + "</row></rows>");
    table->SetSize(400, 20);
    const std::vector<float> want = {100, 200, 100};
    EXPECT_EQ(table->GetColumnWidths(), want);
    EXPECT_FLOAT_EQ(table->GetCell(0, 1).content->GetSize().width, 200);
    EXPECT_FLOAT_EQ(table->GetCell(0, 2).background->GetLocalPosition().x, 300);
}

TEST_F(Table, ContentWidthGivesEveryFlexibleColumnItsPreferredWidth)
{
    // With a flex total of 4, a width of 200 gives the columns 50 and 150. Anything narrower would
    // push the first below its preferred 50, while the second alone would be content with about
    // 67.
    CTableWidget* table = Load("", "<rows><row>" + Cell(50, 10, 1) + Cell(50, 10, 3) + "</row></rows>");
    EXPECT_FLOAT_EQ(table->GetContentSize().width, 200) << "max(50 x 4 / 1, 50 x 4 / 3)";
}

TEST_F(Table, ShortRowsArePaddedWithEmptyCells)
{
    // The second row has one cell against two in the first, and the unknown <other/> element must
    // not count as a row. Column widths 30 + 20 and row heights 10 + 15 give the size of 50 x 25.
    CTableWidget* table = Load("", "<rows><row>" + Cell(30, 10) + Cell(20, 10) + "</row><row>" +
                                       Cell(30, 15) + "</row><other/></rows>");
    EXPECT_EQ(table->GetRowCount(), 2);
    EXPECT_EQ(table->GetColumnCount(), 2);
    EXPECT_FALSE(table->GetCell(1, 1).content);
    EXPECT_FALSE(table->GetCell(1, 1).background);
    EXPECT_EQ(table->GetSize(), (gui::WidgetSize{50, 25}));
    EXPECT_FLOAT_EQ(table->GetCell(1, 0).content->GetLocalPosition().y, 10);
}

TEST_F(Table, TitleStaysWhileTheBodyScrolls)
{
    // The height of 3 counts rows including the title, so 3 x 20 = 60 is visible and 40 of that is
    // left for the body.
    CTableWidget* table = Load("table_height=\"3\" has_title=\"true\"", Rows(10, 20), "scrolled");
    gui::CScrollWidget* bar = table->GetScrollBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetFlags() & gui::widget_flags::Disabled, 0u);
    // The bar measures the body alone: nine rows of 20 make the maximum of 180, and the two body
    // rows in view make the page of 40.
    EXPECT_FLOAT_EQ(bar->GetMaxValue(), 180);
    EXPECT_FLOAT_EQ(bar->GetPageSize(), 40);
    EXPECT_FLOAT_EQ(bar->GetWheelFactor(), 8);
    EXPECT_FLOAT_EQ(bar->GetButtonStep(), 35);
    EXPECT_FLOAT_EQ(table->GetSize().height, 60);
    EXPECT_FLOAT_EQ(bar->GetLocalPosition().y, 20) << "the bar starts below the title";
    // The bar's width comes from its own images, so it is read back here instead of being written
    // as a number.
    const float barWidth = bar->GetSize().width;
    EXPECT_FLOAT_EQ(table->GetSize().width, 80 + barWidth);
    EXPECT_FLOAT_EQ(bar->GetLocalPosition().x, 80) << "the columns stay clear of the bar";
    EXPECT_EQ(table->GetCell(0, 0).content->GetLayer(), -1);

    // Scrolling by 30 moves row 1 from 20 to -10 and row 3 from 60 to 30, while the title in row 0
    // stays at 0.
    bar->SetValue(30);
    EXPECT_FLOAT_EQ(table->GetCell(0, 0).content->GetLocalPosition().y, 0);
    EXPECT_FLOAT_EQ(table->GetCell(1, 0).content->GetLocalPosition().y, -10);
    EXPECT_FLOAT_EQ(table->GetCell(3, 1).background->GetLocalPosition().y, 30);
}

TEST_F(Table, WithoutAPartialHeightAllRowsShowAndNothingScrolls)
{
    // Neither 0 nor the full row count asks for a partial view. The bar object is still made from
    // the template but stays hidden, and the ten rows of 20 stand unscrolled, the last at 9 x 20 =
    // 180.
    for (const char* attribute : {"table_height=\"0\"", "table_height=\"10\""})
    {
        CTableWidget* table = Load(attribute, Rows(10, 20), "scrolled");
        ASSERT_NE(table->GetScrollBar(), nullptr);
        EXPECT_NE(table->GetScrollBar()->GetFlags() & gui::widget_flags::Hidden, 0u) << attribute;
        EXPECT_FLOAT_EQ(table->GetSize().height, 200) << attribute;
        EXPECT_FLOAT_EQ(table->GetCell(9, 0).content->GetLocalPosition().y, 180) << attribute;
    }
}

TEST_F(Table, ClicksSelectBodyRowsOnce)
{
    CTableWidget* table = Load("enable_selection=\"true\" has_title=\"true\"", Rows(4, 10));
    // Rows are 10 high, so y 15 in the table falls in row 1, the first body row below the title.
    Click(105, 50 + 15);
    EXPECT_EQ(table->GetSelectedRow(), 1);
    EXPECT_EQ(m_Window->Names(), std::vector<std::string>{"row_selected"});
    const CImage* selection = table->GetCell(1, 0).background->GetSprite().GetImage();
    // Row 2 is not selected, so its image serves as the reference for an ordinary background, both
    // now and after row 1 loses the selection.
    const CImage* own = table->GetCell(2, 0).background->GetSprite().GetImage();
    ASSERT_NE(selection, nullptr);
    EXPECT_NE(selection, own) << "the selected row shows the selection background";

    // This is x 45 in the table, the second column, so it also shows that the selection belongs to
    // the row and not to the cell.
    Click(145, 50 + 15);
    EXPECT_EQ(m_Window->Names().size(), 1u) << "the selected row again sends nothing";
    Click(105, 50 + 5);
    EXPECT_EQ(table->GetSelectedRow(), 1) << "the title row is never selected";
    Click(105, 50 + 35);
    EXPECT_EQ(table->GetSelectedRow(), 3);
    EXPECT_EQ(table->GetCell(1, 0).background->GetSprite().GetImage(), own)
        << "the old row gets its own back";
}

TEST_F(Table, SelectionNeedsToBeEnabled)
{
    // The attribute enable_selection is left out, so the click changes no row and raises no event.
    // The selected row keeps -1, the value for none.
    CTableWidget* table = Load("", Rows(3, 10));
    Click(105, 50 + 15);
    EXPECT_EQ(table->GetSelectedRow(), -1);
    EXPECT_TRUE(m_Window->raised.empty());
}

TEST_F(Table, DoubleClicksReportBodyRowsOnly)
{
    // Selection is not enabled here: double clicks are reported without it. The second one at y 25
    // falls in row 2.
    Load("has_title=\"true\"", Rows(3, 10));
    DoubleClick(105, 50 + 5);
    EXPECT_TRUE(m_Window->raised.empty()) << "the title row";
    DoubleClick(105, 50 + 25);
    EXPECT_EQ(m_Window->Names(), std::vector<std::string>{"table_double_click"});
}

TEST_F(Table, RowsScrolledUnderTheTitleTakeNoClicks)
{
    CTableWidget* table =
        Load("table_height=\"3\" has_title=\"true\" enable_selection=\"true\"", Rows(10, 20), "scrolled");
    table->GetScrollBar()->SetValue(20); // row 1 now lies under the title, row 2 at 20..40
    // Events left over from moving the bar are dropped, so the empty check below speaks for the
    // clicks alone.
    m_Window->raised.clear();
    // At y 10 both the title and the scrolled row 1 cover the point. Testing the rows before the
    // title would wrongly select row 1 here.
    Click(105, 50 + 10);
    EXPECT_EQ(table->GetSelectedRow(), -1);
    DoubleClick(105, 50 + 10);
    EXPECT_TRUE(m_Window->raised.empty());
    Click(105, 50 + 30);
    EXPECT_EQ(table->GetSelectedRow(), 2);
}

TEST_F(Table, LinePiecesAreCutFromFifteenCells)
{
    CTableWidget* table = Load("", Rows(1, 10));
    ASSERT_TRUE(table->HasLinePieces());
    for (int n = 0; n < CTableWidget::kLinePieces; ++n)
    {
        // Each 3 pixel cell gives up one pixel on either side, which leaves its middle pixel:
        // piece 0 is at x 1 and piece 14 at x 43. Cells of 2 pixels, as in the 30 wide image, have
        // nothing left after that.
        const PixelRect piece = table->GetLinePiece(n).GetSourceRect();
        EXPECT_EQ(piece.x, 1 + n * 3) << n; // 48 / 15 = 3 per cell
        EXPECT_EQ(piece.w, 1) << n;
        EXPECT_EQ(piece.h, 8) << n;
    }
    EXPECT_FALSE(Load("", Rows(1, 10), "scrolled")->HasLinePieces()) << "30 / 15 leaves no pixels";
}

TEST_F(Table, LoadingAgainReplacesEveryRow)
{
    CTableWidget* table = Load("enable_selection=\"true\"", Rows(3, 10));
    // Row 2 will not exist after the reload, so a selection kept from before would point past the
    // single new row.
    table->SelectRow(2);
    GuiXml again("<table_widget table_template=\"t\">" + Rows(1, 10, 3) + "</table_widget>", kTemplates);
    table->Load(again.Element(), again.Templates());
    EXPECT_EQ(table->GetRowCount(), 1);
    EXPECT_EQ(table->GetColumnCount(), 3);
    EXPECT_EQ(table->GetSelectedRow(), -1);
    // The children are counted after an update. Three cells with a content and a background each
    // make the 6.
    m_Holder.Update();
    EXPECT_EQ(table->GetChildren().size(), 6u) << "the old cells are gone";
}

class TableDraw : public ControlDrawFixture
{
};

// The strip4 lines image cuts into 1 x 8 pieces: 0 to 3 red, 4 to 7 green, 8 to 11 blue, 12 to 14
// yellow, so the corners are red and the top edge blue.
TEST_F(TableDraw, TitleBlockKeepsItsTopCornersAndTheBodyIsClipped)
{
    // The description adds its own "grid" template to kTemplates because it refers to the "bar"
    // scroll template there. Two columns of 20 leave 24 of the 64 width to the bar, and three
    // visible rows of 10 make the height of 30.
    GuiXml xml("<table_widget table_template=\"grid\" table_height=\"3\" has_title=\"true\">" +
                   Rows(6, 10, 2, 20) + "</table_widget>",
               std::string(kTemplates) +
                   "<table_template id=\"grid\" default_back_image=\"tile30\" lines_image=\"strip4\" "
                   "scroll_template=\"bar\"/>");
    RefPtr<CTableWidget> table = new CTableWidget();
    table->Load(xml.Element(), xml.Templates());
    Add(table, 0, 0);
    ASSERT_EQ(table->GetSize(), (gui::WidgetSize{64, 30}));
    Frame();
    EXPECT_EQ(At(0, 4), kRed) << "top-left corner over the title";
    // The columns cover x 0 to 39, so this is their last pixel, not the right edge of the whole
    // table, which includes the bar.
    EXPECT_EQ(At(39, 4), kRed) << "top-right corner at the last column's edge";
    EXPECT_EQ(At(10, 4), kBlue) << "top edge";
    // Without clipping, row 4 would cover y 40 to 49 and paint this pixel.
    EXPECT_EQ(At(10, 40), 0xFF000000u) << "nothing below the visible rows";
}

TEST(TableFactory, TableKindIsRegistered)
{
    gui::RegisterWidgetTypes();
    // The widget is created but never loaded, so the clip flag checked below has to come from
    // construction and not from a template.
    RefPtr<gui::CWidget> made(gui::CWidgetFactory::Instance().Create(NameKey("table_widget")));
    auto* table = dynamic_cast<CTableWidget*>(made.Get());
    ASSERT_NE(table, nullptr);
    EXPECT_NE(table->GetFlags() & gui::widget_flags::Clip, 0u);
}
} // namespace
} // namespace hx::test
