#pragma once

#include "engine/graphics/GraphicsFwd.h"
#include "engine/misc/Color16.h"
#include "engine/misc/FloatRect.h"
#include "engine/misc/WideChar.h"
#include "engine/misc/anim/ClipInstance.h"

#include <array>
#include <cstdint>

namespace hx::game
{
// The push button of the interface's message boxes: normal, hover and pressed images, a caption, a
// clip under it and a glow clip over it that brightens while the pointer is on it. Without its
// images it still works as a plain grey button of a fixed size, so the box it serves can always be
// closed. Main thread only.
class CMessagePopup
{
public:
    // The button's look; each indexes its image and caption colour.
    enum class State : std::int32_t
    {
        kNormal = 0,
        kHovered = 1,
        kPressed = 2,
    };

    // The size of the button when its normal image is missing.
    static constexpr float kFallbackWidth = 150.0f;
    static constexpr float kFallbackHeight = 50.0f;
    static constexpr std::int32_t kGlowMs = 500;
    static constexpr std::uint32_t kCaptionFlags = 0x248;

    CMessagePopup();

    void SetPosition(float x, float y);
    void CenterAt(float x, float y) { SetPosition(x, y); }
    // The glow clip from the first name, the under clip from the second; a name that names no clip
    // leaves that clip out. Both start playing.
    void SetClips(const char* glowClip, const char* underClip);
    void SetCaption(const WChar* caption) { m_Caption = caption; }
    void SetShown(bool shown) { m_Shown = shown; }
    // The opacity of the whole button, its caption and its clips (the glow still follows the pointer
    // within it), so it fades with the box it stands on.
    void SetAlpha(std::int16_t alpha);
    std::int16_t GetAlpha() const { return m_Colour.a; }
    bool IsShown() const { return m_Shown; }

    void Update();
    void Render(CRenderer& renderer);
    // True when the press is on the button: the owner takes it as the button's press.
    bool OnMouseDown(std::int32_t x, std::int32_t y);
    bool OnMouseMove(std::int32_t x, std::int32_t y);
    bool OnMouseUp();

    FloatRect GetButtonRect() const { return m_ButtonRect; }
    State GetState() const { return m_State; }
    std::int32_t GetGlowTime() const { return m_GlowTime; }
    bool HasGlowClip() const { return m_GlowLoaded; }
    bool HasUnderClip() const { return m_UnderLoaded; }

private:
    bool Inside(std::int32_t x, std::int32_t y) const;

    const graphics::CFont* m_Font = nullptr;
    std::array<const CImage*, 3> m_Images = {};
    const WChar* m_Caption = nullptr; // not owned
    float m_Width = kFallbackWidth;
    float m_Height = kFallbackHeight;
    FloatRect m_ButtonRect;
    Color16 m_Colour{255, 255, 255, 255};
    misc::anim::CClipInstance m_UnderClip;
    misc::anim::CClipInstance m_GlowClip;
    bool m_UnderLoaded = false;
    bool m_GlowLoaded = false;
    std::int32_t m_GlowTime = 0;
    std::int32_t m_GlowDirection = 0; // 0 none, 1 rising, 2 falling
    bool m_Shown = false;
    State m_State = State::kNormal;
    bool m_Pressed = false;
};
} // namespace hx::game
