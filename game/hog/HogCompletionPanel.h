#pragma once

#include "engine/graphics/GraphicsFwd.h"
#include "engine/misc/WideChar.h"

#include <cstdint>

namespace hx::game
{
// The panel shown when every item of a list is found: the screen darkened, a background with the
// text 1212 and a button whose second frame shows while the pointer is on it. The background stands
// in the middle of the 1280 x 800 design screen, which the shade covers whole; the text, the button
// and the rewards keep their places on it. Main thread only.
class HogCompletionPanel
{
public:
    static constexpr std::int32_t kTextId = 1212;

    // Text and images; the background's place and the button's follow from their sizes.
    void Layout();
    // The hover flag: set while shown and the pointer lies on the button.
    void OnMouseMove(std::int32_t x, std::int32_t y, bool shown);
    bool IsHovered() const { return m_Hovered; }
    void ClearHover() { m_Hovered = false; }

    // The overlay, the background, the text and the button at alpha (0..255).
    void Render(CRenderer& renderer, const graphics::CFont* font, std::int32_t alpha) const;

    float GetBackgroundX() const { return m_BackgroundX; }
    float GetBackgroundY() const { return m_BackgroundY; }
    // The button's rectangle: left, top, width, height.
    std::int32_t GetButtonLeft() const { return m_ButtonX - m_FrameWidth; }
    std::int32_t GetButtonTop() const { return m_ButtonY; }
    std::int32_t GetButtonWidth() const { return m_FrameWidth; }
    std::int32_t GetButtonHeight() const { return m_ButtonHeight; }

private:
    const WChar* m_Text = nullptr;
    const CImage* m_Background = nullptr;
    const CImage* m_Button = nullptr;
    float m_BackgroundX = 0.0f;
    float m_BackgroundY = 0.0f;
    std::int32_t m_ButtonX = 0;
    std::int32_t m_ButtonY = 0;
    std::int32_t m_FrameWidth = 0;
    std::int32_t m_ButtonHeight = 0;
    bool m_Hovered = false;
};
} // namespace hx::game
