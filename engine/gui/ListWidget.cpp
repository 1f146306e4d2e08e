/*
 * Shows selectable text lines over a background, with an optional scroll bar. The lines are labels
 * kept in m_Lines rather than added as children, so this class places, colours, hit-tests and
 * draws them itself. A change in the number of lines or in the size goes to UpdateScroll, which
 * shows or hides the bar and then calls LayoutLines; a move of the bar comes back through OnEvent
 * as a new offset. The bar counts in lines, the offset in the units of the line height. Mouse
 * handlers only set the hovered and selected indices and leave the colours to UpdateLineColors.
 */
#include "engine/gui/ListWidget.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SettingsGroup.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/FontManager.h"
#include "engine/graphics/Renderer.h"
#include "engine/gui/ControlSupport.h"
#include "engine/gui/ImageWidget.h"
#include "engine/gui/LabelWidget.h"
#include "engine/gui/QuadHitTest.h"
#include "engine/gui/ScrollWidget.h"

namespace hx::gui
{
namespace
{
constexpr std::uint32_t kAllAnchors = anchor::Left | anchor::Right | anchor::Top | anchor::Bottom;
// The two flags go together: IsScrollShown looks at Hidden and the wheel handler at Disabled.
constexpr std::uint32_t kHiddenAndDisabled = widget_flags::Hidden | widget_flags::Disabled;

// The size of the image itself, not of the widget it is stretched over. No image widget gives
// zero.
WidgetSize ImageSizeOf(const CImageWidget* image)
{
    int width = 0;
    int height = 0;
    if (image != nullptr)
        image->GetSprite().GetImageSize(width, height);
    return {float(width), float(height)};
}

// "left" before "right" before "center", each as a substring; none of them keeps the value.
void ReadJustification(std::string_view text, std::int32_t& horizontal, std::int32_t& vertical)
{
    const auto has = [text](const char* word) { return text.find(word) != std::string_view::npos; };
    if (has("left"))
        horizontal = -1;
    else if (has("right"))
        horizontal = 1;
    else if (has("center"))
        horizontal = 0;
    // "center" is tested for both axes: alone it centres both, while "left center" gives left and
    // vertically centred.
    if (has("top"))
        vertical = -1;
    else if (has("bottom"))
        vertical = 1;
    else if (has("center"))
        vertical = 0;
}
} // namespace

CListWidget::CListWidget(CImage* background, const RefPtr<CScrollWidget>& scroll, graphics::CFont* font,
                         const char* id, std::int32_t layer, std::uint32_t eventMask)
    : CWidget(id, layer, eventMask | event_bits::MouseMove | event_bits::MouseUp), m_Scroll(scroll),
      m_Font(font)
{
    m_Background = new CImageWidget(CSprite(background), "", 0, 0);
    const WidgetSize back = m_Background->GetSize();
    const WidgetSize bar = m_Scroll ? m_Scroll->GetSize() : WidgetSize{};
    // The base version is called by name because this class's SetSize would also lay out the lines
    // and the bar, which follow here anyway.
    CWidget::SetSize(back.width + bar.width, std::max(back.height, bar.height));
    LayoutLines();
    UpdateScroll();
    // UpdateScroll returns early without a font, so in that case this is what keeps the bar
    // hidden.
    if (m_Scroll)
        m_Scroll->AddFlags(kHiddenAndDisabled);
    LayoutBackgroundAndScroll();
}

CListWidget::~CListWidget()
{
    m_Lines.clear();
    m_Background.Reset();
    m_Scroll.Reset();
}

// One row including the label insets: a font height of 16 with insets of 2 and 2 gives 20. It is
// zero without a font, so check the font before dividing by it.
float CListWidget::GetLineHeight() const
{
    if (m_Font == nullptr)
        return 0.0f;
    return float(m_Font->GetLineHeight()) + m_LabelInsets.top + m_LabelInsets.bottom;
}

CLabelWidget* CListWidget::GetLine(std::size_t index) const
{
    return index < m_Lines.size() ? m_Lines[index].Get() : nullptr;
}

Color16 CListWidget::GetLineColor(int key) const
{
    const auto found = m_Colors.find(key);
    return found != m_Colors.end() ? found->second : Color16{0, 0, 0, 0};
}

// The bar's width counts even while the bar is hidden.
float CListWidget::GetScrollWidth() const
{
    return m_Scroll ? m_Scroll->GetSize().width : 0.0f;
}

// The number of lines the list asks room for, not a limit on how many it holds. Zero or less means
// five.
void CListWidget::SetListHeight(std::int32_t lines)
{
    m_ListHeight = lines > 0 ? lines : 5;
}

bool CListWidget::IsScrollShown() const
{
    return m_Scroll && (m_Scroll->GetFlags() & widget_flags::Hidden) == 0;
}

// Without a font the text is dropped and no index is used up. The justification is copied into the
// label here, so changing it later does not affect lines already added.
void CListWidget::AddLine(WStringView text)
{
    if (m_Font == nullptr)
        return;
    RefPtr<CLabelWidget> line = new CLabelWidget(m_Font, text, "", 0, 0);
    line->SetJustification(m_HorizontalJustification, m_VerticalJustification);
    m_Lines.push_back(line);
    // A line added after the selection is set would otherwise keep the label's own white until the
    // next refresh: lists that are filled line by line draw it in the template's colour at once.
    // Only the new line: recolouring them all made filling a long list quadratic.
    ColorLine(std::int32_t(m_Lines.size()) - 1);
    // When there is a bar, this updates its range to the new count and then places the new line.
    UpdateScroll();
}

// The coloured indices and the laid-out count describe the old lines, so they go too; left alone,
// lines added later could be taken as already placed. No selection event is sent.
void CListWidget::Clear()
{
    m_HoveredIndex = -1;
    m_SelectedIndex = -1;
    m_Lines.clear();
    m_LaidOutLines = 0;
    m_ColoredHoveredIndex = -1;
    m_ColoredSelectedIndex = -1;
    UpdateScroll();
}

// -1 clears the selection; any other index outside the list is ignored and changes nothing. The
// event goes out after the index and colours are set, so the parent sees the new state, and it is
// sent even if the index is the same as before.
void CListWidget::SetSelectedIndex(std::int32_t index, bool sendEvent)
{
    if (index < -1 || index >= std::int32_t(m_Lines.size()))
        return;
    m_SelectedIndex = index;
    UpdateLineColors();
    if (sendEvent)
        FireOwnEvent();
}

WString CListWidget::GetLineText(std::int32_t index) const
{
    // The cast turns a negative index into a huge one, so a single comparison rejects both ends.
    if (std::uint32_t(index) >= m_Lines.size())
        return {};
    return m_Lines[std::size_t(index)]->GetText();
}

// The event goes to the parent; without one it is dropped.
void CListWidget::FireOwnEvent()
{
    if (CBaseWidget* holder = GetParent())
        holder->OnEvent("line_selected", this);
}

void CListWidget::SetSize(float width, float height)
{
    CWidget::SetSize(width, height);
    // UpdateScroll does nothing for a list without a bar, so the lines are laid out here as well.
    // With a bar it may change the background's width and lays them out again.
    LayoutLines();
    UpdateScroll();
}

// The width follows the widest line, but the height follows the list height and not the lines
// held: rows of 20, a list height of 5 and insets of 3 and 3 give 106. Room for the bar is
// included even when it is hidden.
WidgetSize CListWidget::GetContentSize() const
{
    const Insets& insets = GetInsets();
    float widest = 0.0f;
    for (const RefPtr<CLabelWidget>& line : m_Lines)
        widest = std::max(widest, line->GetContentSize().width);
    const WidgetSize bar = m_Scroll ? m_Scroll->GetContentSize() : WidgetSize{};
    const WidgetSize back = ImageSizeOf(m_Background.Get());
    WidgetSize size{std::max(widest + bar.width + insets.left + insets.right, back.width),
                    std::max(back.height, bar.height)};
    if (m_Font != nullptr)
        size.height =
            std::max(size.height, GetLineHeight() * float(m_ListHeight) + insets.top + insets.bottom);
    return size;
}

// Needs the list's final size. The background is sized first because the bar is placed at its
// right edge.
void CListWidget::LayoutBackgroundAndScroll()
{
    const WidgetSize size = GetSize();
    const float scrollWidth = m_Scroll ? m_Scroll->GetSize().width : 0.0f;
    m_Background->GetSprite().SetFlags(kSpriteTiled | kSpriteSnap);
    m_Background->SetAnchors(kAllAnchors);
    m_Background->SetSize(size.width - scrollWidth, size.height);
    AddChild(RefPtr<CWidget>(m_Background));
    if (!m_Scroll)
        return;
    m_Scroll->SetValue(0);
    m_Scroll->SetAnchors(anchor::Right | anchor::Top | anchor::Bottom);
    m_Scroll->SetPosition(m_Background->GetSize().width, 0);
    m_Scroll->SetSize(0, size.height);
    AddChild(RefPtr<CWidget>(m_Scroll));
    // The background was cut for the bar even when the bar is hidden; let it follow the bar's state.
    UpdateScroll();
}

void CListWidget::LayoutLines()
{
    if (m_Font == nullptr)
        return;
    const Insets& own = GetInsets();
    LineGeometry geometry;
    geometry.insets = {own.left + m_LabelInsets.left, own.right + m_LabelInsets.right, m_LabelInsets.top,
                       m_LabelInsets.bottom};
    // Lines are as wide as the background, so showing or hiding the bar changes the geometry and
    // lays all of them out again.
    geometry.width = m_Background ? m_Background->GetSize().width : 0.0f;
    geometry.height = GetLineHeight();
    geometry.top = own.top - m_ScrollOffset;
    // Lines placed under the same geometry are where they belong; only lines added since are laid
    // out, so filling a list line by line stays linear.
    if (!(geometry == m_LineGeometry))
        m_LaidOutLines = 0;
    m_LineGeometry = geometry;
    for (std::size_t i = std::min(m_LaidOutLines, m_Lines.size()); i < m_Lines.size(); ++i)
    {
        CLabelWidget& line = *m_Lines[i];
        line.SetInsets(geometry.insets);
        line.SetSize(geometry.width, geometry.height);
        line.SetPosition(0, float(i) * geometry.height + geometry.top);
    }
    m_LaidOutLines = m_Lines.size();
}

// Hovered wins over selected. An index of -1 or one past the end is ignored, so callers may pass
// "no line" without checking.
void CListWidget::ColorLine(std::int32_t index)
{
    if (std::uint32_t(index) >= m_Lines.size())
        return;
    const int key = index == m_HoveredIndex    ? ColorOver
                    : index == m_SelectedIndex ? ColorSelected
                                               : ColorNormal;
    m_Lines[std::size_t(index)]->SetColor(GetLineColor(key));
}

void CListWidget::UpdateLineColors()
{
    // Every other line has shown the normal colour since it was added or last left a state, so
    // only the lines entering or leaving the hovered and selected states change.
    for (const std::int32_t index :
         {m_ColoredHoveredIndex, m_ColoredSelectedIndex, m_HoveredIndex, m_SelectedIndex})
        ColorLine(index);
    m_ColoredHoveredIndex = m_HoveredIndex;
    m_ColoredSelectedIndex = m_SelectedIndex;
}

// For a change of the colour table itself, which also affects lines that are neither hovered nor
// selected.
void CListWidget::RecolorAllLines()
{
    for (std::size_t i = 0; i < m_Lines.size(); ++i)
        ColorLine(std::int32_t(i));
    m_ColoredHoveredIndex = m_HoveredIndex;
    m_ColoredSelectedIndex = m_SelectedIndex;
}

// Expects a bar to exist; UpdateScroll checks that before calling.
void CListWidget::ShowScroll(bool shown)
{
    if (shown)
        m_Scroll->RemoveFlags(kHiddenAndDisabled);
    else
        m_Scroll->AddFlags(kHiddenAndDisabled);
}

void CListWidget::UpdateScroll()
{
    if (!m_Scroll || m_Font == nullptr)
        return;
    const Insets& insets = GetInsets();
    const WidgetSize size = GetSize();
    // May be fractional. The bar is hidden only when there is room to spare: a height of 106 with
    // insets of 3 and 3 and rows of 20 shows 5 rows, so 4 lines hide the bar and 5 keep it.
    const float visible = (size.height - insets.top - insets.bottom) / GetLineHeight();
    const float count = float(m_Lines.size());
    if (m_Lines.empty())
    {
        m_ScrollOffset = 0.0f;
        m_Scroll->SetValue(0);
        m_Scroll->SetMaxValue(0);
    }
    const float backHeight = m_Background ? m_Background->GetSize().height : 0.0f;
    if (visible > count)
    {
        ShowScroll(false);
        if (m_Background)
            m_Background->SetSize(size.width, backHeight);
        // With the bar gone nothing could scroll the lines back: they return to the top.
        if (m_Scroll->GetValue() != 0.0f || m_ScrollOffset != 0.0f)
        {
            m_ScrollOffset = 0.0f;
            m_Scroll->SetValue(0);
        }
    }
    else
    {
        if (m_Background)
            m_Background->SetSize(size.width - m_Scroll->GetSize().width, backHeight);
        ShowScroll(true);
        // Range and page are in whole lines: 12 lines with 5.6 visible give a maximum of 12 and a
        // page of 5.
        m_Scroll->SetMaxValue(count);
        m_Scroll->SetPageSize(std::trunc(visible));
    }
    // Last, because the background's width and the offset set above both go into the line
    // geometry.
    LayoutLines();
}

void CListWidget::OnEvent(const char* name, CWidget* sender)
{
    CWidget::OnEvent(name, sender);
    if (m_Scroll && sender == m_Scroll.Get() && m_Font != nullptr && EqualsIgnoreCase(name, "value_changed"))
    {
        // Converts lines into an offset: a value of 3 with rows of 20 gives 60.
        m_ScrollOffset = std::max(0.0f, m_Scroll->GetValue() * GetLineHeight());
        LayoutLines();
    }
}

std::int32_t CListWidget::LineAt(WidgetPoint point) const
{
    // Lines are clipped to the text area; a point in the inset bands is over no visible line.
    const Insets& insets = GetInsets();
    const float py = float(point.y);
    if (py < insets.top || py >= GetSize().height - insets.bottom)
        return -1;
    // Draw moves the selection quad right by the same inset, so the shift is taken off here.
    // Change both together.
    const FloatPoint p{float(point.x) - insets.left, py};
    for (std::size_t i = 0; i < m_Lines.size(); ++i)
    {
        if (IsPointInWidgetQuad(*m_Lines[i], p))
            return std::int32_t(i);
    }
    return -1;
}

bool CListWidget::OnMouseDown(WidgetPoint point, int button, int modifiers, bool pass)
{
    // The base class goes first, and if it takes the click the list selects nothing.
    if (CWidget::OnMouseDown(point, button, modifiers, pass))
        return true;
    // The strip right of the background belongs to the bar, so a click there never selects the
    // line beside it.
    if (IsScrollShown() && m_Background && float(point.x) >= m_Background->GetSize().width)
        return false;
    const std::int32_t line = LineAt(point);
    if (line >= 0)
    {
        PlayControlSound(m_SelectSound);
        // Set before the event so that the parent reads the new selection. The colours follow
        // afterwards from whatever the indices are by then, as a handler may have changed the
        // list. Clicking the selected line again sends the event again.
        m_SelectedIndex = line;
        FireOwnEvent();
        UpdateLineColors();
    }
    return true;
}

bool CListWidget::OnMouseMove(WidgetPoint point, int modifiers, bool pass)
{
    const bool taken = CWidget::OnMouseMove(point, modifiers, pass);
    // Worked out even if the base class took the move. Off the lines it becomes -1, which returns
    // the last hovered line to its other colour.
    m_HoveredIndex = LineAt(point);
    UpdateLineColors();
    // The hit pass always counts as taken, the mask pass only if the base class took it.
    return !pass || taken;
}

bool CListWidget::OnMouseWheel(WidgetPoint point, std::int32_t delta, int modifiers, bool pass)
{
    if (CWidget::OnMouseWheel(point, delta, modifiers, pass))
        return true;
    if (!m_Scroll)
        return false;
    // A list with the wheel bit (the combobox's drop-down) also gets the mask pass, wherever the
    // pointer is; the hit pass reaches it wherever it shows, so only that pass scrolls and one
    // notch is one step.
    if (pass)
        return false;
    // A bar hidden because every line fits scrolls nothing.
    if ((m_Scroll->GetFlags() & widget_flags::Disabled) == 0)
        m_Scroll->OnMouseWheel(point, delta, modifiers, pass);
    // The notch counts as taken even when the bar was disabled and nothing moved.
    return true;
}

void CListWidget::Draw(CRenderer& renderer)
{
    CWidget::Draw(renderer);
    const Insets& insets = GetInsets();
    const WidgetSize size = GetSize();
    // The clip ends before a visible bar, so long texts do not run under it and rows cut by the
    // top or bottom edge show only in part.
    float right = size.width - insets.right;
    if (IsScrollShown())
        right -= m_Scroll->GetContentSize().width;
    const FloatPoint clip[4] = {{insets.left, insets.top},
                                {right, insets.top},
                                {right, size.height - insets.bottom},
                                {insets.left, size.height - insets.bottom}};
    renderer.PushClip(clip);
    // Only Clear removes lines during the list's life, and it resets the index, so an index of
    // zero or more is within the list. The fill is drawn before the lines to lie behind their
    // text.
    if (m_SelectedIndex >= 0 && !m_Lines.empty())
    {
        FloatPoint corners[4];
        m_Lines[std::size_t(m_SelectedIndex)]->GetCorners(corners);
        for (FloatPoint& corner : corners)
            corner.x += insets.left;
        const Color16 fill = GetLineColor(ColorSelection);
        renderer.FillQuad(corners[0], corners[1], corners[2], corners[3], &fill);
    }
    for (const RefPtr<CLabelWidget>& line : m_Lines)
        line->Render(renderer);
}

// The order matters: insets, colours and font come before the strings because AddLine uses them,
// and the size is computed only once the lines, bar and background it depends on exist.
void CListWidget::Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates)
{
    const core::CSettingsGroup& tmpl = FindControlTemplate(node, templates, "list_template");
    ReadName(tmpl, "sound_on_select", m_SelectSound);
    Insets insets;
    ReadInsetsGroup(tmpl, "insets", insets);
    SetInsets(insets);
    ReadInsetsGroup(tmpl, "label_insets", m_LabelInsets);
    const std::pair<int, const char*> colors[] = {{ColorNormal, "color_text_normal"},
                                                  {ColorSelected, "color_text_selected"},
                                                  {ColorOver, "color_text_over"},
                                                  {ColorSelection, "color_selection"}};
    for (const auto& [key, name] : colors)
        m_Colors[key] = ParseColor(tmpl.GetAttribute(name));
    // Lines held from before show the colours they were given; the new ones are for all of them.
    RecolorAllLines();
    m_Font = core::CFontManager::Instance().FindFont(tmpl.GetAttribute("font"));
    SetListHeight(node.GetAttributeInt("list_height"));

    if (!tmpl.GetAttribute("scroll_template").empty())
    {
        // The old bar must leave the children before its replacement comes in, or both would
        // remain in the list.
        if (m_Scroll)
            RemoveChild(m_Scroll.Get());
        m_Scroll = new CScrollWidget(nullptr, nullptr, nullptr, nullptr, true, "", 0, 0);
        // The bar reads its settings from the list's template, where the scroll_template attribute
        // stands, not from the list's own node.
        m_Scroll->Load(tmpl, templates);
        m_Scroll->AddFlags(kHiddenAndDisabled);
        // The bar's value counts lines, so a factor and a button step of 1 stand for one line.
        m_Scroll->SetWheelFactor(1.0f);
        if (m_Font != nullptr)
            m_Scroll->SetButtonStep(1.0f);
    }

    const core::CSettingsGroup& strings = node.FindChild("strings");
    for (const core::CSettingsGroup* item = strings.GetFirstChildOrNull(); item != nullptr;
         item = item->GetNextSibling())
    {
        if (item->GetName().Equals(1, NameKey("string")))
            AddLine(item->GetWString("text"));
    }

    // The constructor's background makes way for the template's.
    if (m_Background)
        RemoveChild(m_Background.Get());
    m_Background = new CImageWidget(tmpl.GetAttribute("background").c_str(), "", 0, 0);
    const WidgetSize content = GetContentSize();
    SetSize(content.width, content.height);
    LayoutBackgroundAndScroll();

    ReadJustification(tmpl.GetAttribute("justification"), m_HorizontalJustification, m_VerticalJustification);
    // A value outside the lines just loaded leaves the selection as it was.
    const std::int32_t selected = node.GetAttributeInt("selected");
    if (selected >= 0 && selected < std::int32_t(m_Lines.size()))
        SetSelectedIndex(selected, true);
    CWidget::Load(node, templates);
}
} // namespace hx::gui
