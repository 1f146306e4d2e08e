/*
 * Keeps one measured cell per character, a running total of their widths and a count of line
 * breaks, so that one edit costs a few cell measurements instead of a walk over the whole text.
 * Reset, Inserted and Erased bring the cells in step with a text that has already changed. The
 * prefix widths are only cut back there and are filled again by RunningWidth when a position or a
 * hit test asks for them. The query methods work from these numbers and the font's metrics, and
 * expect the caller to have checked Serves first.
 */
#include "engine/gui/EditLineLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/Font.h"

namespace hx::gui
{
namespace
{
constexpr WChar kNewline = 10;

bool Normalise(std::uint32_t& flags)
{
    // Only the adjusted flags matter here; the empty string and the length merely satisfy the
    // call. A false result makes the query methods give up.
    std::uint32_t length = 0;
    return graphics::CTextRender::CheckArguments(u"", flags, length);
}
} // namespace

CEditLineLayout::Cell CEditLineLayout::Measure(const WString& text, std::int32_t index) const
{
    Cell cell;
    const WChar c = text[std::size_t(index)];
    cell.lineBreak = c == kNewline || c == 0;
    // The first character has no neighbour, so 0 is passed as the preceding one. A cell depends on
    // its own character and the one before it, which is why an edit disturbs at most one cell
    // beyond the changed range.
    const std::uint32_t preceding = index > 0 ? text[std::size_t(index - 1)] : 0u;
    if (const graphics::FontGlyph* glyph = m_Font->GetShownGlyph(c, preceding))
    {
        cell.glyph = true;
        cell.kerning = m_Font->GetKerning(*glyph, preceding);
        cell.advance = glyph->advance;
    }
    return cell;
}

std::int64_t CEditLineLayout::Contribution(const Cell& cell) const
{
    // A character without a glyph takes no room at all, not even the symbol gap. With kerning -1,
    // advance 8 and gap 1 a cell adds 8.
    return cell.glyph ? std::int64_t(cell.kerning) + cell.advance + m_Font->GetSymbolGap() : 0;
}

void CEditLineLayout::Remeasure(const WString& text, std::int32_t from, std::int32_t to)
{
    // Callers may pass an end one past the last cell, as an edit at the end of the text does; it
    // is cut here.
    to = std::min(to, std::int32_t(m_Cells.size()));
    for (std::int32_t i = std::max(from, 0); i < to; ++i)
    {
        Cell& cell = m_Cells[std::size_t(i)];
        // The old cell's share is taken out before it is overwritten and the new one added after.
        // A fresh default cell contributes 0, so newly added cells can go through the same path.
        m_Total -= Contribution(cell);
        m_LineBreaks -= cell.lineBreak ? 1 : 0;
        cell = Measure(text, i);
        m_Total += Contribution(cell);
        m_LineBreaks += cell.lineBreak ? 1 : 0;
    }
}

void CEditLineLayout::Reset(const graphics::CFont* font, const WString& text)
{
    m_Font = font;
    m_Cells.assign(font != nullptr ? text.size() : 0, Cell{});
    m_Total = 0;
    m_LineBreaks = 0;
    // There is one more entry than there are cells, the last being the width of the whole line.
    // Entry 0 is 0 for any text, so one entry is valid from the start.
    m_Running.assign(m_Cells.size() + 1, 0);
    m_ValidRunning = 1;
    if (m_Font != nullptr)
        Remeasure(text, 0, std::int32_t(text.size()));
}

void CEditLineLayout::Inserted(const WString& text, std::int32_t at, std::int32_t count)
{
    // A call that does not fit the present cells falls back to a full layout, which is correct for
    // any text.
    if (m_Font == nullptr || count <= 0 || at < 0 || std::size_t(at) > m_Cells.size())
    {
        Reset(m_Font, text);
        return;
    }
    m_Cells.insert(m_Cells.begin() + at, std::size_t(count), Cell{});
    // The character that now follows the new ones kerns against another neighbour.
    Remeasure(text, at, at + count + 1);
    m_Running.resize(m_Cells.size() + 1);
    // Entry i depends only on cells before i, so entries 0 to at survive the edit. Inserting at 3
    // with 10 valid entries leaves 4 of them, 0 to 3.
    m_ValidRunning = std::min(m_ValidRunning, at + 1);
}

void CEditLineLayout::Erased(const WString& text, std::int32_t at, std::int32_t count)
{
    if (m_Font == nullptr || count <= 0 || at < 0 || std::size_t(at) + std::size_t(count) > m_Cells.size())
    {
        Reset(m_Font, text);
        return;
    }
    // The cells that go away must leave the total and the break count while they still exist.
    for (std::int32_t i = at; i < at + count; ++i)
    {
        const Cell& cell = m_Cells[std::size_t(i)];
        m_Total -= Contribution(cell);
        m_LineBreaks -= cell.lineBreak ? 1 : 0;
    }
    m_Cells.erase(m_Cells.begin() + at, m_Cells.begin() + at + count);
    // The character that moved up to this index has a new left neighbour and may kern differently.
    // When the end of the text was removed there is no such cell and nothing is measured.
    Remeasure(text, at, at + 1);
    m_Running.resize(m_Cells.size() + 1);
    m_ValidRunning = std::min(m_ValidRunning, at + 1);
}

bool CEditLineLayout::Serves(const WString& text) const
{
    // Only the lengths are compared, not the characters, so each change of the text has to be
    // reported through Reset, Inserted or Erased.
    return m_Font != nullptr && m_LineBreaks == 0 && m_Cells.size() == text.size();
}

std::int64_t CEditLineLayout::RunningWidth(std::int32_t index)
{
    // Extends the valid prefix just as far as index and leaves the rest for later. The index may
    // be the number of cells, which gives the full width.
    for (; m_ValidRunning <= index; ++m_ValidRunning)
    {
        const std::size_t i = std::size_t(m_ValidRunning);
        m_Running[i] = m_Running[i - 1] + Contribution(m_Cells[i - 1]);
    }
    return m_Running[std::size_t(index)];
}

std::int32_t CEditLineLayout::LineWidth() const
{
    // The walk sums in 32 bits and shows a negative sum (strong negative kerning) as 0.
    const auto width = std::int32_t(m_Total);
    return width < 0 ? 0 : width;
}

std::int32_t CEditLineLayout::LineX(const IntRect& box, std::uint32_t flags) const
{
    std::int32_t x = 0;
    if (flags & graphics::kTextCenter)
        x = (box.width - LineWidth()) / 2;
    else if (flags & graphics::kTextRight)
        x = box.width - LineWidth();
    // A line wider than its box starts at the left edge instead of at a negative offset. A 41 wide
    // line centred in 100 starts at 59 / 2 = 29.
    return x < 0 ? 0 : x;
}

std::int32_t CEditLineLayout::LineY(const IntRect& box, std::uint32_t flags) const
{
    if ((flags & (graphics::kTextVCenter | graphics::kTextBottom)) == 0)
        return 0;
    const bool trim = (flags & graphics::kTextTrimFirstLine) != 0;
    const std::int64_t total =
        std::int64_t(m_Font->GetLineGap() + m_Font->GetPixelHeight()) - (trim ? m_Font->GetDescent() : 0);
    const std::int64_t top = (flags & graphics::kTextVCenter) ? (box.height - total) / 2 : box.height - total;
    return top < 0 ? 0 : std::int32_t(top);
}

bool CEditLineLayout::GetCharPosition(const IntRect& box, std::uint32_t flags, std::int32_t index, IntRect& rect)
{
    if (m_Font == nullptr || !Normalise(flags))
        return false;
    const auto length = std::int32_t(m_Cells.size());
    if (length == 0)
    {
        // An empty text succeeds with an empty rectangle at the box's corner, whatever the index.
        rect = {box.x, box.y, 0, 0};
        return true;
    }
    if (index >= length)
        return false;
    // The first character at or after index that has a glyph, as the walk finds it.
    std::int32_t found = std::max(index, 0);
    while (found < length && !m_Cells[std::size_t(found)].glyph)
        ++found;
    rect = {};
    if (found == length)
        return false;
    const Cell& cell = m_Cells[std::size_t(found)];
    const bool trim = (flags & graphics::kTextTrimFirstLine) != 0;
    // The running width ends before this character's own kerning, which is added to get the
    // glyph's left edge.
    const auto x = std::int32_t(LineX(box, flags) + RunningWidth(found) + cell.kerning);
    rect = {box.x + x, box.y + LineY(box, flags), cell.advance,
            trim ? m_Font->GetBaseline() : m_Font->GetPixelHeight()};
    return rect.x != 0 || rect.y != 0 || rect.width != 0 || rect.height != 0;
}

bool CEditLineLayout::HitTest(const IntRect& box, std::uint32_t flags, FloatPoint point, std::int32_t& index,
                              bool& beforeMiddle, bool& upperHalf)
{
    index = -1;
    beforeMiddle = false;
    upperHalf = false;
    if (m_Font == nullptr || !Normalise(flags))
        return false;
    // From here on the method returns true even when nothing is hit; the caller has to look at
    // index, which stays -1 in that case.
    const auto length = std::int32_t(m_Cells.size());
    if (length == 0)
        return true;
    const bool trim = (flags & graphics::kTextTrimFirstLine) != 0;
    const float lineHeight = float(m_Font->GetLineHeight());
    const float height = trim ? lineHeight - float(m_Font->GetDescent()) : lineHeight;
    // The point is relative to the box's corner, so unlike in GetCharPosition box.x and box.y are
    // not added.
    const float top = float(LineY(box, flags));
    // Above or below the one line no glyph is near enough: the walk finds none.
    if (!(point.y >= top && point.y <= top + height))
        return true;
    const bool upper = point.y < top + height / 2.0f;
    const std::int32_t lineX = LineX(box, flags);
    // Fills all prefix widths once, so the loop can read m_Running directly.
    RunningWidth(length);
    float best = 1000000.0f;
    for (std::int32_t i = 0; i < length; ++i)
    {
        const Cell& cell = m_Cells[std::size_t(i)];
        if (!cell.glyph)
            continue;
        const auto x = std::int32_t(lineX + m_Running[std::size_t(i)] + cell.kerning);
        const float left = float(x);
        const bool before = point.x < float(x + cell.advance / 2);
        // A point inside a glyph ends the search at once, while one in a gap or beyond the line
        // goes to the glyph whose middle is nearest. For a glyph at 10 with advance 7 the middle
        // is 10 + 3 = 13, and x = 12 counts as before it.
        if (point.x >= left && point.x <= left + float(cell.advance))
        {
            index = i;
            beforeMiddle = before;
            upperHalf = upper;
            return true;
        }
        const float distance = std::fabs(point.x - float(cell.advance / 2) - left);
        if (distance < best)
        {
            best = distance;
            index = i;
            beforeMiddle = before;
            upperHalf = upper;
        }
    }
    return true;
}

bool CEditLineLayout::MeasureText(std::uint32_t flags, graphics::TextSize& size) const
{
    // The measuring flag has to be set before the flags are checked, since the check may adjust
    // them.
    flags |= graphics::kTextMeasure;
    if (m_Font == nullptr || !Normalise(flags))
        return false;
    size = {};
    if (m_Cells.empty())
        return true;
    const bool trim = (flags & graphics::kTextTrimFirstLine) != 0;
    const float lineHeight = float(m_Font->GetLineHeight());
    size.w = LineWidth();
    size.h = std::int32_t(trim ? lineHeight - float(m_Font->GetDescent()) : lineHeight);
    return true;
}
} // namespace hx::gui
