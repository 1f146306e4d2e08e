#include "engine/gui/ImageWidget.h"

#include "engine/core/SettingsGroup.h"

namespace hx::gui
{
CImageWidget::CImageWidget(const char* imageName, const char* id, std::int32_t layer, std::uint32_t eventMask)
    : CWidget(id, layer, eventMask)
{
    m_Sprite.ConstructByName(NameKey(imageName != nullptr ? imageName : ""));
    Init();
}

CImageWidget::CImageWidget(const CSprite& sprite, const char* id, std::int32_t layer, std::uint32_t eventMask)
    : CWidget(id, layer, eventMask), m_Sprite(sprite)
{
    Init();
}

void CImageWidget::Init()
{
    AddFlags(widget_flags::Disabled);
    int width = 0;
    int height = 0;
    m_Sprite.GetImageSize(width, height);
    // The sprite's rectangle is the image's natural size after a reset; a copied sprite keeps its own.
    const FloatRect& rect = m_Sprite.GetRect();
    CWidget::SetSize(rect.width > 0 ? rect.width : float(width),
                     rect.height > 0 ? rect.height : float(height));
    FitSpriteToWidget();
}

void CImageWidget::FitSpriteToWidget()
{
    const WidgetSize size = GetSize();
    m_Sprite.SetRect(0, 0, size.width, size.height);
}

void CImageWidget::SetImageByName(const NameKey& name)
{
    m_Sprite.SetImageByName(name, true);
    FitSpriteToWidget();
}

void CImageWidget::SetImage(const CSprite& sprite)
{
    m_Sprite = sprite;
    FitSpriteToWidget();
}

void CImageWidget::SetSize(float width, float height)
{
    CWidget::SetSize(width, height);
    FitSpriteToWidget();
}

void CImageWidget::Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates)
{
    CWidget::Load(node, templates);
    m_Sprite.SetImageByName(NameKey(node.GetAttribute("image")), true);
    int imageWidth = 0;
    int imageHeight = 0;
    m_Sprite.GetImageSize(imageWidth, imageHeight);
    const WidgetSize size = GetSize();
    SetSize(size.width != 0 ? size.width : float(imageWidth),
            size.height != 0 ? size.height : float(imageHeight));
}

void CImageWidget::Draw(CRenderer& renderer)
{
    m_Sprite.Draw(renderer);
    CWidget::Draw(renderer);
}
} // namespace hx::gui
