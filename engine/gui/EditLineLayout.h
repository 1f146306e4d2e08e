#pragma once

#include <cstdint>
#include <vector>

#include "engine/graphics/TextRender.h"
#include "engine/misc/FloatPoint.h"
#include "engine/misc/IntRect.h"
#include "engine/misc/WideChar.h"

namespace hx::graphics
{
class CFont;
}

namespace hx::gui
{
// The laid-out form of an edit field's one line, kept in step with its text: each character's
// glyph, kerning and advance, and the running widths in front of them, brought up to date only
// from the first changed character on and only as far as a question needs. It answers the three
// questions the field asks on every key (where a character stands, which character lies under a
// point, how wide the text is) with the same answers as the text renderer's full walk over the same
// text, box and flags. A text with a line break or a NUL character is not served (Serves is false)
// and the caller walks it in full. Main thread only; the font is borrowed and must outlive it.
class CEditLineLayout
{
public:
    // Lays out the whole text again (a new text, a new font). A null font serves nothing.
    void Reset(const graphics::CFont* font, const WString& text);
    // The text after count characters were put in at index at.
    void Inserted(const WString& text, std::int32_t at, std::int32_t count);
    // The text after count characters were taken out at index at.
    void Erased(const WString& text, std::int32_t at, std::int32_t count);

    // Whether the layout stands for this text and can answer for it.
    bool Serves(const WString& text) const;

    // As CTextRender::GetCharPosition, CTextRender::HitTest (never exact) and
    // CTextRender::MeasureText over the served text; false where they would be.
    bool GetCharPosition(const IntRect& box, std::uint32_t flags, std::int32_t index, IntRect& rect);
    bool HitTest(const IntRect& box, std::uint32_t flags, FloatPoint point, std::int32_t& index,
                 bool& beforeMiddle, bool& upperHalf);
    bool MeasureText(std::uint32_t flags, graphics::TextSize& size) const;

private:
    struct Cell
    {
        std::int32_t kerning = 0;
        std::int32_t advance = 0;
        bool glyph = false;
        bool lineBreak = false; // a newline or a NUL: the line is not one this layout serves
    };

    Cell Measure(const WString& text, std::int32_t index) const;
    std::int64_t Contribution(const Cell& cell) const;
    // Recomputes cells [from, to) of the present text, keeping the total in step.
    void Remeasure(const WString& text, std::int32_t from, std::int32_t to);
    std::int64_t RunningWidth(std::int32_t index);
    std::int32_t LineWidth() const;
    std::int32_t LineX(const IntRect& box, std::uint32_t flags) const;
    std::int32_t LineY(const IntRect& box, std::uint32_t flags) const;

    const graphics::CFont* m_Font = nullptr;
    std::vector<Cell> m_Cells;
    // m_Running[i] is the width in front of character i; entries [0, m_ValidRunning) are current.
    std::vector<std::int64_t> m_Running{0};
    std::int32_t m_ValidRunning = 1;
    std::int64_t m_Total = 0;
    std::int32_t m_LineBreaks = 0;
};
} // namespace hx::gui
