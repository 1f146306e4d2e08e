/*
 * Draws a dark band with the minigame's name across the middle of the screen and completes on a
 * click. It keeps no progress, so Render shows the same thing each time.
 */
#include "game/StandInMinigame.h"

#include "engine/graphics/FontManager.h"
#include "engine/graphics/Renderer.h"
#include "engine/misc/Color16.h"
#include "engine/misc/FloatRect.h"
#include "engine/misc/TextConversion.h"

namespace hx::game
{
namespace
{
constexpr float kDesignWidth = 1280.0f;
constexpr float kDesignHeight = 800.0f;
constexpr float kBandHeight = 120.0f;
} // namespace

void CStandInMinigame::Render(CRenderer& renderer)
{
    const Color16 band{0, 0, 0, 160};
    // The band starts at (800 - 120) / 2 = 340.
    const FloatRect rect{0.0f, (kDesignHeight - kBandHeight) / 2.0f, kDesignWidth, kBandHeight};
    renderer.DrawRect(rect, &band);
    // Without the font only the band is drawn, and a click still completes.
    if (const graphics::CFont* font = core::CFontManager::Instance().FindFont("interface"))
    {
        const Color16 white{255, 255, 255, 255};
        renderer.DrawTextAnchored(font, Utf8ToWide(std::string(m_Name.View()) + " (click to complete)"),
                                  kDesignWidth / 2.0f, kDesignHeight / 2.0f, 0, 0, 0, &white, &white);
    }
}

// The position is ignored: a press anywhere counts and is reported as taken.
bool CStandInMinigame::OnLButtonDown(std::int32_t, std::int32_t)
{
    Complete();
    return true;
}
} // namespace hx::game
