#pragma once

#include <cstdint>
#include <vector>

#include "engine/graphics/Sprite.h"
#include "engine/graphics/TextRender.h"
#include "engine/gui/EditLineLayout.h"
#include "engine/gui/ImageWidget.h"
#include "engine/gui/Widget.h"
#include "engine/misc/Color16.h"
#include "engine/misc/IntRect.h"
#include "engine/misc/RefPtr.h"
#include "engine/misc/WideChar.h"

namespace hx::gui
{
class CScrollWidget;

// Text entry: one wide text, single- or multi-line, with a caret, a selection, an undo history of
// whole texts and an optional length limit. Keys and characters reach it only as the focused
// control of its window; the mouse places the caret and selects. Scroll bars, when the element asks
// for them, are plain children that count pixels of the laid-out text.
class CEditWidget : public CWidget
{
public:
    static constexpr std::int32_t kHistoryLimit = 40;

    CEditWidget(const CSprite& background, const CSprite& caret, const WString& text, graphics::CFont* font,
                float insetLeft, float insetRight, float insetTop, float insetBottom, const char* id,
                std::int32_t layer, std::uint32_t eventMask);
    ~CEditWidget() override;

    void OnEvent(const char* name, CWidget* sender) override;
    bool OnChar(std::uint16_t character, int modifiers, std::uint32_t keyData, bool pass) override;
    bool OnKeyDown(int keyCode, int modifiers, std::uint32_t keyData, bool pass) override;
    bool OnMouseMove(WidgetPoint point, int modifiers, bool pass) override;
    bool OnMouseDown(WidgetPoint point, int button, int modifiers, bool pass) override;
    bool OnMouseUp(WidgetPoint point, int button, int modifiers, bool pass) override;
    void Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates) override;
    void SetFocused(bool focused) override;
    // Tells the holder that the text changed.
    virtual void FireOwnEvent();

    // Replaces the text (cut to the maximum length), records it and puts the caret at its end.
    void SetText(const WString& text);
    // As SetText, but the caret keeps its index; every keyboard edit ends here.
    void ApplyText(const WString& text);
    // 0: unlimited. The present text is cut only by the next SetText or ApplyText.
    void SetMaxChars(std::int32_t maxChars) { m_MaxChars = maxChars; }
    void SetSelection(std::int32_t a, std::int32_t b);
    void MoveCaret(std::int32_t index, bool scroll);
    void TextChanged();

    // The text area in widget coordinates, shifted by the scroll values.
    IntRect GetTextRect() const;
    // The caret index for a point in widget coordinates.
    std::int32_t CharIndexAtPoint(std::int32_t x, std::int32_t y);

    const WString& GetText() const { return m_Text; }
    std::int32_t GetCaret() const { return m_Caret; }
    std::int32_t GetSelectionStart() const { return m_SelectionStart; }
    std::int32_t GetSelectionEnd() const { return m_SelectionEnd; }
    std::int32_t GetMaxChars() const { return m_MaxChars; }
    bool IsMultiLine() const { return m_MultiLine; }
    void SetMultiLine(bool multiLine);
    bool IsSelecting() const { return m_Selecting; }
    graphics::CFont* GetFont() const { return m_Font; }
    std::uint32_t GetTextFlags() const { return m_HorizontalAlignment | m_VerticalAlignment; }
    const Color16& GetTextColor() const { return m_TextColor; }
    const Color16& GetSelectedTextColor() const { return m_SelectedTextColor; }
    const Color16& GetSelectionColor() const { return m_SelectionColor; }
    const RefPtr<CImageWidget>& GetBackground() const { return m_Background; }
    const RefPtr<CImageWidget>& GetCaretImage() const { return m_CaretImage; }
    const RefPtr<CScrollWidget>& GetHorizontalScroll() const { return m_HorizontalScroll; }
    const RefPtr<CScrollWidget>& GetVerticalScroll() const { return m_VerticalScroll; }
    std::int32_t GetHistoryCount() const { return std::int32_t(m_History.size()); }
    std::int32_t GetHistoryPosition() const { return m_HistoryPosition; }

protected:
    void Draw(CRenderer& renderer) override;

private:
    std::int32_t Length() const { return std::int32_t(m_Text.size()); }
    void ReplaceText(const WString& text);
    void RecordText(const WString& text);
    const WString& Undo();
    const WString& Redo();

    void ApplySelectionRule(bool shift, bool caretWasAtStart, std::int32_t oldStart, std::int32_t oldEnd);
    bool MoveWithSelection(std::int32_t index, int modifiers);
    void DeleteSelection();
    void EraseRange(std::int32_t from, std::int32_t to);
    bool DeleteKey(bool ctrl);
    bool BackspaceKey(bool ctrl);
    std::int32_t LineMoveTarget(bool down);

    // The rectangle that the caret follows: the character before it, or the caret's own place at a
    // line start.
    bool CaretRect(IntRect& rect);
    bool CharRect(const WString& text, std::int32_t index, IntRect& rect);
    bool TextCharPosition(std::int32_t index, IntRect& rect);
    bool TextHitTest(FloatPoint point, std::int32_t& index, bool& beforeMiddle, bool& upperHalf);
    void InsertText(std::int32_t at, const WString& text);
    bool AtLineStart() const;
    void FollowCaret(const IntRect& rect);
    void PlaceCaretImage(const IntRect& rect, bool atLineStart);
    void FitSize(const WidgetSize& backgroundSize);
    void AddScrollBars(const core::CSettingsGroup& tmpl, const core::CSettingsGroup& templates,
                       bool horizontal, bool vertical);
    RefPtr<CScrollWidget> MakeScrollBar(const core::CSettingsGroup& node,
                                        const core::CSettingsGroup& templates, std::uint32_t anchors);
    void RefreshScrollRanges();

    float HorizontalValue() const;
    float VerticalValue() const;
    float HorizontalBarHeight() const;
    float VerticalBarWidth() const;

    std::vector<WString> m_History;
    std::int32_t m_HistoryPosition = 0;
    graphics::CFont* m_Font = nullptr;
    WString m_Text;
    std::uint32_t m_HorizontalAlignment = 0x20;
    std::uint32_t m_VerticalAlignment = 0x200;
    float m_InsetLeft = 0;
    float m_InsetRight = 0;
    float m_InsetTop = 0;
    float m_InsetBottom = 0;
    std::int32_t m_MaxChars = 0;
    Color16 m_TextColor{255, 255, 255, 255};
    Color16 m_SelectedTextColor{64, 64, 64, 255};
    Color16 m_SelectionColor{192, 192, 192, 255};
    RefPtr<CImageWidget> m_Background;
    RefPtr<CImageWidget> m_CaretImage;
    RefPtr<CScrollWidget> m_HorizontalScroll;
    RefPtr<CScrollWidget> m_VerticalScroll;
    bool m_MultiLine = false;
    std::int32_t m_Caret = 0;
    std::int32_t m_SelectionStart = 0;
    std::int32_t m_SelectionEnd = 0;
    bool m_Selecting = false;
    // Measuring happens outside drawing too (caret, hit tests), so the widget keeps its own layout walk.
    graphics::CTextRender m_Layout;
    // The one-line text laid out once and kept up to date edit by edit, so a key costs what it
    // changes; texts it does not serve (more than one line) take the full walk above.
    CEditLineLayout m_LineLayout;
};
} // namespace hx::gui
