#include "engine/gui/ImageBoxWidget.h"

#include "engine/core/SettingsGroup.h"

namespace hx::gui
{
CImageBoxWidget::CImageBoxWidget(const char* imageName, const char* id, std::int32_t layer,
                                 std::uint32_t eventMask)
    : CWidget(id, layer, eventMask)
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

bool CImageBoxWidget::OnMouseMove(WidgetPoint, int, bool)
{
    return true;
}

bool CImageBoxWidget::OnMouseDown(WidgetPoint, int, int, bool)
{
    if (CBaseWidget* holder = GetParent())
        holder->OnEvent("on_mouse_down", this);
    return true;
}

bool CImageBoxWidget::OnMouseWheel(WidgetPoint, std::int32_t, int, bool)
{
    return true;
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
