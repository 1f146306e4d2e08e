#pragma once

#include "engine/graphics/GraphicsFwd.h"
#include "engine/misc/FloatPoint.h"
#include "engine/misc/FloatRect.h"
#include "engine/misc/IntRect.h"
#include "qe/SceneView.h"

#include <array>
#include <cstdint>

namespace hx::game
{
// A close-up scene shown centred in the design space inside a frame with a close button; a press
// on the button or anywhere outside the frame asks for it to close. A frameless miniscene draws
// neither. Used only by the scene-view stack; main thread only.
class CMinisceneView : public qe::CSceneView
{
public:
    static constexpr std::uint32_t kFramelessFlag = 4;

    CMinisceneView();

    void Draw(CRenderer& renderer) override;
    FloatPoint SceneToScreen(FloatPoint scene) const override;
    FloatPoint ScreenToScene(FloatPoint screen) const override;
    // Shows the scene and lays the frame out around it; null clears every layout field.
    void SetScene(qe::CScene* scene) override;

    void Layout();
    void OnShow();
    void DrawFrame(CRenderer& renderer);
    // True when the press closes the view: on the close button or outside the frame.
    bool OnFrameClick(std::int32_t x, std::int32_t y);
    // True when the pointer is over the close button or outside the frame (the hand cursor shows).
    bool OnFrameHover(std::int32_t x, std::int32_t y);
    bool IsFrameless() const;
    IntRect GetFrameRect() const { return m_FrameRect; }
    FloatRect GetCloseRect() const { return m_CloseRect; }
    std::int32_t GetCloseState() const { return m_CloseState; }
    std::int32_t GetX() const { return m_X; }
    std::int32_t GetY() const { return m_Y; }

private:
    void ClearLayout();
    bool InClose(std::int32_t x, std::int32_t y) const;
    bool InFrame(std::int32_t x, std::int32_t y) const;

    std::int32_t m_CloseState = 0;
    float m_SizeFactor = 1.0f;
    const CImage* m_Frame = nullptr;
    std::array<const CImage*, 3> m_Close = {};
    std::array<FloatPoint, 4> m_Clip = {};
    std::int32_t m_X = 0;
    std::int32_t m_Y = 0;
    std::int32_t m_Width = 0;
    std::int32_t m_Height = 0;
    IntRect m_FrameRect;
    FloatRect m_CloseRect;
};
} // namespace hx::game
