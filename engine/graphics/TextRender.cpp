/*
 * Lays a text out line by line and passes lines and characters to the modules an operation
 * registers, so drawing, measuring, locating a character and hit testing share the same breaking
 * and placing rules. An operation calls Prepare, which validates the arguments and refills
 * m_State, then registers its modules with Use and runs Walk. WalkLines measures a line, announces
 * it, and has WalkLine visit its characters. State and modules are members reused between calls,
 * so a module must not start another operation on the same object during a walk.
 */
#include "engine/graphics/TextRender.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace hx::graphics
{
namespace
{
constexpr std::uint32_t kHorizontalBits = kTextLeft | kTextCenter | kTextRight | kTextJustify;
constexpr std::uint32_t kVerticalBits = kTextTop | kTextVCenter | kTextBottom;
constexpr std::uint32_t kAlignmentBits = 0xFE0;

// A newline is always visited, even in a table that lacks its generated glyph.
const FontGlyph kNewlineGlyph{kNewlineCode, 0, 0, 0, 0, 0, 0, 0.0f, 0.0f, 0.0f, 0.0f, 0, 0};

bool IsWhiteSpace(WChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f';
}

// Positions in a walk stay within this range, where floats are still exact: a font's metrics are
// limited, but a long text can pile up lines and glyphs without end.
constexpr std::int64_t kPositionLimit = std::int64_t(1) << 24;

std::int32_t Limited(std::int64_t position)
{
    return std::int32_t(std::clamp(position, -kPositionLimit, kPositionLimit));
}

std::int32_t TextLength(const WChar* text, std::int32_t limit)
{
    std::int32_t length = 0;
    while (length < limit && text[length] != 0)
        ++length;
    return length;
}
} // namespace

bool CTextRender::CheckArguments(const WChar* text, std::uint32_t& flags, std::uint32_t& length)
{
    if (text == nullptr)
    {
        CLog::Instance().Write("graphics", kLogError, "CTextRender::RenderText - invalid string pointer");
        return false;
    }
    // Must come before measuring drops the alignment bits: a centred text then keeps its trimmed
    // first line and is measured with the shorter height it is drawn with.
    if (flags & kTextVCenter)
        flags |= kTextTrimFirstLine;
    // Conflicting alignments cannot refuse a measure, since both groups are empty after this and
    // fall back to left and top.
    if (flags & kTextMeasure)
        flags &= ~kAlignmentBits;
    const int horizontal = std::popcount(flags & kHorizontalBits);
    if (horizontal > 1)
    {
        CLog::Instance().Write("graphics", kLogWarning, "Invalid horizontal text alignment");
        return false;
    }
    if (horizontal == 0)
        flags |= kTextLeft;
    const int vertical = std::popcount(flags & kVerticalBits);
    if (vertical > 1)
    {
        CLog::Instance().Write("graphics", kLogWarning, "Invalid vertical text alignment");
        return false;
    }
    if (vertical == 0)
        flags |= kTextTop;
    if ((flags & kTextWordWrap) && (flags & (kTextNoWrap | kTextNoWrapAlt)))
    {
        CLog::Instance().Write("graphics", kLogWarning, "Invalid text wrapping flags");
        return false;
    }
    // The wrap conflict is tested first, so word wrap together with no-wrap is refused for a
    // measure too; word wrap alone is replaced here.
    if (flags & kTextMeasure)
    {
        flags &= ~std::uint32_t(kTextWordWrap);
        flags |= kTextNoWrap;
    }
    // A length past the terminator (a caller's stale count) stops at the terminator instead of
    // reading beyond the text.
    const std::int32_t limit = length == 0 || length > std::uint32_t(std::numeric_limits<std::int32_t>::max())
                                   ? std::numeric_limits<std::int32_t>::max()
                                   : std::int32_t(length);
    length = std::uint32_t(TextLength(text, limit));
    return true;
}

// Adds up kerning, advance and symbol gap. WalkLine must move by the same amounts, or centred and
// right-aligned lines would be placed by a width they do not have.
CTextRender::LineMeasure CTextRender::MeasureLine(std::int32_t start, std::int32_t end, bool wrap) const
{
    const CFont& font = *m_State.font;
    const WChar* text = m_State.text;
    std::int64_t width = 0;
    std::int32_t spaces = 0;
    std::uint32_t preceding = 0;
    for (std::int32_t i = start; i < end; ++i)
    {
        const WChar c = text[i];
        // The newline counts in the length so that the next line starts after it, but adds no
        // width. endOfText is false even when it is the last character, so the line count in
        // WalkLines then includes one more, empty line.
        if (c == u'\n')
            return {i - start + 1, Limited(std::max<std::int64_t>(width, 0)), spaces + 1, false};
        if (const FontGlyph* glyph = font.GetShownGlyph(c, preceding))
        {
            width =
                std::min(width + font.GetKerning(*glyph, preceding) + glyph->advance + font.GetSymbolGap(),
                         kPositionLimit);
            if (IsWhiteSpace(c))
                ++spaces;
            // Reaching the width exactly already wraps. With advances of 10, no gap or kerning and
            // a box of 40, "ab cd" reaches 40 at 'c' and breaks at the space: length 3 with the
            // space, width 20.
            if (wrap && width >= m_State.box.width)
            {
                // With no space to break at, the character that reached the width stays on this
                // line. A line thus takes at least one character, and the walk moves on even in a
                // box of zero width.
                std::int32_t breakAt = i;
                bool atSpace = false;
                for (std::int32_t j = i; j > start; --j)
                {
                    if (IsWhiteSpace(text[j]))
                    {
                        breakAt = j;
                        atSpace = true;
                        break;
                    }
                }
                // The break space belongs to this line but is not measured; the word count is the
                // line's own, so that justify spreads the spare width over the gaps between them.
                LineMeasure line = MeasureLine(start, atSpace ? breakAt : breakAt + 1, false);
                if (atSpace)
                    line.length += 1;
                // A break at the very end leaves no empty line behind it.
                line.endOfText = start + line.length >= m_State.length;
                return line;
            }
        }
        preceding = c;
    }
    return {end - start, Limited(std::max<std::int64_t>(width, 0)), spaces + 1, true};
}

// Registration order is call order. The array holds four modules, as many as RenderText can
// register; a further one is dropped without notice, so the array must grow with a new module.
void CTextRender::Use(WalkModule& module)
{
    if (m_ModuleCount < std::int32_t(m_Modules.size()))
        m_Modules[std::size_t(m_ModuleCount++)] = &module;
}

bool CTextRender::Prepare(const CFont& font, const WChar* text, const IntRect& box, std::uint32_t flags,
                          std::uint32_t length)
{
    // Dropping the previous operation's modules here is why Use must follow Prepare.
    m_ModuleCount = 0;
    if (!CheckArguments(text, flags, length))
        return false;
    m_State = TextWalkState{};
    m_State.font = &font;
    m_State.text = text;
    m_State.length = length > std::uint32_t(std::numeric_limits<std::int32_t>::max())
                         ? std::numeric_limits<std::int32_t>::max()
                         : std::int32_t(length);
    m_State.box = box;
    m_State.flags = flags;
    return true;
}

// Kerning moves x before a visit, advance and gap after it, so a visit holds where the glyph
// begins. A module's false stops at once, and the modules after it do not see that character.
bool CTextRender::WalkLine(const LineMeasure& measure, std::int32_t start, std::int32_t y, std::int32_t lineX,
                           std::int32_t extra)
{
    std::int64_t x = lineX;
    const CFont& font = *m_State.font;
    const bool justify = (m_State.flags & kTextJustify) != 0;
    std::uint32_t preceding = 0;
    for (std::int32_t i = start; i < start + measure.length; ++i)
    {
        const WChar c = m_State.text[i];
        GlyphVisit visit;
        visit.code = c;
        visit.index = i;
        visit.y = y;
        if (c == u'\n')
        {
            const FontGlyph* glyph = font.FindGlyph(c);
            visit.x = std::int32_t(x);
            visit.glyph = glyph != nullptr ? glyph : &kNewlineGlyph;
            for (std::int32_t m = 0; m < m_ModuleCount; ++m)
                if (!m_Modules[std::size_t(m)]->Glyph(m_State, visit))
                    return false;
        }
        else if (const FontGlyph* glyph = font.GetShownGlyph(c, preceding))
        {
            x = Limited(x + font.GetKerning(*glyph, preceding));
            visit.x = std::int32_t(x);
            visit.glyph = glyph;
            for (std::int32_t m = 0; m < m_ModuleCount; ++m)
                if (!m_Modules[std::size_t(m)]->Glyph(m_State, visit))
                    return false;
            x = Limited(x + glyph->advance + font.GetSymbolGap());
        }
        // Added after the space, so it widens the gap to the next word. The break space of a
        // wrapped line gets it too, but nothing follows there.
        if (justify && c != u'\n' && IsWhiteSpace(c))
            x = Limited(x + extra);
        preceding = c;
    }
    return true;
}

bool CTextRender::WalkLines()
{
    const CFont& font = *m_State.font;
    const std::uint32_t flags = m_State.flags;
    const bool wrap = (flags & kTextWordWrap) != 0;
    const bool trim = (flags & kTextTrimFirstLine) != 0;
    const std::int64_t pitch = std::int64_t(font.GetLineGap()) + font.GetPixelHeight();
    std::int64_t y = 0;
    // Centred and bottom text need the line count before the first line can be placed, so the text
    // is measured once in advance with the same wrap setting.
    if (flags & (kTextVCenter | kTextBottom))
    {
        std::int32_t count = 0;
        for (std::int32_t pos = 0;;)
        {
            const LineMeasure measure = MeasureLine(pos, m_State.length, wrap);
            ++count;
            pos += measure.length;
            if (measure.endOfText)
                break;
        }
        // Three lines at a pitch of 20 with a descent of 4 trimmed make 56; centred in a box 100
        // high they start at 22. Untrimmed they make 60 and start at 40 when aligned to the
        // bottom.
        const std::int64_t total = std::int64_t(count) * pitch - (trim ? font.GetDescent() : 0);
        const std::int64_t top =
            (flags & kTextVCenter) ? (m_State.box.height - total) / 2 : m_State.box.height - total;
        // Text taller than the box starts at its top and runs out below, which keeps the first
        // lines in view.
        y = top < 0 ? 0 : top;
    }
    // An empty text makes no pass here: modules get Begin and End but no line.
    for (std::int32_t pos = 0, line = 0; pos < m_State.length; ++line)
    {
        for (std::int32_t m = 0; m < m_ModuleCount; ++m)
            if (!m_Modules[std::size_t(m)]->LineStart(m_State, line, Limited(y)))
                return false;
        const LineMeasure measure = MeasureLine(pos, m_State.length, wrap);
        std::int32_t extra = 0;
        // Spare width is shared in whole pixels: box 100, width 71 and 4 words give 29 / 3 = 9,
        // with 2 left over. Lines of one or two words keep their natural gaps, and a line wider
        // than the box gets 0.
        if ((flags & kTextJustify) && measure.words > 2)
        {
            extra = Limited(std::max<std::int64_t>(
                (std::int64_t(m_State.box.width) - measure.width) / (measure.words - 1), 0));
        }
        std::int64_t lineX = 0;
        if (flags & kTextCenter)
            lineX = (std::int64_t(m_State.box.width) - measure.width) / 2;
        else if (flags & kTextRight)
            lineX = std::int64_t(m_State.box.width) - measure.width;
        // A line wider than the box starts at its left edge instead of being pushed out to the
        // left. In a box of 100, a width of 60 starts at 20 centred and at 40 on the right.
        const std::int32_t x = Limited(std::max<std::int64_t>(lineX, 0));
        for (std::int32_t m = 0; m < m_ModuleCount; ++m)
            if (!m_Modules[std::size_t(m)]->Line(m_State, line, Limited(y), x, measure.width))
                return false;
        if (!WalkLine(measure, pos, Limited(y), x, extra))
            return false;
        y = Limited(y + pitch);
        // Later lines follow the first one up: with pitch 20 and descent 4 the lines lie at 0, 16
        // and 36.
        if (line == 0 && trim)
            y = Limited(y - font.GetDescent());
        pos += measure.length;
    }
    return true;
}

// After a false from Begin, End still reaches modules whose Begin was not called, so End must cope
// with that. The result of WalkLines is dropped because a module's false is an early finish, not
// an error.
void CTextRender::Walk()
{
    m_State.lineHeight = float(m_State.font->GetLineHeight());
    bool go = true;
    for (std::int32_t m = 0; m < m_ModuleCount && go; ++m)
        go = m_Modules[std::size_t(m)]->Begin(m_State);
    if (go)
        WalkLines();
    for (std::int32_t m = 0; m < m_ModuleCount; ++m)
        m_Modules[std::size_t(m)]->End(m_State);
}

bool CTextRender::RenderText(CRenderer& renderer, CRenderContext& context, const CFont& font,
                             const WChar* text, const IntRect& box, std::uint32_t flags, std::uint32_t length,
                             const Color16& textColor, const Color16& lineBackgroundColor,
                             const Color16& selectedTextColor, const Color16& selectionBackgroundColor,
                             std::int32_t selectionStart, std::int32_t selectionEnd)
{
    if (!Prepare(font, text, box, flags, length))
        return false;
    const std::int16_t fade = FadeRef();
    if (fade <= 0)
        return true;
    m_State.textColor = textColor;
    m_State.lineBackgroundColor = lineBackgroundColor;
    m_State.selectedTextColor = selectedTextColor;
    m_State.selectionBackgroundColor = selectionBackgroundColor;
    if (fade < 255)
    {
        const Color16 faded{255, 255, 255, fade};
        m_State.textColor.Modulate(faded);
        m_State.lineBackgroundColor.Modulate(faded);
        m_State.selectedTextColor.Modulate(faded);
        m_State.selectionBackgroundColor.Modulate(faded);
    }
    m_State.selectionStart = selectionStart;
    m_State.selectionEnd = selectionEnd;
    // The selection module is registered ahead of the normal one, so its End fills the last open
    // run before the normal module's End sends the glyphs. The other way round, that fill would
    // come after the glyphs.
    const Color16& s = selectionBackgroundColor;
    if (s.r != 0 || s.g != 0 || s.b != 0 || s.a != 0)
    {
        m_SelectionRender.m_Renderer = &renderer;
        Use(m_SelectionRender);
    }
    m_NormalRender.m_Renderer = &renderer;
    m_NormalRender.m_Context = &context;
    Use(m_NormalRender);
    if (m_State.flags & kTextUnderline)
    {
        m_UnderlineRender.m_Renderer = &renderer;
        Use(m_UnderlineRender);
    }
    if (m_State.flags & kTextStrikethrough)
    {
        m_StrikethroughRender.m_Renderer = &renderer;
        Use(m_StrikethroughRender);
    }
    Walk();
    return true;
}

bool CTextRender::MeasureText(const CFont& font, const WChar* text, const IntRect& box, std::uint32_t flags,
                              std::uint32_t length, TextSize& size)
{
    if (!Prepare(font, text, box, flags | kTextMeasure, length))
        return false;
    // The calculator keeps maxima, so it must start from zero. An empty text has no line and
    // yields 0 by 0.
    m_TextSizeCalculator.m_Size = {};
    Use(m_TextSizeCalculator);
    Walk();
    size = m_TextSizeCalculator.m_Size;
    return true;
}

bool CTextRender::GetCharPosition(const CFont& font, const WChar* text, const IntRect& box,
                                  std::uint32_t flags, std::uint32_t length, std::int32_t index,
                                  IntRect& rect)
{
    if (!Prepare(font, text, box, flags, length))
        return false;
    // Comes before the index test, so an empty text yields a place whatever the index.
    if (m_State.length == 0)
    {
        rect = {box.x, box.y, 0, 0};
        return true;
    }
    if (index >= m_State.length)
        return false;
    m_CharPosCalculator.m_Wanted = index;
    m_CharPosCalculator.m_Result = {};
    Use(m_CharPosCalculator);
    Walk();
    rect = m_CharPosCalculator.m_Result;
    return rect.x != 0 || rect.y != 0 || rect.width != 0 || rect.height != 0;
}

bool CTextRender::HitTest(const CFont& font, const WChar* text, const IntRect& box, std::uint32_t flags,
                          std::uint32_t length, FloatPoint point, bool exact, std::int32_t& index,
                          bool& beforeMiddle, bool& upperHalf)
{
    // Set before Prepare so that a refused call also leaves defined results.
    index = -1;
    beforeMiddle = false;
    upperHalf = false;
    if (!Prepare(font, text, box, flags, length))
        return false;
    // The tester still holds the previous call's answer and best distance; without a reset an old
    // index could be returned for a point that hits nothing.
    m_HitTester.m_Point = point;
    m_HitTester.m_Exact = exact;
    m_HitTester.m_Index = -1;
    m_HitTester.m_BeforeMiddle = false;
    m_HitTester.m_UpperHalf = false;
    m_HitTester.m_BestDistance = 1000000.0f;
    Use(m_HitTester);
    Walk();
    index = m_HitTester.m_Index;
    beforeMiddle = m_HitTester.m_BeforeMiddle;
    upperHalf = m_HitTester.m_UpperHalf;
    return true;
}
} // namespace hx::graphics
