#pragma once

#include "engine/gui/ImageWidget.h"
#include "engine/gui/Widget.h"

namespace hx::gui
{
// A frame image with a progress image over it, of which only the left part given by the progress
// fraction shows; the progress image keeps the full width, so it is cut, never squeezed.
class CProgressBarWidget : public CWidget
{
public:
    CProgressBarWidget(const char* id = "", std::int32_t layer = 0, std::uint32_t eventMask = 0);
    ~CProgressBarWidget() override;

    void SetSize(float width, float height) override;
    void Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates) override;

    // Stores the fraction (kept within 0..1) and shows it; a NaN leaves the progress as it was.
    void SetProgress(float progress);
    float GetProgress() const { return m_Progress; }
    void UpdateProgress();

    CImageWidget& GetFrame() const { return *m_Frame; }
    CImageWidget& GetProgressImage() const { return *m_ProgressImage; }

private:
    RefPtr<CImageWidget> m_Frame;
    RefPtr<CImageWidget> m_ProgressImage;
    float m_Progress = 0.0f;
};
} // namespace hx::gui
