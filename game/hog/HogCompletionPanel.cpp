/*
 * Places and draws the completion panel and tracks whether the pointer is on its button. Layout
 * has to run first: it fetches the text and images and derives the positions that both OnMouseMove
 * and Render use. Before that, or when the button image is missing, the frame width is 0, so the
 * button is neither hit nor drawn.
 */
#include "game/hog/HogCompletionPanel.h"

#include "engine/graphics/Image.h"
#include "engine/graphics/PixelRect.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/StringTable.h"
#include "engine/graphics/TextRender.h"
#include "engine/graphics/TextureManager.h"
#include "engine/misc/CodeName.h"
#include "engine/misc/Color16.h"
#include "engine/misc/IntRect.h"

namespace hx::game
{
namespace
{
constexpr float kFrameWidth = 1024.0f;
constexpr float kFrameHeight = 768.0f;
// The design screen the player sees, which the shade covers whole.
constexpr float kDesignWidth = 1280.0f;
constexpr float kDesignHeight = 800.0f;
} // namespace

void HogCompletionPanel::Layout()
{
    m_Text = CStringTable::Instance().GetString(names::StringId(kTextId).Get());
    CTextureManager& textures = CTextureManager::Instance();
    m_Background = textures.GetImage(names::Image("screens_hog_backgound").c_str());
    m_Button = textures.GetImage(names::Image("screens_hog_button_hog").c_str());
    const float width = m_Background != nullptr ? float(m_Background->GetWidth()) : 0.0f;
    const float height = m_Background != nullptr ? float(m_Background->GetHeight()) : 0.0f;
    // Centred across the frame, with a third of the spare height above: a 624 x 468 background
    // lands at 200, 100.
    m_BackgroundX = (kFrameWidth - width) * 0.5f;
    m_BackgroundY = (kFrameHeight - height) / 3.0f;
    // This is the button's right edge; its left edge is one frame width less, as in the hit test
    // and in Render.
    m_ButtonX = std::int32_t(m_BackgroundX) + 309;
    m_ButtonY = std::int32_t(m_BackgroundY) + 18;
    // The image is a strip of four equal frames, of which Render uses the first two.
    m_FrameWidth = m_Button != nullptr ? std::int32_t(m_Button->GetWidth()) / 4 : 0;
    m_ButtonHeight = m_Button != nullptr ? std::int32_t(m_Button->GetHeight()) : 0;
    m_Hovered = false;
}

void HogCompletionPanel::OnMouseMove(std::int32_t x, std::int32_t y, bool shown)
{
    // Left and top edges count, right and bottom do not: with m_ButtonX 509 and frames 50 wide, x
    // hits from 459 to 508.
    m_Hovered = shown && x >= m_ButtonX - m_FrameWidth && x < m_ButtonX && y >= m_ButtonY &&
                y < m_ButtonY + m_ButtonHeight;
}

void HogCompletionPanel::Render(CRenderer& renderer, const graphics::CFont* font, std::int32_t alpha) const
{
    // Not only the frame the panel is laid out in: the whole screen is dimmed.
    const Color16 shade{0, 0, 0, std::int16_t(alpha * 180 / 255)};
    renderer.FillQuad({0.0f, 0.0f}, {kDesignWidth, 0.0f}, {kDesignWidth, kDesignHeight},
                      {0.0f, kDesignHeight}, &shade);
    const Color16 colour{255, 255, 255, std::int16_t(alpha)};
    if (m_Background != nullptr)
        renderer.DrawImageFrameAt(m_Background, m_BackgroundX, m_BackgroundY, unsigned(-1), &colour);
    if (font != nullptr && m_Text != nullptr)
    {
        const IntRect box{std::int32_t(m_BackgroundX) + 45, std::int32_t(m_BackgroundY) + 140, 300, 100};
        renderer.DrawText(font, m_Text, box, graphics::kTextCenter | graphics::kTextWordWrap, 0, &colour,
                          nullptr, nullptr, nullptr, -1, -1);
    }
    if (m_Button != nullptr && m_FrameWidth > 0)
    {
        // Hovering moves the source one frame to the right in the strip.
        const PixelRect source{std::int16_t(m_Hovered ? m_FrameWidth : 0), 0, std::int16_t(m_FrameWidth),
                               std::int16_t(m_ButtonHeight)};
        renderer.DrawImagePartAt(m_Button, float(m_ButtonX - m_FrameWidth), float(m_ButtonY), source,
                                 &colour);
    }
}
} // namespace hx::game
