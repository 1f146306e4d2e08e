#pragma once

#include "engine/graphics/Sprite.h"
#include "engine/gui/Widget.h"

namespace hx::gui
{
// One image stretched over the widget's rectangle. It never takes input (it carries the disabled
// flag), nor does anything nested in it. Window backgrounds and the parts of many controls are
// image widgets.
class CImageWidget : public CWidget
{
public:
    CImageWidget(const char* imageName = "", const char* id = "", std::int32_t layer = 0,
                 std::uint32_t eventMask = 0);
    CImageWidget(const CSprite& sprite, const char* id, std::int32_t layer, std::uint32_t eventMask);

    void SetImageByName(const NameKey& name);
    void SetImage(const CSprite& sprite);
    CSprite& GetSprite() { return m_Sprite; }
    const CSprite& GetSprite() const { return m_Sprite; }

    void SetSize(float width, float height) override;
    WidgetSize GetContentSize() const override { return {}; }
    void Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates) override;

protected:
    void Draw(CRenderer& renderer) override;

private:
    void Init();
    void FitSpriteToWidget();

    CSprite m_Sprite;
};
} // namespace hx::gui
