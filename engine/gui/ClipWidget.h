#pragma once

#include "engine/gui/Widget.h"
#include "engine/misc/anim/ClipInstance.h"

namespace hx::gui
{
// Plays an animation clip centred in the widget; the clip starts again from its beginning whenever
// the widget is put into a holder.
class CClipWidget : public CWidget
{
public:
    CClipWidget(const char* id = "", std::int32_t layer = 0, std::uint32_t eventMask = 0);
    ~CClipWidget() override;

    void SetSize(float width, float height) override;
    // The clip's declared size; 0 x 0 without a clip.
    WidgetSize GetContentSize() const override;
    void Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates) override;
    void SetParent(CBaseWidget* holder) override;

    misc::anim::CClipInstance& GetClip() { return m_Clip; }

protected:
    void Draw(CRenderer& renderer) override;
    void OnUpdate() override;

private:
    misc::anim::CClipInstance m_Clip;
};
} // namespace hx::gui
