#include "engine/gui/FlashWidget.h"

#include "engine/graphics/Renderer.h"

namespace hx::gui
{
CFlashWidget::CFlashWidget(const WString& moviePath, std::uint32_t width, std::uint32_t height,
                           const NameKey& soundName, const char* id, std::int32_t layer,
                           std::uint32_t eventMask)
    : CWidget(id, layer, eventMask), m_Movie(WString(), 0, 0, NameKey())
{
    CFlashWidget::SetMovie(moviePath, width, height, soundName);
}

CFlashWidget::~CFlashWidget() = default;

void CFlashWidget::SetMovie(const WString& moviePath, std::uint32_t width, std::uint32_t height,
                            const NameKey& soundName)
{
    m_Movie.LoadMovie(moviePath, width, height, soundName);
    SetSize(float(width), float(height));
}

void CFlashWidget::OnUpdate()
{
    m_Movie.Update();
}

void CFlashWidget::Draw(CRenderer& renderer)
{
    CWidget::Draw(renderer);
    // Without a loaded movie there is no picture at all (always so where no Flash player exists).
    const CImage* image = m_Movie.RenderToTexture(true);
    if (image == nullptr)
        return;
    const auto [movieWidth, movieHeight] = m_Movie.GetSize();
    const WidgetSize size = GetSize();
    const PixelRect source{0, 0, std::int16_t(movieWidth), std::int16_t(movieHeight)};
    const Color16 white{255, 255, 255, 255};
    renderer.DrawImagePart(image, FloatRect{0, 0, size.width, size.height}, source, &white);
}
} // namespace hx::gui
