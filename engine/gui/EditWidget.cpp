/*
 * An editable text field with caret, selection, undo history and optional scroll bars. Keys and
 * characters change m_Text through EraseRange and InsertText, which keep the line layout in step,
 * and then go through ApplyText, which records the text, sends "text_changed" and refreshes the
 * bars. Caret moves end in MoveCaret, which scrolls the caret into view and places its image;
 * SetSelection keeps the caret on one end of the selection. Positions come from the line layout
 * when it serves the text and from the full text walk otherwise. Mouse and keyboard share one rule
 * for extending a selection.
 */
#include "engine/gui/EditWidget.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <locale>
#include <stdexcept>
#include <string_view>

#include "engine/core/CursorManager.h"
#include "engine/core/GuiManager.h"
#include "engine/core/SettingsGroup.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/FontManager.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextRender.h"
#include "engine/gui/ScrollWidget.h"

namespace hx::gui
{
namespace
{
constexpr WChar kNewline = 10;
constexpr WChar kSpace = 32;
constexpr std::int32_t kTextCursorId = 102;
constexpr std::uint32_t kAlignLeft = graphics::kTextLeft;
constexpr std::uint32_t kAlignCenter = graphics::kTextCenter;
constexpr std::uint32_t kAlignRight = graphics::kTextRight;
constexpr std::uint32_t kAlignTop = graphics::kTextTop;
constexpr std::uint32_t kAlignVCenter = graphics::kTextVCenter;
constexpr std::uint32_t kAllAnchors = anchor::Left | anchor::Right | anchor::Top | anchor::Bottom;
constexpr std::uint8_t kSpriteTiledWholePixels = 1 | 2;
constexpr std::uint32_t kHorizontalBarAnchors = anchor::Left | anchor::Right | anchor::Bottom;
constexpr std::uint32_t kVerticalBarAnchors = anchor::Right | anchor::Top | anchor::Bottom;
constexpr float kScrollButtonStep = 20.0f;

// The user's default locale, taken once from the environment without changing the process-wide
// one; an environment naming a locale this system lacks falls back to the classic locale.
const std::locale& UserLocale()
{
    // A function-local static is initialised once, on first use. std::locale("") throws a
    // runtime_error for an environment it can't serve, and the handler turns that into the classic
    // locale.
    static const std::locale locale = []
    {
        try
        {
            return std::locale("");
        }
        catch (const std::runtime_error&)
        {
            return std::locale::classic();
        }
    }();
    return locale;
}

bool IsAlphanumeric(WChar c)
{
    // The cast is needed because the locale's character tests look up a ctype facet for the
    // argument's type, and standard locales have one for wchar_t.
    return std::isalnum(static_cast<wchar_t>(c), UserLocale());
}

bool IsSpaceOrPunctuation(WChar c)
{
    // Of the blank characters only the space counts here. A newline is not a stop, so the Ctrl
    // forms of Delete and Backspace run on across line breaks.
    return c == kSpace || std::ispunct(static_cast<wchar_t>(c), UserLocale());
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) {
                                                  // std::tolower is only defined for values an
                                                  // unsigned char can hold, hence the casts before the
                                                  // call.
                                                  return std::tolower(static_cast<unsigned char>(x)) ==
                                                         std::tolower(static_cast<unsigned char>(y));
                                              });
}

// A bar that is missing or marked removed counts as value 0 and size 0.
float ValueOf(const RefPtr<CScrollWidget>& bar)
{
    return bar && (bar->GetFlags() & widget_flags::Removed) == 0 ? bar->GetValue() : 0.0f;
}

// The new value that brings [low, low + extent) into the visible [start, start + visible).
float Followed(float value, std::int32_t low, std::int32_t extent, float start, std::int32_t visible)
{
    if (float(low) < start)
        return value + float(low) - start;
    // With start 4, visible 100 and value 0, a character at 98 that is 10 wide ends at 108, so the
    // new value is 0 + 108 - 4 - 100 = 4, just enough to show it.
    if (float(low + extent) > start + float(visible))
        return value + float(low + extent) - start - float(visible);
    return value;
}
} // namespace

// The mouse move and release bits are added to whatever mask the caller gives, because drag
// selection depends on both events. The initial text goes in without a history entry or a
// "text_changed" event.
CEditWidget::CEditWidget(const CSprite& background, const CSprite& caret, const WString& text,
                         graphics::CFont* font, float insetLeft, float insetRight, float insetTop,
                         float insetBottom, const char* id, std::int32_t layer, std::uint32_t eventMask)
    : CWidget(id, layer, eventMask | event_bits::MouseMove | event_bits::MouseUp), m_Font(font), m_Text(text),
      m_InsetLeft(insetLeft), m_InsetRight(insetRight), m_InsetTop(insetTop), m_InsetBottom(insetBottom)
{
    m_LineLayout.Reset(m_Font, m_Text);
    m_Background = new CImageWidget(background, "", 0, 0);
    m_CaretImage = new CImageWidget(caret, "", 0, 0);
    // The image's own size is read before the background is set to zero size, since FitSize needs
    // it as the smallest size of the field.
    const WidgetSize backgroundSize = m_Background->GetSize();
    m_Background->GetSprite().SetFlags(kSpriteTiledWholePixels);
    m_Background->SetSize(0, 0);
    m_Background->SetAnchors(kAllAnchors);
    AddChild(RefPtr<CWidget>(m_Background));
    FitSize(backgroundSize);
    AddChild(RefPtr<CWidget>(m_CaretImage));
    MoveCaret(0, true);
    m_CaretImage->AddFlags(widget_flags::Hidden);
}

CEditWidget::~CEditWidget() = default;

// --- text and history

void CEditWidget::ReplaceText(const WString& text)
{
    // ApplyText(m_Text) passes the member itself after an edit; its layout is already up to date,
    // so neither a copy nor a new layout is made. A different text is laid out from scratch.
    if (&text != &m_Text && text != m_Text)
    {
        m_Text = text;
        m_LineLayout.Reset(m_Font, m_Text);
    }
    // A limit of 0 or less means no limit. Otherwise the tail beyond the limit is cut, through
    // EraseRange so that the layout follows.
    if (m_MaxChars > 0 && Length() > m_MaxChars)
        EraseRange(m_MaxChars, Length());
    // A cut text must not leave the selection reaching past its end.
    m_SelectionEnd = std::min(m_SelectionEnd, Length());
    m_SelectionStart = std::min(m_SelectionStart, m_SelectionEnd);
}

// For a text set from outside: the caret goes to the end of it. ApplyText differs only in keeping
// the caret's index.
void CEditWidget::SetText(const WString& text)
{
    ReplaceText(text);
    RecordText(m_Text);
    MoveCaret(Length(), true);
    TextChanged();
}

// The last step of typing, deleting, undo and redo. MoveCaret clamps the kept index, so a restored
// text shorter than the caret's position puts the caret at its end.
void CEditWidget::ApplyText(const WString& text)
{
    ReplaceText(text);
    RecordText(m_Text);
    MoveCaret(m_Caret, true);
    TextChanged();
}

void CEditWidget::RecordText(const WString& text)
{
    // The entry in front of m_HistoryPosition is the current text. Undo and redo move the position
    // first and then apply the text, so they find it equal here and return, which keeps the redo
    // entries alive.
    if (m_HistoryPosition > 0 && m_History[std::size_t(m_HistoryPosition - 1)] == text)
        return;
    // Redo entries go before the oldest is dropped, and the position follows the drop, so undo
    // never lands on a text from an abandoned branch.
    m_History.resize(std::size_t(m_HistoryPosition));
    // The check runs before the new entry is added, so the history holds at most kHistoryLimit + 1
    // texts: the current one and kHistoryLimit steps back.
    if (std::int32_t(m_History.size()) > kHistoryLimit)
        m_History.erase(m_History.begin());
    m_History.push_back(text);
    m_HistoryPosition = std::int32_t(m_History.size());
}

// Needs m_HistoryPosition above 1, which the caller checks: with 3 entries and position 3 it moves
// to 2 and returns entry 1. The reference points into m_History and is only good until the history
// changes.
const WString& CEditWidget::Undo()
{
    --m_HistoryPosition;
    return m_History[std::size_t(m_HistoryPosition - 1)];
}

// Needs m_HistoryPosition below the number of entries, which the caller checks.
const WString& CEditWidget::Redo()
{
    ++m_HistoryPosition;
    return m_History[std::size_t(m_HistoryPosition - 1)];
}

void CEditWidget::TextChanged()
{
    // The event goes out after the text and history are updated but before the bars are, so a
    // listener that reads the bars still sees the previous ranges.
    FireOwnEvent();
    RefreshScrollRanges();
    // The caret was placed while the bars still had the old text's range, which may have stopped
    // them short of it; now that the range fits the text, let them reach the caret.
    if (m_HorizontalScroll || m_VerticalScroll)
        MoveCaret(m_Caret, true);
}

void CEditWidget::FireOwnEvent()
{
    CWidget::OnEvent("text_changed", this);
}

// Vertical alignment follows the mode: a single line is centred, several lines start at the top.
// Only the two fields change; the caret image stays where it is until the next MoveCaret.
void CEditWidget::SetMultiLine(bool multiLine)
{
    m_MultiLine = multiLine;
    m_VerticalAlignment = multiLine ? kAlignTop : kAlignVCenter;
}

// --- caret and selection

void CEditWidget::SetSelection(std::int32_t a, std::int32_t b)
{
    a = std::clamp(a, 0, Length());
    b = std::clamp(b, 0, Length());
    m_SelectionStart = std::min(a, b);
    m_SelectionEnd = std::max(a, b);
    // The caret has to sit on one end, because the extension rule treats the other end as the
    // fixed one. SetSelection(7, 3) with the caret at 3 stores 3 to 7 and leaves the caret alone;
    // with the caret at 5 it would move to 7.
    if (m_Caret == m_SelectionStart || m_Caret == m_SelectionEnd)
        return;
    MoveCaret(m_SelectionEnd, true);
}

// Puts the caret in front of character index, clamped to the text, and moves its image. The
// selection is not touched, so callers adjust it afterwards. With scroll false the bars keep their
// values.
void CEditWidget::MoveCaret(std::int32_t index, bool scroll)
{
    m_Caret = std::clamp(index, 0, Length());
    if (m_Font == nullptr)
    {
        m_CaretImage->SetPosition(0, 0);
        return;
    }
    IntRect rect;
    if (m_Text.empty())
    {
        // An empty text has no character to measure, so a single space stands in for one and gives
        // the caret its place and height.
        if (m_Layout.GetCharPosition(*m_Font, u" ", GetTextRect(), GetTextFlags(), 0, 0, rect))
            PlaceCaretImage(rect, true);
        return;
    }
    if (!CaretRect(rect))
        return;
    if (scroll)
    {
        FollowCaret(rect);
        // Following the caret may have changed the bars' values, and with them the text rectangle,
        // so the position is taken again before the image is placed.
        CaretRect(rect);
    }
    PlaceCaretImage(rect, m_Caret == 0 || AtLineStart());
}

bool CEditWidget::AtLineStart() const
{
    // Index 0 gives false here, so callers that want the start of the text as well test for it
    // separately.
    return m_Caret > 0 && m_Text[std::size_t(m_Caret - 1)] == kNewline;
}

bool CEditWidget::CharRect(const WString& text, std::int32_t index, IntRect& rect)
{
    if (m_Font == nullptr)
        return false;
    // The line layout stands for m_Text alone, so the test is for the same object and not for
    // equal content.
    if (&text == &m_Text && index < Length())
        return TextCharPosition(index, rect);
    if (index < std::int32_t(text.size()))
        return m_Layout.GetCharPosition(*m_Font, text.c_str(), GetTextRect(), GetTextFlags(), 0, index, rect);
    // The place after a final newline: measured as the start of the empty line that follows.
    const WString extended = text + kSpace;
    return m_Layout.GetCharPosition(*m_Font, extended.c_str(), GetTextRect(), GetTextFlags(), 0, index, rect);
}

// The caret is normally measured by the character before it and drawn at its right edge. At the
// start of a line that character is the newline above, so the next one is used with its left edge.
// In "ab", newline, "cd" caret 2 uses b and caret 3 uses c.
bool CEditWidget::CaretRect(IntRect& rect)
{
    if (m_Caret == 0)
        return CharRect(m_Text, 0, rect);
    if (AtLineStart())
        return CharRect(m_Text, m_Caret, rect);
    return CharRect(m_Text, m_Caret - 1, rect);
}

void CEditWidget::PlaceCaretImage(const IntRect& rect, bool atLineStart)
{
    const WidgetSize caretSize = m_CaretImage->GetSize();
    const float dx = atLineStart ? 0.0f : float(rect.width);
    // The image is centred on the character's edge: a character at 40 that is 8 wide and a caret
    // image 2 wide give 40 + 8 - 1 = 47.
    m_CaretImage->SetPosition(float(rect.x) + dx - caretSize.width * 0.5f,
                              float(rect.height / 2 + rect.y) - caretSize.height * 0.5f);
}

// Shared by the keys that move the caret. It returns true even when the caret could not move, so
// the key counts as handled.
bool CEditWidget::MoveWithSelection(std::int32_t index, int modifiers)
{
    if (m_SelectionStart == m_SelectionEnd)
        SetSelection(m_Caret, m_Caret);
    // These three values must be taken before MoveCaret, which changes the caret they are compared
    // with.
    const bool caretWasAtStart = m_Caret == m_SelectionStart;
    const std::int32_t oldStart = m_SelectionStart;
    const std::int32_t oldEnd = m_SelectionEnd;
    MoveCaret(index, true);
    ApplySelectionRule((modifiers & modifier::Shift) != 0, caretWasAtStart, oldStart, oldEnd);
    return true;
}

// With Shift the end the caret was not on stays fixed, and SetSelection sorts the two if the caret
// passes it. From 3 to 7 with the caret at 7, Shift and Left give 3 to 6, while Shift and PageUp
// give 0 to 3 with the caret at 0.
void CEditWidget::ApplySelectionRule(bool shift, bool caretWasAtStart, std::int32_t oldStart,
                                     std::int32_t oldEnd)
{
    if (!shift)
        SetSelection(m_Caret, m_Caret);
    else if (caretWasAtStart)
        SetSelection(m_Caret, oldEnd);
    else
        SetSelection(oldStart, m_Caret);
}

// --- keyboard

bool CEditWidget::OnChar(std::uint16_t character, int modifiers, std::uint32_t keyData, bool pass)
{
    (void)modifiers;
    (void)keyData;
    (void)pass;
    const WChar c = character;
    // Letters, digits, space and newline get through; other characters, punctuation included, are
    // refused with false.
    if (!IsAlphanumeric(c) && c != kSpace && c != kNewline)
        return false;
    if (c == 0 || (c == kNewline && !m_MultiLine))
        return false;
    // A character the font has no glyph for is refused. This holds for the newline too, so Enter
    // in a multi-line field adds a line only if the font has a glyph for it.
    if (m_Font != nullptr && m_Font->FindGlyph(c) == nullptr)
        return false;
    // The limit is checked against the text as it would be once the selection is replaced, so a
    // refused character never erases the selection unrecorded.
    const std::int32_t selected = m_SelectionEnd - m_SelectionStart;
    // With a limit of 10, a full text and 2 characters selected, 8 is compared with 10 and the key
    // is accepted.
    if (m_MaxChars > 0 && Length() - selected >= m_MaxChars)
        return false;
    if (selected > 0)
    {
        const std::int32_t start = m_SelectionStart;
        // The caret goes to the start while the text is still whole. Left at the end of the
        // selection it could lie past the shortened text, and the insertion below uses it as its
        // index.
        MoveCaret(start, true);
        EraseRange(start, start + selected);
    }
    InsertText(m_Caret, WString(1, c));
    // The insertion leaves m_Caret in front of the new character. Neither end of this empty
    // selection equals it, so SetSelection also moves the caret: from 4 to 5, for example.
    SetSelection(m_Caret + 1, m_Caret + 1);
    ApplyText(m_Text);
    MoveCaret(m_Caret, true);
    return true;
}

// Removes [from, to) from text and layout together. Caret, selection and history are left to the
// caller, and the range must lie within the text.
void CEditWidget::EraseRange(std::int32_t from, std::int32_t to)
{
    m_Text.erase(std::size_t(from), std::size_t(to - from));
    m_LineLayout.Erased(m_Text, from, to - from);
}

void CEditWidget::InsertText(std::int32_t at, const WString& text)
{
    m_Text.insert(std::size_t(at), text);
    // The layout reads the text after the change, so the text has to be altered first.
    m_LineLayout.Inserted(m_Text, at, std::int32_t(text.size()));
}

// Needs a font, because the full walk dereferences it; CharRect checks that. A text with line
// breaks is not served by the line layout and takes the full walk.
bool CEditWidget::TextCharPosition(std::int32_t index, IntRect& rect)
{
    if (m_LineLayout.Serves(m_Text))
        return m_LineLayout.GetCharPosition(GetTextRect(), GetTextFlags(), index, rect);
    return m_Layout.GetCharPosition(*m_Font, m_Text.c_str(), GetTextRect(), GetTextFlags(), 0, index, rect);
}

bool CEditWidget::TextHitTest(FloatPoint point, std::int32_t& index, bool& beforeMiddle, bool& upperHalf)
{
    if (m_LineLayout.Serves(m_Text))
        return m_LineLayout.HitTest(GetTextRect(), GetTextFlags(), point, index, beforeMiddle, upperHalf);
    return m_Layout.HitTest(*m_Font, m_Text.c_str(), GetTextRect(), GetTextFlags(), 0, point, false, index,
                            beforeMiddle, upperHalf);
}

void CEditWidget::DeleteSelection()
{
    const std::int32_t start = m_SelectionStart;
    const std::int32_t end = m_SelectionEnd;
    // The caret is on one end of the selection, so after this it is at the start in either case
    // and stays valid once the range is gone.
    if (m_Caret == end)
        MoveCaret(start, true);
    EraseRange(start, end);
    SetSelection(m_Caret, m_Caret);
    ApplyText(m_Text);
}

// Deletes the selection if there is one, otherwise the character after the caret. With Ctrl it
// goes on up to the next space or punctuation mark, which stays: in "one two" with the caret at 0
// it removes "one" and leaves " two".
bool CEditWidget::DeleteKey(bool ctrl)
{
    if (m_SelectionStart < m_SelectionEnd)
    {
        DeleteSelection();
        return true;
    }
    if (m_Caret < Length())
    {
        // The character at the caret is taken without a test, so a caret in front of a space still
        // makes progress.
        std::int32_t to = m_Caret + 1;
        if (ctrl)
        {
            while (to < Length() && !IsSpaceOrPunctuation(m_Text[std::size_t(to)]))
                ++to;
        }
        EraseRange(m_Caret, to);
    }
    // An empty selection left where the caret was would point past a shortened text.
    SetSelection(m_Caret, m_Caret);
    ApplyText(m_Text);
    return true;
}

// The mirror of DeleteKey, except that the space or punctuation mark where the Ctrl search stops
// is removed as well: "one two" with the caret at 7 gives from = 3 and leaves "one".
bool CEditWidget::BackspaceKey(bool ctrl)
{
    if (m_SelectionStart < m_SelectionEnd)
    {
        DeleteSelection();
        return true;
    }
    if (m_Caret > 0 && !m_Text.empty())
    {
        std::int32_t from = m_Caret - 1;
        if (ctrl)
        {
            while (from > 0 && !IsSpaceOrPunctuation(m_Text[std::size_t(from)]))
                --from;
        }
        // The erase uses the old caret as its end, so the caret may move only afterwards.
        EraseRange(from, m_Caret);
        MoveCaret(from, true);
    }
    SetSelection(m_Caret, m_Caret);
    ApplyText(m_Text);
    return true;
}

// Finds the target by hit testing the middle of the neighbouring line, straight above or below the
// middle of the character the caret is measured by. With y 40, height 16 and gap 2 the test points
// are at 40 - 8 - 2 = 30 and 40 + 16 + 2 + 8 = 66. Without a font or a caret position the caret
// stays.
std::int32_t CEditWidget::LineMoveTarget(bool down)
{
    IntRect rect;
    if (m_Font == nullptr || !CaretRect(rect))
        return m_Caret;
    const std::int32_t h = m_Font->GetPixelHeight();
    const std::int32_t s = m_Font->GetLineGap();
    const std::int32_t x = rect.x + rect.width / 2;
    if (!down)
        return CharIndexAtPoint(x, rect.y - h / 2 - s);
    IntRect last;
    // On the last line Down goes to the end of the text, as there is no line below to test.
    if (!m_Text.empty() && CharRect(m_Text, Length() - 1, last) && last.y == rect.y)
        return Length();
    return CharIndexAtPoint(x, rect.y + h + s + h / 2);
}

// Caret and deletion keys are handled first, whether or not Ctrl is down; the letter shortcuts are
// looked at only with Ctrl. A false result means the key was not used here.
bool CEditWidget::OnKeyDown(int keyCode, int modifiers, std::uint32_t keyData, bool pass)
{
    const bool ctrl = (modifiers & modifier::Ctrl) != 0;
    switch (keyCode)
    {
    case key::Left:
        return MoveWithSelection(m_Caret - 1, modifiers);
    case key::Right:
        return MoveWithSelection(m_Caret + 1, modifiers);
    case key::Up:
        return MoveWithSelection(LineMoveTarget(false), modifiers);
    case key::Down:
        return MoveWithSelection(LineMoveTarget(true), modifiers);
    case key::Home:
    {
        // In an empty field Home and End have nowhere to go and are reported as unused, unlike the
        // arrow keys.
        if (m_Text.empty())
            return false;
        std::int32_t index = m_Caret;
        // Stops right after the previous newline, so Home goes to the start of the caret's own
        // line; PageUp and PageDown go to the ends of the whole text.
        while (index > 0 && m_Text[std::size_t(index - 1)] != kNewline)
            --index;
        return MoveWithSelection(index, modifiers);
    }
    case key::End:
    {
        if (m_Text.empty())
            return false;
        std::int32_t index = m_Caret;
        while (index < Length() && m_Text[std::size_t(index)] != kNewline)
            ++index;
        return MoveWithSelection(index, modifiers);
    }
    case key::PageUp:
        return MoveWithSelection(0, modifiers);
    case key::PageDown:
        return MoveWithSelection(Length(), modifiers);
    case key::Delete:
        return DeleteKey(ctrl);
    case key::Backspace:
        return BackspaceKey(ctrl);
    case key::Enter:
        if (m_MultiLine)
            OnChar(kNewline, modifiers, keyData, false);
        else
            SetFocus(this);
        return true;
    default:
        break;
    }
    (void)pass;
    if (!ctrl)
        return false;
    switch (keyCode)
    {
    case 'A':
        if (!m_Text.empty())
        {
            SetSelection(0, Length());
            // SetSelection leaves a caret at 0 where it is, because 0 is one of the ends, so it is
            // moved to the end explicitly.
            MoveCaret(Length(), true);
        }
        return true;
    case 'Z':
        // The newest entry up to the position is the text on display, so going back takes at least
        // two.
        if (m_HistoryPosition > 1)
        {
            // A copy is taken because Undo returns a reference into the history, which applying a
            // text may change.
            const WString restored = Undo();
            ApplyText(restored);
        }
        return true;
    case 'Y':
        if (m_HistoryPosition < GetHistoryCount())
        {
            const WString restored = Redo();
            ApplyText(restored);
        }
        return true;
    default:
        return false;
    }
}

// The caret image shows only while the field has the focus. Losing it also ends a drag and reduces
// the selection to the caret. The event is sent last, when the new state is complete.
void CEditWidget::SetFocused(bool focused)
{
    CWidget::SetFocused(focused);
    if (focused)
        m_CaretImage->RemoveFlags(widget_flags::Hidden);
    else
        m_CaretImage->AddFlags(widget_flags::Hidden);
    if (!focused)
    {
        m_Selecting = false;
        SetSelection(m_Caret, m_Caret);
    }
    CWidget::OnEvent(focused ? "got_focus" : "lost_focus", this);
}

// --- geometry

float CEditWidget::HorizontalValue() const
{
    return ValueOf(m_HorizontalScroll);
}

float CEditWidget::VerticalValue() const
{
    return ValueOf(m_VerticalScroll);
}

float CEditWidget::HorizontalBarHeight() const
{
    return m_HorizontalScroll ? m_HorizontalScroll->GetSize().height : 0.0f;
}

float CEditWidget::VerticalBarWidth() const
{
    return m_VerticalScroll ? m_VerticalScroll->GetSize().width : 0.0f;
}

namespace
{
// Sizes and insets come from content and may be absurd: whole pixels stay within the int range
// (the largest float below 2^31), and a NaN counts as 0.
std::int32_t ToPixels(float value)
{
    constexpr float kLimit = 2147483520.0f;
    // The comparison with itself is true only for a NaN. Clamping comes before the conversion
    // because converting a float outside the integer's range is undefined.
    return value != value ? 0 : std::int32_t(std::clamp(value, -kLimit, kLimit));
}
} // namespace

// The text box in widget coordinates. Scrolling shifts its origin but not its size: inset 4 and
// value 30 give x = -26, while a width of 200 with insets of 4 and a bar 12 wide gives 180. In a
// very small field width and height can be negative.
IntRect CEditWidget::GetTextRect() const
{
    const WidgetSize size = GetSize();
    return {ToPixels(m_InsetLeft - HorizontalValue()), ToPixels(m_InsetTop - VerticalValue()),
            ToPixels(size.width - m_InsetRight - m_InsetLeft - VerticalBarWidth()),
            ToPixels(size.height - m_InsetBottom - m_InsetTop - HorizontalBarHeight())};
}

// Turns a point in widget coordinates into a caret index from 0 to the text's length. Insets and
// scroll values are undone first, because the hit test expects a point relative to the text box.
std::int32_t CEditWidget::CharIndexAtPoint(std::int32_t x, std::int32_t y)
{
    if (m_Font == nullptr)
        return 0;
    const FloatPoint point{float(x) - std::trunc(m_InsetLeft) + std::trunc(HorizontalValue()),
                           float(y) - std::trunc(m_InsetTop) + std::trunc(VerticalValue())};
    std::int32_t index = -1;
    bool beforeMiddle = false;
    bool upperHalf = false;
    // No character near the point gives 0, which is why Up in a one-line field goes to the start
    // of the text.
    if (!TextHitTest(point, index, beforeMiddle, upperHalf) || index < 0)
        return 0;
    if (beforeMiddle)
        return index;
    // A point past the middle of a newline still means the end of that line; index + 1 would put
    // the caret on the next one.
    if (m_MultiLine && index < Length() && m_Text[std::size_t(index)] == kNewline)
        return index;
    return index + 1;
}

// The caret's character is kept inside the visible text area, measured from the area's own edges
// so that the inset bands (which the text is clipped to) never hide it.
void CEditWidget::FollowCaret(const IntRect& rect)
{
    // Taken once for both bars: only its width and height are used, and these do not depend on the
    // scroll values.
    const IntRect area = GetTextRect();
    if (m_HorizontalScroll)
    {
        const float value = m_HorizontalScroll->GetValue();
        const float wanted =
            m_Caret == 0 ? 0.0f : Followed(value, rect.x, rect.width, m_InsetLeft, area.width);
        // The bar is written only when its value has to change, so a caret that is already visible
        // causes no scrolling. Caret index 0 asks for value 0, which brings the very start into
        // view.
        if (wanted != value)
            m_HorizontalScroll->SetValue(wanted);
    }
    if (m_VerticalScroll)
    {
        const float value = m_VerticalScroll->GetValue();
        const float wanted =
            m_Caret == 0 ? 0.0f : Followed(value, rect.y, rect.height, m_InsetTop, area.height);
        if (wanted != value)
            m_VerticalScroll->SetValue(wanted);
    }
}

// Gives each bar the text's full extent as its maximum and the visible part as its page.
void CEditWidget::RefreshScrollRanges()
{
    if (!m_HorizontalScroll && !m_VerticalScroll)
        return;
    graphics::TextSize measured;
    const IntRect area = GetTextRect();
    if (m_Font != nullptr && m_LineLayout.Serves(m_Text))
        m_LineLayout.MeasureText(GetTextFlags(), measured);
    else if (m_Font != nullptr)
        m_Layout.MeasureText(*m_Font, m_Text.c_str(), area, GetTextFlags(), 0, measured);
    if (m_HorizontalScroll)
    {
        const float value = m_HorizontalScroll->GetValue();
        m_HorizontalScroll->SetMaxValue(float(measured.w));
        m_HorizontalScroll->SetPageSize(float(area.width));
        // The value read at the start is set again last, so that the bar takes it against the new
        // range and page.
        m_HorizontalScroll->SetValue(value);
    }
    if (m_VerticalScroll)
    {
        const float value = m_VerticalScroll->GetValue();
        m_VerticalScroll->SetMaxValue(float(measured.h));
        m_VerticalScroll->SetPageSize(float(area.height));
        m_VerticalScroll->SetValue(value);
    }
}

// The field only grows here: it takes the largest of its present size, the background and the text
// with its insets. With a background 120 wide, a text of 150 and insets of 4 each, the width is at
// least 158.
void CEditWidget::FitSize(const WidgetSize& backgroundSize)
{
    const WidgetSize size = GetSize();
    float w = std::max(size.width, backgroundSize.width);
    float h = std::max(size.height, backgroundSize.height);
    if (m_Font != nullptr)
    {
        w = std::max(w, float(m_Font->GetTextWidth(m_Text)) + m_InsetLeft + m_InsetRight);
        h = std::max(h, float(m_Font->GetPixelHeight()) + m_InsetTop + m_InsetBottom);
    }
    SetSize(w, h);
}

// --- loading

void CEditWidget::Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates)
{
    CWidget::Load(node, templates);
    const core::CSettingsGroup& tmpl =
        templates.FindChildByAttribute("edit_template", "id", node.GetAttribute("edit_template"));

    // Font and text are replaced directly, so loading adds no history entry and sends no
    // "text_changed". The layout has to be rebuilt right after, as it still refers to the previous
    // font.
    m_Font = core::CFontManager::Instance().FindFont(tmpl.GetAttribute("font"));
    m_Text = node.GetWString("text");
    m_LineLayout.Reset(m_Font, m_Text);
    if (node.HasAttribute("max_chars"))
        m_MaxChars = node.GetAttributeInt("max_chars");
    // A node without the key makes the field single-line, whatever it was before.
    SetMultiLine(node.HasAttribute("multiline") && node.GetAttribute("multiline") == "true");
    // Any other text here leaves the alignment as it is.
    const std::string& justification = tmpl.GetAttribute("justification");
    if (justification == "left")
        m_HorizontalAlignment = kAlignLeft;
    else if (justification == "right")
        m_HorizontalAlignment = kAlignRight;
    else if (justification == "center")
        m_HorizontalAlignment = kAlignCenter;
    m_TextColor = ParseColor(tmpl.GetAttribute("color_text"));
    m_SelectedTextColor = ParseColor(tmpl.GetAttribute("color_selected_text"));
    m_SelectionColor = ParseColor(tmpl.GetAttribute("color_selection"));
    const core::CSettingsGroup& insets = tmpl.FindNamedChild("insets");
    if (insets.HasAttribute("left"))
        m_InsetLeft = insets.GetAttributeFloat("left");
    if (insets.HasAttribute("top"))
        m_InsetTop = insets.GetAttributeFloat("top");
    if (insets.HasAttribute("right"))
        m_InsetRight = insets.GetAttributeFloat("right");
    if (insets.HasAttribute("bottom"))
        m_InsetBottom = insets.GetAttributeFloat("bottom");

    // These references keep the old images alive until the end of the method, when the members
    // already point to the new ones.
    RefPtr<CWidget> oldCaret(m_CaretImage);
    RefPtr<CWidget> oldBackground(m_Background);
    RemoveChild(oldCaret);
    RemoveChild(oldBackground);
    m_CaretImage = new CImageWidget(tmpl.GetAttribute("cursor_image").c_str(), "", 0, 0);
    m_Background = new CImageWidget(tmpl.GetAttribute("back_image").c_str(), "", 0, 0);

    // Comes after font, text and insets, which it measures with, and before the background is
    // stretched, while the image still has its own size.
    FitSize(m_Background->GetSize());
    const WidgetSize size = GetSize();
    m_Background->GetSprite().SetFlags(kSpriteTiledWholePixels);
    m_Background->SetSize(size.width, size.height);
    m_Background->SetAnchors(kAllAnchors);
    AddChild(RefPtr<CWidget>(m_Background));
    AddChild(RefPtr<CWidget>(m_CaretImage));

    // The bars are placed from the field's size, so they are added once that is final.
    AddScrollBars(tmpl, templates, node.GetAttribute("horz_scroll") == "true",
                  node.GetAttribute("vert_scroll") == "true");

    // The caret comes last because the text box depends on the bars. Its image stays hidden until
    // the field gets the focus.
    MoveCaret(Length(), true);
    m_CaretImage->AddFlags(widget_flags::Hidden);
}

RefPtr<CScrollWidget> CEditWidget::MakeScrollBar(const core::CSettingsGroup& node,
                                                 const core::CSettingsGroup& templates, std::uint32_t anchors)
{
    RefPtr<CScrollWidget> bar = new CScrollWidget(nullptr, nullptr, nullptr, nullptr, true, "", 0, 0);
    bar->Load(node, templates);
    // Value, step and anchors are set after Load, so they hold whatever the template group says.
    bar->SetValue(0);
    bar->SetButtonStep(kScrollButtonStep);
    bar->SetAnchors(anchors);
    return bar;
}

void CEditWidget::AddScrollBars(const core::CSettingsGroup& tmpl, const core::CSettingsGroup& templates,
                                bool horizontal, bool vertical)
{
    // Both bars are created before either is placed, since each is shortened by the other's
    // thickness. In a field of 200 by 100 with bars 12 thick, the horizontal one is 188 wide at y
    // 88 and the vertical one 88 high at x 188. A bar that already exists is replaced.
    if (horizontal)
    {
        if (m_HorizontalScroll)
            RemoveChild(m_HorizontalScroll.Get());
        m_HorizontalScroll =
            MakeScrollBar(tmpl.FindNamedChild("horizontal_scroll"), templates, kHorizontalBarAnchors);
    }
    if (vertical)
    {
        if (m_VerticalScroll)
            RemoveChild(m_VerticalScroll.Get());
        m_VerticalScroll =
            MakeScrollBar(tmpl.FindNamedChild("vertical_scroll"), templates, kVerticalBarAnchors);
    }
    const WidgetSize size = GetSize();
    if (horizontal)
    {
        const float barHeight = m_HorizontalScroll->GetSize().height;
        m_HorizontalScroll->SetPosition(0, size.height - barHeight);
        m_HorizontalScroll->SetSize(size.width - VerticalBarWidth(), barHeight);
        AddChild(RefPtr<CWidget>(m_HorizontalScroll.Get()));
    }
    if (vertical)
    {
        const float barWidth = m_VerticalScroll->GetSize().width;
        m_VerticalScroll->SetPosition(size.width - barWidth, 0);
        m_VerticalScroll->SetSize(barWidth, size.height - HorizontalBarHeight());
        AddChild(RefPtr<CWidget>(m_VerticalScroll.Get()));
    }
}

// --- events, drawing and the pointer

void CEditWidget::OnEvent(const char* name, CWidget* sender)
{
    CWidget::OnEvent(name, sender);
    if (sender == nullptr || !EqualsIgnoringCase(name, "value_changed"))
        return;
    if (sender == m_HorizontalScroll.Get() || sender == m_VerticalScroll.Get())
        MoveCaret(m_Caret, false);
}

void CEditWidget::Draw(CRenderer& renderer)
{
    // Without a font nothing is drawn, the background included.
    if (m_Font == nullptr)
        return;
    const WidgetSize size = GetSize();
    const FloatPoint widgetQuad[4] = {{0, 0}, {size.width, 0}, {size.width, size.height}, {0, size.height}};
    renderer.PushClip(widgetQuad);
    CWidget::Draw(renderer);
    // The text is clipped to the area inside the insets and bars, so that scrolled lines do not
    // run over them.
    const float right = size.width - m_InsetRight - VerticalBarWidth();
    const float bottom = size.height - m_InsetBottom - HorizontalBarHeight();
    const FloatPoint textQuad[4] = {
        {m_InsetLeft, m_InsetTop}, {right, m_InsetTop}, {right, bottom}, {m_InsetLeft, bottom}};
    renderer.PushClip(textQuad);
    const Color16 none{0, 0, 0, 0};
    const bool showSelection = IsFocused() && m_SelectionStart < m_SelectionEnd;
    // The renderer gets the index of the last selected character, not the end: a selection from 3
    // to 7 is passed as 3 and 6, and -1 for both when there is none to show.
    renderer.DrawString(m_Font, m_Text, GetTextRect(), GetTextFlags(), 0, &m_TextColor, &none,
                        showSelection ? &m_SelectedTextColor : &none,
                        showSelection ? &m_SelectionColor : &none, showSelection ? m_SelectionStart : -1,
                        showSelection ? m_SelectionEnd - 1 : -1);
}

bool CEditWidget::OnMouseDown(WidgetPoint point, int button, int modifiers, bool pass)
{
    // The base class goes first; a press it takes neither moves the caret nor starts a drag.
    if (CWidget::OnMouseDown(point, button, modifiers, pass))
        return true;
    if (!IsFocused())
        SetFocus(this);
    m_Selecting = true;
    // An empty selection is brought to the caret, so that a press with Shift extends from there.
    if (m_SelectionStart == m_SelectionEnd)
        SetSelection(m_Caret, m_Caret);
    const bool caretWasAtStart = m_Caret == m_SelectionStart;
    const std::int32_t oldStart = m_SelectionStart;
    const std::int32_t oldEnd = m_SelectionEnd;
    MoveCaret(CharIndexAtPoint(point.x, point.y), true);
    // Without Shift the selection becomes empty at the pressed place, which is then the fixed end
    // for the drag.
    ApplySelectionRule((modifiers & modifier::Shift) != 0, caretWasAtStart, oldStart, oldEnd);
    return true;
}

bool CEditWidget::OnMouseMove(WidgetPoint point, int modifiers, bool pass)
{
    if (CWidget::OnMouseMove(point, modifiers, pass))
        return true;
    if (!pass)
        CCursorManager::Instance().SetCursor(kTextCursorId);
    if (m_Selecting)
    {
        const bool caretWasAtStart = m_Caret == m_SelectionStart;
        const std::int32_t oldStart = m_SelectionStart;
        const std::int32_t oldEnd = m_SelectionEnd;
        MoveCaret(CharIndexAtPoint(point.x, point.y), true);
        // Dragging extends as Shift does. After a press at 5, moving to 2 selects 2 to 5 with the
        // caret at the start; moving on to 8 keeps the old end 5 and selects 5 to 8.
        if (caretWasAtStart)
            SetSelection(m_Caret, oldEnd);
        else
            SetSelection(oldStart, m_Caret);
    }
    return false;
}

bool CEditWidget::OnMouseUp(WidgetPoint point, int button, int modifiers, bool pass)
{
    if (CWidget::OnMouseUp(point, button, modifiers, pass))
        return true;
    // Only the drag ends here; the selection stays as the last move left it.
    m_Selecting = false;
    return false;
}
} // namespace hx::gui
