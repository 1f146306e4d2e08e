/*
 * Runs a toggle built from child widgets: caption, box, mark and gray twins of the box and the
 * mark. A press goes through SetChecked, which stores the state, sets which mark shows or which
 * way the fade runs, and tells the holder. OnUpdate then turns the timer's elapsed time into the
 * mark's alpha, and Draw first swaps normal and gray images to match the Disabled flag.
 * m_SeenElapsed has to equal the value last written into the timer, because the next difference is
 * measured from it.
 */
#include "engine/gui/CheckboxWidget.h"

#include <algorithm>
#include <cmath>

#include "engine/core/CursorManager.h"
#include "engine/core/SettingsGroup.h"
#include "engine/core/TimeSystem.h"
#include "engine/graphics/FontManager.h"
#include "engine/sound/AudioManager.h"

namespace hx::gui
{
namespace
{
void Show(CImageWidget* image, bool shown)
{
    if (image == nullptr)
        return;
    if (shown)
        image->RemoveFlags(widget_flags::Hidden);
    else
        image->AddFlags(widget_flags::Hidden);
}

bool IsHidden(const CImageWidget& image)
{
    return (image.GetFlags() & widget_flags::Hidden) != 0;
}

void PlayNamed(const NameKey& name)
{
    if (name.Length() > 0)
        AudioManager::Instance().PlaySound(name);
}

void ReadSound(const core::CSettingsGroup& templ, const char* key, NameKey& sound)
{
    if (templ.HasAttribute(key))
        sound.Set(templ.GetAttribute(key));
}
} // namespace

CCheckboxWidget::CCheckboxWidget(const CSprite& box, const CSprite& check, graphics::CFont* font,
                                 WStringView text, const char* id, std::int32_t layer,
                                 std::uint32_t eventMask)
    : CWidget(id, layer, eventMask | event_bits::MouseMove)
{
    m_Box = new CImageWidget(box, "", 0, 0);
    m_Check = new CImageWidget(check, "", 0, 0);
    m_Caption = new CLabelWidget(font, text, "", 0, 0);
    m_CheckTimer = CTimeSystem::Instance().CreateTimer(nullptr);
    m_CheckTimer->Pause(true);
    m_SeenElapsed = m_CheckTimer->m_Elapsed;
    LayoutParts();
    AddChild(RefPtr<CWidget>(m_Caption.Get()));
    AddChild(RefPtr<CWidget>(m_Box.Get()));
    AddChild(RefPtr<CWidget>(m_Check.Get()));
    Color16 transparent = m_Check->GetColor();
    transparent.a = 0;
    m_Check->SetColor(transparent);
    // Sends check_changed already during construction; here the virtual FireOwnEvent resolves to
    // this class's version, not to an override.
    SetChecked(false, true);
}

CCheckboxWidget::CCheckboxWidget() : CCheckboxWidget(CSprite(), CSprite(), nullptr, WStringView(), "", 0, 0)
{
}

CCheckboxWidget::~CCheckboxWidget()
{
    CTimeSystem::Instance().DestroyTimer(m_CheckTimer);
}

void CCheckboxWidget::FireOwnEvent()
{
    OnEvent("check_changed", this);
}

// Starts from a known picture, normal images shown and gray ones hidden, then adjusts the mark.
// With a fade the direction alone changes, so a toggle halfway reverses from the present alpha;
// without one the mark is shown or hidden at once.
void CCheckboxWidget::SetChecked(bool checked, bool notify)
{
    Show(m_Check.Get(), true);
    Show(m_Box.Get(), true);
    Show(m_GrayCheck.Get(), false);
    Show(m_GrayBox.Get(), false);
    const bool disabled = (GetFlags() & widget_flags::Disabled) != 0;
    CImageWidget* mark = disabled ? m_GrayCheck.Get() : m_Check.Get();
    if (mark != nullptr)
    {
        if (m_CheckTime != 0)
            m_CheckDirection = checked ? 1 : -1;
        else
            Show(mark, checked);
    }
    // Without a fade the normal mark must not stay up behind a gray one, nor on an unchecked box
    // whose gray mark is the one that was switched.
    if (m_CheckTime == 0 && (mark != m_Check.Get() || !checked))
        Show(m_Check.Get(), false);
    // Stored before the event goes out, since holders read m_Checked while handling it.
    m_Checked = checked ? 1 : 0;
    if (notify)
        FireOwnEvent();
}

// Takes what the clock added since the last look and applies it with the fade's sign. With 100
// seen, 130 in the timer and direction -1, 30 was added and 70 is written back to both places.
std::int32_t CCheckboxWidget::AdvanceCheckTimer()
{
    const std::int32_t added =
        std::int32_t(std::uint32_t(m_CheckTimer->m_Elapsed) - std::uint32_t(m_SeenElapsed));
    // Wraps like every clock time instead of overflowing on a box left alone for weeks.
    const std::int32_t elapsed =
        std::int32_t(std::uint32_t(m_SeenElapsed) + std::uint32_t(m_CheckDirection * added));
    m_CheckTimer->m_Elapsed = elapsed;
    m_SeenElapsed = elapsed;
    return elapsed;
}

void CCheckboxWidget::OnUpdate()
{
    // std::clamp needs an upper bound that is not below the lower one, hence the max for a
    // negative check time.
    const std::int32_t elapsed = std::clamp(AdvanceCheckTimer(), 0, std::max(m_CheckTime, 0));
    if (m_CheckTime == 0)
        return;
    // Writing the clamped value back stops time from piling up past either end; otherwise a
    // reversal after a long rest would have to work off the surplus before the alpha moved.
    m_CheckTimer->m_Elapsed = elapsed;
    m_SeenElapsed = elapsed;
    if (!m_Check)
        return;
    Color16 color = m_Check->GetColor();
    // Elapsed 50 of 200 gives 63.75, cut to alpha 63; 200 of 200 gives 255.
    color.a =
        std::int16_t(std::clamp(std::trunc(float(elapsed) / float(m_CheckTime) * 255.0f), 0.0f, 255.0f));
    m_Check->SetColor(color);
}

// Handles one pair per call: the marks when checked, the boxes when not. Nothing is swapped when
// the wanted image has no picture, so a template without gray art keeps the normal one, or when it
// is already visible.
void CCheckboxWidget::SwapGrayImages()
{
    const bool disabled = (GetFlags() & widget_flags::Disabled) != 0;
    CImageWidget* normal = m_Checked != 0 ? m_Check.Get() : m_Box.Get();
    CImageWidget* gray = m_Checked != 0 ? m_GrayCheck.Get() : m_GrayBox.Get();
    CImageWidget* wanted = disabled ? gray : normal;
    CImageWidget* partner = disabled ? normal : gray;
    if (wanted == nullptr || wanted->GetSprite().GetImage() == nullptr || !IsHidden(*wanted))
        return;
    Show(wanted, true);
    Show(partner, false);
}

void CCheckboxWidget::Draw(CRenderer& renderer)
{
    SwapGrayImages();
    CWidget::Draw(renderer);
}

// Places caption and box side by side with the indent between them, then sizes the widget to fit.
// For a box 20 wide, a caption of 60 and an indent of 5, left text puts the box at 65, right text
// puts the caption at 25, and the widget becomes 85 wide.
void CCheckboxWidget::LayoutParts()
{
    const WidgetSize box = m_Box ? m_Box->GetSize() : WidgetSize{};
    float captionWidth = 0.0f;
    if (m_Caption)
    {
        // A wrapped caption takes the room the box and the gap leave; counting the gap here keeps
        // each layout from widening the widget by it.
        captionWidth =
            m_Multiline ? GetSize().width - box.width - m_Indent : m_Caption->GetContentSize().width;
        m_Caption->SetSize(captionWidth, box.height);
        captionWidth = m_Caption->GetSize().width;
    }
    FloatPoint boxAt{0, 0};
    if (m_TextLocation == TextLeft)
    {
        if (m_Caption)
            m_Caption->SetPosition(0, 0);
        boxAt = {m_Indent + captionWidth, 0};
    }
    else if (m_Caption)
        m_Caption->SetPosition(m_Indent + box.width, 0);
    if (m_Box)
        m_Box->SetPosition(boxAt.x, boxAt.y);
    FloatPoint checkAt = boxAt;
    if (m_Check)
    {
        const WidgetSize check = m_Check->GetSize();
        // A mark larger than its box sticks out evenly: 30 wide on a box of 20, it starts 5 to the
        // left.
        checkAt = {boxAt.x + (box.width - check.width) * 0.5f, boxAt.y + (box.height - check.height) * 0.5f};
        m_Check->SetPosition(checkAt.x, checkAt.y);
    }
    if (m_GrayBox)
        m_GrayBox->SetPosition(boxAt.x, boxAt.y);
    if (m_GrayCheck)
        m_GrayCheck->SetPosition(checkAt.x, checkAt.y);
    SetSize(box.width + captionWidth + m_Indent, box.height);
}

WidgetSize CCheckboxWidget::GetContentSize() const
{
    if (!m_Box)
        return {};
    int width = 0;
    int height = 0;
    m_Box->GetSprite().GetImageSize(width, height);
    const float caption = m_Caption ? m_Caption->GetSize().width : 0.0f;
    return {float(width) + caption, float(height)};
}

bool CCheckboxWidget::OnMouseMove(WidgetPoint point, int modifiers, bool pass)
{
    CWidget::OnMouseMove(point, modifiers, pass);
    const WidgetSize size = GetSize();
    const bool inside = point.x >= 0 && point.y >= 0 && point.x < std::int32_t(size.width) &&
                        point.y < std::int32_t(size.height);
    if (pass && !inside)
    {
        if (m_Hover == 1)
            OnEvent("lost_over", this);
        m_Hover = 0;
        return false;
    }
    // Pressable as a button is: the hand.
    CCursorManager::Instance().SetCursor(CCursorManager::kHand);
    if (m_Hover != 1)
    {
        m_Hover = 1;
        OnEvent("overed", this);
    }
    return true;
}

bool CCheckboxWidget::OnMouseDown(WidgetPoint, int, int, bool pass)
{
    if (pass)
        return false;
    SetChecked(m_Checked == 0, true);
    PlayNamed(m_ToggleSound);
    // m_Checked already holds the new state here, so this sound matches the result of the toggle,
    // not the state before it.
    PlayNamed(m_Checked != 0 ? m_CheckedSound : m_UncheckedSound);
    return true;
}

void CCheckboxWidget::RemoveParts()
{
    for (RefPtr<CWidget> part :
         {RefPtr<CWidget>(m_Caption.Get()), RefPtr<CWidget>(m_Box.Get()), RefPtr<CWidget>(m_Check.Get()),
          RefPtr<CWidget>(m_GrayCheck.Get()), RefPtr<CWidget>(m_GrayBox.Get())})
    {
        if (part)
            RemoveChild(part.Get());
    }
    PurgeRemovedChildren();
}

void CCheckboxWidget::AddParts()
{
    for (CWidget* part : {static_cast<CWidget*>(m_Caption.Get()), static_cast<CWidget*>(m_Box.Get()),
                          static_cast<CWidget*>(m_Check.Get()), static_cast<CWidget*>(m_GrayCheck.Get()),
                          static_cast<CWidget*>(m_GrayBox.Get())})
    {
        if (part != nullptr)
            AddChild(RefPtr<CWidget>(part));
    }
}

void CCheckboxWidget::Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates)
{
    // Has to run while the members still point at the old parts; once they are overwritten below,
    // the old children can no longer be named for removal.
    RemoveParts();
    const core::CSettingsGroup& templ =
        templates.FindChildByAttribute("checkbox_template", "id", node.GetAttribute("checkbox_template"));
    if (templ.HasAttribute("indent"))
        m_Indent = templ.GetAttributeFloat("indent");
    ReadSound(templ, "sound_on_check", m_ToggleSound);
    ReadSound(templ, "sound_on_check_true", m_CheckedSound);
    ReadSound(templ, "sound_on_check_false", m_UncheckedSound);
    float fontScale = 1.0f;
    if (templ.HasAttribute("label_font_scale"))
        fontScale = templ.GetAttributeFloat("label_font_scale");
    if (templ.HasAttribute("multi_string_flag"))
        m_Multiline = templ.GetAttribute("multi_string_flag") == "true";

    m_Box = new CImageWidget(templ.GetAttribute("box_image").c_str());
    m_Check = new CImageWidget(templ.GetAttribute("check_image").c_str());
    m_GrayBox = new CImageWidget(templ.GetAttribute("gray_box_image").c_str());
    m_GrayCheck = new CImageWidget(templ.GetAttribute("gray_check_image").c_str());

    graphics::CFont* font = core::CFontManager::Instance().FindFont(templ.GetAttribute("font"));
    m_Caption = new CLabelWidget(font, node.GetWString("text"), "", 0, 0);
    m_Caption->SetFontScale(fontScale);
    m_Caption->SetMultiline(m_Multiline);
    m_Caption->SetJustification(-1, 0);

    const std::string& location = templ.GetAttribute("text_loc");
    if (location == "left" || location == "right")
    {
        m_TextLocation = location == "left" ? TextLeft : TextRight;
        LayoutParts();
    }
    if (templ.HasAttribute("check_time"))
    {
        m_CheckTime = std::int32_t(std::trunc(templ.GetAttributeFloat("check_time")));
        if (m_CheckTime != 0)
            m_CheckTimer->Pause(false);
    }
    AddParts();
    // Comes after check_time is read, because SetChecked chooses between fading and hiding by it.
    // Holders get check_changed on loading too, even for an unchecked box.
    SetChecked(node.GetAttribute("checked") == "true", true);
    CWidget::Load(node, templates);
    // Repeated after the base load, because a wrapped caption takes its width from the size the
    // widget has at this moment.
    LayoutParts();
}
} // namespace hx::gui
