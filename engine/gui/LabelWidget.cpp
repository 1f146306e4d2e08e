/*
 * Keeps one text fitted to its widget. Changes to the text, the justification or the loaded
 * settings all end in Relayout, which measures the text and then either grows the widget or
 * chooses a scale for the auto mode. SetScale is the only place that writes the scale, both into
 * the widget's transform and into m_Scale, and the two must agree. The widget's size is in scaled
 * units while the text box handed to the renderer is in unscaled ones, so GetTextRect divides by
 * the scale and GetContentSize multiplies by it.
 */
#include "engine/gui/LabelWidget.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SettingsGroup.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/FontManager.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextRender.h"

namespace hx::gui
{
namespace
{
// The lower bound keeps m_Scale above zero, since SetScale and GetTextRect both divide by it.
constexpr float kMinScale = 0.1f;
constexpr float kMaxScale = 100.0f;
// A font scale at or below this in the content is taken as "not given".
constexpr float kNegligibleScale = 0.001f;

// The words must match exactly, in lower case. Anything else, an empty value included, turns auto
// scaling off.
std::int32_t ParseAutoScale(const std::string& text)
{
    if (text == "full")
        return CLabelWidget::AutoScaleFull;
    if (text == "major")
        return CLabelWidget::AutoScaleMajor;
    if (text == "minor")
        return CLabelWidget::AutoScaleMinor;
    return CLabelWidget::AutoScaleNone;
}
} // namespace

// Relayout comes last because it needs the font and the text. Virtual calls made from here still
// end in this class, not in a derived one.
CLabelWidget::CLabelWidget(graphics::CFont* font, WStringView text, const char* id, std::int32_t layer,
                           std::uint32_t eventMask)
    : CWidget(id, layer, eventMask), m_Font(font)
{
    m_Text.SetText(text);
    Relayout();
}

CLabelWidget::CLabelWidget() : CLabelWidget(nullptr, WStringView(), "", 0, 0) {}

CLabelWidget::~CLabelWidget() = default;

void CLabelWidget::SetText(WStringView text)
{
    m_Text.SetText(text);
    Relayout();
}

// The flags are rebuilt from zero, so an axis given some other value loses its earlier flag. For
// example (0, -1) gives kTextCenter with kTextTop.
void CLabelWidget::SetJustification(std::int32_t horizontal, std::int32_t vertical)
{
    m_Justification = 0;
    if (horizontal == -1)
        m_Justification |= graphics::kTextLeft;
    else if (horizontal == 0)
        m_Justification |= graphics::kTextCenter;
    else if (horizontal == 1)
        m_Justification |= graphics::kTextRight;
    if (vertical == -1)
        m_Justification |= graphics::kTextTop;
    else if (vertical == 0)
        m_Justification |= graphics::kTextVCenter;
    else if (vertical == 1)
        m_Justification |= graphics::kTextBottom;
    Relayout();
}

// Auto scaling goes off first; otherwise the next Relayout would replace the fixed scale. The
// widget's size is not refitted here.
void CLabelWidget::SetFontScale(float scale)
{
    m_AutoScale = AutoScaleNone;
    SetScale(scale);
}

// Swaps the old scale in the transform for the new one and leaves the rest of the transform in
// place. Going from 2 to 3 multiplies by 0.5 and then by 3; without the undo step, repeated calls
// would pile up to 6.
void CLabelWidget::SetScale(float scale)
{
    const float clamped = std::clamp(scale, kMinScale, kMaxScale);
    Matrix3x3 undo;
    Matrix3x3::Scale(undo, 1.0f / m_Scale, 1.0f / m_Scale);
    Matrix3x3 apply;
    Matrix3x3::Scale(apply, clamped, clamped);
    Matrix3x3 step;
    GetTransform().Multiply(step, undo);
    Matrix3x3 result;
    step.Multiply(result, apply);
    SetTransform(result);
    m_Scale = clamped;
}

// The box in unscaled text units, because the transform enlarges it again when drawing. A width of
// 200 at scale 2 with insets of 5 and 5 gives 200 / 2 - 10 = 90. Fractions are cut off, and a
// widget smaller than its insets gives a negative width or height.
IntRect CLabelWidget::GetTextRect() const
{
    const WidgetSize size = GetSize();
    const Insets insets = (GetFlags() & widget_flags::Removed) != 0 ? Insets{} : GetInsets();
    IntRect rect;
    rect.x = std::int32_t(insets.left);
    rect.y = std::int32_t(insets.top);
    rect.width = std::int32_t(size.width / m_Scale - insets.left - insets.right);
    rect.height = std::int32_t(size.height / m_Scale - insets.top - insets.bottom);
    return rect;
}

WidgetSize CLabelWidget::MeasureText() const
{
    if (m_Font == nullptr)
        return {};
    graphics::CTextRender render;
    const IntRect box = GetTextRect();
    const WString& text = m_Text.GetText();
    if (!m_Multiline)
    {
        graphics::TextSize size;
        if (!render.MeasureText(*m_Font, text.c_str(), box, m_Justification, 0, size))
            return {};
        return {float(size.w), float(size.h)};
    }
    // With no characters the index of the last one, size - 1, would be -1.
    if (text.empty())
        return {0.0f, 0.0f};
    // The bottom edge of the last character is the height of the wrapped text. The width is that
    // of the box, as wrapping fills it.
    IntRect last;
    if (!render.GetCharPosition(*m_Font, text.c_str(), box, m_Justification | graphics::kTextWordWrap, 0,
                                std::int32_t(text.size()) - 1, last))
        return {float(box.width), 0.0f};
    return {float(box.width), float(last.y + last.height)};
}

WidgetSize CLabelWidget::GetContentSize() const
{
    const WidgetSize text = MeasureText();
    const Insets& insets = GetInsets();
    return {m_Scale * text.width + insets.left + insets.right,
            m_Scale * text.height + insets.top + insets.bottom};
}

// Without exact, each axis grows on its own and never shrinks: a 100 x 20 label with 80 x 30
// content becomes 100 x 30.
void CLabelWidget::FitSize(bool exact)
{
    const WidgetSize content = GetContentSize();
    if (exact)
    {
        SetSize(content.width, content.height);
        return;
    }
    const WidgetSize size = GetSize();
    SetSize(std::max(size.width, content.width), std::max(size.height, content.height));
}

void CLabelWidget::Relayout()
{
    const WidgetSize size = GetSize();
    const Insets& insets = GetInsets();
    const float innerWidth = size.width - insets.left - insets.right;
    const float innerHeight = size.height - insets.top - insets.bottom;
    // With no inner room there is no ratio to scale by, so the label grows to its text instead.
    // This also drops the auto mode for good: only Load sets one again.
    if (innerWidth <= 0.0f || innerHeight <= 0.0f)
    {
        m_AutoScale = AutoScaleNone;
        FitSize(false);
        return;
    }
    const WidgetSize measured = MeasureText();
    // An empty text (or one without glyphs) has nothing to fit; scaling by an infinite ratio would
    // blow the label up to the largest scale until its next text.
    if (m_AutoScale == AutoScaleNone || measured.width <= 0.0f || measured.height <= 0.0f)
    {
        FitSize(false);
        SetScale(m_Scale);
        return;
    }
    // The tighter axis decides. An inner size of 200 x 30 and a text of 100 x 20 give min(2, 1.5)
    // = 1.5: full and major take 1.5, minor stays at 1. A text 400 wide gives 0.5: full and minor
    // take 0.5, major stays at 1.
    const float fit = std::min(innerWidth / measured.width, innerHeight / measured.height);
    if (m_AutoScale == AutoScaleFull)
        SetScale(fit);
    else if (m_AutoScale == AutoScaleMinor)
        SetScale(std::min(fit, 1.0f));
    else
        SetScale(std::max(fit, 1.0f));
}

// "center" serves either axis that has no word of its own: "center" alone centres both ways, "left
// center" gives left and vertically centred, "top center" gives top and horizontally centred.
std::uint32_t CLabelWidget::ParseJustification(std::string_view text)
{
    std::uint32_t flags = 0;
    if (text.find("left") != std::string_view::npos)
        flags |= graphics::kTextLeft;
    else if (text.find("right") != std::string_view::npos)
        flags |= graphics::kTextRight;
    else if (text.find("center") != std::string_view::npos)
        flags |= graphics::kTextCenter;
    if (text.find("top") != std::string_view::npos)
        flags |= graphics::kTextTop;
    else if (text.find("bottom") != std::string_view::npos)
        flags |= graphics::kTextBottom;
    else if (text.find("center") != std::string_view::npos)
        flags |= graphics::kTextVCenter;
    return flags;
}

void CLabelWidget::Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates)
{
    const core::CSettingsGroup& templ =
        templates.FindChildByAttribute("label_template", "id", node.GetAttribute("label_template"));
    // A template without a font leaves the label without one, even if it had one before.
    m_Font = nullptr;
    if (templ.HasAttribute("font"))
        m_Font = core::CFontManager::Instance().FindFont(templ.GetAttribute("font"));
    if (templ.HasAttribute("label_underline"))
        m_Underline = templ.GetAttribute("label_underline") == "true";
    m_Text.SetText(node.GetWString("text"));
    if (node.HasAttribute("multi_string_flag"))
        m_Multiline = node.GetAttribute("multi_string_flag") == "true";
    m_Justification = ParseJustification(node.GetAttribute("justification"));
    CWidget::Load(node, templates);
    // The template comes first and the node second, so the node's scale wins. A value at or below
    // the threshold, negatives included, leaves the scale set so far.
    for (const core::CSettingsGroup* source : {&templ, &node})
    {
        if (!source->HasAttribute("label_font_scale") || source->GetAttribute("label_font_scale").empty())
            continue;
        const float scale = source->GetAttributeFloat("label_font_scale");
        if (scale > kNegligibleScale)
        {
            m_AutoScale = AutoScaleNone;
            SetScale(scale);
        }
    }
    // Read after the fixed scales because the loop above switches the mode off. The node can
    // cancel the template's mode with any word that is not one of the three.
    m_AutoScale = ParseAutoScale(templ.GetAttribute("auto_scale"));
    if (node.HasAttribute("auto_scale"))
        m_AutoScale = ParseAutoScale(node.GetAttribute("auto_scale"));
    Relayout();
}

void CLabelWidget::Draw(CRenderer& renderer)
{
    CWidget::Draw(renderer);
    if (m_Font == nullptr)
        return;
    const IntRect box = GetTextRect();
    std::uint32_t flags = m_Justification;
    if (m_Underline)
        flags |= graphics::kTextUnderline;
    if (m_Multiline)
        flags |= graphics::kTextWordWrap;
    const Color16 white{255, 255, 255, 255};
    const Color16 none{0, 0, 0, 0};
    renderer.DrawText(m_Font, m_Text.GetText().c_str(), box, flags, 0, &white, &m_SecondColor, &none, &none,
                      -1, -1);
    // The frame follows the text box inside the insets, not the widget's outer edge, and a label
    // without a font never gets here.
    if (!m_Frame)
        return;
    const float left = float(box.x);
    const float top = float(box.y);
    const float right = float(box.x + box.width);
    const float bottom = float(box.y + box.height);
    const Color16& color = GetColor();
    renderer.DrawLine({left, top}, {right, top}, &color);
    renderer.DrawLine({right, top}, {right, bottom}, &color);
    renderer.DrawLine({right, bottom}, {left, bottom}, &color);
    renderer.DrawLine({left, bottom}, {left, top}, &color);
}
} // namespace hx::gui
