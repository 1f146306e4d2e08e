#pragma once

#include "engine/graphics/GraphicsFwd.h"
#include "engine/misc/FixedString.h"
#include "engine/misc/FloatRect.h"
#include "engine/misc/WideChar.h"
#include "engine/misc/anim/ClipInstance.h"

#include <cstdint>

namespace hx::game
{
// The box that presents an item the player picks up: its picture, a caption, its name and an OK
// button. It fades in over 300 ms, takes a press anywhere once shown, shows the pressed button for
// 500 ms and fades out while the "take" command polls IsClosed. Main thread only.
class CTakePopup
{
public:
    static constexpr std::int32_t kFadeMs = 300;
    static constexpr std::int32_t kConfirmMs = 500;
    static constexpr std::int32_t kGlowMs = 500;

    CTakePopup();

    // Opens with the string of textId as the item's name.
    void Show(std::int32_t textId);
    // The picture to show, by image name; "" shows none.
    void SetItemImage(const NameKey& name) { m_ItemImage = name; }
    // Advances the fade-out and is true once the popup was confirmed and has faded out. Poll it
    // once per frame: each call moves the fade on by the frame time.
    bool IsClosed();
    void ClearDone() { m_Done = false; }
    // Closed at once, as if it had never been shown.
    void Reset();
    bool IsOpen() const { return m_Open; }
    std::int32_t GetFadeTime() const { return m_FadeTime; }

    void Update();
    void Render(CRenderer& renderer);
    // Once fully shown, any press confirms it.
    bool OnMouseDown(std::int32_t x, std::int32_t y);
    bool OnMouseMove(std::int32_t x, std::int32_t y);

    const FloatRect& GetBackgroundRect() const { return m_BackgroundRect; }
    const FloatRect& GetButtonRect() const { return m_ButtonRect; }

private:
    float Alpha() const { return float(m_FadeTime) * 255.0f / float(kFadeMs); }
    void RunGlow(bool rising, std::int32_t delta);

    NameKey m_ItemImage;
    bool m_Done = false;
    const CImage* m_Background = nullptr;
    const CImage* m_ButtonNormal = nullptr;
    const CImage* m_ButtonHover = nullptr;
    const CImage* m_ButtonPressed = nullptr;
    const CImage* m_OkLabel = nullptr;
    const CImage* m_Button = nullptr;
    const graphics::CFont* m_Font = nullptr;
    FloatRect m_BackgroundRect;
    FloatRect m_ButtonRect;
    FloatRect m_OkRect;
    std::int32_t m_FadeTime = 0;
    bool m_Open = false;
    std::int32_t m_ConfirmTime = -1;
    const WChar* m_Caption = nullptr;
    FloatRect m_CaptionRect;
    WString m_ItemText;
    misc::anim::CClipInstance m_PopupClip;
    misc::anim::CClipInstance m_ButtonClip;
    bool m_PopupClipLoaded = false;
    bool m_ButtonClipLoaded = false;
    std::int32_t m_GlowTime = 0;
    std::int32_t m_GlowState = 0;
};
} // namespace hx::game
