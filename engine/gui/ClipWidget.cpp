/*
 * Ties one clip instance to the widget: resizing passes the size on, each update advances the
 * clip, and drawing renders it before the base draws. Load sizes the widget to the clip's
 * declaration before the base reads the node.
 */
#include "engine/gui/ClipWidget.h"

#include "engine/core/SettingsGroup.h"
#include "engine/graphics/Renderer.h"
#include "engine/misc/anim/ClipFormat.h"

namespace hx::gui
{
CClipWidget::CClipWidget(const char* id, std::int32_t layer, std::uint32_t eventMask)
    : CWidget(id, layer, eventMask)
{
}

CClipWidget::~CClipWidget() = default;

void CClipWidget::SetSize(float width, float height)
{
    CWidget::SetSize(width, height);
    const WidgetSize size = GetSize();
    m_Clip.SetSize(size.width, size.height);
}

WidgetSize CClipWidget::GetContentSize() const
{
    const misc::anim::ClipDeclaration* declaration = m_Clip.GetDeclaration();
    if (declaration == nullptr)
        return {};
    return {declaration->w, declaration->h};
}

void CClipWidget::SetParent(CBaseWidget* holder)
{
    // Stop comes first so that Play begins anew; this happens on every call, a null holder
    // included.
    m_Clip.Stop();
    m_Clip.Play();
    CWidget::SetParent(holder);
}

void CClipWidget::OnUpdate()
{
    m_Clip.Update();
}

void CClipWidget::Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates)
{
    const std::string& name = node.GetAttribute("clip");
    // Without a name the clip already held stays, and the size below is taken from it.
    if (!name.empty())
        m_Clip.Load(name.c_str(), true);
    const WidgetSize content = GetContentSize();
    SetSize(content.width, content.height);
    CWidget::Load(node, templates);
}

void CClipWidget::Draw(CRenderer& renderer)
{
    renderer.PushTransform();
    // The clip draws centred on its position: half its size puts that centre in the widget's.
    Matrix3x3 centre;
    // A clip of 100 x 40 is moved by 50 and 20.
    Matrix3x3::Translation(centre, m_Clip.GetWidth() * 0.5f, m_Clip.GetHeight() * 0.5f);
    renderer.MultiplyTransform(centre);
    m_Clip.Render(renderer);
    renderer.PopTransform();
    CWidget::Draw(renderer);
}
} // namespace hx::gui
