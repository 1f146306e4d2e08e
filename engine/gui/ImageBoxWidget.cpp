#include "engine/gui/ImageBoxWidget.h"

#include "engine/core/SettingsGroup.h"
#include "engine/gui/ToolTipHelperWidget.h"

namespace hx::gui
{
namespace
{
// Held in the own mask so that the mask pass calls the box's own operations, which keep these
// events from the children, instead of handing them to the children through the base delivery.
constexpr std::uint32_t kSwallowed = event_bits::MouseMove | event_bits::MouseDown | event_bits::MouseWheel;
constexpr std::uint32_t kSkipInput = widget_flags::Disabled | widget_flags::Removed;
} // namespace

CImageBoxWidget::CImageBoxWidget(const char* imageName, const char* id, std::int32_t layer,
                                 std::uint32_t eventMask)
    : CWidget(id, layer, eventMask | kSwallowed)
{
    m_Frame.ConstructByName(NameKey(imageName != nullptr ? imageName : ""));
    m_Frame.SetFlags(kSpriteTiled);
    const FloatRect& natural = m_Frame.GetRect();
    CWidget::SetSize(natural.width, natural.height);
    FitFrame();
}

CImageBoxWidget::~CImageBoxWidget() = default;

void CImageBoxWidget::FitFrame()
{
    const WidgetSize size = GetSize();
    m_Frame.SetRect(0, 0, size.width, size.height);
}

void CImageBoxWidget::SetSize(float width, float height)
{
    CWidget::SetSize(width, height);
    FitFrame();
}

bool CImageBoxWidget::OnMouseMove(WidgetPoint point, int modifiers, bool pass)
{
    // The box's own tool tip still follows the pointer in both passes; no other child sees it.
    const ChildList children = GetChildren();
    for (const RefPtr<CWidget>& child : children)
    {
        auto* helper = dynamic_cast<CToolTipHelperWidget*>(child.Get());
        if (helper != nullptr && (helper->GetFlags() & kSkipInput) == 0)
            helper->OnMouseMove(helper->ScreenToLocal(point), modifiers, pass);
    }
    return !pass;
}

bool CImageBoxWidget::OnMouseDown(WidgetPoint, int, int, bool pass)
{
    // The mask pass brings every press in the window; only one on the box is its own.
    if (pass)
        return false;
    if (CBaseWidget* holder = GetParent())
        holder->OnEvent("on_mouse_down", this);
    return true;
}

bool CImageBoxWidget::OnMouseWheel(WidgetPoint, std::int32_t, int, bool pass)
{
    return !pass;
}

void CImageBoxWidget::Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates)
{
    const core::CSettingsGroup& templ =
        templates.FindChildByAttribute("imagebox_template", "id", node.GetAttribute("imagebox_template"));
    const core::CSettingsGroup& insets = templ.FindNamedChild("insets");
    SetInsets({insets.GetAttributeFloat("left"), insets.GetAttributeFloat("right"),
               insets.GetAttributeFloat("top"), insets.GetAttributeFloat("bottom")});
    if (node.HasAttribute("frame_image"))
    {
        m_Frame.SetImageByName(NameKey(node.GetAttribute("frame_image")), true);
        m_Frame.SetFlags(kSpriteTiled);
    }
    const std::string& stretch = node.GetAttribute("stretch");
    const char* names[] = {"no", "fit", "width", "height", "fill"};
    for (std::uint32_t mode = 0; mode < std::size(names); ++mode)
    {
        if (stretch == names[mode])
            m_Stretch = mode;
    }
    const WidgetSize size = GetSize();
    const FloatRect& natural = m_Frame.GetRect();
    SetSize(size.width != 0 ? size.width : natural.width, size.height != 0 ? size.height : natural.height);
    CWidget::Load(node, templates);
}

void CImageBoxWidget::Draw(CRenderer& renderer)
{
    CWidget::Draw(renderer);
    m_Frame.Draw(renderer);
}
} // namespace hx::gui
