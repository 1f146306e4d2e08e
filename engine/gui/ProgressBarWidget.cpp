/*
 * Shows a fraction by cutting an image: the progress child is resized to that fraction of the
 * bar's width while its sprite keeps the bar's full rectangle. SetProgress, SetSize and Load all
 * end in UpdateProgress, which works both out from the stored fraction and the current size. The
 * base size must therefore be set before it runs.
 */
#include "engine/gui/ProgressBarWidget.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SettingsGroup.h"

namespace hx::gui
{
namespace
{
CSprite TiledSprite(const std::string& name)
{
    CSprite sprite;
    sprite.ConstructByName(NameKey(name));
    sprite.SetFlags(kSpriteTiled);
    return sprite;
}
} // namespace

CProgressBarWidget::CProgressBarWidget(const char* id, std::int32_t layer, std::uint32_t eventMask)
    : CWidget(id, layer, eventMask), m_Frame(new CImageWidget()), m_ProgressImage(new CImageWidget())
{
    AddChild(RefPtr<CWidget>(m_Frame.Get()));
    AddChild(RefPtr<CWidget>(m_ProgressImage.Get()));
    // Without clipping, the sprite, which is as wide as the bar, would show past the narrowed
    // child.
    m_ProgressImage->AddFlags(widget_flags::Clip);
}

CProgressBarWidget::~CProgressBarWidget() = default;

void CProgressBarWidget::SetProgress(float progress)
{
    // A NaN (a fraction of nothing, 0 / 0) is no fraction: the bar keeps what it shows.
    if (std::isnan(progress))
        return;
    m_Progress = std::clamp(progress, 0.0f, 1.0f);
    UpdateProgress();
}

// At progress 0.25 on a bar 200 wide, the child becomes 50 wide and its sprite stays 200.
void CProgressBarWidget::UpdateProgress()
{
    const WidgetSize size = GetSize();
    m_ProgressImage->SetSize(m_Progress * size.width, size.height);
    m_ProgressImage->GetSprite().SetRect(0, 0, size.width, size.height);
}

void CProgressBarWidget::SetSize(float width, float height)
{
    CWidget::SetSize(width, height);
    m_Frame->SetSize(width, height);
    UpdateProgress();
}

void CProgressBarWidget::Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates)
{
    m_Frame->SetImage(TiledSprite(node.GetAttribute("frame")));
    m_ProgressImage->SetImage(TiledSprite(node.GetAttribute("progress")));
    UpdateProgress();
    CWidget::Load(node, templates);
    int naturalWidth = 0;
    int naturalHeight = 0;
    m_ProgressImage->GetSprite().GetImageSize(naturalWidth, naturalHeight);
    // A side within 0.001 of zero counts as not given and takes the progress image's own size.
    const WidgetSize size = GetSize();
    SetSize(std::fabs(size.width) < 0.001f ? float(naturalWidth) : size.width,
            std::fabs(size.height) < 0.001f ? float(naturalHeight) : size.height);
}
} // namespace hx::gui
