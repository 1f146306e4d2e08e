#pragma once

#include "engine/graphics/GraphicsFwd.h"
#include "engine/misc/FloatRect.h"
#include "engine/misc/WideChar.h"
#include "qe/QuestFwd.h"

#include <cstdint>

namespace hx::game
{
// A tip frame: a string-table text with a pointer at a point or an object, closed by its cross or
// by a press outside it, or turned off for good (for every frame) by its box. It draws and takes
// input only while it is shown and tips are on, so a frame nobody sees never eats a press. Missing
// images leave plain fallback shapes of the usual sizes. Main thread only.
class CHelpFrame
{
public:
    static constexpr std::uint32_t kStateSize = 34;
    static constexpr std::int32_t kCaptionId = 898;
    // The frame's size when its image is missing (the cross and box need room on it).
    static constexpr float kFallbackWidth = 420.0f;
    static constexpr float kFallbackHeight = 260.0f;
    static constexpr float kFallbackMark = 24.0f;
    static constexpr float kFallbackPointer = 40.0f;

    CHelpFrame() = default;

    // Takes the images, the font and the caption; opening does it too when it has not been done.
    void Init();
    // Opens at the target rectangle: with pointer, the frame sits beside the pointer on the side of
    // the screen's middle; without, the rectangle becomes the frame.
    void Open(float x, float y, float width, float height, std::int32_t textId, bool withPointer);
    void OpenAtObject(const qe::CSceneObject& object, std::int32_t textId);
    // Opens the frame pointing at the point (atPoint) or centred without a pointer, while tips are on.
    void OpenAt(float x, float y, std::int32_t textId, bool atPoint);
    void Hide() { m_Shown = false; }
    bool IsShown() const { return m_Shown; }
    // True when the frame took the press or the move.
    bool OnClick(std::int32_t x, std::int32_t y);
    bool OnMouseMove(std::int32_t x, std::int32_t y);
    void Update();
    void Render(CRenderer& renderer) const;

    FloatRect GetFrameRect() const { return m_Frame; }
    FloatRect GetPointerRect() const { return m_Pointer; }
    FloatRect GetCrossRect() const { return m_Cross; }
    FloatRect GetBoxRect() const { return m_Box; }
    float GetPointerAngle() const { return m_PointerAngle; }
    std::int32_t GetTextId() const { return m_TextId; }
    bool HasPointer() const { return m_WithPointer; }
    bool IsCrossHovered() const { return m_CrossHovered; }
    bool IsBoxHovered() const { return m_BoxHovered; }
    float GetBobOffset() const { return m_BobOffset; }

    // Its owners count 34 for the 40 bytes it writes.
    std::uint32_t GetStateSize() const { return kStateSize; }
    void SaveState(qe::CStateWriter& writer) const;
    bool LoadState(qe::CStateReader& reader);

    // The process-wide switch every frame obeys.
    static bool AreTipsOn();
    static void SetTipsOn(bool on);

private:
    void EnsureInit();
    // The text, caption, cross and box from the frame's position.
    void PlaceParts();
    bool TakesInput() const;

    bool m_Initialised = false;
    const CImage* m_FrameImage = nullptr;
    const CImage* m_PointerImage = nullptr;
    const CImage* m_CrossImage = nullptr;
    const CImage* m_BoxImage = nullptr;
    const graphics::CFont* m_Font = nullptr;
    const WChar* m_Text = nullptr;    // not owned
    const WChar* m_Caption = nullptr; // not owned
    FloatRect m_Frame;
    FloatRect m_Pointer;
    FloatRect m_Cross;
    FloatRect m_Box;
    FloatRect m_TextRect;
    FloatRect m_CaptionRect;
    std::int32_t m_TextId = -1;
    float m_PointerAngle = 0.0f;
    bool m_Shown = false;
    bool m_CrossHovered = false;
    bool m_BoxHovered = false;
    float m_DirectionX = 1.0f;
    float m_DirectionY = 1.0f;
    bool m_WithPointer = false;
    float m_BobOffset = 0.0f;
};
} // namespace hx::game
