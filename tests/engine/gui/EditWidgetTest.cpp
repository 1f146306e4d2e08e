// The edit control's text model: the character filter, the length limit, word-wise deletion, the
// undo history, caret moves with and without Shift, line moves, focus, and the mouse placing the
// caret and selecting. Driven through a real GUI root holder with the block font's glyph table.

#include "engine/gui/EditWidget.h"

#include "engine/core/CursorManager.h"
#include "engine/core/GuiManager.h"
#include "engine/graphics/Font.h"
#include "tests/engine/graphics/BlockFont.h"
#include "tests/engine/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace hx::gui
{
namespace
{
using test::CTestBaseWindow;

// Each test works on one focused edit inside a real window tree. The fixture builds the root,
// gives it to the holder and adds the edit; keys, characters and mouse input then enter through
// the holder and travel down to the edit, while its events climb back to the root, which records
// them. Tests set a starting state with direct calls such as SetText and MoveCaret, clear the
// recorded events, send input, and compare text, caret, selection and event count. Tests that need
// another font or a multi-line edit remove the current one and call Make again.
constexpr int kShift = modifier::Shift;
constexpr int kCtrl = modifier::Ctrl;

class EditModel : public testing::Test
{
protected:
    EditModel() : m_Image(test::BlockFontImage())
    {
        // The image bytes are declared before the font, so they are filled before the table is
        // handed over and outlive the font.
        m_Font.UseTable(reinterpret_cast<const graphics::FontImageHeader*>(m_Image.data()));
    }

    void SetUp() override
    {
        m_Root = new CTestBaseWindow("root");
        m_Root->SetSize(640, 480);
        m_Holder.SetPendingRoot(m_Root.Get());
        m_Holder.Update();
        // Make adds the edit to m_Root and focuses it there, so the root has to exist by now.
        m_Edit = Make(&m_Font);
    }
    // Runs while all members are still alive; afterwards they go in reverse order: edit, root,
    // holder, font, image bytes.
    void TearDown() override { m_Holder.ReleaseWindows(); }

    // A 200 x 20 edit at (10, 10) with no insets, focused.
    RefPtr<CEditWidget> Make(graphics::CFont* font, bool multiLine = false, float height = 20)
    {
        // Empty sprites and zero insets keep the arithmetic simple: text starts at the widget's
        // own left edge, and the caret image has no size to allow for.
        RefPtr<CEditWidget> edit =
            new CEditWidget(CSprite(), CSprite(), WString(), font, 0, 0, 0, 0, "edit", 0, 0);
        edit->SetMultiLine(multiLine);
        edit->SetSize(200, height);
        edit->SetPosition(10, 10);
        m_Root->AddChild(RefPtr<CWidget>(edit));
        m_Root->SetFocus(edit.Get());
        // Taking the focus is reported to the root as well, so the log is emptied here and each
        // test counts from zero.
        m_Root->events.clear();
        return edit;
    }

    // Goes through the holder, so the result also depends on the focus: without a focused edit a
    // character or key is not taken.
    bool Key(int key, int modifiers = 0) { return m_Holder.OnKeyDown(key, modifiers, 0); }
    bool Char(char16_t c) { return m_Holder.OnChar(std::uint16_t(c), 0, 0); }
    void Type(const std::u16string& text)
    {
        // Answers are dropped, so a refused character is skipped silently and the rest of the text
        // is still sent.
        for (char16_t c : text)
            Char(c);
    }
    // Counts the changes since the log was last cleared. The match includes the sender's id, so it
    // works only for edits made by Make, which are called "edit".
    int TextChanges() const
    {
        int n = 0;
        for (const std::string& e : m_Root->events)
            n += e == "text_changed:edit";
        return n;
    }
    // The position is relative to the edit, not the screen: caret 0 gives x = 0 although the edit
    // stands at x = 10.
    static std::pair<float, float> Place(const CEditWidget& edit)
    {
        const FloatPoint at = edit.GetCaretImage()->GetLocalPosition();
        return {at.x, at.y};
    }
    // Equal numbers mean that nothing is selected. The lower index comes first even when the
    // selection was extended to the left.
    std::pair<int, int> Selection() const { return {m_Edit->GetSelectionStart(), m_Edit->GetSelectionEnd()}; }

    std::vector<std::uint8_t> m_Image;
    graphics::CFont m_Font;
    CGuiManager m_Holder;
    RefPtr<CTestBaseWindow> m_Root;
    RefPtr<CEditWidget> m_Edit;
};

TEST_F(EditModel, CharacterFilterTakesLettersDigitsAndSpacesTheFontCanShow)
{
    struct Case
    {
        char16_t c;
        bool multiLine;
        bool withFont;
        bool taken;
    } const cases[] = {
        {u'a', false, true, true},
        {u'Z', false, true, true},
        {u'7', false, true, true},
        {u' ', false, true, true},
        {u'-', false, true, false},
        {u'.', false, true, false},
        {u'!', false, true, false},
        {u'\n', false, true, false},
        {u'\n', true, true, true},
        {u'\0', true, true, false},
        {u'\t', true, true, false},
        // A letter of the locale (the test runs under C.UTF-8) without a glyph in the font is
        // refused, but taken without a font.
        {u'\u00e9', false, true, false},
        {u'\u00e9', false, false, true},
        {u'\u0416', false, false, true},
    };
    for (const Case& c : cases)
    {
        // Font and line mode are chosen in Make, so every case needs a new edit. The old one goes
        // first, as both would have the same id and place.
        m_Root->RemoveChild(m_Edit.Get());
        m_Edit = Make(c.withFont ? &m_Font : nullptr, c.multiLine);
        // Answer, text, event count and caret must agree: a taken character gives true, one change
        // and caret 1, a refused one leaves no trace at all.
        EXPECT_EQ(Char(c.c), c.taken) << int(c.c);
        EXPECT_EQ(m_Edit->GetText(), c.taken ? std::u16string(1, c.c) : std::u16string()) << int(c.c);
        EXPECT_EQ(TextChanges(), c.taken ? 1 : 0) << int(c.c);
        EXPECT_EQ(m_Edit->GetCaret(), c.taken ? 1 : 0);
    }
}

TEST_F(EditModel, TypingInsertsAtTheCaretAndReplacesTheSelection)
{
    Type(u"abd");
    // Moves the caret from 3 to 2, so the c lands between b and d and the caret ends at 3.
    Key(key::Left);
    Type(u"c");
    EXPECT_EQ(m_Edit->GetText(), u"abcd");
    EXPECT_EQ(m_Edit->GetCaret(), 3);
    // Selects "bc". The X takes its place at index 1, so the caret ends at 2 with an empty
    // selection there.
    m_Edit->SetSelection(1, 3);
    EXPECT_TRUE(Char(u'X'));
    EXPECT_EQ(m_Edit->GetText(), u"aXd");
    EXPECT_EQ(m_Edit->GetCaret(), 2);
    EXPECT_EQ(Selection(), std::make_pair(2, 2));
}

TEST_F(EditModel, MaximumLengthRefusesTypingButLetsASelectionBeReplaced)
{
    m_Edit->SetMaxChars(8);
    m_Edit->SetText(u"abcdefgh");
    m_Root->events.clear();
    EXPECT_FALSE(Char(u'x'));
    EXPECT_EQ(m_Edit->GetText(), u"abcdefgh");
    EXPECT_EQ(TextChanges(), 0);

    // The three selected characters are discounted before the limit is checked: 8 - 3 + 1 = 6 fits
    // into 8.
    m_Edit->SetSelection(2, 5);
    EXPECT_TRUE(Char(u'x'));
    EXPECT_EQ(m_Edit->GetText(), u"abxfgh");

    // SetText and ApplyText cut to the limit.
    m_Edit->SetText(u"0123456789");
    EXPECT_EQ(m_Edit->GetText(), u"01234567");
    EXPECT_EQ(m_Edit->GetCaret(), 8);
}

TEST_F(EditModel, RefusedCharacterNeverErasesTheSelectionUnrecorded)
{
    // The limit lowered below a text that is already there: a character that cannot fit even
    // after the selection goes is refused as a whole.
    m_Edit->SetText(u"abcdef");
    // Lowering the limit does not cut the text already there. With one character selected the
    // result would be 6 - 1 + 1 = 6 characters, still above 3.
    m_Edit->SetMaxChars(3);
    m_Edit->SetSelection(0, 1);
    m_Root->events.clear();
    // Text and history are compared together, because an erased selection without a history entry
    // could not be brought back by undo.
    const int history = m_Edit->GetHistoryCount();
    EXPECT_FALSE(Char(u'x'));
    EXPECT_EQ(m_Edit->GetText(), u"abcdef");
    EXPECT_EQ(Selection(), std::make_pair(0, 1));
    EXPECT_EQ(TextChanges(), 0);
    EXPECT_EQ(m_Edit->GetHistoryCount(), history);
}

// Ctrl+Backspace at the end of "ab cd" takes the word and the space before it, but directly behind
// the space it takes only the space. Ctrl+Delete stops in front of the next space and leaves it.
// An existing selection is removed alone, whatever the key, and Ctrl adds nothing to it.
TEST_F(EditModel, DeleteAndBackspaceByCharacterWordAndSelection)
{
    struct Case
    {
        std::u16string text;
        int caret;
        std::pair<int, int> selection;
        int key;
        int modifiers;
        std::u16string after;
        int caretAfter;
    } const cases[] = {
        {u"ab cd", 5, {5, 5}, key::Backspace, kCtrl, u"ab", 2},
        {u"ab cd", 3, {3, 3}, key::Backspace, kCtrl, u"abcd", 2},
        {u"abcd", 3, {3, 3}, key::Backspace, kCtrl, u"d", 0},
        {u"abcd ef", 2, {2, 2}, key::Delete, kCtrl, u"ab ef", 2},
        {u"abcd", 1, {1, 1}, key::Delete, kCtrl, u"a", 1},
        {u"abcd", 2, {2, 2}, key::Backspace, 0, u"acd", 1},
        {u"abcd", 2, {2, 2}, key::Delete, 0, u"abd", 2},
        {u"abcd", 0, {0, 0}, key::Backspace, 0, u"abcd", 0},
        {u"abcd", 4, {4, 4}, key::Delete, 0, u"abcd", 4},
        {u"abcdef", 4, {1, 4}, key::Backspace, 0, u"aef", 1},
        {u"abcdef", 1, {1, 4}, key::Delete, kCtrl, u"aef", 1},
    };
    for (const Case& c : cases)
    {
        m_Edit->SetText(c.text);
        m_Edit->MoveCaret(c.caret, true);
        // Set after the caret move, so the case starts with exactly this selection; the caret
        // stands at one of its ends.
        m_Edit->SetSelection(c.selection.first, c.selection.second);
        m_Root->events.clear();
        EXPECT_TRUE(Key(c.key, c.modifiers));
        EXPECT_EQ(m_Edit->GetText(), c.after) << std::string(c.text.begin(), c.text.end()) << " " << c.caret;
        EXPECT_EQ(m_Edit->GetCaret(), c.caretAfter) << std::string(c.text.begin(), c.text.end());
        EXPECT_EQ(Selection(), std::make_pair(c.caretAfter, c.caretAfter));
        // This includes the two cases at the text's edges, where nothing is deleted and the text
        // stays the same.
        EXPECT_EQ(TextChanges(), 1) << "every deleting key ends with the text applied";
    }
}

// Each typed character records the text after it, so "abc" leaves three entries: a, ab, abc. The
// empty text before the first character is not among them, which is why undo stops at "a".
TEST_F(EditModel, UndoAndRedoWalkWholeTexts)
{
    Type(u"abc");
    EXPECT_TRUE(Key('Z', kCtrl));
    EXPECT_EQ(m_Edit->GetText(), u"ab");
    Key('Z', kCtrl);
    EXPECT_EQ(m_Edit->GetText(), u"a");
    m_Root->events.clear();
    EXPECT_TRUE(Key('Z', kCtrl));
    EXPECT_EQ(m_Edit->GetText(), u"a") << "the first recorded text is as far back as undo goes";
    EXPECT_EQ(TextChanges(), 0);
    EXPECT_TRUE(Key('Y', kCtrl));
    EXPECT_EQ(m_Edit->GetText(), u"ab");
    // Puts the caret behind "ab" explicitly, so the place of the x does not depend on where redo
    // left the caret.
    m_Edit->MoveCaret(2, true);
    Type(u"x");
    EXPECT_EQ(m_Edit->GetText(), u"abx");
    // The key is still answered with true although there is nothing left to redo.
    EXPECT_TRUE(Key('Y', kCtrl));
    EXPECT_EQ(m_Edit->GetText(), u"abx") << "the abandoned abc is gone";
    Key('Z', kCtrl);
    EXPECT_EQ(m_Edit->GetText(), u"ab");
    EXPECT_FALSE(Key('Z')) << "Z without Ctrl is no key of the edit";
}

TEST_F(EditModel, FullHistoryKeepsAtMostFortyOneTextsAndUndoesAlongTheLiveBranch)
{
    std::u16string typed;
    for (int i = 0; i < 45; ++i)
    {
        // Stays within a to z, since the filter would refuse other signs and the count of entries
        // would no longer match the loop.
        const char16_t c = char16_t(u'a' + i % 26);
        typed += c;
        Char(c);
    }
    // 45 texts were recorded and 41 are kept, those with 5 to 45 characters. The position counts
    // from 1, so it equals the count while the newest text is shown.
    EXPECT_EQ(m_Edit->GetHistoryCount(), CEditWidget::kHistoryLimit + 1);
    EXPECT_EQ(m_Edit->GetHistoryPosition(), CEditWidget::kHistoryLimit + 1);
    // Back one, then a new edit: the redo entry goes, and undo returns the text before the edit.
    Key('Z', kCtrl);
    EXPECT_EQ(m_Edit->GetText(), typed.substr(0, 44));
    m_Edit->MoveCaret(44, true);
    Char(u'Q');
    EXPECT_EQ(m_Edit->GetText(), typed.substr(0, 44) + u"Q");
    // The 45-character text ahead of the position was dropped and the one ending in Q took its
    // place, so the count is unchanged.
    EXPECT_EQ(m_Edit->GetHistoryCount(), CEditWidget::kHistoryLimit + 1);
    Key('Z', kCtrl);
    EXPECT_EQ(m_Edit->GetText(), typed.substr(0, 44));
    Key('Z', kCtrl);
    EXPECT_EQ(m_Edit->GetText(), typed.substr(0, 43));
    // From 43 characters down to the oldest kept text of 5 takes 38 steps; the remaining 22
    // presses must change nothing.
    for (int i = 0; i < 60; ++i)
        Key('Z', kCtrl);
    EXPECT_EQ(m_Edit->GetHistoryPosition(), 1);
    EXPECT_EQ(m_Edit->GetText(), typed.substr(0, 5)) << "the oldest texts were dropped";
}

TEST_F(EditModel, ShiftExtendsFromTheFixedEndAndPlainMovesCollapse)
{
    m_Edit->SetText(u"abcdefg");
    m_Edit->MoveCaret(2, true);
    m_Edit->SetSelection(2, 2);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Key(key::Right, kShift));
    EXPECT_EQ(Selection(), std::make_pair(2, 5));
    EXPECT_EQ(m_Edit->GetCaret(), 5);
    // A plain Left moves one step from the caret, 5 to 4; it does not jump to the selection's
    // start at 2.
    Key(key::Left);
    EXPECT_EQ(m_Edit->GetCaret(), 4);
    EXPECT_EQ(Selection(), std::make_pair(4, 4));

    // From the start of a selection, Shift moves that end; crossing over flips it.
    m_Edit->MoveCaret(3, true);
    m_Edit->SetSelection(3, 3);
    Key(key::Left, kShift);
    Key(key::Left, kShift);
    EXPECT_EQ(Selection(), std::make_pair(1, 3));
    // The caret goes from 1 to the text's end at 7 while the fixed end stays at 3, so the old
    // start becomes the new end's opposite side: (1, 3) turns into (3, 7).
    Key(key::PageDown, kShift);
    EXPECT_EQ(Selection(), std::make_pair(3, 7));
    Key(key::PageUp);
    EXPECT_EQ(m_Edit->GetCaret(), 0);
    EXPECT_EQ(Selection(), std::make_pair(0, 0));
    Key(key::Left);
    EXPECT_EQ(m_Edit->GetCaret(), 0) << "the caret stays inside the text";
}

TEST_F(EditModel, HomeEndAndSelectAll)
{
    EXPECT_FALSE(Key(key::Home)) << "empty text";
    EXPECT_FALSE(Key(key::End));
    EXPECT_TRUE(Key('A', kCtrl)) << "answers true with nothing to select";
    EXPECT_EQ(Selection(), std::make_pair(0, 0));
    EXPECT_FALSE(Key('A'));

    m_Root->RemoveChild(m_Edit.Get());
    m_Edit = Make(&m_Font, true, 100);
    // Lines start at 0, 4 and 9 and end at 3, 8 and 10. A caret standing before a newline, such as
    // 8, still belongs to the line which that newline closes.
    m_Edit->SetText(u"abc\ndefg\nh");
    const std::pair<int, int> moves[][3] = {
        // caret, Home, End
        {{5, 0}, {4, 0}, {8, 0}}, {{4, 0}, {4, 0}, {8, 0}},   {{8, 0}, {4, 0}, {8, 0}},
        {{2, 0}, {0, 0}, {3, 0}}, {{10, 0}, {9, 0}, {10, 0}},
    };
    for (const auto& m : moves)
    {
        m_Edit->MoveCaret(m[0].first, true);
        EXPECT_TRUE(Key(key::Home));
        EXPECT_EQ(m_Edit->GetCaret(), m[1].first) << m[0].first;
        // Home has moved the caret, so it is put back before End is tried from the same place.
        m_Edit->MoveCaret(m[0].first, true);
        EXPECT_TRUE(Key(key::End));
        EXPECT_EQ(m_Edit->GetCaret(), m[2].first) << m[0].first;
    }
    m_Edit->MoveCaret(5, true);
    Key(key::End, kShift);
    EXPECT_EQ(Selection(), std::make_pair(5, 8));
    EXPECT_TRUE(Key('A', kCtrl));
    EXPECT_EQ(Selection(), std::make_pair(0, 10));
    EXPECT_EQ(m_Edit->GetCaret(), 10);
}

TEST_F(EditModel, UpAndDownKeepTheColumnAcrossLines)
{
    m_Root->RemoveChild(m_Edit.Get());
    m_Edit = Make(&m_Font, true, 100);
    // The lines cover carets 0 to 3, 4 to 9 and 10 to 12. Caret 6 is column 2 of the second line,
    // so Up gives 2 and Down gives 12. Column 5 at caret 9 is cut to the shorter first line's end,
    // 3. Up on the first line goes to the text's start, Down on the last line to its end.
    m_Edit->SetText(u"abc\ndefgh\nij");
    struct Case
    {
        int caret;
        int key;
        int after;
    } const cases[] = {
        {6, key::Up, 2},
        {2, key::Down, 6},
        {9, key::Up, 3},
        {6, key::Down, 12},
        {11, key::Down, 12},
        {12, key::Up, 6},
        {1, key::Up, 0},
        // From the text's start the first character is measured, so Down lands behind the
        // next line's first character.
        {0, key::Down, 5},
    };
    for (const Case& c : cases)
    {
        m_Edit->MoveCaret(c.caret, true);
        m_Edit->SetSelection(c.caret, c.caret);
        EXPECT_TRUE(Key(c.key));
        EXPECT_EQ(m_Edit->GetCaret(), c.after) << c.caret << " " << c.key;
    }
}

TEST_F(EditModel, ReturnAddsANewlineOnlyInAMultiLineEdit)
{
    Type(u"ab");
    // A single-line edit still answers true, but keeps both its text and the focus.
    EXPECT_TRUE(Key(key::Enter));
    EXPECT_EQ(m_Edit->GetText(), u"ab");
    EXPECT_TRUE(m_Edit->IsFocused());

    m_Root->RemoveChild(m_Edit.Get());
    m_Edit = Make(&m_Font, true, 100);
    Type(u"ab");
    // Puts the caret at 1, so the newline goes between the letters and the caret ends behind it at
    // 2.
    Key(key::Left);
    EXPECT_TRUE(Key(key::Enter));
    EXPECT_EQ(m_Edit->GetText(), u"a\nb");
    EXPECT_EQ(m_Edit->GetCaret(), 2);
}

TEST_F(EditModel, FocusShowsTheCaretAndLosingItDropsTheSelection)
{
    EXPECT_EQ(m_Edit->GetCaretImage()->GetFlags() & widget_flags::Hidden, 0u);
    m_Edit->SetText(u"abcd");
    m_Edit->SetSelection(1, 4);
    m_Root->events.clear();
    m_Root->SetFocus(nullptr);
    EXPECT_NE(m_Edit->GetCaretImage()->GetFlags() & widget_flags::Hidden, 0u);
    EXPECT_EQ(Selection(), std::make_pair(4, 4));
    // Comparing the whole list also proves that dropping the selection is not reported as a text
    // change.
    EXPECT_EQ(m_Root->events, std::vector<std::string>{"lost_focus:edit"});
    EXPECT_FALSE(Char(u'a')) << "keys reach the edit only while it has the focus";
    m_Root->SetFocus(m_Edit.Get());
    EXPECT_EQ(m_Root->events.back(), "got_focus:edit");
    EXPECT_EQ(m_Edit->GetCaretImage()->GetFlags() & widget_flags::Hidden, 0u);
}

TEST_F(EditModel, FreshEditIsUnfocusedWithAHiddenCaretAndNoHistory)
{
    // Never added to a window or focused. The first two insets add to the width, 2 + 3, and the
    // last two to the height, 4 + 5.
    RefPtr<CEditWidget> edit =
        new CEditWidget(CSprite(), CSprite(), u"hello", &m_Font, 2, 3, 4, 5, "fresh", 0, 0);
    EXPECT_NE(edit->GetCaretImage()->GetFlags() & widget_flags::Hidden, 0u);
    EXPECT_EQ(edit->GetHistoryCount(), 0) << "the constructor's text is not recorded";
    EXPECT_EQ(edit->GetCaret(), 0);
    // Text width 40 plus 5, pixel height 10 plus 9.
    EXPECT_EQ(edit->GetSize(), (WidgetSize{45, 19}));
    EXPECT_EQ(edit->GetOwnEventMask(), event_bits::MouseMove | event_bits::MouseUp);
}

TEST_F(EditModel, PressPlacesTheCaretAndADragSelects)
{
    // Make has focused the edit already; the focus is taken away so that only the press can bring
    // it back.
    m_Root->SetFocus(nullptr);
    m_Edit->SetText(u"abcdef");
    m_Root->events.clear();
    // Characters are 8 wide from x = 10; the press lands in the left half of 'b'.
    m_Holder.OnMouseDown({19, 20}, 0, 0);
    EXPECT_TRUE(m_Edit->IsFocused()) << "a press asks for the focus";
    EXPECT_EQ(m_Edit->GetCaret(), 1);
    EXPECT_TRUE(m_Edit->IsSelecting());
    // 45 is 35 into the text, in the left half of the fifth character (32 to 40), so the caret
    // goes before it, to 4.
    m_Holder.OnMouseMove({45, 20}, 0);
    EXPECT_EQ(CCursorManager::Instance().GetCursor(), 102);
    m_Holder.OnMouseUp({45, 20}, 0, 0);
    EXPECT_FALSE(m_Edit->IsSelecting());
    EXPECT_EQ(Selection(), std::make_pair(1, 4));
    EXPECT_EQ(m_Edit->GetCaret(), 4);
    m_Holder.OnMouseMove({60, 20}, 0);
    EXPECT_EQ(Selection(), std::make_pair(1, 4)) << "moves after the release select nothing";

    // A drag that leaves the edit keeps selecting; Shift+press extends.
    m_Holder.OnMouseDown({30, 20}, 1, 0);
    EXPECT_EQ(Selection(), std::make_pair(3, 3));
    m_Holder.OnMouseMove({0, 20}, 0);
    EXPECT_EQ(Selection(), std::make_pair(0, 3));
    m_Holder.OnMouseUp({0, 20}, 1, 0);
    // The point lies inside the edit but far behind the text, so it means the end, 6. The fixed
    // end is still 3, where the earlier press began, not the caret's 0.
    m_Holder.OnMouseDown({200, 20}, 0, kShift);
    EXPECT_EQ(Selection(), std::make_pair(3, 6));
    m_Holder.OnMouseUp({200, 20}, 0, 0);
}

TEST_F(EditModel, CaretImageStandsAfterTheCharacterBeforeTheCaret)
{
    // Without a font the caret image stays at the origin.
    RefPtr<CEditWidget> bare =
        new CEditWidget(CSprite(), CSprite(), u"abc", nullptr, 0, 0, 0, 0, "bare", 0, 0);
    bare->MoveCaret(2, true);
    EXPECT_EQ(Place(*bare), (std::pair<float, float>{0, 0}));

    m_Root->RemoveChild(m_Edit.Get());
    m_Edit = Make(&m_Font, true, 100);
    m_Edit->SetText(u"abc\n\nd");
    // The caret image has no size here, so it stands at the caret's x and the line's middle.
    struct Case
    {
        int caret;
        std::pair<float, float> at;
    } const cases[] = {{0, {0, 5}}, {2, {16, 5}}, {3, {24, 5}}, {4, {0, 17}}, {5, {0, 29}}, {6, {8, 29}}};
    for (const Case& c : cases)
    {
        m_Edit->MoveCaret(c.caret, true);
        EXPECT_EQ(Place(*m_Edit), c.at) << c.caret;
    }
    // SetText leaves the caret at the end of the text, here 3, which is already on the second
    // line.
    m_Edit->SetText(u"ab\n");
    EXPECT_EQ(Place(*m_Edit), (std::pair<float, float>{0, 17})) << "after a final newline";
}
TEST_F(EditModel, EditsOnALongLineLeaveTheCaretWhereAFreshFieldWithThatTextPutsIt)
{
    // Kerning pairs and a zero-width glyph in a line far wider than the field; every kind of edit
    // goes through the kept layout, which must stand where a layout of the whole new text stands.
    const std::u16string start = u"AVAVA`xyzVA0123456789AVAV``ABCDEFGHIJKLMNOPQRSTUVWXYZAVA";
    struct Step
    {
        const char* what;
        std::function<void()> run;
    };
    // The steps build on one another: each starts from the text, caret, selection and history that
    // the one before left, so their order matters.
    const Step steps[] = {
        {"type", [&] { Type(start); }},
        {"left", [&] { Key(key::Left); Key(key::Left); Key(key::Left); }},
        {"type inside", [&] { Type(u"VA`"); }},
        {"backspace", [&] { Key(key::Backspace); Key(key::Backspace); }},
        {"home and type", [&] { Key(key::Home); Type(u"A"); }},
        {"delete", [&] { Key(key::Delete); }},
        {"end", [&] { Key(key::End); }},
        {"ctrl backspace", [&] { Key(key::Backspace, kCtrl); }},
        {"select and replace", [&] { Key(key::Left, kShift); Key(key::Left, kShift); Type(u"V"); }},
        {"undo", [&] { Key('Z', kCtrl); }},
        {"redo", [&] { Key('Y', kCtrl); }},
        {"ctrl delete", [&] { Key(key::Home); Key(key::Delete, kCtrl); }},
        {"select all and type", [&] { Key('A', kCtrl); Type(u"VA"); }},
        {"limit", [&] { Type(u"AVAVAVAV"); m_Edit->SetMaxChars(5); m_Edit->ApplyText(m_Edit->GetText()); }},
    };
    // Has the same font, insets, size and line mode as the edit under test, so a difference can
    // come only from the way the text was reached.
    RefPtr<CEditWidget> fresh = new CEditWidget(CSprite(), CSprite(), WString(), &m_Font, 0, 0, 0, 0, "", 0, 0);
    fresh->SetSize(200, 20);
    for (const Step& step : steps)
    {
        step.run();
        fresh->SetText(m_Edit->GetText());
        // SetText puts the caret at the end, so it has to be moved to the tested edit's caret
        // before the places are compared.
        fresh->MoveCaret(m_Edit->GetCaret(), true);
        EXPECT_EQ(Place(*m_Edit), Place(*fresh)) << step.what;
        // Samples start left of the field and run well past its right edge at 200; the step of 5
        // is smaller than the 8 wide block characters. The first mismatch ends the test.
        for (std::int32_t x = -4; x < 480; x += 5)
            ASSERT_EQ(m_Edit->CharIndexAtPoint(x, 10), fresh->CharIndexAtPoint(x, 10)) << step.what << " " << x;
    }
    EXPECT_EQ(m_Edit->GetText().size(), 5u);
}

} // namespace
} // namespace hx::gui
