#pragma once

#include "engine/misc/FloatRect.h"
#include "engine/misc/WideChar.h"

#include <array>
#include <cstdint>

namespace hx
{
class CImage;
class CRenderer;
namespace graphics
{
class CFont;
}
} // namespace hx

namespace hx::game
{
// The push button of the interface's message boxes: normal, hover and pressed images and a
// caption. For now, without its images it still works as a plain grey button of a fixed size, so
// the box it serves can always be closed; the glow and under clips come later. Main thread only.
class CMessagePopup
{
public:
    // The size of the button when its normal image is missing.
    static constexpr float kFallbackWidth = 150.0f;
    static constexpr float kFallbackHeight = 50.0f;

    CMessagePopup();

    void SetPosition(float x, float y);
    void SetCaption(const WChar* caption) { m_Caption = caption; }
    void SetShown(bool shown) { m_Shown = shown; }
    bool IsShown() const { return m_Shown; }

    void Update();
    void Render(CRenderer& renderer);
    // True when the press is on the button: the owner takes it as the button's press.
    bool OnMouseDown(std::int32_t x, std::int32_t y);
    bool OnMouseMove(std::int32_t x, std::int32_t y);
    bool OnMouseUp();

    FloatRect GetButtonRect() const { return m_ButtonRect; }
    std::int32_t GetState() const { return m_State; }

private:
    bool Inside(std::int32_t x, std::int32_t y) const;

    const graphics::CFont* m_Font = nullptr;
    std::array<const CImage*, 3> m_Images = {};
    const WChar* m_Caption = nullptr; // not owned
    float m_Width = kFallbackWidth;
    float m_Height = kFallbackHeight;
    FloatRect m_ButtonRect;
    bool m_Shown = false;
    std::int32_t m_State = 0;
    bool m_Pressed = false;
};
} // namespace hx::game
